// The shared connection behind sessions: one SQLite handle, the Oracle session state (user,
// current company, NLS settings, clock offset), the routine registry and the translation cache.
#pragma once

#include "translator.h"

#include <korva/db.h>

#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korva::db {

class Connection;

using RoutineImpl = std::function<Value(Connection &, const std::vector<Value> &)>;

struct Routine {
    sql::RoutineInfo info;
    RoutineImpl impl;
    Connection *owner = nullptr;
};

struct Fault {
    std::string fragment;  // upper-case
    int code;
    std::string message;
    int times;
};

class Connection {
public:
    explicit Connection(const std::string &path, bool create);
    ~Connection();

    sqlite3 *db() const { return db_; }
    Handle handle() const { return handle_; }
    bool isOpen() const { return db_ != nullptr; }
    void close();
    void requireOpen() const;

    // Session state.
    std::string user;
    double clockOffset = 0;
    double currentCompany = 0;
    bool hasCompany = false;
    std::string nlsDateFormat = "DD-MON-RR";
    char decimalChar = '.';
    char groupChar = ',';
    std::map<std::string, std::int64_t> currval;
    bool roleEnabled = false;

    double sysdate() const;

    // Runs one engine-internal statement (SQLite text) with positional values.
    void execInternal(const std::string &sqliteText, const std::vector<Value> &values = {});
    std::vector<std::vector<Value>> queryInternal(const std::string &sqliteText,
                                                  const std::vector<Value> &values = {});

    // Oracle statements.
    std::shared_ptr<const sql::Result> translation(const std::string &text);
    // The translation of a query or DML text translated before, else null; spares the caller
    // tokenizing a statement it runs again and again (a search dialog reopened).
    std::shared_ptr<const sql::Result> cachedTranslation(const std::string &text) const;
    const sql::Catalog &catalog();
    void catalogChanged();

    const Routine *routine(const std::string &upperFullName) const;
    void addRoutine(const std::string &fullName, bool isFunction, int minArgs, int maxArgs, RoutineImpl impl);

    // Test hooks.
    std::vector<Fault> faults;
    void checkFault(const std::string &text);

    // Translates an SQLite error of the last call into an Oracle error.
    [[noreturn]] void raise(int rc, const std::string &statement) const;
    // The database file as SQLite names it, for the data-file lines of storage errors.
    std::string dbFile() const;

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    static std::shared_ptr<Connection> find(Handle h);
    static void registerConnection(const std::shared_ptr<Connection> &c);

    void bindValue(sqlite3_stmt *st, int index, const Value &v) const;

private:
    sqlite3 *db_ = nullptr;
    Handle handle_ = 0;
    std::unordered_map<std::string, Routine> routines_;
    std::unordered_map<std::string, std::shared_ptr<const sql::Result>> cache_;
    std::unordered_set<std::string> textColumns_;
    std::unordered_set<std::string> numberColumns_;
    void refreshCatalog();
    bool catalogDirty_ = true;
    sql::Catalog catalog_;
    void registerFunctions();
    void registerRoutines();
};

// Value of an SQLite column/argument in engine terms; canonical date text stays text here.
Value fromSqlite(sqlite3_value *v);
void resultValue(sqlite3_context *ctx, const Value &v);

// Host routines, schema resources and password hashes.
void registerHostRoutines(Connection &c);
std::string hashPassword(const std::string &password);
bool checkPassword(const std::string &password, const std::string &stored);

// Blocks, DDL and role statements, run on a connection.
void executeBlock(Connection &c, const std::string &text, const std::vector<sql::Token> &toks,
                  const std::map<std::string, Value> &binds);
void executeDdl(Connection &c, const std::string &text, const std::vector<sql::Token> &toks);
void executeSetRole(Connection &c, const std::string &text, const std::vector<sql::Token> &toks);
void installSqlFunctions(Connection &c);

}  // namespace korva::db
