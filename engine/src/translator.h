// Oracle dialect -> SQLite translation, token by token. The translator knows the host's schemas,
// its routines and which columns hold text; it never touches the database itself.
#pragma once

#include <korva/db.h>

#include <functional>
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

// Every schema name of the host that resolves as written.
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

struct Catalog {
    std::function<bool(const std::string &upperColumn)> isTextColumn;
    std::function<bool(const std::string &upperColumn)> isNumberColumn;  // numeric wherever it occurs
    std::function<const RoutineInfo *(const std::string &upperFullName)> routine;
};

enum class Kind { Query, Dml, Block, Ddl, Transaction, SetRole, Session, Empty };

struct Result {
    std::string sql;
    std::vector<std::string> params;       // ?N -> name
    std::vector<ValueType> columnHints;    // top-level select items when known (Null = unknown)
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
