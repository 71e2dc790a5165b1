/*
 * Drives the data-bound controls with key presses, mouse clicks and focus changes, then compares
 * what the control shows, the state of the dataset and the value of the field. A test that needs
 * data builds its own ControlsFixture, binds a control through a data source and a column name,
 * and opens the query, so no rows carry over from one test to the next. The first accepted change
 * puts the dataset in Edit; typed text reaches the field when the control is left, while a click
 * or a choice from a list reaches it at once. Tests that rely on the focus must wait for the
 * window to be active first, because keys and exits depend on which control holds it.
 */
#include "uicontrolsfixture.h"

#include "toolkit/db/datetime.h"
#include "toolkit/db/format.h"
#include "toolkit/ui/uidbcontrols.h"
#include "toolkit/ui/uieditmask.h"
#include "toolkit/ui/uitesting.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QRadioButton>
#include <QToolButton>

using namespace tk;
using tk::testing::ScriptedDialogs;

Q_DECLARE_METATYPE(Qt::CheckState)

class UiControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void editReadsFollowsAndWritesItsField();
    // Qt Test pairs a slot with the one of the same name plus _data: the _data slot fills a table
    // and the test runs once per row. Renaming one without the other breaks the pair.
    void anotherWindowTakingTheFocusDoesNotLeaveTheControl_data();
    void anotherWindowTakingTheFocusDoesNotLeaveTheControl();
    void firstKeystrokeEditsOnlyWithAutoEdit_data();
    void firstKeystrokeEditsOnlyWithAutoEdit();
    void checkBoxFollowsItsValueAndRunsItsClickHandler();
    void checkBoxWritesOneAndZero();
    void editMaskFormsTextAndValue_data();
    void editMaskFormsTextAndValue();
    void reservationHourMaskReadsColonWhenBlank();
    void lookupComboWritesTheKeyOfTheChosenRow();
    void radioGroupMapsItemsToValues();
    void comboBoxWritesTheChosenText();
    void memoKeepsItsMaximumLength();
    void dateEditStoresTheDateAsTyped_data();
    void dateEditStoresTheDateAsTyped();
    void dateEditDropsDownACalendar();
    void editsStopAtTheColumnWidth_data();
    void editsStopAtTheColumnWidth();
    void numericEditsTakeOnlyNumbersThatFit_data();
    void numericEditsTakeOnlyNumbersThatFit();
    void spinAndNumericEditsWriteNumbers();
    void refusedTextKeepsTheFieldAndReportsTheError();
};

namespace {

// Keys as a user presses them, each to the control that has the focus then: characters, and
// {tab}, {del}, {bs}, {ctrl+a}, {ctrl+v} for those keys.
void press(const QString &keys)
{
    // The focus is looked up again for every key, so in "15{tab}20" the 20 goes to whatever
    // control the Tab moved to.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget *target = QApplication::focusWidget();
        // A failed check returns from press alone: the remaining keys are dropped and the test
        // counts as failed, but the calling test function still runs on.
        QVERIFY2(target, "no control has the focus");
        if (keys.at(i) != QLatin1Char('{')) {
            // A plain character has to exist in Latin-1, since toLatin1 gives 0 for one that does
            // not.
            QTest::keyClick(target, keys.at(i).toLatin1());
            continue;
        }
        // For "{tab}" at i = 0, end is 4 and the name is the 3 characters from position 1. Moving
        // i to the closing brace lets the loop's increment step to the key after it. Each opening
        // brace needs its closing one.
        const qsizetype end = keys.indexOf(QLatin1Char('}'), i);
        const QString name = keys.mid(i + 1, end - i - 1);
        i = end;
        if (name == "tab") {
            QTest::keyClick(target, Qt::Key_Tab);
        } else if (name == "del") {
            QTest::keyClick(target, Qt::Key_Delete);
        } else if (name == "bs") {
            QTest::keyClick(target, Qt::Key_Backspace);
        } else if (name == "ctrl+a") {
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        } else if (name == "ctrl+v") {
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable("unknown key " + name));
        }
    }
}

// A date-time field as "dd/mm/yyyy hh:nn", "<null>" when null.
QString stored(const Field *field)
{
    // The time is part of the text so that a date left alone (14:30 in record 1) can be told from
    // one the control wrote again, which reads 00:00.
    return field->isNull() ? QStringLiteral("<null>") : formatDateTime("dd/mm/yyyy hh:nn", field->asDateTime());
}

} // namespace

void UiControlsTest::anotherWindowTakingTheFocusDoesNotLeaveTheControl_data()
{
    // The row carries only a name; the test itself picks the control, the column and the text to
    // type from it.
    QTest::addColumn<QString>("kind");
    QTest::newRow("edit") << "edit";
    QTest::newRow("memo") << "memo";
    QTest::newRow("spin edit") << "spin";
}

// A message box or dialog opened while a control holds typed text must neither write nor check
// it (its exit handler could show a message itself, which would leave the control again);
// moving on to another control does both, once.
void UiControlsTest::anotherWindowTakingTheFocusDoesNotLeaveTheControl()
{
    QFETCH(QString, kind);
    ControlsFixture f;
    QWidget *control = nullptr;
    int exits = 0;
    QString field;
    QString typed;
    if (kind == "edit") {
        auto *edit = f.add(new DBEdit);
        edit->setDataSource(&f.source);
        edit->setDataField("NOME");
        connect(edit, &DBEdit::exited, edit, [&] { ++exits; });
        control = edit;
        field = "NOME";
        typed = "Delta";
    } else if (kind == "memo") {
        auto *memo = f.add(new DBMemo);
        memo->setDataSource(&f.source);
        memo->setDataField("OBS");
        connect(memo, &DBMemo::exited, memo, [&] { ++exits; });
        control = memo;
        field = "OBS";
        typed = "Delta";
    } else {
        auto *spin = f.add(new DBSpinEdit);
        spin->setDataSource(&f.source);
        spin->setDataField("QTDE");
        connect(spin, &DBSpinEdit::exited, spin, [&] { ++exits; });
        control = spin;
        field = "QTDE";
        // A single digit, because the field's text is later compared with exactly what was typed.
        typed = "7";
    }
    QVERIFY(f.showActive());
    f.query.open();
    // Record 2 is null in every column but ID, so a field that is still null later proves that
    // nothing was written.
    f.query.next();
    control->setFocus();
    QTest::keyClicks(control, typed);
    // The typed text must be pending before the focus events are sent, or the checks after them
    // would pass with nothing at stake.
    QCOMPARE(f.query.state(), DataSetState::Edit);

    // These are the reasons Qt gives when another window or a popup takes the focus. The events go
    // straight to the control, so the application's focus does not really move and the setFocus
    // further down is still a true exit.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QApplication::sendEvent(control, &away);
    }
    QCOMPARE(exits, 0);
    QVERIFY(f.query.fieldByName(field)->isNull());

    f.other->setFocus();
    // Exactly one exit: the two events sent above must not have been counted, nor have used up the
    // one that is due now.
    QCOMPARE(exits, 1);
    QCOMPARE(f.query.fieldByName(field)->asString(), typed);
}

void UiControlsTest::editReadsFollowsAndWritesItsField()
{
    ControlsFixture f;
    auto *edit = f.add(new DBEdit);
    auto *label = f.add(new DBLabel);
    edit->setDataSource(&f.source);
    edit->setDataField("NOME");
    label->setDataSource(&f.source);
    // The lower-case name must find the column NOME: field names match whatever their case.
    label->setDataField("nome");
    QVERIFY(f.showActive());
    // Binding to a query that is not open yet is allowed and shows no text.
    QCOMPARE(edit->text(), QString());

    f.query.open();
    QCOMPARE(edit->text(), QString("Alfa"));
    QCOMPARE(label->text(), QString("Alfa"));
    f.query.next();
    // NOME is null in record 2, and a null shows as empty text.
    QCOMPARE(edit->text(), QString());
    QCOMPARE(label->text(), QString());

    edit->setFocus();
    QTest::keyClicks(edit, "Delta");
    QCOMPARE(f.query.state(), DataSetState::Edit);
    QVERIFY(f.query.fieldByName("NOME")->isNull()); // written only on leaving
    f.other->setFocus();
    QCOMPARE(f.query.fieldByName("NOME")->asString(), QString("Delta"));
    QCOMPARE(label->text(), QString("Delta"));

    // Text still being typed reaches the record when it is posted.
    edit->setFocus();
    // The X lands after "Delta" and the focus stays in the edit, so post() has to collect the
    // pending text itself.
    QTest::keyClicks(edit, "X");
    f.query.post();
    QCOMPARE(f.query.fieldByName("NOME")->asString(), QString("DeltaX"));

    // A value set by code shows at once; cancelling brings the posted one back.
    f.query.edit();
    f.query.fieldByName("NOME")->setAsString("Por código");
    QCOMPARE(label->text(), QString("Por código"));
    f.query.cancel();
    // cancel() goes back to "DeltaX" and not to the null first read, which shows that the post
    // above took effect.
    QCOMPARE(edit->text(), QString("DeltaX"));
}

void UiControlsTest::firstKeystrokeEditsOnlyWithAutoEdit_data()
{
    QTest::addColumn<bool>("autoEdit");
    QTest::addColumn<DataSetState>("state");
    QTest::addColumn<QString>("text");
    // Record 1 holds "Alfa". With auto edit the key b is appended to it and the dataset leaves
    // Browse; without it the key is ignored and both stay as they were.
    QTest::newRow("auto edit") << true << DataSetState::Edit << "Alfab";
    QTest::newRow("no auto edit") << false << DataSetState::Browse << "Alfa";
}

void UiControlsTest::firstKeystrokeEditsOnlyWithAutoEdit()
{
    QFETCH(bool, autoEdit);
    QFETCH(DataSetState, state);
    QFETCH(QString, text);

    ControlsFixture f;
    f.source.setAutoEdit(autoEdit);
    auto *edit = f.add(new DBEdit);
    auto *check = f.add(new DBCheckBox("Ativo"));
    edit->setDataSource(&f.source);
    edit->setDataField("NOME");
    check->setDataSource(&f.source);
    check->setDataField("ATIVO");
    QVERIFY(f.showActive());
    f.query.open();

    edit->setFocus();
    // Moves the cursor to the end without selecting, so that the b is added to the text instead of
    // replacing it.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_B);
    QCOMPARE(f.query.state(), state);
    QCOMPARE(edit->text(), text);

    // Back to Browse, so that the check box has to start the edit by itself and does not profit
    // from the one the key started.
    f.query.cancel();
    // The click goes 6 pixels from the left edge, onto the box. The default is the centre of the
    // control, which may lie beyond box and caption once the layout has stretched it.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(f.query.state(), state);
    // ATIVO is 1 in record 1, so a click that is taken unticks the box and a refused one leaves it
    // ticked.
    QCOMPARE(check->checkState(), autoEdit ? Qt::Unchecked : Qt::Checked);

    // Once the dataset edits, the controls take changes either way.
    f.query.cancel();
    // The cancel before this brought ATIVO back to 1, so one click must give 0 in both rows of the
    // table.
    f.query.edit();
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(f.query.fieldByName("ATIVO")->asFloat(), 0.0);
}

void UiControlsTest::checkBoxFollowsItsValueAndRunsItsClickHandler()
{
    ControlsFixture f;
    auto *check = f.add(new DBCheckBox("Utiliza Notify"));
    check->setDataSource(&f.source);
    check->setDataField("ATIVO");
    QStringList clicks;
    // Records the state as a number at each run of the handler: Qt::Checked is 2 and Qt::Unchecked
    // is 0.
    connect(check, &DBCheckBox::onClick, check, [&] { clicks << QString::number(check->checkState()); });

    f.query.open();                       // ATIVO 1
    QCOMPARE(check->checkState(), Qt::Checked);
    f.query.next();                       // null counts as 0
    QCOMPARE(check->checkState(), Qt::Unchecked);
    f.query.next();                       // 0: the state stays, no click
    QCOMPARE(check->checkState(), Qt::Unchecked);
    f.query.first();
    // Four values were shown but only three changes ran the handler: opening on 1 gave 2, the null
    // gave 0, the 0 after it changed nothing, and the return to record 1 gave 2.
    QCOMPARE(clicks, (QStringList{"2", "0", "2"}));

    // The same value on another record runs nothing; a value set by code runs the handler.
    clicks.clear();
    f.query.setRecNo(1);
    f.query.edit();
    f.query.fieldByName("ATIVO")->setAsFloat(0);
    QCOMPARE(clicks, QStringList{"0"});
    f.query.fieldByName("ATIVO")->setAsFloat(0);
    // Writing 0 over 0 leaves the state as it is, so the list does not grow.
    QCOMPARE(clicks, QStringList{"0"});
    f.query.cancel();
    // cancel() restores the 1 of the record, which ticks the box again and runs the handler like
    // any other change of state.
    QCOMPARE(clicks, (QStringList{"0", "2"}));
}

void UiControlsTest::checkBoxWritesOneAndZero()
{
    ControlsFixture f;
    auto *check = f.add(new DBCheckBox("Isenta IPI"));
    check->setDataSource(&f.source);
    check->setDataField("ATIVO");
    int clicks = 0;
    connect(check, &DBCheckBox::onClick, check, [&] { ++clicks; });
    f.query.open();
    f.query.next(); // null
    // Opening on 1 and moving to the null have already run the handler, so the count restarts here
    // to cover the mouse clicks alone.
    clicks = 0;

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    // A null counts as unticked, so the first click gives 1 and the second an explicit 0; the
    // field does not return to null. Both are written without leaving the control.
    QCOMPARE(f.query.fieldByName("ATIVO")->asString(), QString("1"));
    QCOMPARE(check->checkState(), Qt::Checked);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(f.query.fieldByName("ATIVO")->asString(), QString("0"));
    QCOMPARE(check->checkState(), Qt::Unchecked);
    QCOMPARE(clicks, 2);

    check->setValueChecked("S");
    check->setValueUnchecked("N");
    // Ends the pending edit before the query is closed and given other SQL; the box is bound to
    // its new column while the query is closed.
    f.query.cancel();
    f.query.close();
    f.query.setSql({"SELECT ID, TIPO FROM KORVA_MAT.TESTE_CONTROLES ORDER BY ID"});
    check->setDataField("TIPO");
    f.query.open();
    QCOMPARE(check->checkState(), Qt::Unchecked); // "U" is not the ticked value
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    // TIPO holds "U", which is neither of the two values. It shows as unticked, so the click ticks
    // the box and writes "S".
    QCOMPARE(f.query.fieldByName("TIPO")->asString(), QString("S"));
}

void UiControlsTest::editMaskFormsTextAndValue_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("complete");

    // A mask has up to three sections split by semicolons: the pattern, 1 or 0 for whether
    // literals are kept in the value, and the character shown for a blank. Here the blank is a
    // space, so an empty hour shows "  :  " and its value is the colon alone.
    QTest::newRow("hour blank") << "!90:00;1; " << "" << "  :  " << ":" << false;
    QTest::newRow("hour full") << "!90:00;1; " << "08:30" << "08:30" << "08:30" << true;
    // The 9 stands for a digit that may be missing: "9:30" is aligned to the colon as " 9:30",
    // counts as complete, and loses the blank again in its value.
    QTest::newRow("hour one digit") << "!90:00;1; " << "9:30" << " 9:30" << "9:30" << true;
    QTest::newRow("hour colon only") << "!90:00;1; " << ":" << "  :  " << ":" << false;
    // The digits find their places without the colon, which the mask then adds to both the text
    // and the value.
    QTest::newRow("hour without colon") << "!90:00;1; " << "1230" << "12:30" << "12:30" << true;
    // With 0 in the second section the slashes appear on screen but are left out of the value.
    QTest::newRow("literals not saved") << "00/00/0000;0;_" << "05032024" << "05/03/2024" << "05032024" << true;
    // The backslash makes the character after it a literal, here the hyphen.
    QTest::newRow("zip code") << "00000\\-000;1;_" << "01310-100" << "01310-100" << "01310-100" << true;
    // Four of eight digits: the rest show as underscores, the value drops those but keeps the
    // hyphen, and the mask is not complete.
    QTest::newRow("zip code partial") << "00000\\-000;1;_" << "0131" << "0131_-___" << "0131-" << false;
    // A NUL literal ends its section as any other literal does.
    QTest::newRow("nul literal") << QStringLiteral("C0%1").arg(QChar(0)) << QString(QChar(0))
                                 << QStringLiteral("__%1").arg(QChar(0)) << QString(QChar(0)) << false;
}

void UiControlsTest::editMaskFormsTextAndValue()
{
    QFETCH(QString, mask);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, value);
    QFETCH(bool, complete);

    const EditMask editMask(mask);
    QCOMPARE(editMask.editText(stored), shown);
    // Value and completeness are taken from the text as shown, not from the stored one, so these
    // two checks cover the way back from the screen to the field.
    QCOMPARE(editMask.value(shown), value);
    QCOMPARE(editMask.isComplete(shown), complete);
}

void UiControlsTest::reservationHourMaskReadsColonWhenBlank()
{
    ControlsFixture f;
    auto *hour = f.add(new DBMaskEdit("!90:00;1; "));
    hour->setObjectName("edtHoraExecucaoJobReserva");
    hour->setDataSource(&f.source);
    hour->setDataField("HORA");
    QVERIFY(f.showActive());
    f.query.open();
    QCOMPARE(hour->displayText(), QString("08:30"));
    // The records are visited as 1, 3, 2 so as to end on the one with a null HORA, where the
    // typing below begins.
    f.query.setRecNo(3);
    QCOMPARE(hour->displayText(), QString(" 9:30"));
    f.query.setRecNo(2);
    QCOMPARE(hour->displayText(), QString("  :  "));

    // Left blank, the field reads ":" as the original's mask gave it.
    hour->setFocus();
    // A space is this mask's blank, so typing one at the start changes nothing on screen and yet
    // counts as an edit, which makes leaving write the field.
    hour->setCursorPosition(0);
    QTest::keyClick(hour, Qt::Key_Space);
    f.other->setFocus();
    QCOMPARE(f.query.state(), DataSetState::Edit);
    QCOMPARE(f.query.fieldByName("HORA")->asString(), QString(":"));

    // Typing the digits fills around the colon, which stays in the text.
    hour->setFocus();
    // The cursor has to be at the start for the four digits to fill the places in order: 1 and 7,
    // over the colon, then 4 and 5.
    hour->setCursorPosition(0);
    QTest::keyClicks(hour, "1745");
    QCOMPARE(hour->displayText(), QString("17:45"));
    f.other->setFocus();
    QCOMPARE(f.query.fieldByName("HORA")->asString(), QString("17:45"));
}

void UiControlsTest::lookupComboWritesTheKeyOfTheChosenRow()
{
    ControlsFixture f;
    auto *combo = f.add(new DBLookupComboBox);
    combo->setDataSource(&f.source);
    combo->setDataField("COD_EMPRESA");
    // Two datasets meet here: the first source holds the key in COD_EMPRESA, while this one
    // supplies the rows whose CODIGO is matched against it and whose NOME is shown.
    combo->setListSource(&f.companySource);
    combo->setKeyField("CODIGO");
    combo->setListField("NOME");
    f.companies.open();
    f.query.open();

    QCOMPARE(combo->count(), 3);
    // Record 1 has COD_EMPRESA 2, which is the CODIGO of this company.
    QCOMPARE(combo->currentText(), QString("Beta Comércio"));
    f.query.next();
    // A null key matches no row, so nothing is selected; falling back to the first company would
    // show one the record does not have.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), QString());
    f.query.first();

    int changes = 0;
    // Connected after the moves between records, so only the choice made with the key is counted.
    connect(combo, &DBLookupComboBox::changed, combo, [&] { ++changes; });
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QString("Gama Serviços"));
    QCOMPARE(f.query.state(), DataSetState::Edit);
    // Down moves from the company with key 2 to the one with key 3, and the key is in the field
    // while the combo has not been left.
    QCOMPARE(f.query.fieldByName("COD_EMPRESA")->asFloat(), 3.0);
    QCOMPARE(combo->keyValue().toInt(), 3);
    QCOMPARE(changes, 1);
}

void UiControlsTest::radioGroupMapsItemsToValues()
{
    ControlsFixture f;
    auto *group = f.add(new DBRadioGroup("Distribuição Financeira"));
    // The two lists run in parallel: the caption at a position stands for the value at the same
    // position, so "Por Item" is stored as "I".
    group->setItems({"Única", "Por Item"}, {"U", "I"});
    group->setColumns(2);
    group->setDataSource(&f.source);
    group->setDataField("TIPO");
    int changes = 0;
    connect(group, &DBRadioGroup::changed, group, [&] { ++changes; });

    f.query.open();
    QCOMPARE(group->itemIndex(), 0);
    f.query.next();
    QCOMPARE(group->itemIndex(), -1);
    f.query.next();
    QCOMPARE(group->itemIndex(), 1);
    QCOMPARE(changes, 3);

    QTest::mouseClick(group->button(0), Qt::LeftButton, {}, QPoint(6, group->button(0)->height() / 2));
    QCOMPARE(group->itemIndex(), 0);
    QCOMPARE(f.query.fieldByName("TIPO")->asString(), QString("U"));
    QCOMPARE(changes, 4);

    // Two columns: the items sit side by side.
    f.window.show();
    // The positions mean something only after the layout has run, which is why the window is shown
    // first.
    QVERIFY(group->button(1)->x() > group->button(0)->x());
}

void UiControlsTest::comboBoxWritesTheChosenText()
{
    ControlsFixture f;
    auto *combo = f.add(new DBComboBox);
    combo->setItems({"U", "I", "X"});
    combo->setDataSource(&f.source);
    combo->setDataField("TIPO");
    f.query.open();
    QCOMPARE(combo->currentText(), QString("U"));
    f.query.next();
    // The null of record 2 selects no item, so the Down key that follows lands on the first one,
    // "U".
    QCOMPARE(combo->currentIndex(), -1);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f.query.fieldByName("TIPO")->asString(), QString("U"));
}

void UiControlsTest::memoKeepsItsMaximumLength()
{
    ControlsFixture f;
    auto *memo = f.add(new DBMemo);
    // The line break counts towards the limit: "linha" takes 5, the break 1 and "segu" 4, which
    // makes 10, and the remaining keys are refused.
    memo->setMaxLength(10);
    memo->setDataSource(&f.source);
    memo->setDataField("OBS");
    QVERIFY(f.showActive());
    f.query.open();
    QCOMPARE(memo->toPlainText(), QString("linha"));

    memo->setFocus();
    // The cursor has to be at the end, or the break and the new line would go in elsewhere than
    // after "linha".
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "segunda linha");
    QCOMPARE(memo->toPlainText(), QString("linha\nsegu"));
    QCOMPARE(f.query.state(), DataSetState::Edit);
    f.other->setFocus();
    QCOMPARE(f.query.fieldByName("OBS")->asString(), QString("linha\nsegu"));
    f.query.next();
    QCOMPARE(memo->toPlainText(), QString());
}

void UiControlsTest::dateEditStoresTheDateAsTyped_data()
{
    QTest::addColumn<int>("record");  // 1 holds 05/03/2024 14:30, 2 no date
    QTest::addColumn<QString>("keys");  // after a Tab from the edit before it
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");  // an impossible date: the message, and the text kept
    const QString none;
    QTest::newRow("empty, with slashes") << 2 << "15/04/2024{tab}" << "15/04/2024 00:00" << none;
    QTest::newRow("empty, digits only") << 2 << "15042024{tab}" << "15/04/2024 00:00" << none;
    // A typed slash closes its section, so a single digit is enough for day or month and is stored
    // as 01 or 04.
    QTest::newRow("empty, short sections") << 2 << "1/4/2024{tab}" << "01/04/2024 00:00" << none;
    QTest::newRow("empty, two-digit year") << 2 << "15/04/24{tab}" << "15/04/2024 00:00" << none;
    // The letter is dropped where it is typed and the digits around it still form 04.
    QTest::newRow("empty, a letter among the digits") << 2 << "15/0x4/2024{tab}" << "15/04/2024 00:00" << none;
    QTest::newRow("empty, left empty") << 2 << "{tab}" << "<null>" << none;
    // No Ctrl+A is needed: entering by Tab must leave the old date ready to be replaced by the
    // first key.
    QTest::newRow("filled, typed over after the Tab") << 1 << "15/04/2024{tab}" << "15/04/2024 00:00" << none;
    QTest::newRow("filled, Ctrl+A and slashes") << 1 << "{ctrl+a}15/04/2024{tab}" << "15/04/2024 00:00" << none;
    QTest::newRow("filled, Ctrl+A and digits") << 1 << "{ctrl+a}15042024{tab}" << "15/04/2024 00:00" << none;
    QTest::newRow("filled, Ctrl+A Delete clears") << 1 << "{ctrl+a}{del}{tab}" << "<null>" << none;
    QTest::newRow("filled, Ctrl+A Backspace clears") << 1 << "{ctrl+a}{bs}{tab}" << "<null>" << none;
    // Nothing was typed, so nothing may be written: the time 14:30, which the control does not
    // show, has to survive.
    QTest::newRow("filled, passed through") << 1 << "{tab}" << "05/03/2024 14:30" << none;
    QTest::newRow("31 February") << 2 << "31/02/2024{tab}" << "<null>" << "'31/02/2024' não é uma data válida.";
    // A refused date must leave the earlier one in the field whole, its time included.
    QTest::newRow("31 February over a date") << 1 << "{ctrl+a}31022024{tab}" << "05/03/2024 14:30"
                                             << "'31/02/2024' não é uma data válida.";
    QTest::newRow("month 13") << 2 << "10/13/2024{tab}" << "<null>" << "'10/13/2024' não é uma data válida.";
    // Three digits are not taken as a short year, while the two digits of 15/04/24 are.
    QTest::newRow("year cut short") << 2 << "15/04/202{tab}" << "<null>" << "'15/04/202' não é uma data válida.";
    QTest::newRow("day alone") << 2 << "15{tab}" << "<null>" << "'15' não é uma data válida.";
}

// Typed as a user types, entering and leaving with Tab: the date stored is the one typed,
// whatever the separators; Tab leaves at once; an impossible date is refused with a message and
// stays in the edit for correction.
void UiControlsTest::dateEditStoresTheDateAsTyped()
{
    QFETCH(int, record);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(QString, message);

    // Declared before the fixture, so it is destroyed after it and outlives the controls whose
    // messages it collects.
    ScriptedDialogs dialogs;
    ControlsFixture f;
    auto *date = f.add(new DBDateEdit);
    date->setDataSource(&f.source);
    date->setDataField("DATA");
    auto *after = f.add(new QLineEdit);
    QVERIFY(f.showActive());
    f.query.open();
    f.query.locate("ID", record);
    // Kept so that the refused dates can be compared with what the record held before the typing.
    const QString before = stored(f.query.fieldByName("DATA"));
    QCOMPARE(date->text(), record == 1 ? QString("05/03/2024") : QString());

    f.other->setFocus();
    // The date edit was added right after this one, so the Tab enters it as a user would, which is
    // not the same as setFocus for what gets selected.
    press("{tab}");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(date));
    press(keys);

    if (message.isEmpty()) {
        QCOMPARE(dialogs.messageTexts(), QStringList());
        // A single Tab must reach the next control, without a stop at the day, month or year or at
        // the button inside the edit.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after));
        QCOMPARE(stored(f.query.fieldByName("DATA")), expected);
        // The edit shows the date without its time, so the first 10 characters of the expected
        // text are compared.
        QCOMPARE(date->text(), expected == "<null>" ? QString() : expected.left(10));
        return;
    }
    QCOMPARE(dialogs.messageTexts(), QStringList{message});
    QCOMPARE(stored(f.query.fieldByName("DATA")), before);
    QCoreApplication::processEvents(); // the edit takes the focus back, the text still there
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(date));
    // Takes the part between the quotes of the message, such as 15/04/202. Only the beginning is
    // compared, which leaves room for what the edit shows in place of the missing digits.
    QVERIFY2(date->displayText().startsWith(message.section('\'', 1, 1)), qPrintable(date->displayText()));
    // Corrected, it is stored.
    press("{ctrl+a}20/02/2024{tab}");
    QCOMPARE(stored(f.query.fieldByName("DATA")), QString("20/02/2024 00:00"));
    // Still the one message: correcting the text must not raise another.
    QCOMPARE(dialogs.messageTexts(), QStringList{message});
}

void UiControlsTest::dateEditDropsDownACalendar()
{
    ControlsFixture f;
    auto *date = f.add(new DBDateEdit);
    date->setDataSource(&f.source);
    date->setDataField("DATA");
    QVERIFY(f.showActive());
    f.query.open();

    // The button inside the edit drops the calendar down on the date shown.
    auto *button = date->findChild<QToolButton *>();
    // The button must be visible and not merely present, since the click below is aimed at it.
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    auto *calendar = qobject_cast<QCalendarWidget *>(date->calendarPopup());
    QVERIFY(calendar);
    QVERIFY(QTest::qWaitForWindowExposed(calendar));
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 5));

    // A day chosen with the keys and Enter is written at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // Right has moved the selection from the 5th to the 6th, and Return chooses it. The keys go to
    // the widget with the focus because a calendar takes them in a view inside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The popup may go only after some events have run, so the test waits up to two seconds for it
    // before reading the result.
    QVERIFY(QTest::qWaitFor([date] { return !date->calendarPopup(); }, 2000));
    // Choosing a day replaces the whole value: the 14:30 of the record becomes 00:00.
    QCOMPARE(stored(f.query.fieldByName("DATA")), QString("06/03/2024 00:00"));
    QCOMPARE(date->text(), QString("06/03/2024"));

    // F4 drops it down too; Escape closes it with nothing chosen.
    date->setFocus();
    QTest::keyClick(date, Qt::Key_F4);
    QVERIFY(date->calendarPopup());
    QTest::keyClick(date->calendarPopup(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([date] { return !date->calendarPopup(); }, 2000));
    // The same date as before F4, so closing with Escape has written nothing.
    QCOMPARE(stored(f.query.fieldByName("DATA")), QString("06/03/2024 00:00"));
}

void UiControlsTest::editsStopAtTheColumnWidth_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("own");  // the control's own limit, 0 for none
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // SIGLA is VARCHAR2(5).
    QTest::newRow("edit") << "edit" << 0 << "{ctrl+a}ABCDEFGH{tab}" << "ABCDE";
    // A paste is cut to the width and not refused as a whole: the first five characters of the
    // clipboard text remain.
    QTest::newRow("edit, pasted") << "edit" << 0 << "{ctrl+a}{ctrl+v}{tab}" << "Colad";
    // The smaller limit wins: 3 against a width of 5 gives three characters, while 30 in the next
    // row gives the five of the column.
    QTest::newRow("edit, own limit below the width") << "edit" << 3 << "{ctrl+a}ABCDEFGH{tab}" << "ABC";
    QTest::newRow("edit, own limit above the width") << "edit" << 30 << "{ctrl+a}ABCDEFGH{tab}" << "ABCDE";
    QTest::newRow("memo") << "memo" << 0 << "{ctrl+a}ABCDEFGH{tab}" << "ABCDE";
    QTest::newRow("memo, pasted") << "memo" << 0 << "{ctrl+a}{ctrl+v}{tab}" << "Colad";
    QTest::newRow("combo box taking typed text") << "combo" << 0 << "{ctrl+a}ABCDEFGH{tab}" << "ABCDE";
}

// A text longer than its column would fail the whole save later: the edits take no more than
// the column's width, typed or pasted.
void UiControlsTest::editsStopAtTheColumnWidth()
{
    QFETCH(QString, kind);
    QFETCH(int, own);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    ControlsFixture f;
    QWidget *control = nullptr;
    if (kind == "edit") {
        auto *edit = new DBEdit;
        // The control's own limit is set before the query is open, so what the column brings on
        // opening has to be combined with it and must not replace it.
        edit->setMaxLength(own);
        edit->setDataSource(&f.source);
        edit->setDataField("SIGLA");
        control = edit;
    } else if (kind == "memo") {
        auto *memo = new DBMemo;
        memo->setMaxLength(own);
        memo->setDataSource(&f.source);
        memo->setDataField("SIGLA");
        control = memo;
    } else {
        auto *combo = new DBComboBox;
        combo->setItems({"AB", "CD"});
        // Without typing allowed the combo would take only its items; here any text is accepted,
        // and the column's width must limit it too.
        combo->setTypingAllowed(true);
        combo->setDataSource(&f.source);
        combo->setDataField("SIGLA");
        control = combo;
    }
    f.add(control);
    auto *after = f.add(new QLineEdit);
    QVERIFY(f.showActive());
    f.query.open();
    // Set for every row, though only those with {ctrl+v} read it. It is longer than the column, so
    // that the cut can be seen.
    QApplication::clipboard()->setText("Colado da área de transferência");

    control->setFocus();
    press(keys);
    // In the memo this also shows that Tab moves on instead of putting a tab character into the
    // text.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after));
    QCOMPARE(f.query.fieldByName("SIGLA")->asString(), expected);
    // The database has to accept the text as well, which it would not do with more than five
    // characters.
    f.query.post();
    QCOMPARE(f.query.fieldByName("SIGLA")->asString(), expected);
}

void UiControlsTest::numericEditsTakeOnlyNumbersThatFit_data()
{
    QTest::addColumn<QString>("kind");  // edit or numeric (DBNumericEdit, two decimals)
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");  // the text once typed
    QTest::addColumn<QString>("expected");  // the field's text once left
    QTest::addColumn<DataSetState>("state");
    // CODIGO is NUMBER(4) holding 1234, PERCENTUAL NUMBER(5,2) holding 12.5, VALOR NUMBER 12.5.
    QTest::newRow("letters only, over a whole number") << "edit" << "CODIGO" << "{ctrl+a}abc" << "1234" << "1234"
                                                        << DataSetState::Browse;
    // Each refused key is dropped by itself, so the digits around the letters join up as 123.
    QTest::newRow("letters among digits") << "edit" << "CODIGO" << "{ctrl+a}1a2b3" << "123" << "123" << DataSetState::Edit;
    // NUMBER(4) has no decimals, so the comma is refused and the 5 after it becomes a second whole
    // digit.
    QTest::newRow("whole number: no decimals") << "edit" << "CODIGO" << "{ctrl+a}7,5" << "75" << "75" << DataSetState::Edit;
    QTest::newRow("whole number: its digits at most") << "edit" << "CODIGO" << "{ctrl+a}123456" << "1234" << "1234"
                                                       << DataSetState::Edit;
    // A minus is accepted at the start only; the one after the 7 is dropped.
    QTest::newRow("whole number: negative") << "edit" << "CODIGO" << "{ctrl+a}-7-" << "-7" << "-7" << DataSetState::Edit;
    // The point becomes the comma, and the 5 would be a third decimal, so it is refused.
    QTest::newRow("decimal: point read as comma") << "edit" << "PERCENTUAL" << "{ctrl+a}12.345" << "12,34" << "12,34"
                                                  << DataSetState::Edit;
    QTest::newRow("decimal: comma") << "edit" << "PERCENTUAL" << "{ctrl+a}9,5" << "9,5" << "9,5" << DataSetState::Edit;
    // NUMBER(5,2) keeps two of its five digits for the decimals, so three are left before the
    // comma.
    QTest::newRow("decimal: whole digits at most") << "edit" << "PERCENTUAL" << "{ctrl+a}12345" << "123" << "123"
                                                   << DataSetState::Edit;
    QTest::newRow("decimal: one comma") << "edit" << "PERCENTUAL" << "{ctrl+a}1,2,3" << "1,23" << "1,23"
                                        << DataSetState::Edit;
    QTest::newRow("decimal: letters refused") << "edit" << "PERCENTUAL" << "{ctrl+a}abc" << "12,5" << "12,5"
                                              << DataSetState::Browse;
    // VALOR declares no digits, so only the form of the number is checked and all three decimals
    // stay.
    QTest::newRow("undeclared digits") << "edit" << "VALOR" << "{ctrl+a}3a.25x7" << "3,257" << "3,257"
                                       << DataSetState::Edit;
    // The same keys as the row above, but the control's own two decimals refuse the final 7.
    QTest::newRow("numeric edit: its own two decimals") << "numeric" << "VALOR" << "{ctrl+a}3a.25x7" << "3,25" << "3,25"
                                                        << DataSetState::Edit;
    // The column is stricter than the control: it has no decimals, so the comma is refused and the
    // four digits close up to 9876.
    QTest::newRow("numeric edit: the column's digits") << "numeric" << "CODIGO" << "{ctrl+a}98,76" << "9876" << "9876"
                                                       << DataSetState::Edit;
}

// Numeric edits refuse what is no number as it is typed, and a number that does not fit the
// column: nothing reaches the conversion and its message.
void UiControlsTest::numericEditsTakeOnlyNumbersThatFit()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QFETCH(DataSetState, state);

    ScriptedDialogs dialogs;
    ControlsFixture f;
    // The numeric edit is used through its base class, so both kinds go through the same binding
    // and the same checks.
    DBEdit *edit = kind == "numeric" ? new DBNumericEdit : new DBEdit;
    f.add(edit);
    edit->setDataSource(&f.source);
    edit->setDataField(column);
    QVERIFY(f.showActive());
    f.query.open();

    edit->setFocus();
    press(keys);
    QCOMPARE(edit->text(), shown);
    // Read before the edit is left: keys that were all refused must not put the dataset in Edit,
    // nor remove the text selected by Ctrl+A.
    QCOMPARE(f.query.state(), state);
    f.other->setFocus();
    QCOMPARE(f.query.fieldByName(column)->asString(), expected);
    QCOMPARE(dialogs.messageTexts(), QStringList());
}

void UiControlsTest::spinAndNumericEditsWriteNumbers()
{
    ControlsFixture f;
    auto *spin = f.add(new DBSpinEdit);
    spin->setDataSource(&f.source);
    spin->setDataField("QTDE");
    auto *number = f.add(new DBNumericEdit);
    number->setDataSource(&f.source);
    number->setDataField("VALOR");
    QVERIFY(f.showActive());
    f.query.open();
    QCOMPARE(spin->value(), 5);
    QCOMPARE(number->text(), QString("12,5"));

    spin->setFocus();
    // One step up takes the 5 of record 1 to 6, which is written on leaving.
    QTest::keyClick(spin, Qt::Key_Up);
    f.other->setFocus();
    QCOMPARE(f.query.fieldByName("QTDE")->asFloat(), 6.0);

    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, "3a.25x7");
    QCOMPARE(number->text(), QString("3,25"));
    f.other->setFocus();
    // The text with its comma must be converted to the number 3.25, and not be cut at the comma.
    QCOMPARE(f.query.fieldByName("VALOR")->asFloat(), 3.25);

    f.query.next();
    // A number alone cannot stand for a missing one, so the spin edit reports the null apart from
    // its value; the numeric edit simply shows no text.
    QVERIFY(spin->isNull());
    QCOMPARE(number->text(), QString());
}

// A plain edit over a date column: a text that is no date is refused on leaving, in Portuguese.
void UiControlsTest::refusedTextKeepsTheFieldAndReportsTheError()
{
    ScriptedDialogs dialogs;
    ControlsFixture f;
    auto *edit = f.add(new DBEdit);
    edit->setDataSource(&f.source);
    edit->setDataField("DATA");
    QVERIFY(f.showActive());
    f.query.open();

    edit->setFocus();
    // The date shown has to be selected, or the keys would be added to it instead of replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, "31/02/2024");
    f.other->setFocus();

    // Leaving tries to write and fails, so the field keeps its date and time while the edit keeps
    // the refused text to be corrected.
    QCOMPARE(stored(f.query.fieldByName("DATA")), QString("05/03/2024 14:30"));
    QCOMPARE(edit->text(), QString("31/02/2024"));
    // The wording differs from the date edit's: a plain edit on this column reads a date and time,
    // and the message names both.
    QCOMPARE(dialogs.messageTexts(), QStringList{"'31/02/2024' não é uma data e hora válida."});
    QCoreApplication::processEvents(); // the edit takes the focus back
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
}

// Creates the QApplication that widgets need and runs the slots. The class is declared in this
// source file, so the moc output has to be included after it.
QTEST_MAIN(UiControlsTest)
#include "uicontrolstest.moc"
