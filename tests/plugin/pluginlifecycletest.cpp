// The module's start-up, DBSync failures and LibExit, driven in-process with scripted dialogs
// (the acceptance suite drives the same code through dlopen).
#include "testdb.h"

#include <data/datamodule.h>
#include <errors/errorsdialog.h>
#include <lookup/lookuppesquisaglobal.h>
#include <lookup/lookuppesquisaglobal2.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <lookup/lookuppesquisaglobal5report.h>
#include <plugin/pluginlifecycle.h>

#include <toolkit/db/format.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uitesting.h>

#include <QPointer>
#include <QTest>

#include <memory>

// Runs the module's start-up, session sync and exit inside the test process and checks which
// dialogs and objects exist after each step. Every test gets a new database and a recording
// handler for uncaught errors; cleanup unloads whatever module is still loaded before the database
// goes. Tests that sync must call startup first, since the sync reports its failures through the
// dialog created there.
class PluginLifecycleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDb> db;
    // Filled only by the handler that init installs, so an empty list shows that an error took
    // another route.
    QStringList reported;
    tk::UncaughtHandler previousHandler;

    void syncOnce()
    {
        // The boundary keeps an exception of the sync from reaching the caller, so a failing sync
        // still returns here.
        plugin::atBoundary("DBSync", [this] { plugin::dbSync(db->handle()); });
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDb>();
        reported.clear();
        previousHandler = tk::setUncaughtHandler(
            [this](std::exception_ptr error) { reported << tk::exceptionText(error); });
    }

    void cleanup()
    {
        // A test may already have unloaded the module or never started it, and then there is
        // nothing to take down.
        if (plugin::application()) {
            plugin::libExit();
            plugin::unload();
        }
        // Restored after the unload because a sync installs a handler of its own; the database
        // goes last because the module may have adopted its connection.
        tk::setUncaughtHandler(std::move(previousHandler));
        db.reset();
    }

    void startUpCreatesTheDialogsAndLibExitLeavesOnlyTheReportSearch()
    {
        // A format unlike the expected one, so that the later comparison proves start-up sets it.
        tk::formatSettings().shortDateFormat = QStringLiteral("yyyy-mm-dd");
        plugin::startup();
        QVERIFY(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 && F_PesquisaGlobal5Report && F_Erro);
        QVERIFY(DataModule_Library);
        QCOMPARE(DataModule_Library->parent(), plugin::application());
        QCOMPARE(tk::formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));

        // A QPointer turns null when its object is destroyed, which tells real deletion apart from
        // a global that was merely reset.
        const QPointer<QObject> report = F_PesquisaGlobal5Report;
        const QPointer<QObject> search = F_PesquisaGlobal;
        plugin::libExit();
        QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5 && !F_Erro && !DataModule_Library);
        QVERIFY(!search);
        QVERIFY(report);

        plugin::unload();
        QVERIFY(!report);
        QVERIFY(!plugin::application());
    }

    // DBSync installs the error dialog before it touches the connection, so its own failure is
    // already shown there.
    // The module's application object owns its dialogs and data module: when it goes (with the
    // host's Qt application, when the host ends without LibExit) they go too, dialogs first.
    void theApplicationObjectTakesTheDialogsAndTheDataModuleAlong()
    {
        plugin::startup();
        syncOnce();
        const QPointer<QObject> report = F_PesquisaGlobal5Report;
        // Stands for a host that ends without LibExit: deleting the owner alone must destroy the
        // dialogs and clear their globals.
        delete plugin::application();
        QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5 && !F_PesquisaGlobal5Report && !F_Erro);
        QVERIFY(!report);
        QVERIFY(!DataModule_Library);
        QVERIFY(db->session().isOpen());
        plugin::unload();
    }

    void failingDbSyncReturnsAndShowsTheErrorInTheErrorDialog()
    {
        plugin::startup();
        db->session().setFault("korva_session", 3113, "end-of-file on communication channel", 1);
        tk::testing::ScriptedDialogs dialogs;
        QString technical;
        dialogs.onModal([&technical](QDialog &dialog) {
            // Read while the dialog is open; the reject that follows ends the modal loop and lets
            // syncOnce return.
            technical = F_Erro->sMensagemTecnica;
            dialog.reject();
        });
        syncOnce();
        QCOMPARE(dialogs.modalWindows(), QStringList{"F_Erro"});
        QVERIFY2(technical.startsWith("ORA-03113: end-of-file on communication channel"), qPrintable(technical));
        QVERIFY(reported.isEmpty());
    }

    void dbSyncMakesTheErrorDialogTheHandlerOfUncaughtErrors()
    {
        plugin::startup();
        syncOnce();
        tk::testing::ScriptedDialogs dialogs;
        dialogs.onModal([](QDialog &dialog) { dialog.reject(); });
        // The sync has replaced init's handler, so the error opens F_Erro and neither a message
        // box nor the recorded list sees it.
        tk::guard([] { throw std::runtime_error("Falha qualquer."); });
        QCOMPARE(dialogs.modalWindows(), QStringList{"F_Erro"});
        QVERIFY(dialogs.messageTexts().isEmpty());
        QVERIFY(reported.isEmpty());
    }

    void serverClockWithinThreeHours_data()
    {
        QTest::addColumn<double>("difference");  // server minus local, in days
        QTest::addColumn<bool>("agree");
        const double second = 1.0 / 86400;
        QTest::newRow("same time") << 0.0 << true;
        QTest::newRow("exactly three hours ahead") << 0.125 << true;
        QTest::newRow("exactly three hours behind") << -0.125 << true;
        QTest::newRow("a second more ahead") << 0.125 + second << false;
        QTest::newRow("a second more behind") << -0.125 - second << false;
        QTest::newRow("a day ahead") << 1.0 << false;
    }
    void serverClockWithinThreeHours()
    {
        QFETCH(double, difference);
        QFETCH(bool, agree);
        // From 10:30:00, a difference of 0.125 day gives 13:30:00, which still agrees, while
        // 13:30:01 does not; backwards the limit is 07:30:00.
        const tk::DateTime local = tk::encodeDateTime(2026, 12, 15, 10, 30, 0);
        QCOMPARE(plugin::clocksAgree(local + difference, local), agree);
    }
};

QTEST_MAIN(PluginLifecycleTest)
#include "pluginlifecycletest.moc"
