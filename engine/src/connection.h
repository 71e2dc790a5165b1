// The shared connection behind sessions: one SQLite handle, the Oracle session state (user,
// current company, NLS settings, clock offset), the routine registry and the translation cache.
#pragma once

#include "translator.h"

#include <korva/db.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

// A query that has delivered rows but not reached its end, and so holds a read transaction.
class OpenQuery {
public:
    virtual ~OpenQuery() = default;
    // Keeps the current row, forgets the SQLite cursor; the next fetch re-runs the query and
    // skips the rows it delivered.
    virtual void park() = 0;
};

class Connection {
public:
    explicit Connection(const std::string &path, bool create);
    ~Connection();

    // Every entry point takes this lock, so one connection may be used from several threads; it
    // is recursive because a call can re-enter the connection (a routine, a UI thread that
    // waits for a worker's statement while processing events). interrupt() never takes it.
    std::recursive_mutex mutex;

    // Marks a call as running on the connection, under the lock, for the cancel request.
    class Use {
    public:
        explicit Use(Connection &c);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        std::unique_lock<std::recursive_mutex> lock_;
        Connection &c_;
    };
    // From any thread: the statement running now fails with ORA-01013; nothing when idle.
    void requestCancel();
    // The statement stepped next stops with SQLITE_INTERRUPT after about `steps` virtual machine
    // steps (0: no limit); stepBudgetSpent() tells that stop from a cancel.
    void setStepBudget(long steps)
    {
        stepBudget_ = steps / 100;
        budgetSpent_ = false;
    }
    bool stepBudgetSpent() const { return budgetSpent_; }
    void setLockTimeout(int milliseconds);

    // Queries of this connection that stand inside their rows; parkReads() lets go of them.
    void addOpenQuery(OpenQuery *q);
    void removeOpenQuery(OpenQuery *q);
    void parkReads();
    // Called before a data-changing statement: outside a transaction the reads are parked so
    // the write starts from a fresh snapshot (a stale one can never be upgraded to write).
    void prepareWrite();
    // Sets up the session's private copies of the host's key-list tables.
    void createSessionTables();
    // The transaction has read but not written anything; a failed upgrade to write may restart it.
    bool mayRestartForWrite() const;
    // Ends a read-only transaction (if any) and starts one holding the write lock, waiting for it
    // up to the lock timeout, so the next write sees the latest data, as Oracle's statements do.
    // When the lock is not had, a caller's transaction (keepOpen) goes on empty.
    void restartForWrite(const std::string &statement, bool keepOpen);
    // The last lock wait ran out its time (rather than failing at once, as the upgrade of a
    // snapshot to write does); reset by the caller before an attempt.
    bool lockWaitExpired = false;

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
    // Privileges: the user holds the role DBA (administrator: every object, DDL, users and
    // grants), and the application role KORVA_USER is enabled by SET ROLE (the module's objects).
    bool isDba = false;
    bool roleEnabled = false;
    // Whether this session's own statements may read or write the object (table, view or
    // sequence, as the engine names it); the engine's internal statements always may.
    bool mayReach(const std::string &object) const;
    bool mayUse(const std::string &object) const { return elevated_ > 0 || mayReach(object); }
    // Routines are granted to the application role like the tables they change; the error-text
    // routine is public, so that a failed login or SET ROLE can still be explained to the user.
    bool mayCall(const std::string &routineName) const;
    // The next number of a sequence (its name as stored), moved apart from the caller's
    // transaction as Oracle's sequences are.
    std::int64_t nextSequenceValue(const std::string &name);
    // Throws ORA-01031 unless the session is an administrator's (or the engine's own).
    void requireDba(const std::string &statement) const;
    // The word indexes' catalogue (created with the first one): index name, table, column.
    static constexpr const char *wordIndexCatalogue = "KORVA$CTX";
    // Re-reads whether the user holds DBA and installs the authorizer again, so statements
    // prepared under the former privileges are prepared again before they run.
    void refreshPrivileges();

    double sysdate() const;

    // Runs one engine-internal statement (SQLite text) with positional values.
    void execInternal(const std::string &sqliteText, const std::vector<Value> &values = {});
    std::vector<std::vector<Value>> queryInternal(const std::string &sqliteText,
                                                  const std::vector<Value> &values = {});
    // As queryInternal, with the session's privileges: for expressions a user's block carries.
    std::vector<std::vector<Value>> queryAsSession(const std::string &sqliteText,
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
    std::atomic<int> running_{0};
    std::atomic<bool> cancel_{false};
    long stepBudget_ = 0;  // in progress-handler calls, which come every 100 steps
    bool budgetSpent_ = false;
    bool lockWaitCancelled_ = false;
    int lockTimeoutMs_ = 5000;
    sqlite3 *sequenceDb_ = nullptr;  // second handle of the file, for sequences (opened on first use)
    std::chrono::steady_clock::time_point busySince_;
    std::vector<OpenQuery *> openQueries_;
    static int busyHandler(void *self, int count);
    static int progressHandler(void *self);
    // A lock wait that a cancel request cut short is a cancel, not a lock.
    void throwIfWaitCancelled(int rc, const std::string &statement) const;
    int elevated_ = 0;  // > 0 while the engine runs statements of its own (definer's rights)
    // What the authorizer refused last, so the error names it as Oracle would.
    mutable int deniedCode_ = 0;
    mutable std::string deniedName_;  // the routine refused, for ORA-00904's text
    friend int authorizeStatement(void *, int, const char *, const char *, const char *, const char *);
    std::vector<std::vector<Value>> query(const std::string &sqliteText, const std::vector<Value> &values);
    std::unordered_map<std::string, Routine> routines_;
    std::unordered_map<std::string, std::shared_ptr<const sql::Result>> cache_;
    std::unordered_set<std::string> textColumns_;
    std::unordered_set<std::string> numberColumns_;
    // Word indexes by "TABLE\nCOLUMN", and the views' texts, which a column may pass through.
    std::map<std::string, sql::WordIndex> wordIndexes_;
    std::map<std::string, std::string> viewTexts_;
    std::optional<sql::WordIndex> wordIndexFor(const std::string &fromSql, const std::string &columnSql);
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
// Argon2id (libsodium's crypto_pwhash_str); the older "S:salt:sha256" form is still accepted by
// checkPassword, and passwordNeedsUpgrade tells the caller to store a new hash after a success.
std::string hashPassword(const std::string &password);
bool checkPassword(const std::string &password, const std::string &stored);
bool passwordNeedsUpgrade(const std::string &stored);

// Blocks, DDL and role statements, run on a connection.
void executeBlock(Connection &c, const std::string &text, const std::vector<sql::Token> &toks,
                  const std::map<std::string, Value> &binds);
void executeDdl(Connection &c, const std::string &text, const std::vector<sql::Token> &toks);
void executeSetRole(Connection &c, const std::string &text, const std::vector<sql::Token> &toks);
void installSqlFunctions(Connection &c);

}  // namespace korva::db
