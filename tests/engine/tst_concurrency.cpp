// Several sessions and processes on one database file: readers never block writers, partially
// read lists let go of their snapshot and resume where they stood, a writer that must wait ends
// with ORA-00054, the key lists are private to their session, and a running statement can be
// cancelled from another thread.
#include "testdb.h"

#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

using korva::db::Error;
using korva::db::Session;
using korva::db::Statement;
using korva::db::Value;

namespace {

const char *const kList = "SELECT ID, NOME FROM KORVA_MAT.T_LISTA ORDER BY ID";

// The error a call ends with, or "" when it succeeds; the code and the first line of its text.
// The file's journal mode as SQLite itself reports it, through a connection of its own.
QString journalMode(sqlite3 *raw)
{
    // A read first: the connection learns the file's mode from its header.
    sqlite3_exec(raw, "SELECT COUNT(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr);
    QString mode;
    if (sqlite3_step(st) == SQLITE_ROW) {
        mode = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return mode;
}

QString failure(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Error &e) {
        return QString::fromStdString(e.what()).section('\n', 0, 0);
    }
    return {};
}

}  // namespace

class ConcurrencyTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void olderFileTurnsToWalWhenItCan();
    void readersNeverBlockWriters();
    void parkedListResumesAfterTheRowsItDelivered();
    void writerThatMustWaitGetsOra00054_data();
    void writerThatMustWaitGetsOra00054();
    void transactionThatReadWritesTheLatestData();
    void keyListsBelongToTheirSession();
    void interruptCancelsTheRunningStatement();
    void interruptedWriteEndsItsTransaction();
    void interruptEndsALockWait();
    void twoThreadsShareOneConnection();
    void sequenceWaitsForAnotherWriterAndStandsApart();

private:
    std::unique_ptr<TestDb> db_;
    std::shared_ptr<Session> other();
    bool runKorvaSql(const QString &statement, QString *output);
};

void ConcurrencyTest::init()
{
    db_ = std::make_unique<TestDb>();
    db_->exec("CREATE TABLE KORVA_MAT.T_LISTA (ID NUMBER NOT NULL PRIMARY KEY, NOME VARCHAR2(20))");
    db_->session().begin();
    for (int i = 1; i <= 50; ++i) {
        db_->exec("INSERT INTO KORVA_MAT.T_LISTA (ID, NOME) VALUES (:I, 'L' || :I)", {{"I", Value::integer(i)}});
    }
    db_->session().commit();
}

std::shared_ptr<Session> ConcurrencyTest::other()
{
    return Session::open({db_->path(), TestDb::kUser, TestDb::kPassword});
}

bool ConcurrencyTest::runKorvaSql(const QString &statement, QString *output)
{
    QTemporaryDir config;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KORVA_CONFIG", config.filePath("korva.ini"));
    env.insert("KORVA_USER_NAME", TestDb::kUser);
    env.insert("KORVA_PASSWORD", TestDb::kPassword);
    p.setProcessEnvironment(env);
    p.start(KORVA_SQL_BIN, {"--db", db_->qpath(), "-c", statement});
    p.waitForFinished(60000);
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A file made in rollback-journal mode is switched on the first open that has it alone; while
// another program reads it, the session opens all the same and the file stays as it was.
void ConcurrencyTest::olderFileTurnsToWalWhenItCan()
{
    db_.reset();
    db_ = std::make_unique<TestDb>();
    const std::string path = db_->path();
    db_->session().close();
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    QCOMPARE(journalMode(raw), QStringLiteral("wal"));
    QCOMPARE(sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(journalMode(raw), QStringLiteral("delete"));

    sqlite3_exec(raw, "BEGIN; SELECT COUNT(*) FROM sqlite_schema;", nullptr, nullptr, nullptr);
    auto busy = other();
    QCOMPARE(busy->execute("SELECT 1 FROM DUAL"), 1);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    QCOMPARE(journalMode(raw), QStringLiteral("delete"));
    busy->close();

    auto alone = other();
    QCOMPARE(journalMode(raw), QStringLiteral("wal"));
    sqlite3_close(raw);
}

// A list left on its twentieth row keeps a snapshot; another session and another process still
// write at once (no lock wait allowed), and the list's own session then writes too.
void ConcurrencyTest::readersNeverBlockWriters()
{
    auto list = db_->session().prepare(kList);
    list->execute();
    for (int i = 0; i < 20; ++i) {
        QVERIFY(list->fetch());
    }
    auto writer = other();
    writer->setLockTimeout(0);
    QCOMPARE(failure([&] { writer->execute("INSERT INTO KORVA_MAT.T_LISTA (ID, NOME) VALUES (101, 'B')"); }), QString());
    writer->begin();
    writer->execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'B2' WHERE ID = 101");
    QCOMPARE(failure([&] { writer->commit(); }), QString());

    QString out;
    QVERIFY2(runKorvaSql("INSERT INTO KORVA_MAT.T_LISTA (ID, NOME) VALUES (102, 'P')", &out),
             qPrintable(out));

    // The list's session writes after the others committed, the list still open: in a
    // transaction and on its own.
    db_->session().setLockTimeout(0);
    QCOMPARE(failure([&] {
                 db_->session().begin();
                 db_->exec("UPDATE KORVA_MAT.T_LISTA SET NOME = 'A' WHERE ID = 101");
                 db_->session().commit();
             }),
             QString());
    QVERIFY(list->fetch());
    QCOMPARE(list->value(0).toInteger(), 21);
    QVERIFY2(runKorvaSql("UPDATE KORVA_MAT.T_LISTA SET NOME = 'P2' WHERE ID = 102", &out),
             qPrintable(out));
    QCOMPARE(failure([&] { db_->exec("DELETE KORVA_MAT.T_LISTA WHERE ID = 101"); }), QString());
    QCOMPARE(failure([&] { db_->exec("BEGIN UPDATE KORVA_MAT.T_LISTA SET NOME = 'X' WHERE ID = 1; END;"); }),
             QString());

    // What the other process wrote is there, and the list ends after every row once.
    QCOMPARE(QString::fromStdString(db_->scalar("SELECT NOME FROM KORVA_MAT.T_LISTA WHERE ID = 102").toText()),
             QStringLiteral("P2"));
    QList<std::int64_t> ids{21};
    while (list->fetch()) {
        ids << list->value(0).toInteger();
    }
    QCOMPARE(ids.size(), 31);
    QCOMPARE(ids.front(), 21);
    QCOMPARE(ids.back(), 102);
}

void ConcurrencyTest::parkedListResumesAfterTheRowsItDelivered()
{
    auto list = db_->session().prepare("SELECT ID, NOME FROM KORVA_MAT.T_LISTA WHERE ID > :DE ORDER BY ID");
    list->bind("DE", Value::integer(10));
    list->execute();
    for (int i = 0; i < 20; ++i) {
        QVERIFY(list->fetch());
    }
    // A list read in full and one not fetched yet are left alone.
    auto whole = db_->session().prepare("SELECT COUNT(*) FROM KORVA_MAT.T_LISTA");
    whole->execute();
    auto unread = db_->session().prepare(kList);
    unread->execute();

    db_->session().releaseIdleReads();
    list->bind("DE", Value::integer(40));  // binds set later count for the next execution only
    QCOMPARE(list->value(0).toInteger(), 30);
    QCOMPARE(QString::fromStdString(list->value(1).toText()), QStringLiteral("L30"));
    QVERIFY(whole->fetch());
    QCOMPARE(whole->value(0).toInteger(), 50);
    QVERIFY(unread->fetch());
    QCOMPARE(unread->value(0).toInteger(), 1);
    // The snapshot is the connection's: the list sees the later write once no query holds it.
    whole->close();
    unread->close();

    auto writer = other();
    writer->execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'novo' WHERE ID = 31");
    QVERIFY(list->fetch());
    QCOMPARE(list->value(0).toInteger(), 31);
    QCOMPARE(QString::fromStdString(list->value(1).toText()), QStringLiteral("novo"));

    // Parked twice in a row, and parked on the row before the last.
    db_->session().releaseIdleReads();
    db_->session().releaseIdleReads();
    int n = 31;
    while (list->fetch()) {
        QCOMPARE(list->value(0).toInteger(), ++n);
        if (n == 49) {
            db_->session().releaseIdleReads();
        }
    }
    QCOMPARE(n, 50);
    QVERIFY(!list->fetch());

    // Inside a transaction the reads belong to it and stay as they are.
    db_->session().begin();
    unread->execute();
    QVERIFY(unread->fetch());
    db_->session().releaseIdleReads();
    QVERIFY(unread->fetch());
    QCOMPARE(unread->value(0).toInteger(), 2);
    db_->session().rollback();
    QVERIFY(unread->fetch());
    QCOMPARE(unread->value(0).toInteger(), 3);
}

void ConcurrencyTest::writerThatMustWaitGetsOra00054_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("statement on its own") << "alone";
    QTest::newRow("transaction that read first") << "read first";
    QTest::newRow("block that writes") << "block";
    QTest::newRow("block that reads first") << "block read first";
    QTest::newRow("list open while writing") << "list open";
}

// The other session holds the write lock for as long as the test likes; every way of writing
// ends with ORA-00054 once the lock timeout has passed, never with ORA-00600.
void ConcurrencyTest::writerThatMustWaitGetsOra00054()
{
    QFETCH(QString, how);
    auto holder = other();
    holder->begin();
    holder->execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'H' WHERE ID = 1");

    Session &s = db_->session();
    s.setLockTimeout(50);
    std::unique_ptr<Statement> list;
    const QString error = failure([&] {
        if (how == "alone") {
            s.execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'W' WHERE ID = 2");
        } else if (how == "read first") {
            s.begin();
            s.execute("SELECT COUNT(*) FROM KORVA_MAT.T_LISTA");
            s.execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'W' WHERE ID = 2");
        } else if (how == "block") {
            s.execute("BEGIN UPDATE KORVA_MAT.T_LISTA SET NOME = 'W' WHERE ID = 2; END;");
        } else if (how == "block read first") {
            s.execute("BEGIN IF (SELECT COUNT(*) FROM KORVA_MAT.T_LISTA) = 50 THEN "
                      "UPDATE KORVA_MAT.T_LISTA SET NOME = 'W' WHERE ID = 2; END IF; END;");
        } else {
            list = s.prepare(kList);
            list->execute();
            list->fetch();
            s.execute("DELETE KORVA_MAT.T_LISTA WHERE ID = 2");
        }
    });
    QCOMPARE(error, QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"));
    s.rollback();
    holder->commit();
    QCOMPARE(failure([&] { s.execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'W' WHERE ID = 2"); }), QString());
    QCOMPARE(QString::fromStdString(db_->scalar("SELECT NOME FROM KORVA_MAT.T_LISTA WHERE ID = 1").toText()),
             QStringLiteral("H"));
}

// A transaction that read before another session committed still writes, and its write sees
// the committed row, as each of Oracle's statements sees what was committed before it began.
void ConcurrencyTest::transactionThatReadWritesTheLatestData()
{
    Session &s = db_->session();
    s.setLockTimeout(0);
    s.begin();
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_LISTA").toInteger(), 50);
    other()->execute("INSERT INTO KORVA_MAT.T_LISTA (ID, NOME) VALUES (51, 'B')");
    std::int64_t changed = -1;
    QCOMPARE(failure([&] { changed = s.execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'A' WHERE ID = 51"); }),
             QString());
    QCOMPARE(changed, 1);
    QVERIFY(s.inTransaction());
    s.rollback();
    QCOMPARE(QString::fromStdString(db_->scalar("SELECT NOME FROM KORVA_MAT.T_LISTA WHERE ID = 51").toText()),
             QStringLiteral("B"));

    // A transaction that wrote its key list cannot start again without losing it: there the
    // stale snapshot is a lock conflict, and the transaction stays open with its rows.
    s.begin();
    s.execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 51)");
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_MAT.T_LISTA").toInteger(), 51);
    other()->execute("INSERT INTO KORVA_MAT.T_LISTA (ID, NOME) VALUES (52, 'B')");
    QCOMPARE(failure([&] { s.execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'A' WHERE ID = 52"); }).left(9),
             QStringLiteral("ORA-00054"));
    QVERIFY(s.inTransaction());
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN").toInteger(), 1);
    s.rollback();
}

// Oracle's global temporary tables: each session sees the rows it wrote, for as long as it lives.
void ConcurrencyTest::keyListsBelongToTheirSession()
{
    Session &a = db_->session();
    auto b = other();
    a.execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10101)");
    a.execute("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '1', 1)");
    b->begin();
    b->execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10105)");
    b->execute("DELETE KORVA.KORVA_SESSION");
    b->commit();
    b->begin();
    b->execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10109)");
    b->rollback();

    const auto keys = [](Session &s) {
        QStringList out;
        auto st = s.prepare("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO");
        st->execute();
        while (st->fetch()) {
            out << QString::fromStdString(st->value(0).toText());
        }
        return out;
    };
    QCOMPARE(keys(a), QStringList{"10101"});
    QCOMPARE(keys(*b), QStringList{"10105"});
    QCOMPARE(keys(*Session::adopt(a.handle())), QStringList{"10101"});
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA.KORVA_SESSION").toInteger(), 1);
    QCOMPARE(keys(*other()), QStringList());

    // A number typed with the session's decimal comma still converts in the private copy.
    a.execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    a.execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, '2,5')");
    QCOMPARE(db_->scalar("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2").toDouble(), 2.5);
}

// A cross join of the demo's materials runs for hours; the cancel stops it and only it.
void ConcurrencyTest::interruptCancelsTheRunningStatement()
{
    TestDb demo(true);
    Session &s = demo.session();
    s.interrupt();  // nothing runs: nothing happens
    auto list = s.prepare("SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL ORDER BY CODIGO_MATERIAL");
    list->execute();
    QVERIFY(list->fetch());
    const std::int64_t first = list->value(0).toInteger();
    s.begin();
    s.execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (5, 1)");

    std::atomic<bool> done{false};
    QString error;
    std::thread worker([&] {
        error = failure([&] {
            s.execute("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL A, KORVA_MAT.MATERIAL B, KORVA_MAT.MATERIAL C, "
                      "KORVA_MAT.MATERIAL D");
        });
        done = true;
    });
    while (!done) {
        s.interrupt();
        std::this_thread::yield();
    }
    worker.join();
    QCOMPARE(error, QStringLiteral("ORA-01013: user requested cancel of current operation"));
    // The transaction goes on with what it wrote, and the open list where it stood.
    QVERIFY(s.inTransaction());
    QCOMPARE(demo.scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 5").toInteger(), 1);
    s.commit();
    QCOMPARE(list->value(0).toInteger(), first);
    QVERIFY(list->fetch());
    QVERIFY(list->value(0).toInteger() > first);
    QCOMPARE(demo.scalar("SELECT 7 FROM DUAL").toInteger(), 7);
}

// SQLite cannot undo half of a write alone: a cancelled write inside a transaction ends it
// rolled back, as the header says, and the connection goes on.
void ConcurrencyTest::interruptedWriteEndsItsTransaction()
{
    TestDb demo(true);
    Session &s = demo.session();
    demo.exec("CREATE TABLE KORVA_MAT.T_MUITOS (A NUMBER)");
    s.begin();
    demo.exec("INSERT INTO KORVA_MAT.T_MUITOS (A) VALUES (-1)");
    std::atomic<bool> done{false};
    QString error;
    std::thread worker([&] {
        error = failure([&] {
            s.execute("INSERT INTO KORVA_MAT.T_MUITOS (A) SELECT 1 FROM KORVA_MAT.MATERIAL A, KORVA_MAT.MATERIAL B, "
                      "KORVA_MAT.MATERIAL C, KORVA_MAT.MATERIAL D");
        });
        done = true;
    });
    while (!done) {
        s.interrupt();
        std::this_thread::yield();
    }
    worker.join();
    QCOMPARE(error.left(9), QStringLiteral("ORA-01013"));
    QVERIFY(!s.inTransaction());
    QCOMPARE(demo.scalar("SELECT COUNT(*) FROM KORVA_MAT.T_MUITOS").toInteger(), 0);
    demo.exec("INSERT INTO KORVA_MAT.T_MUITOS (A) VALUES (2)");
    QCOMPARE(demo.scalar("SELECT SUM(A) FROM KORVA_MAT.T_MUITOS").toInteger(), 2);
}

void ConcurrencyTest::interruptEndsALockWait()
{
    auto holder = other();
    holder->begin();
    holder->execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'H' WHERE ID = 1");
    Session &s = db_->session();
    s.setLockTimeout(600000);
    std::atomic<bool> done{false};
    QString error;
    std::thread worker([&] {
        error = failure([&] { s.execute("BEGIN UPDATE KORVA_MAT.T_LISTA SET NOME = 'W' WHERE ID = 2; END;"); });
        done = true;
    });
    while (!done) {
        s.interrupt();
        std::this_thread::yield();
    }
    worker.join();
    QCOMPARE(error, QStringLiteral("ORA-01013: user requested cancel of current operation"));
    holder->rollback();
    QCOMPARE(failure([&] { s.execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'W' WHERE ID = 2"); }), QString());
}

// A new record's key is read with SELECT seq.NEXTVAL FROM DUAL: a reader that must write. It waits
// for another session's write like any write instead of failing at once, and, as in Oracle, the
// number taken stays taken whatever becomes of the caller's transaction.
void ConcurrencyTest::sequenceWaitsForAnotherWriterAndStandsApart()
{
    Session &s = db_->session();
    const char *next = "SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL FROM DUAL";
    const auto take = [&] {
        auto st = s.prepare(next);
        st->execute();
        st->fetch();
        return st->value(0).toInteger();
    };
    const std::int64_t first = take();

    auto holder = other();
    holder->begin();
    holder->execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'H' WHERE ID = 1");
    s.setLockTimeout(600000);
    std::atomic<bool> done{false};
    QString error;
    std::int64_t taken = 0;
    std::thread worker([&] {
        error = failure([&] { taken = take(); });
        done = true;
    });
    // Still waiting while the other session holds the write lock (a failure would end it).
    QVERIFY(!QTest::qWaitFor([&] { return done.load(); }, 300));
    holder->commit();
    worker.join();
    QCOMPARE(error, QString());
    QCOMPARE(taken, first + 1);

    s.begin();
    QCOMPARE(take(), first + 2);
    s.rollback();
    QCOMPARE(take(), first + 3);
    s.begin();
    s.execute("UPDATE KORVA_MAT.T_LISTA SET NOME = 'S' WHERE ID = 1");
    // Inside the caller's own write transaction the number is taken in place (a second handle
    // would wait for that very lock), so a rollback gives it back.
    QCOMPARE(take(), first + 4);
    s.rollback();
    QCOMPARE(take(), first + 4);
}

// The dataset layer runs a statement on a worker while the UI thread may use the connection.
void ConcurrencyTest::twoThreadsShareOneConnection()
{
    Session &s = db_->session();
    auto adopted = Session::adopt(s.handle());
    std::atomic<int> failures{0};
    const auto hammer = [&](Session &session, int key) {
        for (int i = 0; i < 150; ++i) {
            try {
                session.execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, :N)",
                                {{"C", Value::integer(key)}, {"N", Value::integer(i)}});
                auto list = session.prepare(kList);
                list->execute();
                for (int r = 0; r < 3 && list->fetch(); ++r) {
                    if (list->value(0).toInteger() != r + 1) {
                        ++failures;
                    }
                }
                if (i % 10 == 0) {
                    session.releaseIdleReads();
                    session.begin();
                    session.execute("UPDATE KORVA_MAT.T_LISTA SET NOME = :N WHERE ID = :C",
                                    {{"C", Value::integer(key)}, {"N", Value::text(std::to_string(i))}});
                    session.commit();
                }
                session.interrupt();
            } catch (const Error &e) {
                // A transaction the other thread began may be the one this one commits; a cancel
                // sent from this thread may hit the other's statement. Anything else is a fault.
                if (e.code() != 1013) {
                    ++failures;
                    qWarning("%s", e.what());
                }
            }
        }
    };
    std::thread worker([&] { hammer(*adopted, 2); });
    hammer(s, 1);
    worker.join();
    QCOMPARE(failures.load(), 0);
    QVERIFY(db_->scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1").toInteger() > 0);
    QVERIFY(db_->scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2").toInteger() > 0);
}

QTEST_GUILESS_MAIN(ConcurrencyTest)
#include "tst_concurrency.moc"
