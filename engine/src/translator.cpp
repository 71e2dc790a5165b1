/*
 * Turns Oracle statements into text that SQLite runs. The source is cut into tokens, and a token
 * range is translated one nesting level at a time: each level becomes a flat list of elements,
 * with whatever stands in parentheses already translated by recursion into a single term, and a
 * fixed sequence of passes then rewrites that list before it is joined with spaces. All levels of
 * a statement share one Result, which collects bind names, column hints and word-search parameters
 * as the passes meet them. Facts about the schema come from the Catalog's callbacks, several of
 * which may be absent, so those are tested before use. Text that Oracle would refuse is reported
 * as an Oracle error carrying the source.
 */
#include "ascii.h"
#include "translator.h"

#include "oranum.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_set>

namespace korva::db::sql {

namespace {

// Bytes from 0x80 up count as letters, so a name written in UTF-8 stays one token instead of
// failing at its first accented letter.
bool identStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// '$' and '#' are accepted inside a name but cannot begin one.
bool identChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

// Words that never start a term and never take parentheses as a function would.
const std::unordered_set<std::string> &keywords()
{
    // Looked up with the upper-case text of unquoted names, so a quoted "FIRST" is still a name.
    // LEFT and RIGHT are also functions: identifier() treats them as calls when a parenthesis
    // follows.
    static const std::unordered_set<std::string> k = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "LIKE", "ESCAPE", "BETWEEN",
        "EXISTS", "AS", "ON", "JOIN", "LEFT", "RIGHT", "FULL", "INNER", "OUTER", "CROSS", "GROUP",
        "BY", "ORDER", "HAVING", "UNION", "ALL", "MINUS", "INTERSECT", "EXCEPT", "DISTINCT", "UNIQUE",
        "WHEN", "THEN", "ELSE", "END", "INSERT", "INTO", "VALUES", "UPDATE", "SET", "DELETE", "ASC",
        "DESC", "NULLS", "FIRST", "LAST", "WITH", "FOR", "USING", "ANY", "SOME", "PRIOR", "OVER",
        "PARTITION", "NOWAIT", "OF", "LIMIT", "OFFSET"};
    return k;
}

// Functions whose result is a date whenever they are given one.
bool dateFunction(const std::string &n)
{
    // The answer becomes the term's kind, by which combine() tells date arithmetic from plain
    // arithmetic and selectList() hints a date column.
    return n == "TO_DATE" || n == "ADD_MONTHS" || n == "LAST_DAY" || n == "NEXT_DAY"
           || n == "ORA_SYSDATE";
}

bool textFunction(const std::string &n)
{
    // These calls give their select item a Text hint. The names are matched in upper case.
    return n == "TO_CHAR" || n == "SUBSTR" || n == "UPPER" || n == "LOWER" || n == "LPAD"
           || n == "RPAD" || n == "TRIM" || n == "LTRIM" || n == "RTRIM" || n == "REPLACE"
           || n == "INITCAP" || n == "CHR" || n == "CONCAT";
}

// Around the part of a translation that only the word-index form of a statement keeps.
constexpr char wordBegin = '\x01';
constexpr char wordEnd = '\x02';

// A source that holds one of these bytes itself gets no word searches and is never stripped,
// because its own bytes could not be told from the marks.
bool holdsMarks(const std::string &text)
{
    return text.find_first_of(std::string{wordBegin, wordEnd}) != std::string::npos;
}

// The translation with the marked parts left out (keep = false) or kept without the marks.
std::string wordForm(const std::string &sql, bool keep)
{
    std::string r;
    // A depth rather than a flag, so marked text inside marked text would still be dropped whole.
    // With B and E for the two marks, "x B y E z" gives "x  y  z" when kept and "x  z" when not.
    int depth = 0;
    for (char c : sql) {
        if (c == wordBegin) {
            ++depth;
        } else if (c == wordEnd) {
            --depth;
        } else if (keep || depth == 0) {
            r += c;
        }
    }
    return r;
}

// What can be told about a term's value from the text alone. Passes that build a new term from
// others fall back to Other unless the result is known to be a date or a text; a stale kind would
// make comparisons() convert the wrong side.
enum class TermKind { None, StrLit, NumLit, Bind, Column, Date, Text, Null, Star, Other };

// One piece of a level. The passes recognise keywords and operators by comparing `sql` exactly, so
// a pass that appends text to a Word hides it from the passes after it: once orderBy() has made
// "DESC NULLS FIRST", nothing finds "DESC" there.
struct Elem {
    enum K { Term, Op, Word, Comma } k;
    std::string sql;
    TermKind tk = TermKind::None;
    std::string column;  // Column: last name part, upper-case; single-part only if simple
    bool simpleName = false;  // a lone identifier (can be an alias)
    // Byte range in the source, end exclusive. heading() rebuilds a column's title from it, so
    // merged elements must widen the range to cover their parts.
    size_t srcBegin = 0, srcEnd = 0;
    std::string bareTable;    // schema-qualified table: its name without the schema
};

// Holds references only: the source, tokens, catalog and result must outlive it. Use one instance
// for one statement or expression, since the bind numbers handed out depend on what is already in
// the result.
class Translator {
public:
    Translator(const std::string &src, const std::vector<Token> &toks, const Catalog &cat,
               Result &out)
        : src_(src), toks_(toks), cat_(cat), out_(out)
    {
    }

    // Translates the tokens [b, e). `top` is true only for the outermost call and enables what
    // concerns the whole statement: the column hints and the rewriting of DELETE and UPDATE.
    std::string level(size_t b, size_t e, bool top)
    {
        // Each parenthesis, CASE and sub-select is one level of recursion here: a criterion nested
        // thousands deep must end in an error, not in a stack overflow that kills the process.
        if (depth_ >= maxNesting) {
            fail(900, "invalid SQL statement (nesting deeper than " + std::to_string(maxNesting) + " levels)");
        }
        ++depth_;
        // Undoes the increment on every way out, including the errors thrown by the passes below.
        struct Leave {
            int &d;
            ~Leave() { --d; }
        } leave{depth_};
        std::vector<Elem> elems = build(b, e);
        // The order matters. Signs are merged first, so that "A * -1" is a run of term, operator,
        // term; runs are collapsed next, so that each side of a comparison is a single term; only
        // then can comparisons() look at direct neighbours. The word searches come last because
        // they need the FROM text with its aliases already added.
        mergeUnary(elems);
        collapseRuns(elems);
        comparisons(elems);
        structure(elems, top);
        wordSearches(elems);
        std::string s;
        for (const auto &el : elems) {
            if (!s.empty()) {
                s += ' ';
            }
            s += el.sql;
        }
        return s;
    }

private:
    const std::string &src_;
    const std::vector<Token> &toks_;
    const Catalog &cat_;
    Result &out_;
    int depth_ = 0;

    // UPPER(x) LIKE pattern, a conjunct at the top AND level of a single SELECT's WHERE, where x
    // is a column a word index covers, gains "AND x IN (the rows whose indexed text holds the
    // pattern's words)". The LIKE stays, so the rows are the scan's exactly as long as the index
    // finds every row whose text could match: never under NOT, OR or ESCAPE (an escaped
    // wildcard would be a word character the index was not told about). Whether the narrowing
    // pays is known only at execute() (a bound pattern's words, how soon the table fills a
    // page): it is written between wordBegin and wordEnd, and the statement keeps both forms
    // (Result::sqlWords).
    void wordSearches(std::vector<Elem> &v)
    {
        // The list must begin with SELECT, which index 0 then holds; that is why 0 can mean "not
        // found" for `from` and `where` below. Sub-selects have their own level and pass through
        // here on their own.
        if (!cat_.wordIndex || v.empty() || v[0].k != Elem::Word || v[0].sql != "SELECT"
            || holdsMarks(src_)) {
            return;
        }
        size_t from = 0;
        size_t where = 0;
        size_t end = v.size();
        for (size_t i = 1; i < v.size(); ++i) {
            if (v[i].k != Elem::Word) {
                continue;
            }
            const std::string &w = v[i].sql;
            // A second SELECT or a set operator at this level means more than one WHERE, and the
            // single FROM text could belong to the wrong one. Sub-selects in parentheses are one
            // term here and don't count.
            if (w == "SELECT" || w == "UNION" || w == "EXCEPT" || w == "INTERSECT") {
                return;
            }
            if (w == "FROM" && from == 0) {
                from = i;
            } else if (w == "WHERE" && from != 0 && where == 0) {
                where = i;
            } else if (where != 0 && end == v.size()
                       && (w == "GROUP" || w == "ORDER" || w == "HAVING" || w == "LIMIT" || w == "FOR")) {
                end = i;
            }
        }
        // Nothing to narrow without a WHERE, and no table to ask about when the FROM list is
        // empty.
        if (where == 0 || where == from + 1) {
            return;
        }
        // With an OR at this level a row may qualify without matching the LIKE, so narrowing would
        // lose rows. An OR inside parentheses is hidden in a term and only makes that one conjunct
        // unsuitable.
        for (size_t i = where + 1; i < end; ++i) {
            if (v[i].k == Elem::Word && v[i].sql == "OR") {
                return;
            }
        }
        // The translated FROM list joined with single spaces, as in "KORVA_MAT.X" "M" with its
        // quotes. The catalog gets this text to find out which table a column belongs to.
        std::string fromSql;
        for (size_t i = from + 1; i < where; ++i) {
            fromSql += (fromSql.empty() ? "" : " ") + v[i].sql;
        }
        size_t start = where + 1;
        bool between = false;
        // Runs one step past the last element, so that the final conjunct is closed by the same
        // code as those that end in AND.
        for (size_t i = where + 1; i <= end; ++i) {
            if (i < end && v[i].k == Elem::Word && v[i].sql == "BETWEEN") {
                between = true;
            }
            if (i < end && !(v[i].k == Elem::Word && v[i].sql == "AND")) {
                continue;
            }
            if (i < end && between) {
                between = false;  // the AND of BETWEEN x AND y
                continue;
            }
            // Exactly three elements: UPPER(x), LIKE, pattern. NOT adds a fourth and ESCAPE two
            // more, so this length is what keeps both forms out.
            if (i - start == 3) {
                narrow(v[start], v[start + 1], v[start + 2], fromSql);
            }
            start = i + 1;
        }
    }

    // Appends the index condition to the pattern's own text instead of inserting elements, so the
    // positions wordSearches() is walking over stay valid.
    void narrow(const Elem &upper, const Elem &like, Elem &pattern, const std::string &fromSql)
    {
        // The shortest usable text has eight characters: "UPPER(", one for the argument, and ")".
        // Cutting six from the front and one from the back leaves the argument; whether it is an
        // indexed column is for the catalog to say.
        const std::string &u = upper.sql;
        if (!isTerm(upper) || like.k != Elem::Word || like.sql != "LIKE" || !isTerm(pattern)
            || (pattern.tk != TermKind::Bind && pattern.tk != TermKind::StrLit) || u.size() < 8
            || u.compare(0, 6, "UPPER(") != 0 || u.back() != ')') {
            return;
        }
        const std::string column = u.substr(6, u.size() - 7);
        const std::optional<WordIndex> index = cat_.wordIndex(fromSql, column);
        if (!index) {
            return;
        }
        std::string match;
        if (pattern.tk == TermKind::StrLit) {
            std::string text;
            // Reverses quoteLiteral(): the outer quotes are skipped and a doubled quote is read
            // once, so 'D''AGUA%' gives D'AGUA%. Words taken from the quoted form would contain a
            // quote too many and miss rows.
            for (size_t k = 1; k + 1 < pattern.sql.size(); ++k) {
                text += pattern.sql[k];
                if (pattern.sql[k] == '\'') {
                    ++k;
                }
            }
            const std::string words = wordMatch(text);
            // No piece of the pattern is long enough for the index, so the LIKE stands alone.
            if (words.empty()) {
                return;
            }
            match = quoteLiteral(words);
        } else {
            // A bound pattern is known only at execution, so its words are worked out in the SQL
            // by KORVA_WORDS. The parameter is also noted by its zero-based position: "?3" is
            // recorded as 2, and once only, however many conditions use it.
            match = "KORVA_WORDS(" + pattern.sql + ")";
            const size_t param = static_cast<size_t>(std::stoul(pattern.sql.substr(1))) - 1;
            if (std::find(out_.wordParams.begin(), out_.wordParams.end(), param) == out_.wordParams.end()) {
                out_.wordParams.push_back(param);
            }
        }
        // In SQLite's full-text search the table's name before MATCH stands for all its columns,
        // hence `words` twice. The matching rowids pick rows of the index's table, and their
        // column values limit the statement's column.
        const std::string words = quoteIdent(index->words);
        pattern.sql += wordBegin + (" AND " + column + " IN (SELECT " + quoteIdent(index->column) + " FROM "
                                    + quoteIdent(index->table) + " WHERE rowid IN (SELECT rowid FROM " + words
                                    + " WHERE " + words + " MATCH " + match + "))")
                       + wordEnd;
    }

    [[noreturn]] void fail(int code, const std::string &text) const { throw Error::ora(code, text, src_); }

    // Index of the parenthesis that closes the one at i, which must itself be an opening one. The
    // search ends at e, so an inner range cannot borrow a parenthesis from the text around it.
    // Parentheses in literals are inside String tokens and are not counted.
    size_t matchParen(size_t i, size_t e) const
    {
        int depth = 0;
        for (size_t k = i; k < e; ++k) {
            if (toks_[k].kind == Tk::Op && toks_[k].text == "(") {
                ++depth;
            } else if (toks_[k].kind == Tk::Op && toks_[k].text == ")") {
                if (--depth == 0) {
                    return k;
                }
            }
        }
        fail(907, "missing right parenthesis");
    }

    // Index of the END belonging to the CASE at i. A nested CASE raises the depth, so in CASE WHEN
    // A THEN CASE ... END END the last END is returned. Whatever stands in parentheses is skipped,
    // because it is translated as a level of its own.
    size_t matchEnd(size_t i, size_t e) const
    {
        int depth = 0;
        int paren = 0;
        for (size_t k = i; k < e; ++k) {
            const Token &t = toks_[k];
            if (t.kind == Tk::Op && t.text == "(") {
                ++paren;
            } else if (t.kind == Tk::Op && t.text == ")") {
                --paren;
            } else if (t.kind == Tk::Ident && paren == 0 && t.text == "CASE") {
                ++depth;
            } else if (t.kind == Tk::Ident && paren == 0 && t.text == "END") {
                if (--depth == 0) {
                    return k;
                }
            }
        }
        fail(905, "missing keyword");
    }

    // SQLite numbers parameters from 1, and a name used again keeps its number: :A, :B, :A become
    // ?1, ?2, ?1. The caller therefore binds one value for each entry of `params`, in that order.
    std::string bindIndex(const std::string &name)
    {
        auto it = std::find(out_.params.begin(), out_.params.end(), name);
        if (it == out_.params.end()) {
            out_.params.push_back(name);
            return "?" + std::to_string(out_.params.size());
        }
        return "?" + std::to_string(it - out_.params.begin() + 1);
    }

    // tb and te are the first and last token, both included, unlike the half-open ranges used
    // elsewhere; they give the term its source range.
    Elem term(std::string sql, TermKind tk, size_t tb, size_t te)
    {
        Elem el{Elem::Term, std::move(sql), tk, {}, false, toks_[tb].pos,
                toks_[te].pos + toks_[te].len};
        return el;
    }

    std::string flatRoutine(const std::string &full, size_t at)
    {
        const RoutineInfo *r = cat_.routine ? cat_.routine(full) : nullptr;
        // A procedure is refused just like an unknown name, since neither has a value. The message
        // quotes each part separately: A.B is reported as "A"."B".
        if (!r || !r->isFunction) {
            std::string quoted;
            size_t start = 0;
            while (start <= full.size()) {
                size_t dot = full.find('.', start);
                if (dot == std::string::npos) {
                    dot = full.size();
                }
                if (!quoted.empty()) {
                    quoted += '.';
                }
                quoted += '"' + full.substr(start, dot - start) + '"';
                start = dot + 1;
            }
            fail(904, quoted + ": invalid identifier");
        }
        return r->sqlName;
    }

    // Makes the flat list for [b, e). Each case must move i past what it consumed, or the loop
    // would not end.
    std::vector<Elem> build(size_t b, size_t e)
    {
        std::vector<Elem> elems;
        size_t i = b;
        while (i < e) {
            const Token &t = toks_[i];
            switch (t.kind) {
            case Tk::String:
                // Oracle treats an empty text literal as NULL while SQLite keeps the two apart, so
                // it is written as NULL and loses its text kind too.
                elems.push_back(term(t.text.empty() ? "NULL" : quoteLiteral(t.text),
                                     t.text.empty() ? TermKind::Null : TermKind::StrLit, i, i));
                ++i;
                continue;
            case Tk::Number:
                elems.push_back(term(t.text, TermKind::NumLit, i, i));
                ++i;
                continue;
            case Tk::Bind:
                elems.push_back(term(bindIndex(t.text), TermKind::Bind, i, i));
                ++i;
                continue;
            case Tk::Op:
                // The whole group becomes one term of unknown kind, be it a sub-select, a list for
                // IN or a bracketed expression. Its commas and keywords are inside the text and
                // cannot confuse this level's passes.
                if (t.text == "(") {
                    const size_t j = matchParen(i, e);
                    elems.push_back(term("(" + level(i + 1, j, false) + ")", TermKind::Other, i, j));
                    i = j + 1;
                } else if (t.text == ")") {
                    // Every matched closing parenthesis is skipped together with its opening one,
                    // so one that turns up here is surplus.
                    fail(933, "SQL command not properly ended");
                } else if (t.text == ",") {
                    elems.push_back({Elem::Comma, ",", TermKind::None, {}, false, t.pos, t.pos + 1});
                    ++i;
                } else if (t.text == ";") {
                    fail(911, "invalid character");
                } else {
                    std::string op = t.text;
                    // One spelling for "not equal", the one comparisons() looks for.
                    if (op == "!=" || op == "^=") {
                        op = "<>";
                    }
                    elems.push_back({Elem::Op, op, TermKind::None, {}, false, t.pos, t.pos + t.len});
                    ++i;
                }
                continue;
            case Tk::Ident:
            case Tk::QIdent:
                i = identifier(elems, i, e);
                continue;
            }
        }
        return elems;
    }

    // Consumes one name, call or keyword starting at i and returns the index after it. Quoted
    // names skip the keyword tests, so "USER" in quotes is an ordinary column.
    size_t identifier(std::vector<Elem> &elems, size_t i, size_t e)
    {
        const Token &t = toks_[i];
        const bool next = i + 1 < e;
        const bool callNext = next && toks_[i + 1].kind == Tk::Op && toks_[i + 1].text == "(";
        if (t.kind == Tk::Ident) {
            const std::string &w = t.text;
            if (w == "NULL") {
                elems.push_back(term("NULL", TermKind::Null, i, i));
                return i + 1;
            }
            if (w == "SYSDATE" || w == "CURRENT_DATE" || w == "SYSTIMESTAMP") {
                elems.push_back(term("ORA_SYSDATE()", TermKind::Date, i, i));
                return i + 1;
            }
            if (w == "USER" && !callNext) {
                elems.push_back(term("ORA_USER()", TermKind::Text, i, i));
                return i + 1;
            }
            if (w == "CASE") {
                // The words between CASE and END go through level() like any other text, so
                // comparisons within WHEN get the same conversions.
                const size_t j = matchEnd(i, e);
                elems.push_back(term("CASE " + level(i + 1, j, false) + " END", TermKind::Other, i, j));
                return j + 1;
            }
            if (w == "DATE" && next && toks_[i + 1].kind == Tk::String) {
                // The literal is evaluated now and written in the canonical text form. Its Date
                // kind, not that text, is what makes a following + or - count as date arithmetic.
                const double d = oranum::dateFromText(toks_[i + 1].text, "YYYY-MM-DD", 0);
                elems.push_back(term(quoteLiteral(canonicalDateText(d)), TermKind::Date, i, i + 1));
                return i + 2;
            }
            if (w == "MINUS") {
                // EXCEPT is SQLite's word for MINUS. The later passes therefore test for EXCEPT.
                elems.push_back({Elem::Word, "EXCEPT", TermKind::None, {}, false, t.pos, t.pos + t.len});
                return i + 1;
            }
            if (keywords().count(w) && !(callNext && (w == "LEFT" || w == "RIGHT"))) {
                elems.push_back({Elem::Word, w, TermKind::None, {}, false, t.pos, t.pos + t.len});
                return i + 1;
            }
        }
        // Dotted chain.
        std::vector<const Token *> parts{&t};
        // Collects A.B.C or A.* and leaves k on the token after the chain. A trailing point with
        // nothing usable behind it is not taken.
        size_t k = i + 1;
        while (k + 1 < e && toks_[k].kind == Tk::Op && toks_[k].text == "."
               && (toks_[k + 1].kind == Tk::Ident || toks_[k + 1].kind == Tk::QIdent
                   || (toks_[k + 1].kind == Tk::Op && toks_[k + 1].text == "*"))) {
            parts.push_back(&toks_[k + 1]);
            k += 2;
        }
        const size_t last = k - 1;
        // After INTO the parentheses list the target's columns, not a call's arguments.
        const bool afterInto = !elems.empty() && elems.back().k == Elem::Word && elems.back().sql == "INTO";
        const bool call = !afterInto && k < e && toks_[k].kind == Tk::Op && toks_[k].text == "(";
        // Catalog lookups use upper case even for quoted names; the tokenizer has already folded
        // the unquoted ones.
        auto upperPart = [](const Token *p) { return p->kind == Tk::QIdent ? upperAscii(p->text) : p->text; };
        std::string full;
        for (const Token *p : parts) {
            if (!full.empty()) {
                full += '.';
            }
            full += upperPart(p);
        }
        // The word index's own tables are hidden from statements: a name with this prefix in any
        // position is answered as if no such table existed.
        for (const Token *p : parts) {
            if (upperPart(p).rfind(wordIndexPrefix, 0) == 0) {
                fail(942, "table or view does not exist");
            }
        }
        const bool schema = parts.size() >= 2 && isSchemaName(upperPart(parts[0]));
        const std::string lastName = upperPart(parts.back());

        if (parts.size() >= 2 && (lastName == "NEXTVAL" || lastName == "CURRVAL")) {
            // Cuts off the last part and its point: SEQ.NEXTVAL has 11 characters, less 7 and 1
            // leaves SEQ. The sequence name is passed as a text literal because no such column
            // exists in SQLite.
            std::string seq = full.substr(0, full.size() - lastName.size() - 1);
            elems.push_back(term(std::string(lastName == "NEXTVAL" ? "ORA_NEXTVAL(" : "ORA_CURRVAL(")
                                     + quoteLiteral(seq) + ")",
                                 TermKind::Other, i, last));
            return k;
        }
        if (call) {
            const size_t j = matchParen(k, e);
            std::string name;
            if (parts.size() == 1) {
                name = upperPart(parts[0]);
                // The name goes into the SQL as written: only a plain one (a quoted name holds any
                // text, '#' and '$' start SQLite's binds).
                if (name.empty() || name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos) {
                    fail(904, '"' + name + "\": invalid identifier");
                }
                // CAST and EXTRACT have keywords (AS, FROM) between their arguments, so they are
                // taken apart here instead of being passed on as an ordinary argument list.
                if (name == "CAST") {
                    elems.push_back(term(castCall(k + 1, j), TermKind::Other, i, j));
                    return j + 1;
                }
                if (name == "EXTRACT") {
                    elems.push_back(term(extractCall(k + 1, j), TermKind::NumLit == TermKind::NumLit ? TermKind::Other : TermKind::Other, i, j));
                    return j + 1;
                }
            } else if (schema || (cat_.routine && cat_.routine(full))) {
                // A name with several parts is callable only if the catalog knows it as a
                // function; the flat SQL name it gives replaces the dotted one.
                name = flatRoutine(full, i);
            } else {
                fail(904, '"' + full + "\": invalid identifier");
            }
            if (name == "TO_NUMBER" && numberColumnArgument(k + 1, j)) {
                // A number column holds only numbers, so the call changes no value; left out, the
                // column's index can serve an ORDER BY (the picker sorts every material by it).
                elems.push_back(term(level(k + 1, j, false), TermKind::Other, i, j));
                return j + 1;
            }
            TermKind tk = dateFunction(name) ? TermKind::Date : textFunction(name) ? TermKind::Text : TermKind::Other;
            const std::string args = k + 1 < j ? level(k + 1, j, false) : "";
            elems.push_back(term(name + "(" + args + ")", tk, i, j));
            return j + 1;
        }
        if (schema || (parts.size() >= 2 && cat_.routine && cat_.routine(full))) {
            if (cat_.routine) {
                // Oracle lets a function without arguments be called without parentheses, which
                // makes it look like a table or column. The catalog is asked first, so such a
                // function wins over both.
                if (const RoutineInfo *r = cat_.routine(full); r && r->isFunction) {
                    elems.push_back(term(r->sqlName + "()", TermKind::Other, i, last));
                    return k;
                }
            }
            if (parts.size() == 2) {
                // The table's SQLite name is the dotted name as a single identifier, with the
                // point inside the quotes. The bare name is kept so that aliasTable() can make it
                // usable as a qualifier.
                Elem el = term(quoteIdent(full), TermKind::Other, i, last);
                el.bareTable = upperPart(parts[1]);
                elems.push_back(el);
                return k;
            }
            // schema.table.column: tables without an alias are known by their bare name.
            std::string sql = quoteIdent(upperPart(parts[1]));
            for (size_t p = 2; p < parts.size(); ++p) {
                sql += "." + quoteIdent(parts[p]->text);
            }
            Elem el = term(sql, TermKind::Column, i, last);
            el.column = lastName;
            elems.push_back(el);
            return k;
        }
        std::string sql;
        for (const Token *p : parts) {
            if (!sql.empty()) {
                sql += '.';
            }
            // Quoted always: host names hold '#' and '$', and some are keywords to SQLite.
            sql += p->text == "*" && p->kind == Tk::Op ? std::string("*") : quoteIdent(p->text);
        }
        Elem el = term(sql, parts.back()->text == "*" ? TermKind::Star : TermKind::Column, i, last);
        el.column = lastName;
        el.simpleName = parts.size() == 1;
        elems.push_back(el);
        return k;
    }

    // toks_[b, e) is a bare column reference ([alias.]COLUMN) whose name is a number wherever it
    // occurs.
    bool numberColumnArgument(size_t b, size_t e) const
    {
        // A dotted name has an odd number of tokens: one for CODIGO, three for M.CODIGO. An even
        // count is an expression or a malformed name.
        if (b >= e || (e - b) % 2 == 0 || !cat_.isNumberColumn) {
            return false;
        }
        std::string full;
        for (size_t p = b; p < e; ++p) {
            const Token &t = toks_[p];
            if ((p - b) % 2 == 1) {
                if (!t.is(".")) {
                    return false;
                }
                full += '.';
                continue;
            }
            if (t.kind != Tk::Ident && !(t.kind == Tk::QIdent && upperAscii(t.text) == t.text)) {
                return false;
            }
            full += t.text;
        }
        // A function called without parentheses looks the same as a column; its result is not
        // known to be a number, so TO_NUMBER must stay.
        if (cat_.routine && cat_.routine(full)) {
            return false;
        }
        const std::string name = upperAscii(toks_[e - 1].text);
        return cat_.isNumberColumn(name) && !renamedHere(name);
    }

    // Whether the text gives the name to something else than that column: an expression's alias
    // (TO_CHAR(X) CODIGO, ... AS CODIGO) or a declared variable (CODIGO VARCHAR2(10)), which may
    // hold text that TO_NUMBER must still convert.
    bool renamedHere(const std::string &name) const
    {
        auto named = [&](size_t p) {
            return p < toks_.size() && (toks_[p].kind == Tk::Ident || toks_[p].kind == Tk::QIdent)
                   && upperAscii(toks_[p].text) == name;
        };
        auto plainWord = [&](size_t p) {
            return toks_[p].kind == Tk::QIdent || (toks_[p].kind == Tk::Ident && !keywords().count(toks_[p].text));
        };
        // Looks at the whole token list, not just the current level, because an alias given inside
        // a sub-select or a variable declared earlier can reach this use. It starts at 1, as each
        // test needs the token before.
        for (size_t p = 1; p < toks_.size(); ++p) {
            if (!named(p)) {
                continue;
            }
            const Token &prev = toks_[p - 1];
            size_t source = p - 1;  // the last token of what the name would rename
            if (prev.is("AS") && p >= 2) {
                source = p - 2;
            } else if (!(prev.kind == Tk::String || prev.kind == Tk::Number || prev.kind == Tk::Bind
                         || prev.is(")") || plainWord(p - 1))) {
                // After an operator, a comma or a keyword the name is a use and not an alias; an
                // index past the end says that nothing is renamed.
                source = toks_.size();
            }
            // "M.CODIGO CODIGO" keeps the column under its own name.
            if (source < toks_.size() && !named(source)) {
                return true;
            }
            // Catches CODIGO VARCHAR2(10) and CODIGO%TYPE. It also fires on CODIGO COD, where the
            // column is the one being renamed; answering true there only keeps a TO_NUMBER call
            // that could have been dropped.
            if (p + 1 < toks_.size() && (toks_[p + 1].is("%") || (plainWord(p + 1) && !named(p + 1)))) {
                return true;
            }
        }
        return false;
    }

    std::string castCall(size_t b, size_t e)
    {
        // CAST(expr AS type): the type is passed on without translation.
        size_t as = e;
        int depth = 0;
        // Only an AS outside inner parentheses separates the expression from the type, so a nested
        // CAST keeps its own.
        for (size_t k = b; k < e; ++k) {
            if (toks_[k].is("(")) {
                ++depth;
            } else if (toks_[k].is(")")) {
                --depth;
            } else if (depth == 0 && toks_[k].kind == Tk::Ident && toks_[k].text == "AS") {
                as = k;
            }
        }
        if (as == e || as + 1 >= e) {
            fail(905, "missing keyword");
        }
        // One token decides the target. VARCHAR2(10) contains CHAR and gives TEXT, NUMBER(5,2)
        // gives NUMERIC, and DATE gives TEXT because dates are handled as canonical text.
        const std::string type = toks_[as + 1].text;
        std::string target = type == "DATE" ? "TEXT" : (type.find("CHAR") != std::string::npos ? "TEXT" : "NUMERIC");
        return "CAST(" + level(b, as, false) + " AS " + target + ")";
    }

    std::string extractCall(size_t b, size_t e)
    {
        // At least a field name, FROM and one more token are needed. EXTRACT(YEAR FROM D) becomes
        // ORA_EXTRACT('YEAR', ...), with the field as a text literal.
        if (e - b < 3 || toks_[b].kind != Tk::Ident || !toks_[b + 1].is("FROM")) {
            fail(907, "missing right parenthesis");
        }
        return "ORA_EXTRACT(" + quoteLiteral(toks_[b].text) + ", " + level(b + 2, e, false) + ")";
    }

    static bool isTerm(const Elem &e) { return e.k == Elem::Term; }

    void mergeUnary(std::vector<Elem> &v)
    {
        // A sign is unary when it comes first or follows something that is not a term. In "A - -1"
        // the first minus has a term before it and stays; the second follows an operator and
        // becomes part of "-1".
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            if (v[i].k == Elem::Op && (v[i].sql == "-" || v[i].sql == "+") && isTerm(v[i + 1])
                && (i == 0 || !isTerm(v[i - 1]))) {
                Elem merged = v[i + 1];
                // A signed number stays a number literal, so comparisons() still converts a text
                // compared with it. Anything else gets parentheses, which keep two minus signs
                // from meeting and starting a comment, and loses its kind.
                merged.sql = v[i].sql == "-" ? "(-" + merged.sql + ")" : merged.sql;
                if (merged.tk != TermKind::NumLit) {
                    merged.tk = TermKind::Other;
                } else if (v[i].sql == "-") {
                    merged.sql = "-" + v[i + 1].sql;
                }
                merged.srcBegin = v[i].srcBegin;
                v[i] = merged;
                v.erase(v.begin() + static_cast<long>(i) + 1);
            }
        }
    }

    static bool binaryOp(const Elem &e)
    {
        return e.k == Elem::Op && (e.sql == "||" || e.sql == "+" || e.sql == "-" || e.sql == "*" || e.sql == "/");
    }

    struct Node {
        std::string sql;
        TermKind tk;
    };

    // Joins two operands and works out the kind of the result. + and - become calls because either
    // operand may be a date, and / becomes one because SQLite's own division of two whole numbers
    // truncates: 1 / 2 would be 0.
    static Node combine(const Node &l, const std::string &op, const Node &r)
    {
        if (op == "*") {
            return {"(" + l.sql + " * " + r.sql + ")", TermKind::Other};
        }
        if (op == "/") {
            return {"ORA_DIV(" + l.sql + ", " + r.sql + ")", TermKind::Other};
        }
        if (op == "||") {
            // Extends the call built by the previous step: A || B || C gives ORA_CONCAT(A, B, C)
            // rather than calls nested one deeper for each operand. The last character cut off is
            // that call's closing parenthesis.
            if (l.tk == TermKind::Text && l.sql.rfind("ORA_CONCAT(", 0) == 0) {
                return {l.sql.substr(0, l.sql.size() - 1) + ", " + r.sql + ")", TermKind::Text};
            }
            return {"ORA_CONCAT(" + l.sql + ", " + r.sql + ")", TermKind::Text};
        }
        const bool ld = l.tk == TermKind::Date;
        const bool rd = r.tk == TermKind::Date;
        TermKind tk = TermKind::Other;
        // A date plus or minus a non-date is a date, and so is a number plus a date. The
        // difference of two dates is a number, so it does not get the Date kind.
        if ((ld && !rd) || (op == "+" && rd && !ld)) {
            tk = TermKind::Date;
        }
        return {std::string(op == "+" ? "ORA_ADD(" : "ORA_SUB(") + l.sql + ", " + r.sql + ")", tk};
    }

    void collapseRuns(std::vector<Elem> &v)
    {
        for (size_t i = 0; i < v.size(); ++i) {
            if (!isTerm(v[i])) {
                continue;
            }
            size_t j = i;
            // Finds the longest run of term, operator, term starting at i; j ends on its last
            // term.
            while (j + 2 < v.size() && binaryOp(v[j + 1]) && isTerm(v[j + 2])) {
                j += 2;
            }
            if (j == i) {
                continue;
            }
            // Oracle precedence: * and / bind tighter than + - ||, all left-associative.
            std::vector<Node> operands;
            std::vector<std::string> ops;
            Node cur{v[i].sql, v[i].tk};
            // Products are combined at once, the rest is put aside for a second pass. For A + B *
            // C - D the operands become A, (B * C), D with + and -, giving ORA_SUB(ORA_ADD(A, (B *
            // C)), D).
            for (size_t k = i + 1; k < j; k += 2) {
                const std::string &op = v[k].sql;
                Node rhs{v[k + 1].sql, v[k + 1].tk};
                if (op == "*" || op == "/") {
                    cur = combine(cur, op, rhs);
                } else {
                    operands.push_back(cur);
                    ops.push_back(op);
                    cur = rhs;
                }
            }
            operands.push_back(cur);
            Node acc = operands[0];
            for (size_t k = 0; k < ops.size(); ++k) {
                acc = combine(acc, ops[k], operands[k + 1]);
            }
            Elem merged = v[i];
            merged.sql = acc.sql;
            merged.tk = acc.tk == TermKind::Text || acc.tk == TermKind::Date ? acc.tk : TermKind::Other;
            // The first element may have been a lone name; if the flag stayed, the expression
            // could pass for an alias.
            merged.simpleName = false;
            merged.srcEnd = v[j].srcEnd;
            v[i] = merged;
            v.erase(v.begin() + static_cast<long>(i) + 1, v.begin() + static_cast<long>(j) + 1);
        }
    }

    void comparisons(std::vector<Elem> &v)
    {
        static const std::set<std::string> cmp = {"=", "<>", "<", ">", "<=", ">="};
        bool assignments = false;  // the '=' of UPDATE ... SET assigns
        // Each comparison needs a neighbour on both sides, hence the bounds. Looking at the
        // element before i is enough to notice SET and WHERE in time, because an operator never
        // directly follows either of them in a valid statement.
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            if (v[i - 1].k == Elem::Word) {
                if (v[i - 1].sql == "SET") {
                    assignments = true;
                } else if (v[i - 1].sql == "WHERE") {
                    assignments = false;
                }
            }
            if (assignments || v[i].k != Elem::Op || !cmp.count(v[i].sql) || !isTerm(v[i - 1]) || !isTerm(v[i + 1])) {
                continue;
            }
            Elem &l = v[i - 1];
            Elem &r = v[i + 1];
            auto numeric = [](const Elem &x) { return x.tk == TermKind::NumLit; };
            auto textual = [&](const Elem &x) {
                return x.tk == TermKind::StrLit
                       || (x.tk == TermKind::Column && cat_.isTextColumn && cat_.isTextColumn(x.column));
            };
            // Oracle converts the text side to a number when a text meets a number.
            if (numeric(r) && textual(l)) {
                l.sql = "ORA_TO_NUMBER(" + l.sql + ")";
            } else if (numeric(l) && textual(r)) {
                r.sql = "ORA_TO_NUMBER(" + r.sql + ")";
            } else {
                // A column of unknown or numeric type meeting a bind or a non-numeric literal:
                // the comparison keeps its form (and its index) and a check raises ORA-01722
                // on the rows it reaches when a number meets a text that is no number.
                auto column = [&](const Elem &x) {
                    return x.tk == TermKind::Column && !(cat_.isTextColumn && cat_.isTextColumn(x.column));
                };
                // A literal that reads as a number, such as '10', is not loose and is left as
                // written; 'ABC' and any bind are. The substring drops the quotes before parsing.
                auto loose = [](const Elem &x) {
                    return x.tk == TermKind::Bind
                           || (x.tk == TermKind::StrLit && !oranum::parse(x.sql.substr(1, x.sql.size() - 2)));
                };
                // Null when neither side is such a column, as with two columns or two binds; the
                // comparison then stays as it is.
                const Elem *col = column(l) && loose(r) ? &l : column(r) && loose(l) ? &r : nullptr;
                if (col && cat_.isNumberColumn && cat_.isNumberColumn(col->column)) {
                    // Known number column: convert the other side once, the index stays usable.
                    Elem &other = col == &l ? r : l;
                    other.sql = "ORA_TO_NUMBER(" + other.sql + ")";
                } else if (col) {
                    // The result reads (A = ?1 AND ORA_CHK(A, ?1)); the numbered bind can appear
                    // twice without needing a second value. `l` refers to the very element that is
                    // overwritten below, so the merged text must be finished before that.
                    const Elem &other = col == &l ? r : l;
                    Elem merged = l;
                    merged.sql = "(" + l.sql + " " + v[i].sql + " " + r.sql + " AND ORA_CHK(" + col->sql + ", "
                                 + other.sql + "))";
                    merged.tk = TermKind::Other;
                    merged.simpleName = false;
                    merged.srcEnd = r.srcEnd;
                    v[i - 1] = merged;
                    v.erase(v.begin() + static_cast<long>(i), v.begin() + static_cast<long>(i) + 2);
                }
            }
        }
    }

    // Builds the title Oracle gives an unnamed expression from the source, without spaces and in
    // upper case outside literals: Sum( Valor ) gives SUM(VALOR). A doubled quote inside a literal
    // flips the state twice and so leaves it right. Double quotes within a literal are doubled
    // because the title is itself put between double quotes.
    std::string heading(const Elem &first, const Elem &last) const
    {
        std::string h;
        bool inQuote = false;
        for (size_t p = first.srcBegin; p < last.srcEnd && p < src_.size(); ++p) {
            const char c = src_[p];
            if (c == '\'') {
                inQuote = !inQuote;
            }
            if (!inQuote && std::isspace(static_cast<unsigned char>(c))) {
                continue;
            }
            if (c == '"') {
                if (inQuote) {
                    h += "\"\"";
                }
                continue;
            }
            h += inQuote ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return h;
    }

    // A keyword in a select item that no term may follow: one that SQLite would read as a
    // column's name (END, FIRST, NOWAIT, ...), so that the term after it became its alias.
    static bool endsTerm(const Elem &e)
    {
        // These expect a term or a group after them. Any other keyword closes what precedes it.
        static const std::unordered_set<std::string> takeTerm = {"NOT", "EXISTS", "PRIOR", "AND", "OR", "IN", "IS",
                                                                 "LIKE", "ESCAPE", "BETWEEN", "ANY", "SOME", "ALL",
                                                                 "OVER"};
        return e.k == Elem::Word && !takeTerm.count(e.sql);
    }

    void selectList(std::vector<Elem> &v, size_t start, bool top)
    {
        size_t b = start;
        while (b < v.size() && v[b].k == Elem::Word && (v[b].sql == "DISTINCT" || v[b].sql == "ALL" || v[b].sql == "UNIQUE")) {
            if (v[b].sql == "UNIQUE") {
                v[b].sql = "DISTINCT";
            }
            ++b;
        }
        size_t end = b;
        // The list ends at this level's FROM, or at INTO for a select that fills variables. A FROM
        // within a sub-select is inside a term and cannot end it early.
        while (end < v.size() && !(v[end].k == Elem::Word && (v[end].sql == "FROM" || v[end].sql == "INTO"))) {
            ++end;
        }
        // Without FROM the list would take in the clauses after it, and each item's heading
        // would land behind them; Oracle refuses such a select.
        for (size_t k = b; end == v.size() && k < end; ++k) {
            const std::string &w = v[k].sql;
            if (v[k].k == Elem::Word && (w == "WHERE" || w == "GROUP" || w == "HAVING" || w == "ORDER" || w == "UNION"
                                         || w == "MINUS" || w == "INTERSECT" || w == "EXCEPT")) {
                fail(923, "FROM keyword not found where expected");
            }
        }
        std::vector<ValueType> hints;
        bool star = false;
        size_t itemStart = b;
        // Goes one past the last element so that the final item, which no comma follows, is
        // handled too.
        for (size_t k = b; k <= end; ++k) {
            if (k < end && v[k].k != Elem::Comma) {
                continue;
            }
            const size_t n = k - itemStart;
            if (n > 0) {
                Elem &first = v[itemStart];
                Elem &lastEl = v[k - 1];
                // A lone name at the end is an alias if a term or AS stands before it. In "A + 1
                // B" the sum has already been collapsed to one term, so B directly follows a term.
                const bool aliased = n >= 2 && isTerm(lastEl) && lastEl.tk == TermKind::Column
                                     && lastEl.simpleName
                                     && (isTerm(v[k - 2]) || (v[k - 2].k == Elem::Word && v[k - 2].sql == "AS"));
                const bool plain = n == 1 && isTerm(first)
                                   && (first.tk == TermKind::Column || first.tk == TermKind::Star);
                if (n == 1 && first.k == Elem::Op && first.sql == "*") {
                    star = true;
                } else if (n == 1 && first.tk == TermKind::Star) {
                    star = true;
                } else {
                    // Only a name is an alias in Oracle. Two terms side by side are otherwise
                    // refused: a text literal, a keyword or a word the translation turns into a
                    // call (SYSDATE, USER) would each be an alias to SQLite, and the heading's AS
                    // would follow it as a second one.
                    const bool asBefore = aliased && v[k - 2].k == Elem::Word;
                    // End of the value proper: the alias, and the AS if there is one, are left out
                    // of the check. For "A AS B" only A remains, so there is nothing side by side.
                    const size_t valueEnd = aliased ? k - 1 - (asBefore ? 1 : 0) : k;
                    bool sideBySide = !aliased && n >= 2 && lastEl.k == Elem::Word;
                    for (size_t m = itemStart + 1; m < valueEnd; ++m) {
                        sideBySide = sideBySide || (isTerm(v[m]) && (isTerm(v[m - 1]) || endsTerm(v[m - 1])));
                    }
                    if (sideBySide) {
                        fail(923, "FROM keyword not found where expected");
                    }
                    if (!aliased && !plain) {
                        // Without this SQLite would title the column with the translated text,
                        // such as an ORA_ADD call. Plain columns and aliased items already carry
                        // their name.
                        lastEl.sql += " AS \"" + heading(first, lastEl) + "\"";
                    }
                }
                const Elem &valueEl = aliased ? v[k - 2 - (v[k - 2].k == Elem::Word ? 1 : 0)] : first;
                // The kind is trusted only when the value is a single element, that is up to three
                // with AS and an alias. Longer items, such as A IS NULL, give no hint;
                // ValueType::Null stands for that.
                const TermKind tk = (aliased && n > 3) || (!aliased && n > 1) ? TermKind::Other : valueEl.tk;
                hints.push_back(tk == TermKind::Date ? ValueType::Date
                                : (tk == TermKind::Text || tk == TermKind::StrLit) ? ValueType::Text
                                                                                   : ValueType::Null);
            }
            itemStart = k + 1;
        }
        // Hints are matched by position, and a star stands for an unknown number of columns, so
        // one star discards them all. In a UNION the first list to supply hints keeps them.
        if (top && out_.columnHints.empty() && !star) {
            out_.columnHints = hints;
        }
    }

    void orderBy(std::vector<Elem> &v, size_t start)
    {
        size_t end = start;
        while (end < v.size() && !(v[end].k == Elem::Word && (v[end].sql == "FOR" || v[end].sql == "LIMIT"))) {
            ++end;
        }
        size_t itemStart = start;
        std::vector<std::pair<size_t, std::string>> inserts;
        for (size_t k = start; k <= end; ++k) {
            if (k < end && v[k].k != Elem::Comma) {
                continue;
            }
            bool hasNulls = false;
            for (size_t m = itemStart; m < k; ++m) {
                hasNulls = hasNulls || (v[m].k == Elem::Word && v[m].sql == "NULLS");
            }
            if (k > itemStart && !hasNulls) {
                const bool desc = v[k - 1].k == Elem::Word && v[k - 1].sql == "DESC";
                // Oracle sorts nulls last when ascending and first when descending; SQLite does
                // the reverse. So A, B DESC becomes A NULLS LAST, B DESC NULLS FIRST, while an
                // item that names its own NULLS order is left alone.
                v[k - 1].sql += desc ? " NULLS FIRST" : " NULLS LAST";
            }
            itemStart = k + 1;
        }
    }

    // A schema-qualified table without an alias takes its bare name as alias, so that columns
    // qualified by the table's name (EMPRESA.CODIGO_EMPRESA) resolve as they do in Oracle.
    void aliasTable(std::vector<Elem> &v, size_t k)
    {
        // Applies only to a table that came with its schema and has no alias yet: FROM
        // KORVA_MAT.EMPRESA gets AS "EMPRESA". An index past the end is accepted, so callers
        // needn't check it.
        if (k < v.size() && isTerm(v[k]) && !v[k].bareTable.empty()
            && !(k + 1 < v.size() && isTerm(v[k + 1]) && v[k + 1].simpleName)
            && !(k + 1 < v.size() && v[k + 1].k == Elem::Word && v[k + 1].sql == "AS")) {
            v[k].sql += " AS " + quoteIdent(v[k].bareTable);
        }
    }

    // A table's alias is a name: a text literal (which SQLite would take as one) or a word the
    // translation turns into a call ends the statement in Oracle's eyes.
    [[noreturn]] void noTableAlias() const { fail(933, "SQL command not properly ended"); }

    void tableAliases(std::vector<Elem> &v)
    {
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].k != Elem::Word) {
                continue;
            }
            if (v[i].sql == "JOIN") {
                aliasTable(v, i + 1);
                if (i + 2 < v.size() && isTerm(v[i + 1]) && isTerm(v[i + 2]) && !v[i + 2].simpleName) {
                    noTableAlias();
                }
            } else if (v[i].sql == "FROM") {
                size_t k = i + 1;
                // Walks a comma-separated table list. A JOIN ends the walk, and the outer loop
                // then meets that JOIN as a word of its own.
                while (k < v.size()) {
                    aliasTable(v, k);
                    size_t next = k + 1;
                    if (next < v.size() && isTerm(v[next]) && v[next].simpleName) {
                        ++next;
                    } else if (next < v.size() && isTerm(v[next])) {
                        noTableAlias();
                    }
                    if (next < v.size() && v[next].k == Elem::Comma) {
                        k = next + 1;
                    } else {
                        break;
                    }
                }
            }
        }
        // Covers UPDATE table SET without an alias. One with an alias has SET a place further on
        // and is left to aliasAs().
        if (!v.empty() && v[0].k == Elem::Word && v[0].sql == "UPDATE" && v.size() > 2 && v[2].k == Elem::Word
            && v[2].sql == "SET") {
            aliasTable(v, 1);
        }
    }

    void structure(std::vector<Elem> &v, bool top)
    {
        tableAliases(v);
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].k != Elem::Word) {
                continue;
            }
            const std::string &w = v[i].sql;
            if (w == "SELECT") {
                selectList(v, i + 1, top);
            } else if (w == "ORDER" && i + 1 < v.size() && v[i + 1].k == Elem::Word && v[i + 1].sql == "BY") {
                orderBy(v, i + 2);
            } else if (w == "FOR" && i + 1 < v.size() && v[i + 1].k == Elem::Word && v[i + 1].sql == "UPDATE") {
                // SQLite has no row locks, so FOR UPDATE goes together with all that follows it
                // (OF, NOWAIT). `w` refers into the list, so the loop must stop right after the
                // erase.
                v.erase(v.begin() + static_cast<long>(i), v.end());
                break;
            }
        }
        if (!top || v.empty() || v[0].k != Elem::Word) {
            return;
        }
        // DELETE table WHERE ... -> DELETE FROM table WHERE ...; table aliases take AS.
        if (v[0].sql == "DELETE") {
            if (v.size() < 2 || !(v[1].k == Elem::Word && v[1].sql == "FROM")) {
                // Inserted before aliasAs() runs, which counts on the alias being at index 3:
                // DELETE, FROM, table, alias.
                v.insert(v.begin() + 1, Elem{Elem::Word, "FROM", TermKind::None, {}, false, 0, 0});
            }
            aliasAs(v, 3, "WHERE");
        } else if (v[0].sql == "UPDATE") {
            aliasAs(v, 2, "SET");
        }
    }

    // SQLite accepts an alias in DELETE and UPDATE only with AS, where Oracle writes none. The
    // name must be followed by the expected keyword or the end of the list.
    void aliasAs(std::vector<Elem> &v, size_t at, const char *before)
    {
        if (at < v.size() && isTerm(v[at]) && v[at].simpleName && at == 3 - (v[0].sql == "UPDATE" ? 1 : 0)
            && (at + 1 == v.size() || (v[at + 1].k == Elem::Word && v[at + 1].sql == before))) {
            v[at].sql = "AS " + v[at].sql;
        }
    }
};

}  // namespace

// Splits the text into tokens that remember where they stood in it; spaces and comments produce
// none. The tests are ordered: comments before operators, since both begin with '-' or '/', and
// N'...' before names, or the N would become one.
std::vector<Token> tokenize(const std::string &s)
{
    std::vector<Token> out;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') {
                ++i;
            }
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            if (end == std::string::npos) {
                throw Error::ora(1756, "quoted string not properly terminated", s);
            }
            i = end + 2;
            continue;
        }
        const size_t start = i;
        // N'...' is Oracle's national character literal: in one character set, plain text.
        const bool national = (c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'';
        if (c == '\'' || national) {
            std::string v;
            i += national ? 2 : 1;
            for (;;) {
                if (i >= n) {
                    throw Error::ora(1756, "quoted string not properly terminated", s);
                }
                if (s[i] == '\'') {
                    // Two quotes in a row stand for one quote in the value. The value can thus be
                    // shorter than its source, so the token's length is taken from the positions
                    // and not from the value.
                    if (i + 1 < n && s[i + 1] == '\'') {
                        v += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += s[i++];
            }
            out.push_back({Tk::String, v, start, i - start});
            continue;
        }
        if (c == '"') {
            const size_t end = s.find('"', i + 1);
            // A quoted name ends at the next double quote and may not be empty.
            if (end == std::string::npos || end == i + 1) {
                throw Error::ora(1740, "missing double quote in identifier", s);
            }
            out.push_back({Tk::QIdent, s.substr(i + 1, end - i - 1), start, end + 1 - start});
            i = end + 1;
            continue;
        }
        // A point begins a number only as the first token or after an operator token, as in "=
        // .5"; after a name it belongs to a dotted chain.
        if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1]))
                                && (out.empty() || out.back().kind == Tk::Op))) {
            while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            // A point followed by another is left alone, so the range 1..10 gives 1, the ".."
            // operator and 10.
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
                    ++i;
                }
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                size_t k = i + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) {
                    ++k;
                }
                // The exponent counts only if a digit follows, so "1else" is read as 1 and ELSE.
                // Until then i has not moved and the letter is still there for the next token.
                if (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) {
                    i = k;
                    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) {
                        ++i;
                    }
                }
            }
            out.push_back({Tk::Number, s.substr(start, i - start), start, i - start});
            continue;
        }
        if (identStart(c)) {
            while (i < n && identChar(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            out.push_back({Tk::Ident, upperAscii(s.substr(start, i - start)), start, i - start});
            continue;
        }
        // Digits are allowed straight after the colon, so :1 is a bind named 1. The stored name
        // has no colon, and upper case makes :id and :ID the same parameter.
        if (c == ':' && i + 1 < n && (identChar(static_cast<unsigned char>(s[i + 1])))) {
            ++i;
            while (i < n && identChar(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            out.push_back({Tk::Bind, upperAscii(s.substr(start + 1, i - start - 1)), start, i - start});
            continue;
        }
        // Tried before the single characters, otherwise "<=" would come out as "<" and "=".
        static const char *const two[] = {"||", "<>", "!=", "^=", "<=", ">=", "=>", ":=", ".."};
        bool matched = false;
        for (const char *op : two) {
            if (s.compare(i, 2, op) == 0) {
                out.push_back({Tk::Op, op, start, 2});
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        if (std::string("(),.;+-*/=<>%@").find(static_cast<char>(c)) != std::string::npos) {
            out.push_back({Tk::Op, std::string(1, static_cast<char>(c)), start, 1});
            ++i;
            continue;
        }
        throw Error::ora(911, "invalid character", s);
    }
    return out;
}

// Builds the full-text query for a LIKE pattern: each stretch between wildcards becomes a quoted
// phrase. '%CANO PVC_20%' has the stretches CANO PVC and 20, and gives only "CANO PVC". Leaving a
// stretch out makes the index return more rows, never fewer, and the LIKE sorts those out. The
// result is empty when no stretch qualifies.
std::string wordMatch(const std::string &pattern)
{
    std::string match;
    std::string run;
    size_t characters = 0;
    auto endRun = [&] {
        // A trigram index has no entry for text under three characters, so a shorter phrase would
        // find nothing and hide rows that do match.
        if (characters >= 3) {
            match += (match.empty() ? "\"" : " AND \"") + run + "\"";
        }
        run.clear();
        characters = 0;
    };
    for (char c : pattern) {
        if (c == '%' || c == '_') {
            endRun();
            continue;
        }
        run += c == '"' ? std::string("\"\"") : std::string(1, c);
        // The trigram tokenizer counts characters, not bytes: UTF-8 continuation bytes add none.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    endRun();
    return match;
}

const std::vector<std::string> &hostSchemas()
{
    // These names decide whether the first part of a dotted name is a schema or a table alias.
    static const std::vector<std::string> schemas = {"KORVA",     "KORVA_MAT", "KORVA_FIS", "KORVA_FIN", "KORVA_VEN",
                                                     "KORVA_GER", "KORVA_PCP", "KORVA_RH",  "KORVA_MAN"};
    return schemas;
}

bool isSchemaName(const std::string &n)
{
    const auto &schemas = hostSchemas();
    // SYS is recognised as a qualifier without being one of the host's schemas. Names are compared
    // exactly, so callers pass them in upper case.
    return n == "SYS" || std::find(schemas.begin(), schemas.end(), n) != schemas.end();
}

// Doubling inner quotes keeps the name one identifier whatever characters it holds.
std::string quoteIdent(const std::string &name)
{
    std::string r = "\"";
    for (char c : name) {
        r += c;
        if (c == '"') {
            r += '"';
        }
    }
    return r + "\"";
}

// narrow() reads such a literal back by undoing the doubling, so the two must change together.
std::string quoteLiteral(const std::string &value)
{
    std::string r = "'";
    for (char c : value) {
        r += c;
        if (c == '\'') {
            r += '\'';
        }
    }
    return r + "'";
}

// Decides by the first word, plus the second for SET and ALTER. Empty is also the answer for a
// statement that begins with anything not listed, not only for no tokens at all.
Kind classify(const std::vector<Token> &toks)
{
    if (toks.empty()) {
        return Kind::Empty;
    }
    const Token &t = toks[0];
    if (t.kind == Tk::Op && t.text == "(") {
        return Kind::Query;
    }
    if (t.kind != Tk::Ident) {
        return Kind::Empty;
    }
    const std::string &w = t.text;
    if (w == "SELECT" || w == "WITH") {
        return Kind::Query;
    }
    if (w == "INSERT" || w == "UPDATE" || w == "DELETE") {
        return Kind::Dml;
    }
    if (w == "BEGIN" || w == "DECLARE") {
        return Kind::Block;
    }
    if (w == "CREATE" || w == "DROP" || w == "GRANT" || w == "REVOKE" || w == "TRUNCATE") {
        return Kind::Ddl;
    }
    if (w == "COMMIT" || w == "ROLLBACK") {
        return Kind::Transaction;
    }
    if (w == "SET" && toks.size() > 1 && toks[1].kind == Tk::Ident && toks[1].text == "ROLE") {
        return Kind::SetRole;
    }
    if (w == "ALTER") {
        return toks.size() > 1 && toks[1].kind == Tk::Ident && toks[1].text == "SESSION" ? Kind::Session : Kind::Ddl;
    }
    return Kind::Empty;
}

Result translate(const std::string &source, const std::vector<Token> &toks, size_t b, size_t e,
                 const Catalog &catalog)
{
    Result r;
    Translator t(source, toks, catalog, r);
    r.sql = t.level(b, e, true);
    // Looks at the start of the whole token list, not at b, so a part of a longer text is given
    // the kind of that text.
    r.kind = classify(toks);
    // Marks come only from wordSearches, which adds none to a text that holds the mark
    // characters itself: there they are the text's own (a literal, a quoted name) and stay.
    if (!holdsMarks(source) && r.sql.find(wordBegin) != std::string::npos) {
        // The form with the searches is taken first, because the next line strips them from the
        // text both are made from. `sqlWords` stays empty when there was nothing to narrow.
        r.sqlWords = wordForm(r.sql, true);
        r.sql = wordForm(r.sql, false);
    }
    return r;
}

std::string translateExpression(const std::string &source, const std::vector<Token> &toks, size_t b,
                                size_t e, const Catalog &catalog, std::vector<std::string> &params)
{
    Result r;
    // Starts from the names already collected, so that several expressions share one numbering:
    // with two names present, a new one becomes ?3 and a known one keeps its number.
    r.params = params;
    Translator t(source, toks, catalog, r);
    std::string sql = t.level(b, e, false);
    if (!holdsMarks(source)) {
        // An expression has no second form to choose at execution, so any search added inside one
        // of its sub-selects is taken out again.
        sql = wordForm(sql, false);
    }
    // Written back only once the translation has succeeded; after an error the caller's list is as
    // it was.
    params = r.params;
    return sql;
}

}  // namespace korva::db::sql
