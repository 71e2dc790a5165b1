// Sessions, adoption, transactions, statement atomicity, blocks, binds and the test hooks.
#include "testdb.h"

#include <QtTest>

using korva::db::Error;
using korva::db::Session;
using korva::db::Value;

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
    void blockLoopsOverAQuery();
    void bindsKeepValuesAndTypes();
    void sequencesHandOutIncreasingValues();
    void queriesFetchRowsOnDemand();
    void faultHookFailsTheChosenStatement();
    void clockOffsetMovesSysdate();
    void roleNeedsItsPasswordAndNeverShowsIt();

private:
    std::unique_ptr<TestDb> db_;
    void makeTable();
};

void SessionTest::init()
{
    db_ = std::make_unique<TestDb>();
}

void SessionTest::makeTable()
{
    db_->exec("CREATE TABLE KORVA_MAT.T_TESTE (ID NUMBER NOT NULL PRIMARY KEY, NOME VARCHAR2(10), DATA DATE)");
}

void SessionTest::loginChecksUserAndPassword()
{
    QVERIFY(Session::open({db_->path(), "korva", TestDb::kPassword}));
    for (const auto &[user, password] : std::vector<std::pair<std::string, std::string>>{
             {TestDb::kUser, "wrong"}, {"NOBODY", TestDb::kPassword}, {TestDb::kUser, ""}}) {
        try {
            Session::open({db_->path(), user, password});
            QFAIL("logon accepted");
        } catch (const Error &e) {
            QCOMPARE(e.code(), 1017);
        }
    }
    QVERIFY_THROWS_EXCEPTION(Error, Session::open({db_->path() + ".missing", TestDb::kUser, TestDb::kPassword}));
    // The stored password is a salted hash, never the password itself.
    const std::string stored = db_->scalar("SELECT PASSWORD FROM SYS.USER$ WHERE NAME = 'KORVA'").toText();
    QVERIFY(stored.find(TestDb::kPassword) == std::string::npos);
}

void SessionTest::adoptedSessionSharesTheConnectionAndNeverClosesIt()
{
    makeTable();
    auto owner = Session::open({db_->path(), TestDb::kUser, TestDb::kPassword});
    auto adopted = Session::adopt(owner->handle());
    QVERIFY(!adopted->ownsConnection());
    owner->begin();
    owner->execute("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)");
    QVERIFY(adopted->inTransaction());  // one connection, one transaction
    adopted->execute("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (2)");
    owner->rollback();
    auto count = owner->prepare("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE");
    count->execute();
    QVERIFY(count->fetch());
    QCOMPARE(count->value(0).toInteger(), 0);

    adopted->close();
    QVERIFY(owner->isOpen());
    owner->execute("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (3)");

    auto again = Session::adopt(owner->handle());
    owner->close();
    try {
        again->execute("SELECT 1 FROM DUAL");
        QFAIL("closed connection still answered");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 3114);
    }
    QVERIFY_THROWS_EXCEPTION(Error, Session::adopt(owner->handle()));
}

void SessionTest::statementsCommitOnTheirOwnOutsideATransaction()
{
    makeTable();
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)");
    auto other = Session::open({db_->path(), TestDb::kUser, TestDb::kPassword});
    auto st = other->prepare("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE");
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 1);
}

void SessionTest::rollbackUndoesEverySchemaOfTheTransaction()
{
    makeTable();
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
    QTest::newRow("unique key") << "INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) SELECT 1, 'novo' FROM DUAL" << 1;
    QTest::newRow("null in NOT NULL column") << "UPDATE KORVA_MAT.T_TESTE SET ID = NULL" << 1400;
    QTest::newRow("text wider than its column") << "UPDATE KORVA_MAT.T_TESTE SET NOME = 'nome comprido demais'" << 12899;
    QTest::newRow("text into a number column") << "UPDATE KORVA_MAT.T_TESTE SET ID = 'abc'" << 1722;
    QTest::newRow("error in the middle of a block")
        << "BEGIN UPDATE KORVA_MAT.T_TESTE SET NOME = 'mudou'; INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1); END;" << 1;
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
        QCOMPARE(QString::fromStdString(db_->scalar("SELECT NOME FROM KORVA_MAT.T_TESTE WHERE ID = 1").toText()),
                 QStringLiteral("um"));
        if (inTransaction) {
            db_->session().commit();
        }
    }
}

void SessionTest::blockRunsCallsAndDmlAsOneUnit()
{
    makeTable();
    db_->exec("BEGIN  KORVA.PKG_KORVA.SET_EMPRESA(:empresa); INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (KORVA.PKG_KORVA.GET_EMPRESA);END;",
              {{"EMPRESA", Value::real(12)}});
    QCOMPARE(db_->scalar("SELECT ID FROM KORVA_MAT.T_TESTE").toInteger(), 12);
    db_->exec("BEGIN NULL; IF (SELECT COUNT(*) FROM KORVA_MAT.T_TESTE) = 1 THEN DELETE KORVA_MAT.T_TESTE; ELSE NULL; END IF; END;");
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE").toInteger(), 0);
}

void SessionTest::blockLoopsOverAQuery()
{
    makeTable();
    for (int id : {1, 2, 3}) {
        db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME) VALUES (:id, 'x')", {{"id", Value::integer(id)}});
    }
    db_->exec("BEGIN\n  FOR R IN (SELECT T.ID FROM KORVA_MAT.T_TESTE T WHERE T.ID <> :ID) LOOP\n"
              "    UPDATE KORVA_MAT.T_TESTE SET NOME = :NOME WHERE ID = R.ID;\n  END LOOP;\nEND;",
              {{"ID", Value::real(2)}, {"NOME", Value::text("novo")}});
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE WHERE NOME = 'novo'").toInteger(), 2);
    QCOMPARE(QString::fromStdString(db_->scalar("SELECT NOME FROM KORVA_MAT.T_TESTE WHERE ID = 2").toText()), QStringLiteral("x"));
}

void SessionTest::bindsKeepValuesAndTypes()
{
    makeTable();
    const double when = korva::db::dayNumberFromCivil({2026, 12, 15, 10, 30, 0});
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID, NOME, DATA) VALUES (:1, :OLD_NOME, :data)",
              {{"1", Value::real(5)}, {"old_nome", Value::text("O'Brien")}, {":DATA", Value::date(when)}});
    auto st = db_->session().prepare("SELECT ID, NOME, DATA FROM KORVA_MAT.T_TESTE WHERE NOME = :n AND ID = :i");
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
    db_->exec("CREATE SEQUENCE KORVA_MAT.SQ_TESTE START WITH 10");
    QCOMPARE(db_->scalar("SELECT KORVA_MAT.SQ_TESTE.NEXTVAL SEQUENCIAL FROM DUAL").toInteger(), 10);
    QCOMPARE(db_->scalar("SELECT korva_mat.sq_teste.nextval FROM DUAL").toInteger(), 11);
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
    QVERIFY(!st->fetch());
}

void SessionTest::faultHookFailsTheChosenStatement()
{
    makeTable();
    db_->session().setFault("insert into korva_mat.t_teste", 1, "unique constraint (KORVA_MAT.PK_T_TESTE) violated", 1);
    QVERIFY_THROWS_EXCEPTION(Error, db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)"));
    db_->exec("INSERT INTO KORVA_MAT.T_TESTE (ID) VALUES (1)");
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_TESTE").toInteger(), 1);
}

void SessionTest::clockOffsetMovesSysdate()
{
    db_->session().setClockOffset(0.125);
    const double server = db_->scalar("SELECT SYSDATE \"Data\" FROM DUAL").toDayNumber();
    QVERIFY(std::abs(server - korva::db::localNowDayNumber() - 0.125) < 2.0 / 86400);
}

void SessionTest::roleNeedsItsPasswordAndNeverShowsIt()
{
    db_->exec(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    for (const std::string &stmt : {std::string("SET ROLE KORVA_USER IDENTIFIED BY WRONGPASSWORD123"),
                                    std::string("SET ROLE KORVA_USER")}) {
        try {
            db_->exec(stmt);
            QFAIL("role enabled without its password");
        } catch (const Error &e) {
            QCOMPARE(e.code(), 1979);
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
        db_->exec("SET ROLE R_TESTE IDENTIFIED BY 12SEGREDO99");
        QFAIL("role enabled with a wrong password");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 1979);
        QVERIFY(e.statement().find("SEGREDO") == std::string::npos);
    }
    QVERIFY(Session::open({db_->path(), "KORVA", "9ABC"}));
    try {
        db_->exec("SET ROLE NAO_EXISTE IDENTIFIED BY X");
        QFAIL("unknown role enabled");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 1924);
    }
}

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
