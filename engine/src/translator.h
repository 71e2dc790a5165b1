// Oracle dialect -> SQLite translation, token by token. The translator knows the host's schemas,
// its routines and which columns hold text; it never touches the database itself.
#pragma once

#include <korva/db.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korva::db::sql {

enum class Tk { Ident, QIdent, Number, String, Bind, Op };

struct Token {
    Tk kind;
    std::string text;  // Ident/Bind: upper-case; QIdent: as quoted; String: value; Op: operator
    size_t pos = 0;    // offset and length in the source text
    size_t len = 0;
    bool is(const char *op) const { return (kind == Tk::Op || kind == Tk::Ident) && text == op; }
};

std::vector<Token> tokenize(const std::string &text);

// Deepest nesting of parentheses, CASE, sub-selects and PL/SQL blocks a statement may have; far
// above any real statement, below what SQLite's parser stack takes (about 90 parentheses).
constexpr int maxNesting = 64;

// The schemas of the host's own objects (set-up creates them on a server).
const std::vector<std::string> &hostSchemas();
// Every schema name of the host that resolves as written: those and SYS.
bool isSchemaName(const std::string &upperName);
// "KORVA_MAT.PARAMETRO_MATERIAIS" -> "KORVA_MAT.PARAMETRO_MATERIAIS" quoted for SQLite.
std::string quoteIdent(const std::string &name);
std::string quoteLiteral(const std::string &value);

struct RoutineInfo {
    std::string sqlName;  // name of the SQLite function that implements it
    bool isFunction = true;
    int minArgs = 0;
    int maxArgs = 0;
};

// A word index over one text column: its FTS5 table holds the engine's UPPER of the column,
// keyed by the base row's rowid.
struct WordIndex {
    std::string table;   // as stored, e.g. KORVA_MAT.MATERIAL
    std::string column;
    std::string words;   // the FTS5 table
};

// Names of the engine's own word-index objects start with this; no statement may name them.
constexpr const char *wordIndexPrefix = "KORVA$CTX";

// The FTS5 MATCH expression that every text LIKE `pattern` can match holds: each run of three
// or more characters between the wildcards % and _, as a quoted phrase, ANDed. Empty when the
// pattern has no such run (the index cannot narrow it down).
std::string wordMatch(const std::string &pattern);

struct Catalog {
    std::function<bool(const std::string &upperColumn)> isTextColumn;
    std::function<bool(const std::string &upperColumn)> isNumberColumn;  // numeric wherever it occurs
    std::function<const RoutineInfo *(const std::string &upperFullName)> routine;
    // The word index over the base column that `columnSql` (translated) stands for in a query
    // whose FROM clause is `fromSql` (translated), when there is one and the column's values are
    // that column's own. Unset where statements must not depend on the index (a view's text).
    std::function<std::optional<WordIndex>(const std::string &fromSql, const std::string &columnSql)> wordIndex;
};

enum class Kind { Query, Dml, Block, Ddl, Transaction, SetRole, Session, Empty };

struct Result {
    std::string sql;
    std::vector<std::string> params;       // ?N -> name
    std::vector<ValueType> columnHints;    // top-level select items when known (Null = unknown)
    // The same statement narrowed by word indexes (`sql` stays the plain scan); it can serve
    // when every bind in wordParams (indexes into params) holds a pattern with a word.
    std::string sqlWords;
    std::vector<size_t> wordParams;
    Kind kind = Kind::Empty;
};

// Kind of a statement from its first words.
Kind classify(const std::vector<Token> &toks);

// Translates one SQL statement (query or DML, or the SELECT of a view) from toks[b, e).
// Bind names share the indexes in `params`, so a block's statements can reuse one list.
Result translate(const std::string &source, const std::vector<Token> &toks, size_t b, size_t e,
                 const Catalog &catalog);

// Translates an expression list (DEFAULT, CHECK, index columns, routine arguments).
std::string translateExpression(const std::string &source, const std::vector<Token> &toks, size_t b,
                                size_t e, const Catalog &catalog, std::vector<std::string> &params);

}  // namespace korva::db::sql
