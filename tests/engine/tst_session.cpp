// Sessions, adoption, transactions, statement atomicity, blocks, binds and the test hooks.
#include "testdb.h"

#include <QtTest>

#include <unistd.h>

using korva::db::Error;
using korva::db::Session;
using korva::db::Value;

// Drives the Session interface against real database files and checks what a caller can rely on:
// logon, shared connections, transactions, all-or-nothing statements and blocks, binds, and Oracle
// error numbers for failures. Every test function and data row starts with init, which makes a new
// TestDb; those that use T_TESTE must call makeTable first. Where a second view of the data is
// needed, a test either opens db_'s path again, which gives an independent connection, or adopts a
// handle, which shares the connection and its transaction. Expected errors follow one pattern: the
// call, a QFAIL reached only if nothing was thrown, and a catch that compares Error::code().
class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void loginChecksUserAndPassword();
    void adoptedSessionSharesTheConnectionAndNeverClosesIt();
    void statementsCommitOnTheirOwnOutsideATransaction();
    void rollbackUndoesEverySchemaOfTheTransaction();
    void failingStatementChangesNothing_data();
    void failingStatementChangesNothing();
    void blockRunsCallsAndDmlAsOneUnit();
    void deepNestingIsRefusedNotACrash_data();
    void deepNestingIsRefusedNotACrash();
    void blockLoopsOverAQuery();
    void bindsKeepValuesAndTypes();
    void sequencesHandOutIncreasingValues();
    void queriesFetchRowsOnDemand();
    void faultHookFailsTheChosenStatement();
    void clockOffsetMovesSysdate();
    void roleNeedsItsPasswordAndNeverShowsIt();
    void storageFailuresReachUsersAsOracleErrors_data();
    void storageFailuresReachUsersAsOracleErrors();
    void everyDatabaseTranslatesTheCommonErrors_data();
    void everyDatabaseTranslatesTheCommonErrors();

private:
    std::unique_ptr<TestDb> db_;
    void makeTable();
};

void SessionTest::init()
{
    // The new TestDb is built before the assignment destroys the previous one, so for a moment two
    // exist side by side.
    db_ = std::make_unique<TestDb>();
}

void SessionTest::makeTable()
{
    // The constraints serve the failure cases below: the key for duplicates, NOT NULL for nulls,
    // and ten characters of NOME for text that is too wide.
    db_->exec("CREATE TABLE KORVA_MAT.T_TESTE (ID NUMBER NOT NULL PRIMARY KEY, NOME VARCHAR2(10), DATA DATE)");
}

void SessionTest::loginChecksUserAndPassword()
{
    // The user name is matched without regard to case: the stored name is KORVA.
    QVERIFY(Session::open({db_->path(), "korva", TestDb::kPassword}));
    // A wrong password, an unknown user and an empty password all give the same ORA-01017, so the
    // error does not tell which part was wrong.
    for (const auto &[user, password] : std::vector<std::pair<std::string, std::string>>{
             {TestDb::kUser, "wrong"}, {"NOBODY", TestDb::kPassword}, {TestDb::kUser, ""}}) {
        try {
            Session::open({db_->path(), user, password});
            QFAIL("logon accepted");
        } catch (const Error &e) {
            QCOMPARE(e.code(), 1017);
        }
    }
    // Opening a path with no file is an error; making a new database takes Session::create.
    QVERIFY_THROWS_EXCEPTION(Error, Session::open({db_->path() + ".missing", TestDb::kUser, TestDb::kPassword}));
    // The stored password is a salted hash, never the password itself.
    const std::string stored = db_->scalar("SELECT PASSWORD FROM SYS.USER$ WHERE NAME = 'KORVA'").toText();
    QVERIFY(stored.find(TestDb::kPassword) == std::string::npos);
}

void SessionTest::adoptedSessionSharesTheConnectionAndNeverClosesIt()
{
    makeTable();
    auto owner = Session::open({db_->path(), TestDb::kUser, TestDb::kPassword});
    // The adopted session works on the owner's connection, so what either one does in a
    // transaction belongs to both.
    auto adopted = Session::adopt(owner->handle());
    QVERIFY(!adopted->ownsConnection());
    owner->begin();
    owner->execute("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)");
    QVERIFY(adopted->inTransaction());  // one connection, one transaction
    adopted->execute("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (2)");
    // The owner's rollback must also take back row 2, which was written through the adopted
    // session.
    owner->rollback();
    auto count = owner->prepare("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE");
    count->execute();
    QVERIFY(count->fetch());
    QCOMPARE(count->value(0).toInteger(), 0);

    // Closing an adopted session only lets go of it. The insert that follows shows that the
    // owner's connection still works.
    adopted->close();
    QVERIFY(owner->isOpen());
    owner->execute("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (3)");

    // Now the other order: the owner closes while an adopted session remains. That session must
    // answer with ORA-03114 instead of using a connection that is gone.
    auto again = Session::adopt(owner->handle());
    owner->close();
    try {
        again->execute("SELECT 1 FROM DUAL");
        QFAIL("closed connection still answered");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 3114);
    }
    // After close the owner has no handle that could be adopted.
    QVERIFY_THROWS_EXCEPTION(Error, Session::adopt(owner->handle()));
}

void SessionTest::statementsCommitOnTheirOwnOutsideATransaction()
{
    makeTable();
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)");
    // An independent connection sees only committed data, so finding the row proves that the
    // insert committed without an explicit commit.
    auto other = Session::open({db_->path(), TestDb::kUser, TestDb::kPassword});
    auto st = other->prepare("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE");
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 1);
}

void SessionTest::rollbackUndoesEverySchemaOfTheTransaction()
{
    makeTable();
    // The three changes touch KORVA_MAT, KORVA and DUAL. A rollback that missed one of these would
    // leave a row behind, or a Y in DUMMY.
    db_->session().begin();
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)");
    db_->exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)");
    db_->exec("UPDATE DUAL SET DUMMY = 'Y'");
    db_->session().rollback();
    QVERIFY(!db_->session().inTransaction());
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE").toInteger(), 0);
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN").toInteger(), 0);
    QCOMPARE(QString::fromStdString(db_->scalar("SELECT DUMMY FROM DUAL").toText()), QStringLiteral("X"));
}

void SessionTest::failingStatementChangesNothing_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");
    // The test fills the table with IDs 1 and 2, so a new row with ID 1 collides.
    QTest::newRow("unique key") << "INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) SELECT 1, 'novo' FROM DUAL" << 1;
    QTest::newRow("null in NOT NULL column") << "UPDATE KORVA_MAT.T_TESTE SET ID = NULL" << 1400;
    // The text has 20 characters and the column holds 10.
    QTest::newRow("text wider than its column") << "UPDATE KORVA_MAT.T_TESTE SET NOME = 'nome comprido demais'" << 12899;
    QTest::newRow("text into a number column") << "UPDATE KORVA_MAT.T_TESTE SET ID = 'abc'" << 1722;
    // The UPDATE succeeds before the INSERT hits the duplicate key, so the names it changed must
    // be restored.
    QTest::newRow("error in the middle of a block")
        << "BEGIN UPDATE KORVA_MAT.T_TESTE SET NOME = 'mudou'; INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1); END;" << 1;
    // The DELETE ahead of the unknown call must have no lasting effect, whether it never ran or
    // was undone.
    QTest::newRow("unknown procedure in a block")
        << "BEGIN DELETE KORVA_MAT.T_TESTE; KORVA.NAO_EXISTE; END;" << 6550;
}

void SessionTest::failingStatementChangesNothing()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    makeTable();
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) VALUES (1, 'um')");
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) VALUES (2, 'dois')");
    // Outside a transaction the failed statement must not leave one open. Inside, it must undo its
    // own work only and leave the caller's transaction open, still to be committed or rolled back.
    for (bool inTransaction : {false, true}) {
        if (inTransaction) {
            db_->session().begin();
        }
        try {
            db_->exec(statement.toStdString());
            QFAIL("statement ran");
        } catch (const Error &e) {
            QCOMPARE(e.code(), code);
        }
        QCOMPARE(db_->session().inTransaction(), inTransaction);
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE").toInteger(), 2);
        // The count alone would miss a half-done UPDATE, so the name of row 1 is checked as well.
        QCOMPARE(QString::fromStdString(db_->scalar("SELECT NOME FROM KORVA_MAT.T_TESTE WHERE ID = 1").toText()),
                 QStringLiteral("um"));
        if (inTransaction) {
            db_->session().commit();
        }
    }
}

// The engine's bound on nesting (parentheses, CASE, sub-selects, blocks).
constexpr int kMaxNesting = 64;

void SessionTest::deepNestingIsRefusedNotACrash_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");  // 0: runs and returns 1
    // Wraps inner in n pairs: nest(2, "(", "1 = 1", ")") gives ((1 = 1)). With n = 20000 the
    // result has 40005 characters.
    const auto nest = [](int n, const QString &open, const QString &inner, const QString &close) {
        return open.repeated(n) + inner + close.repeated(n);
    };
    // The list screen's criterion of 40 KB that used to overflow the stack.
    QTest::newRow("20000 parentheses") << "SELECT 1 FROM DUAL WHERE " + nest(20000, "(", "1 = 1", ")") << 900;
    QTest::newRow("deep CASE") << "SELECT " + nest(5000, "CASE WHEN 1 = 1 THEN ", "1", " END") + " FROM DUAL" << 900;
    QTest::newRow("deep sub-select") << "SELECT " + nest(5000, "(SELECT ", "1", " FROM DUAL)") + " FROM DUAL" << 900;
    QTest::newRow("deep function calls") << "SELECT " + nest(5000, "NVL(", "1", ", 0)") + " FROM DUAL" << 900;
    // Nesting that is too deep is reported as ORA-00900 for a query but as ORA-06550 for a block,
    // the code PL/SQL uses for compilation errors.
    QTest::newRow("deep blocks") << nest(5000, "BEGIN ", "NULL;", " END;") << 6550;
    QTest::newRow("deep IF in a block")
        << "BEGIN " + nest(5000, "IF 1 = 1 THEN ", "NULL;", " END IF;") + " END;" << 6550;
    // 63 levels must still run, so that the bound does not refuse statements it is meant to allow.
    QTest::newRow("parentheses just under the limit")
        << "SELECT 1 FROM DUAL WHERE " + nest(kMaxNesting - 1, "(", "1 = 1", ")") << 0;
    QTest::newRow("blocks just under the limit") << nest(kMaxNesting - 1, "BEGIN ", "NULL;", " END;") << 0;
}

void SessionTest::deepNestingIsRefusedNotACrash()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    try {
        // A block returns no row, so it only has to run; a query must also deliver its 1.
        if (statement.startsWith("BEGIN")) {
            db_->exec(statement.toStdString());
        } else {
            QCOMPARE(db_->scalar(statement.toStdString()).toInteger(), 1);
        }
        // Reached only when the statement ran, so a case that expected an error fails here. In the
        // other direction, an error in a case with code 0 fails at the comparison in the catch.
        QCOMPARE(code, 0);
    } catch (const Error &e) {
        QCOMPARE(e.code(), code);
        // The message names the bound, so kMaxNesting has to change together with the engine's
        // limit.
        QVERIFY2(QString::fromStdString(e.what()).contains(
                     QStringLiteral("nesting deeper than %1 levels").arg(kMaxNesting)),
                 e.what());
    }
}

void SessionTest::blockRunsCallsAndDmlAsOneUnit()
{
    makeTable();
    // The INSERT reads the company that the call before it has just set, so the row gets ID 12.
    // The bind is named EMPRESA for the placeholder :empresa, as case does not matter.
    db_->exec("BEGIN  KORVA.PKG_KORVA.SET_EMPRESA(:empresa); INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (KORVA.PKG_KORVA.GET_EMPRESA);END;",
              {{"EMPRESA", Value::real(12)}});
    QCOMPARE(db_->scalar("SELECT ID FROM KORVA_MAT.T_TESTE").toInteger(), 12);
    // The sub-select counts the one row inserted above, so the THEN branch runs and empties the
    // table.
    db_->exec("BEGIN NULL; IF (SELECT COUNT(*) FROM KORVA_MAT.T_TESTE) = 1 THEN DELETE KORVA_MAT.T_TESTE; ELSE NULL; END IF; END;");
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE").toInteger(), 0);
}

void SessionTest::blockLoopsOverAQuery()
{
    makeTable();
    for (int id : {1, 2, 3}) {
        db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) VALUES (:id, 'x')", {{"id", Value::integer(id)}});
    }
    // The bind :ID is 2, so the loop visits 1 and 3 and changes two rows. The same name appears as
    // bind, column and field of R, and each must keep its own value. The loop also updates the
    // very table its query reads.
    db_->exec("BEGIN\n  FOR R IN (SELECT T.ID FROM KORVA_MAT.T_TESTE T WHERE T.ID <> :ID) LOOP\n"
              "    UPDATE KORVA_MAT.T_TESTE SET NOME = :NOME WHERE ID = R.ID;\n  END LOOP;\nEND;",
              {{"ID", Value::real(2)}, {"NOME", Value::text("novo")}});
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE WHERE NOME = 'novo'").toInteger(), 2);
    QCOMPARE(QString::fromStdString(db_->scalar("SELECT NOME FROM KORVA_MAT.T_TESTE WHERE ID = 2").toText()), QStringLiteral("x"));
}

void SessionTest::bindsKeepValuesAndTypes()
{
    makeTable();
    // 10:30 is 0.4375 of a day, which a double holds exactly, so no rounding of the time gets in
    // the way of the comparison below.
    const double when = korva::db::dayNumberFromCivil({2026, 12, 15, 10, 30, 0});
    // Bind names match in any case and with or without the leading colon: old_nome fills :OLD_NOME
    // and ":DATA" fills :data. The apostrophe in O'Brien needs no doubling, since the text is
    // never part of the SQL.
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME, DATA) VALUES (:1, :OLD_NOME, :data)",
              {{"1", Value::real(5)}, {"old_nome", Value::text("O'Brien")}, {":DATA", Value::date(when)}});
    auto st = db_->session().prepare("SELECT ID, NOME, DATA FROM KORVA_MAT.T_TESTE WHERE NOME = :n AND ID = :i");
    // Names are reported in upper case, without the colon, in the order they appear in the
    // statement.
    QCOMPARE(st->paramNames(), (std::vector<std::string>{"N", "I"}));
    st->bind("n", Value::text("O'Brien"));
    st->bind("I", Value::text("5"));  // a number given as text converts as Oracle does
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toDouble(), 5.0);
    QCOMPARE(st->value(2).toDayNumber(), when);
    // An empty text binds as NULL.
    db_->exec("UPDATE KORVA_MAT.T_TESTE SET NOME = :n", {{"n", Value::text("")}});
    QVERIFY(db_->scalar("SELECT NOME FROM KORVA_MAT.T_TESTE").isNull());
    // A value that looks like SQL stays a value.
    db_->exec("UPDATE KORVA_MAT.T_TESTE SET NOME = :n", {{"n", Value::text("'; DROP")}});
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE WHERE NOME = :n", {{"n", Value::text("'; DROP")}}).toInteger(), 1);
}

void SessionTest::sequencesHandOutIncreasingValues()
{
    // START WITH is the first value handed out, not the one before it: the first NEXTVAL gives 10.
    db_->exec("CREATE SEQUENCE KORVA_MAT.SQ_TESTE START WITH 10");
    QCOMPARE(db_->scalar("SELECT KORVA_MAT.SQ_TESTE.NEXTVAL SEQUENCIAL FROM DUAL").toInteger(), 10);
    QCOMPARE(db_->scalar("SELECT korva_mat.sq_teste.nextval FROM DUAL").toInteger(), 11);
    // CURRVAL repeats the last NEXTVAL without advancing the sequence.
    QCOMPARE(db_->scalar("SELECT KORVA_MAT.SQ_TESTE.CURRVAL FROM DUAL").toInteger(), 11);
}

void SessionTest::queriesFetchRowsOnDemand()
{
    makeTable();
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)");
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (2)");
    auto st = db_->session().prepare("SELECT ID FROM KORVA_MAT.T_TESTE ORDER BY ID");
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 1);
    // Rows not yet fetched may change before they are read; the statement reads them then.
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 2);
    QVERIFY(!st->fetch());
    // Past the end, fetch keeps answering false; it neither throws nor starts the query again.
    QVERIFY(!st->fetch());
}

void SessionTest::faultHookFailsTheChosenStatement()
{
    makeTable();
    // The pattern is in lower case and the statement in upper case, so the match ignores case. The
    // fault hits the first matching INSERT and is then spent: the second one succeeds, and its ID
    // is still free because the failed one left no row.
    db_->session().setFault("insert into korva_mat.t_teste", 1, "unique constraint (KORVA_MAT.PK_T_TESTE) violated", 1);
    QVERIFY_THROWS_EXCEPTION(Error, db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)"));
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)");
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE").toInteger(), 1);
}

void SessionTest::clockOffsetMovesSysdate()
{
    // The offset is in days: 0.125 is three hours.
    db_->session().setClockOffset(0.125);
    const double server = db_->scalar("SELECT SYSDATE \"Data\" FROM DUAL").toDayNumber();
    // The two clocks are read one after the other, so up to two seconds of difference are allowed.
    QVERIFY(std::abs(server - korva::db::localNowDayNumber() - 0.125) < 2.0 / 86400);
}

void SessionTest::roleNeedsItsPasswordAndNeverShowsIt()
{
    db_->exec(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    // A wrong password and a missing one give the same ORA-01979.
    for (const std::string &stmt : {std::string("SET ROLE KORVA_USER IDENTIFIED BY WRONGPASSWORD123"),
                                    std::string("SET ROLE KORVA_USER")}) {
        try {
            db_->exec(stmt);
            QFAIL("role enabled without its password");
        } catch (const Error &e) {
            QCOMPARE(e.code(), 1979);
            // A caller may log or display both the statement and the message, so neither may carry
            // the password.
            QVERIFY(e.statement().find("WRONGPASSWORD123") == std::string::npos);
            QVERIFY(std::string(e.what()).find("WRONGPASSWORD123") == std::string::npos);
        }
    }
    // A password starting with a digit is still one password, and all of it stays hidden.
    db_->exec("ALTER USER KORVA IDENTIFIED BY 9ABC");
    db_->exec("CREATE ROLE R_TESTE IDENTIFIED BY 12SEGREDO34");
    db_->exec("GRANT R_TESTE TO KORVA");
    db_->exec("SET ROLE R_TESTE IDENTIFIED BY 12SEGREDO34");
    try {
        // Only the last two digits are wrong, so the whole password must be compared. Searching
        // the error for SEGREDO catches masking that takes the leading 12 for a number and leaves
        // the rest readable.
        db_->exec("SET ROLE R_TESTE IDENTIFIED BY 12SEGREDO99");
        QFAIL("role enabled with a wrong password");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 1979);
        QVERIFY(e.statement().find("SEGREDO") == std::string::npos);
    }
    // Logging on with 9ABC shows that ALTER USER stored the password whole, letters included.
    QVERIFY(Session::open({db_->path(), "KORVA", "9ABC"}));
    try {
        // A role that does not exist has its own code, unlike a wrong password.
        db_->exec("SET ROLE NAO_EXISTE IDENTIFIED BY X");
        QFAIL("unknown role enabled");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 1924);
    }
}

// Each case provokes a real failure of the file or of its locks; the user must meet Oracle's code and
// text on the first line, with SQLite's words at most on the lines after it.
void SessionTest::storageFailuresReachUsersAsOracleErrors_data()
{
    // The situation is a key that the test compares with literals. A text it does not know falls
    // into the last branch, the file that is not a database.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("read-only file opened for writing")
        << "readonly" << 16000 << "ORA-16000: database or pluggable database open for read-only access";
    // The test replaces %1 with the path, which is known only once the temporary directory exists.
    QTest::newRow("database created in a missing directory")
        << "missing directory" << 1119 << "ORA-01119: error in creating database file '%1'";
    QTest::newRow("database path that is a directory")
        << "directory" << 1157 << "ORA-01157: cannot identify/lock data file 1 - see DBWR trace file";
    QTest::newRow("row written by another session")
        << "locked" << 54 << "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
    QTest::newRow("file that is not a database")
        << "not a database" << 1578 << "ORA-01578: ORACLE data block corrupted (file # 1, block # 0)";
}

void SessionTest::storageFailuresReachUsersAsOracleErrors()
{
    QFETCH(QString, situation);
    QFETCH(int, code);
    QFETCH(QString, firstLine);
    makeTable();
    const QString dir = QFileInfo(db_->qpath()).absolutePath();
    // Declared outside the branches because act runs after them: the session must stay alive until
    // then, and in the locked case it has to keep holding its lock.
    std::shared_ptr<Session> other;
    std::function<void()> act;
    if (situation == "readonly") {
        // Root writes through any mode bits, so the file is opened as an unprivileged user would.
        // The file and its companions (created for their owner only) are shared read-only.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile::setPermissions(db_->qpath() + suffix, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        // Others may list and enter the directory but not write in it, so the unprivileged user
        // can reach the file without being able to create anything beside it.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                       | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const uid_t uid = geteuid();
        if (uid == 0) {
            QVERIFY(seteuid(65534) == 0);
        }
        // The user id has to be restored on both paths. If open threw and it were not, the rest of
        // the test run would continue without root's rights.
        try {
            other = Session::open({db_->path(), TestDb::kUser, TestDb::kPassword});
        } catch (...) {
            if (uid == 0) {
                QVERIFY(seteuid(0) == 0);
            }
            throw;
        }
        if (uid == 0) {
            QVERIFY(seteuid(0) == 0);
        }
        // The process is back to its first user id by now, so the refusal has to come from the way
        // the file was opened.
        act = [&] { other->execute("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) VALUES (1, 'A')"); };
    } else if (situation == "missing directory") {
        const std::string path = (dir + "/nao-existe/novo.db").toStdString();
        firstLine = firstLine.arg(QString::fromStdString(path));
        // The path is captured by copy because this branch's local is gone when act runs. The
        // lambdas that capture by reference use only names that outlive it.
        act = [path] { Session::create(path, TestDb::kUser, TestDb::kPassword); };
    } else if (situation == "directory") {
        act = [&] { Session::open({dir.toStdString(), TestDb::kUser, TestDb::kPassword}); };
    } else if (situation == "locked") {
        other = Session::open({db_->path(), TestDb::kUser, TestDb::kPassword});
        other->begin();
        // This insert stays uncommitted and so keeps the lock. The other session inserts ID 2, not
        // 1, so its failure cannot be a duplicate key.
        other->execute("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) VALUES (1, 'A')");
        // A short wait keeps the test from sitting out the full lock timeout.
        db_->session().setLockTimeout(10);
        act = [&] { db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) VALUES (2, 'B')"); };
    } else {
        const QString path = dir + "/lixo.db";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file needs content: SQLite takes a zero-length file for an empty database, while
        // this one has no valid header.
        f.write(QByteArray(8192, 'x'));
        f.close();
        act = [path] { Session::open({path.toStdString(), TestDb::kUser, TestDb::kPassword}); };
    }
    try {
        act();
        QFAIL("the failure was not reported");
    } catch (const Error &e) {
        const QString text = QString::fromStdString(e.what());
        QCOMPARE(e.code(), code);
        // Only the first line must match exactly; anything SQLite adds may follow below it.
        QCOMPARE(text.section('\n', 0, 0), firstLine);
        // Neither Oracle's internal error nor bracketed arguments may appear on the line the user
        // reads first.
        QVERIFY2(!text.startsWith("ORA-00600") && !text.section('\n', 0, 0).contains('['), qPrintable(text));
    }
    if (other) {
        other->rollback();
    }
}

// On a database created without demo data the storage errors and the common ones reach the user in
// Portuguese through the same lookup the screens use.
void SessionTest::everyDatabaseTranslatesTheCommonErrors_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("translated");
    QTest::newRow("no data") << "ORA-01403: no data found" << "Nenhum registro encontrado.";
    QTest::newRow("precision") << "ORA-01438: value larger than specified precision allowed for this column"
                               << "Valor informado maior que a precisão permitida para o campo.";
    QTest::newRow("privileges") << "ORA-01031: insufficient privileges"
                                << "Privilégios insuficientes para executar a operação.";
    QTest::newRow("busy") << "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"
                          << "Registro bloqueado por outro usuário. Tente novamente em instantes.";
    // The names and sizes in the message vary from case to case, so the translation has to go by
    // the code alone.
    QTest::newRow("too large") << "ORA-12899: value too large for column \"KORVA_MAT\".\"T\".\"C\" (actual: 5, maximum: 3)"
                               << "Valor informado maior que o tamanho permitido para o campo.";
    QTest::newRow("cancel") << "ORA-01013: user requested cancel of current operation"
                            << "Operação cancelada pelo usuário.";
    QTest::newRow("read only") << "ORA-16000: database or pluggable database open for read-only access"
                               << "O banco de dados está aberto somente para leitura. Não é possível gravar informações.";
    // The text carries two codes, and the answer must be the translation of the first one.
    QTest::newRow("disk full") << "ORA-01237: cannot extend datafile 1\nORA-01110: data file 1: '/x'"
                               << "Espaço em disco esgotado. Não foi possível gravar as informações no banco de dados.";
    QTest::newRow("cannot open") << "ORA-01157: cannot identify/lock data file 1 - see DBWR trace file"
                                 << "Não foi possível abrir o arquivo do banco de dados. Verifique se ele existe e se há "
                                    "permissão de acesso.";
    QTest::newRow("cannot create") << "ORA-01119: error in creating database file '/x/y.db'"
                                   << "Não foi possível criar o arquivo do banco de dados. Verifique se a pasta existe e "
                                      "se há permissão de gravação.";
    QTest::newRow("corrupt") << "ORA-01578: ORACLE data block corrupted (file # 1, block # 0)"
                             << "O arquivo do banco de dados está danificado. Procure o suporte.";
    QTest::newRow("i/o") << "ORA-27072: File I/O error"
                         << "Erro de leitura ou gravação no arquivo do banco de dados. Procure o suporte.";
    QTest::newRow("memory") << "ORA-04030: out of process memory when trying to allocate memory"
                            << "Memória insuficiente para concluir a operação.";
}

void SessionTest::everyDatabaseTranslatesTheCommonErrors()
{
    QFETCH(QString, raw);
    QFETCH(QString, translated);
    // Nothing is written to the message table beforehand, so these translations have to be there
    // from the moment the database is created.
    const Value v = db_->scalar("SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL", {{"1", Value::text(raw.toStdString())}});
    QCOMPARE(QString::fromStdString(v.toText()), translated);
}

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
