// The built plug-in, loaded with dlopen and driven through its exports as the host drives it,
// opening the real list screen on the demo database. Windows are answered from inside their
// own modal loops; nothing here waits on a clock.
#include "testdb.h"

#include <plugin/pluginexports.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <functional>
#include <memory>

namespace {

// Closes the next modal window the module shows and notes what it was.
class FechaModal {
public:
    // Must exist before the modal call, which blocks: the timer armed here fires inside that
    // window's own loop.
    FechaModal() { arma(); }
    QStringList janelas;
    // Stays -1 when no grid was seen, which keeps a refused opening apart from an empty list.
    int linhas = -1;

private:
    void arma()
    {
        QTimer::singleShot(0, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Tested before QDialog, because a message box is a QDialog too and would be noted by
            // object name instead of by its text.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                janelas << box->text();
                box->reject();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                janelas << dialog->objectName();
                if (auto *grade = dialog->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"))) {
                    linhas = grade->model()->rowCount();
                }
                dialog->reject();
            } else if (++tentativas_ < 1000) {
                // Tries again on the next pass of the loop, up to 1000 looks in all, so a window
                // that never comes does not keep the timer going forever.
                arma();
            }
        });
    }
    int tentativas_ = 0;
};

}  // namespace

// The library is loaded once and shared by the tests, along with the database session.
class ParametrosBibliotecaTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDb> db;
    void *biblioteca = nullptr;
    DBSyncFunction dbSync = nullptr;
    ExFParametrosMateriaisFunction abreTela = nullptr;
    LibExitFunction libExit = nullptr;

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDb>(true);
        // RTLD_NOW resolves the symbols at load, so a missing one fails here and not in the middle
        // of a test.
        biblioteca = dlopen(KORVA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(biblioteca, dlerror());
        dbSync = reinterpret_cast<DBSyncFunction>(dlsym(biblioteca, "DBSync"));
        abreTela = reinterpret_cast<ExFParametrosMateriaisFunction>(dlsym(biblioteca, "ex_F_Parametros_Materiais"));
        libExit = reinterpret_cast<LibExitFunction>(dlsym(biblioteca, "LibExit"));
        QVERIFY(dbSync && abreTela && libExit);
        // Hands over the connection before any screen is opened.
        dbSync(0, db->handle(), 0);
    }

    void cleanupTestCase()
    {
        if (biblioteca) {
            // Runs before dlclose, which may unmap the library's code.
            libExit();
            dlclose(biblioteca);
        }
    }

    void modal_opens_only_within_three_hours_of_the_server_data()
    {
        QTest::addColumn<double>("diferenca");
        QTest::addColumn<QStringList>("janelas");
        QTest::addColumn<int>("linhas");
        // In days: 0.125 is three hours, less two seconds gives 2:59:58. The refused 0.126 is
        // about 3:01:26.
        const double tresHoras = 0.125 - 2.0 / 86400;  // the engine keeps whole seconds
        QTest::newRow("server three hours ahead") << tresHoras << QStringList{"F_Parametros_Materiais"} << 3;
        QTest::newRow("a little more than three hours")
            << 0.126 << QStringList{"Data/hora do servidor é muito diferente do computador local."} << -1;
    }

    void modal_opens_only_within_three_hours_of_the_server()
    {
        QFETCH(double, diferenca);
        QFETCH(QStringList, janelas);
        QFETCH(int, linhas);
        db->session().setClockOffset(diferenca);
        FechaModal fecha;
        abreTela(0, 1);
        // Put back before the checks, since a failing one returns at once and the session is
        // shared.
        db->session().setClockOffset(0);
        QCOMPARE(fecha.janelas, janelas);
        QCOMPARE(fecha.linhas, linhas);
    }

    void modeless_opens_a_day_apart_without_a_warning()
    {
        db->session().setClockOffset(1);
        abreTela(0, 0);
        db->session().setClockOffset(0);
        QWidget *tela = nullptr;
        // The export gives no pointer to its window, so it is searched for by name; the visibility
        // test skips hidden ones.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("F_Parametros_Materiais") && w->isVisible()) {
                tela = w;
            }
        }
        QVERIFY(tela);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(tela->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"))->model()->rowCount(), 3);
        tela->close();
    }
};

QTEST_MAIN(ParametrosBibliotecaTest)
#include "parametrosbibliotecatest.moc"
