// Loads the built plug-in with dlopen and drives it as the host does: session rows, DBSync,
// the screen export and LibExit. The module is reached only through its three exports and,
// for assertions, through Qt's object tree (its data module is a child of the application).
#include "testdb.h"

#include <plugin/pluginexports.h>

#include <QApplication>
#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <functional>
#include <memory>

using korva::db::Value;

namespace {

using Rows = QList<QPair<QString, QString>>;

// Closes the next modal window the module shows (from inside its modal loop) and keeps what it
// said: a message box's text, or the error dialog's message. Nothing here waits on a clock:
// the timer fires from the window's own event loop.
class MessageBoxCloser {
public:
    MessageBoxCloser() { arm(); }
    QStringList texts;

private:
    void arm()
    {
        QTimer::singleShot(0, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                texts << box->text();
                box->reject();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                const auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
                texts << dialog->objectName() + QStringLiteral(": ") + (memo ? memo->toPlainText() : QString());
                dialog->reject();
            } else if (++tries_ < 1000) {
                arm();
            }
        });
    }
    int tries_ = 0;
};

}  // namespace

class PluginLibraryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDb> db;
    void *library = nullptr;
    DBSyncFunction dbSync = nullptr;
    ExFParametrosMateriaisFunction openScreen = nullptr;
    LibExitFunction libExit = nullptr;

    QObject *dataModule() const { return qApp->findChild<QObject *>(QStringLiteral("DataModule_Library")); }

    void writeSessionRows(const Rows &rows, const QString &prefix = QStringLiteral("*BDE*"))
    {
        int order = 1;
        for (const auto &[name, value] : rows) {
            db->exec("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :C, :O)",
                     {{"N", Value::text((prefix + name).toStdString())},
                      {"C", Value::text(value.toStdString())},
                      {"O", Value::integer(order++)}});
        }
    }

    void sync(const Rows &rows)
    {
        writeSessionRows(rows);
        dbSync(0, db->handle(), 0);
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDb>();
        library = dlopen(KORVA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        dbSync = reinterpret_cast<DBSyncFunction>(dlsym(library, "DBSync"));
        openScreen = reinterpret_cast<ExFParametrosMateriaisFunction>(dlsym(library, "ex_F_Parametros_Materiais"));
        libExit = reinterpret_cast<LibExitFunction>(dlsym(library, "LibExit"));
        QVERIFY(dbSync && openScreen && libExit);
        // Start-up ran at load: the data module exists and waits for the host's connection.
        QVERIFY(dataModule());
        QVERIFY(!dataModule()->property("databaseConnected").toBool());
    }

    void cleanupTestCase()
    {
        if (library) {
            libExit();
            dlclose(library);
        }
    }

    void dbSyncAdoptsTheConnectionAndConsumesTheSessionRows()
    {
        db->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(5); END;");
        writeSessionRows({{"ULTIMO_PROGRAMA", "F_Pedido"}}, QString());
        sync({{"SERVER NAME", db->qpath()}, {"USER NAME", "KORVA"}, {"DEFAULT COMPANY", "12"}, {"LANGUAGE", "2"}});

        QCOMPARE(dataModule()->property("databaseParams").toStringList(),
                 QStringList({"SERVER NAME=" + db->qpath(), "USER NAME=KORVA", "DEFAULT COMPANY=12", "LANGUAGE=2"}));
        QVERIFY(dataModule()->property("databaseAdopted").toBool());
        QCOMPARE(dataModule()->property("activeLanguage").toInt(), 2);
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'").toInteger(), 0);
        QCOMPARE(db->scalar("SELECT C_VALUE FROM KORVA.KORVA_SESSION").toText(), "F_Pedido");
        // The host's session is the host's: adopting it set no company.
        QCOMPARE(db->scalar("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL").toInteger(), 5);
        db->exec("DELETE KORVA.KORVA_SESSION");
    }

    void languageFollowsTheSessionRow_data()
    {
        QTest::addColumn<QString>("language");  // "-" for no LANGUAGE row
        QTest::addColumn<int>("active");
        QTest::newRow("absent") << "-" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("not a number") << "abc" << 1;
        QTest::newRow("Spanish") << "2" << 2;
        QTest::newRow("English") << "3" << 3;
        QTest::newRow("no such language") << "4" << 1;
    }
    void languageFollowsTheSessionRow()
    {
        QFETCH(QString, language);
        QFETCH(int, active);
        sync({{"LANGUAGE", "3"}});
        QCOMPARE(dataModule()->property("activeLanguage").toInt(), 3);
        // Portuguese to start from for the rows that expect English.
        sync({{"LANGUAGE", "1"}});

        Rows rows{{"DEFAULT COMPANY", "1"}};
        if (language != QLatin1String("-")) {
            rows << qMakePair(QStringLiteral("LANGUAGE"), language);
        }
        sync(rows);
        QCOMPARE(dataModule()->property("activeLanguage").toInt(), active);
    }

    void secondDbSyncWithoutRowsEmptiesTheParameterList()
    {
        sync({{"DEFAULT COMPANY", "12"}, {"LANGUAGE", "3"}});
        QCOMPARE(dataModule()->property("activeLanguage").toInt(), 3);
        dbSync(0, db->handle(), 0);
        QCOMPARE(dataModule()->property("databaseParams").toStringList(), QStringList());
        QCOMPARE(dataModule()->property("activeLanguage").toInt(), 1);
        QVERIFY(dataModule()->property("databaseAdopted").toBool());
    }

    void failingDbSyncReturnsAndShowsTheError()
    {
        db->session().setFault("korva_session", 3113, "end-of-file on communication channel", 1);
        MessageBoxCloser closer;
        dbSync(0, db->handle(), 0);
        // The error dialog is installed before the connection is touched: the failure reaches it,
        // translated by the database.
        QCOMPARE(closer.texts, QStringList({"F_Erro: ORA-03113: end-of-file on communication channel"}));
        db->session().clearFaults();
    }

    void onlyTheLowestByteOfTheModalFlagCounts_data()
    {
        QTest::addColumn<quint64>("flag");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("screenShown");
        // With the server a day ahead a modal request stops at the clock check; a modeless one
        // makes no check and shows the screen.
        QTest::newRow("0x101 is modal") << quint64(0x101)
                                        << QStringList{"Data/hora do servidor é muito diferente do computador local."}
                                        << false;
        QTest::newRow("0x100 is modeless") << quint64(0x100) << QStringList{} << true;
    }
    void onlyTheLowestByteOfTheModalFlagCounts()
    {
        QFETCH(quint64, flag);
        QFETCH(QStringList, messages);
        QFETCH(bool, screenShown);
        dbSync(0, db->handle(), 0);
        db->session().setClockOffset(1);
        MessageBoxCloser closer;
        openScreen(0, uintptr_t(flag));
        db->session().setClockOffset(0);
        QCOMPARE(closer.texts, messages);
        QWidget *screen = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("F_Parametros_Materiais") && w->isVisible()) {
                screen = w;
            }
        }
        QCOMPARE(screen != nullptr, screenShown);
        if (screen) {
            screen->close();
        }
    }

    void sessionLanguageRecaptionsTheOpenScreens()
    {
        sync({{"LANGUAGE", "3"}});
        openScreen(0, 0);
        QWidget *screen = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("F_Parametros_Materiais") && w->isVisible()) {
                screen = w;
            }
        }
        QVERIFY(screen);
        auto *detail = screen->findChild<QWidget *>(QStringLiteral("F_Parametros_Materiais_Detalhe"));
        QVERIFY(detail);
        const QAction *novo = detail->findChild<QAction *>(QStringLiteral("Novo1"));
        QVERIFY(novo);
        QCOMPARE(novo->text(), QStringLiteral("&New"));

        // A later DBSync on the same open screen switches it back.
        sync({{"LANGUAGE", "1"}});
        QCOMPARE(novo->text(), QStringLiteral("&Novo"));
        screen->close();
    }

    void libExitLeavesTheHostsConnectionOpen()
    {
        db->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(9); END;");
        sync({{"LANGUAGE", "2"}});
        libExit();
        QVERIFY(!dataModule());
        QCOMPARE(dlclose(library), 0);
        library = nullptr;
        // Unloading took the module's application object, and everything it owned, along.
        QVERIFY(!qApp->findChild<QObject *>(QStringLiteral("Application")));

        QVERIFY(db->session().isOpen());
        QCOMPARE(db->scalar("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL").toInteger(), 9);
        QCOMPARE(db->exec("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('X', 'Y', 1)"), 1);
    }
};

QTEST_MAIN(PluginLibraryTest)
#include "pluginlibrarytest.moc"
