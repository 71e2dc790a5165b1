/*
 * Prints reports to PDF and reads the files back with pdftotext, pdfinfo and pdfimages, so the
 * checks are about what reaches the page. buildListing() lays out a common listing over whatever
 * pipeline it is given: rows in memory from companies(), or a query's rows. The report gets its
 * pipeline by pointer, so each test keeps the rows in a local variable until the output is done.
 * The stretching, band and preview tests build their own bands, and the preview is driven through
 * scripted dialogs instead of a user.
 */
#include "testdb.h"
#include "toolkit/db/database.h"
#include "toolkit/db/query.h"
#include "toolkit/report/report.h"
#include "toolkit/report/reportquerypipeline.h"
#include "toolkit/ui/uitesting.h"

#include <QDialog>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace tk::report;

// QTest::addColumn() and QFETCH need a declared metatype for the orientation column. The macro has
// to stand at global scope, outside the anonymous namespace, with the fully qualified name.
Q_DECLARE_METATYPE(tk::report::Orientation)

namespace {

// Creates the directory first, so that the export can write there on a fresh build. Nothing here
// deletes the files, and a new run uses the same names.
QString artifactPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS_DIR));
    return QStringLiteral(KORVA_ARTIFACTS_DIR "/") + name;
}

// Returns the tool's standard output. If the tool does not start, runs longer than 60 seconds or
// exits with a code other than 0, the result is a "<... failed: ...>" text instead, which QVERIFY2
// then prints where a check expected the real output.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// With -layout the cells of a printed row stay side by side, which the checks for a code followed
// by its name rely on. The final "-" sends the text to standard output instead of a file.
QString pdfText(const QString &file)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

// A listing as the list screens print it: logo and title, column titles, one detail line per
// row and a footer with the print date and the page number.
void buildListing(Report &report, DataPipeline &rows)
{
    report.setTitle("Visualização");
    Band &header = report.addBand(BandKind::PageHeader, "QRBand2", 20);
    Image &logo = header.addImage("QRImage1", QRectF(0, 0, 30, 15));
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    logo.setImage(picture);
    // Starts at 40 and ends at the band's right edge: 150 wide when the band is 190. The width is
    // read now, so orientation and margins must be set before this function is called.
    Label &title = header.addLabel("QRLabel1", "Listagem Parâmetros", QRectF(40, 2, report.bandWidth() - 40, 8));
    QFont big = title.font();
    big.setPointSize(14);
    title.setFont(big);
    title.setAlignment(Alignment::Right);
    header.addLine("QRShape1", Line::Direction::Horizontal, QRectF(0, 18, report.bandWidth(), 0));

    Band &columns = report.addBand(BandKind::ColumnHeader, "ColumnHeaderBand1", 7);
    columns.setColor(QColor(192, 192, 192));
    columns.setFrame(true);
    Band &detail = report.addBand(BandKind::Detail, "DetailBand1", 6);
    struct Column
    {
        const char *title;
        const char *field;
        double left;
        double width;
        Alignment alignment;
    };
    // One entry makes both the column title and the detail text, with the same left, width and
    // alignment, so a title stays above its values. The L_ and T_ prefixes keep the two element
    // names apart.
    for (const Column &column : {Column{"Empresa", "CODIGO_EMPRESA", 1, 20, Alignment::Right},
                                 Column{"Nome", "NOME", 25, 80, Alignment::Left}}) {
        Label &label = columns.addLabel(QStringLiteral("L_") + column.field, column.title,
                                        QRectF(column.left, 1, column.width, 5));
        QFont bold = label.font();
        bold.setBold(true);
        label.setFont(bold);
        label.setAlignment(column.alignment);
        detail.addDataText(QStringLiteral("T_") + column.field, column.field, QRectF(column.left, 0.5, column.width, 5))
            .setAlignment(column.alignment);
    }

    Band &footer = report.addBand(BandKind::PageFooter, "QRBand4", 10);
    footer.addLine("QRShape2", Line::Direction::Horizontal, QRectF(0, 0, report.bandWidth(), 0));
    footer.addLabel("QRLabel4", "KORVA - Sistemas Corporativos", QRectF(0, 2, 70, 5));
    footer.addLabel("QRLabel5", "Emissão:", QRectF(100, 2, 16, 5));
    footer.addSysData("QRSysData1", SysDataKind::DateTime, QRectF(117, 2, 36, 5));
    footer.addLabel("QRLabel6", "Página:", QRectF(155, 2, 15, 5));
    footer.addSysData("QRSysData2", SysDataKind::PageNumber, QRectF(170, 2, 20, 5)).setAlignment(Alignment::Right);
    // The report is given the address of the rows, so they must live until the printing is over.
    report.setPipeline(&rows);
}

// Codes run from 1 to count, as text, and a count of 0 gives a pipeline with no rows.
ListPipeline companies(int count)
{
    ListPipeline rows;
    for (int i = 1; i <= count; ++i) {
        rows.append({{"CODIGO_EMPRESA", QString::number(i)}, {"NOME", QStringLiteral("Empresa número %1").arg(i)}});
    }
    return rows;
}

} // namespace

class ReportTest : public QObject
{
    Q_OBJECT

private slots:
    void pdfHoldsTitleColumnsRowsDateAndPages();
    void pageOrientationComesOutAsSet_data();
    void pageOrientationComesOutAsSet();
    void stretchingTextGrowsItsBand();
    void emptyReportPrintsOnlyWhenAsked();
    void bandsPlaceElementsAfterTheRightmostOne();
    void detailRowsComeFromAQuery();
    void previewLaysOutItsRowsOnce();
};

void ReportTest::pdfHoldsTitleColumnsRowsDateAndPages()
{
    Report report;
    // 60 detail bands of height 6 need 360 mm, more than one A4 page of 297 mm but less than two,
    // hence the two pages expected below.
    ListPipeline rows = companies(60);
    buildListing(report, rows);
    // A fixed moment makes the footer's date predictable. The single digits in it show that day,
    // month and second are padded with zeros.
    report.setPrintDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    int beforePrint = 0;
    report.setBeforePrint([&](Report &) { ++beforePrint; });

    const QString file = artifactPath("report-listing.pdf");
    QVERIFY(report.exportPdf(file));

    const QString text = pdfText(file);
    QVERIFY2(text.contains("Listagem Parâmetros"), qPrintable(text));
    QVERIFY(text.contains("Empresa"));
    QVERIFY(text.contains("Nome"));
    // The character after the 1 matters: without it, "Empresa número 10" would pass for the first
    // row.
    QVERIFY(text.contains("Empresa número 1\n") || text.contains("Empresa número 1 "));
    QVERIFY(text.contains("Empresa número 60"));
    QVERIFY(text.contains("Emissão:"));
    QVERIFY(text.contains("05/03/2024 14:07:09"));
    QVERIFY(text.contains(QRegularExpression("Página:\\s+1\\b")));
    QVERIFY(text.contains(QRegularExpression("Página:\\s+2\\b")));
    QVERIFY(!text.contains(QRegularExpression("Página:\\s+3\\b")));
    // Page header and footer must appear once on each of the two pages, while the before-print
    // hook runs once for the whole report.
    QCOMPARE(text.count("Listagem Parâmetros"), 2);
    QCOMPARE(text.count("KORVA - Sistemas Corporativos"), 2);
    QCOMPARE(beforePrint, 1);

    const QString images = runTool("pdfimages", {"-list", file});
    QCOMPARE(images.count(QRegularExpression("\\bimage\\b")), 2);
}

void ReportTest::pageOrientationComesOutAsSet_data()
{
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QString>("pageSize");
    // A4 is 210 x 297 mm. At 72 points to 25.4 mm that is 595.3 x 841.9, which rounds to 595 x
    // 842.
    QTest::newRow("portrait") << Orientation::Portrait << "595 x 842 pts (A4)";
    QTest::newRow("landscape") << Orientation::Landscape << "842 x 595 pts (A4)";
}

void ReportTest::pageOrientationComesOutAsSet()
{
    QFETCH(Orientation, orientation);
    QFETCH(QString, pageSize);

    Report report;
    // Has to come before buildListing(), which takes its widths from the band width of that
    // moment.
    report.setOrientation(orientation);
    ListPipeline rows = companies(3);
    buildListing(report, rows);
    // The paper's width less 20 mm for the two side margins: 210 - 20 = 190 upright, 297 - 20 =
    // 277 on its side.
    QCOMPARE(report.bandWidth(), orientation == Orientation::Portrait ? 190.0 : 277.0);

    const QString file = artifactPath(QStringLiteral("report-%1.pdf").arg(QTest::currentDataTag()));
    QVERIFY(report.exportPdf(file));

    const QString info = runTool("pdfinfo", {file});
    // The expected size is escaped because the parentheses of "(A4)" would otherwise form a group
    // and not match themselves.
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+" + QRegularExpression::escape(pageSize))), qPrintable(info));
    QVERIFY(pdfText(file).contains("Empresa número 3"));
}

void ReportTest::stretchingTextGrowsItsBand()
{
    // Eight sentences of 60 characters and an end marker make 490 characters, far more than one
    // line of an 85.5 mm column holds. The marker shows that the text was not cut at its end.
    const QString longText = QStringLiteral("Conta contábil sem centro de custo informado no lançamento. ").repeated(8)
                             + QStringLiteral("FIMDOTEXTO");
    Report report;
    // Side margins of 6.35 leave 210 - 12.7 = 197.3 mm, enough for the stretching text, which ends
    // at 108 + 85.5 = 193.5.
    report.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Band &detail = report.addBand(BandKind::Detail, "DetailBand", 5);
    detail.addDataText("CHAVE", "CHAVE", QRectF(0, 0, 20, 4));
    detail.addDataText("DESCRICAO_ERRO", "DESCRICAO_ERRO", QRectF(108, 0, 85.5, 4)).setStretch(true);
    ListPipeline rows;
    rows.append({{"CHAVE", "101"}, {"DESCRICAO_ERRO", longText}});
    rows.append({{"CHAVE", "202"}, {"DESCRICAO_ERRO", "curta"}});
    report.setPipeline(&rows);

    const QString file = artifactPath("report-stretch.pdf");
    QVERIFY(report.exportPdf(file));
    const QString text = pdfText(file);

    // Every word of the long text is printed, and the next row starts below its last line.
    QVERIFY2(text.contains("FIMDOTEXTO"), qPrintable(text));
    // The order in the extracted text stands for the order on the page. A missing "202" gives -1,
    // so it fails here too.
    QVERIFY(text.indexOf("FIMDOTEXTO") < text.indexOf("202"));
    QCOMPARE(text.count("lançamento."), 8);
}

void ReportTest::emptyReportPrintsOnlyWhenAsked()
{
    // The export must succeed in both cases. What differs is whether the header's title is on a
    // page.
    for (const bool printIfEmpty : {true, false}) {
        Report report;
        ListPipeline rows;
        buildListing(report, rows);
        report.setPrintIfEmpty(printIfEmpty);
        const QString file = artifactPath(QStringLiteral("report-empty-%1.pdf").arg(printIfEmpty));
        QVERIFY(report.exportPdf(file));
        QCOMPARE(pdfText(file).contains("Listagem Parâmetros"), printIfEmpty);
    }
}

void ReportTest::bandsPlaceElementsAfterTheRightmostOne()
{
    Report report;
    Band &band = report.addBand(BandKind::ColumnHeader, "ColumnHeaderBand1", 7);
    QCOMPARE(band.rightmostEdge(), 0.0);
    Label &first = band.addLabel("A", "A", QRectF(1, 0, 30, 5));
    // A ends at 1 + 30 = 31, so B starts at 41 and, being 40 wide, ends at 81.
    band.addLabel("B", "B", QRectF(band.rightmostEdge() + 10, 0, 40, 5));
    QCOMPARE(band.rightmostEdge(), 81.0);
    band.remove(&first);
    QCOMPARE(band.elements().size(), std::size_t(1));
    QVERIFY(report.element("B"));
    QVERIFY(!report.element("A"));
}

void ReportTest::detailRowsComeFromAQuery()
{
    TestDb db;
    db.exec("CREATE TABLE KORVA_FIS.TESTE_INCONSISTENCIA (CODIGO_EMPRESA NUMBER, NOME VARCHAR2(40))");
    db.exec("INSERT INTO KORVA_FIS.TESTE_INCONSISTENCIA VALUES (7, 'Primeira empresa')");
    db.exec("INSERT INTO KORVA_FIS.TESTE_INCONSISTENCIA VALUES (12, 'Segunda empresa')");
    tk::Database database;
    database.setDatabaseName("Data_Base");
    // The query finds this database by the shared name Data_Base. Adopting the test's handle makes
    // it read over the connection that has just inserted the rows.
    database.adoptHandle(db.handle());
    tk::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"SELECT CODIGO_EMPRESA, NOME FROM KORVA_FIS.TESTE_INCONSISTENCIA ORDER BY 1"});

    Report report;
    // The test never opens the query itself: reading it is left to the pipeline and the report.
    QueryPipeline rows(query);
    buildListing(report, rows);
    const QString file = artifactPath("report-query.pdf");
    QVERIFY(report.exportPdf(file));

    const QString text = pdfText(file);
    QVERIFY2(text.contains(QRegularExpression("\\b7\\s+Primeira empresa")), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression("\\b12\\s+Segunda empresa")));
}

// The preview asks for its pages again for changes of its own (orientation, page set-up) and
// for printing from it; the rows are read once an opening, as their progress would otherwise
// come back each time, and read again by the next opening.
void ReportTest::previewLaysOutItsRowsOnce()
{
    // Counts how often the report goes back to the first row, which marks the start of a reading.
    // The base call must stay, as it does the actual positioning.
    struct CountingRows : ListPipeline {
        int reads = 0;
        void first() override
        {
            ++reads;
            ListPipeline::first();
        }
    } rows;
    for (int i = 0; i < 100; ++i) {
        rows.append({{QStringLiteral("NOME"), QStringLiteral("Material %1").arg(i)}});
    }
    Report report;
    report.addBand(BandKind::Detail, "DetailBand1", 6).addDataText("QRDBText1", "NOME", QRectF(0, 0, 80, 5));
    report.setPipeline(&rows);
    tk::testing::ScriptedDialogs dialogs;
    int pages = 0;
    // Runs while the preview is open. It forces one refresh and two orientation changes, ending
    // upright so that the page count is the portrait one, and then rejects the dialog to let
    // preview() return.
    dialogs.onModal([&](QDialog &dialog) {
        auto *widget = dialog.findChild<QPrintPreviewWidget *>();
        QVERIFY(widget);
        widget->updatePreview();
        widget->setLandscapeOrientation();
        widget->setPortraitOrientation();
        pages = widget->pageCount();
        dialog.reject();
    });
    report.preview();
    QCOMPARE(rows.reads, 1);
    // 100 rows of height 6 need 600 mm, more than two A4 pages of 297 mm hold even without
    // margins.
    QCOMPARE(pages, 3);
    // The second opening only closes again, so the one further reading comes from the opening
    // itself.
    dialogs.onModal([](QDialog &dialog) { dialog.reject(); });
    report.preview();
    QCOMPARE(rows.reads, 2);
}

QTEST_MAIN(ReportTest)
#include "reporttest.moc"
