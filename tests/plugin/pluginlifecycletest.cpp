// The module's start-up, DBSync failures, the screen export and LibExit, driven in-process
// with scripted dialogs (the library test drives the same code through dlopen).
#include "testdb.h"

#include <data/datamodule.h>
#include <plugin/pluginlifecycle.h>
#include <plugin/pluginregistry.h>

#include <toolkit/db/format.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uitesting.h>

#include <QPointer>
#include <QTest>

#include <memory>

namespace {

const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
const QString kNoScreen =
    QStringLiteral("A tela \"Parâmetros do Módulo Suprimentos\" não está disponível nesta versão do módulo.");

class ListScreen : public tk::Form {
public:
    ListScreen() { setObjectName(QStringLiteral("F_Parametros_Materiais")); }
};

}  // namespace

class PluginLifecycleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDb> db;
    QStringList reported;
    tk::UncaughtHandler previousHandler;

    void syncOnce()
    {
        plugin::atBoundary("DBSync", [this] { plugin::dbSync(db->handle()); });
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDb>();
        reported.clear();
        plugin::clearRegistrations();
        previousHandler = tk::setUncaughtHandler(
            [this](std::exception_ptr error) { reported << tk::exceptionText(error); });
    }

    void cleanup()
    {
        if (plugin::application()) {
            plugin::libExit();
            plugin::unload();
        }
        plugin::clearRegistrations();
        tk::setUncaughtHandler(std::move(previousHandler));
        db.reset();
    }

    void startUpAndLibExitFollowTheHostsOrder()
    {
        QStringList log;
        QPointer<QObject> report;
        const auto singleton = [&](int position, const QString &name, bool destroyedByLibExit) {
            auto instance = std::make_shared<QPointer<QObject>>();
            plugin::Singleton s;
            s.position = position;
            s.name = name;
            s.create = [&log, name, instance, &report](QObject *application) {
                log << QStringLiteral("create ") + name + (DataModule_Library ? " after data module" : "");
                *instance = new QObject(application);
                if (name == QLatin1String("TF_PesquisaGlobal5Report")) {
                    report = *instance;
                }
            };
            if (destroyedByLibExit) {
                s.destroy = [&log, name, instance] {
                    log << QStringLiteral("destroy ") + name;
                    delete instance->data();
                };
            }
            plugin::registerSingleton(s);
        };
        singleton(plugin::PositionErro, QStringLiteral("TF_Erro"), true);
        singleton(plugin::PositionPesquisaGlobal5Report, QStringLiteral("TF_PesquisaGlobal5Report"), false);
        singleton(plugin::PositionPesquisaGlobal, QStringLiteral("TF_PesquisaGlobal"), true);
        singleton(plugin::PositionPesquisaGlobal5, QStringLiteral("TF_PesquisaGlobal5"), true);
        singleton(plugin::PositionPesquisaGlobal2, QStringLiteral("TF_PesquisaGlobal2"), true);
        tk::formatSettings().shortDateFormat = QStringLiteral("yyyy-mm-dd");

        plugin::startup();
        QCOMPARE(log, QStringList({"create TF_PesquisaGlobal", "create TF_PesquisaGlobal2", "create TF_PesquisaGlobal5",
                                   "create TF_PesquisaGlobal5Report", "create TF_Erro"}));
        QVERIFY(DataModule_Library);
        QCOMPARE(DataModule_Library->parent(), plugin::application());
        QCOMPARE(tk::formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));

        log.clear();
        plugin::libExit();
        QCOMPARE(log, QStringList({"destroy TF_PesquisaGlobal", "destroy TF_PesquisaGlobal2",
                                   "destroy TF_PesquisaGlobal5", "destroy TF_Erro"}));
        QVERIFY(!DataModule_Library);
        QVERIFY(report);

        plugin::unload();
        QVERIFY(!report);
        QVERIFY(!plugin::application());
    }

    void failingDbSyncReturnsAndReportsThroughTheHandler()
    {
        plugin::startup();
        db->session().setFault("korva_session", 3113, "end-of-file on communication channel", 1);
        syncOnce();
        QCOMPARE(reported, QStringList({"ORA-03113: end-of-file on communication channel"}));
    }

    void dbSyncInstallsTheRegisteredErrorHandler()
    {
        QStringList translated;
        plugin::setUncaughtHandlerInstaller([&translated] {
            tk::setUncaughtHandler([&translated](std::exception_ptr e) { translated << tk::exceptionText(e); });
        });
        plugin::startup();
        syncOnce();
        plugin::atBoundary("ex_F_Parametros_Materiais", [] { plugin::openScreen(0); });
        QCOMPARE(translated, QStringList({kNoScreen}));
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
        const tk::DateTime local = tk::encodeDateTime(2026, 12, 15, 10, 30, 0);
        QCOMPARE(plugin::clocksAgree(local + difference, local), agree);
    }

    void openingTheScreen_data()
    {
        QTest::addColumn<quint64>("flag");
        QTest::addColumn<double>("clockOffset");
        QTest::addColumn<bool>("screenRegistered");
        QTest::addColumn<QString>("shown");  // "modal", "modeless" or ""
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("failures");
        const QStringList none;
        QTest::newRow("modal, clocks agree") << quint64(1) << 0.0 << true << "modal" << none << none;
        QTest::newRow("modal, server a day ahead") << quint64(1) << 1.0 << true << "" << QStringList{kClockWarning} << none;
        QTest::newRow("modal, server a day behind") << quint64(1) << -1.0 << true << "" << QStringList{kClockWarning}
                                                    << none;
        QTest::newRow("only the lowest byte counts: modal") << quint64(0x7701) << 0.0 << true << "modal" << none << none;
        QTest::newRow("only the lowest byte counts: modeless") << quint64(0x100) << 1.0 << true << "modeless" << none
                                                               << none;
        QTest::newRow("modeless, server a day ahead") << quint64(0) << 1.0 << true << "modeless" << none << none;
        QTest::newRow("no screen, modal") << quint64(1) << 0.0 << false << "" << none << QStringList{kNoScreen};
        QTest::newRow("no screen, modeless") << quint64(0) << 1.0 << false << "" << none << QStringList{kNoScreen};
        QTest::newRow("no screen, clock check first") << quint64(1) << 1.0 << false << ""
                                                      << QStringList{kClockWarning} << none;
    }
    void openingTheScreen()
    {
        QFETCH(quint64, flag);
        QFETCH(double, clockOffset);
        QFETCH(bool, screenRegistered);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, failures);

        QPointer<tk::Form> screen;
        if (screenRegistered) {
            plugin::setScreenFactory([&screen] {
                screen = new ListScreen;
                return screen.data();
            });
        }
        plugin::startup();
        syncOnce();
        db->session().setClockOffset(clockOffset);

        tk::testing::ScriptedDialogs dialogs;
        bool visibleWhileModal = false;
        if (shown == QLatin1String("modal")) {
            dialogs.onModal([&visibleWhileModal](QDialog &dialog) {
                visibleWhileModal = dialog.isVisible();
                dialog.reject();
            });
        }
        plugin::atBoundary("ex_F_Parametros_Materiais", [flag] { plugin::openScreen(std::uintptr_t(flag)); });

        QCOMPARE(dialogs.messageTexts(), messages);
        for (const tk::testing::ShownMessage &message : dialogs.messages()) {
            QCOMPARE(message.type, tk::MsgType::Warning);
            QCOMPARE(message.buttons, tk::MsgButtons::Ok);
        }
        QCOMPARE(reported, failures);
        QCOMPARE(dialogs.modalWindows(),
                 shown == QLatin1String("modal") ? QStringList{"F_Parametros_Materiais"} : QStringList());
        QVERIFY(dialogs.unexpected().isEmpty());
        QCOMPARE(visibleWhileModal, shown == QLatin1String("modal"));
        if (shown == QLatin1String("modeless")) {
            QVERIFY(screen);
            QVERIFY(screen->isVisible());
            plugin::libExit();
            plugin::unload();
        }
        // Whether shown modally, refused by the clock check or left open until the unload,
        // the screen does not outlive the module.
        QVERIFY(!screen);
    }
};

QTEST_MAIN(PluginLifecycleTest)
#include "pluginlifecycletest.moc"
