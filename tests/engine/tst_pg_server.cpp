// What a server database keeps per session and per role, as the embedded engine does: each
// connection's own key lists, the decimal comma of the host's NLS settings, the host routines
// callable only with the application role; and the upgrade of a database set up by an older
// version. Skipped without a server (KORVA_PG_URI unset).
#include "rawserver.h"
#include "testdb.h"

#include <korva/db.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <libpq-fe.h>

#include <chrono>
#include <thread>

using korva::db::Error;
using korva::db::Session;
using korva::db::Value;

namespace {

constexpr const char *kUser = "KORVA";
constexpr const char *kPassword = "pg-server-login-secret";
constexpr const char *kRolePassword = "PGSERVERROLEPASSWORD012345678";

// The URI's own user, the set-up's owner of everything.
using Owner = testserver::RawServer;

// Every row's first column, joined by spaces.
QString column(Session &s, const std::string &sql)
{
    auto st = s.prepare(sql);
    st->execute();
    QStringList out;
    while (st->fetch()) {
        out << (st->value(0).isNull() ? QStringLiteral("null") : QString::fromStdString(st->value(0).toText()));
    }
    return out.join(' ');
}

// The value's text, or ORA-nnnnn.
QString answer(Session &s, const std::string &sql)
{
    try {
        auto st = s.prepare(sql);
        st->execute();
        if (!st->fetch()) {
            return QStringLiteral("no row");
        }
        return st->value(0).isNull() ? QStringLiteral("null") : QString::fromStdString(st->value(0).toText());
    } catch (const Error &e) {
        return QStringLiteral("ORA-%1").arg(e.code(), 5, 10, QLatin1Char('0'));
    }
}

void enableRole(Session &s) { s.execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + kRolePassword); }

}  // namespace

class PgServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyListsAreEachSessionsOwn();
    void numbersAsTextFollowTheSessionAsOnTheEmbeddedEngine_data();
    void numbersAsTextFollowTheSessionAsOnTheEmbeddedEngine();
    void routinesNeedTheApplicationRole_data();
    void routinesNeedTheApplicationRole();
    void upgradeBringsAnOlderDatabaseUpToDate();
    void cleanupTestCase();

private:
    std::shared_ptr<Session> open(const testserver::Database &db) { return Session::open({db.uri(), kUser, kPassword}); }

    std::unique_ptr<testserver::Database> db_;  // shared by the table-driven tests
    std::unique_ptr<TestDb> file_;              // the embedded engine, for its answers
    std::shared_ptr<Session> withComma_[2];     // [0] the file, [1] the server; after SET_NLS_PARAMETERS
    std::shared_ptr<Session> withoutComma_[2];
    std::string maria_;                         // a server login holding the application role only
};

void PgServerTest::initTestCase()
{
    if (!testserver::uri()) {
        QSKIP("KORVA_PG_URI is not set: no PostgreSQL server to test against (scripts/test.sh starts one)");
    }
    db_ = std::make_unique<testserver::Database>(false, kUser, kPassword, kRolePassword);
}

// Two users' key lists never meet: each connection reads and writes its own rows, in statements
// and in blocks, across commits (not across a rollback), and they go with the connection. The
// shared table the set-up made stays empty.
void PgServerTest::keyListsAreEachSessionsOwn()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    auto first = open(db);
    auto second = open(db);
    enableRole(*first);
    enableRole(*second);
    const std::string insert = "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :N)";
    first->execute(insert, {{"N", Value::integer(10)}});
    second->begin();
    second->execute(insert, {{"N", Value::integer(20)}});
    second->execute("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE) VALUES ('*BDE*LANGUAGE', '2')");
    second->commit();
    first->begin();
    first->execute("BEGIN INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 11); END;");
    first->commit();
    first->begin();
    first->execute(insert, {{"N", Value::integer(12)}});
    first->rollback();

    const std::string keys = "SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO";
    QCOMPARE(column(*first, keys), QStringLiteral("10 11"));
    QCOMPARE(column(*second, keys), QStringLiteral("20"));
    QCOMPARE(column(*first, "SELECT COUNT(*) FROM KORVA.KORVA_SESSION"), QStringLiteral("0"));
    QCOMPARE(column(*second, "SELECT C_VALUE FROM KORVA.KORVA_SESSION WHERE NAME = '*BDE*LANGUAGE'"), QStringLiteral("2"));
    // The filter's form: a key list in a subquery, by its alias.
    const std::string filter = "SELECT COUNT(*) FROM DUAL WHERE 20 IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 1)";
    QCOMPARE(column(*first, filter), QStringLiteral("0"));
    QCOMPARE(column(*second, filter), QStringLiteral("1"));
    // A session that adopts the connection shares its lists.
    auto adopted = Session::adopt(first->handle());
    QCOMPARE(column(*adopted, keys), QStringLiteral("10 11"));
    adopted.reset();
    QCOMPARE(first->execute("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = 1"), 2);
    QCOMPARE(column(*second, keys), QStringLiteral("20"));

    Owner owner(db.uri());
    QCOMPARE(owner.exec("SELECT count(*) FROM korva.clausula_in"), QStringLiteral("0"));
    QCOMPARE(owner.exec("SELECT count(*) FROM korva.korva_session"), QStringLiteral("0"));
    // Each copy has the shared table's index.
    const std::string copies = "SELECT count(*) FROM pg_catalog.pg_class WHERE relname = 'clausula_in' AND relpersistence = 't'";
    QCOMPARE(owner.exec(copies), QStringLiteral("2"));
    QCOMPARE(owner.exec("SELECT count(*) FROM pg_catalog.pg_indexes WHERE tablename = 'clausula_in' AND schemaname LIKE 'pg_temp%' "
                        "AND indexdef LIKE '%(chave, numero)%'"),
             QStringLiteral("2"));
    second->close();
    // A backend drops its temporary tables as it ends, just after the client has gone.
    for (int k = 0; k < 100 && owner.exec(copies) != QLatin1String("1"); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    QCOMPARE(owner.exec(copies), QStringLiteral("1"));
    auto third = open(db);
    enableRole(*third);
    QCOMPARE(column(*third, keys), QString());
    QCOMPARE(column(*third, "SELECT COUNT(*) FROM KORVA.KORVA_SESSION"), QStringLiteral("0"));
}

void PgServerTest::numbersAsTextFollowTheSessionAsOnTheEmbeddedEngine_data()
{
    QTest::addColumn<bool>("comma");  // after KORVA.SET_NLS_PARAMETERS
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("TO_CHAR of a fraction") << true << "TO_CHAR(2.5)" << "2,5";
    QTest::newRow("TO_CHAR without the zero") << true << "TO_CHAR(-0.25)" << "-,25";
    QTest::newRow("a fraction in ||") << true << "'x' || 2.5" << "x2,5";
    QTest::newRow("a negative fraction between texts") << true << "'[' || -2.75 || ']'" << "[-2,75]";
    QTest::newRow("a whole number in ||") << true << "'[' || 3 || ']'" << "[3]";
    QTest::newRow("G and D") << true << "TO_CHAR(1234567.891, 'FM9G999G999D00')" << "1.234.567,89";
    QTest::newRow("D after a zero") << true << "TO_CHAR(0.5, '0D99')" << " 0,50";
    QTest::newRow("G rounding to whole") << true << "TO_CHAR(1234.5, '9G999')" << " 1.235";
    QTest::newRow("S with G and D") << true << "TO_CHAR(-1234.5, 'S9G999D99')" << "-1.234,50";
    QTest::newRow("too wide for G and D") << true << "TO_CHAR(12345.5, '9G999D9')" << "########";
    QTest::newRow("comma and point are themselves") << true << "TO_CHAR(1234.5, '9,999.99')" << " 1,234.50";
    QTest::newRow("a comma beside D") << true << "TO_CHAR(1234.5, '9,999D99')" << " 1,234,50";
    QTest::newRow("TO_NUMBER with G and D") << true << "TO_NUMBER('1.234,56', '9G999D99')" << "1234.56";
    QTest::newRow("TO_NUMBER with D only") << true << "TO_NUMBER('1234,56', '9999D99')" << "1234.56";
    QTest::newRow("TO_NUMBER of a comma") << true << "TO_NUMBER('-2,5')" << "-2.5";
    QTest::newRow("TO_NUMBER of a point still") << true << "TO_NUMBER('2.5')" << "2.5";
    QTest::newRow("TO_NUMBER of a comma and an exponent") << true << "TO_NUMBER('2,5e1')" << "25";
    QTest::newRow("TO_NUMBER of groups without a format") << true << "TO_NUMBER('1.234,5')" << "ORA-01722";
    QTest::newRow("TO_NUMBER of a word") << true << "TO_NUMBER('dois')" << "ORA-01722";
    QTest::newRow("before: TO_CHAR of a fraction") << false << "TO_CHAR(2.5)" << "2.5";
    QTest::newRow("before: a fraction in ||") << false << "'x' || 2.5" << "x2.5";
    QTest::newRow("before: G and D") << false << "TO_CHAR(1234.5, '9G999D99')" << " 1,234.50";
    QTest::newRow("before: TO_NUMBER with G and D") << false << "TO_NUMBER('1,234.5', '9G999D9')" << "1234.5";
    QTest::newRow("before: TO_NUMBER of a comma") << false << "TO_NUMBER('2,5')" << "ORA-01722";
}

// The same statement gives the same answer on the server as on the embedded engine, before and
// after the host's SET_NLS_PARAMETERS.
void PgServerTest::numbersAsTextFollowTheSessionAsOnTheEmbeddedEngine()
{
    QFETCH(bool, comma);
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    std::shared_ptr<Session> *sessions = comma ? withComma_ : withoutComma_;
    if (!sessions[0]) {
        if (!file_) {
            file_ = std::make_unique<TestDb>();
        }
        sessions[0] = Session::open({file_->path(), TestDb::kUser, TestDb::kPassword});
        sessions[1] = open(*db_);
        for (auto &s : {sessions[0], sessions[1]}) {
            s->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + (s == sessions[0] ? TestDb::kRolePassword : kRolePassword));
            if (comma) {
                s->execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
            }
        }
    }
    const std::string sql = "SELECT " + expression.toStdString() + " FROM DUAL";
    QCOMPARE(answer(*sessions[0], sql), expected);
    QCOMPARE(answer(*sessions[1], sql), expected);
}

void PgServerTest::routinesNeedTheApplicationRole_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("withoutRole");
    QTest::addColumn<QString>("named");  // in the error's text
    QTest::newRow("function in a query") << "SELECT KORVA.PERMISSAO_EMPRESA(5) FROM DUAL" << 904 << "PERMISSAO_EMPRESA";
    // (The server never calls, so never checks, a routine in the select list of an EXISTS.)
    QTest::newRow("function in a subquery")
        << "SELECT 1 FROM DUAL WHERE 0 = (SELECT NVL(KORVA.PKG_KORVA.GET_NO_INSERT, 0) FROM DUAL)" << 904 << "GET_NO_INSERT";
    QTest::newRow("procedure in a block") << "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA; END;" << 6550
                                          << "PLS-00201";
    QTest::newRow("session company") << "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(5); END;" << 6550 << "PLS-00201";
    QTest::newRow("NLS settings") << "BEGIN KORVA.SET_NLS_PARAMETERS; END;" << 6550 << "PLS-00201";
    QTest::newRow("public error text") << "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO('ORA-00001: x') FROM DUAL" << 0 << "";
}

// As on the embedded engine (engine_access), a login reaches the host routines only with the
// application role enabled, except the error text; the administrator login holds them itself.
void PgServerTest::routinesNeedTheApplicationRole()
{
    QFETCH(QString, statement);
    QFETCH(int, withoutRole);
    QFETCH(QString, named);
    if (maria_.empty()) {
        maria_ = testserver::uniqueName("maria");
        Owner owner(db_->uri());
        QCOMPARE(owner.exec("CREATE ROLE " + maria_ + " LOGIN NOINHERIT PASSWORD 'senha da Maria'"), QString());
        QCOMPARE(owner.exec("GRANT korva_user TO " + maria_), QString());
    }
    auto maria = Session::open({db_->uri(), maria_, "senha da Maria"});
    const std::string sql = statement.toStdString();
    QString text;
    auto failure = [&] {
        try {
            auto st = maria->prepare(sql);
            st->execute();
            while (st->isQuery() && st->fetch()) {
            }
            return 0;
        } catch (const Error &e) {
            text = QString::fromUtf8(e.what());
            return e.code();
        }
    };
    QCOMPARE(failure(), withoutRole);
    QVERIFY2(text.contains(named), qPrintable(text));
    enableRole(*maria);
    QCOMPARE(failure(), 0);
    maria->execute("SET ROLE NONE");
    QCOMPARE(failure(), withoutRole);
    QCOMPARE(failureOf(*open(*db_), sql), 0);
}

// A database as an older version set it up: shared key lists, no change history, a plain index
// where the word index goes, no decimal comma, routines anyone may call. Its users are told what
// it lacks (korva-host refuses to start on it); korva-sql --upgrade, as the set-up's user, adds
// it all, keeps the data, and changes nothing when run again.
void PgServerTest::upgradeBringsAnOlderDatabaseUpToDate()
{
    testserver::Database db(false, kUser, kPassword, kRolePassword);
    {
        Owner owner(db.uri());
        for (const char *older : {
                 "DROP TABLE korva_mat.hist_parametro_materiais CASCADE",
                 "DROP TRIGGER hist_parametro_materiais ON korva_mat.parametro_materiais",
                 "DROP FUNCTION korva_pg.hist_parametro_materiais(), korva_pg.hist_parametro_materiais_guard()",
                 "DROP INDEX korva_mat.material_nome_ctx",
                 "CREATE INDEX material_nome_ctx ON korva_mat.material (nome)",
                 "DROP FUNCTION korva_pg.session_tables(), korva_pg.to_number(text), korva_pg.to_number(text, text)",
                 "CREATE OR REPLACE FUNCTION korva.set_nls_parameters() RETURNS void LANGUAGE sql "
                 "AS $$ SELECT pg_catalog.set_config('datestyle', 'ISO, DMY', false); $$",
                 "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA korva, korva_fis TO PUBLIC",
                 "INSERT INTO korva.clausula_in (chave, numero) VALUES (1, 99)",
                 "INSERT INTO korva_mat.parametro_materiais (id_parametro_materiais, codigo_empresa, complemento_titulo) "
                 "VALUES (7, 7, 'antes')"}) {
            QCOMPARE(owner.exec(older), QString());
        }
    }
    auto before = open(db);
    enableRole(*before);
    const auto missing = korva::db::missingUpgrades(*before);
    QCOMPARE(missing.size(), size_t(5));
    QCOMPARE(failureOf(*before, "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 5)"), 942);
    before->close();

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVA_CONFIG"), dir.filePath(QStringLiteral("korva.ini")));
    env.insert(QStringLiteral("KORVA_USER_NAME"), QString::fromLatin1(kUser));
    env.insert(QStringLiteral("KORVA_PASSWORD"), QString::fromLatin1(kPassword));
    env.insert(QStringLiteral("KORVA_ROLE_PASSWORD"), QString::fromLatin1(kRolePassword));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto run = [&](const char *program, const QStringList &args, QString *err = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QString::fromLatin1(program), args);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000)) {
            p.kill();
            return -1;
        }
        const QString e = QString::fromUtf8(p.readAllStandardError());
        if (err) {
            *err = e;
        }
        return p.exitCode();
    };
    const QString uri = QString::fromStdString(db.uri());
    QString refusal;
    QCOMPARE(run(KORVA_HOST_BIN, {"--db", uri}, &refusal), 1);
    for (const QString &part : {QStringLiteral("precisa ser atualizado pelo administrador"),
                                QStringLiteral("korva-sql --db ") + uri + QStringLiteral(" --upgrade"),
                                QStringLiteral("listas de chaves"), QStringLiteral("HIST_PARAMETRO_MATERIAIS"),
                                QStringLiteral("MATERIAL_NOME_CTX"), QStringLiteral("vírgula decimal"),
                                QStringLiteral("direitos de execução")}) {
        QVERIFY2(refusal.contains(part), qPrintable(refusal));
    }

    QString err;
    QVERIFY2(run(KORVA_SQL_BIN, {"--db", uri, "--upgrade"}, &err) == 0, qPrintable(err));
    auto after = open(db);
    QCOMPARE(korva::db::missingUpgrades(*after), std::vector<std::string>{});
    enableRole(*after);
    after->execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 5)");
    QCOMPARE(column(*after, "SELECT NUMERO FROM KORVA.CLAUSULA_IN"), QStringLiteral("5"));
    after->execute("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET COMPLEMENTO_TITULO = 'depois' WHERE CODIGO_EMPRESA = 7");
    const std::string history = "SELECT COLUNA || ':' || VALOR_ANTERIOR || '>' || VALOR_NOVO FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS "
                                "WHERE CODIGO_EMPRESA = 7";
    QCOMPARE(column(*after, history), QStringLiteral("COMPLEMENTO_TITULO:antes>depois"));
    after->execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    QCOMPARE(column(*after, "SELECT TO_CHAR(2.5) FROM DUAL"), QStringLiteral("2,5"));
    after->execute("SET ROLE NONE");
    QCOMPARE(failureOf(*after, "SELECT KORVA.PKG_KORVA.GET_NO_INSERT FROM DUAL"), 0);  // the administrator
    {
        Owner owner(db.uri());
        QCOMPARE(owner.exec("SELECT indexdef FROM pg_indexes WHERE indexname = 'material_nome_ctx'"),
                 QStringLiteral("CREATE INDEX material_nome_ctx ON korva_mat.material USING gin (upper((nome)::text) gin_trgm_ops)"));
        QCOMPARE(owner.exec("SELECT has_function_privilege('public', 'korva.permissao_empresa(numeric)', 'EXECUTE')"),
                 QStringLiteral("f"));
    }

    QVERIFY2(run(KORVA_SQL_BIN, {"--db", uri, "--upgrade"}, &err) == 0, qPrintable(err));
    QCOMPARE(column(*after, history), QStringLiteral("COMPLEMENTO_TITULO:antes>depois"));
    QCOMPARE(korva::db::missingUpgrades(*open(db)), std::vector<std::string>{});
    // --upgrade is for a server: a file upgrades itself when opened.
    QCOMPARE(run(KORVA_SQL_BIN, {"--db", dir.filePath(QStringLiteral("x.db")), "--upgrade"}), 2);
}

void PgServerTest::cleanupTestCase()
{
    for (auto *sessions : {withComma_, withoutComma_}) {
        sessions[0].reset();
        sessions[1].reset();
    }
    file_.reset();
    db_.reset();
    if (!maria_.empty()) {
        Owner owner(testserver::uri());
        owner.exec("DROP ROLE IF EXISTS " + maria_);
    }
}

QTEST_GUILESS_MAIN(PgServerTest)
#include "tst_pg_server.moc"
