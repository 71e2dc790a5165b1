// The material family and group picker: its filters and lookups, the search, and ticking that
// keeps key list 1 of KORVA.CLAUSULA_IN in step.
#include "lookupfixture.h"

#include <lookup/lookupmaterialfamiliagrupo.h>
#include <lookup/lookuppesquisaglobal.h>
#include <lookup/lookuppesquisaglobal2.h>
#include <lookup/lookupsingletons.h>

#include <toolkit/db/datasource.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uitesting.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

#include <functional>

using tk::testing::ScriptedDialogs;
using Numbers = std::vector<double>;

namespace {

// Ticks a material's row as a click on its check box does.
void tick(TF_PesquisaMaterialFamiliaGrupo &dialog, int row, bool ticked)
{
    // The row number counts the materials in dataset order from 0, not the lines of the grid. With
    // the unfiltered list 1001, 1002, 1003, 2001, row 3 is material 2001 whatever group headings
    // stand above it.
    tk::GroupingModel *model = dialog.grd_Materiais->groupingModel();
    // QVERIFY returns from this helper only. A refused tick marks the test as failed, but the
    // calling script runs on.
    QVERIFY(model->setData(model->indexOfSourceRow(row, 0), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

// Runs the picker modally with the script; true when it ended with OK.
bool runPicker(ScriptedDialogs &dialogs, std::function<void(TF_PesquisaMaterialFamiliaGrupo &)> script)
{
    auto dialog = tk::makeForm<TF_PesquisaMaterialFamiliaGrupo>();
    // The script is registered before showModal, because that call blocks until the dialog closes.
    // For the same reason every script has to end by clicking OK or Cancel.
    dialogs.onModal([&](QDialog &window) {
        QVERIFY(activate(window));
        script(*dialog);
    });
    // OK gives true and Cancel false. Both leave the key list as the ticks made it, so this result
    // is what a caller has to go by.
    return dialog->showModal() == tk::mrOk;
}

}  // namespace

// Drives the picker as a user would and checks two things side by side: what the widgets show and
// which rows stand under key 1 in the database. Each test that opens the picker builds its own
// fixture and dialog, while the two global search dialogs are shared by the whole run.
class LookupPickerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The picker's lookup buttons open these two global dialogs, so both have to exist before
        // the first test clicks one.
        lookup::CriaPesquisaGlobal();
        lookup::CriaPesquisaGlobal2();
    }

    void cleanupTestCase()
    {
        lookup::DestroiPesquisaGlobal2();
        lookup::DestroiPesquisaGlobal();
        // Destroying the dialogs must also clear the global pointers, so that nothing can follow
        // them to a deleted form.
        QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2);
    }

    void oneMaterialFoundIsTicked()
    {
        LookupFixture f;
        // A leftover is planted under each key before the dialog opens: 999 under key 1 has to
        // disappear, 5 under key 2 has to stay.
        f.db.exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 999)");
        f.db.exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 5)");
        ScriptedDialogs dialogs;
        const bool ok = runPicker(dialogs, [&](TF_PesquisaMaterialFamiliaGrupo &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Pesquisa Material"));
            // Showing empties key 1 only.
            QCOMPARE(f.keyList(1), Numbers());
            QCOMPARE(f.keyList(2), Numbers({5}));
            // With nothing typed, the labels beside the boxes say that no filter applies. A
            // looked-up name takes their place.
            QCOMPARE(d.Label11->text(), QStringLiteral("< Todas >"));
            QCOMPARE(d.Label15->text(), QStringLiteral("< Todos >"));
            type(d.Edit1, QStringLiteral("1003"));
            // The label is compared straight after the key press, so the name lookup has to be
            // finished when press returns.
            press(d.Edit1, Qt::Key_Return);
            QCOMPARE(d.Label15->text(), QStringLiteral("Parafuso Allen M4"));
            d.B_Localiza->click();
            // A search that finds a single material ticks it without a click: SELECIONA already
            // reads 1 and 1003 is in the key list before OK.
            QCOMPARE(d.Q_Material->fieldByName("SELECIONA")->asFloat(), 1.0);
            QCOMPARE(f.keyList(1), Numbers({1003}));
            saveScreenshot(d, QStringLiteral("lookup_materialfamiliagrupo_one.png"));
            d.B_OK->click();
        });
        QVERIFY(ok);
        QCOMPARE(f.keyList(1), Numbers({1003}));
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void ticksKeepKeyListInStep_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<Numbers>("picked");
        // The action words are read by the test body. Tick and untick carry a row number counted
        // from 0, the other words stand for buttons.
        QTest::newRow("tick and untick the same row") << "tick1 untick1" << Numbers();
        QTest::newRow("two ticks") << "tick0 tick3" << Numbers({1001, 2001});
        QTest::newRow("select all") << "all" << Numbers({1001, 1002, 1003, 2001});
        // The second round meets four keys that are already stored and must not insert them again:
        // four rows stay four.
        QTest::newRow("select all twice adds nothing twice") << "all all" << Numbers({1001, 1002, 1003, 2001});
        QTest::newRow("select all then none") << "all none" << Numbers();
        // Row 2 is material 1003. Inverting takes it out and puts the other three in.
        QTest::newRow("invert one tick") << "tick2 invert" << Numbers({1001, 1002, 2001});
        // Row 0 stores 1001, the second search empties the key list again, and row 1 then stores
        // 1002 alone.
        QTest::newRow("a new search starts a new selection") << "tick0 search tick1" << Numbers({1002});
    }

    void ticksKeepKeyListInStep()
    {
        QFETCH(QString, actions);
        LookupFixture f;
        ScriptedDialogs dialogs;
        const bool ok = runPicker(dialogs, [&](TF_PesquisaMaterialFamiliaGrupo &d) {
            // The ticks below refer to the rows this search reads, so it has to come before the
            // first action.
            d.B_Localiza->click();
            // The material already read by barcode is not offered.
            QCOMPARE(columnTexts(*d.Q_Material, "CODIGO_MATERIAL"), QStringList({"1001", "1002", "1003", "2001"}));
            // Puts the cursor on the third row, away from both ends, so that a select-all that
            // fails to return to the row it started from shows up.
            d.Q_Material->setRecNo(3);
            for (const QString &action : actions.split(' ')) {
                if (action.startsWith("tick")) {
                    // The digits after the four letters are the row: "tick3" gives 3. A word
                    // starting with "untick" does not match this branch and loses six letters in
                    // its own.
                    tick(d, action.mid(4).toInt(), true);
                } else if (action.startsWith("untick")) {
                    tick(d, action.mid(6).toInt(), false);
                } else if (action == "all") {
                    d.b_SelecionarTodos->click();
                    QCOMPARE(d.Q_Material->recNo(), 3);
                } else if (action == "none") {
                    d.b_DesmarcarTodos->click();
                } else if (action == "invert") {
                    d.b_InverterSelecao->click();
                } else if (action == "search") {
                    d.B_Localiza->click();
                }
            }
            // Whatever the bulk actions do to the grid while they run, it must not be locked once
            // they have returned.
            QVERIFY(!d.grd_Materiais->isLocked());
            d.B_OK->click();
        });
        QVERIFY(ok);
        QTEST(f.keyList(1), "picked");
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void changingFilterKeepsTicksUntilNextSearch()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        const bool ok = runPicker(dialogs, [&](TF_PesquisaMaterialFamiliaGrupo &d) {
            d.B_Localiza->click();
            tick(d, 0, true);
            tick(d, 2, true);
            // Typing in the family box closes the material query, so the ticked rows are gone from
            // the screen. The keys 1001 and 1003 were stored when they were ticked and survive,
            // and OK still works with the query closed.
            type(d.Edit2, QStringLiteral("2"));
            QVERIFY(!d.Q_Material->isActive());
            d.B_OK->click();
        });
        QVERIFY(ok);
        QCOMPARE(f.keyList(1), Numbers({1001, 1003}));
    }

    void cancelLeavesWhatWasTicked()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        const bool ok = runPicker(dialogs, [&](TF_PesquisaMaterialFamiliaGrupo &d) {
            d.B_Localiza->click();
            // The tick writes 1001 to the database at once, not at OK, and Cancel does not take it
            // back.
            tick(d, 0, true);
            d.B_Cancela->click();
        });
        QVERIFY(!ok);
        // The caller reads the key list only after OK.
        QCOMPARE(f.keyList(1), Numbers({1001}));
    }

    void familyGroupAndMaterialFilters()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        runPicker(dialogs, [&](TF_PesquisaMaterialFamiliaGrupo &d) {
            // A group is looked up within a family, so the group box and its button stay disabled
            // until a family is given.
            QVERIFY(!d.Edit3->isEnabled());
            QVERIFY(!d.SpeedButton3->isEnabled());
            type(d.Edit2, QStringLiteral("1"));
            press(d.Edit2, Qt::Key_Return);
            QCOMPARE(d.Label11->text(), QStringLiteral("Parafusos"));
            QVERIFY(d.Edit3->isEnabled());
            QVERIFY(d.SpeedButton3->isEnabled());
            QCOMPARE(d.Label12->text(), QString());
            // Return moves the focus on to the group box, which therefore has to be enabled before
            // the focus moves.
            QCOMPARE(QApplication::focusWidget(), d.Edit3);

            type(d.Edit3, QStringLiteral("2"));
            press(d.Edit3, Qt::Key_Return);
            QCOMPARE(d.Label12->text(), QStringLiteral("Allen"));

            // The material's name is looked up within the family and group.
            type(d.Edit1, QStringLiteral("1001"));
            // Material 1001 exists but lies outside family 1, group 2, so its name comes back
            // empty. 1003 lies inside and is found.
            press(d.Edit1, Qt::Key_Return);
            QCOMPARE(d.Label15->text(), QString());
            type(d.Edit1, QStringLiteral("1003"));
            press(d.Edit1, Qt::Key_Return);
            QCOMPARE(d.Label15->text(), QStringLiteral("Parafuso Allen M4"));

            d.B_Localiza->click();
            // Family 1, group 2 and material 1003 apply together and leave one row.
            QCOMPARE(columnTexts(*d.Q_Material, "CODIGO_MATERIAL"), QStringList({"1003"}));

            // A family that does not exist shows an empty name.
            type(d.Edit2, QStringLiteral("99"));
            press(d.Edit2, Qt::Key_Return);
            QCOMPARE(d.Label11->text(), QString());

            type(d.Edit2, QString());
            press(d.Edit2, Qt::Key_Return);
            QCOMPARE(d.Label11->text(), QStringLiteral("< Todas >"));
            QCOMPARE(d.Label12->text(), QStringLiteral("< Todos >"));
            QVERIFY(!d.Edit3->isEnabled());
            d.B_Cancela->click();
        });
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void groupsByFamilyAndGroup()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        runPicker(dialogs, [&](TF_PesquisaMaterialFamiliaGrupo &d) {
            d.B_Localiza->click();
            tk::GroupingModel *model = d.grd_Materiais->groupingModel();
            QTreeView *view = d.grd_Materiais->view();
            // Rows without a parent are the family headings: the four materials fall under two
            // families.
            QCOMPARE(model->rowCount(), 2);
            const QModelIndex parafusos = model->index(0, 0);
            QVERIFY(model->isGroup(parafusos));
            QVERIFY(model->data(parafusos).toString().contains("1 - Parafusos"));
            QCOMPARE(model->rowCount(parafusos), 2);  // Sextavados, Allen
            // The groups are already open after a search, without a click on b_Expandir.
            QVERIFY(view->isExpanded(parafusos));
            saveScreenshot(d, QStringLiteral("lookup_materialfamiliagrupo.png"));
            d.b_Retrair->click();
            QVERIFY(!view->isExpanded(parafusos));
            d.b_Expandir->click();
            QVERIFY(view->isExpanded(parafusos));
            // Expanding has to reach the second level too, so the first group inside the family is
            // checked as well.
            QVERIFY(view->isExpanded(model->index(0, 0, parafusos)));
            d.B_Cancela->click();
        });
        QVERIFY(dialogs.unexpected().isEmpty());
    }

    void familyLookupThroughSearchDialog()
    {
        LookupFixture f;
        ScriptedDialogs dialogs;
        QStringList statement;
        runPicker(dialogs, [&](TF_PesquisaMaterialFamiliaGrupo &d) {
            // The handler for the search dialog is set before the key press that opens it, because
            // that press does not return until the search dialog has closed.
            dialogs.onModal([&](QDialog &window) {
                QVERIFY(activate(window));
                // This variable is filled again by the group lookup below, so the comparison at
                // the end of the test sees the group statement.
                statement = F_PesquisaGlobal->Query->sql();
                // The statement compares the upper-cased text with the name as stored: the
                // mixed-case names of the fixture come with the empty search only.
                type(F_PesquisaGlobal->Word_Search, QStringLiteral("tin"));
                press(F_PesquisaGlobal->Word_Search, Qt::Key_Return);
                QCOMPARE(F_PesquisaGlobal->Query->recordCount(), 0);
                type(F_PesquisaGlobal->Word_Search, QString());
                press(F_PesquisaGlobal->Word_Search, Qt::Key_Return);
                QCOMPARE(columnTexts(*F_PesquisaGlobal->Query, "Código"), QStringList({"1", "2"}));
                // Moves to family 2 before Return picks the current row. The code then lands in
                // the box and its name in the label.
                F_PesquisaGlobal->Query->last();
                press(F_PesquisaGlobal->DBGrid1, Qt::Key_Return);
            });
            // F3 in the family box clicks its lookup button.
            press(d.Edit2, Qt::Key_F3);
            QCOMPARE(d.Edit2->text(), QStringLiteral("2"));
            QCOMPARE(d.Label11->text(), QStringLiteral("Tintas"));

            dialogs.onModal([&](QDialog &window) {
                // The statement is read while the dialog is open. It must carry the family just
                // chosen, as "and codigo_familia = 2".
                statement = F_PesquisaGlobal->Query->sql();
                press(F_PesquisaGlobal->DBGrid1, Qt::Key_Return);
            });
            d.SpeedButton3->click();
            QCOMPARE(d.Edit3->text(), QStringLiteral("1"));
            QCOMPARE(d.Label12->text(), QStringLiteral("Acrílicas"));

            QStringList materialStatement;
            dialogs.onModal([&](QDialog &window) {
                materialStatement = F_PesquisaGlobal2->Query->sql();
                QCOMPARE(F_PesquisaGlobal2->ComboBox1->currentText(), QStringLiteral("Material"));
                QCOMPARE(F_PesquisaGlobal2->ComboBox2->currentText(), QStringLiteral("Contendo"));
                // The last row is material 2002, which the picker's own unfiltered list does not
                // offer. This lookup reads the material table by family and group alone.
                F_PesquisaGlobal2->Query->last();
                press(F_PesquisaGlobal2->DBGrid1, Qt::Key_Return);
            });
            d.SpeedButton1->click();
            // Element 1 of the statement is the inner SELECT. Both of its conditions come from the
            // boxes filled above: family 2 and group 1.
            QCOMPARE(materialStatement.at(1), QStringLiteral("SELECT CODIGO_MATERIAL \"Código\", NOME \"Material\" FROM "
                                                             "KORVA_MAT.MATERIAL WHERE CODIGO_FAMILIA = 2 AND "
                                                             "CODIGO_GRUPO = 1"));
            QCOMPARE(d.Edit1->text(), QStringLiteral("2002"));
            QCOMPARE(d.Label15->text(), QStringLiteral("Tinta acrílica preta"));
            d.B_Cancela->click();
        });
        QCOMPARE(statement, QStringList({"SELECT Nome \"Descrição\", CODIGO_grupo \"Código\"", "  FROM KORVA_MAT.grupo",
                                         " WHERE nome like :wordsearch ", " and codigo_familia = 2"}));
        // There is one entry for each opening, in order: the picker, the family and group lookups
        // through the first dialog, then the material lookup through the second.
        QCOMPARE(dialogs.modalWindows(), QStringList({"F_PesquisaMaterialFamiliaGrupo", "F_PesquisaGlobal",
                                                      "F_PesquisaGlobal", "F_PesquisaGlobal2"}));
        QVERIFY(dialogs.unexpected().isEmpty());
    }
};

// The tests create widgets, so they need the QApplication that this macro sets up.
QTEST_MAIN(LookupPickerTest)
#include "lookuppickertest.moc"
