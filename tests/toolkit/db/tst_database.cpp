// The database component: found by name in any letter case, its own connection with the
// after-connect handler, and the adopted connection of the host that it never closes.
#include "tkdbfixture.h"

#include <toolkit/db/exceptions.h>

#include <QTest>

using namespace tk;

// Exercises the database component through real queries on a temporary database. Queries reach a
// component by its name, and opening one connects a component that has login parameters. The tests
// contrast a connection the component opened itself, which runs the after-connect handler and is
// closed with it, with an adopted one, which stays open for its owner. Both kinds close their open
// queries when the component closes.
class DatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void foundByNameInAnyLetterCase_data();
    void foundByNameInAnyLetterCase();
    void parameterLinesAreReadByName();
    void ownConnectionLogsInAndRunsAfterConnect();
    void failingAfterConnectLeavesItClosed();
    void wrongPasswordIsRefused();
    void adoptingRunsNoAfterConnectAndNeverClosesTheHostConnection();
    void closingClosesItsDatasets();
    void unknownDatabaseNameIsAClearError();
    void explicitTransactionsCommitAndRollBack();
};

void DatabaseTest::foundByNameInAnyLetterCase_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Data_Base", "data_base", "Data_base", "DATA_BASE"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void DatabaseTest::foundByNameInAnyLetterCase()
{
    QFETCH(QString, name);
    TkDbFixture f;
    f.seed(1);
    QCOMPARE(Database::find(name), f.database.get());
    // Declared after the fixture, so it is destroyed before the database component it is attached
    // to.
    Query q;
    q.setDatabaseName(name);
    q.setSql({QStringLiteral("SELECT NOME FROM KORVA_MAT.TK_ITEM")});
    q.open();
    QCOMPARE(q.database(), f.database.get());
    QCOMPARE(q.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Item 1"));
}

void DatabaseTest::parameterLinesAreReadByName()
{
    Database db;
    // The value x is not a number, so the row set size falls back to 20; the missing LANGUAGE line
    // reads as an empty string.
    db.setParams({QStringLiteral("SERVER NAME=korva"), QStringLiteral("DEFAULT COMPANY=12"),
                  QStringLiteral("ROWSET SIZE=x")});
    QCOMPARE(db.paramValue(QStringLiteral("default company")), QStringLiteral("12"));
    QCOMPARE(db.paramValue(QStringLiteral("LANGUAGE")), QString());
    QCOMPARE(db.rowsetSize(), 20);
    // Replaces the existing line despite the different letter case, which is why the count of
    // lines stays at 3.
    db.setParamValue(QStringLiteral("Rowset Size"), QStringLiteral("35"));
    QCOMPARE(db.rowsetSize(), 35);
    QCOMPARE(db.params().size(), 3);
}

void DatabaseTest::ownConnectionLogsInAndRunsAfterConnect()
{
    TkDbFixture f;
    f.seed(1);
    Database own;
    own.setDatabaseName(QStringLiteral("Conexao_Propria"));
    own.setParams(f.loginParams());
    int connects = 0;
    own.afterConnect = [&connects](Database &db) {
        ++connects;
        // Runs before the query that caused the connection fetches its row, so that query already
        // reads Conectado. The update has no WHERE clause and NOME is unique, so it works only
        // with a single seeded row.
        db.session().execute("UPDATE KORVA_MAT.TK_ITEM SET NOME = 'Conectado'");
    };
    // The first dataset opened on it connects it.
    Query q;
    q.setDatabaseName(QStringLiteral("conexao_propria"));
    q.setSql({QStringLiteral("SELECT NOME FROM KORVA_MAT.TK_ITEM")});
    q.open();
    QCOMPARE(connects, 1);
    QVERIFY(own.isConnected());
    QVERIFY(!own.isAdopted());
    QCOMPARE(q.fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Conectado"));
    q.close();
    // Closing the query left the connection up, so opening it again does not run the handler a
    // second time.
    q.open();
    QCOMPARE(connects, 1);
    own.close();
    QVERIFY(!own.isConnected());
    QVERIFY(!q.isActive());
}

void DatabaseTest::failingAfterConnectLeavesItClosed()
{
    TkDbFixture f;
    Database own;
    own.setDatabaseName(QStringLiteral("Outra"));
    own.setParams(f.loginParams());
    // The table does not exist, so the handler throws; the error comes out of the query's open,
    // and neither the component nor the query may stay open.
    own.afterConnect = [](Database &db) { db.session().execute("UPDATE KORVA_MAT.NAO_EXISTE SET X = 1"); };
    Query q;
    q.setDatabaseName(QStringLiteral("Outra"));
    q.setSql({QStringLiteral("SELECT 1 UM FROM DUAL")});
    QVERIFY_THROWS_EXCEPTION(korva::db::Error, q.open());
    QVERIFY(!own.isConnected());
    QVERIFY(!q.isActive());
}

void DatabaseTest::wrongPasswordIsRefused()
{
    TkDbFixture f;
    Database own;
    own.setParams(f.loginParams(QStringLiteral("outra")));
    try {
        own.open();
        QFAIL("no error");
    } catch (const korva::db::Error &e) {
        // 1017 is Oracle's error number for an invalid user name or password.
        QCOMPARE(e.code(), 1017);
    }
    QVERIFY(!own.isConnected());
}

void DatabaseTest::adoptingRunsNoAfterConnectAndNeverClosesTheHostConnection()
{
    TkDbFixture f;
    f.seed(2);
    Database module;
    module.setDatabaseName(QStringLiteral("Modulo"));
    bool ran = false;
    // Only records that it was called; the flag must still be false after both the adoption and
    // the first query.
    module.afterConnect = [&ran](Database &) { ran = true; };
    module.adoptHandle(f.owner->handle());
    QVERIFY(module.isConnected());
    QVERIFY(module.isAdopted());
    QCOMPARE(module.handle(), f.owner->handle());
    Query q;
    q.setDatabaseName(QStringLiteral("MODULO"));
    q.setSql({QStringLiteral("SELECT ID FROM KORVA_MAT.TK_ITEM")});
    q.open();
    QVERIFY(!ran);

    // A transaction of the module is the host's connection's transaction.
    module.startTransaction();
    // Asked of the owner's session, not the component, to prove that both share one transaction.
    QVERIFY(f.owner->inTransaction());
    // Ends the shared transaction before the close, so the owner's session is not left inside it.
    module.rollback();

    module.close();
    QVERIFY(!module.isConnected());
    QVERIFY(!q.isActive());
    QVERIFY(f.owner->isOpen());
    // The result 2 is the number of seeded rows updated, which shows the owner's connection still
    // works and is not just marked open.
    QCOMPARE(f.owner->execute("UPDATE KORVA_MAT.TK_ITEM SET NOME = NOME"), 2);

    // Adopting again works the same; destroying the component lets go only.
    {
        // Needs no database name, as no query looks it up; leaving the block destroys it while
        // still connected.
        Database again;
        again.adoptHandle(f.owner->handle());
    }
    QVERIFY(f.owner->isOpen());
}

void DatabaseTest::closingClosesItsDatasets()
{
    TkDbFixture f;
    f.seed(1);
    Query a;
    Query b;
    for (Query *q : {&a, &b}) {
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSql({QStringLiteral("SELECT ID FROM KORVA_MAT.TK_ITEM")});
        q->open();
    }
    // The list holds open queries only: closing one takes it from 2 to 1, and closing the
    // component closes the other and empties it.
    QCOMPARE(f.database->dataSets().size(), 2);
    a.close();
    QCOMPARE(f.database->dataSets().size(), 1);
    f.database->close();
    QVERIFY(!b.isActive());
    QVERIFY(f.database->dataSets().isEmpty());
}

void DatabaseTest::unknownDatabaseNameIsAClearError()
{
    Query q;
    // The object name appears at the start of the error message, so the failing query can be
    // identified.
    q.setObjectName(QStringLiteral("Q_Sem"));
    q.setDatabaseName(QStringLiteral("Inexistente"));
    q.setSql({QStringLiteral("SELECT 1 FROM DUAL")});
    try {
        q.open();
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Q_Sem: Unknown database: Inexistente"));
    }
}

void DatabaseTest::explicitTransactionsCommitAndRollBack()
{
    TkDbFixture f;
    // The seed commits its own transaction, so the rollback below undoes only the update and
    // leaves the row in place.
    f.seed(1);
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("UPDATE KORVA_MAT.TK_ITEM SET NOME = :NOME")});
    f.database->startTransaction();
    QVERIFY(f.database->inTransaction());
    q.paramByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Desfeito"));
    q.execSql();
    f.database->rollback();
    // Reads through the same adopted connection, so finding Item 1 again shows that the rollback
    // really undid the query's update.
    QCOMPARE(f.column("NOME"), QStringList{QStringLiteral("Item 1")});
    f.database->startTransaction();
    q.paramByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Feito"));
    q.execSql();
    f.database->commit();
    QVERIFY(!f.database->inTransaction());
    QCOMPARE(f.column("NOME"), QStringList{QStringLiteral("Feito")});
}

// Creates only a QCoreApplication, which is enough because these tests open no windows.
QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
