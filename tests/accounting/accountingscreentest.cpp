// The accounting inconsistency screen over a small fixture: the grid with its columns and
// footer count, the company and period lines, the printed report (PDF read back with
// pdftotext), printing through the print dialog and the preview.
#include "testdb.h"

#include <accounting/accountingscreen.h>
#include <framework/frameworkbar.h>

#include <toolkit/db/database.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/report/report.h>
#include <toolkit/ui/uidatasetmodel.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uitesting.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <memory>

using korva::db::Value;
using tk::testing::ScriptedDialogs;

namespace {

// An error text of more than 250 characters whose end would be lost if it were cut.
QString longErrorText()
{
    // The text grows to at least 520 characters before the closing sentence is added, so
    // FIMDOTEXTO lies far beyond the 250 that the grid shows. Finding that marker again proves
    // that nothing was cut on the way.
    QString text = QStringLiteral("ORA-20100: CTB_ONLINE - Conta contábil não parametrizada para o tipo de movimentação 5 "
                                  "(Requisição de Material ao Almoxarifado) no objeto de custo 104 (Manutenção Industrial).");
    while (text.size() < 520) {
        text += QStringLiteral(" Verifique a parametrização contábil do grupo de estoque.");
    }
    return text + QStringLiteral(" Documento REQ-10452 FIMDOTEXTO.");
}

// Returns the text of a PDF, or an empty string when pdftotext cannot be started, takes longer
// than 60 seconds or exits with an error. Callers therefore see a failed conversion as missing
// text.
QString pdfText(const QString &pdf)
{
    QProcess process;
    // `-layout` keeps a label and its value on one line, which the "Empresa:" and "Período:"
    // patterns count on; the final "-" sends the text to standard output instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text without any white space and with typographic ligatures ("ﬁ") split, so that words
// wrapped onto several lines compare whole.
QString squeezed(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Normalizing comes first: NFKC turns "ﬁ" into "fi" and also a no-break space into a plain
    // one, which the pattern then removes. Both sides of a comparison have to pass through here.
    return text.normalized(QString::NormalizationForm_KC).remove(blanks);
}

// Path for results that are to outlive the run, unlike those in `output`, whose directory is
// removed with the test object. KORVA_ARTIFACTS_DIR must be a string literal, since it is joined
// to "/" at compile time.
QString artifactPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS_DIR));
    return QStringLiteral(KORVA_ARTIFACTS_DIR "/") + name;
}

using Screen = tk::FormPtr<TF_ProcessarContabilizacaoInconsistencia>;

}  // namespace

// Each test function, and each data row, runs against a fresh database built by init(). A test
// first changes whatever it needs there (rows, current company, clock) and only then makes the
// form, whose query is already open once it is made. Tests that change rows afterwards have to
// close and open the query themselves.
class AccountingScreenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDb> db;
    // Works on the handle of `db`, so it has to go first. Declared after `db`, it is also
    // destroyed before it if cleanup() did not run.
    std::unique_ptr<tk::Database> database;
    QTemporaryDir output;

    // Writes one row of the list. The date is text as DD/MM/YYYY, converted with an explicit mask
    // so that it does not depend on the date format of the session.
    void addInconsistency(int company, const char *date, qint64 key, const char *species, const char *document,
                          const QString &text)
    {
        db->exec("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
                 "DOCUMENTO, DESCRICAO_ERRO) VALUES (:E, TO_DATE(:D, 'DD/MM/YYYY'), :C, :S, :DOC, :T)",
                 {{"E", Value::integer(company)},
                  {"D", Value::text(date)},
                  {"C", Value::integer(key)},
                  {"S", Value::text(species)},
                  {"DOC", Value::text(document)},
                  {"T", Value::text(text.toStdString())}});
    }

    // Sets the current company through the package. It affects the company line of the screen and
    // report, not the rows listed: with company 1 set, the row of company 2 is still shown and
    // counted.
    void setCompany(int company)
    {
        db->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:E); END;", {{"E", Value::integer(company)}});
    }

    // The day expected on the server when its clock is shifted by this many days from this
    // machine's date. The cast drops a fraction: 2.0 gives the day after tomorrow, 1.5 only
    // tomorrow.
    static QString serverDay(double offsetDays)
    {
        return QDate::currentDate().addDays(qint64(offsetDays)).toString(QStringLiteral("dd/MM/yyyy"));
    }

private slots:
    void init()
    {
        QVERIFY(output.isValid());
        db = std::make_unique<TestDb>();
        db->exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
        db->exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Indústria Ávila Ltda')");
        // Three rows, deliberately inserted out of the order the grid must show: the latest date
        // comes first, and on 14/01/2026 REQUISIÇÃO precedes DEVOLUÇÃO.
        addInconsistency(1, "14/01/2026", 10452, "REQUISIÇÃO", "REQ 10452", longErrorText());
        addInconsistency(1, "12/01/2026", 10388, "NOTA FISCAL", "NF 55.120", "ORA-20100: CTB_ONLINE - centro de custo inativo");
        addInconsistency(2, "14/01/2026", 7, "DEVOLUÇÃO", "DEV 7", "ORA-20100: CTB_ONLINE - conta sem natureza");
        setCompany(1);
        database = std::make_unique<tk::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        // The screen's data access and the test's own statements share this one handle, so rows
        // and company set through `db` are what the form works with.
        database->adoptHandle(db->handle());
    }

    void cleanup()
    {
        database.reset();
        db.reset();
    }

    void gridListsTheInconsistenciesByDateAndSpecies()
    {
        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        tk::Query &query = *screen->Q_Inconsistencia;
        QVERIFY(query.isActive());
        QCOMPARE(screen->windowTitle(), QString("Inconsistências Contábeis"));

        QStringList order;
        for (query.first(); !query.eof(); query.next()) {
            order << query.fieldByName("ESPECIE")->asString();
        }
        // 12/01 comes before 14/01, and within 14/01 the species decides: DEVOLUÇÃO before
        // REQUISIÇÃO, the reverse of their insertion.
        QCOMPARE(order, (QStringList{"NOTA FISCAL", "DEVOLUÇÃO", "REQUISIÇÃO"}));

        tk::DataSetModel &model = *screen->cxGrid1->dataModel();
        QStringList names;
        QStringList titles;
        for (int c = 0; c < model.columnCount(); ++c) {
            names << model.columns()[std::size_t(c)].name;
            titles << model.headerData(c, Qt::Horizontal).toString();
            QCOMPARE(model.columns()[std::size_t(c)].titleAlignment, Qt::Alignment(Qt::AlignCenter));
        }
        QCOMPARE(names, (QStringList{"cxGrid1DBTableView1CODIGO_EMPRESA", "cxGrid1DBTableView1DATA",
                                     "cxGrid1DBTableView1CHAVE", "cxGrid1DBTableView1ESPECIE",
                                     "cxGrid1DBTableView1DOCUMENTO", "cxGrid1DBTableView1DESCRICAO"}));
        QCOMPARE(titles, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(screen->cxGrid1->footerText(), QString("Total:3"));

        // The long text: the grid shows its first 250 characters, the query still holds it whole.
        const int description = model.columnOf("cxGrid1DBTableView1DESCRICAO");
        // Row 2 is the last of the three, the REQUISIÇÃO with the long text; query.last() below
        // moves to the same record.
        const QString shown = model.data(model.index(2, description)).toString();
        QCOMPARE(shown, longErrorText().left(250));
        query.last();
        QCOMPARE(query.fieldByName("DESCRICAO_ERRO")->asString(), longErrorText());
        QCOMPARE(model.data(model.index(2, model.columnOf("cxGrid1DBTableView1DATA"))).toString(), QString("14/01/2026"));
    }

    void reopeningTheQueryRefreshesTheList()
    {
        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        db->exec("DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE CODIGO_EMPRESA = 2");
        // The footer follows the reopened query: 3 rows less the one of company 2 give 2, and an
        // empty result still reads "Total:0" rather than blank.
        screen->Q_Inconsistencia->close();
        screen->Q_Inconsistencia->open();
        QCOMPARE(screen->cxGrid1->footerText(), QString("Total:2"));
        db->exec("DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
        screen->Q_Inconsistencia->close();
        screen->Q_Inconsistencia->open();
        QVERIFY(screen->Q_Inconsistencia->isEmpty());
        QCOMPARE(screen->cxGrid1->footerText(), QString("Total:0"));
    }

    void footerCountsTheRowsWithThousandsGrouping()
    {
        db->session().begin();
        // 1231 rows plus the 3 from init() make 1234, just enough to need the thousands separator:
        // "Total:1.234".
        for (int key = 1; key <= 1231; ++key) {
            addInconsistency(3, "15/01/2026", key, "NOTA FISCAL", "NF", QStringLiteral("ORA-20100: CTB_ONLINE"));
        }
        db->session().commit();
        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        QCOMPARE(screen->cxGrid1->footerText(), QString("Total:1.234"));
    }

    void screenHasSystemMenuMinimiseAndMaximiseIcons()
    {
        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        const Qt::WindowFlags flags = screen->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));

        // The error dialog shows it modally and relies on Esc to close it.
        screen->showModeless();
        // focusWidget() is null while no window of the application is active, and keyClick needs a
        // widget. Esc goes to the focused grid, so the test also shows that the grid does not keep
        // the key from closing the screen.
        QApplication::setActiveWindow(screen.get());
        screen->cxGrid1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!screen->isVisible());
    }

    // Zero and negative company codes both stand for all companies. A real one appears in
    // capitals, accents included: "Indústria Ávila Ltda" becomes "INDÚSTRIA ÁVILA LTDA".
    void companyAndPeriodLines_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<double>("clockOffset");
        QTest::addColumn<QString>("companyLine");

        QTest::newRow("current company") << 1 << 0.0 << "INDÚSTRIA ÁVILA LTDA";
        QTest::newRow("no company") << 0 << 0.0 << "<Todas>";
        // The shifted clock shows that the period comes from the server's date and not this
        // machine's: on 10/03/2026 the line must read "12/03/2026 a 12/03/2026".
        QTest::newRow("negative company, server two days ahead") << -1 << 2.0 << "<Todas>";
    }

    void companyAndPeriodLines()
    {
        QFETCH(int, company);
        QFETCH(double, clockOffset);
        QFETCH(QString, companyLine);
        setCompany(company);
        // Company and clock are set before the form is made, because its two lines are compared
        // straight after.
        db->session().setClockOffset(clockOffset);

        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        const QString day = serverDay(clockOffset);
        QCOMPARE(screen->sEmpresaContabil, companyLine);
        QCOMPARE(screen->sPeriodoContabil, day + " a " + day);

        const QString pdf = output.filePath(QStringLiteral("empresa.pdf"));
        screen->ExportaPdf(pdf);
        const QString text = pdfText(pdf);
        // The company line is escaped to match literally, while `\s+` absorbs whatever padding the
        // layout puts after the label.
        QVERIFY2(text.contains(QRegularExpression("Empresa:\\s+" + QRegularExpression::escape(companyLine))),
                 qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression("Período:\\s+" + QRegularExpression::escape(day + " a " + day))),
                 qPrintable(text));
    }

    void printedReportHoldsTheWholeErrorText()
    {
        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        const QString pdf = artifactPath(QStringLiteral("accounting_report.pdf"));
        screen->ExportaPdf(pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");

        for (const char *expected : {"Relação Inconsistências Contabilização", "Empresa:", "Período:", "Chave",
                                     "Espécie", "Documento", "Descrição", "Korva - Sistemas Corporativos - RB",
                                     "Emissão:", "Pag.:", "INDÚSTRIA ÁVILA LTDA", "NOTA FISCAL", "NF 55.120",
                                     "10452", "12/01/2026", "DEVOLUÇÃO"}) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        }
        // The description wraps in its column, so only the squeezed texts can match. The match
        // must be unbroken: text of another column printed beside a continuation line would make
        // it fail.
        QVERIFY2(squeezed(text).contains(squeezed(longErrorText())), qPrintable(text));
        QVERIFY(text.contains(QDate::currentDate().toString("dd/MM/yyyy")));
    }

    void imprimeButtonPrintsThroughThePrintDialog()
    {
        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        QCOMPARE(screen->B_Imprime->text(), QString("&Imprime"));
        QCOMPARE(screen->B_Imprime->toolTip(), QString("Imprimir o relatório"));
        const QList<QAction *> tools = screen->ToolBar1->actions();
        // Position of a widget among the toolbar's actions, or -1 if it is not there. The divider
        // is itself an action and is looked up directly.
        auto indexOfWidget = [&](QWidget *widget) {
            for (int i = 0; i < tools.size(); ++i) {
                if (screen->ToolBar1->widgetForAction(tools[i]) == widget) {
                    return i;
                }
            }
            return -1;
        };
        const int exit = indexOfWidget(screen->B_Sair);
        const int divider = tools.indexOf(screen->ToolButton1);
        const int print = indexOfWidget(screen->B_Imprime);
        QVERIFY(screen->ToolButton1->isSeparator());
        // Checking `exit` against 0 is enough for all three: a missing divider or print button
        // would be -1 and break the ascending order.
        QVERIFY2(exit >= 0 && exit < divider && divider < print, qPrintable(QString("%1 %2 %3").arg(exit).arg(divider).arg(print)));

        const QString pdf = output.filePath(QStringLiteral("impresso.pdf"));
        ScriptedDialogs dialogs;
        // Registered before the click, since the modal dialog holds up the click until something
        // closes it. The handler redirects the dialog's printer to a PDF file, so no real printer
        // is needed, and then accepts.
        dialogs.onModal([&](QDialog &dialog) {
            auto &printDialog = static_cast<QPrintDialog &>(dialog);
            printDialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            printDialog.printer()->setOutputFileName(pdf);
            printDialog.done(QDialog::Accepted);
        });
        screen->showModeless();
        QTest::mouseClick(screen->B_Imprime, Qt::LeftButton);

        QCOMPARE(dialogs.modalWindows().size(), 1);
        QCOMPARE(dialogs.unexpected(), QStringList());
        QVERIFY(pdfText(pdf).contains("Relação Inconsistências Contabilização"));
    }

    void previewShowsTheReport()
    {
        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        ScriptedDialogs dialogs;
        QImage shot;
        dialogs.onModal([&](QDialog &dialog) {
            QVERIFY(qobject_cast<QPrintPreviewDialog *>(&dialog));
            dialog.resize(900, 700);
            // Taken while the preview is still open and after the resize, so the picture has a
            // fixed size; reject() then lets Visualiza() return.
            shot = dialog.grab().toImage();
            dialog.reject();
        });
        screen->Visualiza();
        QCOMPARE(dialogs.unexpected(), QStringList());
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(artifactPath(QStringLiteral("accounting_preview.png"))));
    }

    // Checks only that a picture can be taken and saved; its content is left for a person to look
    // at.
    void screenshotOfTheScreen()
    {
        Screen screen = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        screen->resize(1000, 400);
        screen->showModeless();
        QVERIFY(screen->grab().toImage().save(artifactPath(QStringLiteral("accounting_screen.png"))));
    }
};

QTEST_MAIN(AccountingScreenTest)
#include "accountingscreentest.moc"
