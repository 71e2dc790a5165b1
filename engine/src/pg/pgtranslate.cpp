// Oracle dialect -> PostgreSQL text, on the engine's own tokens. What PostgreSQL (with orafce and
// the helper schema korva_pg that set-up installs) already does as Oracle does passes through;
// the rest is rewritten here: '' is NULL, binds become $n, quoted upper-case names are the
// server's folded lower-case ones, SYSDATE, USER, sequences, NVL/NVL2/DECODE, MINUS, the headings
// of computed columns, the alias PostgreSQL 15 wants on a sub-select in FROM, and the key lists,
// which are each session's own.
#include "backend.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace korva::db::pg {

namespace {

using sql::Tk;
using sql::Token;

bool hasLower(const std::string &s)
{
    for (unsigned char c : s) {
        if (std::islower(c)) {
            return true;
        }
    }
    return false;
}

std::string lowerAscii(std::string s)
{
    for (char &c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string quoteLiteral(const std::string &v)
{
    std::string r = "'";
    for (char c : v) {
        r += c;
        if (c == '\'') {
            r += '\'';
        }
    }
    return r + "'";
}

// A name as the server stores it: unquoted Oracle names are upper-case, PostgreSQL folds them to
// lower-case; characters PostgreSQL does not take unquoted ('#') need the quotes.
std::string serverName(const Token &t)
{
    if (t.kind == Tk::QIdent) {
        return hasLower(t.text) ? "\"" + t.text + "\"" : "\"" + lowerAscii(t.text) + "\"";
    }
    if (t.text.find('#') != std::string::npos) {
        return "\"" + lowerAscii(t.text) + "\"";
    }
    return t.text;
}

const std::unordered_set<std::string> &clauseWords()
{
    static const std::unordered_set<std::string> w = {
        "WHERE", "GROUP", "ORDER", "UNION", "MINUS", "INTERSECT", "EXCEPT", "CONNECT", "START", "HAVING",
        "JOIN", "LEFT", "RIGHT", "INNER", "FULL", "CROSS", "ON", "FOR", "FETCH", "OFFSET"};
    return w;
}

class Emitter {
public:
    Emitter(const std::string &src, const std::vector<Token> &toks, Translation &out)
        : src_(src), t_(toks), out_(out)
    {
    }

    size_t matchParen(size_t i, size_t e) const
    {
        int depth = 0;
        for (size_t k = i; k < e; ++k) {
            if (t_[k].kind == Tk::Op && t_[k].text == "(") {
                ++depth;
            } else if (t_[k].kind == Tk::Op && t_[k].text == ")") {
                if (--depth == 0) {
                    return k;
                }
            }
        }
        throw Error::ora(907, "missing right parenthesis", src_);
    }

    // Argument ranges of the call whose '(' is at open and ')' at close.
    std::vector<std::pair<size_t, size_t>> args(size_t open, size_t close) const
    {
        std::vector<std::pair<size_t, size_t>> r;
        size_t start = open + 1;
        int depth = 0;
        for (size_t k = open + 1; k < close; ++k) {
            if (t_[k].kind == Tk::Op && t_[k].text == "(") {
                ++depth;
            } else if (t_[k].kind == Tk::Op && t_[k].text == ")") {
                --depth;
            } else if (depth == 0 && t_[k].kind == Tk::Op && t_[k].text == ",") {
                r.push_back({start, k});
                start = k + 1;
            }
        }
        if (start < close) {
            r.push_back({start, close});
        }
        return r;
    }

    std::string range(size_t b, size_t e)
    {
        std::string s;
        emit(b, e, s);
        return s;
    }

    void put(std::string &s, const std::string &piece)
    {
        if (!s.empty() && !piece.empty() && s.back() != '.' && s.back() != '(' && piece != "." && piece != ")"
            && piece != "," && s.back() != ' ') {
            s += ' ';
        }
        s += piece;
    }

    std::string bindRef(const std::string &name)
    {
        for (size_t k = 0; k < out_.params.size(); ++k) {
            if (out_.params[k] == name) {
                return "$" + std::to_string(k + 1);
            }
        }
        out_.params.push_back(name);
        return "$" + std::to_string(out_.params.size());
    }

    bool isOp(size_t k, const char *op, size_t e) const { return k < e && t_[k].kind == Tk::Op && t_[k].text == op; }
    bool isWord(size_t k, const char *w, size_t e) const { return k < e && t_[k].kind == Tk::Ident && t_[k].text == w; }

    void emit(size_t b, size_t e, std::string &s)
    {
        for (size_t i = b; i < e; ++i) {
            const Token &t = t_[i];
            switch (t.kind) {
            case Tk::String:
                put(s, t.text.empty() ? std::string("NULL") : quoteLiteral(t.text));
                break;
            case Tk::Number: {
                // A whole number beside || is text already (1 + 2 || 3): that spares the server
                // choosing between the operators a number could take.
                const bool whole = t.text.find_first_not_of("0123456789") == std::string::npos;
                const bool nextTighter = isOp(i + 1, "*", e) || isOp(i + 1, "/", e);
                const bool prevTighter = i > b && (isOp(i - 1, "*", e) || isOp(i - 1, "/", e) || isOp(i - 1, "+", e) || isOp(i - 1, "-", e));
                if (whole && ((i > b && isOp(i - 1, "||", e) && !nextTighter) || (isOp(i + 1, "||", e) && !prevTighter))) {
                    put(s, quoteLiteral(t.text));
                } else {
                    put(s, t.text);
                }
                break;
            }
            case Tk::Bind:
                put(s, bindRef(t.text));
                break;
            case Tk::QIdent:
            case Tk::Ident:
                i = word(i, e, s);
                break;
            case Tk::Op:
                if (t.text == "(" && isOp(i + 1, "+", e) && isOp(i + 2, ")", e)) {
                    throw Error::ora(3001, "unimplemented feature: the outer join operator (+) on this server", src_);
                }
                if (t.text == "(" && i > b && (isWord(i - 1, "FROM", e) || isWord(i - 1, "JOIN", e) || isOp(i - 1, ",", e))
                    && (isWord(i + 1, "SELECT", e) || isWord(i + 1, "WITH", e))) {
                    const size_t j = matchParen(i, e);
                    put(s, "(");
                    emit(i + 1, j, s);
                    put(s, ")");
                    const bool named = j + 1 < e && (t_[j + 1].kind == Tk::QIdent
                                                     || (t_[j + 1].kind == Tk::Ident && !clauseWords().count(t_[j + 1].text)));
                    if (!named) {
                        put(s, "korva_q" + std::to_string(++subqueries_));
                    }
                    i = j;
                    break;
                }
                put(s, t.text == "^=" ? std::string("<>") : t.text);
                break;
            }
        }
    }

    // A name, a dotted name, a call or a keyword starting at i; returns the last token used.
    size_t word(size_t i, size_t e, std::string &s)
    {
        const Token &t = t_[i];
        const bool afterDot = i > 0 && isOp(i - 1, ".", e + 1);
        const bool call = isOp(i + 1, "(", e);
        if (t.kind == Tk::Ident && t.text == "ROWID" && !call) {
            // The row's address, as long as the row stays where it is (as Oracle's).
            put(s, "ctid");
            return i;
        }
        if (sessionTables && !afterDot && (t.kind == Tk::Ident || t.kind == Tk::QIdent) && t.text == "KORVA"
            && isOp(i + 1, ".", e) && i + 2 < e && (t_[i + 2].kind == Tk::Ident || t_[i + 2].kind == Tk::QIdent)
            && (t_[i + 2].text == "CLAUSULA_IN" || t_[i + 2].text == "KORVA_SESSION")) {
            // The session's own copy (korva_pg.session_tables), as Oracle's global temporary table.
            put(s, "pg_temp." + lowerAscii(t_[i + 2].text));
            return i + 2;
        }
        if (t.kind == Tk::Ident && !afterDot) {
            // A dotted chain ending in NEXTVAL or CURRVAL names a sequence.
            size_t k = i;
            std::string chain = lowerAscii(t.text);
            while (k + 2 < e && isOp(k + 1, ".", e) && (t_[k + 2].kind == Tk::Ident || t_[k + 2].kind == Tk::QIdent)) {
                const Token &n = t_[k + 2];
                if (n.kind == Tk::Ident && (n.text == "NEXTVAL" || n.text == "CURRVAL")) {
                    out_.usesSequence = true;
                    put(s, lowerAscii(n.text) + "(" + quoteLiteral(chain) + ")");
                    return k + 2;
                }
                chain += "." + (n.kind == Tk::QIdent ? n.text : lowerAscii(n.text));
                k += 2;
            }
            // SCHEMA.PACKAGE.ROUTINE: the schema's function "package.routine" (see pgroutines.cpp),
            // called with or without parentheses.
            if (sql::isSchemaName(t.text) && i + 4 < e && isOp(i + 1, ".", e) && isOp(i + 3, ".", e)
                && t_[i + 2].kind == Tk::Ident && t_[i + 4].kind == Tk::Ident && !isOp(i + 5, ".", e)) {
                put(s, lowerAscii(t.text) + ".\"" + lowerAscii(t_[i + 2].text) + "." + lowerAscii(t_[i + 4].text) + "\"");
                if (!isOp(i + 5, "(", e)) {
                    put(s, "()");
                }
                return i + 4;
            }
            const bool dotted = isOp(i + 1, ".", e);
            if (!dotted && !call) {
                if (t.text == "SYSDATE") {
                    put(s, "korva_pg.sysdate()");
                    return i;
                }
                if (t.text == "SYSTIMESTAMP") {
                    put(s, "CURRENT_TIMESTAMP");
                    return i;
                }
                if (t.text == "USER") {
                    put(s, "upper(session_user)");
                    return i;
                }
                if (t.text == "MINUS") {
                    put(s, "EXCEPT");
                    return i;
                }
            }
            static const std::unordered_set<std::string> rewritten = {"NVL", "NVL2", "DECODE", "GREATEST", "LEAST"};
            if (call && !dotted && rewritten.count(t.text)) {
                const size_t close = matchParen(i + 1, e);
                const auto a = args(i + 1, close);
                if (t.text == "NVL" && a.size() == 2) {
                    put(s, "COALESCE(" + range(a[0].first, a[0].second) + ", " + range(a[1].first, a[1].second) + ")");
                    return close;
                }
                if (t.text == "NVL2" && a.size() == 3) {
                    put(s, "(CASE WHEN (" + range(a[0].first, a[0].second) + ") IS NOT NULL THEN " + range(a[1].first, a[1].second)
                               + " ELSE " + range(a[2].first, a[2].second) + " END)");
                    return close;
                }
                if ((t.text == "GREATEST" || t.text == "LEAST") && !a.empty()) {
                    // Oracle's answer is NULL when any argument is; PostgreSQL skips NULLs.
                    std::string anyNull, list;
                    for (const auto &[ab, ae] : a) {
                        const std::string arg = range(ab, ae);
                        anyNull += (anyNull.empty() ? "" : " OR ") + ("(" + arg + ") IS NULL");
                        list += (list.empty() ? "" : ", ") + arg;
                    }
                    put(s, "(CASE WHEN " + anyNull + " THEN NULL ELSE " + t.text + "(" + list + ") END)");
                    return close;
                }
                if (t.text == "DECODE" && a.size() >= 3) {
                    // Oracle's DECODE finds NULL equal to NULL.
                    const std::string subject = "(" + range(a[0].first, a[0].second) + ")";
                    std::string c = "(CASE";
                    size_t k = 1;
                    for (; k + 1 < a.size(); k += 2) {
                        c += " WHEN " + subject + " IS NOT DISTINCT FROM (" + range(a[k].first, a[k].second) + ") THEN "
                             + range(a[k + 1].first, a[k + 1].second);
                    }
                    if (k < a.size()) {
                        c += " ELSE " + range(a[k].first, a[k].second);
                    }
                    put(s, c + " END)");
                    return close;
                }
            }
        }
        put(s, serverName(t));
        return i;
    }

    // The select list of a query, with Oracle's heading on each computed column.
    void selectList(size_t b, size_t e, std::string &s)
    {
        int depth = 0;
        size_t start = b;
        for (size_t k = b; k <= e; ++k) {
            const bool end = k == e;
            if (!end && t_[k].kind == Tk::Op && t_[k].text == "(") {
                ++depth;
            } else if (!end && t_[k].kind == Tk::Op && t_[k].text == ")") {
                --depth;
            }
            if (end || (depth == 0 && t_[k].kind == Tk::Op && t_[k].text == ",")) {
                item(start, k, s);
                if (!end) {
                    put(s, ",");
                }
                start = k + 1;
            }
        }
    }

    void item(size_t b, size_t e, std::string &s)
    {
        emit(b, e, s);
        if (e <= b) {
            return;
        }
        const Token &last = t_[e - 1];
        const bool lastIsName = last.kind == Tk::Ident || last.kind == Tk::QIdent;
        if (lastIsName && e - b >= 2) {
            const Token &prev = t_[e - 2];
            const bool prevEndsTerm = prev.kind == Tk::QIdent || prev.kind == Tk::Number || prev.kind == Tk::String
                                      || prev.kind == Tk::Bind || (prev.kind == Tk::Op && prev.text == ")")
                                      || (prev.kind == Tk::Ident && prev.text != "DISTINCT");
            if (prevEndsTerm && !(last.kind == Tk::Ident && last.text == "END")) {
                return;  // has an alias
            }
        }
        // A plain column (a or t.a) or star is headed by its name already.
        bool plain = true;
        for (size_t k = b; k < e; ++k) {
            const bool nameAt = (k - b) % 2 == 0;
            if (nameAt ? !(t_[k].kind == Tk::Ident || t_[k].kind == Tk::QIdent || isOp(k, "*", e)) : !isOp(k, ".", e)) {
                plain = false;
                break;
            }
        }
        if (b < e && t_[b].kind == Tk::Ident && t_[b].text == "DISTINCT") {
            plain = false;
        }
        const bool renamed = t_[e - 1].kind == Tk::Ident
                             && (t_[e - 1].text == "ROWID" || (e - b == 1 && (t_[b].text == "SYSDATE" || t_[b].text == "USER")));
        if (plain && !renamed) {
            return;
        }
        std::string head;
        if (plain) {
            head = t_[e - 1].text;  // a pseudo-column is headed by its own name
        } else {
        for (size_t k = b; k < e; ++k) {
            head += t_[k].kind == Tk::Ident ? t_[k].text : src_.substr(t_[k].pos, t_[k].len);
        }
        }
        // PostgreSQL keeps 63 bytes of a name; cut on a character boundary.
        if (head.size() > 63) {
            size_t cut = 63;
            while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) {
                --cut;
            }
            head.resize(cut);
        }
        std::string quoted;
        for (char c : head) {
            quoted += c;
            if (c == '"') {
                quoted += '"';
            }
        }
        put(s, "AS \"" + quoted + "\"");
    }

    void statement(size_t b, size_t e, std::string &s)
    {
        if (isWord(b, "SELECT", e)) {
            // Select list up to FROM at depth 0.
            int depth = 0;
            size_t from = e;
            for (size_t k = b + 1; k < e; ++k) {
                if (isOp(k, "(", e)) {
                    ++depth;
                } else if (isOp(k, ")", e)) {
                    --depth;
                } else if (depth == 0 && (isWord(k, "FROM", e) || isWord(k, "INTO", e))) {
                    from = k;
                    break;
                }
            }
            put(s, "SELECT");
            size_t first = b + 1;
            if (isWord(first, "DISTINCT", e) || isWord(first, "ALL", e) || isWord(first, "UNIQUE", e)) {
                put(s, t_[first].text == "UNIQUE" ? std::string("DISTINCT") : t_[first].text);
                ++first;
            }
            selectList(first, from, s);
            emit(from, e, s);
            return;
        }
        if (isWord(b, "DELETE", e) && b + 1 < e && !isWord(b + 1, "FROM", e)) {
            // Oracle's DELETE may leave out FROM.
            put(s, "DELETE FROM");
            emit(b + 1, e, s);
            return;
        }
        emit(b, e, s);
    }

    // KORVA.CLAUSULA_IN and KORVA.KORVA_SESSION name the session's copies: in statements that use
    // the key lists, not in those that define them.
    bool sessionTables = false;

private:
    const std::string &src_;
    const std::vector<Token> &t_;
    Translation &out_;
    int subqueries_ = 0;
};

std::vector<Token> oneStatement(const std::string &oracleSql)
{
    auto toks = sql::tokenize(oracleSql);
    while (!toks.empty() && toks.back().kind == Tk::Op && toks.back().text == ";") {
        toks.pop_back();
    }
    return toks;
}

}  // namespace

Translation translate(const std::string &oracleSql)
{
    Translation out;
    const auto toks = oneStatement(oracleSql);
    out.kind = sql::classify(toks);
    for (const auto &t : toks) {
        if (t.kind == Tk::Op && t.text == ";" && out.kind != sql::Kind::Block) {
            throw Error::ora(911, "invalid character", oracleSql);
        }
    }
    Emitter em(oracleSql, toks, out);
    if (out.kind == sql::Kind::Ddl) {
        out.sql = translateSchemaStatement(oracleSql);
        return out;
    }
    // UPDATE DUAL SET DUMMY = DUMMY marks a row as written without writing anything (Oracle: one
    // row updated). orafce's DUAL is a view that cannot be updated: the same count from its row.
    if (out.kind == sql::Kind::Dml && toks.size() > 3 && toks[0].is("UPDATE") && toks[1].kind == Tk::Ident
        && toks[1].text == "DUAL" && toks[2].is("SET")
        && std::none_of(toks.begin(), toks.end(), [](const sql::Token &t) { return t.is("WHERE") || t.kind == Tk::Bind; })) {
        out.sql = "SELECT 1 FROM dual";
        return out;
    }
    em.sessionTables = true;
    em.statement(0, toks.size(), out.sql);
    return out;
}

std::string translateSchemaStatement(const std::string &oracleSql)
{
    const auto toks = oneStatement(oracleSql);
    if (toks.empty()) {
        return {};
    }
    // The engine's dictionary and DUAL: the server has its own (roles; orafce's DUAL).
    for (size_t k = 0; k + 1 < toks.size(); ++k) {
        if (toks[k].kind == Tk::Ident && toks[k].text == "SYS" && toks[k + 1].kind == Tk::Op && toks[k + 1].text == ".") {
            return {};
        }
        if ((toks[k].is("TABLE") || toks[k].is("INTO")) && toks[k + 1].kind == Tk::Ident && toks[k + 1].text == "DUAL") {
            return {};
        }
    }
    if (sql::classify(toks) != sql::Kind::Ddl) {
        return translate(oracleSql).sql;
    }
    const bool table = toks.size() > 1 && (toks[0].is("CREATE") || toks[0].is("ALTER")) && toks[1].is("TABLE");
    const bool sequence = toks.size() > 1 && toks[0].is("CREATE") && toks[1].is("SEQUENCE");
    if (!table && !sequence) {
        Translation t;
        Emitter em(oracleSql, toks, t);
        std::string s;
        // An index lives in its table's schema: PostgreSQL takes no schema before its name.
        size_t index = toks[1].is("UNIQUE") ? 2 : 1;
        if (toks[0].is("CREATE") && index + 3 < toks.size() && toks[index].is("INDEX") && toks[index + 2].is(".")) {
            size_t end = toks.size();
            for (size_t k = index; k < toks.size(); ++k) {
                if (toks[k].is("INDEXTYPE")) {
                    end = k;
                    break;
                }
            }
            // A word index (INDEXTYPE IS CTXSYS.CONTEXT) serves the "Contendo" searches,
            // UPPER(column) LIKE '%word%': pg_trgm's trigrams in a GIN index over that very
            // expression. The statements' UPPER of a text column is pg_catalog's (korva_pg's takes
            // numbers only), and the planner matches an index expression only when it is the same
            // function, so it is named here whatever the search path.
            const size_t open = end > 2 ? end - 3 : 0;
            if (end < toks.size() && index == 1 && open > index + 3 && toks[open].is("(") && toks[end - 1].is(")")
                && (toks[open + 1].kind == Tk::Ident || toks[open + 1].kind == Tk::QIdent)) {
                em.emit(0, index + 1, s);
                em.emit(index + 3, open, s);
                s += " USING gin (pg_catalog.upper(";
                em.emit(open + 1, open + 2, s);
                s += ") gin_trgm_ops)";
                return s;
            }
            em.emit(0, index + 1, s);
            em.emit(index + 3, end, s);
            return s;
        }
        em.sessionTables = toks[0].is("TRUNCATE");
        em.statement(0, toks.size(), s);
        return s;
    }
    // Types (tables) and the options PostgreSQL spells otherwise (sequences); everything else,
    // DEFAULT expressions included, as in any statement.
    std::vector<Token> out;
    std::string s;
    Translation t;
    Emitter em(oracleSql, toks, t);
    size_t runStart = 0;
    auto flush = [&](size_t upTo) {
        if (upTo > runStart) {
            em.emit(runStart, upTo, s);
        }
    };
    for (size_t k = 0; k < toks.size(); ++k) {
        const Token &tk = toks[k];
        if (tk.kind != Tk::Ident) {
            continue;
        }
        std::string repl;
        size_t skipTo = k;
        if (table) {
            if (tk.text == "NUMBER") {
                repl = "NUMERIC";
            } else if (tk.text == "VARCHAR2" || tk.text == "NVARCHAR2") {
                repl = "VARCHAR";
            } else if (tk.text == "DATE" && !(k + 1 < toks.size() && toks[k + 1].kind == Tk::String)) {
                repl = "ORACLE.DATE";  // orafce's: seconds, and day arithmetic
            } else if (tk.text == "CLOB" || tk.text == "LONG") {
                repl = "TEXT";
            } else if (tk.text == "BLOB" || tk.text == "RAW") {
                repl = "BYTEA";
                if (tk.text == "RAW" && k + 3 < toks.size() && toks[k + 1].is("(")) {
                    skipTo = k + 3;
                }
            }
        } else if (tk.text == "NOCACHE" || tk.text == "NOORDER" || tk.text == "ORDER") {
            repl = " ";
        } else if (tk.text == "NOCYCLE") {
            repl = "NO CYCLE";
        } else if (tk.text == "NOMAXVALUE") {
            repl = "NO MAXVALUE";
        } else if (tk.text == "NOMINVALUE") {
            repl = "NO MINVALUE";
        }
        if (!repl.empty()) {
            flush(k);
            em.put(s, repl == " " ? std::string() : repl);
            runStart = skipTo + 1;
            k = skipTo;
        }
    }
    flush(toks.size());
    return s;
}

}  // namespace korva::db::pg
