// The three single-pick search dialogs driven as the user drives them: typing, F3, Enter, Esc,
// double clicks and title clicks over a small customer table.
#include "lookupfixture.h"

#include <lookup/lookuppesquisaglobal.h>
#include <lookup/lookuppesquisaglobal2.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <lookup/lookupgridform.h>

#include <framework/clausula.h>
#include <toolkit/db/datasource.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uitesting.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <exception>

using tk::testing::ScriptedDialogs;

namespace {

// The quoted aliases are what the dialogs list and sort by, and their places count from 1: Código
// 1, Nome 2, Cidade 3. The whole statement is one string, so it shows up as a single entry in the
// expected SQL lists below.
const QString kClientes = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\", CIDADE \"Cidade\" "
                                         "FROM KORVA_GER.TESTE_CLIENTE");

// Catches what reaches the application's error handler during a test.
struct CapturedErrors
{
    // The handler captures this, so the object has to stay where it was built and outlive every
    // call to the handler. The handler it replaces is kept for the destructor.
    CapturedErrors()
    {
        previous = tk::setUncaughtHandler([this](std::exception_ptr error) { texts << tk::exceptionText(error); });
    }
    // Puts the earlier handler back, so a later test's error does not reach a destroyed object.
    ~CapturedErrors() { tk::setUncaughtHandler(previous); }
    QStringList texts;
    tk::UncaughtHandler previous;
};

}  // namespace

// Each test builds its own LookupFixture before its dialogs, and locals are destroyed in reverse
// order, so the forms go before the database they query. Open blocks while its window is shown, so
// the steps for a window are registered with onModal first and run from inside Open. What a test
// needs after the window has closed is copied into locals there.
class LookupDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // With an order column given, the statement is wrapped between marker comments, ORDER BY is
    // added under its marker, and the column, condition and focus are already set when the window
    // shows.
    void grid5OpensWrappedWithOrderAndPreselections()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5>();
        QStringList lines;
        dialogs.onModal([&](QDialog &window) {
            // A failing QVERIFY or QCOMPARE in here returns from the lambda only, so the steps
            // after it, closing the window included, are skipped while the test function itself
            // goes on.
            QVERIFY(activate(window));
            lines = dialog->Query->sql();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Pesquisa "));
            QCOMPARE(dialog->ComboBox1->currentText(), QStringLiteral("Nome"));
            QCOMPARE(dialog->ComboBox2->currentText(), QStringLiteral("Contendo"));
            QCOMPARE(QApplication::focusWidget(), dialog->Word_Search);
            QVERIFY(!dialog->B_Localiza->isEnabled());
            QVERIFY(dialog->Pesquisar1->isEnabled());
            // Upper-case C sorts before ç, so ACAO MODELO precedes Ação Social although its code
            // is 5.
            QCOMPARE(columnTexts(*dialog->Query, "Nome").first(), QStringLiteral("ACAO MODELO"));
            saveScreenshot(window, QStringLiteral("lookup_pesquisaglobal5.png"));
            press(dialog->DBGrid1, Qt::Key_Escape);
        });
        // The numbers are the result column, the column preselected in ComboBox1 and the condition
        // preselected in ComboBox2, all counted from 1. Here 1, 2, 3 mean: return Código, search
        // in Nome, with Contendo.
        const tk::Variant result = dialog->Open(kClientes, 1, 2, 3, pgWordSearch, QStringLiteral("Nome"));
        QVERIFY(result.isNull());
        QCOMPARE(lines, QStringList({"SELECT * FROM (", kClientes, ")", "/* Clausula WHERE */",
                                     "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
        // Open leaves the query closed, which is why the SQL was copied while the window was up.
        QVERIFY(!dialog->Query->isActive());
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // Each row names one way out of the dialog; Qt runs the test below once per row.
    void cancelReturnsNull_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Esc in the search text") << "esc";
        QTest::newRow("window closed") << "close";
    }

    void cancelReturnsNull()
    {
        QFETCH(QString, how);
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto grid2 = tk::makeForm<TF_PesquisaGlobal2>();
        auto grid5 = tk::makeForm<TF_PesquisaGlobal5>();
        // Both forms are handled through their common base, so one set of steps serves them. The
        // casts give the braced list a single element type, without which the loop would not
        // compile.
        for (lookup::ColumnSearchForm *dialog : {static_cast<lookup::ColumnSearchForm *>(grid2.get()),
                                                 static_cast<lookup::ColumnSearchForm *>(grid5.get())}) {
            // The pointer is captured by value because the loop variable is gone by the time Open
            // runs these steps. The two registrations are used up in order, one per window, so
            // grid2 has to be opened first.
            dialogs.onModal([&, dialog](QDialog &window) {
                QVERIFY(activate(window));
                if (how == "button") {
                    dialog->B_Cancela->click();
                } else if (how == "esc") {
                    press(dialog->Word_Search, Qt::Key_Escape);
                } else {
                    window.close();
                }
            });
        }
        // This form's condition list is numbered differently: 1 preselects Contendo here, while
        // the other form needs 3. It also takes no order column.
        QVERIFY(grid2->Open(kClientes, 1, 2, 1, pgWordSearch).isNull());
        QVERIFY(grid5->Open(kClientes, 1, 2, 3, pgWordSearch, QString()).isNull());
        QCOMPARE(dialogs.modalWindows(), QStringList({"F_PesquisaGlobal2", "F_PesquisaGlobal5"}));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // A search that leaves exactly one row counts as the choice: the window closes by itself and
    // Open returns that row's result column, with no OK pressed.
    void grid5OneRowFoundChoosesAndCloses()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5>();
        QStringList lines;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            // Lower-case text finds 'Padaria Pão Quente', code 4, because the condition compares
            // in upper case.
            type(dialog->Word_Search, QStringLiteral("padaria"));
            QVERIFY(dialog->B_Localiza->isEnabled());
            // The key goes to the grid, outside the search panel, so this also shows that F3 works
            // away from the search text.
            press(dialog->DBGrid1, Qt::Key_F3);
            lines = dialog->Query->sql();
            QVERIFY(!window.isVisible());
        });
        const tk::Variant result = dialog->Open(kClientes, 1, 2, 3, pgWordSearch, QString());
        QCOMPARE(result.toInt(), 4);
        // The condition goes in under the WHERE marker, with the value as parameter PVALOR. The
        // order argument was empty, so nothing follows the ORDER BY marker.
        QCOMPARE(lines, QStringList({"SELECT * FROM (", kClientes, ")", "/* Clausula WHERE */",
                                     "WHERE Upper(\"Nome\") LIKE :PVALOR", "/* Clausula ORDER BY */"}));

        // The text (and so the button's state) carries over to the next use.
        dialogs.onModal([&](QDialog &window) {
            QCOMPARE(dialog->Word_Search->text(), QStringLiteral("padaria"));
            QVERIFY(dialog->B_Localiza->isEnabled());
            window.close();
        });
        dialog->Open(kClientes, 1, 2, 3, pgWordSearch, QString());
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // Focus after a search depends on the number of rows: with several it stays in the search
    // text, with none it goes to the grid.
    void grid5SeveralRowsKeepFirstAndFocus()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5>();
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            type(dialog->Word_Search, QStringLiteral("bri"));
            press(dialog->Word_Search, Qt::Key_Return);
            QVERIFY(window.isVisible());
            QCOMPARE(dialog->Query->recNo(), 1);
            // No order was asked for, and the rows come as they were inserted: code 2, then code
            // 7.
            QCOMPARE(columnTexts(*dialog->Query, "Nome"), QStringList({"O'Brien Ltda", "Brienz Comércio"}));
            dialog->Query->first();
            QCOMPARE(QApplication::focusWidget(), dialog->Word_Search);

            // Nothing found: Enter moves on to the (empty) grid.
            type(dialog->Word_Search, QStringLiteral("nada disso"));
            press(dialog->Word_Search, Qt::Key_Return);
            QVERIFY(dialog->Query->isEmpty());
            QCOMPARE(QApplication::focusWidget(), dialog->DBGrid1);

            // The empty result has no row to choose, so the search is repeated to make code 2 the
            // current row again.
            type(dialog->Word_Search, QStringLiteral("bri"));
            press(dialog->Word_Search, Qt::Key_Return);
            // Enter in the grid is OK: the first row is chosen.
            press(dialog->DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(dialog->Open(kClientes, 1, 2, 3, pgWordSearch, QString()).toInt(), 2);
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // The same key means different things by control: Enter searches from the search text but is
    // OK from the column list, where the form's own menu answers.
    void nearestMenuWinsForEnter()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5>();
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            QCOMPARE(dialog->shortcutAction(dialog->Word_Search, QKeySequence(Qt::Key_Return)), dialog->Localizar1);
            QCOMPARE(dialog->shortcutAction(dialog->ComboBox1, QKeySequence(Qt::Key_Return)), dialog->OK1);
            QCOMPARE(dialog->shortcutAction(dialog->ComboBox1, QKeySequence(Qt::Key_F3)), dialog->Pesquisar1);
            // Enter in the column list reaches the form's menu: OK on the current row.
            press(dialog->ComboBox1, Qt::Key_Return);
            QVERIFY(!window.isVisible());
        });
        // Sorted by Código, the current row is code 1, and result column 2 gives its Nome.
        QCOMPARE(dialog->Open(kClientes, 2, 2, 3, pgWordSearch, QStringLiteral("Código")).toString(),
                 QStringLiteral("Ação Social"));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // ROWID stays among the query's fields, so positions still count it, but it is hidden in the
    // grid and missing from the column list.
    void grid5HidesRowidColumn()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5>();
        dialogs.onModal([&](QDialog &window) {
            QCOMPARE(dialog->Query->fieldNames(), QStringList({"Código", "ROWID", "Nome"}));
            // Grid columns count from 0, so ROWID, second in the statement, is column 1.
            QVERIFY(dialog->DBGrid1->isColumnHidden(1));
            QVERIFY(!dialog->DBGrid1->isColumnHidden(0));
            QVERIFY(!dialog->DBGrid1->isColumnHidden(2));
            QStringList entries;
            for (int i = 0; i < dialog->ComboBox1->count(); ++i) {
                entries << dialog->ComboBox1->itemText(i);
            }
            QCOMPARE(entries, QStringList({"Código", "Nome"}));
            // Default column 3 was "Nome" before the ROWID entry went.
            QCOMPARE(dialog->ComboBox1->currentText(), QStringLiteral("Nome"));
            // Still hidden after a search reopens the query.
            type(dialog->Word_Search, QStringLiteral("a"));
            dialog->B_Localiza->click();
            QVERIFY(dialog->DBGrid1->isColumnHidden(1));
            window.close();
        });
        // Column 3 is Nome only when ROWID is counted; the list that is shown has just two
        // entries.
        dialog->Open(QStringLiteral("SELECT CODIGO \"Código\", ROWID, NOME \"Nome\" FROM KORVA_GER.TESTE_CLIENTE"), 1, 3,
                     1, pgWordSearch, QString());
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // In the pgSingle style the search panel is hidden and its menu action disabled, so the grid
    // takes the focus and a double click chooses the row.
    void singleStyleHasNoSearch()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5>();
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            QVERIFY(dialog->Panel1->isHidden());
            QVERIFY(dialog->B_Localiza->isHidden());
            QVERIFY(!dialog->Pesquisar1->isEnabled());
            QCOMPARE(QApplication::focusWidget(), dialog->DBGrid1);
            // Tab and Shift+Tab walk the grid's columns and keep the focus in the grid.
            dialog->DBGrid1->setCurrentIndex(dialog->DBGrid1->model()->index(0, 0));
            QTest::keyClick(dialog->DBGrid1, Qt::Key_Tab);
            QCOMPARE(dialog->DBGrid1->currentIndex().column(), 1);
            QCOMPARE(QApplication::focusWidget(), dialog->DBGrid1);
            QTest::keyClick(dialog->DBGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(dialog->DBGrid1->currentIndex().column(), 0);
            QCOMPARE(QApplication::focusWidget(), dialog->DBGrid1);
            // Row 2 counts from 0, so it is the third row. Sorted by Código that is code 3, the
            // value Open has to return.
            const QRect cell = dialog->DBGrid1->visualRect(dialog->DBGrid1->model()->index(2, 1));
            doubleClick(dialog->DBGrid1->viewport(), cell.center());
            QVERIFY(!window.isVisible());
        });
        QCOMPARE(dialog->Open(kClientes, 1, 1, 1, pgSingle, QStringLiteral("Código")).toInt(), 3);
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // Typed text is data: it finds the rows that contain it and never changes the statement.
    void typedValuesAreBound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("single quote") << "O'Brien" << QStringList({"O'Brien Ltda"});
        QTest::newRow("injection text") << "%' OR 1=1 --" << QStringList({"Fretes %' OR 1=1 -- Brasil"});
        // Only 'Ação Social' may match: case is ignored but accents count, so 'ACAO MODELO' stays
        // out.
        QTest::newRow("accents in Maiúsculas mode") << "AÇÃO" << QStringList({"Ação Social"});
        QTest::newRow("lower-case accents") << "ação" << QStringList({"Ação Social"});
        QTest::newRow("percent sign") << "50%" << QStringList({"Mercado 50% Off"});
    }

    void typedValuesAreBound()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal2>();
        QStringList names;
        QString statement;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            type(dialog->Word_Search, typed);
            press(dialog->Word_Search, Qt::Key_Return);
            // Names and statement are read before the window closes, while the result is still
            // open.
            names = columnTexts(*dialog->Query, "Nome");
            statement = dialog->Query->sqlText();
            window.close();
        });
        dialog->Open(kClientes, 1, 2, 1, pgWordSearch);
        QCOMPARE(names, found);
        // The typed text may appear only in the parameter's value, never in the SQL itself.
        QVERIFY(!statement.contains(typed));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // Unlike the other grid dialog, this one stays open when a search finds a single row, and
    // moves the focus to the grid.
    void grid2OneRowStaysOpenAndTitleClickKeepsCondition()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal2>();
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            QCOMPARE(QApplication::focusWidget(), dialog->Word_Search);
            QCOMPARE(dialog->ComboBox2->currentText(), QStringLiteral("Contendo"));
            type(dialog->Word_Search, QStringLiteral("padaria"));
            press(dialog->ComboBox2, Qt::Key_Return);  // the panel's menu: search, then the grid
            QVERIFY(window.isVisible());
            QCOMPARE(dialog->Query->recordCount(), 1);
            QCOMPARE(QApplication::focusWidget(), dialog->DBGrid1);

            // A new search replaces the condition; a title click keeps it and sorts ascending.
            dialog->ComboBox1->setCurrentText(QStringLiteral("Cidade"));
            dialog->ComboBox2->setCurrentText(QStringLiteral("Contendo"));
            // With this mode the column is compared without Upper, as the WHERE line below shows,
            // so only cities with a lower-case a match: São Paulo, Curitiba, Natal and Manaus.
            dialog->RadioIdentico->setChecked(true);
            type(dialog->Word_Search, QStringLiteral("a"));
            dialog->B_Pesquisa->click();
            clickTitle(dialog->DBGrid1->horizontalHeader(), 1);
            QCOMPARE(dialog->Query->sql(),
                     QStringList({"SELECT * FROM (", kClientes, ")", "/* Clausula WHERE */",
                                  "WHERE \"Cidade\" LIKE :PVALOR", "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
            QCOMPARE(columnTexts(*dialog->Query, "Nome"), QStringList({"ACAO MODELO", "Ação Social", "Brienz Comércio", "O'Brien Ltda"}));
            // A second click on the same title leaves the order ascending; this dialog does not
            // toggle.
            clickTitle(dialog->DBGrid1->horizontalHeader(), 1);
            QCOMPARE(dialog->Query->sql().last(), QStringLiteral("ORDER BY \"Nome\""));
            // The last row by Nome is O'Brien Ltda, so OK returns its third column, Curitiba.
            dialog->Query->last();
            dialog->B_OK->click();
        });
        QCOMPARE(dialog->Open(kClientes, 3, 2, 1, pgWordSearch).toString(), QStringLiteral("Curitiba"));
        // Case mode and text carry over.
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(dialog->RadioIdentico->isChecked());
            QCOMPARE(dialog->Word_Search->text(), QStringLiteral("a"));
            window.close();
        });
        dialog->Open(kClientes, 1, 2, 1, pgWordSearch);
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // A statement the database refuses makes Open throw to its caller before a window appears, and
    // the query is left closed.
    void refusedStatementRaisesAndShowsNothing()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5>();
        QVERIFY_THROWS_EXCEPTION(korva::db::Error,
                                 dialog->Open(QStringLiteral("SELECT X FROM KORVA_GER.NAO_EXISTE"), 1, 1, 1,
                                              pgWordSearch, QString()));
        QVERIFY(dialogs.modalWindows().isEmpty());
        QVERIFY(!dialog->Query->isActive());
    }

    // A search that fails while the window is up goes to the application's error handler, not out
    // of Open, and the user can go on in the same window.
    void refusedSearchReachesErrorHandlerAndStaysOpen()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        CapturedErrors errors;
        auto dialog = tk::makeForm<TF_PesquisaGlobal5>();
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            dialog->ComboBox1->setCurrentText(QStringLiteral("Código"));
            dialog->ComboBox2->setCurrentText(QStringLiteral("<"));
            // Without Upper, the number column is compared with the text 'ABC', and Oracle fails
            // to convert it. With Upper both sides would be text and nothing would fail.
            dialog->RadioIdentico->setChecked(true);
            type(dialog->Word_Search, QStringLiteral("ABC"));
            press(dialog->Word_Search, Qt::Key_Return);
            QVERIFY(window.isVisible());
            // The failed search leaves no result open, not even the earlier one.
            QVERIFY(!dialog->Query->isActive());
            window.close();
        });
        dialog->Open(kClientes, 1, 2, 3, pgWordSearch, QString());
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY2(errors.texts.first().contains("ORA-01722"), qPrintable(errors.texts.first()));
    }

    // The plain dialog runs the caller's own statement and fills its wordsearch parameter. After
    // OK, GetResults gives any column of the chosen row, counted from 1.
    void plainDialogBindsWordSearchAndReturnsEveryColumn()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal>();
        // Sets up the whole request again before each Open. The parameter is written in lower case
        // here and looked up below as WordSearch, so its name is matched without regard to case.
        auto prepare = [&] {
            dialog->Query->clearSql();
            dialog->Query->setSql({"SELECT CODIGO \"Código\", NOME \"Nome\", CIDADE \"Cidade\"",
                                   "  FROM KORVA_GER.TESTE_CLIENTE", " WHERE upper(nome) like :wordsearch "});
            dialog->ResultField = 2;
            dialog->WordSearch = true;
        };
        prepare();
        QString bound;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            QCOMPARE(QApplication::focusWidget(), dialog->Word_Search);
            QVERIFY(dialog->Pesquisar1->isEnabled());
            // The empty search text is bound as '%%', which matches every name, hence all seven
            // rows at the start.
            QCOMPARE(dialog->Query->paramByName("WordSearch").asString(), QStringLiteral("%%"));
            QCOMPARE(dialog->Query->recordCount(), 7);
            dialog->RadioIniciado->setChecked(true);
            // The blanks around the text are there to be trimmed: ' ação ' is bound as 'AÇÃO%',
            // upper-cased and with no leading percent sign in this mode.
            type(dialog->Word_Search, QStringLiteral(" ação "));
            press(dialog->Word_Search, Qt::Key_Return);
            bound = dialog->Query->paramByName("WordSearch").asString();
            QCOMPARE(QApplication::focusWidget(), dialog->DBGrid1);
            // One row found: this dialog stays open.
            QVERIFY(window.isVisible());
            QCOMPARE(dialog->Query->recordCount(), 1);
            press(dialog->DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(dialog->Open().toString(), QStringLiteral("Ação Social"));
        QCOMPARE(bound, QStringLiteral("AÇÃO%"));
        QCOMPARE(dialog->GetResults(1).toInt(), 1);
        QCOMPARE(dialog->GetResults(3).toString(), QStringLiteral("São Paulo"));
        // The statement has three columns, so asking for a fourth throws.
        QVERIFY_THROWS_EXCEPTION(tk::DatabaseError, dialog->GetResults(4));

        // Cancel: null, and the results of the last OK stay.
        prepare();
        dialogs.onModal([&](QDialog &window) {
            // This dialog starts with an empty search text on each use, where the two grid dialogs
            // keep the last one.
            QCOMPARE(dialog->Word_Search->text(), QString());
            press(dialog->DBGrid1, Qt::Key_Escape);
        });
        QVERIFY(dialog->Open().isNull());
        QCOMPARE(dialog->GetResults(2).toString(), QStringLiteral("Ação Social"));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // Here the first title click sorts ascending and the second descending, both on top of the
    // search condition.
    void plainDialogTitleClickToggles()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal>();
        dialog->Query->clearSql();
        dialog->Query->setSql({"SELECT CODIGO \"Código\", NOME \"Nome\"", "  FROM KORVA_GER.TESTE_CLIENTE",
                               " WHERE upper(nome) like :wordsearch "});
        dialog->ResultField = 1;
        dialog->WordSearch = true;
        QStringList statements;
        QStringList firstCodes;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            type(dialog->Word_Search, QStringLiteral("a"));
            dialog->B_Pesquisa->click();
            for (int click = 0; click < 2; ++click) {
                clickTitle(dialog->DBGrid1->horizontalHeader(), 0);
                // Trimmed because the test compares the end of the statement and blanks after it
                // do not matter.
                statements << dialog->Query->sqlText().trimmed();
                firstCodes << columnTexts(*dialog->Query, "Código").first();
            }
            window.close();
        });
        dialog->Open();
        // The sort rewrites the text from the condition on: where turns lower case with one more
        // blank before it, and the order is followed by a comment naming its direction.
        QCOMPARE(statements.at(0), QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\"\n  FROM KORVA_GER.TESTE_CLIENTE\n "
                                                  " where upper(nome) like :wordsearch order by \"Código\" ASC /* "
                                                  "ORDER ASC */"));
        QVERIFY(statements.at(1).endsWith(" order by \"Código\" DESC /* ORDER DESC */"));
        // The search for 'a' leaves out code 7, whose name has no such letter. Descending
        // therefore starts at 6, which shows that the condition is still applied after sorting.
        QCOMPARE(firstCodes, QStringList({"1", "6"}));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    // Without a search parameter in the statement, WordSearch is false, the panel is hidden and
    // its action disabled; OK returns the only row.
    void plainDialogWithoutWordSearchHidesPanel()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal>();
        dialog->Query->clearSql();
        dialog->Query->setSql({"SELECT NOME FROM KORVA_GER.TESTE_CLIENTE WHERE CODIGO = 2"});
        dialog->ResultField = 1;
        dialog->WordSearch = false;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(dialog->Panel1->isHidden());
            QVERIFY(!dialog->Pesquisar1->isEnabled());
            dialog->B_OK->click();
        });
        QCOMPARE(dialog->Open().toString(), QStringLiteral("O'Brien Ltda"));
    }

    // When the sorted statement fails, the dialog reports it in an error message, puts the earlier
    // SQL back and runs it again, so the user keeps the list.
    void failingTitleSortRestoresStatement()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        auto dialog = tk::makeForm<TF_PesquisaGlobal>();
        const QStringList original{"SELECT CODIGO, NOME FROM KORVA_GER.TESTE_CLIENTE", " WHERE CODIGO > 5"};
        dialog->Query->clearSql();
        dialog->Query->setSql(original);
        dialog->ResultField = 1;
        dialog->WordSearch = false;
        dialogs.onModal([&](QDialog &window) {
            QVERIFY(activate(window));
            // The fault is tied to the comment the title sort adds, so the sorted statement fails
            // while the original, which lacks that text, can run again.
            f.db.session().setFault("ORDER ASC", 904, "ORA-00904: invalid identifier", 1);
            clickTitle(dialog->DBGrid1->horizontalHeader(), 1);
            QCOMPARE(dialog->Query->sql(), original);
            QVERIFY(dialog->Query->isActive());
            // Codes 6 and 7 are above 5, so the original rows are back.
            QCOMPARE(dialog->Query->recordCount(), 2);
            window.close();
        });
        dialog->Open();
        QCOMPARE(dialogs.messageTexts(), QStringList({"Erro no filtro!"}));
        QCOMPARE(dialogs.messages().first().type, tk::MsgType::Error);
    }
};

QTEST_MAIN(LookupDialogsTest)
#include "lookupdialogstest.moc"
