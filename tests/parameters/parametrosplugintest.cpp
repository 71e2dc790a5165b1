// The screen export opening the real list screen, as the host calls it: modally only while the
// server's clock lies within three hours of the local one, modelessly whatever the clocks say.
#include "testdb.h"

#include <parameters/parametros_lista.h>
#include <plugin/pluginlifecycle.h>

#include <toolkit/db/query.h>
#include <toolkit/ui/uitesting.h>

#include <QPointer>
#include <QTest>

#include <memory>

// Each row goes through the module's whole life as the host drives it: startup, connection,
// screen, exit and unload. Nothing opened for one row may remain for the next.
class ParametrosPluginTest : public QObject {
    Q_OBJECT

private slots:
    void the_export_opens_the_list_screen_data()
    {
        // The flag is wider than a byte because only its lowest byte decides: 0x7701 ends in 01
        // and is modal, 0x100 ends in 00 and is modeless.
        QTest::addColumn<quint64>("flag");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        // 0.125 of a day is three hours, or 10800 seconds. Two seconds less keeps rounding and the
        // time the test takes from crossing the limit.
        const double tresHoras = 0.125 - 2.0 / 86400;  // the engine keeps whole seconds
        QTest::newRow("modal, server three hours ahead") << quint64(1) << tresHoras << "modal" << QStringList{};
        QTest::newRow("modal, server three hours behind") << quint64(1) << -tresHoras << "modal" << QStringList{};
        QTest::newRow("modal, a little more than three hours")
            << quint64(1) << 0.126 << "none"
            << QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")};
        QTest::newRow("modal, a day behind")
            << quint64(1) << -1.0 << "none"
            << QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")};
        QTest::newRow("modeless, a day apart") << quint64(0) << 1.0 << "modeless" << QStringList{};
        QTest::newRow("only the lowest byte counts: modal") << quint64(0x7701) << 0.0 << "modal" << QStringList{};
        QTest::newRow("only the lowest byte counts: modeless") << quint64(0x100) << 1.0 << "modeless" << QStringList{};
    }

    void the_export_opens_the_list_screen()
    {
        QFETCH(quint64, flag);
        QFETCH(double, offset);
        QFETCH(QString, shown);
        QFETCH(QStringList, messages);

        TestDb db(true);
        plugin::startup();
        plugin::atBoundary("DBSync", [&db] { plugin::dbSync(db.handle()); });
        // Shifted before the screen is opened, since the modal call compares the clocks at that
        // point.
        db.session().setClockOffset(offset);

        tk::testing::ScriptedDialogs dialogs;
        // Stays at -1 if no modal dialog ever ran, which an empty list with its count of 0 could
        // not be confused with.
        int linhas = -1;
        QString titulo;
        // Called while the dialog is open. The title and row count are taken here because the
        // modal call returns only after the dialog ends, and reject() is what ends it.
        dialogs.onModal([&](QDialog &dialog) {
            titulo = dialog.windowTitle();
            linhas = F_Parametros_Materiais->Q_Parametros->recordCount();
            dialog.reject();
        });
        plugin::atBoundary("ex_F_Parametros_Materiais", [flag] { plugin::openScreen(std::uintptr_t(flag)); });

        QCOMPARE(dialogs.messageTexts(), messages);
        if (shown == QLatin1String("modal")) {
            QCOMPARE(dialogs.modalWindows(), QStringList{QStringLiteral("F_Parametros_Materiais")});
            QCOMPARE(titulo, QStringLiteral("Parâmetros do Módulo Suprimentos"));
            QCOMPARE(linhas, 3);
        } else if (shown == QLatin1String("modeless")) {
            QVERIFY(F_Parametros_Materiais);
            QVERIFY(F_Parametros_Materiais->isVisible());
            QCOMPARE(F_Parametros_Materiais->Q_Parametros->recordCount(), 3);
        } else {
            QVERIFY(dialogs.modalWindows().isEmpty());
        }
        plugin::libExit();
        plugin::unload();
        // The global screen pointer must be null after unloading, also for the modeless screen
        // that was still visible.
        QVERIFY(!F_Parametros_Materiais);
    }
};

QTEST_MAIN(ParametrosPluginTest)
#include "parametrosplugintest.moc"
