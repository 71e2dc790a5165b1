// Grids at more rows than one read brings, through the built plug-in: the material picker of the
// barcode list searched with no filter on the demo lists every material not yet in a list, and
// the user reaches them all by moving down (Down, PgDn, the wheel, the scroll bar) and by Ctrl+End.
#include "acceptance.h"
#include "telas.h"

#include <QScrollBar>
#include <QTreeView>
#include <QWheelEvent>

using acceptance::Module;

namespace {

const QString kSeletor = QStringLiteral("F_PesquisaMaterialFamiliaGrupo");

// The materials the picker lists: those of no company's barcode list.
const char *const kLivres = "SELECT COUNT(*) FROM KORVA_MAT.V_MATERIAL M WHERE NOT EXISTS (SELECT 1 FROM "
                            "KORVA_MAT.MATERIAL_SAIDA_CODBARRAS S WHERE S.CODIGO_MATERIAL = M.CODIGO_MATERIAL)";

// A family of its own, with more materials than one read of the grid brings.
constexpr int kFamilia = 9902;
constexpr int kNaFamilia = 500;

// Materials (the rows under the groups) the picker's tree holds.
int materiais(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    int count = 0;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        count += model->hasChildren(child) ? materiais(model, child) : 1;
    }
    return count;
}

// The first material row of the tree.
QModelIndex primeiro(const QAbstractItemModel *model)
{
    QModelIndex index = model->index(0, 0);
    while (model->hasChildren(index)) {
        index = model->index(0, 0, index);
    }
    return index;
}

}  // namespace

class RolagemTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Module> m;

    // Opens the picker from the barcode list of company 1, searches in `familia` (0: with no
    // filter) and runs `inside` on its grid.
    void noSeletor(const std::function<void(QTreeView *)> &inside, int familia = 0)
    {
        acceptance::Telas telas(*m);
        telas.alter(1, [&](QWidget *detail) {
            auto *mais = Module::find<QAbstractButton>(detail, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
            Module::reveal(mais);
            m->when(kSeletor, [&](QWidget *seletor) {
                if (familia != 0) {
                    auto *edit = Module::find(seletor, QStringLiteral("Edit2"));
                    Module::type(edit, QString::number(familia));
                    Module::key(edit, Qt::Key_Tab);
                }
                Module::click(Module::find(seletor, QStringLiteral("B_Localiza")));
                inside(Module::find<QTreeView>(seletor, QStringLiteral("view_Materiais")));
                Module::press(seletor, Qt::Key_Escape);
            });
            Module::click(mais);
        });
    }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        m->load();
        // Codes out of name order, so that the last row is the engine's last, not the last inserted.
        acceptance::addFamily(*m, kFamilia, kNaFamilia, [](int i) { return 880000 + (i * 7919) % 100000; });
        QVERIFY(m->openList());
    }

    void cleanupTestCase()
    {
        m.reset();
    }

    void cleanup()
    {
        QCOMPARE(m->takeSurprises().join(QStringLiteral("; ")), QString());
        QStringList boxes = m->takeBoxes();
        boxes.removeIf([](const QString &box) { return box.contains(QLatin1String("Dados alterados")); });
        QCOMPARE(boxes.join(QStringLiteral("; ")), QString());
    }

    // Each way of moving down goes on past the rows read when the picker opened its search,
    // until the last material.
    void movingDownReachesEveryMaterial_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("Down") << "Down";
        QTest::newRow("PgDn") << "PgDn";
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("scroll bar") << "bar";
        QTest::newRow("Ctrl+End") << "Ctrl+End";
    }

    void movingDownReachesEveryMaterial()
    {
        QFETCH(QString, move);
        const int livres = m->text(kLivres).toInt();
        QVERIFY2(livres > 200, qPrintable(QString::number(livres)));
        int aberto = -1;
        int lidos = -1;
        QString ultimo;
        noSeletor([&](QTreeView *tree) {
            QVERIFY(QTest::qWaitForWindowExposed(tree->window()));
            const QAbstractItemModel *model = tree->model();
            aberto = materiais(model);
            Module::focus(tree);
            tree->setCurrentIndex(primeiro(model));
            // Enough presses to pass every row, one at a time.
            for (int vez = 0; vez < 2 * livres && materiais(model) < livres; ++vez) {
                if (move == QLatin1String("Down")) {
                    QTest::keyClick(tree, Qt::Key_Down);
                } else if (move == QLatin1String("PgDn")) {
                    QTest::keyClick(tree, Qt::Key_PageDown);
                } else if (move == QLatin1String("wheel")) {
                    const QPoint at = tree->viewport()->rect().center();
                    QWheelEvent wheel(at, tree->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                                      Qt::NoScrollPhase, false);
                    QApplication::sendEvent(tree->viewport(), &wheel);
                } else if (move == QLatin1String("bar")) {
                    tree->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
                } else {
                    QTest::keyClick(tree, Qt::Key_End, Qt::ControlModifier);
                    ultimo = tree->indexBelow(tree->currentIndex()).isValid()
                                 ? QString()
                                 : tree->currentIndex().siblingAtColumn(1).data().toString();
                    break;
                }
                QCoreApplication::processEvents();
            }
            lidos = materiais(model);
        });
        QVERIFY2(aberto >= 20 && aberto < livres, qPrintable(QString::number(aberto)));
        QCOMPARE(lidos, livres);
        if (move == QLatin1String("Ctrl+End")) {
            QVERIFY(!ultimo.isEmpty());
        }
    }

    // A search in one family whose result holds more rows than the first read: every way of
    // moving down reads on to the family's last material as the database orders it.
    void movingDownInAFamilyReachesItsLastMaterial_data()
    {
        movingDownReachesEveryMaterial_data();
    }

    void movingDownInAFamilyReachesItsLastMaterial()
    {
        QFETCH(QString, move);
        const std::string daFamilia = " FROM KORVA_MAT.V_MATERIAL WHERE CODIGO_FAMILIA = " + std::to_string(kFamilia);
        const int naFamilia = m->text("SELECT COUNT(*)" + daFamilia).toInt();
        const QString ultimoNoBanco = m->text("SELECT MAX(CODIGO_MATERIAL)" + daFamilia);
        QCOMPARE(naFamilia, kNaFamilia);
        int aberto = -1;
        int lidos = -1;
        QString ultimo;
        noSeletor(
            [&](QTreeView *tree) {
                QVERIFY(QTest::qWaitForWindowExposed(tree->window()));
                const QAbstractItemModel *model = tree->model();
                aberto = materiais(model);
                Module::focus(tree);
                tree->setCurrentIndex(primeiro(model));
                for (int vez = 0; vez < 2 * naFamilia; ++vez) {
                    if (move == QLatin1String("Down")) {
                        QTest::keyClick(tree, Qt::Key_Down);
                    } else if (move == QLatin1String("PgDn")) {
                        QTest::keyClick(tree, Qt::Key_PageDown);
                    } else if (move == QLatin1String("wheel")) {
                        const QPoint at = tree->viewport()->rect().center();
                        QWheelEvent wheel(at, tree->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                                          Qt::NoModifier, Qt::NoScrollPhase, false);
                        QApplication::sendEvent(tree->viewport(), &wheel);
                    } else if (move == QLatin1String("bar")) {
                        tree->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
                    } else {
                        QTest::keyClick(tree, Qt::Key_End, Qt::ControlModifier);
                    }
                    QCoreApplication::processEvents();
                    const bool noFim = move == QLatin1String("wheel") || move == QLatin1String("bar")
                                           ? tree->verticalScrollBar()->value() == tree->verticalScrollBar()->maximum()
                                           : !tree->indexBelow(tree->currentIndex()).isValid();
                    if (noFim && materiais(model) == naFamilia) {
                        break;
                    }
                }
                lidos = materiais(model);
                if (move != QLatin1String("wheel") && move != QLatin1String("bar")) {
                    // The keys move the current row itself to the end.
                    ultimo = tree->indexBelow(tree->currentIndex()).isValid()
                                 ? QString()
                                 : tree->currentIndex().siblingAtColumn(1).data().toString();
                } else {
                    // The wheel and the bar move the view: its bottom row is the last one.
                    QModelIndex fundo = tree->indexAt(QPoint(1, 1));
                    while (tree->indexBelow(fundo).isValid()
                           && tree->visualRect(tree->indexBelow(fundo)).top() < tree->viewport()->height()) {
                        fundo = tree->indexBelow(fundo);
                    }
                    ultimo = fundo.siblingAtColumn(1).data().toString();
                }
            },
            kFamilia);
        QVERIFY2(aberto >= 20 && aberto < naFamilia, qPrintable(QString::number(aberto)));
        QCOMPARE(lidos, naFamilia);
        QCOMPARE(ultimo, ultimoNoBanco);
    }
};

ACCEPTANCE_MAIN(RolagemTest)

#include "rolagemtest.moc"
