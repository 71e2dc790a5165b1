// Sessions on a PostgreSQL server through libpq. Statements arrive in the host's Oracle dialect
// and are translated (pgtranslate.cpp); what the server reports comes back as Oracle's error.
//
// Oracle undoes only the failing statement, PostgreSQL the whole transaction: inside a
// transaction each statement runs under a savepoint that a failure rolls back to.
//
// A query is read in blocks through a server cursor, so the first rows of a large list arrive
// without the server sending the rest. A cursor lives in a transaction: outside the user's own,
// the backend opens a read transaction of its own that the user never sees (inTransaction() is
// false in it), ended when its last cursor is done, before a write, and by releaseIdleReads().
// Cursors do not outlive their transaction: when it ends with rows still to read, the query is
// "parked" as on the embedded engine, and its next fetch runs it again with the same binds and
// moves over the rows already received.
#include "backend.h"
#include "../setup.h"


#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace korva::db::pg {

namespace {

std::string upperAscii(std::string s)
{
    for (char &c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string lowerAscii(std::string s)
{
    for (char &c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}


// The word after `"` in a server message: relation "x" does not exist -> x.
std::string quotedInMessage(const std::string &msg)
{
    const size_t a = msg.find('"');
    const size_t b = a == std::string::npos ? a : msg.find('"', a + 1);
    return b == std::string::npos ? std::string() : msg.substr(a + 1, b - a - 1);
}

std::string field(const PGresult *r, int code)
{
    const char *v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? v : "";
}

// Oracle's error for what the server reported.
Error oracleError(const PGresult *r, const std::string &fallbackMessage, const std::string &statement,
                  const Translation *tr)
{
    const std::string state = field(r, PG_DIAG_SQLSTATE);
    const std::string msg = r ? field(r, PG_DIAG_MESSAGE_PRIMARY) : fallbackMessage;
    const std::string schema = upperAscii(field(r, PG_DIAG_SCHEMA_NAME));
    const std::string constraint = upperAscii(field(r, PG_DIAG_CONSTRAINT_NAME));
    const std::string qualified = (schema.empty() ? "" : schema + ".") + constraint;
    auto ora = [&](int code, const std::string &text) { return Error::ora(code, text, statement); };
    // The server's routines raise Oracle's errors as they are.
    if (state == "P0001" && msg.rfind("ORA-", 0) == 0 && msg.size() > 9) {
        return Error(std::atoi(msg.c_str() + 4), msg, statement);
    }
    if (state == "42P01") {
        const std::string name = quotedInMessage(msg);
        if (tr && tr->usesSequence && !name.empty() && tr->sql.find("val('" + name + "')") != std::string::npos) {
            return ora(2289, "sequence does not exist");
        }
        return ora(942, "table or view does not exist");
    }
    if (state == "42704" && msg.rfind("index ", 0) == 0) {
        return ora(1418, "specified index does not exist");
    }
    if (state == "42703") {
        return ora(904, "\"" + upperAscii(quotedInMessage(msg)) + "\": invalid identifier");
    }
    if (state == "42883") {
        if (msg.rfind("operator", 0) == 0) {
            return ora(932, "inconsistent datatypes");
        }
        std::string name = msg.rfind("function ", 0) == 0 ? msg.substr(9) : msg;
        name = name.substr(0, name.find('('));
        return ora(904, "\"" + upperAscii(name) + "\": invalid identifier");
    }
    if (state == "23505") {
        return ora(1, "unique constraint (" + qualified + ") violated");
    }
    if (state == "23503") {
        if (msg.rfind("update or delete", 0) == 0) {
            return ora(2292, "integrity constraint (" + qualified + ") violated - child record found");
        }
        return ora(2291, "integrity constraint (" + qualified + ") violated - parent key not found");
    }
    if (state == "23502") {
        const std::string target = "(\"" + schema + "\".\"" + upperAscii(field(r, PG_DIAG_TABLE_NAME)) + "\".\""
                                   + upperAscii(field(r, PG_DIAG_COLUMN_NAME)) + "\")";
        if (upperAscii(statement).find("UPDATE") == 0) {
            return ora(1407, "cannot update " + target + " to NULL");
        }
        return ora(1400, "cannot insert NULL into " + target);
    }
    if (state == "23514") {
        return ora(2290, "check constraint (" + qualified + ") violated");
    }
    if (state == "22012") {
        return ora(1476, "divisor is equal to zero");
    }
    if (state == "22P02" || state == "22018") {
        if (msg.find("timestamp") != std::string::npos || msg.find("date") != std::string::npos) {
            return ora(1861, "literal does not match format string");
        }
        return ora(1722, "invalid number");
    }
    if (state == "22003") {
        return ora(1438, "value larger than specified precision allowed for this column");
    }
    if (state == "22001") {
        return ora(12899, "value too large for column");
    }
    if (state == "22008" || state == "22007") {
        if (msg.find("day") != std::string::npos) {
            return ora(1847, "day of month must be between 1 and last day of month");
        }
        if (state == "22008" || msg.find("month") != std::string::npos) {
            return ora(1843, "not a valid month");
        }
        return ora(1861, "literal does not match format string");
    }
    if (state == "42501" && msg.rfind("permission denied for function ", 0) == 0) {
        // A routine the user may not call is one it cannot see, as on the embedded engine.
        std::string quoted = "\"";
        for (char ch : upperAscii(msg.substr(31))) {
            quoted += ch == '.' ? std::string("\".\"") : std::string(1, ch);
        }
        return ora(904, quoted + "\": invalid identifier");
    }
    if (state == "42501") {
        return ora(1031, "insufficient privileges");
    }
    if (state == "42601") {
        return ora(933, "SQL command not properly ended");
    }
    if (state == "42804" || state == "42846" || state == "42P18") {
        return ora(932, "inconsistent datatypes");
    }
    if (state == "21000") {
        return ora(1427, "single-row subquery returns more than one row");
    }
    if (state == "57014") {
        return ora(1013, "user requested cancel of current operation");
    }
    if (state == "55P03") {
        return ora(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    }
    if (state == "40P01") {
        return ora(60, "deadlock detected while waiting for resource");
    }
    if (state == "40001") {
        return ora(8177, "can't serialize access for this transaction");
    }
    if (state == "42P07" || state == "42710") {
        return ora(955, "name is already used by an existing object");
    }
    if (state == "28P01" || state == "28000") {
        return ora(1017, "invalid username/password; logon denied");
    }
    if (state.rfind("08", 0) == 0 || (!r && state.empty())) {
        return ora(3113, "end-of-file on communication channel");
    }
    return ora(600, "internal error code, arguments: [" + state + "], [" + msg + "]");
}

// Oracle's text form of a number for a bind: the shortest text that reads back the same double.
std::string numberText(double d)
{
    if (!std::isfinite(d)) {
        throw Error::ora(1426, "numeric overflow");
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
              kTimestampTz = 1184, kNumeric = 1700;

Value numericValue(const char *text)
{
    std::string s = text;
    if (s.find_first_of("eE") == std::string::npos) {
        const size_t dot = s.find('.');
        if (dot != std::string::npos) {
            size_t end = s.find_last_not_of('0');
            if (end == dot) {
                s.resize(dot);
            }
        }
        if (s.find('.') == std::string::npos && s.size() <= 18) {
            return Value::integer(std::stoll(s));
        }
    }
    if (s == "NaN") {
        return {};
    }
    return Value::real(std::strtod(s.c_str(), nullptr));
}

Value resultValue(const PGresult *r, int row, int col, Oid type)
{
    if (PQgetisnull(r, row, col)) {
        return {};
    }
    const char *v = PQgetvalue(r, row, col);
    switch (type) {
    case kBool: return Value::integer(v[0] == 't' ? 1 : 0);
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return Value::integer(std::strtoll(v, nullptr, 10));
    case kFloat4:
    case kFloat8: return Value::real(std::strtod(v, nullptr));
    case kNumeric: return numericValue(v);
    case kDate:
    case kTimestamp:
    case kTimestampTz: {
        std::string t(v, std::min<size_t>(std::strlen(v), 19));
        if (t.size() == 10) {
            t += " 00:00:00";
        }
        if (auto d = parseCanonicalDate(t)) {
            return Value::date(*d);
        }
        return Value::text(v);
    }
    case kBytea: {
        size_t n = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &n);
        std::vector<unsigned char> bytes(raw, raw + n);
        PQfreemem(raw);
        return Value::blob(std::move(bytes));
    }
    default: return Value::text(v);
    }
}

ColumnInfo columnInfo(const PGresult *r, int col)
{
    ColumnInfo c;
    std::string name = PQfname(r, col);
    // Unquoted names come back folded to lower case; Oracle heads them in upper case.
    if (lowerAscii(name) == name) {
        name = upperAscii(name);
    }
    c.name = name;
    const Oid t = PQftype(r, col);
    const int mod = PQfmod(r, col);
    switch (t) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8: c.type = ValueType::Integer; break;
    case kFloat4:
    case kFloat8: c.type = ValueType::Double; break;
    case kNumeric:
        if (mod >= 4) {
            c.precision = ((mod - 4) >> 16) & 0xffff;
            c.scale = static_cast<std::int16_t>(((mod - 4) & 0x7ff) << 5) >> 5;
        }
        c.type = c.precision > 0 && c.scale == 0 ? ValueType::Integer : ValueType::Double;
        break;
    case kDate:
    case kTimestamp:
    case kTimestampTz: c.type = ValueType::Date; break;
    case kBytea: c.type = ValueType::Blob; break;
    default:
        c.type = ValueType::Text;
        if (mod >= 4) {
            c.size = mod - 4;
        }
        break;
    }
    return c;
}

struct Fault {
    std::string fragment;
    int code;
    std::string message;
    int times;
};

class Result {
public:
    explicit Result(PGresult *r = nullptr) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    Result(Result &&o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Result &operator=(Result &&o) noexcept
    {
        std::swap(r_, o.r_);
        return *this;
    }
    PGresult *get() const { return r_; }
    bool ok() const
    {
        const auto s = PQresultStatus(r_);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }

private:
    PGresult *r_;
};

std::mutex registryMutex;
std::map<Handle, std::weak_ptr<Backend>> &registry()
{
    static std::map<Handle, std::weak_ptr<Backend>> r;
    return r;
}
std::atomic<Handle> nextHandle{Handle(1) << 48};

class PgConnection;

// Binds as libpq takes them: text forms with the server types they stand for (none for a NULL;
// text for every untyped one when asked).
struct Params {
    Params(const std::vector<Value> &values, bool textForUntyped)
        : texts(values.size()), ptrs(values.size(), nullptr), types(values.size(), 0)
    {
        for (size_t k = 0; k < values.size(); ++k) {
            const Value &v = values[k];
            switch (v.type()) {
            case ValueType::Null: break;
            case ValueType::Integer:
                texts[k] = std::to_string(v.toInteger());
                types[k] = kInt8;
                break;
            case ValueType::Double:
                texts[k] = numberText(v.toDouble());
                types[k] = kNumeric;
                break;
            case ValueType::Date:
                texts[k] = canonicalDateText(v.toDayNumber());
                types[k] = kTimestamp;
                break;
            case ValueType::Text: texts[k] = v.textData(); break;
            case ValueType::Blob: {
                static const char hex[] = "0123456789abcdef";
                texts[k] = "\\x";
                for (unsigned char c : v.blobData()) {
                    texts[k] += hex[c >> 4];
                    texts[k] += hex[c & 15];
                }
                types[k] = kBytea;
                break;
            }
            }
            if (v.type() != ValueType::Null) {
                ptrs[k] = texts[k].c_str();
            }
            if (textForUntyped && types[k] == 0) {
                types[k] = kText;
            }
        }
    }
    int count() const { return static_cast<int>(ptrs.size()); }
    std::vector<std::string> texts;
    std::vector<const char *> ptrs;
    std::vector<Oid> types;
};

// Counts the statements on their way to the server, so that interrupt() cancels only then.
struct Running {
    std::atomic<int> &n;
    explicit Running(std::atomic<int> &r) : n(r) { n.fetch_add(1); }
    ~Running() { n.fetch_sub(1); }
};

class PgStatement final : public Statement {
public:
    PgStatement(std::shared_ptr<PgConnection> c, std::string text, Translation tr);
    ~PgStatement() override;
    const std::string &text() const override { return text_; }
    const std::vector<std::string> &paramNames() const override { return tr_.params; }
    void bind(const std::string &name, const Value &v) override
    {
        std::string n = upperAscii(name);
        if (!n.empty() && n[0] == ':') {
            n.erase(0, 1);
        }
        binds_[n] = v;
    }
    void clearBinds() override { binds_.clear(); }
    bool isQuery() const override { return tr_.kind == sql::Kind::Query; }
    void execute() override;
    const std::vector<ColumnInfo> &columns() const override { return columns_; }
    bool fetch() override;
    Value value(int column) const override
    {
        if (!result_.get() || row_ < 0 || row_ >= PQntuples(result_.get()) || column < 0
            || column >= PQnfields(result_.get())) {
            throw Error::ora(1002, "fetch out of sequence", text_);
        }
        return resultValue(result_.get(), row_, column, PQftype(result_.get(), column));
    }
    std::int64_t rowsAffected() const override { return affected_; }
    void close() override;

    // The transaction holding the cursor ends: the rows received stay readable, the next block
    // comes from the query run again.
    void park() { cursor_.clear(); }

private:
    void readBlock();
    void finishCursor();

    std::shared_ptr<PgConnection> conn_;
    std::string text_;
    Translation tr_;
    bool cursorQuery_ = false;  // read in blocks; a locking query is read whole, as a write runs
    std::map<std::string, Value> binds_;
    Result result_;  // the block being read (all rows when read whole)
    std::vector<ColumnInfo> columns_;
    int row_ = -1;
    std::int64_t affected_ = 0;
    // The execution read in blocks: its binds, the server cursor while its transaction lasts,
    // the rows received so far and whether the server sent the last.
    std::vector<Value> values_;
    bool textBinds_ = false;  // binds of no telling kind go as text (the server asked)
    std::string cursor_;
    std::int64_t received_ = 0;
    bool pending_ = false;  // rows remain on the server
};

class PgConnection final : public Backend, public std::enable_shared_from_this<PgConnection> {
public:
    PgConnection(PGconn *c, std::string user) : conn_(c), user_(std::move(user)), handle_(++nextHandle)
    {
        cancel_ = PQgetCancel(conn_);
    }
    ~PgConnection() override { close(); }

    std::recursive_mutex mutex;

    Handle handle() const override { return handle_; }
    bool isOpen() const override { return conn_ != nullptr; }
    void close() override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        parkAll();
        readTransaction_ = false;
        if (cancel_) {
            PQfreeCancel(cancel_);
            cancel_ = nullptr;
        }
        if (conn_) {
            PQfinish(conn_);
            conn_ = nullptr;
        }
    }
    void requireOpen() const
    {
        if (!conn_) {
            throw Error::ora(3114, "not connected to ORACLE");
        }
    }
    std::unique_ptr<Statement> prepare(const std::string &text) override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        requireOpen();
        return std::make_unique<PgStatement>(shared_from_this(), text, translate(text));
    }
    void begin() override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (readTransaction_) {
            // It has written nothing: the user's transaction goes on from it, its cursors open.
            readTransaction_ = false;
        } else if (!inTransaction()) {
            command("BEGIN");
        }
    }
    void commit() override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (inTransaction()) {
            parkAll();
            command("COMMIT");
        }
    }
    void rollback() override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (conn_ && inTransaction()) {
            parkAll();
            command("ROLLBACK");
        }
    }
    // The user's transaction: the backend's own read transaction does not count.
    bool inTransaction() const override { return serverTransaction() && !readTransaction_; }
    bool serverTransaction() const
    {
        return conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE && PQtransactionStatus(conn_) != PQTRANS_UNKNOWN;
    }
    void releaseIdleReads() override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        endReadTransaction();
    }

    // Before a statement that must run outside any transaction of the backend's own (a write
    // outside the user's transaction commits by itself; a lock taken outside it lasts the statement).
    void endReadTransaction()
    {
        if (readTransaction_) {
            parkAll();
            readTransaction_ = false;
            if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
                command("COMMIT");
            }
        }
    }
    std::string openCursor(PgStatement *st, bool beganHere)
    {
        readTransaction_ = readTransaction_ || beganHere;
        cursors_.insert(st);
        return "korva_c" + std::to_string(++cursorCount_);
    }
    // A cursor is done (all read, closed early or failed): its transaction ends with the last.
    void cursorDone(PgStatement *st, const std::string &name)
    {
        cursors_.erase(st);
        std::string text = name.empty() ? std::string() : "CLOSE " + name;
        if (readTransaction_ && cursors_.empty()) {
            readTransaction_ = false;
            text = "COMMIT";  // closes it too
        }
        if (!text.empty() && conn_ && PQstatus(conn_) == CONNECTION_OK) {
            command(text);
        }
    }
    void parkAll()
    {
        for (PgStatement *st : cursors_) {
            st->park();
        }
        cursors_.clear();
    }
    void setLockTimeout(int milliseconds) override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        requireOpen();
        // PostgreSQL reads 0 as "wait for ever"; Oracle's 0 is "do not wait".
        const int ms = std::max(1, milliseconds);
        run("SELECT set_config('lock_timeout', $1, false)", {Value::text(std::to_string(ms) + "ms")}, nullptr, "");
    }
    void interrupt() override
    {
        if (running_.load() > 0 && cancel_) {
            char err[256];
            PQcancel(cancel_, err, sizeof err);
        }
    }
    std::string user() const override { return user_; }
    void setFault(const std::string &fragment, int code, const std::string &message, int times) override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        faults_.push_back({upperAscii(fragment), code, message, times});
    }
    void clearFaults() override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        faults_.clear();
    }
    void setClockOffset(double days) override
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        clockOffset_ = days;
        if (conn_) {
            run("SELECT set_config('korva.clock_offset', $1, false)", {Value::text(numberText(days))}, nullptr, "");
        }
    }
    double clockOffset() const override { return clockOffset_; }

    void checkFault(const std::string &text, const std::string &translated)
    {
        const std::string a = upperAscii(text);
        const std::string b = upperAscii(translated);
        for (auto it = faults_.begin(); it != faults_.end(); ++it) {
            if (a.find(it->fragment) != std::string::npos || b.find(it->fragment) != std::string::npos) {
                const Error e = Error::ora(it->code, it->message, text);
                if (it->times > 0 && --it->times == 0) {
                    faults_.erase(it);
                }
                throw e;
            }
        }
    }

    void command(const std::string &sqlText)
    {
        requireOpen();
        Result r(PQexec(conn_, sqlText.c_str()));
        if (!r.ok()) {
            throw oracleError(r.get(), PQerrorMessage(conn_), sqlText, nullptr);
        }
    }

    // Runs one statement; inside a transaction under a savepoint, so that a failure undoes it
    // alone, as Oracle does.
    Result run(const std::string &sqlText, const std::vector<Value> &values, const Translation *tr,
               const std::string &oracleText, bool textBinds = false)
    {
        requireOpen();
        const bool savepoint = serverTransaction();
        if (savepoint && tr && (tr->kind == sql::Kind::Dml || tr->kind == sql::Kind::Query)) {
            return runUnderSavepoint(sqlText, values, *tr, oracleText, textBinds);
        }
        Params params(values, textBinds);
        if (savepoint) {
            command("SAVEPOINT korva_statement");
        }
        Result r;
        {
            Running running(running_);
            // Without binds the simple protocol: it also takes what may not run in a transaction
            // block (CREATE DATABASE).
            r = Result(values.empty() ? PQexec(conn_, sqlText.c_str())
                                      : PQexecParams(conn_, sqlText.c_str(), params.count(), params.types.data(),
                                                     params.ptrs.data(), nullptr, nullptr, 0));
        }
        if (!r.ok()) {
            const Error e = oracleError(r.get(), PQerrorMessage(conn_), oracleText.empty() ? sqlText : oracleText, tr);
            if (savepoint && conn_ && PQstatus(conn_) == CONNECTION_OK) {
                command("ROLLBACK TO SAVEPOINT korva_statement");
                command("RELEASE SAVEPOINT korva_statement");
            }
            std::vector<Value> again = values;
            if (bindsForRetry(field(r.get(), PG_DIAG_SQLSTATE), sqlText, again, textBinds)) {
                return run(sqlText, again, tr, oracleText, textBinds);
            }
            throw e;
        }
        if (savepoint) {
            command("RELEASE SAVEPOINT korva_statement");
        }
        return r;
    }

    // A statement of the user's in a transaction: the savepoint, the statement and the release
    // in one round trip; a failure rolls back to the savepoint.
    Result runUnderSavepoint(const std::string &sqlText, const std::vector<Value> &values, const Translation &tr,
                             const std::string &oracleText, bool textBinds)
    {
        auto results = pipeline({{"SAVEPOINT korva_statement"}, {sqlText, &values, textBinds}, {"RELEASE SAVEPOINT korva_statement"}});
        if (results[1].ok() && results[2].ok()) {
            return std::move(results[1]);
        }
        const PGresult *failed = results[0].ok() ? results[1].get() : results[0].get();
        const std::string state = field(failed, PG_DIAG_SQLSTATE);
        const Error e = oracleError(failed, PQerrorMessage(conn_), oracleText.empty() ? sqlText : oracleText, &tr);
        if (results[0].ok() && PQstatus(conn_) == CONNECTION_OK) {
            command("ROLLBACK TO SAVEPOINT korva_statement; RELEASE SAVEPOINT korva_statement");
        }
        std::vector<Value> again = values;
        if (bindsForRetry(state, sqlText, again, textBinds)) {
            return runUnderSavepoint(sqlText, again, tr, oracleText, textBinds);
        }
        throw e;
    }

    // Whether a statement that failed with the SQLSTATE runs again, with its binds changed: a
    // bind whose kind nothing in the statement tells goes as text, as Oracle takes it; a number
    // typed with the decimal comma goes with the point (commaBindsAsPoints).
    bool bindsForRetry(const std::string &state, const std::string &sqlText, std::vector<Value> &values, bool &textBinds)
    {
        if (state == "42P18" && !textBinds) {
            textBinds = true;
            return true;
        }
        return state == "22P02" && commaBindsAsPoints(sqlText, values);
    }

    // After SET_NLS_PARAMETERS a number typed as text has a decimal comma, which the server's
    // number input does not read: the text binds that a statement reads as numbers are written
    // with the point. Asked only after such a statement failed on a text it could not read, so
    // the statements that succeed pay nothing; a text bind read as text is never touched.
    // Returns whether a bind changed.
    bool commaBindsAsPoints(const std::string &sqlText, std::vector<Value> &values)
    {
        auto commaNumber = [](const std::string &t) {
            size_t i = t.find_first_not_of(' ');
            if (i == std::string::npos) {
                return false;
            }
            i += (t[i] == '+' || t[i] == '-') ? 1 : 0;
            const size_t comma = t.find(',', i);
            const size_t end = t.find_last_not_of(' ') + 1;
            if (comma == std::string::npos || comma + 1 >= end) {
                return false;
            }
            for (size_t k = i; k < end; ++k) {
                if (k != comma && !std::isdigit(static_cast<unsigned char>(t[k]))) {
                    return false;
                }
            }
            return true;
        };
        bool any = false;
        for (const Value &v : values) {
            any = any || (v.type() == ValueType::Text && commaNumber(v.textData()));
        }
        if (!any || !conn_ || PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            return false;
        }
        Result separator(PQexec(conn_, "SELECT pg_catalog.left(korva_pg.nls_numeric(), 1)"));
        if (!separator.ok() || PQntuples(separator.get()) != 1 || std::strcmp(PQgetvalue(separator.get(), 0, 0), ",") != 0) {
            return false;
        }
        Params params(values, false);
        Result prepared(PQprepare(conn_, "", sqlText.c_str(), params.count(), params.types.data()));
        if (!prepared.ok()) {
            return false;
        }
        Result described(PQdescribePrepared(conn_, ""));
        if (!described.ok()) {
            return false;
        }
        bool changed = false;
        for (int k = 0; k < params.count() && k < PQnparams(described.get()); ++k) {
            const Oid type = PQparamtype(described.get(), k);
            const bool number = type == kNumeric || type == kInt8 || type == kInt2 || type == kInt4 || type == kFloat4
                || type == kFloat8;
            Value &v = values[static_cast<size_t>(k)];
            if (number && v.type() == ValueType::Text && commaNumber(v.textData())) {
                std::string t = v.textData();
                t[t.find(',')] = '.';
                v = Value::text(t);
                changed = true;
            }
        }
        return changed;
    }

    // Commands sent together and answered together (libpq's pipeline mode): one round trip.
    // A command after a failed one is not run and comes back PGRES_PIPELINE_ABORTED.
    struct Command {
        std::string text;
        const std::vector<Value> *values = nullptr;
        bool textBinds = false;
    };
    std::vector<Result> pipeline(const std::vector<Command> &commands)
    {
        requireOpen();
        Running running(running_);
        if (PQenterPipelineMode(conn_) != 1) {
            throw oracleError(nullptr, PQerrorMessage(conn_), commands.front().text, nullptr);
        }
        std::vector<Result> results;
        bool sent = true;
        for (const Command &c : commands) {
            static const std::vector<Value> none;
            Params p(c.values ? *c.values : none, c.textBinds);
            if (PQsendQueryParams(conn_, c.text.c_str(), p.count(), p.types.data(), p.ptrs.data(), nullptr, nullptr, 0)
                != 1) {
                sent = false;
                break;
            }
        }
        if (sent && PQpipelineSync(conn_) == 1) {
            for (size_t k = 0; k < commands.size(); ++k) {
                results.emplace_back(PQgetResult(conn_));
                // Each command's results end with a null.
                while (PGresult *extra = PQgetResult(conn_)) {
                    PQclear(extra);
                }
            }
            // The sync's own result.
            while (PGresult *r = PQgetResult(conn_)) {
                const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (sync) {
                    break;
                }
            }
        } else {
            sent = false;
        }
        const std::string failure = sent ? std::string() : PQerrorMessage(conn_);
        PQexitPipelineMode(conn_);
        if (!sent) {
            throw oracleError(nullptr, failure, commands.front().text, nullptr);
        }
        return results;
    }

    PGconn *raw() const { return conn_; }

private:
    PGconn *conn_;
    PGcancel *cancel_ = nullptr;
    std::string user_;
    Handle handle_;
    std::atomic<int> running_{0};
    std::vector<Fault> faults_;
    double clockOffset_ = 0;
    bool readTransaction_ = false;       // the server's transaction is the backend's own
    std::set<PgStatement *> cursors_;    // statements whose cursor is open in it
    std::uint64_t cursorCount_ = 0;
};

// The statements of `BEGIN s1; s2; ... END;` when the block holds nothing but statements.
// One step of a block the server runs statement by statement: a statement or routine call, or a
// cursor loop `FOR r IN (query) LOOP statements END LOOP;` whose statements read the row's
// columns as r.COLUMN.
struct BlockStep {
    std::string statement;
    std::string record;  // the loop's record name, upper-case; empty for a plain statement
    std::string query;
    std::vector<std::string> body;
};

bool controlWord(const sql::Token &t)
{
    return t.is("BEGIN") || t.is("DECLARE") || t.is("IF") || t.is("LOOP") || t.is("FOR") || t.is("WHILE")
           || t.is("EXCEPTION") || t.is(":=");
}

// The steps of a block of statements, routine calls and cursor loops (not nested); empty when the
// block holds anything else.
std::vector<BlockStep> blockSteps(const std::string &text)
{
    const auto toks = sql::tokenize(text);
    if (toks.size() < 3 || !toks[0].is("BEGIN")) {
        return {};
    }
    size_t last = toks.size();
    while (last > 0 && toks[last - 1].is(";")) {
        --last;
    }
    if (last == 0 || !toks[last - 1].is("END")) {
        return {};
    }
    --last;  // the block's END
    auto span = [&](size_t from, size_t to) {  // source text of toks[from, to)
        return text.substr(toks[from].pos, toks[to - 1].pos + toks[to - 1].len - toks[from].pos);
    };
    std::vector<BlockStep> out;
    size_t k = 1;
    while (k < last) {
        if (toks[k].is(";")) {
            ++k;
            continue;
        }
        if (toks[k].is("FOR")) {
            if (k + 3 >= last || toks[k + 1].kind != sql::Tk::Ident || !toks[k + 2].is("IN") || !toks[k + 3].is("(")) {
                return {};
            }
            size_t close = k + 4;
            for (int depth = 1; close < last; ++close) {
                depth += toks[close].is("(") ? 1 : toks[close].is(")") ? -1 : 0;
                if (depth == 0) {
                    break;
                }
            }
            if (close + 1 >= last || close == k + 4 || !toks[close + 1].is("LOOP")) {
                return {};
            }
            BlockStep loop;
            loop.record = toks[k + 1].text;
            loop.query = span(k + 4, close);
            size_t j = close + 2;
            size_t start = j;
            for (; j < last && !(toks[j].is("END") && j + 1 < last && toks[j + 1].is("LOOP")); ++j) {
                if (controlWord(toks[j])) {
                    return {};
                }
                if (toks[j].is(";")) {
                    if (j > start) {
                        loop.body.push_back(span(start, j));
                    }
                    start = j + 1;
                }
            }
            if (j >= last || j > start) {  // no END LOOP, or a statement without its ';'
                return {};
            }
            out.push_back(std::move(loop));
            k = j + 2;
            continue;
        }
        size_t j = k;
        for (; j < last && !toks[j].is(";"); ++j) {
            if (controlWord(toks[j])) {
                return {};
            }
        }
        BlockStep step;
        step.statement = span(k, j);
        out.push_back(std::move(step));
        k = j;
    }
    return out;
}

// A loop statement with each RECORD.COLUMN made a bind named after the column.
std::string withRecordBinds(const std::string &statement, const std::string &record)
{
    const auto toks = sql::tokenize(statement);
    std::string out;
    size_t copied = 0;
    for (size_t k = 0; k + 2 < toks.size(); ++k) {
        if (toks[k].kind == sql::Tk::Ident && toks[k].text == record && toks[k + 1].is(".")
            && toks[k + 2].kind == sql::Tk::Ident) {
            out += statement.substr(copied, toks[k].pos - copied) + ":KORVA_LOOP_" + toks[k + 2].text;
            copied = toks[k + 2].pos + toks[k + 2].len;
            k += 2;
        }
    }
    return out + statement.substr(copied);
}

// Rows a block asks for: few first, for the first page of a list; then more at a time.
constexpr int kFirstBlock = 50;
constexpr int kNextBlock = 1000;

bool locksRows(const std::string &oracleText)
{
    const auto toks = sql::tokenize(oracleText);
    for (size_t k = 0; k + 1 < toks.size(); ++k) {
        if (toks[k].is("FOR") && toks[k + 1].is("UPDATE")) {
            return true;
        }
    }
    return false;
}

PgStatement::PgStatement(std::shared_ptr<PgConnection> c, std::string text, Translation tr)
    : conn_(std::move(c)), text_(std::move(text)), tr_(std::move(tr))
{
    cursorQuery_ = tr_.kind == sql::Kind::Query && !locksRows(text_);
}

PgStatement::~PgStatement()
{
    try {
        close();
    } catch (const std::exception &) {
        // The connection is gone or failing: the server ends the cursor with it.
    }
}

void PgStatement::close()
{
    std::lock_guard<std::recursive_mutex> lock(conn_->mutex);
    result_ = Result();
    row_ = -1;
    if (pending_) {
        finishCursor();
    }
}

// The cursor is not needed any more: closed, and the backend's read transaction ended with the
// last one.
void PgStatement::finishCursor()
{
    pending_ = false;
    const std::string name = std::move(cursor_);
    cursor_.clear();
    if (conn_->isOpen()) {
        conn_->cursorDone(this, name);
    }
}

// The next block of rows: from the open cursor, or from the query declared again (first run, or
// parked) and moved past the rows already received. Every step under a savepoint, in one round
// trip, so a failure undoes only itself.
void PgStatement::readBlock()
{
    const bool declare = cursor_.empty();
    const bool begin = declare && !conn_->serverTransaction();
    const int block = received_ == 0 ? kFirstBlock : kNextBlock;
    std::string name = cursor_;
    if (declare) {
        name = conn_->openCursor(this, begin);
    }
    std::vector<PgConnection::Command> commands;
    if (begin) {
        commands.push_back({"BEGIN"});
    }
    commands.push_back({"SAVEPOINT korva_statement"});
    if (declare) {
        commands.push_back({"DECLARE " + name + " NO SCROLL CURSOR FOR " + tr_.sql, &values_, textBinds_});
        if (received_ > 0) {
            commands.push_back({"MOVE FORWARD " + std::to_string(received_) + " FROM " + name});
        }
    }
    commands.push_back({"FETCH " + std::to_string(block) + " FROM " + name});
    commands.push_back({"RELEASE SAVEPOINT korva_statement"});
    std::vector<Result> results;
    try {
        results = conn_->pipeline(commands);
    } catch (...) {
        cursor_ = name;
        try {
            finishCursor();
        } catch (const Error &) {
            // The connection failed: what it held went with it.
        }
        throw;
    }
    const size_t fetchAt = commands.size() - 2;
    for (size_t k = 0; k < results.size(); ++k) {
        if (results[k].ok()) {
            continue;
        }
        const std::string state = field(results[k].get(), PG_DIAG_SQLSTATE);
        const Error e = oracleError(results[k].get(), PQerrorMessage(conn_->raw()), text_, &tr_);
        if (!(begin && k == 0) && PQstatus(conn_->raw()) == CONNECTION_OK) {
            conn_->command("ROLLBACK TO SAVEPOINT korva_statement; RELEASE SAVEPOINT korva_statement");
        }
        // The failed cursor (or none) is not the server's any more once its transaction moves on.
        cursor_.clear();
        finishCursor();
        if (declare && conn_->bindsForRetry(state, tr_.sql, values_, textBinds_)) {
            pending_ = true;
            readBlock();
            return;
        }
        throw e;
    }
    cursor_ = name;
    result_ = std::move(results[fetchAt]);
    row_ = -1;
    const int rows = PQntuples(result_.get());
    received_ += rows;
    if (columns_.empty()) {
        for (int c = 0; c < PQnfields(result_.get()); ++c) {
            columns_.push_back(columnInfo(result_.get(), c));
        }
    }
    if (rows < block) {
        finishCursor();
    }
}

bool PgStatement::fetch()
{
    std::lock_guard<std::recursive_mutex> lock(conn_->mutex);
    if (result_.get() && row_ + 1 < PQntuples(result_.get())) {
        ++row_;
        return true;
    }
    if (!pending_) {
        row_ = result_.get() ? PQntuples(result_.get()) : 0;
        return false;
    }
    conn_->requireOpen();
    readBlock();
    if (PQntuples(result_.get()) == 0) {
        return false;
    }
    row_ = 0;
    return true;
}

void PgStatement::execute()
{
    std::lock_guard<std::recursive_mutex> lock(conn_->mutex);
    conn_->requireOpen();
    close();
    columns_.clear();
    affected_ = 0;
    received_ = 0;
    conn_->checkFault(text_, tr_.sql);
    std::vector<Value> values;
    values.reserve(tr_.params.size());
    for (const auto &name : tr_.params) {
        auto it = binds_.find(name);
        if (it == binds_.end()) {
            throw Error::ora(1008, "not all variables bound", text_);
        }
        values.push_back(it->second);
    }
    switch (tr_.kind) {
    case sql::Kind::Empty: throw Error::ora(900, "invalid SQL statement", text_);
    case sql::Kind::Transaction:
        if (upperAscii(text_).find("COMMIT") == 0) {
            conn_->commit();
        } else {
            conn_->rollback();
        }
        return;
    case sql::Kind::Session: return;  // NLS settings: the server's formats are fixed (ISO)
    case sql::Kind::SetRole: {
        const auto toks = sql::tokenize(text_);
        if (toks.size() >= 3 && toks[2].is("NONE")) {
            conn_->command("RESET ROLE");
            return;
        }
        if (toks.size() < 3) {
            throw Error::ora(1919, "role does not exist", text_);
        }
        const std::string role = toks[2].text;
        std::string password;
        for (size_t k = 3; k + 2 < toks.size(); ++k) {
            if (toks[k].is("IDENTIFIED") && toks[k + 1].is("BY")) {
                const auto &p = toks[k + 2];
                password = p.kind == sql::Tk::Bind ? binds_[p.text].toText() : p.text;
                break;
            }
        }
        // The statement as it may be shown: never the password.
        const std::string masked = "SET ROLE " + role + " IDENTIFIED BY ***";
        Result ok = conn_->run("SELECT korva_pg.role_password_ok($1, $2)", {Value::text(role), Value::text(password)},
                               nullptr, masked);
        if (PQntuples(ok.get()) != 1 || std::strcmp(PQgetvalue(ok.get(), 0, 0), "t") != 0) {
            throw Error::ora(1979, "missing or invalid password for role '" + role + "'", masked);
        }
        conn_->command("SET ROLE " + sql::quoteIdent(lowerAscii(role)));
        return;
    }
    case sql::Kind::Block: {
        const auto steps = blockSteps(text_);
        if (steps.empty()) {
            throw Error::ora(6550, "line 1, column 1:\nPLS-00103: this block is not supported on this server yet", text_);
        }
        const bool own = !conn_->inTransaction();
        if (own) {
            conn_->begin();
        }
        // A statement of the block with the block's binds and, inside a loop, the row's columns.
        auto run = [&](const std::string &stmtText, const std::map<std::string, Value> &row, bool call) {
            Translation inner = translate(stmtText);
            if (call && inner.kind != sql::Kind::Dml && inner.kind != sql::Kind::Query) {
                // A routine call: a function of the server's schema.
                inner = translate("SELECT " + stmtText + (stmtText.find('(') == std::string::npos ? "()" : "") + " FROM DUAL");
            }
            std::vector<Value> v;
            for (const auto &name : inner.params) {
                auto fromRow = row.find(name);
                auto it = binds_.find(name);
                if (fromRow != row.end()) {
                    v.push_back(fromRow->second);
                } else if (it != binds_.end()) {
                    v.push_back(it->second);
                } else {
                    throw Error::ora(1008, "not all variables bound", text_);
                }
            }
            try {
                return conn_->run(inner.sql, v, &inner, stmtText);
            } catch (const Error &e) {
                if (call && e.code() == 904) {
                    throw Error::ora(6550, "line 1, column 7:\nPLS-00201: identifier '" + upperAscii(stmtText.substr(0, stmtText.find('(')))
                                               + "' must be declared",
                                     text_);
                }
                throw;
            }
        };
        try {
            for (const BlockStep &step : steps) {
                if (step.record.empty()) {
                    Result r = run(step.statement, {}, true);
                    affected_ += std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
                    continue;
                }
                // The cursor's rows are read first: the loop's own writes do not change them.
                Result rows = run(step.query, {}, false);
                if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK) {
                    throw Error::ora(6550, "line 1, column 1:\nPLS-00103: a loop's cursor must be a query", text_);
                }
                std::vector<std::string> body;
                for (const auto &statement : step.body) {
                    body.push_back(withRecordBinds(statement, step.record));
                }
                for (int row = 0; row < PQntuples(rows.get()); ++row) {
                    std::map<std::string, Value> values;
                    for (int col = 0; col < PQnfields(rows.get()); ++col) {
                        values["KORVA_LOOP_" + upperAscii(PQfname(rows.get(), col))] =
                            resultValue(rows.get(), row, col, PQftype(rows.get(), col));
                    }
                    for (const auto &statement : body) {
                        Result r = run(statement, values, true);
                        affected_ += std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
                    }
                }
            }
        } catch (...) {
            if (own) {
                conn_->rollback();
            }
            throw;
        }
        if (own) {
            conn_->commit();
        }
        return;
    }
    case sql::Kind::Ddl:
        if (tr_.sql.empty()) {
            return;
        }
        [[fallthrough]];
    case sql::Kind::Query:
        if (cursorQuery_) {
            values_ = std::move(values);
            pending_ = true;
            readBlock();
            return;
        }
        [[fallthrough]];
    case sql::Kind::Dml: {
        if (!conn_->inTransaction()) {
            conn_->endReadTransaction();
        }
        result_ = conn_->run(tr_.sql, values, &tr_, text_);
        if (tr_.kind == sql::Kind::Query) {
            const int n = PQnfields(result_.get());
            for (int c = 0; c < n; ++c) {
                columns_.push_back(columnInfo(result_.get(), c));
            }
        } else {
            affected_ = std::strtoll(PQcmdTuples(result_.get()), nullptr, 10);
            result_ = Result();
        }
        return;
    }
    }
}

void ignoreNotice(void *, const char *) {}

PGconn *openServer(const std::string &uri, const std::string &oracleUser, const std::string &password)
{
    std::vector<const char *> keys = {"dbname"};
    std::vector<const char *> values = {uri.c_str()};
    // Oracle's user names are upper-case, the server's roles made from them lower-case.
    const std::string user = lowerAscii(oracleUser) == oracleUser || upperAscii(oracleUser) == oracleUser
                                 ? lowerAscii(oracleUser)
                                 : oracleUser;
    if (!user.empty()) {
        keys.push_back("user");
        values.push_back(user.c_str());
    }
    if (!password.empty()) {
        keys.push_back("password");
        values.push_back(password.c_str());
    }
    keys.push_back("application_name");
    values.push_back("korva");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn *c = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        const std::string msg = c ? PQerrorMessage(c) : "out of memory";
        if (c) {
            PQfinish(c);
        }
        if (msg.find("password authentication failed") != std::string::npos
            || msg.find("no password supplied") != std::string::npos
            || msg.find("does not exist") != std::string::npos) {
            throw Error::ora(1017, "invalid username/password; logon denied");
        }
        // libpq's own words name host and port but never the password.
        std::string firstLine = msg.substr(0, msg.find('\n'));
        throw Error::ora(12541, "TNS:no listener (" + displayUri(uri) + ": " + firstLine + ")");
    }
    // The server's notices (an object already there, ...) are not the user's business.
    PQsetNoticeProcessor(c, ignoreNotice, nullptr);
    return c;
}

// Session set-up: Oracle's names first (the helper schema, orafce's), the engine's lock wait.
void initSession(PGconn *c)
{
    Result r(PQexec(c, "SET search_path = korva_pg, oracle, pg_catalog, public; SET lock_timeout = '5s'; "
                       "SET datestyle = 'ISO, YMD'; SET intervalstyle = 'postgres'; "
                       "SELECT set_config('korva.clock_offset', '0', false)"));
    if (!r.ok()) {
        throw oracleError(r.get(), PQerrorMessage(c), "SET search_path", nullptr);
    }
}

}  // namespace

bool isServerUri(const std::string &text)
{
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

std::string displayUri(const std::string &uri)
{
    std::string out = uri;
    const size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        const size_t authorityEnd = out.find_first_of("/?", scheme + 3);
        const size_t at = out.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
        if (at != std::string::npos && at > scheme) {
            const size_t colon = out.find(':', scheme + 3);
            if (colon != std::string::npos && colon < at) {
                out.replace(colon + 1, at - colon - 1, "***");
            }
        }
    }
    // password=... among the parameters
    for (size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
        if (p > 0 && out[p - 1] != '?' && out[p - 1] != '&') {
            continue;
        }
        const size_t end = out.find('&', p);
        out.replace(p + 9, (end == std::string::npos ? out.size() : end) - p - 9, "***");
    }
    return out;
}

std::shared_ptr<Backend> connect(const ConnectSettings &settings)
{
    PGconn *c = openServer(settings.path, settings.user, settings.password);
    try {
        initSession(c);
        // The session's own key lists (see korva_pg.session_tables); a database set up before
        // them has none, and korva-host says it needs korva-sql --upgrade (missingUpgrades).
        Result r(PQexec(c, "DO $$ BEGIN IF to_regprocedure('korva_pg.session_tables()') IS NOT NULL THEN "
                           "PERFORM korva_pg.session_tables(); END IF; END $$"));
        if (!r.ok()) {
            throw oracleError(r.get(), PQerrorMessage(c), "korva_pg.session_tables", nullptr);
        }
    } catch (...) {
        PQfinish(c);
        throw;
    }
    auto conn = std::make_shared<PgConnection>(c, upperAscii(PQuser(c)));
    std::lock_guard<std::mutex> lock(registryMutex);
    registry()[conn->handle()] = conn;
    return conn;
}

std::shared_ptr<Backend> find(Handle handle)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry().find(handle);
    return it == registry().end() ? nullptr : it->second.lock();
}

namespace {

// Oracle behaviour that neither PostgreSQL nor orafce gives, installed once per database. The
// operators in korva_pg come before pg_catalog's in every session's search path, so they take
// the place of the built-in ones of the same argument types.
const char *const kHelperSchema = R"SQL(
-- || ignores NULL: korva_pg.cat, with the other functions of numbers as text (helperFunctions).
CREATE OPERATOR korva_pg.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = korva_pg.cat);
CREATE OPERATOR korva_pg.|| (LEFTARG = text, RIGHTARG = anynonarray, FUNCTION = korva_pg.cat);
CREATE OPERATOR korva_pg.|| (LEFTARG = anynonarray, RIGHTARG = text, FUNCTION = korva_pg.cat);
-- / is real division, whatever the operands' kind.
CREATE FUNCTION korva_pg.div(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
  AS $$ SELECT pg_catalog.trim_scale(pg_catalog.numeric_div(a, b)) $$;
CREATE FUNCTION korva_pg.div(a integer, b integer) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
  AS $$ SELECT korva_pg.div(a::numeric, b::numeric) $$;
CREATE FUNCTION korva_pg.div(a bigint, b bigint) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT
  AS $$ SELECT korva_pg.div(a::numeric, b::numeric) $$;
CREATE OPERATOR korva_pg./ (LEFTARG = numeric, RIGHTARG = numeric, FUNCTION = korva_pg.div);
CREATE OPERATOR korva_pg./ (LEFTARG = integer, RIGHTARG = integer, FUNCTION = korva_pg.div);
CREATE OPERATOR korva_pg./ (LEFTARG = bigint, RIGHTARG = bigint, FUNCTION = korva_pg.div);
-- Oracle's two-argument REPLACE removes.
CREATE FUNCTION korva_pg.replace(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT pg_catalog.replace(a, b, '') $$;
CREATE FUNCTION korva_pg.hextoraw(h text) RETURNS bytea LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT pg_catalog.decode(h, 'hex') $$;
CREATE FUNCTION korva_pg.rawtohex(b bytea) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT pg_catalog.upper(pg_catalog.encode(b, 'hex')) $$;
-- SYSDATE: the local clock (moved by the session's test offset), to the second.
CREATE FUNCTION korva_pg.sysdate() RETURNS oracle.date LANGUAGE sql STABLE
  AS $$ SELECT pg_catalog.date_trunc('second', LOCALTIMESTAMP
       + pg_catalog.make_interval(secs => coalesce(nullif(pg_catalog.current_setting('korva.clock_offset', true), ''), '0')::numeric * 86400))::oracle.date $$;
-- Role passwords: bcrypt hashes that only the definer's function reads.
CREATE TABLE korva_pg.role_secret (role_name text PRIMARY KEY, hash text NOT NULL);
REVOKE ALL ON korva_pg.role_secret FROM PUBLIC;
CREATE FUNCTION korva_pg.role_password_ok(r text, p text) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, public
  AS $$ SELECT coalesce((SELECT hash = public.crypt(p, hash) FROM korva_pg.role_secret WHERE role_name = upper(r)), false) $$;
-- Oracle's user dictionary over the server's own roles: a user is a role that logs in, a grant
-- of a role is a membership; names as Oracle writes them. No password hash is ever in it, and
-- it shows no more than pg_roles already shows every user of the server.
CREATE SCHEMA sys;
CREATE VIEW sys."user$" AS
  SELECT r.oid::bigint::numeric AS "user#",
         (CASE WHEN r.rolname = pg_catalog.lower(r.rolname) THEN pg_catalog.upper(r.rolname) ELSE r.rolname::text END)::varchar(128) AS name,
         (CASE WHEN r.rolcanlogin THEN 1 ELSE 0 END)::numeric AS "type#",
         NULL::varchar(200) AS password, NULL::oracle.date AS ctime, NULL::oracle.date AS ptime, 0::numeric AS astatus
    FROM pg_catalog.pg_roles r WHERE r.rolname !~ '^pg_';
CREATE VIEW sys."sysauth$" AS
  SELECT m.member::bigint::numeric AS "grantee#", m.roleid::bigint::numeric AS "privilege#",
         pg_catalog.row_number() OVER (ORDER BY m.member, m.roleid)::numeric AS "sequence#",
         (CASE WHEN m.admin_option THEN 1 ELSE 0 END)::numeric AS "option$"
    FROM pg_catalog.pg_auth_members m;
GRANT USAGE ON SCHEMA sys TO PUBLIC;
GRANT SELECT ON sys."user$", sys."sysauth$" TO PUBLIC;
)SQL";

// A value as the history writes it, in the server's words for the form the embedded engine's
// triggers use (setup.cpp): the same text for the same change on either backend.
std::string historyValueText(const HistoryValueForm &form, const std::string &v)
{
    switch (form.kind) {
    case HistoryValueForm::Secret: return "CASE WHEN " + v + " IS NULL THEN NULL ELSE '********' END";
    case HistoryValueForm::Date:
        return "to_char(" + v + "::timestamp, 'DD/MM/YYYY') || CASE WHEN " + v + "::timestamp::time = '00:00:00' THEN '' "
               "ELSE to_char(" + v + "::timestamp, ' HH24:MI:SS') END";
    case HistoryValueForm::Decimals: {
        const std::string r = "round(abs(" + v + "), " + std::to_string(form.scale) + ")";
        return "CASE WHEN " + v + " IS NULL THEN NULL ELSE CASE WHEN " + v + " < 0 THEN '-' ELSE '' END"
               " || replace(to_char(trunc(" + r + "), 'FM999,999,999,999,999,999,999,999,999,999,999,999,990'), ',', '.')"
               " || ',' || split_part(" + r + "::text, '.', 2) END";
    }
    case HistoryValueForm::Number:
        // A fraction to 15 significant digits: the embedded engine keeps it as a double and
        // writes it as SQLite does.
        return "replace(trim_scale(CASE WHEN " + v + " = trunc(" + v + ") THEN " + v + " ELSE round(" + v + ", 14 - floor(log(abs("
               + v + ")))::int) END)::text, '.', ',')";
    case HistoryValueForm::Text: break;
    }
    return v + "::text";
}

std::string sqlString(const std::string &text)
{
    std::string out = "'";
    for (char ch : text) {
        out += ch;
        if (ch == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

// The history of the companies' parameters on the server: one row trigger whose function runs
// with its owner's (the set-up user's) rights, so that it writes the history the application
// role may only read; the user is the session's login (as USER gives it), the time SYSDATE's.
// Its column list is the table's as set up, read from the catalogue.
void installHistoryTrigger(PgConnection &conn)
{
    const std::string audited = lowerAscii(kAuditedTable);
    Result cols = conn.run("SELECT a.attname, pg_catalog.upper(pg_catalog.format_type(a.atttypid, a.atttypmod)) "
                           "FROM pg_catalog.pg_attribute a WHERE a.attrelid = $1::regclass AND a.attnum > 0 "
                           "AND NOT a.attisdropped ORDER BY a.attnum",
                           {Value::text(audited)}, nullptr, "SELECT the columns of " + std::string(kAuditedTable));
    std::string updated, inserted, deleted;
    for (int i = 0; i < PQntuples(cols.get()); ++i) {
        const std::string name = upperAscii(PQgetvalue(cols.get(), i, 0));
        std::string type = PQgetvalue(cols.get(), i, 1);
        // The declared Oracle type the column was set up from (see translateSchemaStatement).
        if (type.rfind("NUMERIC", 0) == 0) {
            type = "NUMBER" + type.substr(7);
        } else if (type == "ORACLE.DATE" || type == "DATE" || type.rfind("TIMESTAMP", 0) == 0) {
            type = "DATE";
        }
        const auto form = historyValueForm(name, type);
        if (!form) {
            continue;
        }
        std::string quoted = "\"";
        for (char ch : lowerAscii(name)) {
            quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        }
        quoted += '"';
        const std::string before = historyValueText(*form, "OLD." + quoted);
        const std::string after = historyValueText(*form, "NEW." + quoted);
        // A secret's text is never compared: any change of it counts.
        const std::string changed = form->kind == HistoryValueForm::Secret
                                        ? "OLD." + quoted + " IS DISTINCT FROM NEW." + quoted
                                        : "(" + before + ") IS DISTINCT FROM (" + after + ")";
        const std::string head = std::string(updated.empty() ? "" : ", ") + "(" + std::to_string(i) + ", " + sqlString(name) + ", ";
        updated += head + before + ", " + after + ", " + changed + ")";
        inserted += head + after + ")";
        deleted += head + before + ")";
    }
    // An update's rows come last column first, as the embedded engine's column triggers write
    // them (the newest trigger fires first); an insertion's and a deletion's in the table's order.
    const std::string history = lowerAscii(kHistoryTable);
    const std::string into = "INSERT INTO " + history + " (codigo_empresa, coluna, valor_anterior, valor_novo, usuario, data_hora) ";
    conn.command("CREATE FUNCTION korva_pg.hist_parametro_materiais() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER\n"
                 "  SET search_path = pg_catalog\n"
                 "AS $fn$\nDECLARE\n  u text := upper(session_user);\n  t oracle.date := korva_pg.sysdate();\nBEGIN\n"
                 "  IF TG_OP = 'UPDATE' THEN\n    " + into + "SELECT NEW.codigo_empresa, v.c, v.a, v.n, u, t FROM (VALUES "
                 + updated + ") v(o, c, a, n, ch) WHERE v.ch ORDER BY v.o DESC;\n"
                 "  ELSIF TG_OP = 'INSERT' THEN\n    " + into + "SELECT NEW.codigo_empresa, v.c, NULL, v.x, u, t FROM (VALUES "
                 + inserted + ") v(o, c, x) WHERE v.x IS NOT NULL ORDER BY v.o;\n"
                 "  ELSE\n    " + into + "SELECT OLD.codigo_empresa, v.c, v.x, NULL, u, t FROM (VALUES "
                 + deleted + ") v(o, c, x) WHERE v.x IS NOT NULL ORDER BY v.o;\n"
                 "  END IF;\n  RETURN NULL;\nEND\n$fn$");
    conn.command("REVOKE ALL ON FUNCTION korva_pg.hist_parametro_materiais() FROM PUBLIC");
    conn.command("CREATE TRIGGER hist_parametro_materiais AFTER INSERT OR UPDATE OR DELETE ON " + audited
                 + " FOR EACH ROW EXECUTE FUNCTION korva_pg.hist_parametro_materiais()");
    // Only that trigger (its function runs as the history's owner) and the administrator write
    // the history. A privilege revoked from the application role would not do: the server's SET
    // ROLE replaces the login's own rights, and the administrator's session enables the role as
    // every session of the host does, where Oracle (and the embedded engine) keep the login's
    // own. So the guard asks whether the login itself, not a role, holds the right.
    conn.command("CREATE FUNCTION korva_pg.hist_parametro_materiais_guard() RETURNS trigger LANGUAGE plpgsql\n"
                 "  SET search_path = pg_catalog\n"
                 "AS $fn$\nBEGIN\n"
                 "  IF current_user <> (SELECT r.rolname FROM pg_class c JOIN pg_roles r ON r.oid = c.relowner WHERE c.oid = TG_RELID)\n"
                 "     AND NOT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)\n"
                 "     AND NOT EXISTS (SELECT 1 FROM pg_class c, aclexplode(c.relacl) a\n"
                 "                      WHERE c.oid = TG_RELID AND a.privilege_type = TG_OP\n"
                 "                        AND a.grantee = (SELECT oid FROM pg_roles WHERE rolname = session_user)) THEN\n"
                 "    RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = 'permission denied for table ' || TG_TABLE_NAME;\n"
                 "  END IF;\n  RETURN NULL;\nEND\n$fn$");
    conn.command("CREATE TRIGGER hist_parametro_materiais_guard BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE ON "
                 + lowerAscii(kHistoryTable) + " FOR EACH STATEMENT EXECUTE FUNCTION korva_pg.hist_parametro_materiais_guard()");
}

// The roles that hold rights on the module's tables as set up (the application role and the
// administrator login), quoted.
std::vector<std::string> moduleGrantees(PgConnection &conn)
{
    Result r = conn.run("SELECT DISTINCT pg_catalog.quote_ident(pg_catalog.pg_get_userbyid(a.grantee)) "
                        "FROM pg_catalog.pg_class c, pg_catalog.aclexplode(c.relacl) a "
                        "WHERE c.oid = 'korva.clausula_in'::regclass AND a.grantee <> c.relowner AND a.grantee <> 0",
                        {}, nullptr, "SELECT the grantees of KORVA.CLAUSULA_IN");
    std::vector<std::string> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        out.push_back(PQgetvalue(r.get(), i, 0));
    }
    return out;
}

// Calling a host routine is a right of whoever reaches the module's tables, as on the embedded
// engine (the application role enabled, or the administrator): the routines run with their
// owner's rights and change those tables. The error text alone stays everyone's: it explains a
// refused SET ROLE. The schemas' names are no secret (the catalogue shows them to everyone), and
// every object in them keeps its own rights; with them a routine out of reach is refused as
// such (ORA-00904, PLS-00201) rather than as a schema out of reach.
void grantRoutineRights(PgConnection &conn)
{
    const std::vector<std::string> holders = moduleGrantees(conn);
    for (const std::string &schema : sql::hostSchemas()) {
        const std::string s = lowerAscii(schema);
        conn.command("GRANT USAGE ON SCHEMA " + s + " TO PUBLIC");
        conn.command("REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA " + s + " FROM PUBLIC");
        for (const std::string &holder : holders) {
            conn.command("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA " + s + " TO " + holder);
        }
    }
    conn.command("GRANT EXECUTE ON FUNCTION korva.\"pkg_erro.mensagem_erro\"(text) TO PUBLIC");
}

// A word index of the schema scripts (INDEXTYPE IS CTXSYS.CONTEXT) and its server statement.
struct WordIndex {
    std::string schema;  // as the server names them
    std::string name;
    std::string statement;
};

std::vector<WordIndex> wordIndexes()
{
    std::vector<WordIndex> out;
    for (const SetupScript &script : setupScripts(false)) {
        for (const std::string &stmt : splitScript(script.text)) {
            const auto toks = sql::tokenize(stmt);
            const bool index = toks.size() > 5 && toks[0].is("CREATE") && toks[1].is("INDEX") && toks[3].is(".");
            if (index && std::any_of(toks.begin(), toks.end(), [](const sql::Token &t) { return t.is("INDEXTYPE"); })) {
                out.push_back({lowerAscii(toks[2].text), lowerAscii(toks[4].text), translateSchemaStatement(stmt)});
            }
        }
    }
    return out;
}

// Whether the index is there as the set-up makes it now (a trigram GIN index, not a plain one).
bool wordIndexCurrent(PGconn *c, const WordIndex &index)
{
    const char *values[] = {index.schema.c_str(), index.name.c_str()};
    Result r(PQexecParams(c, "SELECT 1 FROM pg_catalog.pg_indexes WHERE schemaname = $1 AND indexname = $2 "
                             "AND indexdef LIKE '%USING gin%gin_trgm_ops%'",
                          2, nullptr, values, nullptr, nullptr, 0));
    return r.ok() && PQntuples(r.get()) == 1;
}

}  // namespace

void createDatabase(const std::string &uri, const CreateOptions &options)
{
    if (options.password.empty()) {
        throw Error::ora(988, "missing or invalid password(s)");
    }
    // The URI's own user sets up: it must be allowed to create roles.
    PGconn *raw = openServer(uri, "", "");
    auto conn = std::make_shared<PgConnection>(raw, upperAscii(PQuser(raw)));
    {
        Result exists(PQexec(raw, "SELECT 1 FROM pg_namespace WHERE nspname = 'korva'"));
        if (exists.ok() && PQntuples(exists.get()) > 0) {
            throw Error::ora(1501, "CREATE DATABASE failed: " + displayUri(uri) + " already holds the module's schemas");
        }
    }
    conn->command("CREATE EXTENSION IF NOT EXISTS orafce");
    conn->command("CREATE EXTENSION IF NOT EXISTS pgcrypto");
    // Trigrams for the word indexes (INDEXTYPE IS CTXSYS.CONTEXT); contrib, trusted.
    conn->command("CREATE EXTENSION IF NOT EXISTS pg_trgm");
    // One transaction: a failing script leaves nothing half-made behind (roles included).
    conn->begin();
    try {
        conn->command(helperFunctions());
        conn->command(kHelperSchema);
        initSession(raw);
        for (const std::string &schema : sql::hostSchemas()) {
            conn->command("CREATE SCHEMA " + lowerAscii(schema));
        }
        for (const SetupScript &script : setupScripts(options.demo)) {
            for (const std::string &stmt : splitScript(script.text)) {
                try {
                    const std::string text = translateSchemaStatement(stmt);
                    if (!text.empty()) {
                        conn->command(text);
                    }
                } catch (const Error &e) {
                    throw inScript(e, script.file, stmt);
                }
            }
        }
        conn->command(serverRoutines());
        // After the demo's rows: the history starts with the first change made to them.
        installHistoryTrigger(*conn);
        // Roles are the server's: the application role, and the login user who holds it
        // (NOINHERIT: its rights count only once SET ROLE enables it, as in Oracle).
        const std::string role = "korva_user";
        const std::string login = lowerAscii(options.user);
        Result haveRole(PQexecParams(raw, "SELECT 1 FROM pg_roles WHERE rolname = $1", 1, nullptr,
                                     std::vector<const char *>{role.c_str()}.data(), nullptr, nullptr, 0));
        if (PQntuples(haveRole.get()) == 0) {
            conn->command("CREATE ROLE " + role + " NOLOGIN");
        }
        // The password reaches the server only as a SCRAM verifier, never as itself.
        char *verifier = PQencryptPasswordConn(raw, options.password.c_str(), login.c_str(), nullptr);
        if (!verifier) {
            throw Error::ora(988, "missing or invalid password(s)");
        }
        std::string verifierText = verifier;
        PQfreemem(verifier);
        Result haveUser(PQexecParams(raw, "SELECT 1 FROM pg_roles WHERE rolname = $1", 1, nullptr,
                                     std::vector<const char *>{login.c_str()}.data(), nullptr, nullptr, 0));
        const std::string verb = PQntuples(haveUser.get()) == 0 ? "CREATE" : "ALTER";
        conn->command(verb + " ROLE " + sql::quoteIdent(login) + " LOGIN NOINHERIT CREATEROLE PASSWORD '" + verifierText + "'");
        conn->command("GRANT " + role + " TO " + sql::quoteIdent(login));
        for (const std::string &schema : sql::hostSchemas()) {
            const std::string s = lowerAscii(schema);
            for (const std::string &grantee : {role, sql::quoteIdent(login)}) {
                conn->command("GRANT USAGE ON SCHEMA " + s + " TO " + grantee);
                conn->command("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + s + " TO " + grantee);
                conn->command("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA " + s + " TO " + grantee);
            }
            // The login user is the administrator: it creates objects, which the role reaches too.
            conn->command("GRANT CREATE ON SCHEMA " + s + " TO " + sql::quoteIdent(login));
            conn->command("ALTER DEFAULT PRIVILEGES FOR ROLE " + sql::quoteIdent(login) + " IN SCHEMA " + s
                          + " GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " + role);
            conn->command("ALTER DEFAULT PRIVILEGES FOR ROLE " + sql::quoteIdent(login) + " IN SCHEMA " + s
                          + " GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO " + role);
        }
        conn->command("GRANT SELECT, INSERT, UPDATE, DELETE ON dba_jobs TO " + role + ", " + sql::quoteIdent(login));
        if (!options.rolePassword.empty()) {
            conn->run("INSERT INTO korva_pg.role_secret (role_name, hash) VALUES ('KORVA_USER', public.crypt($1, public.gen_salt('bf', 8))) "
                      "ON CONFLICT (role_name) DO UPDATE SET hash = EXCLUDED.hash",
                      {Value::text(options.rolePassword)}, nullptr, "INSERT INTO korva_pg.role_secret");
        }
        grantRoutineRights(*conn);
        conn->commit();
    } catch (...) {
        conn->rollback();
        throw;
    }
}

void upgradeDatabase(const std::string &uri)
{
    // As the user who set the database up: it owns what is replaced.
    PGconn *raw = openServer(uri, "", "");
    auto conn = std::make_shared<PgConnection>(raw, upperAscii(PQuser(raw)));
    {
        Result exists(PQexec(raw, "SELECT 1 FROM pg_namespace WHERE nspname = 'korva'"));
        if (!exists.ok() || PQntuples(exists.get()) == 0) {
            throw Error::ora(1507, "database not mounted: " + displayUri(uri) + " holds no module schemas (korva-sql --init)");
        }
    }
    conn->command("CREATE EXTENSION IF NOT EXISTS pg_trgm");
    conn->begin();
    try {
        initSession(raw);
        conn->command(helperFunctions());
        conn->command(serverRoutines());
        // The key lists were shared tables: their rows belonged to nobody in particular.
        conn->command("DELETE FROM korva.clausula_in");
        conn->command("DELETE FROM korva.korva_session");
        Result history(PQexec(raw, "SELECT to_regclass('korva_mat.hist_parametro_materiais') IS NULL"));
        if (!history.ok()) {
            throw oracleError(history.get(), PQerrorMessage(raw), "SELECT to_regclass", nullptr);
        }
        if (std::strcmp(PQgetvalue(history.get(), 0, 0), "t") == 0) {
            for (const std::string &stmt : historyTableStatements()) {
                conn->command(translateSchemaStatement(stmt));
            }
            // Whoever reaches the parameters reads their history (the guard refuses writes).
            for (const std::string &grantee : moduleGrantees(*conn)) {
                conn->command("GRANT SELECT, INSERT, UPDATE, DELETE ON " + lowerAscii(kHistoryTable) + " TO " + grantee);
            }
        }
        // The triggers again, whatever they were: their column list follows the table's now.
        conn->command("DROP TRIGGER IF EXISTS hist_parametro_materiais ON " + lowerAscii(kAuditedTable));
        conn->command("DROP TRIGGER IF EXISTS hist_parametro_materiais_guard ON " + lowerAscii(kHistoryTable));
        conn->command("DROP FUNCTION IF EXISTS korva_pg.hist_parametro_materiais()");
        conn->command("DROP FUNCTION IF EXISTS korva_pg.hist_parametro_materiais_guard()");
        installHistoryTrigger(*conn);
        for (const WordIndex &index : wordIndexes()) {
            if (!wordIndexCurrent(raw, index)) {
                conn->command("DROP INDEX IF EXISTS " + index.schema + "." + index.name);
                conn->command(index.statement);
            }
        }
        grantRoutineRights(*conn);
        conn->commit();
    } catch (...) {
        conn->rollback();
        throw;
    }
}

std::vector<std::string> missingUpgrades(Backend &backend)
{
    auto *conn = dynamic_cast<PgConnection *>(&backend);
    if (!conn) {
        return {};
    }
    std::lock_guard<std::recursive_mutex> lock(conn->mutex);
    conn->requireOpen();
    // Read in the catalogue, which every user may read.
    Result r(PQexec(conn->raw(),
                    "SELECT to_regprocedure('korva_pg.session_tables()') IS NULL, "
                    "to_regclass('korva_mat.hist_parametro_materiais') IS NULL OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_trigger "
                    "  WHERE tgrelid = to_regclass('korva_mat.parametro_materiais') AND tgname = 'hist_parametro_materiais'), "
                    "to_regprocedure('korva_pg.to_number(text, text)') IS NULL, "
                    "EXISTS (SELECT 1 FROM pg_catalog.pg_proc p, pg_catalog.aclexplode(coalesce(p.proacl, pg_catalog.acldefault('f', p.proowner))) a "
                    "  WHERE p.pronamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = 'korva') "
                    "    AND a.grantee = 0 AND a.privilege_type = 'EXECUTE' AND p.proname <> 'pkg_erro.mensagem_erro')"));
    if (!r.ok()) {
        throw oracleError(r.get(), PQerrorMessage(conn->raw()), "SELECT to_regprocedure", nullptr);
    }
    auto missing = [&](int column) { return std::strcmp(PQgetvalue(r.get(), 0, column), "t") == 0; };
    std::vector<std::string> out;
    if (missing(0)) {
        out.push_back("as listas de chaves de cada sessão (KORVA.CLAUSULA_IN, KORVA.KORVA_SESSION)");
    }
    if (missing(1)) {
        out.push_back("o histórico de alterações dos parâmetros (KORVA_MAT.HIST_PARAMETRO_MATERIAIS)");
    }
    for (const WordIndex &index : wordIndexes()) {
        if (!wordIndexCurrent(conn->raw(), index)) {
            out.push_back("o índice de palavras " + upperAscii(index.schema + "." + index.name));
        }
    }
    if (missing(2)) {
        out.push_back("a vírgula decimal de KORVA.SET_NLS_PARAMETERS");
    }
    if (missing(3)) {
        out.push_back("os direitos de execução das rotinas (hoje de todos os usuários)");
    }
    return out;
}

}  // namespace korva::db::pg


namespace korva::db {

bool isServerConnection(const std::string &text)
{
    return pg::isServerUri(text);
}

std::string shownConnection(const std::string &text)
{
    return pg::isServerUri(text) ? pg::displayUri(text) : text;
}

std::vector<std::string> missingUpgrades(Session &session)
{
    auto backend = session.isOpen() ? pg::find(session.handle()) : nullptr;
    return backend ? pg::missingUpgrades(*backend) : std::vector<std::string>{};
}

void upgradeDatabase(const std::string &uri)
{
    if (!pg::isServerUri(uri)) {
        throw Error::ora(1507, "database not mounted: a database file is upgraded when it is opened");
    }
    pg::upgradeDatabase(uri);
}

}  // namespace korva::db
