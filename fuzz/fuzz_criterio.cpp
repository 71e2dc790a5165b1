// The filter criterion's screening and the statement the filter builds around it. When the
// screening lets a criterion through, the engine's own tokenizer reads the built statement and
// must find: no ';', the criterion's tokens inside its own parentheses (never closing them nor
// the statement's), the screen's text before and after it token for token, no word that
// changes data, no set operator, no sequence, no sub-select other than the key-list form.
// The statement then translates into one SQLite statement or fails with korva::db::Error.
#include "fuzz_common.h"

#include "framework/clausula.h"
#include "translator.h"

#include <korva/db.h>

#include <sqlite3.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

using korva::db::sql::Tk;
using korva::db::sql::Token;

std::vector<Token> tokens(const std::string &text)
{
    return korva::db::sql::tokenize(text);
}

// Compares a[from, to) with the whole of b by kind and text. Positions are left out, since a piece
// tokenized alone counts its offsets from its own start. The length test comes first and keeps
// a[from + i] below to.
bool sameTokens(const std::vector<Token> &a, size_t from, size_t to, const std::vector<Token> &b)
{
    if (to - from != b.size()) {
        return false;
    }
    for (size_t i = 0; i < b.size(); ++i) {
        if (a[from + i].kind != b[i].kind || a[from + i].text != b[i].text) {
            return false;
        }
    }
    return true;
}

// An index past the end gives false, so callers may look ahead freely, and i - 1 at zero wraps to
// a huge index that gives false too. A quoted name has another kind and never matches.
bool isWord(const std::vector<Token> &t, size_t i, const char *w)
{
    return i < t.size() && t[i].kind == Tk::Ident && t[i].text == w;
}
bool isOp(const std::vector<Token> &t, size_t i, const char *op)
{
    return i < t.size() && t[i].kind == Tk::Op && t[i].text == op;
}

// "SELECT [A.]NUMERO|DATA|CARACTER FROM KORVA.CLAUSULA_IN [A] WHERE [A.]CHAVE = n )" from i.
bool keyList(const std::vector<Token> &t, size_t i)
{
    // With SELECT at i, k is the column or its alias. In SELECT A . NUMERO the dot at k + 1 moves
    // k from A to NUMERO.
    size_t k = i + 1;
    if (isOp(t, k + 1, ".")) {
        k += 2;
    }
    if (!(isWord(t, k, "NUMERO") || isWord(t, k, "DATA") || isWord(t, k, "CARACTER"))) {
        return false;
    }
    ++k;
    if (!isWord(t, k, "FROM") || !isWord(t, k + 1, "KORVA") || !isOp(t, k + 2, ".") || !isWord(t, k + 3, "CLAUSULA_IN")) {
        return false;
    }
    // k was at FROM, and four tokens on is either WHERE or a table alias. Whatever single token
    // stands there is taken as the alias, and WHERE must then follow.
    k += 4;
    if (!isWord(t, k, "WHERE")) {
        ++k;
    }
    if (!isWord(t, k, "WHERE")) {
        return false;
    }
    ++k;
    if (isOp(t, k + 1, ".")) {
        k += 2;
    }
    // The parenthesis must come straight after the number, so a further condition or a set
    // operator after CHAVE = 5 makes the form fail.
    return isWord(t, k, "CHAVE") && isOp(t, k + 1, "=") && k + 2 < t.size() && t[k + 2].kind == Tk::Number
           && isOp(t, k + 3, ")");
}

const std::set<std::string> &changingWords()
{
    static const std::set<std::string> w = {
        "INSERT", "UPDATE", "DELETE", "MERGE", "UPSERT", "INTO", "RETURNING", "DROP", "CREATE", "ALTER",
        "TRUNCATE", "RENAME", "GRANT", "REVOKE", "COMMENT", "BEGIN", "DECLARE", "EXECUTE", "EXEC", "CALL",
        "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "SET", "LOCK", "ATTACH", "DETACH", "PRAGMA", "VACUUM",
        "REINDEX", "ANALYZE", "UNION", "INTERSECT", "MINUS", "EXCEPT", "WITH", "VALUES"};
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 50000) {
        return 0;
    }
    const QString criterio = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parametros{QStringLiteral("PEMPRESA"), QStringLiteral(":PVALOR")};
    if (clausula::ExaminaCriterio(criterio, parametros)) {
        return 0;
    }
    const QString inicial = QStringLiteral("SELECT CODIGO, NOME FROM KORVA_MAT.MATERIAL WHERE EMPRESA = :PEMPRESA\n");
    const QString extra = QStringLiteral("CODIGO > 0");
    const QString ordem = clausula::OrdemFiltro({QStringLiteral("NOME desc"), QStringLiteral("CODIGO")});
    const QString comando = clausula::ComandoFiltro(inicial, clausula::CondicaoFiltro(criterio, extra), ordem);
    if (criterio.trimmed().isEmpty()) {
        return 0;
    }

    const std::string statement = comando.toStdString();
    // Taken back from the QString and not from the raw input, because decoding replaces invalid
    // UTF-8 and the byte offsets below must match the statement.
    const std::string crit = criterio.toStdString();
    const std::string before = "SELECT * FROM ( " + inicial.toStdString() + ") X where (" + extra.toStdString() + ") AND (";
    const std::string after = ")" + ordem.toStdString();
    // This exact match is what makes before.size() the criterion's first byte in the statement;
    // the token positions below rest on it.
    fuzz::check(statement == before + crit + after, "the criterion is one parenthesised condition of the statement", statement);

    std::vector<Token> t;
    try {
        t = tokens(statement);
    } catch (const korva::db::Error &) {
        return 0;  // the engine refuses the statement as a whole
    }
    const std::string evidence = "criterion: " + crit + "\nstatement: " + statement;
    const size_t critBegin = before.size();
    const size_t critEnd = critBegin + crit.size();
    size_t first = 0;
    // first ends as the index of the first token at or after the criterion's start. If the
    // criterion began at byte 100, a token at 98 of length 3 would end at 101 and fail.
    while (first < t.size() && t[first].pos < critBegin) {
        fuzz::check(t[first].pos + t[first].len <= critBegin, "no token spans into the criterion", evidence);
        ++first;
    }
    size_t last = first;
    while (last < t.size() && t[last].pos < critEnd) {
        fuzz::check(t[last].pos + t[last].len <= critEnd, "no token spans out of the criterion", evidence);
        ++last;
    }
    fuzz::check(sameTokens(t, 0, first, tokens(before)), "the screen's text before the criterion stays as it is", evidence);
    // Catches what the span checks cannot: a comment opened in the criterion yields no token, but
    // it would swallow the closing parenthesis and the order, and they would be missing here.
    fuzz::check(sameTokens(t, last, t.size(), tokens(after)), "the screen's text after the criterion stays as it is", evidence);

    int depth = 0;
    for (size_t i = first; i < last; ++i) {
        const Token &k = t[i];
        fuzz::check(!isOp(t, i, ";"), "no second statement", evidence);
        if (isOp(t, i, "(")) {
            ++depth;
        } else if (isOp(t, i, ")")) {
            // Tested at every step and not just at the end: A) OR (B finishes at zero but drops to
            // -1 at its first parenthesis.
            fuzz::check(--depth >= 0, "the criterion never closes the statement's parentheses", evidence);
        }
        if (k.kind == Tk::Ident || k.kind == Tk::QIdent) {
            // Sequence words are looked for outside the dot rule below, because NEXTVAL stands
            // after a dot, and in quoted names too, whose case may differ.
            const std::string upper = QString::fromStdString(k.text).toUpper().toStdString();
            fuzz::check(upper != "NEXTVAL" && upper != "CURRVAL", "no sequence", evidence);
        }
        // After a dot a word is a part of a name (the translator quotes it), not a keyword.
        if (k.kind == Tk::Ident && !isOp(t, i - 1, ".")) {
            fuzz::check(!changingWords().count(k.text), "no word that changes data, no set operator", evidence);
            if (k.text == "SELECT") {
                fuzz::check(isOp(t, i - 1, "(") && isWord(t, i - 2, "IN") && keyList(t, i), "a sub-select only as a key list", evidence);
            }
        }
    }
    // A parenthesis left open would take the statement's own closing one as its pair.
    fuzz::check(depth == 0, "the criterion closes what it opens", evidence);

    korva::db::Translation tr;
    try {
        tr = korva::db::translateForTest(statement);
    } catch (const korva::db::Error &) {
        return 0;
    }
    static sqlite3 *db = [] {
        sqlite3 *d = nullptr;
        sqlite3_open(":memory:", &d);
        return d;
    }();
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, tr.sql.c_str(), -1, &st, &tail) == SQLITE_OK) {
        fuzz::check(!tail || std::string(tail).find_first_not_of(" \t\r\n") == std::string::npos,
                    "the translated filter is one statement", evidence + "\ntranslation: " + tr.sql);
    }
    // Runs after a failed prepare as well, where st is null and finalizing does nothing.
    sqlite3_finalize(st);
    return 0;
}
