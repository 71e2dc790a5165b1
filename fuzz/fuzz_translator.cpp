// The dialect translator and the script splitter over any text. What must hold:
// - translation either throws korva::db::Error or gives SQLite text that prepares as exactly one
//   statement, with no bind number beyond the names it reports; SQLite may only complain about
//   names it does not know (the fuzzer's database is empty), never about the text's form, when
//   SQLite itself reads the original text's tokens without a syntax complaint;
// - the splitter throws only korva::db::Error, and each statement it gives is split again into
//   itself (the same tokens: blanks and comments at its end do not count).
#include "fuzz_common.h"

#include "translator.h"

#include <korva/db.h>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

sqlite3 *database()
{
    static sqlite3 *db = [] {
        sqlite3 *d = nullptr;
        if (sqlite3_open(":memory:", &d) != SQLITE_OK) {
            std::abort();
        }
        return d;
    }();
    return db;
}

enum class Outcome { Prepared, UnknownName, Form };

struct Prepared {
    Outcome outcome;
    std::string message;
    std::string tail;
    int highestBind = 0;
};

// As the engine prepares it: the text up to its first NUL, the rest must be blank.
Prepared prepare(const std::string &text)
{
    Prepared p;
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(database(), text.c_str(), -1, &st, &tail);
    if (rc == SQLITE_OK) {
        p.outcome = Outcome::Prepared;
        p.tail = tail ? tail : "";
        p.highestBind = st ? sqlite3_bind_parameter_count(st) : 0;
        sqlite3_finalize(st);
        return p;
    }
    p.message = sqlite3_errmsg(database());
    sqlite3_finalize(st);
    const bool form = p.message.find("syntax error") != std::string::npos
                      || p.message.find("incomplete input") != std::string::npos
                      || p.message.find("unrecognized token") != std::string::npos
                      || p.message.find("parser stack overflow") != std::string::npos;
    p.outcome = form ? Outcome::Form : Outcome::UnknownName;
    return p;
}

// The text's own tokens, one blank apart and binds as SQLite's "?": what SQLite makes of the
// statement's shape, without the forms only SQLite reads (":NAME(1)", a bind's suffixes).
std::string tokensForSqlite(const std::string &text)
{
    using korva::db::sql::Tk;
    std::string out;
    for (const korva::db::sql::Token &t : korva::db::sql::tokenize(text)) {
        out += ' ';
        switch (t.kind) {
        case Tk::QIdent:
            out += '"' + t.text + '"';
            break;
        case Tk::String: {
            out += '\'';
            for (const char c : t.text) {
                out += c == '\'' ? std::string("''") : std::string(1, c);
            }
            out += '\'';
            break;
        }
        case Tk::Bind:
            out += '?';
            break;
        case Tk::Ident:
            // '$' and '#' belong to Oracle's names but start SQLite's binds: such a name quoted.
            out += t.text.find_first_of("$#") == std::string::npos ? t.text : '"' + t.text + '"';
            break;
        default:
            out += t.text;
        }
    }
    return out;
}

// The same tokens: blanks and comments around them do not count.
bool sameTokens(const std::string &a, const std::string &b)
{
    const auto x = korva::db::sql::tokenize(a);
    const auto y = korva::db::sql::tokenize(b);
    if (x.size() != y.size()) {
        return false;
    }
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].kind != y[i].kind || x[i].text != y[i].text) {
            return false;
        }
    }
    return true;
}

void checkSplit(const std::string &script)
{
    std::vector<std::string> statements;
    try {
        statements = korva::db::splitScript(script);
    } catch (const korva::db::Error &) {
        return;
    }
    for (const std::string &s : statements) {
        fuzz::check(!s.empty(), "splitScript gives no empty statement", script);
        fuzz::check(script.find(s) != std::string::npos, "a statement is a piece of the script", s);
        const std::vector<std::string> again = korva::db::splitScript(s);
        fuzz::check(again.size() == 1 && sameTokens(again[0], s), "a statement splits into itself",
                    "script: " + script + "\nstatement: " + s);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 100000) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char *>(data), size);
    checkSplit(text);

    korva::db::Translation t;
    try {
        t = korva::db::translateForTest(text);
    } catch (const korva::db::Error &) {
        return 0;
    }
    // Only queries and data changes reach SQLite as translated; blocks, DDL, transaction and
    // session statements take their own ways.
    const korva::db::sql::Kind kind = korva::db::sql::classify(korva::db::sql::tokenize(text));
    if (kind != korva::db::sql::Kind::Query && kind != korva::db::sql::Kind::Dml) {
        return 0;
    }
    const Prepared out = prepare(t.sql);
    const std::string evidence = "input: " + text + "\ntranslation: " + t.sql + "\nsqlite: " + out.message;
    if (out.outcome == Outcome::Prepared) {
        fuzz::check(out.tail.find_first_not_of(" \t\r\n") == std::string::npos, "the translation is one statement", evidence);
        fuzz::check(out.highestBind <= static_cast<int>(t.paramNames.size()), "every bind number has its name", evidence);
        return 0;
    }
    // SQLite reads a text only up to its first NUL, so such a text says nothing about its form.
    if (out.outcome == Outcome::Form && text.find('\0') == std::string::npos) {
        const Prepared in = prepare(tokensForSqlite(text));
        fuzz::check(in.outcome == Outcome::Form, "text SQLite reads gives a translation it reads", evidence);
    }
    return 0;
}
