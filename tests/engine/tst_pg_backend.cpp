// Sessions on a PostgreSQL server: the connection text chooses the backend, statements in the
// host's dialect run there with Oracle's results and errors, two connections meet on a row lock,
// and korva-sql sets up a server database. Skipped without a server (KORVA_PG_URI unset).
#include "rawserver.h"
#include "testdb_server.h"

#include <korva/db.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <libpq-fe.h>

#include <thread>

namespace korva::db::pg {
// The text the server backend sends for a statement (libkorva_db's own translator).
Translation translate(const std::string &oracleSql);
}

using korva::db::Error;
using korva::db::Session;
using korva::db::Value;
using korva::db::ValueType;

namespace {

constexpr const char *kUser = "KORVA";
constexpr const char *kPassword = "pg-test-login-secret";
constexpr const char *kRolePassword = "PGTESTROLEPASSWORD0123456789A";

int errorCode(const std::function<void()> &f, QString *text = nullptr)
{
    try {
        f();
    } catch (const Error &e) {
        if (text) {
            *text = QString::fromUtf8(e.what());
        }
        return e.code();
    }
    return 0;
}

}  // namespace

class PgBackendTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aPasswordInTheConnectionTextIsNeverShown();
    void statementsRunWithBindsColumnsAndCounts();
    void aFailedStatementUndoesItselfOnly();
    void serverErrorsReadAsOracles_data();
    void serverErrorsReadAsOracles();
    void aLockedRowIsRefusedWithOra54();
    void interruptCancelsTheRunningStatement();
    void aLargeQueryIsReadInBlocks();
    void setRoleChecksTheRolePassword();
    void hostRoutinesRunInTheServer();
    void cursorLoopsAndTheUserDictionary();
    void korvaSqlSetsUpADemoDatabase();
    void wordSearchUsesTheTrigramIndex_data();
    void wordSearchUsesTheTrigramIndex();
    void cleanupTestCase();

private:
    std::unique_ptr<testserver::Database> errorsDb_;
    std::unique_ptr<testserver::Database> wordsDb_;  // the word search's 20,000 names, made once
    std::shared_ptr<Session> errors_;
    std::shared_ptr<Session> open(const testserver::Database &db) { return Session::open({db.uri(), kUser, kPassword}); }
};

void PgBackendTest::initTestCase()
{
    if (!testserver::uri()) {
        QSKIP("KORVA_PG_URI is not set: no PostgreSQL server to test against (scripts/test.sh starts one)");
    }
}

void PgBackendTest::aPasswordInTheConnectionTextIsNeverShown()
{
    QString text;
    const int code = errorCode(
        [] { Session::open({"postgresql://maria:segredo-da-maria@/nenhuma?host=/nonexistent-folder", "", ""}); }, &text);
    QVERIFY2(code != 0, "a connection to a folder without a server succeeded");
    QVERIFY2(!text.contains(QStringLiteral("segredo-da-maria")), qPrintable(text));
    QVERIFY2(text.startsWith(QStringLiteral("ORA-")), qPrintable(text));
    // Anything else is still a file of the embedded engine.
    QCOMPARE(errorCode([] { Session::open({"/nonexistent-folder/postgresql.db", kUser, kPassword}); }) != 0, true);
}

void PgBackendTest::statementsRunWithBindsColumnsAndCounts()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto s = open(db);
    QCOMPARE(QString::fromStdString(s->user()), QStringLiteral("KORVA"));
    s->execute("CREATE TABLE KORVA_MAT.T_PG (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(20), VALOR NUMBER(7,2), DATA DATE)");
    s->execute("CREATE SEQUENCE KORVA_MAT.SQ_T_PG START WITH 1 INCREMENT BY 1 NOCACHE");
    for (int k = 0; k < 3; ++k) {
        s->execute("INSERT INTO KORVA_MAT.T_PG (ID, NOME, VALOR, DATA) VALUES (KORVA_MAT.SQ_T_PG.NEXTVAL, :NOME, :V, :D)",
                   {{"NOME", Value::text(k == 1 ? "" : "item " + std::to_string(k))},
                    {"v", Value::real(2.5 * k)},
                    {"D", Value::date(korva::db::dayNumberFromCivil({2026, 12, 15, 14, 30, 5}))}});
    }
    QCOMPARE(s->execute("UPDATE KORVA_MAT.T_PG SET VALOR = VALOR + 1 WHERE ID >= :ID", {{"ID", Value::integer(2)}}), 2);

    auto st = s->prepare("SELECT ID, NOME, VALOR, DATA, NVL(NOME, 'vazio') || '!' AS MARCA, VALOR / 2 FROM KORVA_MAT.T_PG "
                         "WHERE NOME IS NULL OR ID = :ID ORDER BY ID");
    QCOMPARE(st->paramNames(), std::vector<std::string>{"ID"});
    st->bind("id", Value::integer(1));
    st->execute();
    const auto &cols = st->columns();
    QCOMPARE(cols.size(), size_t(6));
    QCOMPARE(QString::fromStdString(cols[0].name), QStringLiteral("ID"));
    QCOMPARE(cols[0].type, ValueType::Integer);
    QCOMPARE(cols[1].type, ValueType::Text);
    QCOMPARE(cols[1].size, 20);
    QCOMPARE(cols[2].precision, 7);
    QCOMPARE(cols[2].scale, 2);
    QCOMPARE(cols[3].type, ValueType::Date);
    QCOMPARE(QString::fromStdString(cols[4].name), QStringLiteral("MARCA"));
    QCOMPARE(QString::fromStdString(cols[5].name), QStringLiteral("VALOR/2"));
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 1);
    QCOMPARE(QString::fromStdString(st->value(4).toText()), QStringLiteral("item 0!"));
    QCOMPARE(st->value(3).toDayNumber(), korva::db::dayNumberFromCivil({2026, 12, 15, 14, 30, 5}));
    QVERIFY(st->fetch());
    QVERIFY(st->value(1).isNull());  // the empty text was stored as NULL
    QCOMPARE(QString::fromStdString(st->value(4).toText()), QStringLiteral("vazio!"));
    QCOMPARE(st->value(2).toDouble(), 3.5);
    QCOMPARE(st->value(5).toDouble(), 1.75);
    QVERIFY(!st->fetch());

    // Other statements may run while a query stands between its rows.
    auto all = s->prepare("SELECT ID FROM KORVA_MAT.T_PG ORDER BY ID");
    all->execute();
    QVERIFY(all->fetch());
    s->execute("DELETE FROM KORVA_MAT.T_PG WHERE ID = 3");
    QVERIFY(all->fetch());
    QCOMPARE(all->value(0).toInteger(), 2);

    s->begin();
    s->execute("DELETE FROM KORVA_MAT.T_PG");
    QVERIFY(s->inTransaction());
    s->rollback();
    QVERIFY(!s->inTransaction());
    auto count = s->prepare("SELECT COUNT(*) FROM KORVA_MAT.T_PG");
    count->execute();
    QVERIFY(count->fetch());
    QCOMPARE(count->value(0).toInteger(), 2);
}

void PgBackendTest::aFailedStatementUndoesItselfOnly()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto s = open(db);
    s->execute("CREATE TABLE KORVA.T_UNICO (ID NUMBER PRIMARY KEY)");
    s->begin();
    s->execute("INSERT INTO KORVA.T_UNICO (ID) VALUES (1)");
    QCOMPARE(errorCode([&] { s->execute("INSERT INTO KORVA.T_UNICO (ID) VALUES (1)"); }), 1);
    // The transaction goes on with what it did before the failure, as in Oracle.
    s->execute("INSERT INTO KORVA.T_UNICO (ID) VALUES (2)");
    s->commit();
    auto st = s->prepare("SELECT COUNT(*) FROM KORVA.T_UNICO");
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 2);
}

void PgBackendTest::serverErrorsReadAsOracles_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");
    QTest::newRow("unknown table") << "SELECT * FROM KORVA.NAO_EXISTE" << 942;
    QTest::newRow("unknown column") << "SELECT NAO_EXISTE FROM KORVA.T_PAI" << 904;
    QTest::newRow("missing sequence") << "SELECT KORVA.SQ_NAO_EXISTE.NEXTVAL FROM DUAL" << 2289;
    QTest::newRow("duplicate key") << "INSERT INTO KORVA.T_PAI (ID) VALUES (1)" << 1;
    QTest::newRow("parent key not found") << "INSERT INTO KORVA.T_FILHO (ID, PAI) VALUES (1, 99)" << 2291;
    QTest::newRow("child record found") << "DELETE FROM KORVA.T_PAI WHERE ID = 1" << 2292;
    QTest::newRow("NULL into a NOT NULL column") << "INSERT INTO KORVA.T_PAI (ID) VALUES ('')" << 1400;
    QTest::newRow("division by zero") << "SELECT 1/0 FROM DUAL" << 1476;
    QTest::newRow("text that is no number") << "SELECT 1 FROM DUAL WHERE 'abc' = 1" << 1722;
    QTest::newRow("more digits than the column takes") << "UPDATE KORVA.T_PAI SET N = 100" << 1438;
    QTest::newRow("not all variables bound") << "SELECT :X FROM DUAL" << 1008;
}

void PgBackendTest::serverErrorsReadAsOracles()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    if (!errors_) {
        errorsDb_ = std::make_unique<testserver::Database>(false, kUser, kPassword, kRolePassword);
        errors_ = open(*errorsDb_);
        auto &s = errors_;
        s->execute("CREATE TABLE KORVA.T_PAI (ID NUMBER NOT NULL PRIMARY KEY, N NUMBER(2))");
        s->execute("CREATE TABLE KORVA.T_FILHO (ID NUMBER PRIMARY KEY, PAI NUMBER REFERENCES KORVA.T_PAI (ID))");
        s->execute("INSERT INTO KORVA.T_PAI (ID) VALUES (1)");
        s->execute("INSERT INTO KORVA.T_FILHO (ID, PAI) VALUES (10, 1)");
    }
    QString text;
    QCOMPARE(errorCode([&] { errors_->execute(statement.toStdString()); }, &text), code);
    QVERIFY2(text.startsWith(QStringLiteral("ORA-%1: ").arg(code, 5, 10, QLatin1Char('0'))), qPrintable(text));
}

// Two users on one row: the second one's NOWAIT, or its wait past the lock timeout, is refused
// with ORA-00054, and the row is had once the first one commits.
void PgBackendTest::aLockedRowIsRefusedWithOra54()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto first = open(db);
    auto second = open(db);
    first->execute("CREATE TABLE KORVA.T_LOCK (ID NUMBER PRIMARY KEY, N NUMBER)");
    first->execute("INSERT INTO KORVA.T_LOCK (ID, N) VALUES (1, 0)");
    first->begin();
    first->execute("SELECT ID FROM KORVA.T_LOCK WHERE ID = 1 FOR UPDATE");
    second->begin();
    QCOMPARE(errorCode([&] { second->execute("SELECT ID FROM KORVA.T_LOCK WHERE ID = 1 FOR UPDATE NOWAIT"); }), 54);
    second->setLockTimeout(200);
    QCOMPARE(errorCode([&] { second->execute("UPDATE KORVA.T_LOCK SET N = 2 WHERE ID = 1"); }), 54);
    QVERIFY(second->inTransaction());  // the refusal undid the statement, not the transaction
    first->execute("UPDATE KORVA.T_LOCK SET N = 1 WHERE ID = 1");
    first->commit();
    QCOMPARE(second->execute("UPDATE KORVA.T_LOCK SET N = N + 1 WHERE ID = 1"), 1);
    second->commit();
    auto st = first->prepare("SELECT N FROM KORVA.T_LOCK WHERE ID = 1");
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 2);
}

void PgBackendTest::interruptCancelsTheRunningStatement()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto s = open(db);
    s->interrupt();  // nothing runs: nothing happens
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s->interrupt();
    });
    QElapsedTimer timer;
    timer.start();
    const int code = errorCode([&] { s->execute("SELECT PG_SLEEP(20) FROM DUAL"); });
    canceller.join();
    QCOMPARE(code, 1013);
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(s->execute("SELECT 1 FROM DUAL"), 1);
}

// A large result comes in blocks through a server cursor. Outside the user's transaction the
// cursor lives in a read transaction of the backend's own, which ends when its rows are all read,
// before a write and when idle reads are let go; a query whose cursor went with its transaction
// reads on from where it stood, and a failing block leaves the other queries readable.
void PgBackendTest::aLargeQueryIsReadInBlocks()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto s = open(db);
    s->execute("CREATE TABLE KORVA.T_BLOCOS (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20))");
    testserver::RawServer raw(db.uri());
    const int rows = 5000;
    raw.exec("INSERT INTO korva.t_blocos SELECT g, 'nome ' || g FROM generate_series(1, " + std::to_string(rows) + ") g");
    auto pidSt = s->prepare("SELECT PG_BACKEND_PID() FROM DUAL");
    pidSt->execute();
    QVERIFY(pidSt->fetch());
    const std::string pid = std::to_string(pidSt->value(0).toInteger());
    pidSt.reset();
    auto state = [&] { return raw.exec("SELECT state FROM pg_stat_activity WHERE pid = " + pid); };
    QCOMPARE(state(), QStringLiteral("idle"));

    // Reads the rest of a query, checking that it goes on in order from `next`.
    auto readOn = [&](korva::db::Statement &st, int next, int upTo) {
        for (; next <= upTo; ++next) {
            if (!st.fetch()) {
                return next;
            }
            if (st.value(0).toInteger() != next) {
                return -next;
            }
        }
        return next;
    };
    auto list = s->prepare("SELECT ID, NOME FROM KORVA.T_BLOCOS ORDER BY ID");
    list->execute();
    QCOMPARE(readOn(*list, 1, 10), 11);
    QCOMPARE(state(), QStringLiteral("idle in transaction"));
    QVERIFY(!s->inTransaction());

    // A write outside a transaction commits at once; the list then reads on, run again.
    QCOMPARE(s->execute("UPDATE KORVA.T_BLOCOS SET NOME = 'mudou' WHERE ID = 4000"), 1);
    QCOMPARE(state(), QStringLiteral("idle"));
    QCOMPARE(raw.exec("SELECT nome FROM korva.t_blocos WHERE id = 4000"), QStringLiteral("mudou"));
    QCOMPARE(readOn(*list, 11, 3999), 4000);
    QVERIFY(list->fetch());
    QCOMPARE(QString::fromStdString(list->value(1).toText()), QStringLiteral("mudou"));
    QCOMPARE(readOn(*list, 4001, rows + 1), rows + 1);
    QCOMPARE(state(), QStringLiteral("idle"));  // all read: nothing held

    // Idle reads let go, and the user's transaction taking over an open cursor.
    auto second = s->prepare("SELECT ID FROM KORVA.T_BLOCOS WHERE ID > :DE ORDER BY ID");
    second->bind("DE", Value::integer(100));
    second->execute();
    QCOMPARE(readOn(*second, 101, 200), 201);
    s->releaseIdleReads();
    QCOMPARE(state(), QStringLiteral("idle"));
    QCOMPARE(readOn(*second, 201, 2000), 2001);
    s->begin();
    QVERIFY(s->inTransaction());
    s->execute("DELETE FROM KORVA.T_BLOCOS WHERE ID = 1");
    QCOMPARE(readOn(*second, 2001, 2500), 2501);
    s->rollback();
    QVERIFY(!s->inTransaction());
    QCOMPARE(readOn(*second, 2501, rows + 1), rows + 1);
    QCOMPARE(state(), QStringLiteral("idle"));

    // A block that fails is that query's error alone: the other one reads on.
    list->execute();
    QCOMPARE(readOn(*list, 1, 5), 6);
    auto failing = s->prepare("SELECT ID, 1 / (ID - 3000) FROM KORVA.T_BLOCOS ORDER BY ID");
    QString text;
    const int code = errorCode(
        [&] {
            failing->execute();
            readOn(*failing, 1, rows);
        },
        &text);
    QVERIFY2(code == 1476, qPrintable(text));
    QCOMPARE(readOn(*list, 6, rows + 1), rows + 1);
    QCOMPARE(state(), QStringLiteral("idle"));
    // A query closed before its end holds nothing either.
    list->execute();
    QCOMPARE(readOn(*list, 1, 5), 6);
    list->close();
    QCOMPARE(state(), QStringLiteral("idle"));
}

void PgBackendTest::setRoleChecksTheRolePassword()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto s = open(db);
    QString text;
    QCOMPARE(errorCode([&] { s->execute("SET ROLE KORVA_USER IDENTIFIED BY errada"); }, &text), 1979);
    QVERIFY2(!text.contains(QStringLiteral("errada")), qPrintable(text));
    s->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + kRolePassword);
    auto st = s->prepare("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN");
    st->execute();
    QVERIFY(st->fetch());
    s->execute("SET ROLE NONE");
}

// The host's routines are server functions: the current company is each session's own, and the
// job queue's routines fail as Oracle's do.
void PgBackendTest::hostRoutinesRunInTheServer()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto first = open(db);
    auto second = open(db);
    auto company = [](Session &s) {
        auto st = s.prepare("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL");
        st->execute();
        return st->fetch() ? st->value(0) : Value();
    };
    first->execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:E); END;", {{"E", Value::integer(7)}});
    QCOMPARE(company(*first).toInteger(), 7);
    QVERIFY(company(*second).isNull());

    const std::string create = "BEGIN KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:JOB, TO_DATE('16/12/2026 07:30:00', "
                               "'DD/MM/YYYY HH24:MI:SS'), 'SYSDATE + 1', 'BEGIN NULL; END;'); END;";
    first->execute(create, {{"JOB", Value::integer(990001)}});
    QString text;
    QCOMPARE(errorCode([&] { first->execute(create, {{"JOB", Value::integer(990001)}}); }, &text), 1);
    QVERIFY2(text.contains(QStringLiteral("SYS.I_JOB_JOB")), qPrintable(text));
    auto st = second->prepare("SELECT NEXT_DATE FROM DBA_JOBS WHERE JOB = 990001");
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toDayNumber(), korva::db::dayNumberFromCivil({2026, 12, 16, 7, 30, 0}));
    first->execute("BEGIN KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(990001); END;");
    QCOMPARE(errorCode([&] { first->execute("BEGIN KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(990001); END;"); }), 23421);
}

// A block's FOR loop reads its cursor's rows before its writes and binds each row's columns; a
// failing write in it undoes the whole block. SYS.USER$ and SYS.SYSAUTH$ show the server's roles.
void PgBackendTest::cursorLoopsAndTheUserDictionary()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto s = open(db);
    s->execute("CREATE TABLE KORVA_MAT.LAÇO (ID NUMBER PRIMARY KEY, GRUPO NUMBER, VALOR NUMBER)");
    for (int id = 1; id <= 4; ++id) {
        s->execute("INSERT INTO KORVA_MAT.LAÇO (ID, GRUPO, VALOR) VALUES (:ID, :G, 0)",
                   {{"ID", Value::integer(id)}, {"G", Value::integer(id % 2)}});
    }
    auto values = [&] {
        QStringList out;
        auto st = s->prepare("SELECT ID || '=' || VALOR FROM KORVA_MAT.LAÇO ORDER BY ID");
        st->execute();
        while (st->fetch()) {
            out << QString::fromStdString(st->value(0).toText());
        }
        return out.join(' ');
    };
    const std::string loop = "BEGIN\n"
                             "  FOR R IN (SELECT ID, ID * 10 DEZ FROM KORVA_MAT.LAÇO WHERE GRUPO = :GRUPO) LOOP\n"
                             "    UPDATE KORVA_MAT.LAÇO SET VALOR = R.DEZ + :SOMA WHERE ID = R.ID;\n"
                             "    INSERT INTO KORVA_MAT.LAÇO (ID, GRUPO, VALOR) VALUES (R.ID + 100, :GRUPO, 1);\n"
                             "  END LOOP;\n"
                             "END;";
    s->execute(loop, {{"GRUPO", Value::integer(1)}, {"SOMA", Value::integer(5)}});
    QCOMPARE(values(), QStringLiteral("1=15 2=0 3=35 4=0 101=1 103=1"));
    // The second row's insert meets the first row's (ID 101 exists): nothing of the block stays.
    QCOMPARE(errorCode([&] { s->execute(loop, {{"GRUPO", Value::integer(1)}, {"SOMA", Value::integer(7)}}); }), 1);
    QCOMPARE(values(), QStringLiteral("1=15 2=0 3=35 4=0 101=1 103=1"));

    s->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + kRolePassword);
    auto st = s->prepare("SELECT U.NAME, U.TYPE# FROM SYS.USER$ U WHERE EXISTS (SELECT 1 FROM SYS.SYSAUTH$ A, SYS.USER$ R "
                         "WHERE A.GRANTEE# = U.USER# AND A.PRIVILEGE# = R.USER# AND R.TYPE# = 0 AND R.NAME = 'KORVA_USER') "
                         "AND U.NAME LIKE :N");
    st->bind("N", Value::text("KOR%"));
    st->execute();
    // Roles are the cluster's: other tests' users may hold the role too.
    QStringList holders;
    while (st->fetch()) {
        holders << QString::fromStdString(st->value(0).toText() + "/" + st->value(1).toText());
    }
    QVERIFY2(holders.contains(QStringLiteral("KORVA/1")), qPrintable(holders.join(' ')));
    QVERIFY2(!holders.contains(QStringLiteral("KORVA_USER/0")), qPrintable(holders.join(' ')));
    // No hash of the server's ever reaches the dictionary.
    auto hashes = s->prepare("SELECT COUNT(*) FROM SYS.USER$ WHERE PASSWORD IS NOT NULL");
    hashes->execute();
    QVERIFY(hashes->fetch());
    QCOMPARE(hashes->value(0).toInteger(), 0);
}

// The built korva-sql creates the schema, the login user and the demo on the server named by the
// URI, then reads it back as that user.
void PgBackendTest::korvaSqlSetsUpADemoDatabase()
{
    const std::string name = testserver::uniqueName("cli");
    testserver::admin()->execute("CREATE DATABASE " + name);
    const QString uri = QString::fromStdString(testserver::withDatabase(testserver::uri(), name));
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVA_CONFIG"), dir.filePath(QStringLiteral("korva.ini")));
    env.insert(QStringLiteral("KORVA_USER_NAME"), QStringLiteral("KORVA_CLI"));
    auto run = [&](const QStringList &args, QString *out = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KORVA_SQL_BIN), args);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000)) {
            return -1;
        }
        if (out) {
            *out = QString::fromUtf8(p.readAllStandardOutput());
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (!err.isEmpty()) {
            qWarning("%s", qPrintable(err));
        }
        return p.exitCode();
    };
    QCOMPARE(run({"--db", uri, "--init-demo"}), 0);
    QString out;
    QCOMPARE(run({"--db", uri, "-c", "SELECT COUNT(*) N FROM KORVA_MAT.MATERIAL"}, &out), 0);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("N"));
    QVERIFY2(lines.value(1).toInt() > 0, qPrintable(out));
    // A second set-up of the same database is refused and leaves it as it was.
    QCOMPARE(run({"--db", uri, "--init"}), 1);
    QCOMPARE(run({"--db", uri, "-c", "SELECT COUNT(*) N FROM KORVA_MAT.MATERIAL"}, &out), 0);
    QVERIFY2(out.split('\n', Qt::SkipEmptyParts).value(1).toInt() > 0, qPrintable(out));
}

namespace {

constexpr const char *kWordSearch = "SELECT CODIGO_MATERIAL, NOME FROM KORVA_MAT.V_MATERIAL WHERE UPPER(NOME) LIKE :PALAVRA "
                                    "ORDER BY CODIGO_MATERIAL";

}  // namespace

void PgBackendTest::wordSearchUsesTheTrigramIndex_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("indexed");  // the planner must take the word index
    QTest::newRow("a word in one name") << "%0012345%" << 1 << true;
    QTest::newRow("a word in a few names, accented") << "%AÇÃO ESPECIAL%" << 6 << true;
    QTest::newRow("the lower-case word as typed finds nothing") << "%ação especial%" << 0 << true;
    QTest::newRow("a single-character wildcard") << "%INOX 001234_%" << 10 << true;
    // Too short for a trigram, and in most names: whatever plan, the same rows.
    QTest::newRow("a common two-letter word") << "%SO%" << 20000 << false;
    QTest::newRow("everything") << "%" << 20000 << false;
}

// The word index (INDEXTYPE IS CTXSYS.CONTEXT) is a trigram GIN index over the searches' own
// UPPER(NOME) on the server: a rare word's search reads it instead of the table, and every
// search gives the rows the plain scan gives.
void PgBackendTest::wordSearchUsesTheTrigramIndex()
{
    QFETCH(QString, pattern);
    QFETCH(int, rows);
    QFETCH(bool, indexed);
    std::unique_ptr<testserver::Database> &db = wordsDb_;
    if (!db) {
        db = std::make_unique<testserver::Database>(false, kUser, kPassword, kRolePassword);
        testserver::RawServer raw(db->uri(), true);
        QCOMPARE(raw.exec("SELECT indexdef FROM pg_indexes WHERE schemaname = 'korva_mat' AND indexname = 'material_nome_ctx'"),
                 QStringLiteral("CREATE INDEX material_nome_ctx ON korva_mat.material USING gin (upper((nome)::text) gin_trgm_ops)"));
        // 20,000 names; every 3,000th holds an accented word in lower case, which UPPER finds.
        QCOMPARE(raw.exec("INSERT INTO korva_mat.familia (codigo_familia, nome) VALUES (1, 'PARAFUSOS')"), QString());
        QCOMPARE(raw.exec("INSERT INTO korva_mat.grupo (codigo_familia, codigo_grupo, nome) VALUES (1, 1, 'USO GERAL')"), QString());
        QCOMPARE(raw.exec("INSERT INTO korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo) "
                          "SELECT g, 'PARAFUSO SEXTAVADO ' || CASE WHEN g % 3000 = 0 THEN 'Ação especial ' ELSE 'AÇO INOX ' END "
                          "|| lpad(g::text, 7, '0'), 1, 1 FROM generate_series(1, 20000) g"),
                 QString());
        // What autovacuum does on a live server: the GIN index's pending list merged, statistics.
        QCOMPARE(raw.exec("VACUUM ANALYZE korva_mat.material"), QString());
    }
    const std::string sql = korva::db::pg::translate(kWordSearch).sql;
    const QByteArray bind = pattern.toUtf8();

    testserver::RawServer raw(db->uri(), true);
    const QString plan = raw.exec("EXPLAIN " + sql, bind.constData());
    QVERIFY2(plan.contains(QStringLiteral("material_nome_ctx")) == indexed, qPrintable(plan));
    raw.exec("SET enable_bitmapscan = off");
    QVERIFY2(!raw.exec("EXPLAIN " + sql, bind.constData()).contains(QStringLiteral("material_nome_ctx")), qPrintable(plan));
    const QString scanned = raw.exec(sql, bind.constData());

    auto s = open(*db);
    s->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + kRolePassword);
    auto st = s->prepare(kWordSearch);
    st->bind("PALAVRA", Value::text(pattern.toStdString()));
    st->execute();
    QStringList found;
    while (st->fetch()) {
        found << QString::number(st->value(0).toInteger());
    }
    QCOMPARE(found.size(), rows);
    QCOMPARE(found.join('\n'), scanned);
}

void PgBackendTest::cleanupTestCase()
{
    errors_.reset();
    errorsDb_.reset();
    wordsDb_.reset();
}

QTEST_GUILESS_MAIN(PgBackendTest)
#include "tst_pg_backend.moc"
