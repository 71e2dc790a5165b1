/*
 * Times database tasks, from plain statements to whole search dialogs, on the korva engine and on
 * a baseline, and adds and removes the marked company rows used as test data. makeRunner turns a
 * task and a side into a Runner, which does its lasting set-up in its constructor and one
 * repetition in once(). A Timer calls once() repeatedly, keeps the first run apart from the median
 * and throws when the row count changes. measure() runs one side, while compare() alternates two
 * sides in one process. Values that are read go into sinks and, for two of the tasks, into static
 * fingerprints that both sides must agree on.
 */
#include "bench_measure.h"

#include <framework/clausula.h>
#include <korva/db.h>
#include <lookup/lookupmaterialfamiliagrupo.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <lookup/lookupsearch.h>
#include <toolkit/db/database.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uitesting.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace korva::db::pg {
// The text the server backend sends for a statement (libkorva_db's own translator).
Translation translate(const std::string &oracleSql);
}

namespace bench {

// The three inserts are prepared once here and only bound again in add(), so filling many
// companies does not parse the statements each time.
MarkedCompanies::MarkedCompanies(korva::db::Session &session)
    : company_(session.prepare("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF,"
                               " ATIVA) VALUES (:CODIGO_EMPRESA, :RAZAO_SOCIAL, :NOME_FANTASIA, :CNPJ, 'Joinville', 'SC', 1)"))
    , parameters_(session.prepare("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (ID_PARAMETRO_MATERIAIS, CODIGO_EMPRESA)"
                                  " VALUES (:ID_PARAMETRO_MATERIAIS, :CODIGO_EMPRESA)"))
    , permission_(session.prepare("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA)"
                                  " VALUES (USER, :CODIGO_EMPRESA)"))
{
}

MarkedCompanies::~MarkedCompanies() = default;

// Writes one company as three rows that share its code: the company, its materials parameters and
// the permission of the current database user. No transaction is begun or committed here, so the
// caller decides how many companies go into one.
void MarkedCompanies::add(std::int64_t code, std::int64_t parameterId, const std::string &name,
                          const std::string &fantasyName, const std::string &cnpj)
{
    using korva::db::Value;
    // The company row goes in first, as the two rows after it refer to its code.
    company_->bind("CODIGO_EMPRESA", Value::integer(code));
    company_->bind("RAZAO_SOCIAL", Value::text(name));
    company_->bind("NOME_FANTASIA", Value::text(fantasyName));
    company_->bind("CNPJ", Value::text(cnpj));
    company_->execute();
    parameters_->bind("ID_PARAMETRO_MATERIAIS", Value::integer(parameterId));
    parameters_->bind("CODIGO_EMPRESA", Value::integer(code));
    parameters_->execute();
    permission_->bind("CODIGO_EMPRESA", Value::integer(code));
    permission_->execute();
}

// Deletes every company whose RAZAO_SOCIAL begins with the mark, together with its rows in the
// given tables. Each of those tables must have a CODIGO_EMPRESA column, because the same WHERE
// clause is appended to every delete. The table names are joined into the SQL as text and must be
// plain identifiers.
void MarkedCompanies::remove(korva::db::Session &session, const std::string &mark,
                             std::initializer_list<const char *> tables)
{
    // The mark becomes a LIKE prefix: "BENCH" is bound as "BENCH%". A % or _ inside the mark would
    // act as a wildcard too.
    const std::vector<std::pair<std::string, korva::db::Value>> binds{{"MARCA", korva::db::Value::text(mark + "%")}};
    const std::string marked =
        " WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA WHERE RAZAO_SOCIAL LIKE :MARCA)";
    session.begin();
    // The caller's tables come first, in the order given, so a table that depends on another must
    // be listed before it.
    std::vector<const char *> all(tables);
    all.push_back("KORVA_MAT.PARAMETRO_MATERIAIS");
    all.push_back("KORVA.PERMISSAO_EMPRESA_USUARIO");
    for (const char *table : all) {
        session.execute(std::string("DELETE FROM ") + table + marked, binds);
    }
    // The companies go last: the deletes above find their rows through a subquery on EMPRESA,
    // which would match nothing once these rows were gone.
    session.execute("DELETE FROM KORVA_FIS.EMPRESA WHERE RAZAO_SOCIAL LIKE :MARCA", binds);
    session.commit();
}

const char *const kOpenStatement =
    "SELECT CODIGO_MATERIAL, NOME, FAMILIA, GRUPO, UNIDADE, SITUACAO\n"
    "  FROM KORVA_MAT.V_MATERIAL\n"
    " ORDER BY CODIGO_MATERIAL";

// The name is folded to upper case but the pattern is not, so the bound value must already be in
// upper case to match.
const char *const kSearchStatement =
    "SELECT CODIGO_MATERIAL, NOME, FAMILIA, GRUPO, UNIDADE, SITUACAO\n"
    "  FROM KORVA_MAT.V_MATERIAL\n"
    " WHERE UPPER(NOME) LIKE :PALAVRA\n"
    " ORDER BY CODIGO_MATERIAL";

// Carries no ORDER BY, since the order is handed over separately as kDialogOrder. The quoted
// aliases are the column names the dialog code refers to, such as "Nome" for the search field.
const char *const kDialogStatement =
    "SELECT CODIGO_MATERIAL \"Código\", NOME \"Nome\", FAMILIA \"Família\", GRUPO \"Grupo\",\n"
    "       UNIDADE \"Unidade\", SITUACAO \"Situação\"\n"
    "  FROM KORVA_MAT.V_MATERIAL";

const char *const kDialogOrder = "Código";

// True for the tasks whose runners build forms or dialogs, which Qt allows only once a
// QApplication exists. WordSearch is not among them: it borrows the dialog's statement text but
// runs it on a bare session.
bool needsWidgets(Task task)
{
    return task == Task::DialogOpen || task == Task::DialogSearch || task == Task::PickerOrder;
}

namespace {

// The size of the first page. It limits the baselines that need not read a whole result, and the
// number of rows that the picker and Qt peer runs report.
constexpr int kPageRows = 20;
// The column the dialog searches and its 1-based place in kDialogStatement.
constexpr const char *kDialogSearchField = "Nome";
constexpr int kDialogSearchColumn = 2;
constexpr const char *kSearchParam = "PALAVRA";

// The engine's view KORVA_MAT.V_MATERIAL with SQLite's own functions in place of the engine's
// (CAST for TO_CHAR, || for the NULL-safe concatenation, IFNULL for NVL); same joins, same
// columns, so SQLite plans both the same way.
const char *const kBaselineView =
    "CREATE TEMP VIEW \"V_MATERIAL_SQLITE\" AS\n"
    "SELECT M.CODIGO_MATERIAL, M.NOME, M.CODIGO_FAMILIA, F.NOME NOME_FAMILIA,\n"
    "       CAST(M.CODIGO_FAMILIA AS TEXT) || ' - ' || F.NOME FAMILIA,\n"
    "       M.CODIGO_GRUPO, G.NOME NOME_GRUPO,\n"
    "       CAST(M.CODIGO_GRUPO AS TEXT) || ' - ' || G.NOME GRUPO,\n"
    "       M.UNIDADE, M.TIPO_MATERIAL, M.SITUACAO,\n"
    "       IFNULL(M.CODIGO_ALMOXARIFADO, F.CODIGO_ALMOXARIFADO) CODIGO_ALMOXARIFADO,\n"
    "       M.CODIGO_BARRAS\n"
    "  FROM \"KORVA_MAT.MATERIAL\" M\n"
    "  JOIN \"KORVA_MAT.FAMILIA\" F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
    "  JOIN \"KORVA_MAT.GRUPO\" G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
    "                         AND G.CODIGO_GRUPO = M.CODIGO_GRUPO";

// Gives fractional milliseconds from the steady clock, which a change of the system time does not
// move.
double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The statement's translated text, pointed at the baseline's view.
std::string baselineSql(const char *oracle)
{
    std::string sql = korva::db::translateForTest(oracle).sql;
    const std::string view = "\"KORVA_MAT.V_MATERIAL\"";
    const size_t at = sql.find(view);
    // Without this check a changed translation would quietly run against the engine's own view
    // instead of the baseline's.
    if (at == std::string::npos) {
        throw std::runtime_error("the translated statement no longer names the view: " + sql);
    }
    // The temp. prefix names the schema of this connection's temporary view, so "FROM
    // "KORVA_MAT.V_MATERIAL"" becomes "FROM temp."V_MATERIAL_SQLITE"". Only the first mention is
    // replaced.
    sql.replace(at, view.size(), "temp.\"V_MATERIAL_SQLITE\"");
    return sql;
}

// A plain SQLite connection to the database file, used as the baseline for the engine. It owns the
// handle, so copying is disabled; a copy would close the same handle twice.
class Sqlite {
public:
    explicit Sqlite(const std::string &path)
    {
        // SQLITE_OPEN_CREATE is left out, so a wrong path is an error and not a new empty
        // database.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and the message lives in
            // it. The text is therefore copied before the close, which accepts null.
            const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("sqlite3_open_v2: " + msg);
        }
        // The engine's LIKE is case-sensitive, as Oracle's.
        exec("PRAGMA case_sensitive_like = ON");
        // The view is temporary: it belongs to this connection and leaves the database file's
        // schema unchanged, so every new connection has to create it again.
        exec(kBaselineView);
    }
    ~Sqlite() { sqlite3_close(db_); }
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;

    void exec(const char *sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string msg = err ? err : "unknown error";
            // The message was allocated by SQLite and must go back through sqlite3_free, after the
            // copy above has been made.
            sqlite3_free(err);
            throw std::runtime_error("sqlite3_exec: " + msg);
        }
    }

    // Prepares, binds ?1 when given, steps up to `limit` rows (all when negative) reading every
    // column, finalizes; returns the rows read.
    std::int64_t run(const std::string &sql, const std::string *bind1, std::int64_t limit)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("sqlite3_prepare_v2: ") + sqlite3_errmsg(db_));
        }
        if (bind1) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the caller's string
            // need not outlive the call.
            sqlite3_bind_text(st, 1, bind1->data(), int(bind1->size()), SQLITE_TRANSIENT);
        }
        std::int64_t rows = 0;
        const int columns = sqlite3_column_count(st);
        // Starting at SQLITE_ROW lets a limit of 0 skip the loop and still pass the error check
        // below.
        int rc = SQLITE_ROW;
        // The limit is tested before the step, so with a limit of 20 the 21st row is never asked
        // for and SQLite does no work for it.
        while ((limit < 0 || rows < limit) && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // Each value is fetched in its own type and added to the sink, so the cost of
                // reading it is part of the time. Nulls and blobs add nothing.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sink_ += sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: sink_ += std::int64_t(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT:
                    // Adds the length and the first byte. An empty text still yields a pointer to
                    // its terminator, so it adds 0.
                    sink_ += sqlite3_column_bytes(st, c) + *sqlite3_column_text(st, c);
                    break;
                default: break;
                }
            }
            ++rows;
        }
        // SQLITE_ROW here means the limit ended the loop, SQLITE_DONE that the result ran out;
        // anything else is a failed step.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            const std::string msg = sqlite3_errmsg(db_);
            sqlite3_finalize(st);
            throw std::runtime_error("sqlite3_step: " + msg);
        }
        sqlite3_finalize(st);
        return rows;
    }

    std::int64_t sink() const { return sink_; }

private:
    sqlite3 *db_ = nullptr;
    std::int64_t sink_ = 0;
};

// The server's baseline: libpq on the same server and database as the login, running the text
// the server backend translates the statement to, in the search path its sessions use.
class Libpq {
public:
    explicit Libpq(const Login &login)
    {
        std::string user = login.user;
        // PostgreSQL folds unquoted role names to lower case when they are created, but takes the
        // name in a connection parameter literally, so it is folded here. The unsigned char
        // parameter keeps bytes above 127 within what tolower accepts.
        std::transform(user.begin(), user.end(), user.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const char *keys[] = {"dbname", "user", "password", "application_name", nullptr};
        const char *values[] = {login.path.c_str(), user.c_str(), login.password.c_str(), "korva-bench", nullptr};
        // The last argument, 1, lets dbname hold a whole connection string, so login.path may name
        // the host and port as well. The keys that follow dbname take precedence over the same
        // settings inside that string.
        conn_ = PQconnectdbParams(keys, values, 1);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            throw std::runtime_error("PQconnectdbParams: " + msg);
        }
        // Naming pg_catalog explicitly puts it after korva_pg and oracle. Left out, it would be
        // searched first, and built-in functions would win over those of the same name and
        // arguments in these schemas.
        command("SET search_path = korva_pg, oracle, pg_catalog, public");
    }
    ~Libpq() { PQfinish(conn_); }
    Libpq(const Libpq &) = delete;
    Libpq &operator=(const Libpq &) = delete;

    void command(const std::string &sql)
    {
        PGresult *r = PQexec(conn_, sql.c_str());
        // check() clears the result itself before it throws, so the PQclear below runs only on
        // success and nothing is cleared twice.
        check(r, "PQexec");
        PQclear(r);
    }

    void prepare(const char *name, const std::string &sql, int params)
    {
        // No parameter types are passed, so the server infers them from the statement.
        PGresult *r = PQprepare(conn_, name, sql.c_str(), params, nullptr);
        check(r, "PQprepare");
        PQclear(r);
    }

    // Reads every value of every row of the result; returns the rows.
    std::int64_t read(PGresult *r, const char *what)
    {
        // read() takes over the result: it is cleared here when the check fails and below
        // otherwise, so callers can pass a PQexec call directly.
        check(r, what);
        const int rows = PQntuples(r);
        const int columns = PQnfields(r);
        for (int i = 0; i < rows; ++i) {
            for (int c = 0; c < columns; ++c) {
                // Values arrive as text, so length plus first byte touches each one; an empty
                // value adds 0, just as a null does.
                sink_ += PQgetisnull(r, i, c) ? 0 : PQgetlength(r, i, c) + *PQgetvalue(r, i, c);
            }
        }
        PQclear(r);
        return rows;
    }

    PGconn *conn() const { return conn_; }
    std::int64_t sink() const { return sink_; }

private:
    void check(PGresult *r, const char *what)
    {
        // A null result, which libpq returns when it runs out of memory, reports a fatal status
        // and so ends in the throw as well. Both success codes are accepted because commands and
        // queries share this check.
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const std::string msg = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(std::string(what) + ": " + msg);
        }
    }

    PGconn *conn_ = nullptr;
    std::int64_t sink_ = 0;
};

// The module's set-up: a session of the host and the dataset layer's "Data_Base" adopting it.
struct DatasetSide {
    // Queries find their connection by the database name, so a DatasetSide must exist before a
    // query or form that uses "Data_Base" is opened.
    explicit DatasetSide(const Login &login)
        : session(korva::db::Session::open({login.path, login.user, login.password}))
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(session->handle());
    }
    // Declared before the database that adopts its handle, so it is destroyed after it and the
    // handle stays valid throughout.
    std::shared_ptr<korva::db::Session> session;
    tk::Database database;
};

QStringList statementLines(const char *statement)
{
    return QString::fromUtf8(statement).split(QLatin1Char('\n'));
}

// Volatile, so the compiler has to carry out the stores and cannot drop the reads whose results
// feed them.
volatile std::int64_t globalSink = 0;

// One side of one task, set up once (connection, statement text) and run many times.
class Runner {
public:
    virtual ~Runner() = default;
    virtual std::int64_t once() = 0;  // returns the rows read
    // The time of the last run when the runner times only a part of it itself (a dialog is
    // set up and closed around what is measured); none when the whole run counts.
    virtual std::optional<double> ownMs() const { return std::nullopt; }
};

// Runs a statement's translation directly on SQLite. Each run prepares, steps and finalizes anew,
// so preparing is part of the time, while opening the file and translating the statement are not.
// An empty pattern means that the statement has no parameter to bind.
class SqliteRunner : public Runner {
public:
    SqliteRunner(const Login &login, const std::string &oracle, std::string pattern, std::int64_t limit)
        : db_(login.path), sql_(baselineSql(oracle.c_str())), pattern_(std::move(pattern)), limit_(limit)
    {
    }
    ~SqliteRunner() override { globalSink = globalSink + db_.sink(); }
    std::int64_t once() override { return db_.run(sql_, pattern_.empty() ? nullptr : &pattern_, limit_); }

private:
    Sqlite db_;
    std::string sql_;
    std::string pattern_;
    std::int64_t limit_;
};

// On a server: a search prepared once (PQprepare) and run with the bound pattern
// (PQexecPrepared), every row read; or, with a limit, the first rows of a statement read through
// a cursor (DECLARE, FETCH), the way a libpq program reads a page of a large result.
class LibpqRunner : public Runner {
public:
    LibpqRunner(const Login &login, const std::string &oracle, std::string pattern, std::int64_t limit)
        : db_(login), sql_(korva::db::pg::translate(oracle).sql), pattern_(std::move(pattern)), limit_(limit)
    {
        // Only the unlimited path uses the prepared statement. The limited one puts the text into
        // DECLARE on every run.
        if (limit_ < 0) {
            db_.prepare("korva_bench", sql_, pattern_.empty() ? 0 : 1);
        }
    }
    ~LibpqRunner() override { globalSink = globalSink + db_.sink(); }
    std::int64_t once() override
    {
        if (limit_ >= 0) {
            // A cursor without WITH HOLD lives only inside a transaction, so each page is read
            // between BEGIN and COMMIT, and the cursor's name is free again for the next run. No
            // parameter is bound on this path, so the statement must have none.
            db_.command("BEGIN");
            db_.command("DECLARE korva_bench NO SCROLL CURSOR FOR " + sql_);
            const std::int64_t rows =
                db_.read(PQexec(db_.conn(), ("FETCH " + std::to_string(limit_) + " FROM korva_bench").c_str()), "FETCH");
            db_.command("CLOSE korva_bench");
            db_.command("COMMIT");
            return rows;
        }
        const char *value = pattern_.c_str();
        // With an empty pattern the parameter count is 0 and the value array is not looked at. The
        // null lengths and formats mean text parameters, and the final 0 asks for a text result.
        return db_.read(PQexecPrepared(db_.conn(), "korva_bench", pattern_.empty() ? 0 : 1, &value, nullptr, nullptr, 0),
                        "PQexecPrepared");
    }

private:
    Libpq db_;
    std::string sql_;
    std::string pattern_;
    std::int64_t limit_;
};

// Opens the plain statement through the dataset layer and visits each field the query has kept.
// The query is local to once(), so no run profits from rows held by an earlier one.
class OpenRunner : public Runner {
public:
    explicit OpenRunner(const Login &login) : side_(login), lines_(statementLines(kOpenStatement)) {}
    std::int64_t once() override
    {
        tk::Query query;
        query.setDatabaseName(QStringLiteral("data_base"));
        query.setSql(lines_);
        query.open();
        // Guards the measurement: the rows read from the engine must equal the rows kept,
        // otherwise the time would cover work that the row count does not show.
        if (query.rowsReadFromEngine() != query.fetchedCount()) {
            throw std::runtime_error("the dataset read more rows than it kept");
        }
        std::int64_t nulls = 0;
        for (int row = 0; row < query.fetchedCount(); ++row) {
            for (int c = 0; c < query.fieldCount(); ++c) {
                nulls += query.valueAt(row, c).isNull() ? 1 : 0;
            }
        }
        globalSink = globalSink + nulls;
        const std::int64_t rows = query.fetchedCount();
        query.close();
        return rows;
    }

private:
    DatasetSide side_;
    QStringList lines_;
};

// Runs the search on the engine's session without the dataset layer. Preparing, binding and
// fetching all happen inside once(), as in the SQLite baseline.
class SearchRunner : public Runner {
public:
    SearchRunner(const Login &login, std::string pattern)
        : session_(korva::db::Session::open({login.path, login.user, login.password})), pattern_(std::move(pattern))
    {
    }
    std::int64_t once() override
    {
        auto st = session_->prepare(kSearchStatement);
        st->bind(kSearchParam, korva::db::Value::text(pattern_));
        st->execute();
        const int columns = int(st->columns().size());
        std::int64_t rows = 0;
        std::int64_t sink = 0;
        while (st->fetch()) {
            for (int c = 0; c < columns; ++c) {
                // Asks for every column of every row, so the cost of producing values is counted
                // even though only their nullness is used.
                sink += st->value(c).isNull() ? 0 : 1;
            }
            ++rows;
        }
        globalSink = globalSink + sink;
        return rows;
    }

private:
    std::shared_ptr<korva::db::Session> session_;
    std::string pattern_;
};

// The same search as SearchRunner but through tk::Query, so the difference between the two is the
// cost of the dataset layer.
class SearchDatasetRunner : public Runner {
public:
    SearchDatasetRunner(const Login &login, std::string pattern)
        : side_(login), lines_(statementLines(kSearchStatement)), pattern_(QString::fromStdString(pattern))
    {
    }
    std::int64_t once() override
    {
        tk::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(lines_);
        query.paramByName(QString::fromLatin1(kSearchParam)).setAsString(pattern_);
        query.open();
        // Reads to the end of the result, because the baseline for this task runs without a limit
        // and reads every row too.
        query.fetchAll();
        const std::int64_t rows = query.fetchedCount();
        query.close();
        return rows;
    }

private:
    DatasetSide side_;
    QStringList lines_;
    QString pattern_;
};

// The dialog's statement as its Open puts it into the query: between the markers, ordered.
// The material picker shown with its filters empty, timed from the click on B_Localiza until
// the form has painted the first page. The baseline is the same form whose statement sorts as
// before the engine dropped TO_NUMBER over number columns: the call kept over "column + 0", so
// every row is converted and sorted. Both run in one process and must show the same codes in
// the same order, run after run.
class PickerRunner : public Runner {
public:
    PickerRunner(const Login &login, Side side) : side_(login), form_(tk::makeForm<TF_PesquisaMaterialFamiliaGrupo>())
    {
        // Rewrites the form's own SQL in place: "TO_NUMBER(M.CODIGO_FAMILIA)" becomes
        // "TO_NUMBER(M.CODIGO_FAMILIA + 0)", and likewise for the group. The order of the rows
        // stays the same; only the work to get it changes.
        if (side == Side::Baseline) {
            QStringList lines = form_->Q_Material->sql();
            bool former = false;
            for (QString &line : lines) {
                for (const char *column : {"M.CODIGO_FAMILIA", "M.CODIGO_GRUPO"}) {
                    const QString call = QStringLiteral("TO_NUMBER(%1)").arg(QLatin1String(column));
                    if (line.contains(call)) {
                        line.replace(call, QStringLiteral("TO_NUMBER(%1 + 0)").arg(QLatin1String(column)));
                        former = true;
                    }
                }
            }
            // If neither call is found, both sides would run the same statement and the comparison
            // would mean nothing. Finding one of the two is enough to go on.
            if (!former) {
                throw std::runtime_error("the picker no longer sorts by TO_NUMBER(M.CODIGO_FAMILIA)");
            }
            form_->Q_Material->setSql(lines);
        }
        // The form is shown and its pending events handled before any timing, so the first run
        // does not pay for building the window.
        form_->show();
        QCoreApplication::processEvents();
    }

    std::int64_t once() override
    {
        const auto start = std::chrono::steady_clock::now();
        form_->B_Localiza->click();
        // repaint() paints at once instead of queueing the work, so the clock stops after the
        // painting.
        form_->repaint();
        ms_ = msSince(start);
        tk::Query &query = *form_->Q_Material;
        const int codigo = query.fieldByName(QStringLiteral("CODIGO_MATERIAL"))->index();
        const std::int64_t rows = std::min<std::int64_t>(query.fetchedCount(), kPageRows);
        // A fingerprint of the page's codes; unsigned, as it wraps round on any real page.
        std::uint64_t codes = 0;
        for (int row = 0; row < rows; ++row) {
            // The multiplier makes the fingerprint depend on order: codes 1, 2 give 1 * 31 + 2 =
            // 33, while 2, 1 give 63.
            codes = codes * 31 + static_cast<std::uint64_t>(query.valueAt(row, codigo).toInt64());
        }
        if (codes_ && *codes_ != codes) {
            throw std::runtime_error("the picker's first page differs between the sorts or runs");
        }
        codes_ = codes;
        return rows;
    }

    std::optional<double> ownMs() const override { return ms_; }

private:
    // Comes before the form, so that the database exists when the form is built and is still there
    // when the form is destroyed.
    DatasetSide side_;
    tk::FormPtr<TF_PesquisaMaterialFamiliaGrupo> form_;
    double ms_ = 0;
    // Static, so the Ours and Baseline runners check against each other. It is never reset, so all
    // picker runs of one process must see the same data.
    static std::optional<std::uint64_t> codes_;
};

std::optional<std::uint64_t> PickerRunner::codes_;

// The single source of the dialog's text: the SQLite baseline, the Qt peer and the check in
// DialogRunner all start from these lines.
QStringList dialogLines()
{
    return clausula::EnvolveComMarcadores(QString::fromUtf8(kDialogStatement), QString::fromUtf8(kDialogOrder));
}

// The word typed into the dialog: the pattern without the wildcards "Contendo" adds itself.
QString dialogWord(const std::string &pattern)
{
    // "%PARAFUSO%" gives "PARAFUSO". A wildcard in the middle stays, and a pattern made only of %
    // gives an empty word.
    QString word = QString::fromStdString(pattern);
    while (word.startsWith(QLatin1Char('%'))) {
        word.remove(0, 1);
    }
    while (word.endsWith(QLatin1Char('%'))) {
        word.chop(1);
    }
    return word;
}

// Builds the condition with the lookup library's own function. Its linha is the SQL line put into
// the statement and its valor is the value to bind, so the two must come from the same pattern.
lookup::CondicaoPesquisa dialogCondition(const std::string &pattern)
{
    return lookup::MontaCondicao(QString::fromLatin1(kDialogSearchField), lookup::ModoCaixa::Maiusculas,
                                 QStringLiteral("Contendo"), dialogWord(pattern));
}

// The statement the dialog's query runs after the search.
QStringList dialogSearchLines(const std::string &pattern)
{
    return clausula::SubstituiCondicao(dialogLines(), dialogCondition(pattern).linha);
}

std::string joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// TF_PesquisaGlobal5 as a lookup button opens it, driven through the scripted dialog service
// so that its modal run never blocks: the script runs once the dialog is shown.
class DialogRunner : public Runner {
public:
    // Everything that does not change between runs is prepared here, including the lines the
    // search is expected to run. The dialog is built once and reopened by each once().
    DialogRunner(const Login &login, Task task, const std::string &pattern)
        : side_(login),
          task_(task),
          word_(dialogWord(pattern)),
          searchLines_(dialogSearchLines(pattern)),
          dialog_(tk::makeForm<TF_PesquisaGlobal5>())
    {
        const int contendo = int(lookup::OperadoresPesquisa5().indexOf(QStringLiteral("Contendo")));
        if (contendo < 0) {
            throw std::runtime_error("the search dialog offers no \"Contendo\"");
        }
        // Open() is given the operator counted from 1, while indexOf counts from 0: an operator at
        // index 2 is passed as 3.
        defaultOperator_ = contendo + 1;
        // Errors raised inside event handlers are collected and reported by once(). The handler
        // captures this, so the destructor has to put the previous one back.
        previousHandler_ = tk::setUncaughtHandler([this](std::exception_ptr error) {
            errors_ << tk::exceptionText(error);
        });
    }
    ~DialogRunner() override { tk::setUncaughtHandler(previousHandler_); }

    std::int64_t once() override
    {
        // Stays at -1 when the script never runs, which tells a dialog that was not shown from one
        // that showed no rows.
        std::int64_t rows = -1;
        QStringList searchedLines;
        std::chrono::steady_clock::time_point opened;
        // The script captures once()'s local variables by reference. It runs inside the Open()
        // call below, while they are still alive.
        dialogs_.onModal([&](QDialog &shown) {
            // For DialogOpen the clock started just before Open(), so the figure covers the
            // opening, the query and the first paint.
            if (task_ == Task::DialogOpen) {
                waitFirstPaint(shown);
                ms_ = msSince(opened);
                rows = dialog_->Query->fetchedCount();
            } else {
                dialog_->Word_Search->setText(word_);
                // The clock starts after the word is in place, so a search is timed from the click
                // alone and not from the opening of the dialog.
                const auto start = std::chrono::steady_clock::now();
                dialog_->B_Localiza->click();
                waitFirstPaint(shown);
                ms_ = msSince(start);
                rows = dialog_->Query->fetchedCount();
                searchedLines = dialog_->Query->sql();
            }
            // Closes the dialog so that Open() returns; ms_ is already set, so closing is not
            // timed.
            dialog_->B_Cancela->click();
        });
        opened = std::chrono::steady_clock::now();
        dialog_->Open(QString::fromUtf8(kDialogStatement), 1, kDialogSearchColumn, defaultOperator_, pgWordSearch,
                      QString::fromUtf8(kDialogOrder));
        // The scripted run shows and hides without an event loop; the events it posted are
        // delivered here, untimed, as the host's loop would, so they do not pile up over rounds.
        QCoreApplication::processEvents();
        if (!dialogs_.unexpected().isEmpty() || !dialogs_.messages().isEmpty() || !errors_.isEmpty()) {
            throw std::runtime_error("the search dialog did not run as scripted: "
                                     + (dialogs_.unexpected() + dialogs_.messageTexts() + errors_)
                                           .join(QStringLiteral("; "))
                                           .toStdString());
        }
        if (rows < 0) {
            throw std::runtime_error("the search dialog was not shown");
        }
        // The other side runs the text from dialogSearchLines(), so the times are comparable only
        // if the dialog built exactly the same lines.
        if (task_ == Task::DialogSearch && searchedLines != searchLines_) {
            throw std::runtime_error("the search dialog ran another statement than the baseline's: "
                                     + joined(searchedLines));
        }
        return rows;
    }

    std::optional<double> ownMs() const override { return ms_; }

private:
    DatasetSide side_;
    Task task_;
    QString word_;
    QStringList searchLines_;
    tk::testing::ScriptedDialogs dialogs_;
    tk::FormPtr<TF_PesquisaGlobal5> dialog_;
    int defaultOperator_ = 1;
    double ms_ = 0;
    QStringList errors_;
    tk::UncaughtHandler previousHandler_;
};

// The search dialog a Qt developer would write: a QDialog holding a QTableView over a
// QSqlQueryModel on Qt's own SQLite driver, on the same file, running the statement the
// engine translates the dialog's to (over the baseline's view), shown and painted. Made once
// and reopened, as the search dialog is; the same size as the search dialog.
class QtPeerRunner : public Runner {
public:
    // The connection name is fixed and Qt replaces a connection that is added again under the same
    // name, so only one QtPeerRunner may exist at a time.
    QtPeerRunner(const Login &login, Task task, const std::string &pattern)
        : task_(task),
          connection_(QStringLiteral("korva-bench-peer")),
          openSql_(QString::fromStdString(baselineSql(joined(dialogLines()).c_str())))
    {
        if (task == Task::DialogSearch) {
            searchSql_ = QString::fromStdString(baselineSql(joined(dialogSearchLines(pattern)).c_str()));
            value_ = dialogCondition(pattern).valor;
        }
        {
            // The inner block ends the lifetime of the local database and query handles once the
            // set-up is done; the connection is later looked up by name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
            db.setDatabaseName(QString::fromStdString(login.path));
            if (!db.open()) {
                throw std::runtime_error("QSQLITE: " + db.lastError().text().toStdString());
            }
            QSqlQuery setup(db);
            // Both the setting and the temporary view belong to one connection, so they are
            // repeated here for Qt's own.
            for (const char *sql : {"PRAGMA case_sensitive_like = ON", kBaselineView}) {
                if (!setup.exec(QString::fromUtf8(sql))) {
                    throw std::runtime_error("QSQLITE: " + setup.lastError().text().toStdString());
                }
            }
        }
        // Created only to read the real dialog's size, so both dialogs paint the same area.
        auto probe = tk::makeForm<TF_PesquisaGlobal5>();
        dialog_.resize(probe->size());
        auto *layout = new QVBoxLayout(&dialog_);
        view_ = new QTableView(&dialog_);
        layout->addWidget(view_);
        view_->setModel(&model_);
    }
    ~QtPeerRunner() override
    {
        // The order matters: the model's query uses the connection, so it is cleared before the
        // close, and Qt warns about a connection removed while still in use.
        view_->setModel(nullptr);
        model_.clear();
        QSqlDatabase::database(connection_).close();
        QSqlDatabase::removeDatabase(connection_);
    }

    std::int64_t once() override
    {
        QSqlDatabase db = QSqlDatabase::database(connection_);
        if (task_ == Task::DialogOpen) {
            const auto start = std::chrono::steady_clock::now();
            model_.setQuery(openSql_, db);
            dialog_.show();
            waitFirstPaint(dialog_);
            ms_ = msSince(start);
        } else {
            // A search starts from an open dialog that already shows the full list, as in the real
            // one; this part is not timed.
            model_.setQuery(openSql_, db);
            dialog_.show();
            waitFirstPaint(dialog_);
            const auto start = std::chrono::steady_clock::now();
            QSqlQuery query(db);
            query.prepare(searchSql_);
            query.addBindValue(value_);
            if (!query.exec()) {
                throw std::runtime_error("the Qt peer's search failed: " + query.lastError().text().toStdString());
            }
            model_.setQuery(std::move(query));
            waitFirstPaint(dialog_);
            ms_ = msSince(start);
        }
        if (model_.lastError().isValid()) {
            throw std::runtime_error("the Qt peer's statement failed: " + model_.lastError().text().toStdString());
        }
        // The model reads rows in blocks of its own; the rows compared are the first page's.
        const std::int64_t rows = std::min<std::int64_t>(model_.rowCount(), kPageRows);
        // Hiding the dialog makes the next run's show() paint it again, which waitFirstPaint()
        // depends on.
        dialog_.hide();
        QCoreApplication::processEvents();
        return rows;
    }

    std::optional<double> ownMs() const override { return ms_; }

private:
    Task task_;
    QString connection_;
    QString openSql_;
    QString searchSql_;
    QString value_;
    QDialog dialog_;
    QSqlQueryModel model_;
    QTableView *view_ = nullptr;
    double ms_ = 0;
};

// Both sides run the same engine and the same statement; only the environment variable set around
// the run tells them apart.
class WordSearchRunner : public Runner {
public:
    WordSearchRunner(const Login &login, const std::string &pattern, bool index)
        : session_(korva::db::Session::open({login.path, login.user, login.password})),
          sql_(joined(dialogSearchLines(pattern))),
          value_(dialogCondition(pattern).valor.toStdString()),
          index_(index)
    {
    }
    std::int64_t once() override
    {
        // Set before the statement is prepared and removed after it is closed, so the setting
        // covers the whole run and does not reach the other side's next one.
        if (!index_) {
            qputenv("KORVA_WORD_INDEX", "off");
        }
        auto st = session_->prepare(sql_);
        st->bind(QString(lookup::ParametroValor).toStdString(), korva::db::Value::text(value_));
        st->execute();
        std::int64_t rows = 0;
        std::uint64_t codes = 0;  // wraps round, as the picker's
        // Stops after one page: the count is tested first, so no row beyond the 20th is fetched.
        while (rows < kPageRows && st->fetch()) {
            codes = codes * 31 + static_cast<std::uint64_t>(st->value(0).toInteger());
            ++rows;
        }
        st->close();
        qunsetenv("KORVA_WORD_INDEX");
        // Both sides must show the same first page.
        if (codes_ && *codes_ != codes) {
            throw std::runtime_error("the word index gave another first page than the scan");
        }
        codes_ = codes;
        return rows;
    }

private:
    std::shared_ptr<korva::db::Session> session_;
    std::string sql_;
    std::string value_;
    bool index_;
    // Shared by the indexed and the scanning runner and never reset, so all word searches of one
    // process must use the same pattern and data.
    static std::optional<std::uint64_t> codes_;
};

std::optional<std::uint64_t> WordSearchRunner::codes_;

// Chooses the runner in order: the Qt peer first, then the baseline on a server, the baseline on a
// file, and last the engine itself. A combination without a runner throws, so no task is measured
// against the wrong counterpart.
std::unique_ptr<Runner> makeRunner(Task task, Side side, const Login &login, const std::string &pattern)
{
    if (side == Side::Peer) {
        if (task != Task::DialogOpen && task != Task::DialogSearch) {
            throw std::logic_error("only the search dialog has a Qt peer");
        }
        return std::make_unique<QtPeerRunner>(login, task, pattern);
    }
    if (side == Side::Baseline && korva::db::isServerConnection(login.path)) {
        switch (task) {
        // The open is limited to one page and binds nothing, which selects LibpqRunner's cursor
        // path; the search below passes -1 and takes the prepared one.
        case Task::Open: return std::make_unique<LibpqRunner>(login, kOpenStatement, std::string(), kPageRows);
        case Task::Search: return std::make_unique<LibpqRunner>(login, kSearchStatement, pattern, -1);
        default: throw std::invalid_argument("on a server only the open and the word search are measured");
        }
    }
    if (side == Side::Baseline) {
        switch (task) {
        case Task::Open: return std::make_unique<SqliteRunner>(login, kOpenStatement, std::string(), kPageRows);
        case Task::Search:
        // Both searches share one baseline, as they differ only in the layer above the engine.
        case Task::SearchDataset: return std::make_unique<SqliteRunner>(login, kSearchStatement, pattern, -1);
        case Task::DialogOpen:
            return std::make_unique<SqliteRunner>(login, joined(dialogLines()), std::string(), kPageRows);
        case Task::DialogSearch:
            return std::make_unique<SqliteRunner>(login, joined(dialogSearchLines(pattern)),
                                                  dialogCondition(pattern).valor.toStdString(), kPageRows);
        case Task::PickerOrder: return std::make_unique<PickerRunner>(login, Side::Baseline);
        case Task::WordSearch: return std::make_unique<WordSearchRunner>(login, pattern, false);
        }
        throw std::logic_error("unknown task");
    }
    switch (task) {
    case Task::Open: return std::make_unique<OpenRunner>(login);
    case Task::Search: return std::make_unique<SearchRunner>(login, pattern);
    case Task::SearchDataset: return std::make_unique<SearchDatasetRunner>(login, pattern);
    case Task::DialogOpen:
    case Task::DialogSearch: return std::make_unique<DialogRunner>(login, task, pattern);
    case Task::PickerOrder: return std::make_unique<PickerRunner>(login, Side::Ours);
    case Task::WordSearch: return std::make_unique<WordSearchRunner>(login, pattern, true);
    }
    throw std::logic_error("unknown task");
}

// Times one run and checks that every run reads the same rows.
class Timer {
public:
    explicit Timer(Runner &runner) : runner_(runner) {}

    void run()
    {
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t rows = runner_.once();
        // A runner that times only a part of its run supplies its own figure; for the others the
        // whole call counts.
        const double ms = runner_.ownMs().value_or(msSince(start));
        // The first run, with its cold caches, is kept out of the median and fixes the row count
        // that later runs must match.
        if (first_) {
            result_.firstMs = ms;
            result_.rows = rows;
            first_ = false;
            return;
        }
        if (rows != result_.rows) {
            throw std::runtime_error("a repetition read another number of rows");
        }
        times_.push_back(ms);
    }

    Result result()
    {
        Result r = result_;
        // With no repetitions there is nothing to take a median of, so the first run's time stands
        // in.
        if (times_.empty()) {
            r.medianMs = r.firstMs;
        } else {
            std::sort(times_.begin(), times_.end());
            const size_t n = times_.size();
            // Times 4, 1, 3 sort to 1, 3, 4 and give 3; with 2 added the middle pair gives (2 + 3)
            // / 2 = 2.5.
            r.medianMs = n % 2 ? times_[n / 2] : (times_[n / 2 - 1] + times_[n / 2]) / 2;
        }
        r.peakKb = peakResidentKb();
        return r;
    }

private:
    Runner &runner_;
    Result result_;
    std::vector<double> times_;
    bool first_ = true;
};

}  // namespace

namespace {

// Paint events reach the widgets that were changed, not always the window itself.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget &window) : window_(window) {}
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type test has to come before the cast, since the application's filter sees events
        // for all objects. The window is compared separately because isAncestorOf() does not count
        // a widget as its own ancestor.
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == &window_ || window_.isAncestorOf(static_cast<QWidget *>(watched)))) {
            painted = true;
        }
        // Returning false passes the event on, so the widget still paints itself.
        return false;
    }

private:
    QWidget &window_;
};

}  // namespace

// Handles events until the window or one of its child widgets receives a paint event, and throws
// after 10 seconds. It must run on the GUI thread with an application object in place.
void waitFirstPaint(QWidget &window)
{
    PaintWatch watch(window);
    // Installed on the application, the filter sees events for every widget, including children
    // created later.
    QCoreApplication::instance()->installEventFilter(&watch);
    const auto start = std::chrono::steady_clock::now();
    while (!watch.painted) {
        // The filter notes the paint before the widget handles it, but this call returns only
        // after the handling, so the painting is done when the loop ends.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!watch.painted && msSince(start) > 10000) {
            QCoreApplication::instance()->removeEventFilter(&watch);
            throw std::runtime_error("the window was not painted within 10 s");
        }
    }
    QCoreApplication::instance()->removeEventFilter(&watch);
}

// The highest resident size the process has reached so far, in kilobytes on Linux. It never goes
// down, so it also includes everything that ran earlier in the same process.
long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Result measure(Task task, Side side, const Login &login, const std::string &pattern, int repeat)
{
    auto runner = makeRunner(task, side, login, pattern);
    Timer timer(*runner);
    // Runs repeat + 1 times: with a repeat of 5 there is one first run and five that go into the
    // median.
    for (int i = 0; i <= repeat; ++i) {
        timer.run();
    }
    return timer.result();
}

Comparison compare(Task task, const Login &login, const std::string &pattern, int repeat)
{
    auto ours = makeRunner(task, Side::Ours, login, pattern);
    // The two dialog tasks are compared with a dialog written in plain Qt, as a bare SQLite run
    // has no window to paint.
    const bool dialog = task == Task::DialogOpen || task == Task::DialogSearch;
    auto baseline = makeRunner(task, dialog ? Side::Peer : Side::Baseline, login, pattern);
    Timer oursTimer(*ours);
    Timer baselineTimer(*baseline);
    // The sides take turns, so a slow change in the machine's load falls on both about equally.
    for (int i = 0; i <= repeat; ++i) {
        oursTimer.run();
        baselineTimer.run();
    }
    // Both results are taken after all the runs, so each peak memory figure covers the whole
    // process and not one side alone.
    return {oursTimer.result(), baselineTimer.result()};
}

}  // namespace bench
