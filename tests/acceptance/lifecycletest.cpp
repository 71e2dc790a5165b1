// The plug-in's life in the host, through the built library: what its start-up creates, errors
// reaching the error dialog, the accounting branch, the host's "Idioma" and "Empresa" re-syncs
// while the screen is open, LibExit, and a host that ends without calling LibExit.
#include "telas.h"

#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>

#include <dlfcn.h>

#include <cstdlib>

using acceptance::Module;
using acceptance::Telas;

namespace {

const QStringList kSingletons{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
                              "F_Erro"};

// The host that quits without LibExit: loads the plug-in, hands over the connection and opens
// the list screen, then either lets its QApplication go and returns from main, or calls exit()
// from its running event loop; the library's unload comes last, when the process exits.
int hostExitsWithoutLibExit(int argc, char **argv, bool fromEventLoop)
{
    acceptance::choosePlatform();
    TestDb db(true);
    {
        QApplication app(argc, argv);
        void *library = dlopen(KORVA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            return 3;
        }
        auto dbSync = reinterpret_cast<DBSyncFunction>(dlsym(library, "DBSync"));
        auto open = reinterpret_cast<ExFParametrosMateriaisFunction>(dlsym(library, "ex_F_Parametros_Materiais"));
        host::writeSessionRows(db.session(), db.qpath(), 1, 1);
        dbSync(0, db.handle(), 0);
        open(0, 0);
        if (!Module::window(QStringLiteral("F_Parametros_Materiais"))) {
            return 4;
        }
        if (fromEventLoop) {
            QTimer::singleShot(0, [] { std::exit(0); });
            return app.exec() == 0 ? 5 : 6;
        }
        QCoreApplication::processEvents();
    }
    return 0;
}

}  // namespace

class LifecycleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Module> m;

    std::unique_ptr<Telas> t;

    static QWidget *list() { return Telas::list(); }
    static QAbstractItemView *grid() { return Telas::grid(); }

    // The list's first column is the company code, whatever its title's language.
    static QString currentCompany()
    {
        return grid()->model()->index(grid()->currentIndex().row(), 0).data().toString();
    }

    // Opens the detail screen of the current row, runs `inside` there and leaves without saving.
    void alter(const std::function<void(QWidget *)> &inside)
    {
        t->detail([] { Module::click(Telas::button(list(), "B_Altera")); }, inside);
    }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        t = std::make_unique<Telas>(*m);
    }

    void cleanupTestCase()
    {
        t.reset();
        m.reset();
    }

    void cleanup()
    {
        m->db.session().clearFaults();
        QCOMPARE(m->takeSurprises(), QStringList());
        m->takeBoxes();
    }

    void startUpCreatesTheDialogsAndTheDataModuleAtLoad()
    {
        for (const QString &name : kSingletons) {
            QVERIFY2(!Module::exists(name), qPrintable(name + " exists before the library is loaded"));
        }
        m->load();
        for (const QString &name : kSingletons) {
            QVERIFY2(Module::exists(name), qPrintable(name + " was not created at load"));
        }
        QVERIFY(qApp->findChild<QObject *>(QStringLiteral("DataModule_Library")));
        QVERIFY(m->openList());
        QCOMPARE(grid()->model()->rowCount(), 3);
    }

    void f3InALookupFieldOpensItsSearch()
    {
        alter([this](QWidget *detail) {
            auto *edit = Module::find(detail, QStringLiteral("edtMotivoInativarInclusao"));
            QVERIFY(edit);
            Module::focus(edit);
            m->when(QStringLiteral("F_PesquisaGlobal5"), [](QWidget *search) { Module::key(search, Qt::Key_Escape); });
            Module::key(edit, Qt::Key_F3);
        });
    }

    // A database error during a save reaches the error dialog with the database's own wording;
    // the raw message stays available as technical information, and the user's typing is kept.
    void aDatabaseErrorIsShownTranslatedByTheErrorDialog()
    {
        QString shown;
        QString copied;
        QString kept;
        m->db.session().setFault("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS", 2291,
                                 "integrity constraint (KORVA_MAT.FK_PARAM_MOTIVO) violated - parent key not found", 1);
        alter([&](QWidget *detail) {
            auto *prefix = Module::find<QLineEdit>(detail, QStringLiteral("DBEdit1"));  // Complemento Título
            QVERIFY(prefix);
            Module::type(prefix, QStringLiteral("ERRO-1"));
            m->when(QStringLiteral("F_Erro"), [&](QWidget *error) {
                shown = Module::find<QPlainTextEdit>(error, QStringLiteral("Memo1"))->toPlainText();
                auto *menu = Module::find<QMenu>(error, QStringLiteral("PopupMenu1"));
                for (QAction *action : menu->actions()) {
                    if (action->objectName() == QLatin1String("Copiarinformaestcnicas1")) {
                        action->trigger();
                    }
                }
                copied = QApplication::clipboard()->text();
                Module::click(Module::find(error, QStringLiteral("SpeedButton1")));
            });
            Module::click(Module::find(detail, QStringLiteral("B_Grava")));
            QVERIFY(detail->isVisible());
            kept = prefix->text();
        });
        QCOMPARE(shown, m->text("SELECT MENSAGEM FROM KORVA.MENSAGEM_ERRO WHERE CODIGO = 'ORA-02291'"));
        QVERIFY2(copied.startsWith("****** Mensagem Exibida ******\n" + shown + "\n\n****** Mensagem Técnica ******\n"
                                   "ORA-02291: integrity constraint"),
                 qPrintable(copied));
        // For support, the statement that failed follows the message under its own heading.
        QVERIFY2(copied.contains("\n\n****** Instrução SQL ******\nUPDATE KORVA_MAT.PARAMETRO_MATERIAIS"), qPrintable(copied));
        QCOMPARE(kept, QStringLiteral("ERRO-1"));
        QVERIFY(m->text("SELECT COMPLEMENTO_TITULO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1") != "ERRO-1");
    }

    void anAccountingErrorOpensTheInconsistenciesAndClearsThem()
    {
        m->db.exec("INSERT INTO KORVA_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
                   "DESCRICAO_ERRO) VALUES (1, SYSDATE, 10452, 'REQUISIÇÃO', '10452', "
                   "'ORA-20100: CTB_ONLINE - conta não parametrizada')");
        m->db.session().setFault("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS", 20100, "CTB_ONLINE - falha na contabilização", 1);
        // Recording copies the pending rows to those already there; the screen lists them all.
        const int expected = m->text("SELECT (SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_PENDENTE) + "
                                     "(SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO) FROM DUAL")
                                 .toInt();
        int rows = -1;
        alter([&](QWidget *detail) {
            m->when(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [&](QWidget *screen) {
                QCOMPARE(screen->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
                auto *view = Module::find<QAbstractItemView>(screen, QStringLiteral("cxGrid1DBTableView1"));
                QVERIFY(view);
                rows = view->model()->rowCount();
                Module::key(screen, Qt::Key_Escape);
            });
            Module::click(Module::find(detail, QStringLiteral("B_Grava")));
        });
        QCOMPARE(rows, expected);
        QCOMPARE(m->text("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), QStringLiteral("0"));
        QCOMPARE(m->text("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_PENDENTE"), QStringLiteral("0"));
    }

    // The host's "Idioma" and "Empresa" menus re-sync with the screen open: the screen follows
    // the new language, keeps its company and keeps working on the handed-over connection.
    void reSyncWithTheScreenOpenKeepsItWorking_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("alterCaption");
        QTest::newRow("Idioma: English") << 3 << 1 << "&Edit";
        QTest::newRow("Empresa: 2") << 1 << 2 << "&Altera";
        QTest::newRow("Idioma: Español") << 2 << 2 << "&Modifica";
    }
    void reSyncWithTheScreenOpenKeepsItWorking()
    {
        QFETCH(int, language);
        QFETCH(int, company);
        QFETCH(QString, alterCaption);
        QVERIFY(Module::clickRow(grid(), 0, QStringLiteral("2")));
        QCOMPARE(currentCompany(), QStringLiteral("2"));

        m->sync(language, company);

        QCOMPARE(Module::find<QAbstractButton>(list(), QStringLiteral("B_Altera"))->text(), alterCaption);
        QCOMPARE(grid()->model()->rowCount(), 3);
        QCOMPARE(currentCompany(), QStringLiteral("2"));
        QString shownCompany;
        alter([&](QWidget *detail) {
            auto *combo = Module::find<QComboBox>(detail, QStringLiteral("DBLookupComboBox1"));
            QVERIFY(combo);
            shownCompany = combo->currentText();
        });
        QVERIFY2(shownCompany.endsWith(m->text("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2")),
                 qPrintable(shownCompany));
        // No error on the way, and an untouched record leaves without a question.
        QCOMPARE(m->takeBoxes(), QStringList());
        m->sync(1, 1);
    }

    void libExitLeavesOnlyTheReportSearchAndTheHostsConnection()
    {
        list()->close();
        m->plugin.libExit();
        for (const QString &name : kSingletons) {
            QCOMPARE(Module::exists(name), name == QLatin1String("F_PesquisaGlobal5Report"));
        }
        QVERIFY(!qApp->findChild<QObject *>(QStringLiteral("DataModule_Library")));
        m->plugin.unload();
        for (const QString &name : kSingletons) {
            QVERIFY2(!Module::exists(name), qPrintable(name + " outlived the library"));
        }
        QCOMPARE(m->text("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL"), QStringLiteral("1"));
    }

    void aHostThatEndsWithoutLibExitEndsCleanly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("destroys its Qt application and returns") << "--host-returns-without-libexit";
        QTest::newRow("calls exit() from its event loop") << "--host-exits-without-libexit";
    }
    void aHostThatEndsWithoutLibExitEndsCleanly()
    {
        QFETCH(QString, how);
        QProcess host;
        host.start(QCoreApplication::applicationFilePath(), {how});
        QVERIFY(host.waitForFinished(120000));
        QVERIFY2(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(host.readAllStandardError())));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--host-returns-without-libexit") == 0) {
        return hostExitsWithoutLibExit(1, argv, false);
    }
    if (argc > 1 && qstrcmp(argv[1], "--host-exits-without-libexit") == 0) {
        return hostExitsWithoutLibExit(1, argv, true);
    }
    LifecycleTest test;
    return acceptance::run(argc, argv, test);
}

#include "lifecycletest.moc"
