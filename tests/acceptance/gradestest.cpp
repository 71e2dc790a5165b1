// The grids and search dialogs through the built plug-in: the BRC product line typed into its
// code cell (known, unknown, emptied), the captions of the barcode list's groups and its barcode
// type written as soon as it is chosen, Ctrl+End and Ctrl+Home in a search dialog over more rows
// than one read brings, a search for a text that upper-cases differently letter by letter
// ("straße"), and Esc on the list screen.
#include "acceptance.h"

#include <QHeaderView>
#include <QImage>
#include <QTreeView>

using acceptance::Module;

namespace {

const QString kLista = QStringLiteral("F_Parametros_Materiais");
const QString kDetalhe = QStringLiteral("F_Parametros_Materiais_Detalhe");
const QString kPesquisa5 = QStringLiteral("F_PesquisaGlobal5");

// Movement types beyond the demo's, so that the search of "Requisição" lists several rowsets.
constexpr int kTiposExtras = 60;

// The column the view shows first (leftmost), whichever model column it is.
int firstShown(const QTreeView *view)
{
    const QHeaderView *header = view->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual))) {
            return header->logicalIndex(visual);
        }
    }
    return -1;
}

// Dark (text) pixels the view paints on the row of `cell`, across the whole row.
int inkOnRow(QTreeView *view, const QModelIndex &cell)
{
    const QImage shot = view->viewport()->grab().toImage();
    const QRect row = view->visualRect(cell);
    int ink = 0;
    for (int y = std::max(row.top(), 0); y <= row.bottom() && y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            ink += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    return ink;
}

void clickCell(QAbstractItemView *view, const QModelIndex &cell, int dx = -1)
{
    view->scrollTo(cell);
    const QRect rect = view->visualRect(cell);
    const QPoint at = dx < 0 ? rect.center() : QPoint(rect.left() + dx, rect.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Types into a cell as a user does: a click, a double click on its text (clear of a button)
// opens the editor, the text replaces what it held and Enter writes it, once the editor has
// handed it over and closed.
void typeInCell(QAbstractItemView *view, const QModelIndex &cell, const QString &text)
{
    // The window active again first (a message may have been the last active one).
    Module::focus(view);
    clickCell(view, cell, 6);
    const QRect rect = view->visualRect(cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left() + 6, rect.center().y()));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, "the cell opened no editor");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Delete);
    } else {
        Module::keys(editor, text);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([view] { return !view->viewport()->findChild<QLineEdit *>(); }, 2000));
}

}  // namespace

class GradesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Module> m;

    static QWidget *list() { return Module::window(kLista); }

    // Runs `inside` in the detail screen of the company's row, left with Sair ("Não" if asked
    // whether to save).
    void alter(int company, const std::function<void(QWidget *)> &inside)
    {
        auto *grid = Module::find<QAbstractItemView>(list(), QStringLiteral("DBGrid1"));
        QVERIFY(Module::clickRow(grid, 0, QString::number(company)));
        m->when(kDetalhe, [this, inside](QWidget *screen) {
            inside(screen);
            if (screen->isVisible()) {
                m->answer(QStringLiteral("Não"), true);
                Module::click(Module::find(screen, QStringLiteral("B_Sair")));
                m->settleOptional();
            }
        });
        Module::click(Module::find(list(), QStringLiteral("B_Altera")));
    }

    // The search of the "Requisição" movement type, by its button, with `inside` in the dialog.
    void searchRequisicao(const std::function<void(QWidget *)> &inside)
    {
        alter(1, [this, inside](QWidget *screen) {
            auto *button = Module::find<QAbstractButton>(screen, QStringLiteral("b_Requisicao"));
            QVERIFY(button);
            Module::reveal(button);
            m->when(kPesquisa5, inside);
            Module::click(button);
        });
    }

    int count(const std::string &sql) { return m->text("SELECT COUNT(*) " + sql).toInt(); }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        const std::string insert = "INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, OPERACAO, "
                                   "CLASSIFICACAO, CODIGO_ESPECIE, ORDEM_SERVICO, INFORMAR_ORDEM_SERVICO, ATIVO) VALUES ";
        m->db.exec(insert + "(28, 'Transferência Straße', 'S', 'V', 7, 'N', 0, 1)");
        for (int i = 0; i < kTiposExtras; ++i) {
            m->db.exec(insert + "(" + std::to_string(100 + i) + ", 'Movimento de teste " + std::to_string(i)
                       + "', 'E', 'E', 7, 'N', 0, 1)");
        }
        m->load();
        QVERIFY(m->openList());
    }

    void cleanupTestCase()
    {
        m.reset();
    }

    void cleanup()
    {
        QCOMPARE(m->takeSurprises().join(QStringLiteral("; ")), QString());
        m->takeBoxes();
    }

    // Normativa BRC > Configuração conversão, company 1: a product line typed into the code cell
    // of family 2, group 2 is looked up and stored with its description; an unknown code is
    // refused with the message and changes nothing; an emptied cell takes the line away.
    void brcLineCodeIsTypedIntoItsCell()
    {
        const std::string group = "SELECT NVL(TO_CHAR(SEQUENCIAL_LINHA), 'nenhuma') FROM KORVA_MAT.GRUPO "
                                  "WHERE CODIGO_FAMILIA = 2 AND CODIGO_GRUPO = 2";
        QCOMPARE(m->text(group), QStringLiteral("nenhuma"));
        QStringList stored;
        QStringList shown;
        QStringList boxes;
        alter(1, [&](QWidget *screen) {
            auto *grid = Module::find(screen, QStringLiteral("grdMateriaisBRC"));
            Module::reveal(grid);
            auto *view = grid->findChild<QTreeView *>();
            // The grid is read again after each change: the cell is found anew each time.
            const auto codeCell = [view] {
                QAbstractItemModel *model = view->model();
                for (int r = 0; r < model->rowCount(); ++r) {
                    if (model->index(r, 0).data().toString() == QLatin1String("2")
                        && model->index(r, 2).data().toString() == QLatin1String("2")) {
                        return model->index(r, 4);
                    }
                }
                return QModelIndex();
            };
            const auto step = [&](const QString &text) {
                QVERIFY(codeCell().isValid());
                typeInCell(view, codeCell(), text);
                stored << m->text(group);
                shown << codeCell().data().toString() + QLatin1Char('|') + codeCell().siblingAtColumn(5).data().toString();
                boxes << m->takeBoxes();
            };
            step(QStringLiteral("05"));
            m->answer(QStringLiteral("OK"));
            step(QStringLiteral("77"));
            step(QString());
        });
        QCOMPARE(stored, QStringList({"5", "5", "nenhuma"}));
        QCOMPARE(shown, QStringList({"05|Hortifrutigranjeiros", "05|Hortifrutigranjeiros", "|"}));
        QCOMPARE(boxes, QStringList{QStringLiteral("Erro: Atenção! Linha de Produto não Encontrada no Sistema! ")});
        QCOMPARE(m->text(group), QStringLiteral("nenhuma"));
    }

    // Requisições, company 1: the barcode list groups its materials by family and group; each
    // group row shows its caption from the first column on screen (the model's first column, the
    // ID, is hidden).
    void barcodeGroupsShowTheirCaptions()
    {
        QStringList captions;
        int ink = 0;
        alter(1, [&](QWidget *screen) {
            auto *grid = Module::find(screen, QStringLiteral("grdMateriaisLeituraCodBarras"));
            Module::reveal(grid);
            auto *view = grid->findChild<QTreeView *>();
            QAbstractItemModel *model = view->model();
            const int first = firstShown(view);
            QCOMPARE(model->headerData(first, Qt::Horizontal).toString(), QStringLiteral("Código"));
            const QModelIndex family = model->index(0, first);
            captions << family.data().toString() << model->index(0, first, family.siblingAtColumn(0)).data().toString();
            ink = inkOnRow(view, family);
        });
        QCOMPARE(captions, QStringList({"Família: 3 - FERRAMENTAS", "Grupo: 1 - FERRAMENTAS DE CORTE"}));
        QVERIFY2(ink > 0, "the group row is blank on screen");
    }

    // Requisições, company 1: the barcode type chosen in its drop-down is stored at once, before
    // the editor closes or the user goes anywhere else.
    void barcodeTypeIsStoredWhenChosen()
    {
        const std::string type = "SELECT TIPO_CODIGO_BARRA FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS "
                                 "WHERE CODIGO_EMPRESA = 1 AND CODIGO_MATERIAL = 30101";
        QCOMPARE(m->text(type), QStringLiteral("0"));
        QString chosen;
        alter(1, [&](QWidget *screen) {
            auto *grid = Module::find(screen, QStringLiteral("grdMateriaisLeituraCodBarras"));
            Module::reveal(grid);
            auto *view = grid->findChild<QTreeView *>();
            QAbstractItemModel *model = view->model();
            const QModelIndex row = Module::cellWith(model, Module::columnTitled(model, QStringLiteral("Código")), QStringLiteral("30101"));
            QVERIFY(row.isValid());
            const QModelIndex typeCell = row.siblingAtColumn(Module::columnTitled(model, QStringLiteral("Tipo Código Barras")));
            clickCell(view, typeCell);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(typeCell).center());
            auto *choices = view->viewport()->findChild<QComboBox *>();
            QVERIFY(choices);
            QVERIFY(Module::pick(choices, QStringLiteral("Prefixo 2")));
            chosen = m->text(type);
        });
        QCOMPARE(chosen, QStringLiteral("1"));
        QCOMPARE(m->text(type), QStringLiteral("1"));
    }

    // Tipo Movimentação Estoque > Requisição: its search lists every movement type; Ctrl+End
    // goes to the last one (every row read), Ctrl+Home back to the first.
    void searchCtrlEndGoesToTheLastRecord()
    {
        const int types = count("FROM KORVA_MAT.TIPO_MOVIMENTACAO");
        QVERIFY(types > kTiposExtras);
        QList<int> rows;
        int shownRows = 0;
        searchRequisicao([&](QWidget *search) {
            auto *grid = Module::find<QAbstractItemView>(search, QStringLiteral("DBGrid1"));
            Module::focus(grid);
            Module::key(grid, Qt::Key_End, Qt::ControlModifier);
            rows << grid->currentIndex().row();
            shownRows = grid->model()->rowCount();
            Module::key(grid, Qt::Key_Home, Qt::ControlModifier);
            rows << grid->currentIndex().row();
            Module::press(search, Qt::Key_Escape);
        });
        QCOMPARE(shownRows, types);
        QCOMPARE(rows, QList<int>({types - 1, 0}));
    }

    // The same search: "straße" typed in upper-case mode finds "Transferência Straße", the
    // text being upper-cased as the database upper-cases the column ("STRAßE").
    void searchFindsATextWithSharpS()
    {
        QString outcome;
        QString code;
        alter(1, [&](QWidget *screen) {
            auto *button = Module::find<QAbstractButton>(screen, QStringLiteral("b_Requisicao"));
            Module::reveal(button);
            m->when(kPesquisa5, [&](QWidget *search) {
                QVERIFY(Module::pick(Module::find<QComboBox>(search, QStringLiteral("ComboBox1")), QStringLiteral("Descrição")));
                QVERIFY(Module::pick(Module::find<QComboBox>(search, QStringLiteral("ComboBox2")), QStringLiteral("Contendo")));
                auto *upper = Module::find<QAbstractButton>(search, QStringLiteral("RadioMaiuscula"));
                QVERIFY(upper && upper->isChecked());
                Module::type(Module::find(search, QStringLiteral("Word_Search")), QStringLiteral("straße"));
                Module::click(Module::find(search, QStringLiteral("B_Localiza")));
                if (search->isVisible()) {
                    outcome = QStringLiteral("the search found no single row");
                    Module::press(search, Qt::Key_Escape);
                }
            });
            Module::click(button);
            code = Module::find<QLineEdit>(screen, QStringLiteral("DBEdit2"))->text();
        });
        QCOMPARE(outcome, QString());
        QCOMPARE(code, QStringLiteral("28"));
    }

    // Esc leaves the list screen open; Alt+F4 (as Sair) closes it.
    void escapeKeepsTheListOpen()
    {
        QWidget *screen = list();
        QVERIFY(screen);
        Module::settle(screen);
        Module::press(screen, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(screen->isVisible());
        Module::press(screen, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([] { return !list(); }, 2000));
        QCOMPARE(m->takeBoxes(), QStringList());
    }
};

ACCEPTANCE_MAIN(GradesTest)

#include "gradestest.moc"
