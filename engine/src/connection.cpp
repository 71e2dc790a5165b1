#include "ascii.h"
#include "connection.h"

#include "oranum.h"
#include "pg/backend.h"
#include "setup.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <tuple>
#include <thread>

namespace korva::db {

namespace {

std::mutex registryMutex;
std::map<Handle, std::weak_ptr<Connection>> &registry()
{
    static std::map<Handle, std::weak_ptr<Connection>> r;
    return r;
}
std::atomic<Handle> nextHandle{0x4b00};

bool startsWith(const std::string &s, const char *p) { return s.rfind(p, 0) == 0; }

// Counts the engine's own statements in progress, nested ones included, on every way out.
struct Elevation {
    int &depth;
    explicit Elevation(int &d) : depth(d) { ++depth; }
    ~Elevation() { --depth; }
    Elevation(const Elevation &) = delete;
    Elevation &operator=(const Elevation &) = delete;
};

// A statement run from inside another (a routine's) does not spend the outer one's step budget.
struct BudgetPause {
    long &budget;
    long saved;
    explicit BudgetPause(long &b) : budget(b), saved(b) { budget = 0; }
    ~BudgetPause() { budget = saved; }
    BudgetPause(const BudgetPause &) = delete;
    BudgetPause &operator=(const BudgetPause &) = delete;
};

// Failures of the storage itself (disk, file, locks, cancel) as Oracle reports them. The first line is
// what the user meets; the lines after it follow Oracle's error stack and keep SQLite's own words for
// support. Codes whose meaning depends on the statement (SQLITE_ERROR, SQLITE_CONSTRAINT) are left to
// the message mapping.
void raiseStorageError(int rc, const std::string &msg, const std::string &file, const std::string &statement)
{
    const std::string dataFile = "ORA-01110: data file 1: '" + file + "'";
    const std::string detail = "Additional information: " + std::to_string(rc) + " (" + msg + ")";
    switch (rc & 0xff) {
    case SQLITE_FULL:
        throw Error::ora(1237, "cannot extend datafile 1\n" + dataFile + "\nORA-27072: File I/O error\n" + detail,
                         statement);
    case SQLITE_CANTOPEN:
        throw Error::ora(1157, "cannot identify/lock data file 1 - see DBWR trace file\n" + dataFile
                                   + "\nORA-27041: unable to open file\n" + detail,
                         statement);
    case SQLITE_READONLY:
        throw Error::ora(16000, "database or pluggable database open for read-only access\n" + detail, statement);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        throw Error::ora(54, "resource busy and acquire with NOWAIT specified or timeout expired\n" + detail,
                         statement);
    case SQLITE_INTERRUPT:
        throw Error::ora(1013, "user requested cancel of current operation", statement);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        throw Error::ora(1578, "ORACLE data block corrupted (file # 1, block # 0)\n" + dataFile + "\n" + detail,
                         statement);
    case SQLITE_IOERR:
        throw Error::ora(27072, "File I/O error\n" + dataFile + "\n" + detail, statement);
    case SQLITE_NOMEM:
        throw Error::ora(4030, "out of process memory when trying to allocate memory\n" + detail, statement);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw Error::ora(1031, "insufficient privileges\n" + detail, statement);
    default:
        break;
    }
}

}  // namespace

Value fromSqlite(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return Value::real(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return Value::text(std::string(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                       static_cast<size_t>(sqlite3_value_bytes(v))));
    case SQLITE_BLOB: {
        const auto *p = static_cast<const unsigned char *>(sqlite3_value_blob(v));
        return Value::blob(std::vector<unsigned char>(p, p + sqlite3_value_bytes(v)));
    }
    default: return {};
    }
}

void resultValue(sqlite3_context *ctx, const Value &v)
{
    switch (v.type()) {
    case ValueType::Null: sqlite3_result_null(ctx); break;
    case ValueType::Integer: sqlite3_result_int64(ctx, v.toInteger()); break;
    case ValueType::Double: sqlite3_result_double(ctx, v.toDouble()); break;
    case ValueType::Date: {
        const std::string t = canonicalDateText(v.toDayNumber());
        sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case ValueType::Text: {
        const std::string t = v.toText();
        sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case ValueType::Blob:
        sqlite3_result_blob(ctx, v.blobData().data(), static_cast<int>(v.blobData().size()), SQLITE_TRANSIENT);
        break;
    }
}

namespace {

constexpr char kArgon2Prefix[] = "$argon2id$";

void initSodium()
{
    static const int ready = sodium_init();
    if (ready < 0) {
        throw Error::ora(600, "internal error code, arguments: [sodium_init]");
    }
}

// The hashes of the first databases: "S:" + hex salt + ":" + hex SHA-256(salt + password).
bool checkLegacyPassword(const std::string &password, const std::string &stored)
{
    const QStringList parts = QString::fromStdString(stored).split(':');
    if (parts.size() != 3 || parts[0] != "S") {
        return false;
    }
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray h = QCryptographicHash::hash(salt + QByteArray::fromStdString(password),
                                                  QCryptographicHash::Sha256);
    const QByteArray expected = parts[2].toLatin1().toLower();
    const QByteArray given = h.toHex();
    return expected.size() == given.size() && sodium_memcmp(expected.constData(), given.constData(),
                                                            static_cast<size_t>(given.size())) == 0;
}

}  // namespace

std::string hashPassword(const std::string &password)
{
    initSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0) {
        throw Error::ora(4030, "out of process memory when trying to allocate memory (password hash)");
    }
    return out;
}

bool checkPassword(const std::string &password, const std::string &stored)
{
    if (startsWith(stored, kArgon2Prefix)) {
        initSodium();
        return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
    }
    return checkLegacyPassword(password, stored);
}

bool passwordNeedsUpgrade(const std::string &stored)
{
    if (!startsWith(stored, kArgon2Prefix)) {
        return true;
    }
    initSodium();
    return crypto_pwhash_str_needs_rehash(stored.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
           != 0;
}

// ---------------------------------------------------------------------------------------------
// Privileges. The authorizer sees every table a statement reads or writes when it is prepared;
// the engine's own statements (routines, catalogue upkeep) run elevated and are never refused.

bool Connection::mayReach(const std::string &object) const
{
    const std::string name = upperAscii(object);
    if (name == "DUAL") {
        return true;
    }
    if (startsWith(name, "SYS.") || name == "KORVA$SEQUENCE" || startsWith(name, "SQLITE_")) {
        return isDba;
    }
    return isDba || roleEnabled;
}

bool Connection::mayCall(const std::string &routineName) const
{
    return elevated_ > 0 || isDba || roleEnabled || upperAscii(routineName) == "KORVA.PKG_ERRO.MENSAGEM_ERRO";
}

void Connection::requireDba(const std::string &statement) const
{
    if (elevated_ == 0 && !isDba) {
        throw Error::ora(1031, "insufficient privileges", statement);
    }
}

int authorizeStatement(void *data, int action, const char *third, const char *fourth, const char *, const char *context)
{
    auto *c = static_cast<Connection *>(data);
    if (c->elevated_ > 0 || c->isDba) {
        return SQLITE_OK;
    }
    switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        // Inside a view or trigger the object that counts is the view or trigger itself, which
        // was checked when the statement named it.
        const char *object = context ? context : third;
        // The word indexes' tables: FTS5 reads and writes them with statements of its own, for
        // whoever changes or searches the indexed table; no user statement can name them.
        if (object && startsWith(upperAscii(object), sql::wordIndexPrefix)) {
            return SQLITE_OK;
        }
        // FTS5 declares its table's columns to SQLite when it first opens it in a connection,
        // which SQLite checks as an update of the schema table by rowid. No statement can
        // change that table itself (SQLite refuses it unless writable_schema is set, by a
        // pragma), and its rowids alone tell nothing.
        if (!context && upperAscii(third ? third : "") == "SQLITE_MASTER"
            && (action == SQLITE_UPDATE || (action == SQLITE_READ && upperAscii(fourth ? fourth : "") == "ROWID"))) {
            return SQLITE_OK;
        }
        if (object && !c->mayReach(object)) {
            c->deniedCode_ = 942;
            return SQLITE_DENY;
        }
        if (action != SQLITE_READ && !context && upperAscii(third ? third : "") == "DUAL") {
            c->deniedCode_ = 1031;  // everyone reads DUAL; nobody but the administrator changes it
            return SQLITE_DENY;
        }
        // The change history is written by the engine's triggers alone: the role reads it.
        if (action != SQLITE_READ && !context && upperAscii(third ? third : "") == kHistoryTable) {
            c->deniedCode_ = 1031;
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    }
    case SQLITE_FUNCTION: {
        // A host routine travels as "SCHEMA__PACKAGE__NAME"; SQL's own functions pass.
        std::string name;
        const std::string flat = upperAscii(fourth ? fourth : "");
        for (size_t i = 0; i < flat.size(); ++i) {
            if (flat.compare(i, 2, "__") == 0) {
                name += '.';
                ++i;
            } else {
                name += flat[i];
            }
        }
        if (c->routine(name) && !c->mayCall(name)) {
            c->deniedCode_ = 904;
            c->deniedName_ = name;
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    }
    case SQLITE_PRAGMA:
        // FTS5 asks whether the file changed before it trusts its cached index structure.
        if (upperAscii(third ? third : "") == "DATA_VERSION" && !fourth) {
            return SQLITE_OK;
        }
        c->deniedCode_ = 1031;
        return SQLITE_DENY;
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_OK;
    default:
        // Schema changes, pragmas, ATTACH: administrators' business.
        c->deniedCode_ = 1031;
        return SQLITE_DENY;
    }
}

void Connection::refreshPrivileges()
{
    requireOpen();
    if (user != "SYS") {
        isDba = !queryInternal("SELECT 1 FROM \"SYS.SYSAUTH$\" a JOIN \"SYS.USER$\" u ON u.\"USER#\" = a.\"GRANTEE#\" "
                               "JOIN \"SYS.USER$\" r ON r.\"USER#\" = a.\"PRIVILEGE#\" "
                               "WHERE u.NAME = ?1 AND u.\"TYPE#\" = 1 AND r.NAME = 'DBA' AND r.\"TYPE#\" = 0",
                               {Value::text(user)})
                     .empty();
    }
    // Installing the authorizer again expires every prepared statement of the connection.
    sqlite3_set_authorizer(db_, authorizeStatement, this);
}

Connection::Connection(const std::string &path, bool create)
{
    // A file this user may only read is opened read-only, so that its WAL index can live in
    // memory and writing fails as Oracle's read-only database does.
    const bool readOnly = !create && ::access(path.c_str(), W_OK) != 0 && ::access(path.c_str(), R_OK) == 0;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (create ? SQLITE_OPEN_CREATE : 0)
                      | SQLITE_OPEN_FULLMUTEX;
    if (!create && !QFile::exists(QString::fromStdString(path))) {
        throw Error::ora(12154, "TNS:could not resolve the connect identifier specified");
    }
    if (create) {
        // Readable by its owner only from the first byte; SQLite gives its journal, WAL and
        // shared-memory files the mode of the database file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
    }
    const int openRc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (openRc != SQLITE_OK) {
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        if (create && (openRc & 0xff) == SQLITE_CANTOPEN) {
            throw Error::ora(1119, "error in creating database file '" + path
                                       + "'\nORA-27040: file create error, unable to create file\n"
                                         "Additional information: "
                                       + std::to_string(openRc) + " (" + msg + ")");
        }
        raiseStorageError(openRc, msg, path, {});
        throw Error::ora(12154, "TNS:could not resolve the connect identifier specified\nAdditional information: "
                                    + std::to_string(openRc) + " (" + msg + ")");
    }
    sqlite3_busy_handler(db_, &Connection::busyHandler, this);
    sqlite3_progress_handler(db_, 100, &Connection::progressHandler, this);
    // Quoted names are names: an unknown "COLUMN" must fail, not become a string literal.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(db_, 0);
    execInternal("PRAGMA case_sensitive_like = ON");
    execInternal("PRAGMA foreign_keys = OFF");
    sqlite3_set_authorizer(db_, authorizeStatement, this);
    installSqlFunctions(*this);
    registerHostRoutines(*this);
    catalog_.isTextColumn = [this](const std::string &name) {
        refreshCatalog();
        return textColumns_.count(name) > 0;
    };
    catalog_.isNumberColumn = [this](const std::string &name) {
        refreshCatalog();
        return numberColumns_.count(name) > 0;
    };
    catalog_.routine = [this](const std::string &full) -> const sql::RoutineInfo * {
        const Routine *r = routine(full);
        return r ? &r->info : nullptr;
    };
    catalog_.wordIndex = [this](const std::string &fromSql, const std::string &columnSql) {
        return wordIndexFor(fromSql, columnSql);
    };
    if (!create) {
        // Readers never block writers in WAL mode. A file made before is switched when no other
        // connection is using it; otherwise it stays as it is until a later open can.
        if (upperAscii(queryInternal("PRAGMA journal_mode")[0][0].toText()) != "WAL") {
            lockTimeoutMs_ = 0;
            try {
                execInternal("PRAGMA journal_mode = WAL");
            } catch (const Error &) {
            }
            lockTimeoutMs_ = 5000;
        }
        createSessionTables();
    }
    handle_ = ++nextHandle;
}

Connection::~Connection() { close(); }

Connection::Use::Use(Connection &c) : lock_(c.mutex), c_(c)
{
    if (c_.running_.fetch_add(1) == 0) {
        c_.cancel_ = false;
        c_.lockWaitCancelled_ = false;
    }
}

Connection::Use::~Use() { c_.running_.fetch_sub(1); }

void Connection::requestCancel()
{
    if (running_.load() > 0) {
        cancel_ = true;
    }
}

void Connection::setLockTimeout(int milliseconds) { lockTimeoutMs_ = std::max(0, milliseconds); }

int Connection::busyHandler(void *self, int count)
{
    auto *c = static_cast<Connection *>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        c->busySince_ = now;
    }
    if (c->cancel_.exchange(false)) {
        c->lockWaitCancelled_ = true;
        return 0;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - c->busySince_).count();
    if (waited >= c->lockTimeoutMs_) {
        c->lockWaitExpired = true;
        return 0;
    }
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    const int delay = count < 11 ? delays[count] : 100;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(delay, c->lockTimeoutMs_ - waited)));
    return 1;
}

// One cancel request stops the one statement step running when it arrives; the clean-up
// statements that follow (a block's savepoint) run normally.
int Connection::progressHandler(void *self)
{
    auto *c = static_cast<Connection *>(self);
    if (c->cancel_.exchange(false)) {
        return 1;
    }
    if (c->stepBudget_ > 0 && --c->stepBudget_ == 0) {
        c->budgetSpent_ = true;
        return 1;
    }
    return 0;
}

// A query that moves a sequence (SELECT seq.NEXTVAL FROM DUAL) holds a read snapshot, and SQLite
// refuses to upgrade a reader to a writer while another process writes, at once, without waiting.
// Oracle's sequences are not part of the caller's transaction anyway: the number is taken in a
// short write transaction of its own on a second handle, which waits for the write lock like any
// write. A connection that already holds the write lock moves the sequence in place: the second
// handle would wait for it.
std::int64_t Connection::nextSequenceValue(const std::string &name)
{
    const std::string file = dbFile();
    if (file.empty() || sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE) {
        auto rows = queryInternal("SELECT LAST_NUMBER, INCREMENT_BY FROM \"KORVA$SEQUENCE\" WHERE NAME = ?1",
                                  {Value::text(name)});
        if (rows.empty()) {
            throw Error::ora(2289, "sequence does not exist");
        }
        const std::int64_t next = rows[0][0].toInteger() + rows[0][1].toInteger();
        execInternal("UPDATE \"KORVA$SEQUENCE\" SET LAST_NUMBER = ?1 WHERE NAME = ?2",
                     {Value::integer(next), Value::text(name)});
        return next;
    }
    if (!sequenceDb_) {
        if (sqlite3_open_v2(file.c_str(), &sequenceDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr)
            != SQLITE_OK) {
            const std::string msg = sequenceDb_ ? sqlite3_errmsg(sequenceDb_) : "out of memory";
            sqlite3_close_v2(sequenceDb_);
            sequenceDb_ = nullptr;
            throw Error::ora(600, "internal error code, arguments: [sequence handle], [" + msg + "]");
        }
        sqlite3_busy_handler(sequenceDb_, &Connection::busyHandler, this);
    }
    auto step = [this](const char *sql, const std::vector<Value> &values, std::vector<Value> *row) {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(sequenceDb_, sql, -1, &st, nullptr);
        for (size_t i = 0; rc == SQLITE_OK && i < values.size(); ++i) {
            bindValue(st, static_cast<int>(i) + 1, values[i]);
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && row) {
                for (int k = 0; k < sqlite3_column_count(st); ++k) {
                    row->push_back(Value::integer(sqlite3_column_int64(st, k)));
                }
                rc = SQLITE_DONE;
            }
        }
        const std::string msg = sqlite3_errmsg(sequenceDb_);
        sqlite3_finalize(st);
        return std::make_pair(rc, msg);
    };
    lockWaitCancelled_ = false;
    const auto [beginRc, beginMsg] = step("BEGIN IMMEDIATE", {}, nullptr);
    if (beginRc != SQLITE_DONE) {
        throwIfWaitCancelled(beginRc, {});
        if ((beginRc & 0xff) == SQLITE_BUSY || (beginRc & 0xff) == SQLITE_LOCKED) {
            throw Error::ora(54, "resource busy and acquire with NOWAIT specified or timeout expired");
        }
        raiseStorageError(beginRc, beginMsg, file, {});
        throw Error::ora(600, "internal error code, arguments: [" + std::to_string(beginRc) + "], [" + beginMsg + "]");
    }
    std::vector<Value> row;
    auto [rc, msg] = step("SELECT LAST_NUMBER, INCREMENT_BY FROM \"KORVA$SEQUENCE\" WHERE NAME = ?1", {Value::text(name)}, &row);
    if (rc == SQLITE_DONE && row.empty()) {
        step("ROLLBACK", {}, nullptr);
        throw Error::ora(2289, "sequence does not exist");
    }
    const std::int64_t next = row.empty() ? 0 : row[0].toInteger() + row[1].toInteger();
    if (rc == SQLITE_DONE) {
        std::tie(rc, msg) = step("UPDATE \"KORVA$SEQUENCE\" SET LAST_NUMBER = ?1 WHERE NAME = ?2",
                                 {Value::integer(next), Value::text(name)}, nullptr);
    }
    if (rc == SQLITE_DONE) {
        std::tie(rc, msg) = step("COMMIT", {}, nullptr);
    }
    if (rc != SQLITE_DONE) {
        step("ROLLBACK", {}, nullptr);
        raiseStorageError(rc, msg, file, {});
        throw Error::ora(600, "internal error code, arguments: [" + std::to_string(rc) + "], [" + msg + "]");
    }
    return next;
}

void Connection::throwIfWaitCancelled(int rc, const std::string &statement) const
{
    if (lockWaitCancelled_ && ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)) {
        throw Error::ora(1013, "user requested cancel of current operation", statement);
    }
}

void Connection::addOpenQuery(OpenQuery *q)
{
    if (std::find(openQueries_.begin(), openQueries_.end(), q) == openQueries_.end()) {
        openQueries_.push_back(q);
    }
}

void Connection::removeOpenQuery(OpenQuery *q)
{
    openQueries_.erase(std::remove(openQueries_.begin(), openQueries_.end(), q), openQueries_.end());
}

void Connection::parkReads()
{
    const std::vector<OpenQuery *> open = openQueries_;
    for (OpenQuery *q : open) {
        q->park();
    }
}

void Connection::prepareWrite()
{
    if (!inTransaction()) {
        parkReads();
    }
}

bool Connection::mayRestartForWrite() const
{
    // Rows written to the session's own tables would be lost with the restart.
    return db_ && inTransaction() && sqlite3_txn_state(db_, "main") == SQLITE_TXN_READ
           && sqlite3_txn_state(db_, "temp") != SQLITE_TXN_WRITE;
}

void Connection::restartForWrite(const std::string &statement, bool keepOpen)
{
    parkReads();
    if (inTransaction()) {
        execInternal("ROLLBACK");
    }
    lockWaitExpired = false;
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db_);
        if (keepOpen) {
            sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        }
        throwIfWaitCancelled(rc, statement);
        raiseStorageError(rc, msg, dbFile(), statement);
        throw Error::ora(600, "internal error code, arguments: [" + std::to_string(rc) + "], [" + msg + "]", statement);
    }
}

// The host's key lists (KORVA.CLAUSULA_IN) and session parameters (KORVA.KORVA_SESSION) are
// global temporary tables in the host's database: each session sees only the rows it wrote, for
// as long as it lives. Temporary tables of the same names, columns, index and conversion
// triggers shadow the shared ones for every statement of this connection.
void Connection::createSessionTables()
{
    const auto objects = queryInternal(
        "SELECT type, sql FROM sqlite_schema WHERE tbl_name IN ('KORVA.CLAUSULA_IN', 'KORVA.KORVA_SESSION') "
        "AND sql IS NOT NULL ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END");
    for (const auto &o : objects) {
        const std::string type = o[0].toText();
        std::string text = o[1].toText();
        const std::string prefix = type == "table" ? "CREATE TABLE " : type == "index" ? "CREATE INDEX " : "CREATE TRIGGER ";
        if (!startsWith(text, prefix.c_str())) {
            continue;
        }
        if (type == "index") {
            text = prefix + "temp." + text.substr(prefix.size());
        } else {
            text = (type == "table" ? "CREATE TEMP TABLE " : "CREATE TEMP TRIGGER ") + text.substr(prefix.size());
        }
        execInternal(text);
    }
}

void Connection::refreshCatalog()
{
    if (!catalogDirty_) {
        return;
    }
    textColumns_.clear();
    numberColumns_.clear();
    std::unordered_set<std::string> otherColumns;
    wordIndexes_.clear();
    viewTexts_.clear();
    for (const auto &row : queryInternal("SELECT name, sql FROM sqlite_schema WHERE type = 'view'")) {
        viewTexts_[row[0].toText()] = row[1].toText();
    }
    if (!queryInternal("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1",
                       {Value::text(wordIndexCatalogue)})
             .empty()) {
        for (const auto &row : queryInternal("SELECT NAME, TABLE_NAME, COLUMN_NAME FROM \"KORVA$CTX\"")) {
            const std::string table = row[1].toText();
            const std::string column = row[2].toText();
            wordIndexes_[table + '\n' + column] = {table, column, std::string(sql::wordIndexPrefix) + "$" + row[0].toText()};
        }
    }
    for (const auto &row : queryInternal("SELECT m.name FROM sqlite_schema m WHERE m.type = 'table' "
                                         "AND substr(m.name, 1, 9) <> 'KORVA$CTX'")) {
        for (const auto &col : queryInternal("SELECT name, type FROM pragma_table_info(?1)", {row[0]})) {
            const std::string name = upperAscii(col[0].toText());
            const std::string type = upperAscii(col[1].toText());
            if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos) {
                textColumns_.insert(name);
            } else if (type.rfind("NUMBER", 0) == 0) {
                numberColumns_.insert(name);
            } else {
                otherColumns.insert(name);
            }
        }
    }
    // A name counts as a number column only where it is a number in every table.
    for (const auto &n : textColumns_) {
        numberColumns_.erase(n);
    }
    for (const auto &n : otherColumns) {
        numberColumns_.erase(n);
    }
    catalogDirty_ = false;
}

// Which word index, if any, serves the column a query's WHERE names. SQLite itself says where
// the column comes from, through views and derived tables, by preparing the column over the
// same FROM clause. Its answer follows only the first branch of a compound SELECT, whose other
// branches bring values of other tables: a FROM clause that reaches one is never narrowed.
std::optional<sql::WordIndex> Connection::wordIndexFor(const std::string &fromSql, const std::string &columnSql)
{
    refreshCatalog();
    if (wordIndexes_.empty()) {
        return std::nullopt;
    }
    std::string origin;
    {
        const Elevation elevation(elevated_);
        sqlite3_stmt *st = nullptr;
        const std::string probe = "SELECT " + columnSql + " FROM " + fromSql;
        if (sqlite3_prepare_v2(db_, probe.c_str(), -1, &st, nullptr) != SQLITE_OK || !st
            || sqlite3_column_count(st) != 1) {
            sqlite3_finalize(st);
            deniedCode_ = 0;
            return std::nullopt;
        }
        const char *database = sqlite3_column_database_name(st, 0);
        const char *table = sqlite3_column_table_name(st, 0);
        const char *column = sqlite3_column_origin_name(st, 0);
        if (database && table && column && std::string(database) == "main") {
            origin = std::string(table) + '\n' + upperAscii(column);
        }
        sqlite3_finalize(st);
    }
    const auto it = wordIndexes_.find(origin);
    if (it == wordIndexes_.end()) {
        return std::nullopt;
    }
    std::string reached = upperAscii(fromSql);
    std::unordered_set<std::string> seen;
    for (bool more = true; more;) {
        more = false;
        for (const auto &[name, text] : viewTexts_) {
            if (!seen.count(name) && reached.find(sql::quoteIdent(upperAscii(name))) != std::string::npos) {
                seen.insert(name);
                reached += ' ' + upperAscii(text);
                more = true;
            }
        }
    }
    for (const char *word : {"UNION", "EXCEPT", "INTERSECT"}) {
        for (size_t at = reached.find(word); at != std::string::npos; at = reached.find(word, at + 1)) {
            const size_t after = at + std::strlen(word);
            auto nameChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$'; };
            if ((at == 0 || !nameChar(reached[at - 1])) && (after >= reached.size() || !nameChar(reached[after]))) {
                return std::nullopt;
            }
        }
    }
    return it->second;
}

void Connection::close()
{
    if (sequenceDb_) {
        sqlite3_close_v2(sequenceDb_);
        sequenceDb_ = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        std::lock_guard<std::mutex> lock(registryMutex);
        registry().erase(handle_);
    }
}

void Connection::requireOpen() const
{
    if (!db_) {
        throw Error::ora(3114, "not connected to ORACLE");
    }
}

double Connection::sysdate() const { return localNowDayNumber() + clockOffset; }

void Connection::bindValue(sqlite3_stmt *st, int index, const Value &v) const
{
    switch (v.type()) {
    case ValueType::Null: sqlite3_bind_null(st, index); break;
    case ValueType::Integer: sqlite3_bind_int64(st, index, v.toInteger()); break;
    case ValueType::Double: {
        // Whole numbers travel as integers, so a number meets a text column as Oracle's
        // implicit conversion would ("5", not "5.0").
        const double d = v.toDouble();
        if (std::fabs(d) < 9e15 && d == std::trunc(d)) {
            sqlite3_bind_int64(st, index, static_cast<sqlite3_int64>(d));
        } else {
            sqlite3_bind_double(st, index, d);
        }
        break;
    }
    case ValueType::Date: {
        const std::string t = canonicalDateText(v.toDayNumber());
        sqlite3_bind_text(st, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case ValueType::Text: {
        const std::string t = v.toText();
        sqlite3_bind_text(st, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case ValueType::Blob:
        sqlite3_bind_blob(st, index, v.blobData().data(), static_cast<int>(v.blobData().size()), SQLITE_TRANSIENT);
        break;
    }
}

void Connection::execInternal(const std::string &text, const std::vector<Value> &values)
{
    requireOpen();
    const Elevation elevation(elevated_);
    const BudgetPause pause(stepBudget_);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        raise(rc, text);
    }
    for (size_t i = 0; i < values.size(); ++i) {
        bindValue(st, static_cast<int>(i) + 1, values[i]);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const std::string msg = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        if (startsWith(msg, "ORA-")) {
            throw Error(std::atoi(msg.c_str() + 4), msg, text);
        }
        throwIfWaitCancelled(rc, text);
        raiseStorageError(rc, msg, dbFile(), text);
        throw Error::ora(600, "internal error code, arguments: [" + msg + "]", text);
    }
    sqlite3_finalize(st);
}

std::vector<std::vector<Value>> Connection::queryInternal(const std::string &text, const std::vector<Value> &values)
{
    const Elevation elevation(elevated_);
    return query(text, values);
}

std::vector<std::vector<Value>> Connection::queryAsSession(const std::string &text, const std::vector<Value> &values)
{
    // A routine that evaluates a user's expression runs it with the user's rights, not its own.
    const int saved = elevated_;
    elevated_ = 0;
    struct Restore {
        int &depth;
        int value;
        ~Restore() { depth = value; }
    } restore{elevated_, saved};
    return query(text, values);
}

std::vector<std::vector<Value>> Connection::query(const std::string &text, const std::vector<Value> &values)
{
    requireOpen();
    const BudgetPause pause(stepBudget_);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        raise(rc, text);
    }
    for (size_t i = 0; i < values.size(); ++i) {
        bindValue(st, static_cast<int>(i) + 1, values[i]);
    }
    std::vector<std::vector<Value>> rows;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<Value> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            row.push_back(fromSqlite(sqlite3_column_value(st, c)));
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        const std::string msg = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        if (startsWith(msg, "ORA-")) {
            throw Error(std::atoi(msg.c_str() + 4), msg, text);
        }
        if (deniedCode_ != 0) {
            raise(rc, text);
        }
        throwIfWaitCancelled(rc, text);
        raiseStorageError(rc, msg, dbFile(), text);
        throw Error::ora(600, "internal error code, arguments: [" + msg + "]", text);
    }
    sqlite3_finalize(st);
    return rows;
}

std::shared_ptr<const sql::Result> Connection::translation(const std::string &text)
{
    auto it = cache_.find(text);
    if (it != cache_.end()) {
        return it->second;
    }
    const std::vector<sql::Token> toks = sql::tokenize(text);
    auto r = std::make_shared<sql::Result>(sql::translate(text, toks, 0, toks.size(), catalog()));
    if (cache_.size() > 2000) {
        cache_.clear();
    }
    cache_[text] = r;
    return r;
}

std::shared_ptr<const sql::Result> Connection::cachedTranslation(const std::string &text) const
{
    auto it = cache_.find(text);
    return it == cache_.end() ? nullptr : it->second;
}

const sql::Catalog &Connection::catalog() { return catalog_; }

void Connection::catalogChanged()
{
    catalogDirty_ = true;
    cache_.clear();
}

const Routine *Connection::routine(const std::string &name) const
{
    auto it = routines_.find(name);
    return it == routines_.end() ? nullptr : &it->second;
}

void Connection::addRoutine(const std::string &fullName, bool isFunction, int minArgs, int maxArgs, RoutineImpl impl)
{
    std::string flat;
    for (char c : upperAscii(fullName)) {
        flat += c == '.' ? std::string("__") : std::string(1, c);
    }
    Routine r{{flat, isFunction, minArgs, maxArgs}, std::move(impl), this};
    routines_[upperAscii(fullName)] = r;
    if (isFunction) {
        auto *stored = &routines_[upperAscii(fullName)];
        sqlite3_create_function_v2(
            db_, flat.c_str(), -1, SQLITE_UTF8, stored,
            [](sqlite3_context *ctx, int argc, sqlite3_value **argv) {
                auto *r = static_cast<Routine *>(sqlite3_user_data(ctx));
                if (argc < r->info.minArgs || argc > r->info.maxArgs) {
                    sqlite3_result_error(ctx, "ORA-06553: PLS-306: wrong number or types of arguments in call", -1);
                    return;
                }
                std::vector<Value> a;
                for (int i = 0; i < argc; ++i) {
                    a.push_back(fromSqlite(argv[i]));
                }
                try {
                    resultValue(ctx, r->impl(*r->owner, a));
                } catch (const std::exception &e) {
                    sqlite3_result_error(ctx, e.what(), -1);
                }
            },
            nullptr, nullptr, nullptr);
    }
}

void Connection::checkFault(const std::string &text)
{
    if (faults.empty()) {
        return;
    }
    const std::string u = upperAscii(text);
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (u.find(it->fragment) != std::string::npos) {
            Fault f = *it;
            if (it->times > 0 && --it->times == 0) {
                faults.erase(it);
            }
            throw Error::ora(f.code, f.message, text);
        }
    }
}

std::string Connection::dbFile() const
{
    const char *f = db_ ? sqlite3_db_filename(db_, "main") : nullptr;
    return f ? f : std::string();
}

void Connection::raise(int rc, const std::string &statement) const
{
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "not connected";
    if (startsWith(msg, "ORA-")) {
        throw Error(std::atoi(msg.c_str() + 4), msg, statement);
    }
    if (deniedCode_ != 0 && ((rc & 0xff) == SQLITE_AUTH || startsWith(msg, "not authorized"))) {
        const int code = deniedCode_;
        deniedCode_ = 0;
        if (code == 904) {
            std::string quoted = "\"";
            for (char ch : deniedName_) {
                quoted += ch == '.' ? std::string("\".\"") : std::string(1, ch);
            }
            throw Error::ora(904, quoted + "\": invalid identifier", statement);
        }
        // Oracle hides what the user may not see: an object out of reach does not exist.
        throw code == 942 ? Error::ora(942, "table or view does not exist", statement)
                          : Error::ora(1031, "insufficient privileges", statement);
    }
    throwIfWaitCancelled(rc, statement);
    raiseStorageError(rc, msg, dbFile(), statement);
    auto after = [&](const char *prefix) { return msg.substr(std::string(prefix).size()); };
    if (startsWith(msg, "no such table: ")) {
        throw Error::ora(942, "table or view does not exist", statement);
    }
    if (startsWith(msg, "no such column: ")) {
        throw Error::ora(904, "\"" + upperAscii(after("no such column: ")) + "\": invalid identifier", statement);
    }
    if (startsWith(msg, "no such function: ")) {
        throw Error::ora(904, "\"" + upperAscii(after("no such function: ")) + "\": invalid identifier", statement);
    }
    if (startsWith(msg, "wrong number of arguments to function ")) {
        throw Error::ora(909, "invalid number of arguments", statement);
    }
    if (startsWith(msg, "UNIQUE constraint failed: ") || startsWith(msg, "PRIMARY KEY")) {
        std::string cols = msg.find(": ") != std::string::npos ? msg.substr(msg.find(": ") + 2) : msg;
        throw Error::ora(1, "unique constraint (" + cols.substr(0, cols.find(',')) + ") violated", statement);
    }
    if (startsWith(msg, "NOT NULL constraint failed: ")) {
        std::string col = after("NOT NULL constraint failed: ");
        // "KORVA_MAT.T.C" -> ("KORVA_MAT"."T"."C")
        std::string quoted = "(\"";
        for (char c : col) {
            quoted += c == '.' ? std::string("\".\"") : std::string(1, c);
        }
        throw Error::ora(1400, "cannot insert NULL into " + quoted + "\")", statement);
    }
    if (startsWith(msg, "CHECK constraint failed: ")) {
        const std::string name = after("CHECK constraint failed: ");
        if (startsWith(name, "ORA12899 ")) {
            throw Error::ora(12899, "value too large for column " + name.substr(9), statement);
        }
        if (startsWith(name, "ORA01722")) {
            throw Error::ora(1722, "invalid number", statement);
        }
        throw Error::ora(2290, "check constraint (" + name + ") violated", statement);
    }
    if (msg.find("syntax error") != std::string::npos) {
        throw Error::ora(933, "SQL command not properly ended", statement);
    }
    if (startsWith(msg, "incomplete input")) {
        throw Error::ora(921, "unexpected end of SQL command", statement);
    }
    if (startsWith(msg, "ambiguous column name")) {
        throw Error::ora(918, "column ambiguously defined", statement);
    }
    if (msg.find("database is locked") != std::string::npos) {
        throw Error::ora(54, "resource busy and acquire with NOWAIT specified or timeout expired", statement);
    }
    if (startsWith(msg, "table ") && msg.find("already exists") != std::string::npos) {
        throw Error::ora(955, "name is already used by an existing object", statement);
    }
    if (startsWith(msg, "index ") && msg.find("already exists") != std::string::npos) {
        throw Error::ora(955, "name is already used by an existing object", statement);
    }
    if (msg.find("columns but") != std::string::npos && msg.find("values were supplied") != std::string::npos) {
        throw Error::ora(913, "too many values", statement);
    }
    if (startsWith(msg, "table ") && msg.find("has no column named") != std::string::npos) {
        throw Error::ora(904, "\"" + upperAscii(msg.substr(msg.rfind(' ') + 1)) + "\": invalid identifier", statement);
    }
    if (msg.find("may not be modified") != std::string::npos || msg.find("cannot modify") != std::string::npos) {
        throw Error::ora(1732, "data manipulation operation not legal on this view", statement);
    }
    throw Error::ora(600, "internal error code, arguments: [" + std::to_string(rc) + "], [" + msg + "]", statement);
}

void Connection::begin()
{
    requireOpen();
    if (!inTransaction()) {
        parkReads();
        execInternal("BEGIN");
    }
}

void Connection::commit()
{
    requireOpen();
    if (inTransaction()) {
        execInternal("COMMIT");
    }
}

void Connection::rollback()
{
    requireOpen();
    if (inTransaction()) {
        execInternal("ROLLBACK");
    }
}

bool Connection::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

std::shared_ptr<Connection> Connection::find(Handle h)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry().find(h);
    return it == registry().end() ? nullptr : it->second.lock();
}

void Connection::registerConnection(const std::shared_ptr<Connection> &c)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    registry()[c->handle()] = c;
}

// ---------------------------------------------------------------------------------------------

namespace {

class StatementImpl : public Statement, public OpenQuery {
public:
    StatementImpl(std::shared_ptr<Connection> c, std::string text) : conn_(std::move(c)), text_(std::move(text))
    {
        Connection::Use use(*conn_);
        conn_->requireOpen();
        if (auto cached = conn_->cachedTranslation(text_)) {
            tr_ = std::move(cached);
            kind_ = tr_->kind;
            params_ = tr_->params;
            return;
        }
        toks_ = sql::tokenize(text_);
        kind_ = sql::classify(toks_);
        if (kind_ == sql::Kind::Query || kind_ == sql::Kind::Dml) {
            tr_ = conn_->translation(text_);
            params_ = tr_->params;
        } else if (kind_ == sql::Kind::Block) {
            for (const auto &t : toks_) {
                if (t.kind == sql::Tk::Bind && std::find(params_.begin(), params_.end(), t.text) == params_.end()) {
                    params_.push_back(t.text);
                }
            }
        } else if (kind_ == sql::Kind::Empty) {
            throw Error::ora(toks_.empty() ? 900 : 900, "invalid SQL statement", text_);
        }
    }

    ~StatementImpl() override
    {
        Connection::Use use(*conn_);
        conn_->removeOpenQuery(this);
        for (sqlite3_stmt *st : prepared_) {
            sqlite3_finalize(st);
        }
    }

    const std::string &text() const override { return text_; }
    const std::vector<std::string> &paramNames() const override { return params_; }

    void bind(const std::string &name, const Value &v) override
    {
        std::string n = name;
        if (!n.empty() && n[0] == ':') {
            n.erase(0, 1);
        }
        binds_[upperAscii(n)] = v;
    }

    void clearBinds() override { binds_.clear(); }
    bool isQuery() const override { return kind_ == sql::Kind::Query; }

    void execute() override
    {
        Connection::Use use(*conn_);
        reset();
        conn_->requireOpen();
        conn_->checkFault(text_);
        for (const auto &p : params_) {
            if (!binds_.count(p)) {
                throw Error::ora(1008, "not all variables bound", text_);
            }
        }
        if (kind_ != sql::Kind::Query && kind_ != sql::Kind::Transaction && kind_ != sql::Kind::Session) {
            conn_->prepareWrite();
        }
        switch (kind_) {
        case sql::Kind::Query: runSql(); break;
        case sql::Kind::Dml:
        case sql::Kind::Block: runWrite(); break;
        case sql::Kind::Ddl: executeDdl(*conn_, text_, toks_); break;
        case sql::Kind::SetRole: executeSetRole(*conn_, text_, toks_); break;
        case sql::Kind::Transaction:
            if (toks_[0].text == "COMMIT") {
                conn_->commit();
            } else {
                conn_->rollback();
            }
            break;
        case sql::Kind::Session: break;
        case sql::Kind::Empty: throw Error::ora(900, "invalid SQL statement", text_);
        }
    }

    const std::vector<ColumnInfo> &columns() const override { return columns_; }

    bool fetch() override
    {
        Connection::Use use(*conn_);
        if (!active_) {
            return false;
        }
        if (parked_ && !resume()) {
            return false;
        }
        if (pending_) {
            pending_ = false;
            return true;
        }
        if (!ahead_.empty()) {
            aheadRow_ = std::move(ahead_.front());
            ahead_.pop_front();
            return true;
        }
        if (fromAhead_ && aheadEnd_) {
            active_ = false;
            reset();
            return false;
        }
        fromAhead_ = false;
        int rc = sqlite3_step(st_);
        if ((rc & 0xff) == SQLITE_ABORT) {
            // A rollback (an interrupted write, another statement's) tripped the cursor: go on
            // from where it stood, as after parking.
            sqlite3_reset(st_);
            parked_ = true;
            if (!resume()) {
                return false;
            }
            rc = sqlite3_step(st_);
        }
        if (rc == SQLITE_ROW) {
            ++stepped_;
            return true;
        }
        active_ = false;
        if (rc != SQLITE_DONE) {
            reset();
            if ((rc & 0xff) == SQLITE_INTERRUPT) {
                interrupted();
            }
            conn_->raise(rc, text_);
        }
        reset();
        return false;
    }

    Value value(int column) const override
    {
        Connection::Use use(*conn_);
        if (!active_ || column < 0 || column >= static_cast<int>(columns_.size())) {
            return {};
        }
        if (parked_) {
            return parkedRow_[static_cast<size_t>(column)];
        }
        return fromAhead_ ? aheadRow_[static_cast<size_t>(column)] : convert(column);
    }

    std::int64_t rowsAffected() const override { return affected_; }
    void close() override
    {
        Connection::Use use(*conn_);
        reset();
    }

    void park() override
    {
        if (!active_ || parked_ || !st_ || aheadEnd_) {
            return;
        }
        parkedRow_.clear();
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            parkedRow_.push_back(fromAhead_ ? aheadRow_[static_cast<size_t>(c)] : convert(c));
        }
        sqlite3_reset(st_);
        parked_ = true;
        conn_->removeOpenQuery(this);
    }

private:
    std::shared_ptr<Connection> conn_;
    std::string text_;
    std::vector<sql::Token> toks_;
    sql::Kind kind_;
    std::shared_ptr<const sql::Result> tr_;
    std::vector<std::string> params_;
    std::map<std::string, Value> binds_;
    sqlite3_stmt *st_ = nullptr;  // the form this execution runs, one of prepared_
    // Each form prepared once, reset between executions: the plain one and the one narrowed by
    // word indexes.
    sqlite3_stmt *prepared_[2] = {nullptr, nullptr};
    bool active_ = false;         // a cursor stands on a row
    bool pending_ = false;        // the first row was read by execute()
    std::vector<ColumnInfo> columns_;
    std::int64_t affected_ = 0;
    // Parking: rows stepped in this execution, the binds it ran with and the current row.
    std::int64_t stepped_ = 0;
    std::map<std::string, Value> ranWith_;
    bool parked_ = false;
    std::vector<Value> parkedRow_;
    // Rows a search read ahead while it chose its form: the current one (fromAhead_), those
    // after it, and whether the cursor met its end meanwhile (it is reset then).
    std::vector<Value> aheadRow_;
    std::deque<std::vector<Value>> ahead_;
    bool fromAhead_ = false;
    bool aheadEnd_ = false;

    void reset()
    {
        if (st_) {
            sqlite3_reset(st_);
        }
        active_ = false;
        pending_ = false;
        parked_ = false;
        parkedRow_.clear();
        ahead_.clear();
        aheadRow_.clear();
        aheadEnd_ = false;
        fromAhead_ = false;
        conn_->removeOpenQuery(this);
    }

    void bindAll(const std::map<std::string, Value> &binds)
    {
        sqlite3_clear_bindings(st_);
        for (size_t i = 0; i < tr_->params.size(); ++i) {
            auto it = binds.find(tr_->params[i]);
            conn_->bindValue(st_, static_cast<int>(i) + 1, it == binds.end() ? Value() : it->second);
        }
    }

    // Runs the parked query again with the binds of its execution and steps over the rows it
    // delivered, so the cursor stands where it stood; false when the rows ran out meanwhile.
    bool resume()
    {
        parked_ = false;
        parkedRow_.clear();
        bindAll(ranWith_);
        for (std::int64_t n = 0; n < stepped_; ++n) {
            const int rc = sqlite3_step(st_);
            if (rc == SQLITE_ROW) {
                continue;
            }
            active_ = false;
            pending_ = false;
            sqlite3_reset(st_);
            if (rc != SQLITE_DONE) {
                if ((rc & 0xff) == SQLITE_INTERRUPT) {
                    interrupted();
                }
                conn_->raise(rc, text_);
            }
            return false;
        }
        conn_->addOpenQuery(this);
        return true;
    }

    // A cancelled statement's siblings are parked: an interrupted write rolled the transaction
    // back, which trips their cursors.
    void interrupted() { conn_->parkReads(); }

    // A data-changing statement or block. Its first write may fail at once, without waiting,
    // when the connection already holds a read snapshot (a transaction that has read, or a
    // block that began with a query): the write then starts again holding the write lock, which
    // it waits for, and sees the latest data, as each Oracle statement does.
    void runWrite()
    {
        const bool inTransaction = conn_->inTransaction();
        conn_->lockWaitExpired = false;
        try {
            runOnce();
            return;
        } catch (const Error &e) {
            if (e.code() != 54 || conn_->lockWaitExpired) {
                throw;
            }
            if (inTransaction && conn_->mayRestartForWrite()) {
                conn_->restartForWrite(text_, true);
                runOnce();
                return;
            }
            if (inTransaction || conn_->inTransaction()) {
                throw;
            }
        }
        // A block outside a transaction: it rolled back to its start, so it runs again as a
        // whole inside a transaction that holds the write lock from the beginning.
        conn_->restartForWrite(text_, false);
        try {
            runOnce();
        } catch (...) {
            conn_->rollback();
            throw;
        }
        conn_->commit();
    }

    void runOnce()
    {
        if (kind_ == sql::Kind::Block) {
            executeBlock(*conn_, text_, toks_, binds_);
        } else {
            runSql();
        }
    }

    // KORVA_WORD_INDEX=off keeps the plain form and =always takes the narrowed one whenever it
    // can serve, to compare the two and to test each.
    static std::string wordIndexMode()
    {
        const char *mode = std::getenv("KORVA_WORD_INDEX");
        return mode ? mode : "";
    }

    // Whether the form narrowed by word indexes can serve this execution: every searched
    // pattern holds a word the index can look up (a pattern of short pieces only, "%AB%" or
    // "A_B", cannot use it).
    bool narrowable() const
    {
        if (tr_->sqlWords.empty() || wordIndexMode() == "off") {
            return false;
        }
        for (size_t param : tr_->wordParams) {
            const auto it = binds_.find(tr_->params[param]);
            if (it == binds_.end() || it->second.type() != ValueType::Text || sql::wordMatch(it->second.toText()).empty()) {
                return false;
            }
        }
        return true;
    }
    // A query reads its first page in the plain form for up to this many steps (some ten
    // thousand rows of a search) before it turns to the index: a common word fills the page
    // within the first rows of the table's own order, where the index would first list every
    // name that holds it; a rare one does not (wherever its few rows lie, the page is only
    // complete at the table's end), and the index finds it without reading the table.
    static constexpr long kScanFirst = 50000;
    static constexpr size_t kFirstPage = 20;

    // Reads the first page of a search in the plain form, within kScanFirst steps. True when it
    // did (or met the end): the rows are kept and delivered as fetched, the cursor going on
    // after them. False when the steps ran out: the cursor is reset for the narrowed form.
    bool readAhead()
    {
        std::deque<std::vector<Value>> rows;
        conn_->setStepBudget(kScanFirst);
        int rc = sqlite3_step(st_);
        while (rc == SQLITE_ROW) {
            if (rows.empty()) {
                describe(true);
            }
            std::vector<Value> row;
            for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
                row.push_back(convert(c));
            }
            rows.push_back(std::move(row));
            if (rows.size() == kFirstPage) {
                break;
            }
            rc = sqlite3_step(st_);
        }
        const bool spent = conn_->stepBudgetSpent();
        conn_->setStepBudget(0);
        if (spent && (rc & 0xff) == SQLITE_INTERRUPT) {
            sqlite3_reset(st_);
            return false;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            reset();
            if ((rc & 0xff) == SQLITE_INTERRUPT) {
                interrupted();
            }
            conn_->raise(rc, text_);
        }
        if (rows.empty()) {
            describe(false);
            reset();
            return true;
        }
        stepped_ = static_cast<std::int64_t>(rows.size());
        aheadRow_ = std::move(rows.front());
        rows.pop_front();
        ahead_ = std::move(rows);
        fromAhead_ = true;
        active_ = true;
        pending_ = true;
        if (rc == SQLITE_DONE) {
            // Every row is in hand: no snapshot is held for them.
            aheadEnd_ = true;
            sqlite3_reset(st_);
        } else {
            conn_->addOpenQuery(this);
        }
        return true;
    }

    // Prepares the form, or returns false (the narrowed one: when its index was dropped since).
    bool prepareForm(int form)
    {
        if (prepared_[form]) {
            return true;
        }
        sqlite3 *db = conn_->db();
        const std::string &text = form == 1 ? tr_->sqlWords : tr_->sql;
        if (std::getenv("KORVA_SQL_TRACE")) {
            std::fprintf(stderr, "korva-db: %s\n", text.c_str());
        }
        const char *tail = nullptr;
        sqlite3_stmt *st = nullptr;
        const int rc = sqlite3_prepare_v2(db, text.c_str(), -1, &st, &tail);
        if (rc == SQLITE_OK && tail && std::string(tail).find_first_not_of(" \t\r\n") != std::string::npos) {
            // One statement only: whatever follows the first one is refused, never run.
            sqlite3_finalize(st);
            throw Error::ora(911, "invalid character", text_);
        }
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            if (form == 1) {
                return false;
            }
            conn_->raise(rc, text_);
        }
        prepared_[form] = st;
        return true;
    }

    void runSql()
    {
        sqlite3 *db = conn_->db();
        const bool narrow = narrowable();
        // A statement that writes takes the index at once: it reads every row it changes.
        const int form = narrow && (kind_ != sql::Kind::Query || wordIndexMode() == "always") && prepareForm(1) ? 1 : 0;
        prepareForm(form);
        st_ = prepared_[form];
        ranWith_ = binds_;
        bindAll(ranWith_);
        int rc = SQLITE_OK;
        if (narrow && form == 0 && kind_ == sql::Kind::Query) {
            if (readAhead()) {
                return;
            }
            if (prepareForm(1)) {
                st_ = prepared_[1];
            }
            bindAll(ranWith_);
        }
        rc = sqlite3_step(st_);
        if (st_ == prepared_[1] && st_ != prepared_[0] && rc == SQLITE_ERROR) {
            // The narrowed form no longer prepares (its index was dropped): the plain one serves.
            sqlite3_finalize(prepared_[1]);
            prepared_[1] = nullptr;
            prepareForm(0);
            st_ = prepared_[0];
            bindAll(ranWith_);
            rc = sqlite3_step(st_);
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            reset();
            if ((rc & 0xff) == SQLITE_INTERRUPT) {
                interrupted();
            }
            conn_->raise(rc, text_);
        }
        if (kind_ == sql::Kind::Dml) {
            affected_ = sqlite3_changes64(db);
            reset();
            return;
        }
        active_ = rc == SQLITE_ROW;
        pending_ = active_;
        stepped_ = active_ ? 1 : 0;
        describe(active_);
        if (active_) {
            conn_->addOpenQuery(this);
        } else {
            reset();
        }
    }

    void describe(bool haveRow)
    {
        columns_.clear();
        const int n = sqlite3_column_count(st_);
        for (int c = 0; c < n; ++c) {
            ColumnInfo info;
            info.name = sqlite3_column_name(st_, c);
            const char *decl = sqlite3_column_decltype(st_, c);
            const std::string d = decl ? upperAscii(decl) : "";
            if (d == "DATE" || startsWith(d, "TIMESTAMP")) {
                info.type = ValueType::Date;
            } else if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos || d == "TEXT") {
                info.type = ValueType::Text;
                const size_t open = d.find('(');
                if (open != std::string::npos) {
                    info.size = std::atoi(d.c_str() + open + 1);
                }
            } else if (d.find("BLOB") != std::string::npos || d.find("RAW") != std::string::npos) {
                info.type = ValueType::Blob;
            } else if (!d.empty()) {
                info.type = ValueType::Double;
                const size_t open = d.find('(');
                if (startsWith(d, "NUMBER(") && open != std::string::npos) {
                    info.precision = std::atoi(d.c_str() + open + 1);
                    const size_t comma = d.find(',', open);
                    info.scale = comma == std::string::npos ? 0 : std::atoi(d.c_str() + comma + 1);
                }
            } else if (tr_ && c < static_cast<int>(tr_->columnHints.size())
                       && tr_->columnHints[static_cast<size_t>(c)] != ValueType::Null) {
                info.type = tr_->columnHints[static_cast<size_t>(c)];
            } else if (haveRow) {
                switch (sqlite3_column_type(st_, c)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT: info.type = ValueType::Double; break;
                case SQLITE_TEXT: {
                    const std::string t(reinterpret_cast<const char *>(sqlite3_column_text(st_, c)));
                    info.type = parseCanonicalDate(t) ? ValueType::Date : ValueType::Text;
                    break;
                }
                case SQLITE_BLOB: info.type = ValueType::Blob; break;
                default: info.type = ValueType::Text; break;
                }
            } else {
                info.type = ValueType::Text;
            }
            columns_.push_back(info);
        }
    }

    Value convert(int c) const
    {
        const int t = sqlite3_column_type(st_, c);
        if (t == SQLITE_NULL) {
            return {};
        }
        const ValueType want = columns_[static_cast<size_t>(c)].type;
        if (want == ValueType::Date && t == SQLITE_TEXT) {
            const std::string s(reinterpret_cast<const char *>(sqlite3_column_text(st_, c)));
            if (auto d = parseCanonicalDate(s)) {
                return Value::date(*d);
            }
            return Value::text(s);
        }
        if (want == ValueType::Text && (t == SQLITE_INTEGER || t == SQLITE_FLOAT)) {
            return Value::text(t == SQLITE_INTEGER ? std::to_string(sqlite3_column_int64(st_, c))
                                                   : oranum::format(sqlite3_column_double(st_, c)));
        }
        switch (t) {
        case SQLITE_INTEGER: return Value::integer(sqlite3_column_int64(st_, c));
        case SQLITE_FLOAT: return Value::real(sqlite3_column_double(st_, c));
        case SQLITE_BLOB: {
            const auto *p = static_cast<const unsigned char *>(sqlite3_column_blob(st_, c));
            return Value::blob(std::vector<unsigned char>(p, p + sqlite3_column_bytes(st_, c)));
        }
        default:
            return Value::text(std::string(reinterpret_cast<const char *>(sqlite3_column_text(st_, c)),
                                           static_cast<size_t>(sqlite3_column_bytes(st_, c))));
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

// A file made before the parameters' change history gains its table and triggers when it is
// opened; triggers older than the table's columns are made again. Whoever logs in, the upgrade
// is the engine's own work (the set-up's rights); a file that cannot be written now is upgraded
// at a later login.
namespace {

void upgradeHistory(const std::shared_ptr<Connection> &conn)
{
    const bool hasTable = !conn->queryInternal("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1",
                                               {Value::text(kHistoryTable)})
                               .empty();
    if (hasTable && historyTriggersCurrent(*conn)) {
        return;
    }
    const bool wasDba = conn->isDba;
    try {
        conn->begin();
        if (!hasTable) {
            conn->isDba = true;
            for (const std::string &statement : historyTableStatements()) {
                executeDdl(*conn, statement, sql::tokenize(statement));
            }
            conn->isDba = wasDba;
        }
        installHistoryTriggers(*conn);
        conn->commit();
    } catch (const Error &) {
        conn->isDba = wasDba;
        conn->rollback();
    }
}

}  // namespace

std::shared_ptr<Session> Session::open(const ConnectSettings &settings)
{
    if (pg::isServerUri(settings.path)) {
        return std::shared_ptr<Session>(new Session(pg::connect(settings), true));
    }
    auto conn = std::make_shared<Connection>(settings.path, false);
    const auto rows = conn->queryInternal(
        "SELECT PASSWORD, NAME FROM \"SYS.USER$\" WHERE NAME = ?1 AND \"TYPE#\" = 1",
        {Value::text(upperAscii(settings.user))});
    const std::string stored = rows.empty() ? std::string() : rows[0][0].toText();
    if (rows.empty() || !checkPassword(settings.password, stored)) {
        throw Error::ora(1017, "invalid username/password; logon denied");
    }
    conn->user = rows[0][1].toText();
    if (passwordNeedsUpgrade(stored)) {
        try {
            conn->execInternal("UPDATE \"SYS.USER$\" SET PASSWORD = ?1 WHERE NAME = ?2 AND \"TYPE#\" = 1 AND PASSWORD = ?3",
                               {Value::text(hashPassword(settings.password)), Value::text(conn->user), Value::text(stored)});
        } catch (const Error &) {
            // A database that cannot be written now (read-only file, busy) is upgraded at a later login.
        }
    }
    if (conn->queryInternal("SELECT 1 FROM \"SYS.USER$\" WHERE NAME = 'DBA' AND \"TYPE#\" = 0").empty()) {
        // A file made before privileges were enforced: its set-up user, the first one created,
        // becomes the administrator, as createDatabase makes it today.
        try {
            conn->begin();
            conn->execInternal("INSERT INTO \"SYS.USER$\" (\"USER#\", NAME, \"TYPE#\", CTIME) "
                               "SELECT COALESCE(MAX(\"USER#\"), 100) + 1, 'DBA', 0, ORA_SYSDATE() FROM \"SYS.USER$\" "
                               "WHERE NOT EXISTS (SELECT 1 FROM \"SYS.USER$\" WHERE NAME = 'DBA')");
            conn->execInternal("INSERT INTO \"SYS.SYSAUTH$\" (\"GRANTEE#\", \"PRIVILEGE#\", \"SEQUENCE#\", \"OPTION$\") "
                               "SELECT (SELECT MIN(\"USER#\") FROM \"SYS.USER$\" WHERE \"TYPE#\" = 1), r.\"USER#\", "
                               "(SELECT COALESCE(MAX(\"SEQUENCE#\"), 0) + 1 FROM \"SYS.SYSAUTH$\"), 0 "
                               "FROM \"SYS.USER$\" r WHERE r.NAME = 'DBA' AND r.\"TYPE#\" = 0 "
                               "AND NOT EXISTS (SELECT 1 FROM \"SYS.SYSAUTH$\" a WHERE a.\"PRIVILEGE#\" = r.\"USER#\")");
            conn->commit();
        } catch (const Error &) {
            conn->rollback();
        }
    }
    upgradeHistory(conn);
    conn->refreshPrivileges();
    Connection::registerConnection(conn);
    return std::shared_ptr<Session>(new Session(conn, true));
}

Session::Session(std::shared_ptr<Backend> b, bool owner) : backend_(std::move(b)), owner_(owner) {}

std::shared_ptr<Session> Session::adopt(Handle handle)
{
    if (auto server = pg::find(handle)) {
        if (!server->isOpen()) {
            throw Error::ora(3114, "not connected to ORACLE");
        }
        return std::shared_ptr<Session>(new Session(server, false));
    }
    auto conn = Connection::find(handle);
    if (!conn || !conn->isOpen()) {
        throw Error::ora(3114, "not connected to ORACLE");
    }
    return std::shared_ptr<Session>(new Session(conn, false));
}

Session::~Session()
{
    if (owner_) {
        close();
    }
}

Handle Session::handle() const { return backend_ ? backend_->handle() : conn_->handle(); }
bool Session::isOpen() const { return !released_ && (backend_ ? backend_->isOpen() : conn_->isOpen()); }

void Session::close()
{
    if (backend_) {
        released_ = true;
        if (owner_) {
            backend_->close();
        }
        return;
    }
    Connection::Use use(*conn_);
    released_ = true;
    if (owner_) {
        conn_->close();
    }
}

std::unique_ptr<Statement> Session::prepare(const std::string &sql)
{
    if (released_) {
        throw Error::ora(3114, "not connected to ORACLE");
    }
    if (backend_) {
        return backend_->prepare(sql);
    }
    return std::make_unique<StatementImpl>(conn_, sql);
}

std::int64_t Session::execute(const std::string &sql, const std::vector<std::pair<std::string, Value>> &binds)
{
    std::optional<Connection::Use> use;
    if (conn_) {
        use.emplace(*conn_);
    }
    auto st = prepare(sql);
    for (const auto &[name, value] : binds) {
        st->bind(name, value);
    }
    st->execute();
    if (st->isQuery()) {
        std::int64_t n = 0;
        while (st->fetch()) {
            ++n;
        }
        return n;
    }
    return st->rowsAffected();
}

std::vector<std::string> splitScript(const std::string &script)
{
    const auto toks = sql::tokenize(script);
    std::vector<std::string> out;
    size_t start = 0;
    int blockDepth = 0;
    bool inBlock = false;
    auto isWord = [&](size_t k, const char *w) { return k < toks.size() && toks[k].kind == sql::Tk::Ident && toks[k].text == w; };
    for (size_t i = 0; i < toks.size(); ++i) {
        const auto &t = toks[i];
        if (i == start) {
            inBlock = isWord(i, "BEGIN") || isWord(i, "DECLARE");
            blockDepth = 0;
        }
        if (inBlock && t.kind == sql::Tk::Ident) {
            const bool afterEnd = i > 0 && isWord(i - 1, "END");
            if (t.text == "BEGIN" || t.text == "CASE" || ((t.text == "LOOP" || t.text == "IF") && !afterEnd)) {
                ++blockDepth;
            } else if (t.text == "END") {
                --blockDepth;
            }
        }
        if (t.kind == sql::Tk::Op && t.text == ";" && (!inBlock || blockDepth <= 0)) {
            if (inBlock) {
                out.push_back(script.substr(toks[start].pos, t.pos + 1 - toks[start].pos));
            } else if (i > start) {
                out.push_back(script.substr(toks[start].pos, t.pos - toks[start].pos));
            }
            start = i + 1;
        }
    }
    if (start < toks.size()) {
        out.push_back(script.substr(toks[start].pos, toks.back().pos + toks.back().len - toks[start].pos));
    }
    return out;
}

void Session::executeScript(const std::string &script)
{
    for (const std::string &stmt : splitScript(script)) {
        execute(stmt);
    }
}

void Session::begin()
{
    if (backend_) {
        return backend_->begin();
    }
    Connection::Use use(*conn_);
    conn_->begin();
}
void Session::commit()
{
    if (backend_) {
        return backend_->commit();
    }
    Connection::Use use(*conn_);
    conn_->commit();
}
void Session::rollback()
{
    if (backend_) {
        return backend_->rollback();
    }
    Connection::Use use(*conn_);
    conn_->rollback();
}
bool Session::inTransaction() const
{
    if (backend_) {
        return backend_->inTransaction();
    }
    Connection::Use use(*conn_);
    return conn_->inTransaction();
}
std::string Session::user() const { return backend_ ? backend_->user() : conn_->user; }

void Session::setFault(const std::string &fragment, int code, const std::string &message, int times)
{
    if (backend_) {
        return backend_->setFault(fragment, code, message, times);
    }
    Connection::Use use(*conn_);
    conn_->faults.push_back({upperAscii(fragment), code, message, times});
}

void Session::clearFaults()
{
    if (backend_) {
        return backend_->clearFaults();
    }
    Connection::Use use(*conn_);
    conn_->faults.clear();
}
void Session::setClockOffset(double days)
{
    if (backend_) {
        return backend_->setClockOffset(days);
    }
    conn_->clockOffset = days;
}
void Session::setLockTimeout(int milliseconds)
{
    if (backend_) {
        return backend_->setLockTimeout(milliseconds);
    }
    Connection::Use use(*conn_);
    conn_->requireOpen();
    conn_->setLockTimeout(milliseconds);
}
double Session::clockOffset() const { return backend_ ? backend_->clockOffset() : conn_->clockOffset; }
void Session::interrupt()
{
    if (backend_) {
        return backend_->interrupt();
    }
    conn_->requestCancel();
}
void Session::releaseIdleReads()
{
    if (backend_) {
        return backend_->releaseIdleReads();
    }
    Connection::Use use(*conn_);
    // Inside a transaction the snapshot belongs to the transaction until it ends.
    if (conn_->isOpen() && !conn_->inTransaction()) {
        conn_->parkReads();
    }
}

Translation translateForTest(const std::string &oracleSql)
{
    const auto toks = sql::tokenize(oracleSql);
    sql::Catalog cat;
    cat.isTextColumn = [](const std::string &) { return false; };
    cat.routine = [](const std::string &) -> const sql::RoutineInfo * { return nullptr; };
    const sql::Result r = sql::translate(oracleSql, toks, 0, toks.size(), cat);
    return {r.sql, r.params};
}

void createDatabase(const std::string &path, const CreateOptions &options)
{
    if (pg::isServerUri(path)) {
        return pg::createDatabase(path, options);
    }
    if (QFile::exists(QString::fromStdString(path))) {
        throw Error::ora(1501, "CREATE DATABASE failed: " + path + " already exists");
    }
    if (options.password.empty()) {
        throw Error::ora(988, "missing or invalid password(s)");
    }
    auto conn = std::make_shared<Connection>(path, true);
    conn->user = "SYS";
    conn->isDba = true;
    Connection::registerConnection(conn);
    std::shared_ptr<Session> s(new Session(conn, true));
    try {
        // One transaction: a failing script leaves no half-made database behind.
        conn->execInternal("PRAGMA journal_mode = DELETE");
        conn->begin();
        conn->execInternal("CREATE TABLE \"KORVA$SEQUENCE\" (NAME TEXT PRIMARY KEY, LAST_NUMBER INTEGER NOT NULL, "
                           "INCREMENT_BY INTEGER NOT NULL)");
        for (const SetupScript &script : setupScripts(options.demo)) {
            try {
                s->executeScript(script.text);
            } catch (const Error &e) {
                throw inScript(e, script.file, e.statement());
            }
        }
        // After the demo's rows: the history starts with the first change made to them.
        installHistoryTriggers(*conn);
        const std::string role = "KORVA_USER";
        s->execute("CREATE ROLE " + role);
        s->execute("CREATE ROLE DBA");
        if (!options.rolePassword.empty()) {
            conn->execInternal("UPDATE \"SYS.USER$\" SET PASSWORD = ?1 WHERE NAME = ?2 AND \"TYPE#\" = 0",
                               {Value::text(hashPassword(options.rolePassword)), Value::text(role)});
        }
        // The passwords never pass through a statement's text; the set-up user is the administrator.
        s->execute("CREATE USER " + sql::quoteIdent(options.user));
        conn->execInternal("UPDATE \"SYS.USER$\" SET PASSWORD = ?1 WHERE NAME = ?2 AND \"TYPE#\" = 1",
                           {Value::text(hashPassword(options.password)), Value::text(upperAscii(options.user))});
        s->execute("GRANT " + role + " TO " + sql::quoteIdent(options.user));
        s->execute("GRANT DBA TO " + sql::quoteIdent(options.user));
        conn->commit();
        conn->execInternal("PRAGMA journal_mode = WAL");
    } catch (...) {
        conn->rollback();
        s->close();
        QFile::remove(QString::fromStdString(path));
        throw;
    }
    s->close();
}

std::shared_ptr<Session> Session::create(const std::string &path, const std::string &user, const std::string &password)
{
    CreateOptions o;
    o.user = user;
    o.password = password;
    createDatabase(path, o);
    return open({path, user, password});
}

}  // namespace korva::db
