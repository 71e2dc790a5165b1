// The multi-select search of report filters: the active filter, ticking, the answers and the
// reset of the call's parameters.
#include "lookupfixture.h"

#include <lookup/lookuppesquisaglobal5report.h>

#include <toolkit/db/datasource.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uitesting.h>
#include <toolkit/ui/uiwait.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

#include <functional>

using tk::testing::ScriptedDialogs;

namespace {

// The constant 0 in front gives the tick column, with every row starting unticked. ATIVO comes
// last and feeds the active filter.
const QString kComSelecao = QStringLiteral("SELECT 0 SEL, CODIGO \"Código\", NOME \"Nome\", ATIVO "
                                           "FROM KORVA_GER.TESTE_CLIENTE ORDER BY CODIGO");
// The same rows without the tick column, for calls that answer with a single row.
const QString kSemSelecao = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\", ATIVO "
                                           "FROM KORVA_GER.TESTE_CLIENTE ORDER BY CODIGO");

QStringList comboEntries(const QComboBox *combo)
{
    // Keeps the order of the entries, so a comparison covers both which entries are offered and
    // where they stand.
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    return entries;
}

// Ticks a row's check box as a click on it does.
void tick(TF_PesquisaGlobal5Report &dialog, int row, bool ticked)
{
    // Column 0 holds the check boxes. The row counts from 0 in the order the query returned them.
    const QModelIndex index = dialog.cxGrid1->groupingModel()->indexOfSourceRow(row, 0);
    QVERIFY(dialog.cxGrid1->groupingModel()->setData(index, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

bool isDefault(const TParametrosPesquisa &p)
{
    // These are the values a new form starts with and Open has to leave behind, so that one call's
    // settings never reach the next. Columns count from 1: with the statements above, result field
    // 1 is the code and default field 2 the name. Operator 3 is "Contendo", and operator 1 is
    // "Iniciado".
    return p.Sql.isEmpty() && p.ResultField.toInt() == 1 && p.DefaultField.toInt() == 2
           && p.DefaultOperator.toInt() == 3 && p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch
           && !p.utilizaMultiplasSelecao;
}

}  // namespace

// A typical test fills parametrosPesquisa, registers a handler that works the dialog, and then
// calls Open, which blocks until the dialog closes. Open's answer has two empty forms that must
// stay apart: no value at all when the user cancels, and an empty list when OK is clicked with
// nothing ticked.
class LookupReportTest : public QObject
{
    Q_OBJECT

private slots:
    void activeColumnFoundByNameFiltersActiveRows()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        QVERIFY(isDefault(dialog->parametrosPesquisa));
        dialog->parametrosPesquisa.Sql = kSemSelecao;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            // The active panel appears although nomeCampoAtivo was left empty: the field is found
            // in the result by its name.
            QVERIFY(!dialog->pnlAtivo->isHidden());
            QVERIFY(dialog->pnlMultiplasSelecao->isHidden());
            // The search starts with active rows only.
            QVERIFY(dialog->chkAtivos->isChecked());
            QVERIFY(!dialog->chkInativos->isChecked());
            QCOMPARE(QApplication::focusWidget(), dialog->Word_Search);
            // The caller's statement becomes the subquery T, because a quoted alias such as "Nome"
            // can be used in a WHERE only from outside the SELECT that defines it. The condition
            // on the flag is the last line.
            QCOMPARE(dialog->Query->sql(),
                     QStringList({"SELECT T.*  FROM (", kSemSelecao, ") T ", "/* Clausula WHERE */",
                                  "WHERE Upper(\"Nome\") LIKE :PVALOR", "/* Clausula ORDER BY */", "AND ATIVO = 1"}));
            // Codes 3 and 5 are the inactive rows and are left out.
            QCOMPARE(columnTexts(*dialog->Query, "Código"), QStringList({"1", "2", "4", "6", "7"}));
            // The active flag is not offered as a column to search in.
            QCOMPARE(comboEntries(dialog->ComboBox1), QStringList({"Código", "Nome"}));
            QCOMPARE(dialog->ComboBox1->currentText(), QStringLiteral("Nome"));
            QCOMPARE(dialog->ComboBox2->currentText(), QStringLiteral("Contendo"));
            // Without multiple selection the fields start at the first data column; the active
            // flag, the statement's last column, is bound but hidden.
            QCOMPARE(dialog->colunaDoCampo("Código"), 1);
            QCOMPARE(dialog->colunaDoCampo("ATIVO"), 3);
            // Column 0 is the place of the check boxes. It exists without multiple selection too,
            // but hidden, which is why the first data column is number 1.
            QVERIFY(!dialog->colunaVisivel(0));
            QVERIFY(dialog->colunaVisivel(1));
            QVERIFY(dialog->colunaVisivel(2));
            QVERIFY(!dialog->colunaVisivel(3));
            saveScreenshot(window, QStringLiteral("lookup_pesquisaglobal5report.png"));
            // Record numbers start at 1, so the second of the rows 1, 2, 4, 6, 7 is code 2.
            dialog->Query->setRecNo(2);
            press(dialog->cxGrid1DBTableView1, Qt::Key_Return);
        });
        // The answer is a list even without multiple selection, holding the one chosen value as
        // text.
        QCOMPARE(dialog->Open(), std::optional<QStringList>(QStringList({"2"})));
        QVERIFY(isDefault(dialog->parametrosPesquisa));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void activeFilterChoicesAndRowColours()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        dialog->parametrosPesquisa.Sql = kSemSelecao;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            // Both ticked: no condition on the flag, inactive rows in red.
            QTest::mouseClick(dialog->chkInativos, Qt::LeftButton);
            // The flag's line stays in the statement but is blank, so the last line can be read in
            // each of the three states.
            QCOMPARE(dialog->Query->sql().last(), QString());
            QCOMPARE(columnTexts(*dialog->Query, "Código"), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
            dialog->Query->first();
            // Rows count from 0 here. The focused row has its own colours, row 1 is the active
            // code 2 in black, and row 2 is the inactive code 3 in red.
            const auto focused = dialog->coresDaLinha(0);
            QCOMPARE(focused.fundo, QColor(10, 36, 106));
            QCOMPARE(focused.texto, QColor(Qt::white));
            QCOMPARE(dialog->coresDaLinha(1).texto, QColor(Qt::black));
            QCOMPARE(dialog->coresDaLinha(2).texto, QColor(Qt::red));

            // Only inactive ones.
            QTest::mouseClick(dialog->chkAtivos, Qt::LeftButton);
            QCOMPARE(dialog->Query->sql().last(), QStringLiteral("AND ATIVO = 0"));
            QCOMPARE(columnTexts(*dialog->Query, "Código"), QStringList({"3", "5"}));

            // Neither: the message, and the rows stay.
            QTest::mouseClick(dialog->chkInativos, Qt::LeftButton);
            // Unticking the last box does not run the query again: the two inactive rows of the
            // previous choice are still listed.
            QCOMPARE(columnTexts(*dialog->Query, "Código"), QStringList({"3", "5"}));
            press(dialog->cxGrid1DBTableView1, Qt::Key_Escape);
        });
        QVERIFY(!dialog->Open().has_value());
        // The message came up while Open was running, so its text can be compared after Open has
        // returned.
        QCOMPARE(dialogs.messageTexts(), QStringList({"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"}));
        QCOMPARE(dialogs.messages().first().type, tk::MsgType::Information);
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void withoutActiveColumnEveryRowIsBlack()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        // Four columns and no ATIVO: enough to pass the limit of three for sharing the width, and
        // nothing to filter by.
        dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\", CIDADE \"Cidade\", "
                                                        "CODIGO * 10 \"Dez\" FROM KORVA_GER.TESTE_CLIENTE");
        dialog->parametrosPesquisa.DefaultOperator = 1;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(dialog->pnlAtivo->isHidden());
            // All seven rows are read, the two inactive ones among them.
            QCOMPARE(dialog->Query->fetchedCount(), 7);
            // Without the flag in the result no row can be told to be inactive, so none is red.
            QCOMPARE(dialog->coresDaLinha(2).texto, QColor(Qt::black));
            QCOMPARE(dialog->ComboBox2->currentText(), QStringLiteral("Iniciado"));
            // More than three columns: sized to their contents.
            QCOMPARE(dialog->cxGrid1DBTableView1->header()->sectionResizeMode(1), QHeaderView::Interactive);
            window.close();
        });
        // Closing the window counts as a cancel.
        QVERIFY(!dialog->Open().has_value());
    }

    // The active filter needs a field ATIVO in the result; "ATIVO" elsewhere in the statement
    // (another column's name, a condition) offers no filter and lists every row it reads.
    void activeFilterOnlyForAFieldNamedAtivo_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("a column whose name holds ATIVO")
            << "SELECT CODIGO \"Código\", NOME \"Nome\", CIDADE CIDADE_NATIVO FROM KORVA_GER.TESTE_CLIENTE" << false
            << QStringList({"1", "2", "3", "4", "5", "6", "7"});
        // A filter added here would name ATIVO outside the subquery, which gives out only the code
        // and the name. Rows 3 and 5 come from the statement's own condition.
        QTest::newRow("the flag in the condition only")
            << "SELECT CODIGO \"Código\", NOME \"Nome\" FROM KORVA_GER.TESTE_CLIENTE WHERE ATIVO = 0" << false
            << QStringList({"3", "5"});
        QTest::newRow("the flag a field of the result") << kSemSelecao << true << QStringList({"1", "2", "4", "6", "7"});
    }

    void activeFilterOnlyForAFieldNamedAtivo()
    {
        QFETCH(QString, sql);
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        dialog->parametrosPesquisa.Sql = sql;
        dialog->parametrosPesquisa.DefaultOperator = 1;
        // The findings are stored and compared after Open. A failed check inside the handler would
        // return from it before window.close() is reached.
        bool filtered = false;
        QStringList codes;
        dialogs.onModal([&](QDialog &window) {
            filtered = !dialog->pnlAtivo->isHidden();
            codes = columnTexts(*dialog->Query, QStringLiteral("Código"));
            window.close();
        });
        QVERIFY(!dialog->Open().has_value());
        // One modal window shows that the dialog really opened and the handler filled the two
        // variables.
        QCOMPARE(dialogs.modalWindows().size(), 1);
        QTEST(filtered, "filtered");
        QTEST(codes, "codes");
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void multipleSelectionAnswers_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QStringList>("answer");
        // The row current at OK: a tick makes its row current; bulk ticking returns to it.
        QTest::addColumn<int>("current");
        // Unlike after Cancel, the answer exists and is empty. The current record is the first,
        // numbered 1.
        QTest::newRow("nothing ticked: an empty list") << "" << QStringList() << 1;
        // The listed codes are 1, 2, 4, 6, 7, so rows 0 and 3 are codes 1 and 6. The last tick
        // leaves record 4 current, which is row 3 counted from 1.
        QTest::newRow("two rows ticked") << "tick0 tick3" << QStringList({"1", "6"}) << 4;
        QTest::newRow("tick and untick") << "tick0 untick0" << QStringList() << 1;
        // Select all takes the rows listed. The inactive codes 3 and 5 are filtered out and do not
        // get into the answer.
        QTest::newRow("select all") << "all" << QStringList({"1", "2", "4", "6", "7"}) << 1;
        QTest::newRow("select all then none") << "all none" << QStringList() << 1;
        // Row 1 is code 2. Inverting drops it and takes the other four, and the cursor goes back
        // to record 2.
        QTest::newRow("invert a tick") << "tick1 invert" << QStringList({"1", "4", "6", "7"}) << 2;
        // Row 2 is code 4. The double click ticks it and closes the dialog, so the answer joins it
        // to the earlier tick on code 1.
        QTest::newRow("double click ticks and answers") << "tick0 dbl2" << QStringList({"1", "4"}) << 3;
        // Cancelled in the wait window, a bulk action leaves every tick as it was.
        QTest::newRow("select all, cancelled") << "tick1 cancel all" << QStringList({"2"}) << 2;
        QTest::newRow("invert, cancelled") << "tick1 tick3 cancel invert" << QStringList({"2", "6"}) << 4;
    }

    void multipleSelectionAnswers()
    {
        QFETCH(QString, actions);
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        dialog->parametrosPesquisa.Sql = kComSelecao;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            QVERIFY(!dialog->pnlMultiplasSelecao->isHidden());
            QCOMPARE(comboEntries(dialog->ComboBox1), QStringList({"Código", "Nome"}));
            QCOMPARE(dialog->colunaDoCampo("SEL"), 0);
            QVERIFY(dialog->colunaVisivel(0));
            QCOMPARE(dialog->cxGrid1->dataModel()->headerData(0, Qt::Horizontal).toString(), QString());
            bool closed = false;
            // The first data row has no actions. Skipping empty parts makes the loop run zero
            // times for it instead of once with an empty word.
            for (const QString &action : actions.split(' ', Qt::SkipEmptyParts)) {
                if (action == "cancel") {
                    // The wait window of the next action comes at its first row; Cancelar is
                    // clicked once the loop lets events through.
                    tk::setWaitWindowDelay(0);
                    QTimer::singleShot(0, [] {
                        // The test holds no pointer to the wait window, so it looks through the
                        // top-level windows by object name. The visibility check passes over one
                        // that is hidden.
                        for (QWidget *w : QApplication::topLevelWidgets()) {
                            if (w->objectName() == QLatin1String("F_Aguarde") && w->isVisible()) {
                                if (auto *b = w->findChild<QAbstractButton *>(QStringLiteral("B_Cancelar"))) {
                                    b->click();
                                }
                            }
                        }
                    });
                } else if (action.startsWith("tick")) {
                    tick(*dialog, action.mid(4).toInt(), true);
                } else if (action.startsWith("untick")) {
                    tick(*dialog, action.mid(6).toInt(), false);
                } else if (action == "all") {
                    dialog->b_SelecionarTodos->click();
                } else if (action == "none") {
                    dialog->b_DesmarcarTodos->click();
                } else if (action == "invert") {
                    dialog->b_InverterSelecao->click();
                } else if (action.startsWith("dbl")) {
                    QTreeView *view = dialog->cxGrid1DBTableView1;
                    // Column 2 is the name, a cell away from the check box, so the click tests the
                    // double click on a row and not the box itself.
                    const QModelIndex cell = dialog->cxGrid1->groupingModel()->indexOfSourceRow(action.mid(3).toInt(), 2);
                    // visualRect gives a position within the viewport, so the click has to go to
                    // the viewport and not to the view.
                    doubleClick(view->viewport(), view->visualRect(cell).center());
                    closed = true;
                }
            }
            // The delay is set outside the dialog. Left at zero by a cancel action, it would carry
            // over to the next data row.
            tk::setWaitWindowDelay(-1);
            // The record number is read before OK is clicked, while the query is certainly still
            // open for the dialog.
            QTEST(dialog->Query->recNo(), "current");
            if (!closed) {
                dialog->B_OK->click();
            }
            // Both ways of answering, OK and the double click, have to close the window by
            // themselves.
            QVERIFY(!window.isVisible());
        });
        const std::optional<QStringList> answer = dialog->Open();
        // Checked before the list is compared, since an empty list is a valid answer here and must
        // not be confused with a cancel.
        QVERIFY(answer.has_value());
        QTEST(*answer, "answer");
        QVERIFY(isDefault(dialog->parametrosPesquisa));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // Three data columns or fewer share the grid's width; the tick column beside them stays
    // as narrow as its box.
    void fewColumnsShareTheWidthBesideANarrowTickColumn()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        dialog->parametrosPesquisa.Sql = kComSelecao;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            QTreeView *view = dialog->cxGrid1DBTableView1;
            const QHeaderView *header = view->header();
            const int tick = header->sectionSize(0);
            // The lower limit is the width of a check box in the current style, so the box is
            // never cut off.
            QVERIFY(tick >= view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view));
            // The upper limit: the tick column has to take less than a sixth of the visible width.
            QVERIFY2(tick * 6 < view->viewport()->width(), qPrintable(QString::number(tick)));
            QList<int> data;
            int total = tick;
            for (int c = 1; c < header->count(); ++c) {
                if (!header->isSectionHidden(c)) {
                    data << header->sectionSize(c);
                    total += header->sectionSize(c);
                }
            }
            // The hidden active flag is skipped above, so the code and the name are what remains.
            QCOMPARE(data.size(), 2);
            // An odd number of pixels cannot be halved: 401 would split into 200 and 201, so a
            // difference of one is accepted.
            QVERIFY(std::abs(data[0] - data[1]) <= 1);
            // Together with the tick column the two fill the grid, give or take two pixels.
            QVERIFY(std::abs(total - view->viewport()->width()) <= 2);
            window.close();
        });
        QVERIFY(!dialog->Open().has_value());
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void multipleSelectionOneRowIsTheAnswerUnticked()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        dialog->parametrosPesquisa.Sql = kComSelecao;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        // Asks for the second column, so the answer is the name and not the code.
        dialog->parametrosPesquisa.ResultField = 2;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            type(dialog->Word_Search, QStringLiteral("o'brien"));
            // The text matches one row whatever its case, and the quote in it is part of the
            // value. One row found is answer enough: the dialog closes without a tick or a click
            // on OK.
            press(dialog->Word_Search, Qt::Key_Return);
            QVERIFY(!window.isVisible());
        });
        QCOMPARE(dialog->Open(), std::optional<QStringList>(QStringList({"O'Brien Ltda"})));

        // A first search that finds one row answers at once, without showing the dialog.
        dialog->parametrosPesquisa.Sql = kComSelecao;
        // The previous Open reset the parameters, so they are set again. ResultField is left alone
        // and is back at 1, which is why the second answer is a code.
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        // The text is entered before Open, which has to keep it and use it for the first search.
        type(dialog->Word_Search, QStringLiteral("padaria"));
        QCOMPARE(dialog->Open(), std::optional<QStringList>(QStringList({"4"})));
        // The count is still one, from the first call: the second answered without opening a
        // window.
        QCOMPARE(dialogs.modalWindows().size(), 1);
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void cancelAfterTickingAnswersNothing()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        dialog->parametrosPesquisa.Sql = kComSelecao;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        // Names the active field outright instead of leaving it to be found, so the reset of this
        // parameter is tested too.
        dialog->parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        dialogs.onModal([&](QDialog &window) {
            dialog->b_SelecionarTodos->click();
            dialog->B_Cancela->click();
        });
        QVERIFY(!dialog->Open().has_value());
        QVERIFY(isDefault(dialog->parametrosPesquisa));
        // Once Open has returned, the query is closed and keeps no rows from the cancelled call.
        QVERIFY(!dialog->Query->isActive());
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void failuresAreSwallowed()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        QStringList uncaught;
        // Collects any error that would escape to the application, so that the test can show there
        // was none.
        const tk::UncaughtHandler previous =
            tk::setUncaughtHandler([&](std::exception_ptr error) { uncaught << tk::exceptionText(error); });
        auto dialog = tk::makeForm<TF_PesquisaGlobal5Report>();
        // Neither the column nor the table exists, so the query fails when it is opened.
        dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT NADA FROM KORVA_GER.NAO_EXISTE");
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        // A failing statement gives the same answer as a cancel, so a caller cannot tell the two
        // apart.
        QVERIFY(!dialog->Open().has_value());
        // The collecting handler writes to a local list by reference, so the earlier handler is
        // put back while that list still exists.
        tk::setUncaughtHandler(previous);
        QVERIFY(isDefault(dialog->parametrosPesquisa));
        QVERIFY(uncaught.isEmpty());
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(dialogs.modalWindows().isEmpty());
    }
};

QTEST_MAIN(LookupReportTest)
#include "lookupreporttest.moc"
