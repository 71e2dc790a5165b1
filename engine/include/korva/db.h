// libkorva_db: the host's database engine and database, on an embedded SQLite file.
//
// Statements are written in the host's Oracle dialect and translated here; callers never
// see SQLite. Ownership: a Session either owns its connection (opened with settings) or
// adopts one that another component of the process opened (by handle) and never closes it.
// Every failure is a korva::db::Error whose text reads like Oracle's ("ORA-00942: table or
// view does not exist").
//
// Several processes share one database file. It is kept in WAL mode, so readers never block a
// writer; writers take turns, and one that waits longer than the lock timeout fails with
// ORA-00054, whatever way the storage reported the lock. A query that has delivered some rows
// but not all holds a read snapshot; the engine "parks" it (keeps the current row, lets go of
// the snapshot) when releaseIdleReads() is called and before a write begins outside a
// transaction, and its next fetch() runs it again with the same binds and steps over the rows it
// already delivered. The one limit: rows that others inserted or deleted between parking and
// resuming, before the position reached, shift the rows that follow by as many (a row may be
// delivered twice or skipped), as a re-read of the list would show.
//
// The key lists KORVA.CLAUSULA_IN and KORVA.KORVA_SESSION belong to the session that writes
// them, like Oracle's global temporary tables: each connection reads and writes its own rows,
// which live across commits until the connection closes (adopting sessions share them).
//
// NUMBER(p,s) columns keep values rounded to their scale and refuse ones that need more than p-s
// digits before the point with ORA-01438, as Oracle does.
//
// Thread safety: every call on a connection (its sessions and statements) is serialised, so two
// threads may use one connection; interrupt() may be called from any thread at any time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva::db {

// Day numbers: 0.0 is 1899-12-30 00:00:00, 1.0 is one day, fractions are the time of day.
// Oracle DATEs have second precision; conversions round to the nearest second.
struct CivilDateTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
double dayNumberFromCivil(const CivilDateTime &c);
CivilDateTime civilFromDayNumber(double days);
// Canonical storage text "YYYY-MM-DD HH24:MI:SS".
std::string canonicalDateText(double days);
std::optional<double> parseCanonicalDate(const std::string &text);
// Local clock of this machine as a day number.
double localNowDayNumber();

enum class ValueType { Null, Integer, Double, Text, Date, Blob };

// A database value as it travels through binds and result columns.
class Value {
public:
    Value() = default;
    static Value integer(std::int64_t v);
    static Value real(double v);
    static Value text(std::string v);  // the empty text is NULL, as in Oracle
    static Value date(double dayNumber);
    static Value blob(std::vector<unsigned char> v);

    ValueType type() const { return type_; }
    bool isNull() const { return type_ == ValueType::Null; }
    std::int64_t toInteger() const;  // numbers truncated; text converted (throws ORA-01722)
    double toDouble() const;         // numbers; dates give their day number; text converted
    std::string toText() const;      // Oracle-like text form: 5 not 5.0, dates canonical
    const std::string &textData() const { return s_; }  // the characters of a Text value
    double toDayNumber() const;      // dates; canonical date text accepted
    const std::vector<unsigned char> &blobData() const { return blob_; }

    bool operator==(const Value &o) const;

private:
    ValueType type_ = ValueType::Null;
    std::int64_t i_ = 0;
    double d_ = 0;
    std::string s_;
    std::vector<unsigned char> blob_;
};

class Error : public std::runtime_error {
public:
    // code is the Oracle error number (942 for ORA-00942); message is the full text.
    Error(int code, const std::string &message, std::string statement = {});
    int code() const { return code_; }
    const std::string &statement() const { return statement_; }
    static Error ora(int code, const std::string &text, std::string statement = {});

private:
    int code_;
    std::string statement_;
};

using Handle = std::uintptr_t;

struct ConnectSettings {
    std::string path;      // the database file
    std::string user;      // database user; must exist in SYS.USER$
    std::string password;  // checked against the stored hash
};

class Statement;
class Connection;
class Backend;
struct CreateOptions;

// A column of a result: name as Oracle would head it, and its declared kind.
struct ColumnInfo {
    std::string name;
    ValueType type = ValueType::Null;  // Integer/Double for numbers, Text, Date, Blob; Null unknown
    int size = 0;                       // declared width of text columns, 0 when unknown
    // Declared digits of NUMBER(p,s) columns: precision 0 and scale -1 when not declared.
    int precision = 0;
    int scale = -1;
};

// settings.path (and createDatabase's path) is a database file, or a PostgreSQL server named by a
// connection URI ("postgresql://..." or "postgres://..."; the password comes from settings.password
// or libpq's password file, never shown with the URI). Both speak the same dialect.
class Session {
public:
    // Opens the file (it must exist and hold a schema) and logs in; a wrong user or password
    // is refused with ORA-01017.
    static std::shared_ptr<Session> open(const ConnectSettings &settings);
    // Creates a new database file with the engine's catalogue and a login user; for set-up tools.
    static std::shared_ptr<Session> create(const std::string &path, const std::string &user,
                                           const std::string &password);
    // Attaches to a connection that another session of this process opened. The adopting
    // session never closes it. Unknown handle: ORA-03114.
    static std::shared_ptr<Session> adopt(Handle handle);

    ~Session();
    Handle handle() const;
    bool ownsConnection() const { return owner_; }
    bool isOpen() const;
    // Owner: closes the connection (adopters see ORA-03114 afterwards). Adopter: lets go only.
    void close();

    std::unique_ptr<Statement> prepare(const std::string &sql);
    // Convenience for one statement with named binds (names without the colon, any case).
    std::int64_t execute(const std::string &sql,
                         const std::vector<std::pair<std::string, Value>> &binds = {});
    // Runs a script: statements separated by ';' (blocks end with "END;"), for schema files.
    void executeScript(const std::string &script);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;
    // How long a statement waits for a row or table another session holds before failing with
    // ORA-00054; five seconds unless set (0: fail at once).
    void setLockTimeout(int milliseconds);

    // Cancels the statement this connection is running, from any thread, without waiting for
    // it: it fails with ORA-01013 and the connection stays usable. A cancelled query leaves an
    // open transaction as it was; a cancelled INSERT, UPDATE, DELETE or block inside a
    // transaction ends it rolled back (everything since begin() is undone, inTransaction() is
    // false afterwards), as SQLite cannot undo a half-run write alone. Outside a transaction the
    // cancelled statement simply changes nothing. A call while nothing runs does nothing.
    void interrupt();
    // Lets go of the read snapshots that partially fetched queries of this connection hold, so
    // an idle screen keeps nothing open; each such query resumes on its next fetch after the
    // rows it already delivered, and value() keeps answering for its current row meanwhile.
    // Inside a transaction it does nothing: the snapshot belongs to the transaction.
    void releaseIdleReads();

    std::string user() const;

    // Test hooks (process-wide for this connection).
    // The next statements whose translated or original text contains `fragment` (case-insensitive)
    // fail with ORA-<code>: <message>; times < 0 means always, until cleared.
    void setFault(const std::string &fragment, int code, const std::string &message, int times = -1);
    void clearFaults();
    // SYSDATE = local clock + offset (days).
    void setClockOffset(double days);
    double clockOffset() const;

    // The embedded engine's connection; a session on a server has none.
    Connection &connection() const { return *conn_; }

private:
    friend void createDatabase(const std::string &path, const CreateOptions &options);
    Session(std::shared_ptr<Connection> c, bool owner) : conn_(std::move(c)), owner_(owner) {}
    Session(std::shared_ptr<Backend> b, bool owner);
    std::shared_ptr<Connection> conn_;
    std::shared_ptr<Backend> backend_;  // set for a server database, instead of conn_
    bool owner_;
    bool released_ = false;
};

// One prepared statement. Binds by name (case-insensitive, without colon). Query statements
// produce rows on demand with fetch(); others run at execute().
class Statement {
public:
    virtual ~Statement() = default;
    virtual const std::string &text() const = 0;
    virtual const std::vector<std::string> &paramNames() const = 0;  // upper-case, first-use order
    virtual void bind(const std::string &name, const Value &v) = 0;   // unknown names are ignored
    virtual void clearBinds() = 0;
    virtual bool isQuery() const = 0;
    virtual void execute() = 0;  // every parameter must be bound: else ORA-01008
    virtual const std::vector<ColumnInfo> &columns() const = 0;
    virtual bool fetch() = 0;  // next row; false at the end
    virtual Value value(int column) const = 0;
    virtual std::int64_t rowsAffected() const = 0;
    virtual void close() = 0;  // finishes a query early
};

// Translation of one Oracle statement into the engine's SQL; exposed for tests and tools.
struct Translation {
    std::string sql;                      // SQLite text, binds as ?N
    std::vector<std::string> paramNames;  // index N-1 -> Oracle bind name (upper-case)
};

// Creates a new database file (it must not exist, created readable by its owner only) with the
// host schema, the given login user (database user `user` with `password`, granted the roles DBA,
// which makes it the administrator, and KORVA_USER) and the role's password. With demo = true the
// demo data is loaded too. Passwords are stored as Argon2id hashes only.
struct CreateOptions {
    bool demo = false;
    std::string user = "KORVA";
    std::string password;
    std::string rolePassword;
};
void createDatabase(const std::string &path, const CreateOptions &options);

// True when a connection text names a PostgreSQL server ("postgresql://..." or "postgres://...").
bool isServerConnection(const std::string &text);
// A connection text as it may be shown, logged or stored: a password it carries becomes "***".
std::string shownConnection(const std::string &text);
// A server database set up by an older version lacks what came after (the session's own key
// lists, the change history, the trigram word index, the decimal comma, the routines' rights):
// one phrase in Portuguese for each, for the user; empty for an up-to-date server or a database
// file, which upgrades itself when opened.
std::vector<std::string> missingUpgrades(Session &session);
// Adds what missingUpgrades names to the server database the URI names, connected as the URI's
// user, who set it up (korva-sql --upgrade). Run again, it changes nothing. A file: ORA-01507.
void upgradeDatabase(const std::string &uri);

// Oracle-dialect translation of one statement; throws Error on malformed text. For tools/tests.
Translation translateForTest(const std::string &oracleSql);

// Splits a script into statements: ';' ends a statement outside quotes and comments, a block
// (BEGIN/DECLARE ... END;) ends at its final END. Returned texts carry no trailing ';' except blocks.
std::vector<std::string> splitScript(const std::string &script);

// Writes a setting into the settings file (created readable by its owner only).
void storeSetting(const std::string &key, const std::string &value);

// The secret kept under `key`; when none is configured yet, a random one of `length` upper-case
// letters and digits (starting with a letter) is generated and stored with storeSetting.
std::string ensureSecretSetting(const std::string &key, int length);

// Reads the settings shared by the tools, the host and the module: an ini file named by
// KORVA_CONFIG, else $XDG_CONFIG_HOME/korva/korva.ini, else ~/.config/korva/korva.ini;
// environment variables KORVA_<KEY> (upper-case, '.' and '/' as '_') take precedence.
std::string setting(const std::string &key, const std::string &fallback = {});

// The database's UPPER and LOWER of a UTF-8 text, for a client that cases a typed text before
// comparing it with UPPER(column): each character becomes its one upper- (lower-) case partner
// or stays as it is, as Oracle does, so a text never grows ("straße" gives "STRAßE").
std::string upperText(const std::string &text);
std::string lowerText(const std::string &text);

}  // namespace korva::db
