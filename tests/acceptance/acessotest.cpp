// Access in the parameter screens through the built plug-in: the filter criterion stays one
// condition over the companies the user may see, the insert right holds on every way a new
// record could start, the read-only mode leaves no control that writes, and a filter the user
// stops leaves the list as it was. Each flow is checked on the screen and in the database.
#include "telas.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QWidgetAction>

using acceptance::kDetalhe;
using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

const QString kFiltro = QStringLiteral("F_FiltroGlobal");

// Parts of a composite control (a grid's header, a combo box's edit, a tab bar's arrows) move
// around the control; only the control itself is judged.
bool ParteDeControle(const QWidget *w, const QWidget *tela)
{
    for (const QWidget *p = w->parentWidget(); p && p != tela; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QTabBar *>(p)
            || qobject_cast<const QScrollBar *>(p)) {
            return true;
        }
    }
    return false;
}

// The controls of the detail screen through which a user could still write, by name and kind;
// empty when the screen is truly read-only.
QStringList writersLeft(QWidget *tela)
{
    QStringList left;
    for (QWidget *w : tela->findChildren<QWidget *>()) {
        // Sair and the commands that only show something ("somenteLeitura") stay on.
        if (w->window() != tela || ParteDeControle(w, tela) || w->objectName() == QLatin1String("B_Sair")
            || w->property("somenteLeitura").toBool()) {
            continue;
        }
        const QString name = w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className());
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)) {
            if (w->isEnabled()) {
                left << name;
            }
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (w->isEnabled() && !e->isReadOnly()) {
                left << name;
            }
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            if (w->isEnabled() && !m->isReadOnly()) {
                left << name;
            }
        } else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model() && w->isEnabled()) {
            // No cell of the first rows may be edited or ticked.
            QAbstractItemModel *model = v->model();
            for (int r = 0; r < std::min(model->rowCount(), 5); ++r) {
                for (int c = 0; c < model->columnCount(); ++c) {
                    if (model->flags(model->index(r, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) {
                        left << name + QStringLiteral(" cell");
                        r = model->rowCount();
                        break;
                    }
                }
            }
        }
    }
    for (QAction *a : tela->findChildren<QAction *>()) {
        bool outra = false;
        for (QObject *p = a->parent(); p && p != tela; p = p->parent()) {
            auto *w = qobject_cast<QWidget *>(p);
            outra = outra || (w && w->isWindow() && !qobject_cast<QMenu *>(w));
        }
        if (!outra && a->isEnabled() && !a->isSeparator() && !qobject_cast<QWidgetAction *>(a)
            && a->objectName() != QLatin1String("Sair1")) {
            left << a->objectName() + QStringLiteral(" QAction ") + a->text();
        }
    }
    return left;
}

}  // namespace

class AcessoTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Module> m;
    std::unique_ptr<Telas> t;

    static QWidget *list() { return Telas::list(); }
    static QAbstractItemView *grid() { return Telas::grid(); }
    static QWidget *button(QWidget *window, const char *name) { return Telas::button(window, name); }

    static QStringList shownCompanies()
    {
        QStringList companies;
        QAbstractItemModel *model = grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            companies << model->index(r, 0).data().toString();
        }
        return companies;
    }

    static QString currentCompany() { return grid()->currentIndex().siblingAtColumn(0).data().toString(); }

    QString count(const char *table) { return m->text(std::string("SELECT COUNT(*) FROM ") + table); }

    void rights(int noInsert, int noUpdate)
    {
        m->db.exec("UPDATE KORVA.DIREITO_USUARIO SET NO_INSERT = " + std::to_string(noInsert)
                   + ", NO_UPDATE = " + std::to_string(noUpdate) + " WHERE USUARIO = USER");
    }

    // The list opened anew, so that it reads the user's rights as they are now.
    void reopenList()
    {
        if (list()) {
            list()->close();
        }
        QVERIFY(m->openList());
    }

    // Types a criterion into the filter dialog and presses OK; a refused criterion keeps the
    // dialog, which is then left with Cancela.
    void filter(const QString &criterion, bool refused)
    {
        m->when(kFiltro, [this, criterion, refused](QWidget *dialog) {
            auto *memo = Module::find<QPlainTextEdit>(dialog, QStringLiteral("MemoWhere"));
            Module::focus(memo);
            Module::key(memo, Qt::Key_A, Qt::ControlModifier);
            Module::key(memo, Qt::Key_Delete);
            Module::keys(memo, criterion);
            if (refused) {
                m->answer(QStringLiteral("OK"));
            }
            Module::click(Module::find(dialog, QStringLiteral("B_OK")));
            if (dialog->isVisible()) {
                Module::click(Module::find(dialog, QStringLiteral("B_Cancela")));
            }
        });
        Module::click(button(list(), "B_Filtro"));
    }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        t = std::make_unique<Telas>(*m);
        m->load();
    }

    void init()
    {
        rights(0, 0);
        reopenList();
    }

    void cleanupTestCase()
    {
        t.reset();
        m.reset();
    }

    void cleanup()
    {
        QCOMPARE(lines(m->takeSurprises()), QString());
        m->takeBoxes();
        m->db.session().clearFaults();
    }

    // A criterion typed into the filter cannot reach rows the user may not see nor write: it
    // is refused with its reason and the list keeps the permitted companies.
    void criterionOutsideItsConditionIsRefused_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("reason");
        QTest::newRow("UNION fechando o parêntese")
            << "1=0) UNION ALL SELECT * FROM (SELECT P.ID_PARAMETRO_MATERIAIS, P.CODIGO_EMPRESA FROM "
               "KORVA_MAT.PARAMETRO_MATERIAIS P WHERE P.CODIGO_EMPRESA = 5) Y WHERE (1=1"
            << "O critério fecha um parêntese que não abriu";
        QTest::newRow("UNION entre parênteses") << "1=0 UNION ALL SELECT 5 FROM DUAL"
                                                << "O critério não pode conter \"UNION\"";
        QTest::newRow("OR em volta da permissão") << "1=1 OR KORVA.PERMISSAO_EMPRESA(5) = 1"
                                                  << "(\"KORVA.PERMISSAO_EMPRESA\")";
        QTest::newRow("consulta de outra tabela")
            << "EXISTS (SELECT 1 FROM KORVA_MAT.PARAMETRO_MATERIAIS Z WHERE Z.CODIGO_EMPRESA = 5)"
            << "O critério não pode conter consultas (\"SELECT\")";
    }
    void criterionOutsideItsConditionIsRefused()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, reason);
        const QStringList before = shownCompanies();
        QVERIFY(!before.contains(QStringLiteral("5")));
        filter(criterion, true);
        const QString boxes = lines(m->takeBoxes());
        QVERIFY2(boxes.contains(QStringLiteral("Erro no filtro!")) && boxes.contains(reason), qPrintable(boxes));
        QCOMPARE(shownCompanies(), before);
        QVERIFY(!Module::statement(list(), QStringLiteral("Q_Parametros")).contains(QStringLiteral("UNION")));
    }

    // "NEXTVAL" in quotes is the sequence's pseudo-column all the same: refused, and the
    // sequence does not move (the next value is the one after the value read before).
    void quotedNextvalIsRefusedAndTheSequenceStays()
    {
        const qint64 antes = m->text("SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL FROM DUAL").toLongLong();
        filter(QStringLiteral("\"ID_PARAMETRO_MATERIAIS\" < KORVA_MAT.SQ_PARAMETRO_MATERIAIS.\"NEXTVAL\""), true);
        QVERIFY(lines(m->takeBoxes()).contains(QStringLiteral("O critério não pode usar sequências")));
        // The list reopened as a user would do it.
        reopenList();
        QCOMPARE(m->text("SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL FROM DUAL").toLongLong(), antes + 1);
    }

    // Without the insert right no record is inserted: Altera on an empty list says there is
    // nothing to alter, and in the detail screen Novo (button, menu item, Insert key) is off.
    void insertRightHoldsEverywhere()
    {
        rights(1, 0);
        reopenList();
        const QString rows = count("KORVA_MAT.PARAMETRO_MATERIAIS");
        QVERIFY(!button(list(), "B_Novo")->isEnabled());

        filter(QStringLiteral("\"CODIGO_EMPRESA\" = 999"), false);
        QCOMPARE(shownCompanies(), QStringList());
        m->answer(QStringLiteral("OK"));
        Module::click(button(list(), "B_Altera"));
        QVERIFY(lines(m->takeBoxes()).endsWith(QStringLiteral(": Não há registro para alterar.")));
        QVERIFY(!Module::window(kDetalhe));
        QCOMPARE(count("KORVA_MAT.PARAMETRO_MATERIAIS"), rows);

        filter(QString(), false);
        t->alter(1, [this](QWidget *screen) {
            QVERIFY(!button(screen, "B_Novo")->isEnabled());
            QVERIFY(!Module::find<QAction>(screen, QStringLiteral("Novo1"))->isEnabled());
            Module::click(button(screen, "B_Novo"));
            Module::press(screen, Qt::Key_Insert);
        });
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(count("KORVA_MAT.PARAMETRO_MATERIAIS"), rows);
    }

    // Without the update right the detail screen only shows: no button, menu item, edit, check
    // box, combo box or grid cell writes, the barcode list's "+" included even after its tab
    // was entered, and nothing is stored after trying.
    void readOnlyLeavesNoWriter()
    {
        // Company 1 reads barcodes on leaving materials: its "+" is on for a user who may write.
        bool plusOn = false;
        t->alter(1, [&](QWidget *screen) {
            plusOn = Module::find(screen, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"))->isEnabled();
        });
        QVERIFY(plusOn);

        rights(0, 1);
        reopenList();
        const QString barcodes = count("KORVA_MAT.MATERIAL_SAIDA_CODBARRAS");
        const QString title = t->stored(1, QStringLiteral("NVL(COMPLEMENTO_TITULO, '-')"));
        QStringList left;
        QStringList afterTab;
        bool plus = true;
        t->alter(1, [&](QWidget *screen) {
            left = writersLeft(screen);
            QWidget *mais = Module::find(screen, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
            Module::reveal(mais);
            afterTab = writersLeft(screen);
            plus = mais->isEnabled();
            Module::click(mais);
            QWidget *edit = Module::find(screen, QStringLiteral("DBEdit1"));
            Module::reveal(edit);
            Module::type(edit, QStringLiteral("alterado"));
            Module::press(screen, Qt::Key_S, Qt::ControlModifier);
            Module::press(screen, Qt::Key_Insert);
        });
        QCOMPARE(lines(left), QString());
        QCOMPARE(lines(afterTab), QString());
        QVERIFY(!plus);
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(count("KORVA_MAT.MATERIAL_SAIDA_CODBARRAS"), barcodes);
        QCOMPARE(t->stored(1, QStringLiteral("NVL(COMPLEMENTO_TITULO, '-')")), title);

        // With the right back the same screen writes again: the controls came back.
        rights(0, 0);
        reopenList();
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Module::find(screen, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"))->isEnabled());
            QVERIFY(button(screen, "B_Grava")->isEnabled());
        });
    }

    // A filter the user stops while it runs leaves the list as it was: the same rows, the same
    // record, and the next Filtro starts from the previous criterion. Nothing is said.
    void cancelledFilterLeavesTheListAsItWas()
    {
        filter(QStringLiteral("\"CODIGO_EMPRESA\" <= 2"), false);
        QCOMPARE(shownCompanies(), (QStringList{"1", "2"}));
        // A title click gives the list an order, which tells the filter's statement from its check.
        QHeaderView *header = qobject_cast<QTableView *>(grid())->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QVERIFY(Telas::select(2));
        const QString statement = Module::statement(list(), QStringLiteral("Q_Parametros"));

        // The statement fails as a cancelled one does (Esc or "Cancelar" on its wait window).
        m->db.session().setFault("<> 99)/* Clausula ORDER BY */", 1013, "user requested cancel of current operation");
        filter(QStringLiteral("\"CODIGO_EMPRESA\" <> 99"), false);
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(shownCompanies(), (QStringList{"1", "2"}));
        QCOMPARE(currentCompany(), QStringLiteral("2"));
        QCOMPARE(Module::statement(list(), QStringLiteral("Q_Parametros")), statement);

        QString memo;
        m->when(kFiltro, [&](QWidget *dialog) {
            memo = Module::find<QPlainTextEdit>(dialog, QStringLiteral("MemoWhere"))->toPlainText();
            Module::click(Module::find(dialog, QStringLiteral("B_Cancela")));
        });
        Module::click(button(list(), "B_Filtro"));
        QCOMPARE(memo, QStringLiteral("\"CODIGO_EMPRESA\" <= 2"));
    }
};

ACCEPTANCE_MAIN(AcessoTest)
#include "acessotest.moc"
