// Anonymous blocks, DDL and role statements: the parts of the dialect that SQLite has no form for.
#include "ascii.h"
#include "connection.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace korva::db {

namespace {

using sql::Tk;
using sql::Token;

// Matches unquoted words only: a quoted identifier has the kind QIdent, so a name written in
// quotes is never taken for a keyword. The comparison is exact, so w must be given in upper case,
// the form the tokenizer stores. The bounds test lets callers look ahead to i + 1 or i + 2 without
// checking the length first; past the end the answer is false.
bool isWord(const std::vector<Token> &t, size_t i, const char *w)
{
    return i < t.size() && t[i].kind == Tk::Ident && t[i].text == w;
}

// Has the same bounds rule as isWord. The kind is tested along with the text, so a token of
// another kind that happens to read the same does not count as punctuation.
bool isOp(const std::vector<Token> &t, size_t i, const char *op)
{
    return i < t.size() && t[i].kind == Tk::Op && t[i].text == op;
}

[[noreturn]] void pls(const std::string &text, const std::string &what, const std::string &stmt)
{
    throw Error::ora(6550, "line 1, column 1:\n" + what, stmt);
}

// Expects i to be at an opening parenthesis and returns the index of the one that closes it,
// looking no further than e (exclusive). For the tokens ( a ( b ) ) numbered 0 to 5, the depth
// goes 1, 2, 1, 0 and the result is 5. Running out of tokens raises ORA-00907.
size_t matchParen(const std::vector<Token> &t, size_t i, size_t e, const std::string &stmt)
{
    int depth = 0;
    for (size_t k = i; k < e; ++k) {
        if (isOp(t, k, "(")) {
            ++depth;
        } else if (isOp(t, k, ")") && --depth == 0) {
            return k;
        }
    }
    throw Error::ora(907, "missing right parenthesis", stmt);
}

// Index of the ';' ending the simple statement that starts at i.
size_t statementEnd(const std::vector<Token> &t, size_t i, size_t e, const std::string &stmt)
{
    // A semicolon counts only outside parentheses, so depth has to be back at 0 before one is
    // accepted as the end.
    int depth = 0;
    for (size_t k = i; k < e; ++k) {
        if (isOp(t, k, "(")) {
            ++depth;
        } else if (isOp(t, k, ")")) {
            --depth;
        } else if (depth == 0 && isOp(t, k, ";")) {
            return k;
        }
    }
    pls(stmt, "PLS-00103: Encountered the symbol \"end-of-file\"", stmt);
}

// State shared by the statements of one block run. Nested blocks, loops and branches get the same
// object by reference, so a COMMIT or a loop row set at one level is seen at the others.
struct Env {
    std::map<std::string, Value> binds;
    std::map<std::string, std::map<std::string, Value>> records;  // loop variable -> row
    // Set by COMMIT and acted on by executeBlock after the whole block has succeeded.
    bool commitRequested = false;
};

// Interprets the block straight from its tokens, without building a tree. The statement methods
// share one contract: they take the index of a statement's first token and an exclusive limit e,
// carry the statement out, and return the index just after its semicolon. Syntax is therefore
// checked as execution reaches it, and a branch that is not taken or a loop without rows leaves
// the statements in its body unchecked.
class BlockRunner {
public:
    BlockRunner(Connection &c, const std::string &text, const std::vector<Token> &toks)
        : c_(c), text_(text), toks_(toks)
    {
    }

    void run(size_t b, size_t e, Env &env)
    {
        // Nested BEGIN, IF and LOOP recurse through here; bound them before the stack is.
        if (depth_ >= sql::maxNesting) {
            pls(text_, "PLS-00123: program too large (nesting deeper than " + std::to_string(sql::maxNesting) + " levels)",
                text_);
        }
        ++depth_;
        // The destructor lowers the depth again on normal return and when a statement throws, so
        // the count stays in step with the recursion.
        struct Leave {
            int &d;
            ~Leave() { --d; }
        } leave{depth_};
        size_t i = b;
        // Each call of statement returns the position of the next one, so the loop steps over
        // whole statements, not tokens.
        while (i < e) {
            i = statement(i, e, env);
        }
    }

    // Matching END of a BEGIN at i (not END LOOP / END IF).
    size_t blockEnd(size_t i, size_t e) const
    {
        int depth = 0;
        for (size_t k = i; k < e; ++k) {
            if (isWord(toks_, k, "BEGIN") || isWord(toks_, k, "CASE")) {
                ++depth;
            } else if (isWord(toks_, k, "END") && !isWord(toks_, k + 1, "LOOP") && !isWord(toks_, k + 1, "IF")) {
                if (--depth == 0) {
                    return k;
                }
            }
        }
        pls(text_, "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following: end", text_);
    }

private:
    Connection &c_;
    // Held by reference, like the token vector below, so both must outlive the runner.
    const std::string &text_;
    const std::vector<Token> &toks_;
    // How many calls of run are active at the moment, compared there with sql::maxNesting.
    int depth_ = 0;

    // Checks that token k is a semicolon and returns the index after it, which is what the
    // statement methods hand back to run. When the tokens have run out the message names
    // end-of-file instead of a token.
    size_t expectSemicolon(size_t k) const
    {
        if (!isOp(toks_, k, ";")) {
            pls(text_, "PLS-00103: Encountered the symbol \"" + (k < toks_.size() ? toks_[k].text : std::string("end-of-file"))
                           + "\" when expecting one of the following: ;", text_);
        }
        return k + 1;
    }

    // Chooses the handler by the first word. Whatever is not a known keyword falls through to
    // procedureCall, which reports it as an undeclared identifier, or as an unexpected symbol if
    // it is not a name at all.
    size_t statement(size_t i, size_t e, Env &env)
    {
        const Token &t = toks_[i];
        if (t.kind == Tk::Ident) {
            if (t.text == "NULL") {
                return expectSemicolon(i + 1);
            }
            if (t.text == "BEGIN") {
                const size_t end = blockEnd(i, e);
                run(i + 1, end, env);
                return expectSemicolon(end + 1);
            }
            if (t.text == "COMMIT") {
                // Only noted here. A real COMMIT in SQLite would end the transaction and with it
                // the savepoint executeBlock opened, and a later error in the block could no
                // longer be undone. If the block fails afterwards, the request is dropped with it.
                env.commitRequested = true;
                return expectSemicolon(i + 1);
            }
            if (t.text == "FOR") {
                return forLoop(i, e, env);
            }
            if (t.text == "IF") {
                return ifStatement(i, e, env);
            }
            if (t.text == "INSERT" || t.text == "UPDATE" || t.text == "DELETE") {
                // end is the semicolon's index. It stays out of the range given to runSql and is
                // stepped over by the return below.
                const size_t end = statementEnd(toks_, i, e, text_);
                runSql(i, end, env, nullptr);
                return end + 1;
            }
        }
        return procedureCall(i, e, env);
    }

    // Copies toks[b,e) replacing record fields (r.COL) by binds named after them.
    std::vector<Token> substitute(size_t b, size_t e, const Env &env, std::map<std::string, Value> &binds) const
    {
        std::vector<Token> out;
        for (size_t k = b; k < e; ++k) {
            // The name must belong to a loop that is running now; the same word outside such a
            // loop, a table alias for instance, is left for the translator.
            if (toks_[k].kind == Tk::Ident && env.records.count(toks_[k].text) && isOp(toks_, k + 1, ".")
                && k + 2 < e && (toks_[k + 2].kind == Tk::Ident || toks_[k + 2].kind == Tk::QIdent)) {
                const auto &row = env.records.at(toks_[k].text);
                const std::string col = upperAscii(toks_[k + 2].text);
                auto it = row.find(col);
                if (it == row.end()) {
                    pls(text_, "PLS-00302: component '" + col + "' must be declared", text_);
                }
                const std::string name = "__" + toks_[k].text + "_" + col;
                // A field used twice writes the same name with the same value, so repeats do no
                // harm.
                binds[name] = it->second;
                // The new token covers the source span of the three it replaces, so positions
                // still point into the block's text. With R at 10 and NAME at 12, four characters
                // long, the length is 12 + 4 - 10 = 6.
                out.push_back({Tk::Bind, name, toks_[k].pos, toks_[k + 2].pos + toks_[k + 2].len - toks_[k].pos});
                // Together with the loop's own ++k this passes the variable, the dot and the
                // column.
                k += 2;
                continue;
            }
            out.push_back(toks_[k]);
        }
        return out;
    }

    // Runs toks[b,e) as one SQL statement; collects rows (as column maps) when asked.
    void runSql(size_t b, size_t e, const Env &env, std::vector<std::map<std::string, Value>> *rows)
    {
        // A copy, because substitute adds loop-field binds that belong to this one statement and
        // must not leak into the block's environment.
        std::map<std::string, Value> binds = env.binds;
        const std::vector<Token> local = substitute(b, e, env, binds);
        const sql::Result r = sql::translate(text_, local, 0, local.size(), c_.catalog());
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(c_.db(), r.sql.c_str(), -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            // A failed prepare leaves st null, so there is nothing to finalize on this path.
            c_.raise(rc, text_);
        }
        // r.params lists the bind names in placeholder order; SQLite numbers parameters from 1,
        // hence p + 1. A name used at two placeholders is looked up once for each.
        for (size_t p = 0; p < r.params.size(); ++p) {
            auto it = binds.find(r.params[p]);
            if (it == binds.end()) {
                // The statement has to be finalized before throwing, since no owner object does it
                // here.
                sqlite3_finalize(st);
                throw Error::ora(1008, "not all variables bound", text_);
            }
            c_.bindValue(st, static_cast<int>(p) + 1, it->second);
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (rows) {
                std::map<std::string, Value> row;
                for (int col = 0; col < sqlite3_column_count(st); ++col) {
                    // Keys are upper case because substitute looks fields up by their upper-case
                    // name. If the query returns two columns with the same name, the later one
                    // overwrites the earlier.
                    row[upperAscii(sqlite3_column_name(st, col))] = fromSqlite(sqlite3_column_value(st, col));
                }
                rows->push_back(std::move(row));
            }
        }
        // The loop ends on SQLITE_DONE or on an error, and only the first means the statement ran
        // to completion. rc keeps the step's own code while the statement is finalized.
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(st);
            c_.raise(rc, text_);
        }
        sqlite3_finalize(st);
    }

    // Computes one procedure argument by wrapping its tokens as SELECT ... FROM DUAL and taking
    // the first column of the first row. The range must not be empty, as toks_[b] and toks_[e - 1]
    // are read for positions; procedureCall skips empty arguments before calling.
    Value evaluate(size_t b, size_t e, const Env &env)
    {
        std::vector<Token> local;
        // The added words have length 0 and sit at the edges of the expression, so they claim no
        // part of the source text.
        local.push_back({Tk::Ident, "SELECT", toks_[b].pos, 0});
        std::map<std::string, Value> binds = env.binds;
        for (const Token &t : substitute(b, e, env, binds)) {
            local.push_back(t);
        }
        local.push_back({Tk::Ident, "FROM", toks_[e - 1].pos + toks_[e - 1].len, 0});
        local.push_back({Tk::Ident, "DUAL", toks_[e - 1].pos + toks_[e - 1].len, 0});
        const sql::Result r = sql::translate(text_, local, 0, local.size(), c_.catalog());
        std::vector<Value> values;
        for (const auto &p : r.params) {
            auto it = binds.find(p);
            if (it == binds.end()) {
                throw Error::ora(1008, "not all variables bound", text_);
            }
            values.push_back(it->second);
        }
        auto rows = c_.queryAsSession(r.sql, values);
        // A query that gives no row yields a default Value instead of an index into an empty
        // result.
        return rows.empty() ? Value() : rows[0][0];
    }

    // Finds the query and the body first, then reads the whole result, and only then runs the body
    // once for each row. The tokens are FOR at i, the variable at i + 1, IN at i + 2 and the
    // opening parenthesis at i + 3, so the query starts at i + 4.
    size_t forLoop(size_t i, size_t e, Env &env)
    {
        // FOR r IN (select) LOOP ... END LOOP;
        if (i + 3 >= e || toks_[i + 1].kind != Tk::Ident || !isWord(toks_, i + 2, "IN") || !isOp(toks_, i + 3, "(")) {
            pls(text_, "PLS-00103: Encountered an unsupported FOR statement", text_);
        }
        const std::string var = toks_[i + 1].text;
        const size_t close = matchParen(toks_, i + 3, e, text_);
        if (!isWord(toks_, close + 1, "LOOP")) {
            pls(text_, "PLS-00103: Encountered the symbol \"" + toks_[close + 1].text + "\" when expecting one of the following: loop", text_);
        }
        const size_t bodyStart = close + 2;
        // Starts at 1 for this loop's own LOOP, which lies just before bodyStart. A LOOP that
        // follows END closes a loop and is not counted as an opener.
        int depth = 1;
        size_t k = bodyStart;
        for (; k < e; ++k) {
            if (isWord(toks_, k, "LOOP") && !isWord(toks_, k - 1, "END")) {
                ++depth;
            } else if (isWord(toks_, k, "END") && isWord(toks_, k + 1, "LOOP") && --depth == 0) {
                break;
            }
        }
        if (k >= e) {
            pls(text_, "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following: loop", text_);
        }
        // The rows are held in memory before the body starts, so the query's statement is already
        // finished when the body changes the table it read.
        std::vector<std::map<std::string, Value>> rows;
        runSql(i + 4, close, env, &rows);
        for (const auto &row : rows) {
            // Replaces the previous iteration's row; substitute reads it whenever the body
            // mentions a field of the variable.
            env.records[var] = row;
            run(bodyStart, k, env);
        }
        // The variable exists only inside its loop, so a field used after END LOOP is no longer
        // replaced.
        env.records.erase(var);
        // k is at END and k + 1 at LOOP, so the semicolon is expected at k + 2.
        return expectSemicolon(k + 2);
    }

    // Works in two passes: the first records the token ranges of the conditions and bodies, the
    // second evaluates conditions in order and runs at most one body. IF a THEN x; ELSIF b THEN y;
    // ELSE z; END IF; gives two conditions (a, b) and three bodies (x, y, z); the body without a
    // condition is the ELSE.
    size_t ifStatement(size_t i, size_t e, Env &env)
    {
        // IF cond THEN ... [ELSIF cond THEN ...] [ELSE ...] END IF;
        std::vector<std::pair<size_t, size_t>> conds;  // condition ranges
        std::vector<std::pair<size_t, size_t>> bodies;
        size_t k = i + 1;
        size_t condStart = k;
        // Counts IF statements nested in a body. Their THEN, ELSIF and ELSE are ignored while
        // depth is above 0; they are found again when run reaches the nested statement.
        int depth = 0;
        bool inElse = false;
        size_t bodyStart = 0;
        for (; k < e; ++k) {
            if (isWord(toks_, k, "IF") && !isWord(toks_, k - 1, "END")) {
                ++depth;
            } else if (isWord(toks_, k, "END") && isWord(toks_, k + 1, "IF")) {
                // The old value is tested before the decrement: at 0 this END IF belongs to the
                // outer statement, while at 1 it closes a nested one and the scan goes on.
                if (depth-- == 0) {
                    bodies.push_back({bodyStart, k});
                    break;
                }
            } else if (depth == 0 && isWord(toks_, k, "THEN") && !inElse && conds.size() == bodies.size()) {
                conds.push_back({condStart, k});
                bodyStart = k + 1;
            } else if (depth == 0 && (isWord(toks_, k, "ELSIF") || isWord(toks_, k, "ELSE"))) {
                // ELSIF or ELSE also closes the body before it, so its range is stored before the
                // new part begins.
                bodies.push_back({bodyStart, k});
                if (isWord(toks_, k, "ELSE")) {
                    inElse = true;
                    bodyStart = k + 1;
                } else {
                    condStart = k + 1;
                }
            }
        }
        if (k >= e) {
            pls(text_, "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following: if", text_);
        }
        for (size_t n = 0; n < bodies.size(); ++n) {
            // conds and bodies run in parallel. An index past the last condition can only be the
            // ELSE, which is the last body and is reached only if no earlier condition broke out
            // of the loop.
            if (n < conds.size()) {
                std::vector<Token> caseToks;
                const Value v = evaluateCondition(conds[n].first, conds[n].second, env);
                if (v.toInteger() == 1) {
                    run(bodies[n].first, bodies[n].second, env);
                    break;
                }
            } else {
                run(bodies[n].first, bodies[n].second, env);
            }
        }
        // k is still at the END of END IF, which puts the semicolon at k + 2.
        return expectSemicolon(k + 2);
    }

    // Evaluates a condition as CASE WHEN ... THEN 1 ELSE 0 END. A condition that comes out as NULL
    // falls to the ELSE and gives 0, so its branch is not taken, just as PL/SQL treats an unknown
    // condition.
    Value evaluateCondition(size_t b, size_t e, const Env &env)
    {
        std::map<std::string, Value> binds = env.binds;
        const std::vector<Token> local = substitute(b, e, env, binds);
        std::vector<std::string> params;
        const std::string cond = sql::translateExpression(text_, local, 0, local.size(), c_.catalog(), params);
        std::vector<Value> values;
        for (const auto &p : params) {
            auto it = binds.find(p);
            if (it == binds.end()) {
                throw Error::ora(1008, "not all variables bound", text_);
            }
            values.push_back(it->second);
        }
        auto rows = c_.queryAsSession("SELECT CASE WHEN " + cond + " THEN 1 ELSE 0 END", values);
        // A SELECT without FROM or WHERE returns exactly one row, so the row can be read without
        // an empty check.
        return rows[0][0];
    }

    // Collects the dotted name, finds the routine, evaluates the arguments from left to right and
    // calls the implementation. Arguments are evaluated before the checks for function and
    // argument count, so an error inside an argument is reported ahead of those.
    size_t procedureCall(size_t i, size_t e, Env &env)
    {
        std::string name;
        size_t k = i;
        while (k < e && (toks_[k].kind == Tk::Ident || toks_[k].kind == Tk::QIdent)) {
            name += upperAscii(toks_[k].text);
            if (isOp(toks_, k + 1, ".")) {
                name += '.';
                // Steps over the name part and the dot to the next part; a part without a
                // following dot ends the name, so PKG . PROC ( leaves k at the parenthesis.
                k += 2;
            } else {
                ++k;
                break;
            }
        }
        if (name.empty()) {
            pls(text_, "PLS-00103: Encountered the symbol \"" + toks_[i].text + "\"", text_);
        }
        const Routine *r = c_.routine(name);
        // A routine the session may not call gives the same error as one that does not exist.
        if (!r || !c_.mayCall(name)) {
            pls(text_, "PLS-00201: identifier '" + name + "' must be declared", text_);
        }
        std::vector<Value> args;
        if (isOp(toks_, k, "(")) {
            const size_t close = matchParen(toks_, k, e, text_);
            size_t argStart = k + 1;
            int depth = 0;
            // The loop includes close, which serves as the final separator. In P(1, NVL(A, 2)) the
            // comma inside NVL is met at depth 1 and passed over, so the arguments are 1 and
            // NVL(A, 2).
            for (size_t a = k + 1; a <= close; ++a) {
                if (isOp(toks_, a, "(")) {
                    ++depth;
                } else if (isOp(toks_, a, ")") && a != close) {
                    --depth;
                } else if ((depth == 0 && isOp(toks_, a, ",")) || a == close) {
                    // An empty range adds nothing, so P() passes no arguments, the same as a bare
                    // P.
                    if (a > argStart) {
                        args.push_back(evaluate(argStart, a, env));
                    }
                    argStart = a + 1;
                }
            }
            k = close + 1;
        }
        if (r->info.isFunction) {
            pls(text_, "PLS-00221: '" + name + "' is not a procedure or is undefined", text_);
        }
        // Both limits are inclusive; optional arguments are those between minArgs and maxArgs.
        if (static_cast<int>(args.size()) < r->info.minArgs || static_cast<int>(args.size()) > r->info.maxArgs) {
            pls(text_, "PLS-00306: wrong number or types of arguments in call to '" + name + "'", text_);
        }
        r->impl(c_, args);
        return expectSemicolon(k);
    }
};

}  // namespace

// Runs a whole anonymous block under one savepoint. The matching END is located before anything is
// executed, so a block that is not closed properly fails without touching the database. Token 0 is
// expected to be the block's BEGIN.
void executeBlock(Connection &c, const std::string &text, const std::vector<Token> &toks,
                  const std::map<std::string, Value> &binds)
{
    if (isWord(toks, 0, "DECLARE")) {
        pls(text, "PLS-00103: declarations are not supported in anonymous blocks here", text);
    }
    BlockRunner runner(c, text, toks);
    const size_t end = runner.blockEnd(0, toks.size());
    // After the block's END there may be nothing, or one semicolon as the last token. Anything
    // else is refused, a repeated label included.
    if (end + 1 < toks.size() && !(end + 2 == toks.size() && isOp(toks, end + 1, ";"))) {
        pls(text, "PLS-00103: Encountered the symbol \"" + toks[end + 1].text + "\" after the block's END", text);
    }
    Env env;
    env.binds = binds;
    // The block commits or fails as one statement.
    c.execInternal("SAVEPOINT KORVA_BLOCK");
    try {
        // Starts at 1 to step past the outer BEGIN; end is the index of its END and is not
        // executed.
        runner.run(1, end, env);
    } catch (...) {
        // A cancelled write has already rolled the whole transaction back, savepoint included.
        if (c.inTransaction()) {
            // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack, so it has to
            // be released as well.
            c.execInternal("ROLLBACK TO KORVA_BLOCK");
            c.execInternal("RELEASE KORVA_BLOCK");
        }
        throw;
    }
    c.execInternal("RELEASE KORVA_BLOCK");
    // Reached only when the block has succeeded. The savepoint is released first, so the commit
    // covers the block's work along with earlier changes of the same transaction.
    if (env.commitRequested) {
        c.commit();
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

// Reads a possibly qualified name and leaves i at the first token after it. The parts are joined
// into one string, so SYS . USER$ becomes SYS.USER$, and that whole string, dot included, is the
// name of a single SQLite table.
std::string chainName(const std::vector<Token> &t, size_t &i, const std::string &stmt)
{
    std::string name;
    while (i < t.size() && (t[i].kind == Tk::Ident || t[i].kind == Tk::QIdent)) {
        // rfind with position 0 is a starts-with test. The tables behind word indexes carry this
        // prefix, so statements that name one directly are told it does not exist.
        if (upperAscii(t[i].text).rfind(sql::wordIndexPrefix, 0) == 0) {
            throw Error::ora(942, "table or view does not exist", stmt);
        }
        name += upperAscii(t[i].text);
        if (isOp(t, i + 1, ".")) {
            name += '.';
            i += 2;
        } else {
            ++i;
            return name;
        }
    }
    throw Error::ora(903, "invalid table name", stmt);
}

// Builds a SQLite CREATE TABLE from the Oracle column list, then adds triggers that convert values
// as they are written. The tokens are cut into definitions at top-level commas; columns and table
// constraints go to separate lists, and NUMBER and DATE columns are remembered for the triggers.
void createTable(Connection &c, const std::string &text, const std::vector<Token> &t, size_t i)
{
    const std::string table = chainName(t, i, text);
    if (!isOp(t, i, "(")) {
        throw Error::ora(906, "missing left parenthesis", text);
    }
    const size_t close = matchParen(t, i, t.size(), text);
    std::vector<std::string> defs;
    std::vector<std::string> dateColumns;
    std::vector<std::string> numberColumns;
    std::map<std::string, std::pair<int, int>> numberDigits;  // declared (precision, scale)
    std::vector<std::string> tableConstraints;
    size_t start = i + 1;
    int depth = 0;
    for (size_t k = i + 1; k <= close; ++k) {
        if (isOp(t, k, "(")) {
            ++depth;
            continue;
        }
        if (isOp(t, k, ")") && k != close) {
            --depth;
            continue;
        }
        // Only a comma at depth 0 or the closing parenthesis ends a definition, so the comma in
        // NUMBER(10, 2) does not split the column.
        if (!((depth == 0 && isOp(t, k, ",")) || k == close)) {
            continue;
        }
        const size_t b = start;
        const size_t e = k;
        // Moved on before the checks below, because several of them leave the iteration with
        // continue and the next definition must still begin in the right place.
        start = k + 1;
        if (b >= e) {
            continue;
        }
        if (isWord(t, b, "CONSTRAINT") || isWord(t, b, "PRIMARY") || isWord(t, b, "UNIQUE") || isWord(t, b, "CHECK")
            || isWord(t, b, "FOREIGN")) {
            size_t p = b;
            std::string def;
            if (isWord(t, p, "CONSTRAINT")) {
                def = "CONSTRAINT " + sql::quoteIdent(upperAscii(t[p + 1].text)) + " ";
                p += 2;
            }
            if (isWord(t, p, "FOREIGN")) {
                continue;  // referential integrity is the host database's business
            }
            if (isWord(t, p, "CHECK")) {
                std::vector<std::string> params;
                // The range starts at the opening parenthesis, so the translated text brings its
                // own parentheses.
                def += "CHECK " + sql::translateExpression(text, t, p + 1, e, c.catalog(), params);
            } else {
                for (size_t q = p; q < e; ++q) {
                    // PRIMARY KEY and UNIQUE are put back together from their tokens. Quoted names
                    // get their quotes again; other tokens already have the form SQLite accepts.
                    def += (t[q].kind == Tk::QIdent ? sql::quoteIdent(t[q].text) : t[q].text) + " ";
                }
            }
            tableConstraints.push_back(def);
            continue;
        }
        const std::string col = upperAscii(t[b].text);
        size_t p = b + 1;
        if (p >= e || t[p].kind != Tk::Ident) {
            throw Error::ora(902, "invalid datatype", text);
        }
        std::string type = t[p].text;
        ++p;
        // LONG RAW holds bytes and LONG alone holds text, so the pair must be recognised before
        // the type is looked up below.
        if (type == "LONG" && isWord(t, p, "RAW")) {
            type = "BLOB";
            ++p;
        }
        std::vector<std::string> sizes;
        if (isOp(t, p, "(")) {
            const size_t q = matchParen(t, p, e, text);
            for (size_t s = p + 1; s < q; ++s) {
                if (t[s].kind == Tk::Number) {
                    // The tokenizer delivers the minus as its own token, so NUMBER(5, -2) needs
                    // the look back to yield the sizes 5 and -2.
                    sizes.push_back((isOp(t, s - 1, "-") ? "-" : "") + t[s].text);
                } else if (isOp(t, s, "*")) {
                    sizes.push_back("38");  // NUMBER(*, s): Oracle's largest precision
                }
            }
            p = q + 1;
        }
        std::string decl;
        std::string check;
        const std::string qcol = sql::quoteIdent(col);
        if (type == "VARCHAR2" || type == "VARCHAR" || type == "NVARCHAR2" || type == "CHAR" || type == "NCHAR") {
            // A character type without a length means one character in Oracle.
            const std::string n = sizes.empty() ? "1" : sizes[0];
            decl = "VARCHAR2(" + n + ")";
            // SQLite puts the name of a failed CHECK constraint in its error message, so the name
            // itself carries the error number, table, column and limit. A NULL value passes,
            // because LENGTH(NULL) is NULL and a CHECK fails only on a false result.
            check = "CONSTRAINT " + sql::quoteIdent("ORA12899 " + table + "." + col + " (maximum: " + n + ")")
                    + " CHECK (LENGTH(" + qcol + ") <= " + n + ")";
        } else if (type == "NUMBER" || type == "INTEGER" || type == "FLOAT" || type == "DECIMAL" || type == "NUMERIC") {
            // The declared name matters to SQLite, which derives the column's affinity from it.
            // NUMBER gives numeric affinity: text that reads as a plain number is stored as a
            // number, and text such as 1,5 stays text for the trigger below to convert.
            decl = "NUMBER";
            if (!sizes.empty()) {
                decl += "(" + sizes[0] + (sizes.size() > 1 ? "," + sizes[1] : "") + ")";
            }
            numberColumns.push_back(col);
            // FLOAT(p) counts binary digits and an unsized NUMBER takes any value.
            if (!sizes.empty() && type != "FLOAT") {
                numberDigits[col] = {std::atoi(sizes[0].c_str()), sizes.size() > 1 ? std::atoi(sizes[1].c_str()) : 0};
            }
        } else if (type == "DATE" || type == "TIMESTAMP") {
            decl = "DATE";
            dateColumns.push_back(col);
        } else if (type == "BLOB" || type == "RAW") {
            decl = "BLOB";
        } else if (type == "CLOB" || type == "LONG" || type == "NCLOB") {
            decl = "CLOB";
        } else {
            throw Error::ora(902, "invalid datatype", text);
        }
        std::string def = qcol + " " + decl;
        while (p < e) {
            if (isWord(t, p, "DEFAULT")) {
                // The default runs up to the first constraint keyword outside parentheses. In
                // DEFAULT NVL(NULL, 0) NOT NULL the first NULL is at depth 1 and belongs to the
                // expression, and the NOT ends it.
                size_t q = p + 1;
                int d = 0;
                while (q < e && !(d == 0 && (isWord(t, q, "NOT") || isWord(t, q, "NULL") || isWord(t, q, "PRIMARY")
                                            || isWord(t, q, "UNIQUE") || isWord(t, q, "CHECK")
                                            || isWord(t, q, "CONSTRAINT")))) {
                    d += isOp(t, q, "(") ? 1 : isOp(t, q, ")") ? -1 : 0;
                    ++q;
                }
                std::vector<std::string> params;
                // SQLite requires parentheses around a default that is an expression, so they are
                // added in every case.
                def += " DEFAULT (" + sql::translateExpression(text, t, p + 1, q, c.catalog(), params) + ")";
                p = q;
            } else if (isWord(t, p, "NOT") && isWord(t, p + 1, "NULL")) {
                def += " NOT NULL";
                p += 2;
            } else if (isWord(t, p, "NULL")) {
                ++p;
            } else if (isWord(t, p, "PRIMARY") && isWord(t, p + 1, "KEY")) {
                def += " PRIMARY KEY";
                p += 2;
            } else if (isWord(t, p, "UNIQUE")) {
                def += " UNIQUE";
                ++p;
            } else if (isWord(t, p, "CONSTRAINT")) {
                // Passes the word and the constraint's name; the constraint itself is handled by
                // the next turn of the loop, without its name.
                p += 2;
            } else if (isWord(t, p, "CHECK") && isOp(t, p + 1, "(")) {
                const size_t q = matchParen(t, p + 1, e, text);
                std::vector<std::string> params;
                def += " CHECK " + sql::translateExpression(text, t, p + 1, q + 1, c.catalog(), params);
                p = q + 1;
            } else if (isWord(t, p, "REFERENCES")) {
                // Drops the rest of the column's definition, for the same reason as FOREIGN above.
                p = e;
            } else {
                throw Error::ora(907, "missing right parenthesis", text);
            }
        }
        if (!check.empty()) {
            def += " " + check;
        }
        defs.push_back(def);
    }
    // SQLite accepts table constraints only after the last column, while the source may mix them,
    // so they are appended at the end.
    defs.insert(defs.end(), tableConstraints.begin(), tableConstraints.end());
    std::string sqlText = "CREATE TABLE " + sql::quoteIdent(table) + " (";
    for (size_t d = 0; d < defs.size(); ++d) {
        sqlText += (d ? ", " : "") + defs[d];
    }
    sqlText += ")";
    if (std::getenv("KORVA_SQL_TRACE")) {
        std::fprintf(stderr, "korva-db: %s\n", sqlText.c_str());
    }
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(c.db(), sqlText.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
    }
    // Finalizing a null statement does nothing, so this also serves the path where prepare failed.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        c.raise(rc, text);
    }
    // Text written into a NUMBER column converts with the session's decimal character, or fails
    // with ORA-01722, as Oracle's implicit conversion does. A NUMBER(p,s) column keeps the value
    // rounded to its scale, or refuses it with ORA-01438 (ORA_NUM_FIT); a whole number inside
    // the limits, the usual case, is let through without calling it.
    if (!numberColumns.empty()) {
        const std::string qt = sql::quoteIdent(table);
        std::string when;
        // when and set gather one term for each NUMBER column, so a single pair of triggers serves
        // the whole table. One column that fails its test is enough to fire the UPDATE, which then
        // rewrites all of them; both SQL functions must therefore leave a value that is already
        // right unchanged.
        std::string set;
        for (const std::string &col : numberColumns) {
            const std::string qc = sql::quoteIdent(col);
            const std::string nc = "NEW." + qc;
            when += when.empty() ? "" : " OR ";
            set += set.empty() ? "" : ", ";
            const auto digits = numberDigits.find(col);
            if (digits == numberDigits.end()) {
                when += "typeof(" + nc + ") = 'text'";
                set += qc + " = ORA_NUM_NORM(" + qc + ")";
                continue;
            }
            const auto [precision, scale] = digits->second;
            const std::string fit = "ORA_NUM_FIT(%, " + std::to_string(precision) + ", " + std::to_string(scale) + ")";
            const auto fitOf = [&fit](const std::string &v) {
                std::string f = fit;
                // The percent sign marks where the value goes, since the same call is needed for
                // NEW.col in the test and for the plain column in the UPDATE.
                return f.replace(f.find('%'), 1, v);
            };
            std::string usual = nc + " IS NULL";
            // With a scale of 0 or more a whole number needs no rounding, so comparing it with a
            // power of ten is enough. NUMBER(5,2) gives 5 - 2 = 3 and the limit 1000, letting -999
            // to 999 through. Above 18 digits the limit would not fit a 64-bit integer, and a
            // negative scale rounds whole numbers too, so those columns go to ORA_NUM_FIT for
            // every value that is not NULL.
            if (scale >= 0 && precision - scale <= 18) {
                std::string limit = "1";
                // When the scale exceeds the precision, as in NUMBER(2,5), the limit stays 1 and 0
                // is the only whole number let through.
                limit.append(static_cast<size_t>(std::max(0, precision - scale)), '0');
                usual += " OR (typeof(" + nc + ") = 'integer' AND " + nc + " > -" + limit + " AND " + nc + " < " + limit + ")";
            }
            // The second half compares the value with its fitted form, so a fraction that already
            // fits causes no UPDATE. IS NOT is used because it also gives a definite answer for
            // NULL.
            when += "(NOT (" + usual + ") AND " + nc + " IS NOT " + fitOf(nc) + ")";
            set += qc + " = " + fitOf(qc);
        }
        // The UPDATE in the insert trigger sets off the update trigger on the same row. By then
        // the values are converted and WHEN is false, which ends the chain.
        const std::string body = " WHEN " + when + " BEGIN UPDATE " + qt + " SET " + set + " WHERE rowid = NEW.rowid; END";
        c.execInternal("CREATE TRIGGER " + sql::quoteIdent(table + "$NUM$I") + " AFTER INSERT ON " + qt + body);
        c.execInternal("CREATE TRIGGER " + sql::quoteIdent(table + "$NUM$U") + " AFTER UPDATE ON " + qt + body);
    }
    // Text written into a DATE column is converted as Oracle's implicit conversion would.
    for (const std::string &col : dateColumns) {
        const std::string qt = sql::quoteIdent(table);
        const std::string qc = sql::quoteIdent(col);
        // Tests for the stored form, such as 2024-03-05 10:00:00. A value like 2024-03-05 does not
        // match and is converted. ORA_DATE_NORM has to return this form, since the insert
        // trigger's UPDATE is checked by the update trigger in the same way.
        const std::string when = " WHEN NEW." + qc + " IS NOT NULL AND NEW." + qc
                                 + " NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'";
        const std::string body = " BEGIN UPDATE " + qt + " SET " + qc + " = ORA_DATE_NORM(NEW." + qc
                                 + ") WHERE rowid = NEW.rowid; END";
        c.execInternal("CREATE TRIGGER " + sql::quoteIdent(table + "$" + col + "$I") + " AFTER INSERT ON " + qt + when + body);
        // Limited to updates that set this column, so changes to other columns skip the pattern
        // test.
        c.execInternal("CREATE TRIGGER " + sql::quoteIdent(table + "$" + col + "$U") + " AFTER UPDATE OF " + qc + " ON " + qt + when + body);
    }
}

// Runs one statement for its effect: a single step is taken and a returned row is ignored. Errors
// are raised with the statement the user wrote, not with the SQLite text made from it.
void runSqlite(Connection &c, const std::string &sqlText, const std::string &original)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(c.db(), sqlText.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK && rc != SQLITE_ROW) {
        c.raise(rc, original);
    }
}

// Users have type 1 and roles type 0 in the same table. Returns -1 if there is no such name, so
// callers test for a number below 0.
std::int64_t objectNumber(Connection &c, const std::string &name, int type)
{
    auto rows = c.queryInternal("SELECT \"USER#\" FROM \"SYS.USER$\" WHERE NAME = ?1 AND \"TYPE#\" = ?2",
                                {Value::text(name), Value::integer(type)});
    return rows.empty() ? -1 : rows[0][0].toInteger();
}

// Password text as typed, from its first character to the end of the statement: the
// tokenizer upper-cases identifiers and would split a password that starts with a digit.
std::string rawToken(const std::string &text, const Token &t)
{
    if (t.kind == Tk::QIdent) {
        return t.text;
    }
    std::string rest = text.substr(t.pos);
    // Cuts blanks and semicolons from the end only, so 9abc; gives 9abc and blanks inside are
    // kept. If nothing else is left the result is empty.
    const size_t end = rest.find_last_not_of(" \t\r\n;");
    return end == std::string::npos ? std::string() : rest.substr(0, end + 1);
}

// Adds a user or a role, depending on type. The name is expected at token 2, right after CREATE
// USER or CREATE ROLE.
void createPrincipal(Connection &c, const std::string &text, const std::vector<Token> &t, int type)
{
    size_t i = 2;
    const std::string name = upperAscii(t[i].text);
    ++i;
    std::string hash;
    if (isWord(t, i, "IDENTIFIED") && isWord(t, i + 1, "BY") && i + 2 < t.size()) {
        hash = hashPassword(rawToken(text, t[i + 2]));
    }
    // Both kinds are checked, because users and roles share one set of names. The error is raised
    // without the statement text, which may contain a password.
    if (objectNumber(c, name, 0) >= 0 || objectNumber(c, name, 1) >= 0) {
        throw Error::ora(type == 1 ? 1920 : 1921,
                         (type == 1 ? "user name '" : "role name '") + name + "' conflicts with another user or role name");
    }
    // Numbering begins at 101 in an empty table and otherwise continues from the highest number
    // present. If 102 was the highest and is dropped, the next principal gets 102 again. A missing
    // password is stored as NULL, which SET ROLE reads as no password needed.
    c.execInternal("INSERT INTO \"SYS.USER$\" (\"USER#\", NAME, \"TYPE#\", PASSWORD, CTIME) "
                   "VALUES ((SELECT COALESCE(MAX(\"USER#\"), 100) + 1 FROM \"SYS.USER$\"), ?1, ?2, ?3, ORA_SYSDATE())",
                   {Value::text(name), Value::integer(type), hash.empty() ? Value() : Value::text(hash)});
}

// Oracle Text's CONTEXT index, as the engine keeps it: an FTS5 table of trigrams over the
// engine's UPPER of the column (case kept, so a word matches as UPPER(col) LIKE does), keyed by
// the base row's rowid and kept by triggers. Queries that filter by UPPER(col) LIKE a pattern
// use it to narrow the rows they read (see the translator).
std::string wordTable(const std::string &index) { return std::string(sql::wordIndexPrefix) + "$" + index; }

void createWordIndex(Connection &c, const std::string &text, const std::string &name, const std::string &table,
                     const std::string &column)
{
    // The catalogue is created with the first word index, so other code has to call hasWordIndexes
    // before it reads KORVA$CTX. The constant and the literal in the queries must name the same
    // table.
    c.execInternal(std::string("CREATE TABLE IF NOT EXISTS ") + sql::quoteIdent(Connection::wordIndexCatalogue)
                   + " (NAME TEXT PRIMARY KEY, TABLE_NAME TEXT NOT NULL, COLUMN_NAME TEXT NOT NULL)");
    // Two lookups are needed because a word index does not appear in sqlite_schema under its own
    // name, only its prefixed table does; its real name is kept in the catalogue.
    if (!c.queryInternal("SELECT 1 FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE", {Value::text(name)}).empty()
        || !c.queryInternal("SELECT 1 FROM \"KORVA$CTX\" WHERE NAME = ?1", {Value::text(name)}).empty()) {
        throw Error::ora(955, "name is already used by an existing object", text);
    }
    if (c.queryInternal("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", {Value::text(table)}).empty()) {
        throw Error::ora(942, "table or view does not exist", text);
    }
    const auto type = c.queryInternal("SELECT type FROM pragma_table_info(?1) WHERE name = ?2",
                                      {Value::text(table), Value::text(column)});
    if (type.empty()) {
        throw Error::ora(904, "\"" + column + "\": invalid identifier", text);
    }
    const std::string declared = upperAscii(type[0][0].toText());
    // createTable declares its character columns as VARCHAR2(n) or CLOB, so these two fragments
    // recognise them; a NUMBER, DATE or BLOB column is refused.
    if (declared.find("CHAR") == std::string::npos && declared.find("CLOB") == std::string::npos) {
        throw Error::ora(29855, "error occurred in the execution of ODCIINDEXCREATE routine", text);
    }
    const std::string words = wordTable(name);
    const std::string qw = sql::quoteIdent(words);
    const std::string qt = sql::quoteIdent(table);
    const std::string qc = sql::quoteIdent(column);
    c.execInternal("CREATE VIRTUAL TABLE " + qw + " USING fts5(W, tokenize = 'trigram case_sensitive 1')");
    c.execInternal("CREATE TRIGGER " + sql::quoteIdent(words + "$I") + " AFTER INSERT ON " + qt + " BEGIN INSERT INTO "
                   + qw + " (rowid, W) VALUES (NEW.rowid, UPPER(NEW." + qc + ")); END");
    // A new rowid (an INTEGER key changed) moves the entry as well as a new text does.
    c.execInternal("CREATE TRIGGER " + sql::quoteIdent(words + "$U") + " AFTER UPDATE ON " + qt + " WHEN NEW.rowid IS NOT OLD.rowid OR NEW."
                   + qc + " IS NOT OLD." + qc + " BEGIN DELETE FROM " + qw + " WHERE rowid = OLD.rowid; INSERT INTO " + qw
                   + " (rowid, W) VALUES (NEW.rowid, UPPER(NEW." + qc + ")); END");
    c.execInternal("CREATE TRIGGER " + sql::quoteIdent(words + "$D") + " AFTER DELETE ON " + qt + " BEGIN DELETE FROM " + qw
                   + " WHERE rowid = OLD.rowid; END");
    // Indexes the rows that existed before the triggers did. Rows with NULL have no words to find;
    // when one is later changed or deleted, the trigger's DELETE simply matches no entry.
    c.execInternal("INSERT INTO " + qw + " (rowid, W) SELECT rowid, UPPER(" + qc + ") FROM " + qt + " WHERE " + qc + " IS NOT NULL");
    // Written last, so an error thrown while building or filling the index leaves no catalogue
    // entry for it.
    c.execInternal("INSERT INTO \"KORVA$CTX\" (NAME, TABLE_NAME, COLUMN_NAME) VALUES (?1, ?2, ?3)",
                   {Value::text(name), Value::text(table), Value::text(column)});
}

bool hasWordIndexes(Connection &c)
{
    return !c.queryInternal("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'KORVA$CTX'").empty();
}

void dropWordIndex(Connection &c, const std::string &name)
{
    const std::string words = wordTable(name);
    // IF EXISTS is needed because SQLite removes a table's triggers along with the table, and DROP
    // TABLE calls this function after the base table has gone.
    for (const char *trigger : {"$I", "$U", "$D"}) {
        c.execInternal("DROP TRIGGER IF EXISTS " + sql::quoteIdent(words + trigger));
    }
    c.execInternal("DROP TABLE IF EXISTS " + sql::quoteIdent(words));
    c.execInternal("DELETE FROM \"KORVA$CTX\" WHERE NAME = ?1", {Value::text(name)});
}

}  // namespace

// Dispatches on the first word, with i moving along the tokens as they are recognised. The right
// to run the statement is settled before any of the branches is entered.
void executeDdl(Connection &c, const std::string &text, const std::vector<Token> &t)
{
    const std::string verb = t[0].text;
    size_t i = 1;
    // Objects, users, roles and grants are the administrator's; anyone may change their own
    // password, and TRUNCATE is a delete of a table the session reaches.
    const bool ownPassword = verb == "ALTER" && isWord(t, 1, "USER") && t.size() > 2 && upperAscii(t[2].text) == c.user
                             && isWord(t, 3, "IDENTIFIED");
    if (verb != "TRUNCATE" && !ownPassword) {
        c.requireDba(text);
    }
    if (verb == "CREATE") {
        bool orReplace = false;
        if (isWord(t, i, "OR") && isWord(t, i + 1, "REPLACE")) {
            orReplace = true;
            i += 2;
        }
        bool unique = false;
        if (isWord(t, i, "UNIQUE")) {
            unique = true;
            ++i;
        }
        if (isWord(t, i, "TABLE")) {
            createTable(c, text, t, i + 1);
        } else if (isWord(t, i, "VIEW")) {
            ++i;
            const std::string name = chainName(t, i, text);
            std::string cols;
            if (isOp(t, i, "(")) {
                const size_t q = matchParen(t, i, t.size(), text);
                for (size_t k = i; k <= q; ++k) {
                    // Copies the column list together with its parentheses, quoting the plain
                    // identifiers on the way.
                    cols += t[k].kind == Tk::Ident ? sql::quoteIdent(t[k].text) : t[k].text;
                }
                i = q + 1;
            }
            if (!isWord(t, i, "AS")) {
                throw Error::ora(905, "missing keyword", text);
            }
            // A view's text must not depend on a word index, which may be dropped after it.
            sql::Catalog catalog = c.catalog();
            catalog.wordIndex = nullptr;
            // Translated before the old view is dropped, so an error thrown by the translator
            // leaves the existing view in place.
            const sql::Result r = sql::translate(text, t, i + 1, t.size(), catalog);
            if (orReplace) {
                // SQLite has no CREATE OR REPLACE VIEW, so replacing is a drop followed by a
                // create.
                runSqlite(c, "DROP VIEW IF EXISTS " + sql::quoteIdent(name), text);
            }
            runSqlite(c, "CREATE VIEW " + sql::quoteIdent(name) + " " + cols + " AS " + r.sql, text);
        } else if (isWord(t, i, "INDEX")) {
            ++i;
            const std::string name = chainName(t, i, text);
            if (!isWord(t, i, "ON")) {
                throw Error::ora(969, "missing ON keyword", text);
            }
            ++i;
            const std::string table = chainName(t, i, text);
            const size_t q = matchParen(t, i, t.size(), text);
            if (isWord(t, q + 1, "INDEXTYPE")) {
                // For ( COL ) INDEXTYPE IS CTXSYS . CONTEXT with the closing parenthesis at q, the
                // words stand at q + 1 to q + 5, the dot being a token of its own at q + 4.
                if (!isWord(t, q + 2, "IS") || q + 5 >= t.size() || upperAscii(t[q + 3].text) != "CTXSYS"
                    || !isOp(t, q + 4, ".") || upperAscii(t[q + 5].text) != "CONTEXT") {
                    throw Error::ora(29833, "indextype does not exist", text);
                }
                // Exactly one column name fits when the closing parenthesis is two tokens after
                // the opening one. An expression or a second column moves q further, and UNIQUE
                // has no meaning for a word index.
                if (q != i + 2 || (t[i + 1].kind != Tk::Ident && t[i + 1].kind != Tk::QIdent) || unique) {
                    throw Error::ora(29851, "cannot build a domain index on more than one column", text);
                }
                createWordIndex(c, text, name, table, upperAscii(t[i + 1].text));
                c.catalogChanged();
                return;
            }
            std::vector<std::string> params;
            // The list goes through the expression translator, so an index on an expression such
            // as UPPER(NAME) is handled as well as one on plain columns.
            const std::string cols = sql::translateExpression(text, t, i + 1, q, c.catalog(), params);
            runSqlite(c, std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + sql::quoteIdent(name) + " ON "
                             + sql::quoteIdent(table) + " (" + cols + ")",
                      text);
        } else if (isWord(t, i, "SEQUENCE")) {
            ++i;
            const std::string name = chainName(t, i, text);
            std::int64_t start = 1;
            std::int64_t inc = 1;
            for (; i < t.size(); ++i) {
                if (isWord(t, i, "START") && isWord(t, i + 1, "WITH") && i + 2 < t.size()) {
                    start = std::stoll(t[i + 2].text);
                } else if (isWord(t, i, "INCREMENT") && isWord(t, i + 1, "BY") && i + 2 < t.size()) {
                    // A minus is a separate token: INCREMENT BY -5 takes its digits from one token
                    // further on and negates them.
                    inc = isOp(t, i + 2, "-") ? -std::stoll(t[i + 3].text) : std::stoll(t[i + 2].text);
                }
            }
            if (!c.queryInternal("SELECT 1 FROM \"KORVA$SEQUENCE\" WHERE NAME = ?1", {Value::text(name)}).empty()) {
                throw Error::ora(955, "name is already used by an existing object", text);
            }
            // LAST_NUMBER is stored one step before the start. START WITH 10 INCREMENT BY 5 stores
            // 5, and adding the increment once gives 10.
            c.execInternal("INSERT INTO \"KORVA$SEQUENCE\" (NAME, LAST_NUMBER, INCREMENT_BY) VALUES (?1, ?2, ?3)",
                           {Value::text(name), Value::integer(start - inc), Value::integer(inc)});
        } else if (isWord(t, i, "USER")) {
            createPrincipal(c, text, t, 1);
        } else if (isWord(t, i, "ROLE")) {
            createPrincipal(c, text, t, 0);
        } else {
            throw Error::ora(901, "invalid CREATE command", text);
        }
    } else if (verb == "DROP") {
        const std::string what = i < t.size() ? t[i].text : "";
        ++i;
        const std::string name = chainName(t, i, text);
        // hasWordIndexes must be asked first: without the catalogue table the second query would
        // itself be an error. Word indexes are looked for before ordinary ones because
        // sqlite_schema does not list them by this name.
        if (what == "INDEX" && hasWordIndexes(c)
            && !c.queryInternal("SELECT 1 FROM \"KORVA$CTX\" WHERE NAME = ?1", {Value::text(name)}).empty()) {
            dropWordIndex(c, name);
        } else if (what == "TABLE" || what == "VIEW" || what == "INDEX") {
            // sqlite_schema writes its object types in lower case. The type is part of the lookup,
            // so DROP TABLE on a view finds nothing and reports ORA-00942.
            const auto rows = c.queryInternal("SELECT 1 FROM sqlite_schema WHERE type = ?1 AND name = ?2 COLLATE NOCASE",
                                              {Value::text(upperAscii(what) == "TABLE" ? "table" : upperAscii(what) == "VIEW" ? "view" : "index"),
                                               Value::text(name)});
            if (rows.empty()) {
                throw Error::ora(what == "INDEX" ? 1418 : 942,
                                 what == "INDEX" ? "specified index does not exist" : "table or view does not exist", text);
            }
            runSqlite(c, "DROP " + what + " " + sql::quoteIdent(name), text);
            if (what == "TABLE" && hasWordIndexes(c)) {
                // What remains of a word index after its base table is dropped is the prefixed
                // table and the catalogue row, and this clears them.
                for (const auto &row : c.queryInternal("SELECT NAME FROM \"KORVA$CTX\" WHERE TABLE_NAME = ?1", {Value::text(name)})) {
                    dropWordIndex(c, row[0].toText());
                }
            }
        } else if (what == "SEQUENCE") {
            c.execInternal("DELETE FROM \"KORVA$SEQUENCE\" WHERE NAME = ?1", {Value::text(name)});
            // Reports on the DELETE just above, so no other statement may come between the two; 0
            // means the name was not there.
            if (sqlite3_changes(c.db()) == 0) {
                throw Error::ora(2289, "sequence does not exist", text);
            }
        } else if (what == "USER" || what == "ROLE") {
            const std::int64_t number = objectNumber(c, name, what == "USER" ? 1 : 0);
            if (number < 0) {
                throw what == "USER" ? Error::ora(1918, "user '" + name + "' does not exist", text)
                                     : Error::ora(1919, "role '" + name + "' does not exist", text);
            }
            // Its grants go with it: a later user or role given the same number inherits nothing.
            c.execInternal("DELETE FROM \"SYS.SYSAUTH$\" WHERE \"GRANTEE#\" = ?1 OR \"PRIVILEGE#\" = ?1",
                           {Value::integer(number)});
            c.execInternal("DELETE FROM \"SYS.USER$\" WHERE \"USER#\" = ?1", {Value::integer(number)});
        } else {
            throw Error::ora(950, "invalid DROP option", text);
        }
    } else if (verb == "TRUNCATE") {
        // Steps over the word TABLE, so that the name is read from token 2.
        ++i;
        const std::string name = chainName(t, i, text);
        runSqlite(c, "DELETE FROM " + sql::quoteIdent(name), text);
    } else if (verb == "GRANT" || verb == "REVOKE") {
        // Only role grants are kept; object privileges have no meaning in the embedded database.
        if (t.size() == 4 && t[1].kind == Tk::Ident && (isWord(t, 2, "TO") || isWord(t, 2, "FROM"))) {
            const std::int64_t role = objectNumber(c, upperAscii(t[1].text), 0);
            const std::int64_t user = objectNumber(c, upperAscii(t[3].text), 1);
            if (role < 0 || user < 0) {
                throw Error::ora(1919, "role '" + upperAscii(t[1].text) + "' does not exist", text);
            }
            if (verb == "GRANT") {
                c.execInternal("INSERT INTO \"SYS.SYSAUTH$\" (\"GRANTEE#\", \"PRIVILEGE#\", \"SEQUENCE#\", \"OPTION$\") "
                               "SELECT ?1, ?2, COALESCE(MAX(\"SEQUENCE#\"), 0) + 1, 0 FROM \"SYS.SYSAUTH$\" "
                               "WHERE NOT EXISTS (SELECT 1 FROM \"SYS.SYSAUTH$\" WHERE \"GRANTEE#\" = ?1 AND \"PRIVILEGE#\" = ?2)",
                               {Value::integer(user), Value::integer(role)});
            } else {
                c.execInternal("DELETE FROM \"SYS.SYSAUTH$\" WHERE \"GRANTEE#\" = ?1 AND \"PRIVILEGE#\" = ?2",
                               {Value::integer(user), Value::integer(role)});
            }
            c.refreshPrivileges();
        }
    } else if (verb == "ALTER" && isWord(t, 1, "USER") && isWord(t, 3, "IDENTIFIED") && isWord(t, 4, "BY") && t.size() > 5) {
        c.execInternal("UPDATE \"SYS.USER$\" SET PASSWORD = ?1 WHERE NAME = ?2 AND \"TYPE#\" = 1",
                       {Value::text(hashPassword(rawToken(text, t[5]))), Value::text(upperAscii(t[2].text))});
    } else {
        throw Error::ora(900, "invalid SQL statement", text);
    }
    // Reached by the branches that finish normally, apart from the word index, which returns early
    // and makes this call itself.
    c.catalogChanged();
}

// Enables the role named, after checking that it is granted and, if it has a password, that the
// right one was given. The session keeps a single flag, roleEnabled, that stands for KORVA_USER;
// refreshPrivileges has to follow each change of it.
void executeSetRole(Connection &c, const std::string &text, const std::vector<Token> &t)
{
    // Never keep the password in an error: the statement is reported masked.
    std::string masked = text;
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        if (isWord(t, k, "BY")) {
            // SET ROLE R IDENTIFIED BY abc becomes SET ROLE R IDENTIFIED BY ********. The errors
            // below are given this text, so it is made before the first of them can be thrown.
            masked = text.substr(0, t[k + 1].pos) + "********";
        }
    }
    if (t.size() < 3) {
        throw Error::ora(1937, "missing or invalid role name", masked);
    }
    const std::string role = upperAscii(t[2].text);
    if (role == "NONE" || role == "ALL") {
        // ALL enables the granted roles that need no password; SET ROLE never bypasses one.
        c.roleEnabled = role == "ALL"
                        && !c.queryInternal("SELECT 1 FROM \"SYS.SYSAUTH$\" a JOIN \"SYS.USER$\" u ON u.\"USER#\" = a.\"GRANTEE#\" "
                                            "JOIN \"SYS.USER$\" r ON r.\"USER#\" = a.\"PRIVILEGE#\" "
                                            "WHERE u.NAME = ?1 AND r.NAME = 'KORVA_USER' AND r.\"TYPE#\" = 0 "
                                            "AND r.PASSWORD IS NULL",
                                            {Value::text(c.user)})
                                .empty();
        c.refreshPrivileges();
        return;
    }
    const auto roleRows = c.queryInternal("SELECT \"USER#\", PASSWORD FROM \"SYS.USER$\" WHERE NAME = ?1 AND \"TYPE#\" = 0",
                                          {Value::text(role)});
    // The && keeps roleRows[0] from being read when the role does not exist. Both cases then share
    // one error, which does not tell whether the role exists.
    const bool granted = !roleRows.empty()
                         && !c.queryInternal("SELECT 1 FROM \"SYS.SYSAUTH$\" a JOIN \"SYS.USER$\" u ON u.\"USER#\" = a.\"GRANTEE#\" "
                                             "WHERE u.NAME = ?1 AND a.\"PRIVILEGE#\" = ?2",
                                             {Value::text(c.user), roleRows[0][0]})
                                 .empty();
    if (!granted) {
        throw Error::ora(1924, "role '" + role + "' not granted or does not exist", masked);
    }
    const Value stored = roleRows[0][1];
    // A NULL password means the role was created without one, and the grant alone is enough.
    if (!stored.isNull()) {
        const bool given = isWord(t, 3, "IDENTIFIED") && isWord(t, 4, "BY") && t.size() > 5;
        const std::string password = given ? rawToken(text, t[5]) : std::string();
        // A missing IDENTIFIED BY and a wrong password give the same error.
        if (!given || !checkPassword(password, stored.toText())) {
            throw Error::ora(1979, "missing or invalid password for role '" + role + "'", masked);
        }
        // A new hash can only be made from the clear password, which is at hand here right after
        // it has been checked.
        if (passwordNeedsUpgrade(stored.toText())) {
            try {
                // The condition on the old value makes the update apply only if the stored
                // password is still the one just checked, so a change made meanwhile by another
                // session is not overwritten.
                c.execInternal("UPDATE \"SYS.USER$\" SET PASSWORD = ?1 WHERE \"USER#\" = ?2 AND PASSWORD = ?3",
                               {Value::text(hashPassword(password)), roleRows[0][0], stored});
            } catch (const Error &) {
                // Not writable now (read-only file, busy): upgraded at a later SET ROLE.
            }
        }
    }
    // As in Oracle, SET ROLE enables the roles it names and no others; the administrator's DBA
    // is the user's own and stays.
    c.roleEnabled = role == "KORVA_USER";
    c.refreshPrivileges();
}

}  // namespace korva::db
