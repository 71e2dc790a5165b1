// The screens as a user sees them, through the built plug-in: the detail screen keeps its size
// whatever the company, with the ten tab captions whole and no scroll arrows (a screenshot of
// each tab is kept as a build artifact); the check boxes that head a group stand as its caption;
// disabled toolbar buttons and descriptions look disabled; search dialogs and in-tab grids show
// their texts whole; and the listing's preview fills most of the screen, bears the listing's
// title and saves it as PDF.
#include "telas.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include <cmath>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

// The screen's designed client area.
constexpr QSize kTamanhoDetalhe(860, 677);

// The colour a widget draws its text in: of the pixels unlike its background (its most common
// colour), the one farthest from it.
QColor tinta(QWidget *w)
{
    const QImage imagem = w->grab().toImage();
    QHash<QRgb, int> contagem;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            ++contagem[imagem.pixel(x, y)];
        }
    }
    QRgb fundo = 0;
    int maior = 0;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it) {
        if (it.value() > maior) {
            maior = it.value();
            fundo = it.key();
        }
    }
    QRgb tinta = fundo;
    double distancia = 0;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it) {
        const double d = std::hypot(std::hypot(qRed(it.key()) - qRed(fundo), qGreen(it.key()) - qGreen(fundo)),
                                    qBlue(it.key()) - qBlue(fundo));
        if (d > distancia) {
            distancia = d;
            tinta = it.key();
        }
    }
    return QColor(tinta);
}

double distancia(const QColor &a, const QColor &b)
{
    return std::hypot(std::hypot(a.red() - b.red(), a.green() - b.green()), a.blue() - b.blue());
}

// Room a view leaves around a cell's text.
int margemTexto(const QWidget *view)
{
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

// The cells and titles of a grid that do not show their text whole, as "title: text". Group
// rows of a grouped grid are left out: their caption spans the row.
QStringList cortados(QAbstractItemView *view, QHeaderView *titulos)
{
    QStringList cortes;
    QAbstractItemModel *modelo = view->model();
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (titulos->isSectionHidden(c)) {
            continue;
        }
        const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
        // The title of the current column is drawn bold.
        QFont negrito = titulos->font();
        negrito.setBold(true);
        if (QFontMetrics(negrito).horizontalAdvance(titulo) + margemTexto(titulos) > titulos->sectionSize(c)) {
            cortes << QStringLiteral("title: ") + titulo;
        }
    }
    std::function<void(const QModelIndex &)> linhas = [&](const QModelIndex &pai) {
        for (int r = 0; r < modelo->rowCount(pai); ++r) {
            const QModelIndex primeira = modelo->index(r, 0, pai);
            if (modelo->hasChildren(primeira)) {
                linhas(primeira);
                continue;
            }
            for (int c = 0; c < modelo->columnCount(pai); ++c) {
                const QModelIndex celula = modelo->index(r, c, pai);
                const QString texto = celula.data().toString();
                const QRect area = view->visualRect(celula);
                if (titulos->isSectionHidden(c) || texto.isEmpty() || area.isEmpty()) {
                    continue;
                }
                if (view->fontMetrics().horizontalAdvance(texto) + margemTexto(view) > area.width()) {
                    cortes << modelo->headerData(c, Qt::Horizontal).toString() + QStringLiteral(": ") + texto;
                }
            }
        }
    };
    linhas({});
    return cortes;
}

QString caminhoArtefato(int numero, const QWidget *pagina)
{
    const QString pasta = QStringLiteral(KORVA_ARTIFACTS "/tabs");
    QDir().mkpath(pasta);
    return QStringLiteral("%1/%2-%3.png").arg(pasta).arg(numero, 2, 10, QLatin1Char('0')).arg(pagina->objectName());
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Module> m;
    std::unique_ptr<Telas> t;

    // Runs `inside` in the search dialog `janela` that the lookup button brings up on the
    // company's detail screen; the dialog is left with Cancela.
    void naPesquisa(const QString &pagina, const char *botao, const QString &janela,
                    const std::function<void(QWidget *)> &inside)
    {
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, pagina));
            auto *b = Module::find<QAbstractButton>(screen, QLatin1String(botao));
            QVERIFY2(b, botao);
            m->when(janela, [&](QWidget *dialog) {
                inside(dialog);
                if (dialog->isVisible()) {
                    Module::click(Module::find(dialog, QStringLiteral("B_Cancela")));
                }
            });
            Module::click(b);
        });
    }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        t = std::make_unique<Telas>(*m);
        m->load();
        QVERIFY(m->openList());
    }

    void cleanupTestCase()
    {
        m.reset();
    }

    void cleanup()
    {
        QCOMPARE(lines(m->takeSurprises()), QString());
    }

    // The window opens at its designed size for any company (descriptions of another length do
    // not widen it); the tab bar needs no scroll arrows and every caption shows whole. The
    // screenshots of the ten tabs are kept under artifacts/tabs.
    void detailKeepsItsSizeWithEveryTabCaptionWhole()
    {
        QList<QSize> tamanhos;
        for (const int empresa : {1, 3}) {
            t->alter(empresa, [&](QWidget *screen) {
                tamanhos << screen->size();
                auto *abas = Module::find<QTabWidget>(screen, QStringLiteral("PageControl1"));
                QVERIFY(abas);
                QCOMPARE(abas->count(), 10);
                QTabBar *barra = abas->tabBar();
                for (QToolButton *seta : barra->findChildren<QToolButton *>()) {
                    QVERIFY2(!seta->isVisibleTo(barra), qPrintable(seta->objectName()));
                }
                for (int i = 0; i < barra->count(); ++i) {
                    const QString legenda = barra->tabText(i);
                    QVERIFY2(barra->rect().contains(barra->tabRect(i)), qPrintable(legenda));
                    QVERIFY2(barra->fontMetrics().horizontalAdvance(legenda) < barra->tabRect(i).width(),
                             qPrintable(legenda));
                }
                if (empresa != 1) {
                    return;
                }
                for (int i = 0; i < abas->count(); ++i) {
                    QWidget *pagina = abas->widget(i);
                    Module::showTab(abas, pagina);
                    QCOMPARE(abas->currentWidget(), pagina);
                    QVERIFY(screen->grab().save(caminhoArtefato(i + 1, pagina)));
                }
            });
        }
        QCOMPARE(tamanhos, (QList<QSize>{kTamanhoDetalhe, kTamanhoDetalhe}));
    }

    // A check box that switches a group's contents is the group's caption: laid on the group's
    // top edge, above everything the group holds, the group without a title of its own; it is
    // still the same check box, which a click ticks, and stays on when its rule switches the
    // group off.
    void checkBoxesHeadTheirGroups_data()
    {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("grupo");
        QTest::newRow("workflow") << "tsGeral" << "ckbUtilizaWorkflowProduto" << "gbMotivosWorkflow";
        QTest::newRow("PIS/COFINS") << "tsCustoMedio" << "DBCheckBox3" << "gbDescontoCusto";
        QTest::newRow("reserva") << "tsRequisicoes" << "ckbGerarReservaMateriaisExecucaoPreventivas"
                                 << "gbReservaPreventiva";
        QTest::newRow("código de barras") << "tsRequisicoes" << "cbUtilizaSaidaMateriaisLeituraCodBarras"
                                          << "gbLeituraCodBarras";
        QTest::newRow("título a receber") << "tsDevolucao" << "chkGerarTituloReceber" << "gbTituloReceber";
        QTest::newRow("adiantamento") << "tsDevolucao" << "ckbGerarAdiantamentoDevolucao" << "gbAdiantamento";
        QTest::newRow("ocorrência") << "tsDevolucao" << "ckbGeraOcorrencia" << "gbOcorrencia";
        QTest::newRow("título DIFAL") << "TbS_DIFAL" << "Ckb_GerarTituloPagarDifal" << "gbTituloDifal";
        QTest::newRow("processo web") << "Compra/tsComprasGeral/tsCotacao/tsProcessoWeb" << "chbUtilizaProcessoWEB"
                                      << "gbUtilizaProcessoWEB";
    }

    void checkBoxesHeadTheirGroups()
    {
        QFETCH(QString, pagina);
        QFETCH(QString, caixa);
        QFETCH(QString, grupo);
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, pagina));
            auto *box = Module::find<QAbstractButton>(screen, caixa);
            auto *group = Module::find<QGroupBox>(screen, grupo);
            QVERIFY(box && group);
            QVERIFY(group->title().isEmpty());
            QVERIFY(box->isVisible());
            const QRect caixaNoGrupo(group->mapFromGlobal(box->mapToGlobal(QPoint(0, 0))), box->size());
            QCOMPARE(caixaNoGrupo.top(), 0);
            QVERIFY(caixaNoGrupo.left() >= 0 && caixaNoGrupo.right() <= group->width());
            QVERIFY(box->width() >= box->sizeHint().width());
            for (QWidget *item : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (item->isVisibleTo(group)) {
                    QVERIFY2(item->y() > caixaNoGrupo.bottom(), qPrintable(item->objectName()));
                }
            }
            // Switched off, on, off: the box can always be ticked again.
            for (int vez = 0; vez < 3; ++vez) {
                const bool antes = box->isChecked();
                QVERIFY2(box->isEnabled(), qPrintable(QString::number(vez)));
                Telas::toggle(box);
                QCOMPARE(box->isChecked(), !antes);
            }
        });
        // A tick on a box whose rule asks first is answered by the rule's own message box.
        m->settleOptional();
        m->takeBoxes();
    }

    // Without the update right the screen's Novo and Grava are switched off; they are drawn in
    // the style's greyed text, not in the enabled buttons' navy.
    void disabledToolbarButtonLooksDisabled()
    {
        const QString direito = m->text("SELECT NVL(TO_CHAR(NO_UPDATE), 'NULL') FROM KORVA.DIREITO_USUARIO WHERE USUARIO = USER");
        QVERIFY2(direito != QLatin1String("<null>"), "the test user has no row of rights");
        m->db.exec("UPDATE KORVA.DIREITO_USUARIO SET NO_UPDATE = 1 WHERE USUARIO = USER");
        QColor ligado;
        QColor desligado;
        t->alter(1, [&](QWidget *screen) {
            auto *grava = Module::find<QAbstractButton>(screen, QStringLiteral("B_Grava"));
            auto *sair = Module::find<QAbstractButton>(screen, QStringLiteral("B_Sair"));
            QVERIFY(grava && sair);
            QVERIFY(!grava->isEnabled());
            QVERIFY(sair->isEnabled());
            desligado = tinta(grava);
            ligado = tinta(sair);
        });
        m->db.exec(("UPDATE KORVA.DIREITO_USUARIO SET NO_UPDATE = " + direito + " WHERE USUARIO = USER").toStdString());
        QVERIFY2(distancia(ligado, desligado) > 60,
                 qPrintable(QStringLiteral("enabled %1, disabled %2").arg(ligado.name(), desligado.name())));
    }

    // A description beside a code is navy and bold while it can be used; switched off with its
    // group (the web process unticked) it is greyed like the rest of the group.
    void disabledDescriptionLooksDisabled()
    {
        QColor ligado;
        QColor desligado;
        bool negritoDesligado = true;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("Compra/tsComprasGeral/tsCotacao/tsProcessoWeb")));
            auto *web = Module::find<QAbstractButton>(screen, QStringLiteral("chbUtilizaProcessoWEB"));
            auto *descricao = Module::find<QLabel>(screen, QStringLiteral("txtAutoTextoProcessoWEB"));
            QVERIFY(web && descricao);
            QVERIFY(web->isChecked());
            QVERIFY(!descricao->text().isEmpty());
            QVERIFY(descricao->isEnabled());
            ligado = tinta(descricao);
            Telas::toggle(web);
            QVERIFY(!descricao->isEnabled());
            desligado = tinta(descricao);
            negritoDesligado = descricao->font().bold();
        });
        QVERIFY2(distancia(ligado, QColor(0, 0, 128)) < 60, qPrintable(ligado.name()));
        QVERIFY2(distancia(ligado, desligado) > 60,
                 qPrintable(QStringLiteral("enabled %1, disabled %2").arg(ligado.name(), desligado.name())));
        QVERIFY(!negritoDesligado);
        m->takeBoxes();
    }

    // The search text takes the width the field and operator boxes leave.
    void searchTextTakesTheFreeWidth()
    {
        int largura = 0;
        int dialogo = 0;
        naPesquisa(QStringLiteral("tsTipoMovimentacao"), "b_Requisicao", QStringLiteral("F_PesquisaGlobal5"),
                   [&](QWidget *dialog) {
                       dialogo = dialog->width();
                       largura = Module::find(dialog, QStringLiteral("Word_Search"))->width();
                   });
        QVERIFY2(largura * 3 >= dialogo, qPrintable(QStringLiteral("%1 of %2").arg(largura).arg(dialogo)));
    }

    // A search keeps the columns as wide as the dialog opened them.
    void searchKeepsTheColumnWidths()
    {
        QList<int> abertas;
        QList<int> aposPesquisa;
        naPesquisa(QStringLiteral("Compra/tsComprasGeral/tsSolicitacao"), "sbPesquisaUserName",
                   QStringLiteral("F_PesquisaGlobal"), [&](QWidget *dialog) {
                       auto *grade = Module::find<QTableView>(dialog, QStringLiteral("DBGrid1"));
                       for (int c = 0; c < grade->model()->columnCount(); ++c) {
                           abertas << grade->columnWidth(c);
                       }
                       Module::type(Module::find(dialog, QStringLiteral("Word_Search")), QStringLiteral("A"));
                       Module::click(Module::find(dialog, QStringLiteral("B_Pesquisa")));
                       for (int c = 0; c < grade->model()->columnCount(); ++c) {
                           aposPesquisa << grade->columnWidth(c);
                       }
                       QCOMPARE(lines(cortados(grade, grade->horizontalHeader())), QString());
                   });
        QVERIFY(!abertas.isEmpty());
        QCOMPARE(aposPesquisa, abertas);
    }

    // The material picker's tick boxes lie whole beside the rows' indentation.
    void pickerTickBoxesShowWhole()
    {
        t->alter(1, [&](QWidget *screen) {
            auto *mais = Module::find<QAbstractButton>(screen, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
            Module::reveal(mais);
            m->when(QStringLiteral("F_PesquisaMaterialFamiliaGrupo"), [&](QWidget *picker) {
                Module::click(Module::find(picker, QStringLiteral("B_Localiza")));
                auto *view = picker->findChild<QTreeView *>(QStringLiteral("view_Materiais"));
                QVERIFY(view);
                QModelIndex linha = view->model()->index(0, 0);
                while (view->model()->hasChildren(linha)) {
                    linha = view->model()->index(0, 0, linha);
                }
                QVERIFY(linha.isValid());
                const int caixa = view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view);
                QVERIFY2(view->visualRect(linha).width() >= caixa + margemTexto(view),
                         qPrintable(QStringLiteral("%1 < %2").arg(view->visualRect(linha).width()).arg(caixa)));
                Module::click(Module::find(picker, QStringLiteral("B_Cancela")));
            });
            Module::click(mais);
        });
    }

    // The grids inside the tabs show their titles and texts whole.
    void tabGridsShowTheirTextsWhole_data()
    {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("grade");
        QTest::newRow("faixas de participantes") << "Compra/tsComprasGeral/tsCotacao/tsParticipantes" << "dbgParticipantes";
        QTest::newRow("normativa BRC") << "tsNormativaBRC/tsConfiguracaoConversao" << "grdMateriaisBRC";
        QTest::newRow("leitura de código de barras") << "tsRequisicoes" << "grdMateriaisLeituraCodBarras";
    }

    void tabGridsShowTheirTextsWhole()
    {
        QFETCH(QString, pagina);
        QFETCH(QString, grade);
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, pagina));
            QWidget *widget = Module::find(screen, grade);
            QVERIFY(widget);
            auto *view = qobject_cast<QAbstractItemView *>(widget);
            if (!view) {
                view = widget->findChild<QTreeView *>();
            }
            QVERIFY(view && view->model()->rowCount() > 0);
            QHeaderView *titulos = qobject_cast<QTableView *>(view) ? static_cast<QTableView *>(view)->horizontalHeader()
                                                                      : static_cast<QTreeView *>(view)->header();
            QCOMPARE(lines(cortados(view, titulos)), QString());
        });
    }

    // Imprime: the preview covers most of the screen under the listing's title, and its
    // "Salvar PDF" writes the listing where the user says; a folder that does not exist gets a
    // message and leaves the preview open.
    void previewSavesThePdf_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("pasta existente") << QString() << QString();
        QTest::newRow("pasta inexistente") << "nao-existe"
                                           << "Erro: Não foi possível gravar o arquivo \"%1\". Verifique se a pasta "
                                              "existe e se há permissão para gravar nela.";
    }

    void previewSavesThePdf()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, mensagem);
        QTemporaryDir temporaria;
        const QString arquivo = QDir(temporaria.path()).filePath(pasta.isEmpty() ? QStringLiteral("listagem.pdf")
                                                                                 : pasta + QStringLiteral("/listagem.pdf"));
        QSize tamanho;
        QString titulo;
        bool abertaAposSalvar = false;
        m->when(QStringLiteral("QPrintPreviewDialog"), [&](QWidget *preview) {
            tamanho = preview->size();
            titulo = preview->windowTitle();
            auto *salvar = preview->findChild<QToolButton *>(QStringLiteral("B_SalvarPdf"));
            QVERIFY(salvar);
            QCOMPARE(salvar->text(), QStringLiteral("Salvar PDF"));
            m->when(QStringLiteral("QFileDialog"), [&](QWidget *dialog) {
                // The whole path at once: typed key by key, the name box's completion list
                // would take the Enter.
                auto *nome = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(nome);
                Module::focus(nome);
                nome->setText(arquivo);
                Module::key(nome, Qt::Key_Return);
            });
            if (!mensagem.isEmpty()) {
                m->answer(QStringLiteral("OK"));
            }
            Module::click(salvar);
            abertaAposSalvar = preview->isVisible();
            static_cast<QDialog *>(preview)->reject();
        });
        Module::click(Telas::button(Telas::list(), "B_Print"));

        const QRect tela = Telas::list()->screen()->availableGeometry();
        QVERIFY2(tamanho.width() >= tela.width() * 3 / 4 && tamanho.height() >= tela.height() * 3 / 4,
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(tamanho.width()).arg(tamanho.height())
                                .arg(tela.width()).arg(tela.height())));
        QCOMPARE(titulo, QStringLiteral("Listagem Parâmetros do Módulo Suprimentos"));
        QVERIFY(abertaAposSalvar);
        if (mensagem.isEmpty()) {
            QCOMPARE(lines(m->takeBoxes()), QString());
            QFile pdf(arquivo);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.size() > 0);
            QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        } else {
            QCOMPARE(lines(m->takeBoxes()), mensagem.arg(QDir::toNativeSeparators(arquivo)));
            QVERIFY(!QFile::exists(arquivo));
        }
    }
};

ACCEPTANCE_MAIN(LayoutTest)
#include "layouttest.moc"
