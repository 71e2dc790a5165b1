// The listing reports built from a list screen's grid: columns laid out side by side, the
// landscape switch with its footer move, columns left out when they still do not fit, which
// columns each variant takes, the company logo, and the PDF a person would get from the
// print button. Also the screenshots of the list base, the detail base and the filter dialog.
#include "frameworkfixture.h"

#include <framework/filtroglobal.h>
#include <framework/relatorio.h>
#include <framework/singleform5.h>

#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uitesting.h>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tk::report;

namespace {

// Creates the folder when needed; mkpath also succeeds when it already exists. The folder comes
// from a macro set by the build.
QString artefato(const QString &nome)
{
    QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS_DIR));
    return QStringLiteral(KORVA_ARTIFACTS_DIR "/") + nome;
}

// The final "-" sends the text to standard output, and -layout keeps the columns side by side. If
// pdftotext cannot be started the result is empty, and the checks on the text then fail.
QString textoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cast is unchecked, so pass only bands made up of labels, such as the column header.
QStringList titulos(const Band &band)
{
    QStringList r;
    for (const auto &e : band.elements()) {
        r << static_cast<const Label *>(e.get())->caption();
    }
    return r;
}

// Converts from millimetres and rounds to whole units, which lets the tests compare positions for
// equality despite the conversion's small errors.
double esquerda(const Element *e)
{
    return std::round(UnidadesDeMm(e->left()));
}

// "left+width" of every element of a band, in layout units.
QStringList posicoes(const Band &band)
{
    QStringList r;
    for (const auto &e : band.elements()) {
        r << QStringLiteral("%1+%2").arg(esquerda(e.get())).arg(std::round(UnidadesDeMm(e->geometry().width())));
    }
    return r;
}

// The field name also gives the column name, CODIGO becoming colCODIGO. The title is decoded as
// UTF-8 because it may hold accents.
tk::GridColumn coluna(const char *campo, const char *titulo, int largura, bool visivel = true)
{
    tk::GridColumn c;
    c.name = QStringLiteral("col") + QLatin1String(campo);
    c.fieldName = QLatin1String(campo);
    c.title = QString::fromUtf8(titulo);
    c.width = largura;
    c.visible = visivel;
    return c;
}

}  // namespace

class ListagemTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FrameworkDb> fx;
    std::unique_ptr<tk::testing::ScriptedDialogs> dialogs;
    tk::FormPtr<TF_Itens> tela;

    // A grid wider than a portrait page: 200 + 300 fit, the 600-wide date passes even the
    // landscape band, the narrow value fits after it is left out.
    void colunasLargas()
    {
        // The date stands before the value, so the layout has to skip a column that does not fit
        // and go on to the next. Stopping at the first misfit would lose Valor as well.
        tela->DBGrid1->setColumns({coluna("CODIGO", "Código", 200), coluna("NOME", "Nome do Item", 300),
                                   coluna("DATA", "Data de Cadastro", 600), coluna("VALOR", "Valor", 100)});
    }

private slots:
    // The order matters: the screen's query needs the database that FrameworkDb registers, and the
    // scripted dialogs must be in place before a screen can open one.
    void init()
    {
        fx = std::make_unique<FrameworkDb>();
        dialogs = std::make_unique<tk::testing::ScriptedDialogs>();
        tela = tk::makeForm<TF_Itens>();
        tela->showModeless();
    }

    // Teardown runs in the reverse order of init. The list of unexpected dialogs is read before
    // its owner goes, and the check comes last because a failing QVERIFY returns at once and would
    // leave the later resets undone.
    void cleanup()
    {
        tela.reset();
        const QStringList inesperados = dialogs->unexpected();
        dialogs.reset();
        fx.reset();
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.join(QLatin1Char('\n'))));
    }

    void wideGridTurnsLandscapeOnceAndLeavesOutWhatDoesNotFit()
    {
        colunasLargas();
        TF_Listagem r;
        QCOMPARE(r.QuickRep1.orientation(), Orientation::Portrait);
        // Taken before the report is built, because the switch to landscape moves these four
        // elements. The array holds the label, date, page label and page number in that order.
        const double rodapeAntes[4] = {esquerda(r.QRLabel5), esquerda(r.QRSysData1), esquerda(r.QRLabel6),
                                       esquerda(r.QRSysData2)};
        // "Emissão:" and the date lie where the font lets them, clear of "Página:".
        QVERIFY(rodapeAntes[0] <= 435.0);
        // The gap from label to date is 61 units wherever the font puts the pair.
        QCOMPARE(rodapeAntes[1] - rodapeAntes[0], 496.0 - 435.0);
        QCOMPARE(rodapeAntes[2], 624.0);
        QCOMPARE(rodapeAntes[3], 676.0);
        r.CriaRelatorio(tela->DBGrid1);
        QCOMPARE(r.QuickRep1.orientation(), Orientation::Landscape);
        // All four footer elements move by the same 328 units, so their spacing stays as it was. A
        // larger shift would mean that the move was applied more than once.
        QCOMPARE(esquerda(r.QRLabel5), rodapeAntes[0] + 328);
        QCOMPARE(esquerda(r.QRSysData1), rodapeAntes[1] + 328);
        QCOMPARE(esquerda(r.QRLabel6), 624.0 + 328);
        QCOMPARE(esquerda(r.QRSysData2), 676.0 + 328);
        // The title stays justified to the band's right edge, now the landscape band's.
        QCOMPARE(std::round(UnidadesDeMm(r.QRLabel1->right())), std::round(UnidadesDeMm(r.QuickRep1.bandWidth())));
        QCOMPARE(r.QRLabel1->alignment(), Alignment::Right);
        QCOMPARE(titulos(*r.ColumnHeaderBand1), (QStringList{"Código", "Nome do Item", "Valor"}));
        const auto &textos = r.DetailBand1->elements();
        // The detail band must drop the same column as the header, or values would stand under the
        // wrong titles.
        QCOMPARE(textos.size(), std::size_t(3));
        QCOMPARE(static_cast<const DataText *>(textos[2].get())->fieldName(), QStringLiteral("VALOR"));
        // Each column starts 10 units after the end of the previous one: 1, then 1 + 200 + 10 =
        // 211, then 211 + 300 + 10 = 521. The omitted date leaves no gap, since Valor takes the
        // place it would have had.
        QCOMPARE(esquerda(textos[0].get()), 1.0);
        QCOMPARE(esquerda(textos[1].get()), 211.0);
        QCOMPARE(esquerda(textos[2].get()), 521.0);
        // Numbers keep the grid's right alignment.
        QCOMPARE(textos[2]->alignment(), Alignment::Right);
        QCOMPARE(textos[1]->alignment(), Alignment::Left);
    }

    void narrowGridStaysPortrait()
    {
        tela->DBGrid1->setColumns({coluna("CODIGO", "Código", 80), coluna("NOME", "Nome", 200)});
        TF_Listagem5 r;
        r.CriaRelatorio(tela->DBGrid1);
        QCOMPARE(r.QuickRep1.orientation(), Orientation::Portrait);
        // This listing has its own footer positions. In portrait they stay where the layout puts
        // them, without the landscape shift.
        QCOMPARE(esquerda(r.QRLabel5), 393.0);
        QCOMPARE(esquerda(r.QRSysData1), 451.0);
        QCOMPARE(std::round(UnidadesDeMm(r.QRLabel1->right())), std::round(UnidadesDeMm(r.QuickRep1.bandWidth())));
        QCOMPARE(titulos(*r.ColumnHeaderBand1), (QStringList{"Código", "Nome"}));
        QCOMPARE(r.ColumnHeaderBand1->elements()[0]->alignment(), Alignment::Right);
    }

    void hiddenColumnsByVariant()
    {
        tela->DBGrid1->setColumns({coluna("CODIGO", "Código", 80), coluna("NOME", "Nome", 200, false),
                                   coluna("VALOR", "Valor", 80)});
        // TF_Listagem leaves hidden columns out and closes the gap: Valor starts at 1 + 80 + 10 =
        // 91, where Nome would have been.
        TF_Listagem plano;
        plano.CriaRelatorio(tela->DBGrid1);
        QCOMPARE(titulos(*plano.ColumnHeaderBand1), (QStringList{"Código", "Valor"}));
        QCOMPARE(posicoes(*plano.DetailBand1), (QStringList{"1+80", "91+80"}));
        // TF_Listagem5 takes the same hidden column, so Valor moves on to 91 + 200 + 10 = 301.
        TF_Listagem5 plano5;
        plano5.CriaRelatorio(tela->DBGrid1);
        QCOMPARE(titulos(*plano5.ColumnHeaderBand1), (QStringList{"Código", "Nome", "Valor"}));
        // A hidden column keeps its own width in the listings that take it.
        QCOMPARE(posicoes(*plano5.ColumnHeaderBand1), (QStringList{"1+80", "91+200", "301+80"}));
        QCOMPARE(posicoes(*plano5.DetailBand1), posicoes(*plano5.ColumnHeaderBand1));

        // The same listing fed from a table view: without bands it takes the hidden column here
        // too.
        tk::GridView visao;
        visao.setDataSource(tela->DS_Itens);
        visao.setColumns({coluna("CODIGO", "Código", 80), coluna("NOME", "Nome", 200, false)});
        TF_Listagem5 tabela;
        tabela.CriaRelatorio(&visao);
        QCOMPARE(titulos(*tabela.ColumnHeaderBand1), (QStringList{"Código", "Nome"}));
        QCOMPARE(posicoes(*tabela.DetailBand1), (QStringList{"1+80", "91+200"}));
        // Table views right-justify text too.
        QCOMPARE(tabela.DetailBand1->elements()[1]->alignment(), Alignment::Right);
        // Once the view has bands, its hidden column is left out by the same listing class.
        visao.setBands({tk::GridBand{QStringLiteral("Item"), 0, 2}});
        TF_Listagem5 bandas;
        bandas.CriaRelatorio(&visao);
        QCOMPARE(titulos(*bandas.ColumnHeaderBand1), (QStringList{"Código"}));
    }

    // The footer's date and time print whole on the page, in both layouts and both orientations,
    // and never run into "Página:".
    void footerDateTimeFitsItsBox_data()
    {
        // The layout value only picks the class in the test body: 0 for TF_Listagem, 5 for
        // TF_Listagem5.
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("wide");
        QTest::newRow("Listagem, portrait") << 0 << false;
        QTest::newRow("Listagem, landscape") << 0 << true;
        QTest::newRow("Listagem5, portrait") << 5 << false;
        QTest::newRow("Listagem5, landscape") << 5 << true;
    }

    void footerDateTimeFitsItsBox()
    {
        QFETCH(int, layout);
        QFETCH(bool, wide);
        if (wide) {
            // The wide columns force the landscape page. Without them the grid's default columns
            // stay in portrait, and the orientation check below confirms both cases.
            colunasLargas();
        }
        TF_Listagem plano;
        TF_Listagem5 plano5;
        // Both reports exist, but only the chosen one is built, and r refers to its QuickRep1 from
        // here on.
        Report &r = layout == 0 ? plano.QuickRep1 : plano5.QuickRep1;
        if (layout == 0) {
            plano.CriaRelatorio(tela->DBGrid1);
        } else {
            plano5.CriaRelatorio(tela->DBGrid1);
        }
        QCOMPARE(r.orientation(), wide ? Orientation::Landscape : Orientation::Portrait);
        const Element *data = r.element(QStringLiteral("QRSysData1"));
        const Element *pagina = r.element(QStringLiteral("QRLabel6"));
        QTemporaryDir dir;
        // The PDF is only a device to measure on. Its fixed 1200 dots per inch make the text width
        // independent of the screen's resolution.
        QPdfWriter pdf(dir.filePath(QStringLiteral("medida.pdf")));
        pdf.setResolution(1200);
        QPainter painter(&pdf);
        painter.setFont(data->font());
        // The widest digits a date can show.
        const QRectF texto = painter.boundingRect(QRectF(), Qt::AlignLeft, QStringLiteral("28/08/2088 08:58:48"));
        painter.end();
        // The box is in millimetres and the text in dots: a box of 25.4 mm, one inch, gives 1200
        // dots. Without the conversion the two widths could not be compared.
        const double caixa = data->geometry().width() * 1200 / 25.4;
        QVERIFY2(texto.width() <= caixa, qPrintable(QStringLiteral("%1 > %2").arg(texto.width()).arg(caixa)));
        QVERIFY(data->right() < pagina->left());
    }

    void gridWithoutDatasetGivesNoColumns()
    {
        // A grid with no data source has no fields to print. Both bands must stay empty and the
        // build must return normally.
        tk::DBGrid solta;
        TF_Listagem r;
        r.CriaRelatorio(&solta);
        QVERIFY(r.ColumnHeaderBand1->elements().empty());
        QVERIFY(r.DetailBand1->elements().empty());
    }

    void logoIsLoadedOncePerReport()
    {
        // The unusual 8 by 4 size identifies the image, so later checks need only compare sizes.
        QImage logo(8, 4, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        QByteArray bytes;
        // The buffer writes the BMP into bytes, which is then bound as a blob, the way the company
        // table stores its logo.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "BMP");
        fx->db.exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (1, 'Ávila', :L)",
                    {{"L", korva::db::Value::blob(std::vector<unsigned char>(bytes.begin(), bytes.end()))}});
        // Makes company 1 the current one for this session; the report takes the logo of the
        // current company.
        fx->db.exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
        QTemporaryDir dir;
        TF_Listagem r;
        r.CriaRelatorio(tela->DBGrid1);
        QVERIFY(r.QuickRep1.exportPdf(dir.filePath(QStringLiteral("a.pdf"))));
        // The tag is 1 after the first export and records that the logo was looked up.
        QCOMPARE(r.QRImage1Tag, 1);
        QCOMPARE(r.QRImage1->image().size(), QSize(8, 4));
        // Once loaded, a later print keeps the image even when the company changed its logo.
        fx->db.exec("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = NULL");
        QVERIFY(r.QuickRep1.exportPdf(dir.filePath(QStringLiteral("b.pdf"))));
        // The row no longer has a logo, so the 8 by 4 image can only be the one loaded by the
        // first export.
        QCOMPARE(r.QRImage1->image().size(), QSize(8, 4));
        // A new report reads it anew: now there is none, and it still prints.
        TF_Listagem5 outro;
        outro.CriaRelatorio(tela->DBGrid1);
        QVERIFY(outro.QuickRep1.exportPdf(dir.filePath(QStringLiteral("c.pdf"))));
        // The tag is set although no logo was found: it means that the lookup was done, not that
        // it succeeded.
        QCOMPARE(outro.QRImage1Tag, 1);
        QVERIFY(outro.QRImage1->image().isNull());
    }

    void printButtonPreviewsTheListing()
    {
        colunasLargas();
        const QString pdf = artefato(QStringLiteral("framework-listagem.pdf"));
        // A file left by an earlier run would let the text checks pass even if nothing was printed
        // now.
        QFile::remove(pdf);
        // The handler is registered before the click, because the click does not return until the
        // modal preview closes.
        dialogs->onModal([&](QDialog &d) {
            auto *previa = qobject_cast<QPrintPreviewDialog *>(&d);
            QVERIFY(previa);
            QPrinter impressora(QPrinter::HighResolution);
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(pdf);
            // Emitting the preview's own signal with a printer that writes to a file runs the same
            // drawing code as the preview, so the PDF holds what the user would see.
            emit previa->paintRequested(&impressora);
            d.reject();
        });
        tela->B_Print->click();
        QCOMPARE(dialogs->modalWindows().size(), 1);
        const QString texto = textoPdf(pdf);
        QVERIFY2(texto.contains(QStringLiteral("Listagem Itens de Teste")), qPrintable(texto));
        for (const char *t : {"Código", "Nome do Item", "Valor", "Bravo", "Charlie", "KORVA - Sistemas Corporativos",
                              "Emissão:", "Página:"}) {
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
        }
        // The date column was too wide even for landscape, so its title must be missing from the
        // printed page as well.
        QVERIFY(!texto.contains(QStringLiteral("Data de Cadastro")));
    }

    // The plain base never gets a Grid, so the print handler has to return without opening a
    // preview.
    void printWithoutAGridDoesNothing()
    {
        TF_EntryGrid2 base;
        base.initialize();
        base.B_PrintClick();
        QVERIFY(dialogs->modalWindows().isEmpty());
    }

    void singleFormClosesWithEscAndMovesOnWithEnter()
    {
        auto tela5 = tk::makeForm<TF_Single_Form5>();
        QCOMPARE(tela5->windowTitle(), QStringLiteral("<Inserir um Título>"));
        // System menu and minimise only: the screen is sized by hand, not maximised.
        const Qt::WindowFlags bordas = tela5->windowFlags();
        QVERIFY(bordas.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(bordas.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!bordas.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(tela5->B_Sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(tela5->B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
        // Esc works as the shortcut of the Sair1 action, so the test triggers that action below
        // instead of sending the key.
        QCOMPARE(tela5->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
        auto *a = new QLineEdit(tela5.get());
        auto *b = new QLineEdit(tela5.get());
        tela5->clientLayout()->addWidget(a);
        tela5->clientLayout()->addWidget(b);
        tela5->showModeless();
        // Focus moves only within the active window, so the screen is activated before the first
        // edit gets the focus.
        QApplication::setActiveWindow(tela5.get());
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        // Return must act like Tab and move from the first edit to the second.
        QCOMPARE(tela5->focusWidget(), b);
        tela5->Sair1->trigger();
        QVERIFY(!tela5->isVisible());
    }

    void screenshotsOfTheBases()
    {
        // A fixed size keeps the pictures comparable from run to run and wide enough for the check
        // at the end.
        tela->resize(760, 360);
        const QImage lista = tela->grab().toImage();
        QVERIFY(lista.save(artefato(QStringLiteral("framework-list-base.png"))));

        // The cast relies on the filter button opening this very dialog. The criterion is typed
        // for the picture only: the dialog is cancelled, so the list stays unfiltered.
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            f.MemoWhere->setPlainText(QStringLiteral("\"VALOR\" >= 20 AND \"NOME\" like 'C%'"));
            QVERIFY(f.grab().toImage().save(artefato(QStringLiteral("framework-filter-dialog.png"))));
            f.B_Cancela->click();
        });
        tela->B_Filtro->click();

        // A second handler, for the detail screen. It closes the form through its own button, so
        // that the click on B_Altera can return.
        dialogs->onModal([](QDialog &d) {
            d.resize(520, 300);
            QVERIFY(d.grab().toImage().save(artefato(QStringLiteral("framework-detail-base.png"))));
            static_cast<TF_DetailGrid2 &>(d).B_Sair->click();
        });
        tela->B_Altera->click();
        // The files are read back from disk, which shows that they were written and can be
        // decoded. The width limit catches a picture taken before the window was laid out.
        for (const char *nome : {"framework-list-base.png", "framework-filter-dialog.png", "framework-detail-base.png"}) {
            const QImage imagem(artefato(QLatin1String(nome)));
            QVERIFY2(!imagem.isNull() && imagem.width() > 300, nome);
        }
    }
};

// Widgets, dialogs and pixmaps need a full QApplication, so the GUI form of the main macro is used
// here.
QTEST_MAIN(ListagemTest)
#include "listagemtest.moc"
