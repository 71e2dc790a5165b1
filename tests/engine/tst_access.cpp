// Access the engine enforces: the administrator (role DBA) manages users, roles and objects; the
// module's objects are reached only through the application role; files and hashes keep secrets.
#include "testdb.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using korva::db::Error;
using korva::db::Session;
using korva::db::Value;

namespace {

// Runs statements as the administrator and as ordinary users, with the application role off and
// on, and compares error numbers: 0 for allowed, 942 for an object that must look absent, 1031 for
// refused administration. Most tests share db_, whose set-up user prepares the data and checks
// what is left afterwards, while MARIA is the restricted user. Her shared session is reset by
// mariaWithoutTheRole; tests that need separate state open sessions of their own. initTestCase
// comes first, as it creates MARIA, her grant and the single row of company 5 that later checks
// count on.
constexpr const char *kMaria = "MARIA";
// Contains blanks, so SQL text has to put it in double quotes, while Session::open takes it as it
// is.
constexpr const char *kMariaPassword = "senha da Maria 1";


// Returns 0 when the file cannot be examined, which never equals the expected 0600, so a missing
// file fails the comparison.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return 0;
    }
    // Drops the file type and keeps the permission bits: a regular file's 0100600 becomes 0600.
    return st.st_mode & 07777;
}

// The hash form of the first databases: "S:" + hex salt + ":" + hex SHA-256(salt + password).
std::string legacyHash(const std::string &password)
{
    // The salt is fixed, so the same password gives the same string each time and a test can
    // compare the stored hash with a second call. The raw 16 bytes go into the hash and their hex
    // form into the text: 2 + 32 + 1 + 64 = 99 characters.
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray h = QCryptographicHash::hash(salt + QByteArray::fromStdString(password), QCryptographicHash::Sha256);
    return "S:" + salt.toHex().toStdString() + ":" + h.toHex().toStdString();
}

// The umask belongs to the whole process, so it is put back in the destructor, which also runs
// when a failed check returns early from the test.
struct UmaskGuard {
    mode_t saved;
    explicit UmaskGuard(mode_t m) : saved(::umask(m)) {}
    ~UmaskGuard() { ::umask(saved); }
};

}  // namespace

// The slots run in this order on the same db_, so each test has to leave the company 5 row and
// MARIA's right to the application role as it found them.
class AccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void moduleObjectsNeedTheApplicationRole_data();
    void moduleObjectsNeedTheApplicationRole();
    void statementsPreparedUnderTheRoleAreCheckedAgain();
    void administrationNeedsTheAdministrator_data();
    void administrationNeedsTheAdministrator();
    void anyUserChangesOnlyTheirOwnPassword();
    void administratorReachesEverythingAndGrantsDieWithTheUser();
    void olderDatabaseMakesItsSetUpUserTheAdministrator();
    void routinesRunWithTheirOwnersRights();
    void routinesNeedTheApplicationRole_data();
    void routinesNeedTheApplicationRole();
    void oldHashesLogInAndAreUpgraded_data();
    void oldHashesLogInAndAreUpgraded();
    void filesAreReadableByTheirOwnerOnly();

private:
    std::unique_ptr<TestDb> db_;  // logged in as the set-up user, the administrator
    std::shared_ptr<Session> maria_;  // a user given the application role, which starts disabled
    std::shared_ptr<Session> maria();
    Session &mariaWithoutTheRole();
};

void AccessTest::initTestCase()
{
    db_ = std::make_unique<TestDb>();
    db_->exec(std::string("CREATE USER ") + kMaria + " IDENTIFIED BY \"" + kMariaPassword + "\"");
    db_->exec(std::string("GRANT KORVA_USER TO ") + kMaria);
    // The title is the marker: tests read it back, and count it to prove that nothing was changed
    // or deleted.
    db_->exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (ID_PARAMETRO_MATERIAIS, CODIGO_EMPRESA, COMPLEMENTO_TITULO) "
              "VALUES (5, 5, 'empresa 5')");
    // MARIA gets company 5 and no other, which is why PERMISSAO_EMPRESA gives 1 for 5 and 0 for 6
    // in a later test.
    db_->exec(std::string("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('") + kMaria + "', 5)");
}

// Opens a new session at each call, independent of maria_ and of the role state left there.
std::shared_ptr<Session> AccessTest::maria() { return Session::open({db_->path(), kMaria, kMariaPassword}); }

Session &AccessTest::mariaWithoutTheRole()
{
    if (!maria_) {
        maria_ = maria();
    }
    // A failed check returns from its test at once and may leave a transaction open or a role
    // enabled, so both are cleared before the session is handed out again.
    maria_->rollback();
    maria_->execute("SET ROLE NONE");
    return *maria_;
}

// administratorOnly marks the statements that must stay refused even with the application role
// enabled.
void AccessTest::moduleObjectsNeedTheApplicationRole_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("administratorOnly");
    QTest::newRow("read") << "SELECT COMPLEMENTO_TITULO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 5" << false;
    QTest::newRow("insert") << "INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (ID_PARAMETRO_MATERIAIS, CODIGO_EMPRESA) VALUES (6, 6)"
                            << false;
    QTest::newRow("update") << "UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET COMPLEMENTO_TITULO = 'x' WHERE CODIGO_EMPRESA = 5"
                            << false;
    QTest::newRow("delete") << "DELETE FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 5" << false;
    QTest::newRow("sequence") << "SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL FROM DUAL" << false;
    QTest::newRow("view") << "SELECT COUNT(*) FROM KORVA_MAT.V_MATERIAL" << false;
    QTest::newRow("job queue") << "SELECT COUNT(*) FROM DBA_JOBS" << false;
    QTest::newRow("session key table") << "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 5)" << false;
    // From here the table is reached indirectly, through a subquery or from within a block; a
    // check of the outermost statement alone would let these pass.
    QTest::newRow("inside a subquery") << "SELECT 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM KORVA_MAT.PARAMETRO_MATERIAIS)" << false;
    QTest::newRow("DML in a block") << "BEGIN DELETE FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 5; END;" << false;
    QTest::newRow("expression in a block")
        << "BEGIN IF (SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS) > 0 THEN NULL; END IF; END;" << false;
    QTest::newRow("users and hashes") << "SELECT NAME, PASSWORD FROM SYS.USER$" << true;
    QTest::newRow("grants") << "DELETE FROM SYS.SYSAUTH$" << true;
    QTest::newRow("sequence counters") << "UPDATE KORVA$SEQUENCE SET LAST_NUMBER = 0" << true;
}

// Each statement is tried three times: without the role, with it, and without it again. The last
// try shows that the success in between leaves no lasting permission behind.
void AccessTest::moduleObjectsNeedTheApplicationRole()
{
    QFETCH(QString, statement);
    QFETCH(bool, administratorOnly);
    const std::string sql = statement.toStdString();
    Session *s = &mariaWithoutTheRole();
    // With the role the insert, update and delete succeed. Without a transaction to roll back, the
    // delete row would remove the company 5 record that the rows and tests after it need.
    s->begin();
    QCOMPARE(failureOf(*s, sql), 942);

    s->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    // "read" expects 0 here, "grants" still 942.
    QCOMPARE(failureOf(*s, sql), administratorOnly ? 942 : 0);

    s->execute("SET ROLE NONE");
    QCOMPARE(failureOf(*s, sql), 942);
    s->rollback();
    // Asked through the administrator's own session. The update would have made it 0 by writing
    // 'x', the delete by removing the row.
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE COMPLEMENTO_TITULO = 'empresa 5'").toInteger(), 1);
}

// Keeps two prepared statements across a change of role, so a permission check made only in
// prepare would not be enough to pass.
void AccessTest::statementsPreparedUnderTheRoleAreCheckedAgain()
{
    auto s = maria();
    s->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    auto read = s->prepare("SELECT COMPLEMENTO_TITULO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E");
    auto write = s->prepare("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET COMPLEMENTO_TITULO = :T WHERE CODIGO_EMPRESA = 5");
    read->bind("E", Value::integer(5));
    read->execute();
    QVERIFY(read->fetch());
    QCOMPARE(read->value(0).toText(), std::string("empresa 5"));
    // Writes the text the row already has: the update counts one row but leaves the data as other
    // tests expect it.
    write->bind("T", Value::text("empresa 5"));
    write->execute();
    QCOMPARE(write->rowsAffected(), 1);

    // Statements prepared while the role was enabled do not run once it is not.
    QVERIFY(!read->fetch());
    s->execute("SET ROLE NONE");
    for (korva::db::Statement *st : {read.get(), write.get()}) {
        try {
            st->execute();
            QFAIL(qPrintable(QString::fromStdString("ran without the role: " + st->text())));
        } catch (const Error &e) {
            // The same number as for a newly prepared statement.
            QCOMPARE(e.code(), 942);
        }
    }
    // A role enabled without its password, or by SET ROLE ALL, gives nothing either.
    QCOMPARE(failureOf(*s, "SET ROLE KORVA_USER IDENTIFIED BY errada"), 1979);
    // SET ROLE ALL itself succeeds; only the query after it shows that a role with a password
    // stayed off.
    QCOMPARE(failureOf(*s, "SET ROLE ALL"), 0);
    QCOMPARE(failureOf(*s, "SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS"), 942);
}

// Every statement here must end in 1031, although the session has the application role enabled.
void AccessTest::administrationNeedsTheAdministrator_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("create user") << "CREATE USER INTRUSO IDENTIFIED BY x";
    QTest::newRow("drop user") << "DROP USER KORVA";
    QTest::newRow("another user's password") << "ALTER USER KORVA IDENTIFIED BY tomada";
    QTest::newRow("grant the application role") << "GRANT KORVA_USER TO KORVA";
    QTest::newRow("grant DBA to oneself") << "GRANT DBA TO MARIA";
    QTest::newRow("revoke") << "REVOKE KORVA_USER FROM KORVA";
    QTest::newRow("create role") << "CREATE ROLE R_INTRUSO";
    QTest::newRow("create table") << "CREATE TABLE KORVA_MAT.T_INTRUSO (ID NUMBER)";
    // The drops name objects that exist, so the refusal comes from the missing right and not from
    // a missing object; the test then checks that they are still there.
    QTest::newRow("drop table") << "DROP TABLE KORVA_MAT.PARAMETRO_MATERIAIS";
    QTest::newRow("create view") << "CREATE VIEW KORVA_MAT.V_INTRUSO AS SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS";
    QTest::newRow("create index") << "CREATE INDEX KORVA_MAT.IX_INTRUSO ON KORVA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA)";
    QTest::newRow("create sequence") << "CREATE SEQUENCE KORVA_MAT.SQ_INTRUSO";
    QTest::newRow("drop sequence") << "DROP SEQUENCE KORVA_MAT.SQ_PARAMETRO_MATERIAIS";
    // Any session may read DUAL, so here it is the change that is refused: 1031, not 942.
    QTest::newRow("change DUAL") << "UPDATE DUAL SET DUMMY = 'Y'";
}

void AccessTest::administrationNeedsTheAdministrator()
{
    QFETCH(QString, statement);
    Session &s = mariaWithoutTheRole();
    // Read before the attempt and compared after it: an unchanged value shows that KORVA was
    // neither dropped nor given another password.
    const Value adminHash = db_->scalar("SELECT PASSWORD FROM SYS.USER$ WHERE NAME = 'KORVA'");
    // The application role is for the module's data, not for administration.
    s.execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    QCOMPARE(failureOf(s, statement.toStdString()), 1031);
    QVERIFY(db_->scalar("SELECT PASSWORD FROM SYS.USER$ WHERE NAME = 'KORVA'") == adminHash);
    // Roles are stored in SYS.USER$ beside the users, so one query covers both CREATE USER and
    // CREATE ROLE.
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM SYS.USER$ WHERE NAME IN ('INTRUSO', 'R_INTRUSO')").toInteger(), 0);
    // Fails if the table was dropped, and also if the single row from initTestCase is gone.
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS").toInteger(), 1);
    // Drawing a number proves that the sequence still exists. It also advances it, so no test may
    // count on an absolute value.
    QVERIFY(!db_->scalar("SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL FROM DUAL").isNull());
}

// JOANA has no grant at all, so changing her own password must need none. The other half, another
// user's password, is a row of administrationNeedsTheAdministrator.
void AccessTest::anyUserChangesOnlyTheirOwnPassword()
{
    db_->exec("CREATE USER JOANA IDENTIFIED BY \"primeira senha\"");
    auto joana = Session::open({db_->path(), "JOANA", "primeira senha"});
    joana->execute("ALTER USER JOANA IDENTIFIED BY \"segunda senha\"");
    // Both passwords are tried with new logins, because the session already open proves nothing
    // about the stored one. The old password has to stop working.
    QVERIFY(Session::open({db_->path(), "JOANA", "segunda senha"}));
    QVERIFY_THROWS_EXCEPTION(Error, Session::open({db_->path(), "JOANA", "primeira senha"}));
}

void AccessTest::administratorReachesEverythingAndGrantsDieWithTheUser()
{
    // The set-up user reaches everything without enabling any role.
    QCOMPARE(failureOf(db_->session(), "SELECT NAME, PASSWORD FROM SYS.USER$"), 0);
    QCOMPARE(failureOf(db_->session(), "SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL FROM DUAL"), 0);
    QCOMPARE(failureOf(db_->session(), "SELECT COUNT(*) FROM DBA_JOBS"), 0);

    db_->exec("CREATE USER ADMIN2 IDENTIFIED BY segredo2");
    db_->exec("GRANT DBA TO ADMIN2");
    // No SET ROLE follows: unlike KORVA_USER, DBA takes effect as soon as its holder logs in.
    auto admin2 = Session::open({db_->path(), "ADMIN2", "segredo2"});
    QCOMPARE(failureOf(*admin2, "SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS"), 0);
    QCOMPARE(failureOf(*admin2, "CREATE TABLE KORVA_MAT.T_ADMIN2 (ID NUMBER)"), 0);
    QCOMPARE(failureOf(*admin2, "DROP TABLE KORVA_MAT.T_ADMIN2"), 0);
    admin2->close();

    // A user created again under a dropped one's name (and number) inherits none of its grants.
    db_->exec("DROP USER ADMIN2");
    db_->exec("CREATE USER ADMIN2 IDENTIFIED BY segredo3");
    auto again = Session::open({db_->path(), "ADMIN2", "segredo3"});
    // Had a grant of the dropped user survived, this would give 0, as it does for a holder of DBA.
    QCOMPARE(failureOf(*again, "SELECT COUNT(*) FROM SYS.USER$"), 942);
    QCOMPARE(failureOf(*again, "CREATE USER OUTRO IDENTIFIED BY x"), 1031);
    QCOMPARE(failureOf(db_->session(), "DROP USER NAO_EXISTE"), 1918);
}

void AccessTest::olderDatabaseMakesItsSetUpUserTheAdministrator()
{
    // A database of its own, because dropping the DBA role from db_ would take away the rights the
    // other tests work with.
    TestDb older;
    older.exec("CREATE USER SEGUNDO IDENTIFIED BY segundo");
    older.exec("DROP ROLE DBA");  // as files made before the administrator's role were
    QCOMPARE(older.scalar("SELECT COUNT(*) FROM SYS.SYSAUTH$ a JOIN SYS.USER$ u ON u.USER# = a.PRIVILEGE# WHERE u.NAME = 'DBA'")
                 .toInteger(),
             0);
    // SEGUNDO logs in before the set-up user, so a rule that made the first login the
    // administrator would show up here.
    auto second = Session::open({older.path(), "SEGUNDO", "segundo"});
    QCOMPARE(failureOf(*second, "SELECT COUNT(*) FROM SYS.USER$"), 942);
    auto setUp = Session::open({older.path(), TestDb::kUser, TestDb::kPassword});
    // Opening the session as the set-up user is enough to get the rights back; no grant is given
    // in between.
    QCOMPARE(failureOf(*setUp, "SELECT COUNT(*) FROM SYS.USER$"), 0);
    QCOMPARE(failureOf(*setUp, "CREATE USER TERCEIRO IDENTIFIED BY x"), 0);
    // Asked again in a new session, now that the set-up user has been restored: the rights must
    // not have spread to others.
    QCOMPARE(failureOf(*Session::open({older.path(), "SEGUNDO", "segundo"}), "SELECT COUNT(*) FROM SYS.USER$"), 942);
}

void AccessTest::routinesRunWithTheirOwnersRights()
{
    auto s = maria();
    s->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    // Prepares anew at each call and gives a null Value when there is no row.
    auto scalar = [&](const std::string &sql) {
        auto st = s->prepare(sql);
        st->execute();
        return st->fetch() ? st->value(0) : Value();
    };
    QCOMPARE(scalar("SELECT KORVA.PERMISSAO_EMPRESA(5) FROM DUAL").toInteger(), 1);
    QCOMPARE(scalar("SELECT KORVA.PERMISSAO_EMPRESA(6) FROM DUAL").toInteger(), 0);
    s->execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(5); END;");
    // The company set by the block is read by a separate statement, so the package's state has to
    // last for the session.
    QCOMPARE(scalar("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL").toInteger(), 5);
    // The sequence's counter lives in a table only the administrator reaches.
    const std::int64_t first = scalar("SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL FROM DUAL").toInteger();
    // Compared with the previous number and not with a constant, because other tests draw from the
    // same sequence.
    QCOMPARE(scalar("SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL FROM DUAL").toInteger(), first + 1);

    // Without the role the error text is still translated: the error dialog asks for it after a
    // failed SET ROLE.
    s->execute("SET ROLE NONE");
    QCOMPARE(QString::fromStdString(scalar("SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO('ORA-01031: insufficient privileges') FROM DUAL")
                                        .toText()),
             QStringLiteral("Privilégios insuficientes para executar a operação."));
}

// A routine changes the module's tables with its owner's rights, so calling it is itself a right
// of the application role; only the error-text routine stays public.
void AccessTest::routinesNeedTheApplicationRole_data()
{
    // The refusal depends on where the call stands: in a query the function looks like an unknown
    // name, 904, while a block fails to compile, 6550. The public routine expects 0 in each state.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("withoutRole");
    QTest::newRow("function in a query") << "SELECT KORVA.PERMISSAO_EMPRESA(5) FROM DUAL" << 904;
    QTest::newRow("function in a subquery")
        << "SELECT 1 FROM DUAL WHERE EXISTS (SELECT KORVA.PKG_KORVA.GET_NO_INSERT FROM DUAL)" << 904;
    QTest::newRow("procedure in a block") << "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA; END;" << 6550;
    QTest::newRow("session company") << "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(5); END;" << 6550;
    QTest::newRow("public error text") << "SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO('ORA-00001: x') FROM DUAL" << 0;
}

void AccessTest::routinesNeedTheApplicationRole()
{
    QFETCH(QString, statement);
    QFETCH(int, withoutRole);
    const std::string sql = statement.toStdString();
    Session *s = &mariaWithoutTheRole();
    QCOMPARE(failureOf(*s, sql), withoutRole);
    s->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    QCOMPARE(failureOf(*s, sql), 0);
    s->execute("SET ROLE NONE");
    // Repeats the first check, so the successful call in between must not leave the routine
    // reachable.
    QCOMPARE(failureOf(*s, sql), withoutRole);
}

// Both kinds keep their hash in SYS.USER$ but are verified on different paths: a user's at login,
// a role's in SET ROLE.
void AccessTest::oldHashesLogInAndAreUpgraded_data()
{
    QTest::addColumn<bool>("role");
    QTest::newRow("user") << false;
    QTest::newRow("role") << true;
}

void AccessTest::oldHashesLogInAndAreUpgraded()
{
    QFETCH(bool, role);
    const std::string name = role ? "R_ANTIGA" : "ANTIGO";
    const std::string password = "senha antiga 9";
    // Created without a password; the old form of hash is then written straight into the table,
    // which the administrator may do.
    db_->exec((role ? "CREATE ROLE " : "CREATE USER ") + name);
    db_->exec(std::string("UPDATE SYS.USER$ SET PASSWORD = :P WHERE NAME = :N"),
              {{"P", Value::text(legacyHash(password))}, {"N", Value::text(name)}});
    if (role) {
        // Without the grant MARIA could not enable the role whatever password she gave; a user
        // logging in needs nothing similar.
        db_->exec("GRANT R_ANTIGA TO MARIA");
    }
    auto stored = [&] { return db_->scalar("SELECT PASSWORD FROM SYS.USER$ WHERE NAME = :N", {{"N", Value::text(name)}}).toText(); };
    // Gives 0 on success and the error number otherwise, so users and roles can go through the
    // same checks below.
    auto attempt = [&](const std::string &given) {
        try {
            if (role) {
                // The reset comes first, so a role enabled by an earlier attempt cannot pass for a
                // success of this one.
                mariaWithoutTheRole().execute("SET ROLE R_ANTIGA IDENTIFIED BY \"" + given + "\"");
            } else {
                Session::open({db_->path(), name, given});
            }
            return 0;
        } catch (const Error &e) {
            return e.code();
        }
    };

    // The password differs in its last digit only. A refused attempt must also leave the stored
    // hash alone, which the next line checks.
    QCOMPARE(attempt("senha antiga 8"), role ? 1979 : 1017);
    QCOMPARE(stored(), legacyHash(password));
    QCOMPARE(attempt(password), 0);
    const std::string upgraded = stored();
    // rfind with position 0 is a prefix test: the correct password has just replaced the old form
    // by an Argon2id hash.
    QVERIFY2(upgraded.rfind("$argon2id$", 0) == 0, upgraded.c_str());
    // The new hash has to accept the same password and still refuse the wrong one, and the text
    // must then be unchanged: the upgrade happens once, not at each login.
    QCOMPARE(attempt(password), 0);
    QCOMPARE(attempt("senha antiga 8"), role ? 1979 : 1017);
    QCOMPARE(stored(), upgraded);
}

void AccessTest::filesAreReadableByTheirOwnerOnly()
{
    // With a umask of 0 nothing is masked out of the mode a file is created with, so 0600 can only
    // come from the engine itself.
    const UmaskGuard permissive(0);
    QTemporaryDir dir;
    const QString path = dir.filePath("novo.db");
    korva::db::CreateOptions o;
    o.password = "x";
    korva::db::createDatabase(path.toStdString(), o);
    QCOMPARE(modeOf(path), mode_t(0600));
    {
        auto s = Session::open({path.toStdString(), "KORVA", "x"});
        // The companion files are examined while a write is still uncommitted, because they may be
        // gone once the transaction or the session ends.
        s->begin();
        s->execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)");
        const QStringList companions = QDir(dir.path()).entryList({QStringLiteral("novo.db-*")}, QDir::Files);
        // Without this the loop below would pass on an empty list and check nothing.
        QVERIFY(!companions.isEmpty());
        for (const QString &companion : companions) {
            QCOMPARE(modeOf(dir.filePath(companion)), mode_t(0600));
        }
        s->rollback();
    }

    const QByteArray savedConfig = qgetenv("KORVA_CONFIG");
    // The config directory does not exist yet, so storeSetting has to create it along with the
    // file.
    const QString ini = dir.filePath("config/korva.ini");
    qputenv("KORVA_CONFIG", ini.toUtf8());
    korva::db::storeSetting("password", "segredo");
    QCOMPARE(modeOf(ini), mode_t(0600));
    // A file left readable by an older version is closed up at the next write, and stays so.
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    korva::db::storeSetting("role_password", "outro segredo");
    QCOMPARE(modeOf(ini), mode_t(0600));
    // The second write must keep the key stored by the first.
    QCOMPARE(korva::db::setting("password"), std::string("segredo"));
    qputenv("KORVA_CONFIG", savedConfig);
}

QTEST_GUILESS_MAIN(AccessTest)
#include "tst_access.moc"
