// Statements of the dataset layer on a real engine session, as a user waits for them: a long
// one shows the wait window and stops on Esc or "Cancelar"; a lock that is not released ends in
// the lock message; an UPDATE or DELETE of a cached record that finds no row is a conflict; a
// partially read dataset left idle holds no read.
#include "tkdbfixture.h"

#include <toolkit/db/exceptions.h>
#include <toolkit/db/statementrunner.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uiprogress.h>
#include <toolkit/ui/uiwait.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tk;

namespace {

// Four copies of a thousand rows joined: far more work than any test waits for, so only a
// cancel ends it.
const QStringList kRunaway{QStringLiteral("SELECT COUNT(*) N"),
                           QStringLiteral("  FROM KORVA_MAT.TK_ITEM A, KORVA_MAT.TK_ITEM B,"),
                           QStringLiteral("       KORVA_MAT.TK_ITEM C, KORVA_MAT.TK_ITEM D"),
                           QStringLiteral(" WHERE A.VALOR + B.VALOR + C.VALOR + D.VALOR < 0")};

// Every wait window shown, and what to do inside it (from its own event loop).
class WaitWatcher : public QObject {
public:
    // The filter sits on the application object, so it sees the events of every widget, including
    // windows that a test never gets a pointer to.
    WaitWatcher() { qApp->installEventFilter(this); }
    ~WaitWatcher() override { qApp->removeEventFilter(this); }

    // May stay empty: the window is then only counted, and whatever the test waits for must end by
    // itself.
    std::function<void(QWidget *)> act;
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window is known by its object name alone, and each Show event counts, so a second
        // window or a repeated show would raise the number.
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && watched->objectName() == QLatin1String("F_Aguarde")) {
            ++shown;
            QPointer<QWidget> window(static_cast<QWidget *>(watched));
            // The zero timer puts the call off until the event loop runs again, so act never works
            // inside the show event itself. With the window as context object the call is dropped
            // if the window is destroyed first.
            QTimer::singleShot(0, window, [this, window] {
                if (window && act) {
                    act(window);
                }
            });
        }
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }
};

struct CachedItems {
    Query query;
    UpdateSql update;

    CachedItems()
    {
        query.setObjectName(QStringLiteral("Q_Item"));
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT ID, NOME, VALOR FROM KORVA_MAT.TK_ITEM ORDER BY ID")});
        query.setCachedUpdates(true);
        // :NOME and :VALOR carry the new values, while the OLD_ prefix asks for the value as it
        // was read, so the row is still found by the key it had then.
        update.setModifySql({QStringLiteral("UPDATE KORVA_MAT.TK_ITEM SET NOME = :NOME, VALOR = :VALOR"),
                             QStringLiteral(" WHERE ID = :OLD_ID")});
        update.setInsertSql({QStringLiteral("INSERT INTO KORVA_MAT.TK_ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)")});
        // The leading comment means that the text does not begin with the word DELETE; the
        // conflict test still expects this statement to be recognised when it finds no row.
        update.setDeleteSql({QStringLiteral("/* excluir */ DELETE FROM KORVA_MAT.TK_ITEM WHERE ID = :OLD_ID")});
        query.setUpdateObject(&update);
    }
};

// The user's text for an error, as the error dialog reads it from the database.
QString translated(TkDbFixture &f, const korva::db::Error &error)
{
    // The message comes from a function in the database, called on the fixture's own session, so
    // that session must still answer after the error. No row gives an empty string.
    auto st = f.owner->prepare("SELECT KORVA.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL");
    st->bind("1", korva::db::Value::text(error.what()));
    st->execute();
    return st->fetch() ? QString::fromStdString(st->value(0).toText()) : QString();
}

}  // namespace

class WaitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installWaitWindow(); }

    void longStatementIsCancelledFromTheWaitWindow_data();
    void longStatementIsCancelledFromTheWaitWindow();
    void fastStatementsNeverShowTheWindow();
    void statementInALoopWaitsInTheLoopsWindow();
    void lockNotReleasedEndsInTheLockMessage();
    void recordGoneOrChangedIsAConflict_data();
    void recordGoneOrChangedIsAConflict();
    void idlePartlyReadDatasetLetsOthersWrite();
};

void WaitTest::longStatementIsCancelledFromTheWaitWindow_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Esc") << true;
    QTest::newRow("Cancelar") << false;
}

void WaitTest::longStatementIsCancelledFromTheWaitWindow()
{
    QFETCH(bool, byEsc);
    TkDbFixture f;
    // A thousand rows joined four times make 10^12 combinations, which is what keeps the statement
    // running until it is cancelled.
    f.seed(1000);
    Query query;
    query.setObjectName(QStringLiteral("Q_Pesado"));
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(kRunaway);

    WaitWatcher watcher;
    QString text;
    bool busyCursor = false;
    bool secondStatementRefused = false;
    // Starts at -1 so that the later comparison with 0 also fails if act never ran.
    int rowsWhileRunning = -1;
    // Runs while query.open() below has not yet returned, from the event loop that the wait keeps
    // going. The locals captured by reference are therefore still alive.
    watcher.act = [&](QWidget *window) {
        text = window->findChild<QLabel *>(QStringLiteral("lbAguarde"))->text();
        busyCursor = QGuiApplication::overrideCursor() != nullptr;
        // What the event loop may trigger meanwhile: the dataset starts nothing else.
        rowsWhileRunning = query.isActive() ? query.fetchMore(20) : 0;
        try {
            // Expected to throw. The flag becomes true only if the refusal comes while the first
            // statement is still running; a call that returns normally leaves it false and fails
            // the check below.
            query.execSql();
        } catch (const DatabaseError &) {
            secondStatementRefused = query.isBusy();
        }
        if (byEsc) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
        }
    };
    // Zero stands for "no error": if open() came back normally, the comparison with 1013, the code
    // a cancelled statement ends with, would fail.
    int code = 0;
    try {
        query.open();
    } catch (const korva::db::Error &e) {
        code = e.code();
    }
    QCOMPARE(code, 1013);
    QCOMPARE(watcher.shown, 1);
    QCOMPARE(text, QStringLiteral("Aguarde…"));
    QVERIFY(busyCursor);
    QVERIFY(secondStatementRefused);
    QCOMPARE(rowsWhileRunning, 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!QApplication::activeModalWidget());

    // As before the call: closed with its statement, and the connection goes on.
    QVERIFY(!query.isActive());
    QVERIFY(!query.isBusy());
    QCOMPARE(query.sql(), kRunaway);
    // The same Query object is used again on the same connection, so this also shows that the
    // cancel left nothing behind that blocks the next statement.
    query.setSql({QStringLiteral("SELECT COUNT(*) N FROM KORVA_MAT.TK_ITEM WHERE VALOR > 1400")});
    query.open();
    QCOMPARE(query.fieldByName(QStringLiteral("N"))->asInteger(), 67);
    QCOMPARE(watcher.shown, 1);
}

// A long statement inside a client loop that shows its window: the user sees that one window,
// not a second over it, and its Cancelar stops the statement and the loop together.
void WaitTest::statementInALoopWaitsInTheLoopsWindow()
{
    TkDbFixture f;
    f.seed(1000);
    Query query;
    query.setObjectName(QStringLiteral("Q_Pesado"));
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(kRunaway);
    // With no delay the loop's window is up from its first steps, before the long statement starts
    // in the second one.
    setWaitWindowDelay(0);
    WaitWatcher watcher;
    bool cancelledWhileBusy = false;
    watcher.act = [&](QWidget *window) {
        // The window appears while no statement is running, so a click made at once would stop
        // only the loop. The timer looks every 10 ms until the query is busy, then stops itself
        // and clicks once. As a child of the window it goes away with it.
        auto *look = new QTimer(window);
        QObject::connect(look, &QTimer::timeout, window, [&, window, look] {
            if (query.isBusy()) {
                look->stop();
                cancelledWhileBusy = true;
                QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
            }
        });
        look->start(10);
    };
    int rows = 0;
    int code = 0;
    try {
        // Declared inside the try, so it is destroyed before the catch body runs, and the checks
        // on modal window and cursor see the state after the loop has ended.
        Progress progress(QStringLiteral("Somando"), 3);
        for (int i = 0; i < 3; ++i) {
            progress.step(i);
            // Pass 0 counts one row. Pass 1 throws out of open() before its count, and pass 2 is
            // never reached, so rows ends at 1.
            if (i == 1) {
                query.open();
            }
            ++rows;
        }
    } catch (const korva::db::Error &e) {
        code = e.code();
    }
    // Done before the first check, because a failing QVERIFY or QCOMPARE returns from the test at
    // once and would leave the zero delay to the tests that follow.
    setWaitWindowDelay(-1);
    QVERIFY(cancelledWhileBusy);
    QCOMPARE(code, 1013);
    QCOMPARE(rows, 1);
    QCOMPARE(watcher.shown, 1);
    QVERIFY(!query.isBusy());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void WaitTest::fastStatementsNeverShowTheWindow()
{
    TkDbFixture f;
    f.seed(50);
    WaitWatcher watcher;
    CachedItems items;
    items.query.open();
    QCOMPARE(items.query.fetchedCount(), 20);
    // Opening read 20 rows, so going to record 30 has to fetch more, again without a window.
    items.query.setRecNo(30);
    items.query.edit();
    items.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Trinta"));
    f.database->startTransaction();
    items.query.post();
    items.query.applyUpdates();
    f.database->commit();
    // Called only after the database commit has gone through; until then the change could still be
    // rolled back.
    items.query.commitUpdates();
    items.query.fetchAll();
    QCOMPARE(items.query.fetchedCount(), 50);
    // Index 29 is record 30, since the list counts from zero.
    QCOMPARE(f.column("NOME").at(29), QStringLiteral("Trinta"));

    // What the engine throws on the worker reaches the caller as it was thrown.
    Query missing;
    missing.setDatabaseName(QStringLiteral("Data_Base"));
    missing.setSql({QStringLiteral("SELECT * FROM KORVA_MAT.NAO_EXISTE")});
    int code = 0;
    try {
        missing.open();
    } catch (const korva::db::Error &e) {
        code = e.code();
    }
    QCOMPARE(code, 942);
    // The :ID parameter is never given a value. Here the dataset layer's DatabaseError is
    // expected, not an engine error code as above.
    missing.setSql({QStringLiteral("DELETE FROM KORVA_MAT.TK_ITEM WHERE ID = :ID")});
    QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.execSql());
    QCOMPARE(watcher.shown, 0);
}

void WaitTest::lockNotReleasedEndsInTheLockMessage()
{
    TkDbFixture f;
    f.seed(3);
    auto other = korva::db::Session::open({f.testDb.path(), TestDb::kUser, TestDb::kPassword});
    other->begin();
    // Left uncommitted, so this session keeps row 1 locked until its rollback further down.
    other->execute("UPDATE KORVA_MAT.TK_ITEM SET VALOR = 99 WHERE ID = 1");
    // Long enough for the wait window to come up before the lock error does. No act is set, so
    // nobody cancels and the timeout alone ends the wait.
    f.owner->setLockTimeout(1500);

    WaitWatcher watcher;
    CachedItems items;
    items.query.open();
    // After opening, the dataset stands on its first record, ID 1, the very row the other session
    // holds.
    items.query.edit();
    items.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Um"));
    items.query.post();
    f.database->startTransaction();
    QString message;
    int code = 0;
    try {
        items.query.applyUpdates();
    } catch (const korva::db::Error &e) {
        code = e.code();
        message = translated(f, e);
    }
    // Ends the transaction of the failed save, so that the second attempt can start its own.
    f.database->rollback();
    QCOMPARE(code, 54);
    QCOMPARE(message, QStringLiteral("Registro bloqueado por outro usuário. Tente novamente em instantes."));
    QCOMPARE(watcher.shown, 1);

    // The change is still in the cache: once the other session lets go, the same save works.
    other->rollback();
    QVERIFY(items.query.updatesPending());
    f.database->startTransaction();
    items.query.applyUpdates();
    f.database->commit();
    QCOMPARE(f.column("NOME"), (QStringList{"Um", "Item 2", "Item 3"}));
}

void WaitTest::recordGoneOrChangedIsAConflict_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("deleteIt");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<QString>("modifySql");
    QTest::addColumn<bool>("conflict");

    // Only the key is compared, so a row whose VALOR has changed meanwhile is still found and
    // updated.
    const QString byKey = QStringLiteral("UPDATE KORVA_MAT.TK_ITEM SET NOME = :NOME WHERE ID = :OLD_ID");
    // Also compares VALOR with what was read. Once the other user has set it to 7, no row matches
    // and the save counts as a conflict.
    const QString asRead = QStringLiteral("UPDATE KORVA_MAT.TK_ITEM SET NOME = :NOME WHERE ID = :OLD_ID AND VALOR = :OLD_VALOR");
    const QString deleted = QStringLiteral("DELETE FROM KORVA_MAT.TK_ITEM WHERE ID = 2");
    const QString changed = QStringLiteral("UPDATE KORVA_MAT.TK_ITEM SET VALOR = 7 WHERE ID = 2");
    QTest::newRow("changed record, row deleted") << deleted << false << true << byKey << true;
    QTest::newRow("deleted record, row deleted") << deleted << true << true << byKey << true;
    // Without cached updates the statement is sent by post() itself, so the conflict has to come
    // from there and not from applyUpdates().
    QTest::newRow("posted at once, row deleted") << deleted << false << false << byKey << true;
    QTest::newRow("row changed, statement checks what was read") << changed << false << true << asRead << true;
    QTest::newRow("row changed, statement by key only") << changed << false << true << byKey << false;
    // The UPDATE inside the block finds no row either, but the statement sent is the block, and
    // for that no conflict is expected.
    QTest::newRow("a block decides for itself") << deleted << false << true
                                                << QStringLiteral("BEGIN UPDATE KORVA_MAT.TK_ITEM SET NOME = :NOME "
                                                                  "WHERE ID = :OLD_ID; END;")
                                                << false;
}

void WaitTest::recordGoneOrChangedIsAConflict()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, deleteIt);
    QFETCH(bool, cached);
    QFETCH(QString, modifySql);
    QFETCH(bool, conflict);
    TkDbFixture f;
    f.seed(3);
    CachedItems items;
    items.query.setCachedUpdates(cached);
    items.update.setModifySql({modifySql});
    items.query.open();
    items.query.setRecNo(2);
    f.exec(meanwhile.toStdString());
    // Taken after the other user's change, since this is the state a refused save must leave. With
    // VALOR set to 7, the entry for record 2 reads "Item 2/7".
    const QStringList before = f.column("NVL(NOME, '-') || '/' || VALOR");

    QString error;
    try {
        if (deleteIt) {
            items.query.deleteRecord();
        } else {
            items.query.edit();
            items.query.fieldByName(QStringLiteral("NOME"))->setAsString(QStringLiteral("Dois"));
            items.query.post();
        }
        if (cached) {
            items.query.applyUpdates();
        }
    } catch (const RecordConflictError &e) {
        error = e.message();
    }
    if (conflict) {
        QCOMPARE(error, QStringLiteral("O registro foi alterado ou excluído por outro usuário depois de ser lido. "
                                       "As alterações não foram gravadas."));
        QCOMPARE(f.column("NVL(NOME, '-') || '/' || VALOR"), before);
        if (cached) {
            QVERIFY(items.query.updatesPending());
        }
    } else {
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

void WaitTest::idlePartlyReadDatasetLetsOthersWrite()
{
    TkDbFixture f;
    f.seed(100);
    Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT ID, NOME FROM KORVA_MAT.TK_ITEM ORDER BY ID")});
    // Connected before the dataset opens, so a release that comes early is not missed.
    QSignalSpy released(f.database.get(), &Database::idleReadsReleased);
    query.open();
    // Record 25 lies in the second batch of 20, so 40 rows are now read and 60 are still to come.
    query.setRecNo(25);
    QCOMPARE(query.fetchedCount(), 40);
    // Runs the event loop and returns as soon as the signal arrives; ten times the idle period is
    // only the upper limit.
    QVERIFY(released.wait(10 * Database::kIdleReleaseMilliseconds));

    // Another user writes without waiting for anything.
    auto other = korva::db::Session::open({f.testDb.path(), TestDb::kUser, TestDb::kPassword});
    // No waiting for locks, so one left behind by the idle dataset would make the UPDATE fail
    // instead of merely slowing it.
    other->setLockTimeout(0);
    other->begin();
    // Row 10 is among the 40 already read and row 60 is not, so the dataset must later show the
    // old name for the first and the new one for the second.
    other->execute("UPDATE KORVA_MAT.TK_ITEM SET NOME = 'Mudou ' || ID WHERE ID IN (10, 60)");
    other->commit();

    // The list reads on after the rows it had, and what it reads now is what is stored now.
    query.fetchAll();
    QCOMPARE(query.fetchedCount(), 100);
    QStringList names;
    for (int row = 0; row < query.fetchedCount(); ++row) {
        // IDs must run from 1 to 100 without a gap or a repeat, which shows that reading resumed
        // exactly after row 40.
        QCOMPARE(query.valueAt(row, 0).toInt(), row + 1);
        names << query.valueAt(row, 1).toString();
    }
    QCOMPARE(names.at(9), QStringLiteral("Item 10"));
    QCOMPARE(names.at(59), QStringLiteral("Mudou 60"));
    QCOMPARE(names.at(99), QStringLiteral("Item 100"));
}

// Supplies the main function with a QApplication, which the widgets and the watcher's filter need.
// The moc file is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WaitTest)
#include "tst_wait.moc"
