#include "uicontrolsfixture.h"

#include "toolkit/db/datetime.h"
#include "toolkit/ui/uidbcontrols.h"
#include "toolkit/ui/uieditmask.h"
#include "toolkit/ui/uitesting.h"

#include <QRadioButton>

using namespace tk;
using tk::testing::ScriptedDialogs;

Q_DECLARE_METATYPE(Qt::CheckState)

class UiControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void editReadsFollowsAndWritesItsField();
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
    void dateEditKeepsOnlyTheDay();
    void spinAndNumericEditsWriteNumbers();
    void refusedTextKeepsTheFieldAndReportsTheError();
};

void UiControlsTest::anotherWindowTakingTheFocusDoesNotLeaveTheControl_data()
{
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
        typed = "7";
    }
    QVERIFY(f.showActive());
    f.query.open();
    f.query.next();
    control->setFocus();
    QTest::keyClicks(control, typed);
    QCOMPARE(f.query.state(), DataSetState::Edit);

    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QApplication::sendEvent(control, &away);
    }
    QCOMPARE(exits, 0);
    QVERIFY(f.query.fieldByName(field)->isNull());

    f.other->setFocus();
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
    label->setDataField("nome");
    QVERIFY(f.showActive());
    QCOMPARE(edit->text(), QString());

    f.query.open();
    QCOMPARE(edit->text(), QString("Alfa"));
    QCOMPARE(label->text(), QString("Alfa"));
    f.query.next();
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
    QTest::keyClicks(edit, "X");
    f.query.post();
    QCOMPARE(f.query.fieldByName("NOME")->asString(), QString("DeltaX"));

    // A value set by code shows at once; cancelling brings the posted one back.
    f.query.edit();
    f.query.fieldByName("NOME")->setAsString("Por código");
    QCOMPARE(label->text(), QString("Por código"));
    f.query.cancel();
    QCOMPARE(edit->text(), QString("DeltaX"));
}

void UiControlsTest::firstKeystrokeEditsOnlyWithAutoEdit_data()
{
    QTest::addColumn<bool>("autoEdit");
    QTest::addColumn<DataSetState>("state");
    QTest::addColumn<QString>("text");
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
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_B);
    QCOMPARE(f.query.state(), state);
    QCOMPARE(edit->text(), text);

    f.query.cancel();
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(f.query.state(), state);
    QCOMPARE(check->checkState(), autoEdit ? Qt::Unchecked : Qt::Checked);

    // Once the dataset edits, the controls take changes either way.
    f.query.cancel();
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
    connect(check, &DBCheckBox::onClick, check, [&] { clicks << QString::number(check->checkState()); });

    f.query.open();                       // ATIVO 1
    QCOMPARE(check->checkState(), Qt::Checked);
    f.query.next();                       // null counts as 0
    QCOMPARE(check->checkState(), Qt::Unchecked);
    f.query.next();                       // 0: the state stays, no click
    QCOMPARE(check->checkState(), Qt::Unchecked);
    f.query.first();
    QCOMPARE(clicks, (QStringList{"2", "0", "2"}));

    // The same value on another record runs nothing; a value set by code runs the handler.
    clicks.clear();
    f.query.setRecNo(1);
    f.query.edit();
    f.query.fieldByName("ATIVO")->setAsFloat(0);
    QCOMPARE(clicks, QStringList{"0"});
    f.query.fieldByName("ATIVO")->setAsFloat(0);
    QCOMPARE(clicks, QStringList{"0"});
    f.query.cancel();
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
    clicks = 0;

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(f.query.fieldByName("ATIVO")->asString(), QString("1"));
    QCOMPARE(check->checkState(), Qt::Checked);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(f.query.fieldByName("ATIVO")->asString(), QString("0"));
    QCOMPARE(check->checkState(), Qt::Unchecked);
    QCOMPARE(clicks, 2);

    check->setValueChecked("S");
    check->setValueUnchecked("N");
    f.query.cancel();
    f.query.close();
    f.query.setSql({"SELECT ID, TIPO FROM KORVA_MAT.TESTE_CONTROLES ORDER BY ID"});
    check->setDataField("TIPO");
    f.query.open();
    QCOMPARE(check->checkState(), Qt::Unchecked); // "U" is not the ticked value
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(f.query.fieldByName("TIPO")->asString(), QString("S"));
}

void UiControlsTest::editMaskFormsTextAndValue_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("complete");

    QTest::newRow("hour blank") << "!90:00;1; " << "" << "  :  " << ":" << false;
    QTest::newRow("hour full") << "!90:00;1; " << "08:30" << "08:30" << "08:30" << true;
    QTest::newRow("hour one digit") << "!90:00;1; " << "9:30" << " 9:30" << "9:30" << true;
    QTest::newRow("hour colon only") << "!90:00;1; " << ":" << "  :  " << ":" << false;
    QTest::newRow("hour without colon") << "!90:00;1; " << "1230" << "12:30" << "12:30" << true;
    QTest::newRow("literals not saved") << "00/00/0000;0;_" << "05032024" << "05/03/2024" << "05032024" << true;
    QTest::newRow("zip code") << "00000\\-000;1;_" << "01310-100" << "01310-100" << "01310-100" << true;
    QTest::newRow("zip code partial") << "00000\\-000;1;_" << "0131" << "0131_-___" << "0131-" << false;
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
    f.query.setRecNo(3);
    QCOMPARE(hour->displayText(), QString(" 9:30"));
    f.query.setRecNo(2);
    QCOMPARE(hour->displayText(), QString("  :  "));

    // Left blank, the field reads ":" as the original's mask gave it.
    hour->setFocus();
    hour->setCursorPosition(0);
    QTest::keyClick(hour, Qt::Key_Space);
    f.other->setFocus();
    QCOMPARE(f.query.state(), DataSetState::Edit);
    QCOMPARE(f.query.fieldByName("HORA")->asString(), QString(":"));

    // Typing the digits fills around the colon, which stays in the text.
    hour->setFocus();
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
    combo->setListSource(&f.companySource);
    combo->setKeyField("CODIGO");
    combo->setListField("NOME");
    f.companies.open();
    f.query.open();

    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QString("Beta Comércio"));
    f.query.next();
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), QString());
    f.query.first();

    int changes = 0;
    connect(combo, &DBLookupComboBox::changed, combo, [&] { ++changes; });
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QString("Gama Serviços"));
    QCOMPARE(f.query.state(), DataSetState::Edit);
    QCOMPARE(f.query.fieldByName("COD_EMPRESA")->asFloat(), 3.0);
    QCOMPARE(combo->keyValue().toInt(), 3);
    QCOMPARE(changes, 1);
}

void UiControlsTest::radioGroupMapsItemsToValues()
{
    ControlsFixture f;
    auto *group = f.add(new DBRadioGroup("Distribuição Financeira"));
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
    QCOMPARE(combo->currentIndex(), -1);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f.query.fieldByName("TIPO")->asString(), QString("U"));
}

void UiControlsTest::memoKeepsItsMaximumLength()
{
    ControlsFixture f;
    auto *memo = f.add(new DBMemo);
    memo->setMaxLength(10);
    memo->setDataSource(&f.source);
    memo->setDataField("OBS");
    QVERIFY(f.showActive());
    f.query.open();
    QCOMPARE(memo->toPlainText(), QString("linha"));

    memo->setFocus();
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

void UiControlsTest::dateEditKeepsOnlyTheDay()
{
    ControlsFixture f;
    auto *date = f.add(new DBDateEdit);
    date->setDataSource(&f.source);
    date->setDataField("DATA");
    QVERIFY(f.showActive());
    f.query.open();
    QCOMPARE(date->date(), QDate(2024, 3, 5));
    QCOMPARE(date->text(), QString("05/03/2024"));

    date->setFocus();
    QTest::keyClick(date, Qt::Key_Up); // the day section is selected first
    f.other->setFocus();
    QCOMPARE(f.query.fieldByName("DATA")->asDateTime(), encodeDate(2024, 3, 6));

    f.query.next();
    QVERIFY(date->isNull());
    QCOMPARE(date->text().trimmed(), QString());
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
    QTest::keyClick(spin, Qt::Key_Up);
    f.other->setFocus();
    QCOMPARE(f.query.fieldByName("QTDE")->asFloat(), 6.0);

    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, "3a.25x7");
    QCOMPARE(number->text(), QString("3,25"));
    f.other->setFocus();
    QCOMPARE(f.query.fieldByName("VALOR")->asFloat(), 3.25);

    f.query.next();
    QVERIFY(spin->isNull());
    QCOMPARE(number->text(), QString());
}

void UiControlsTest::refusedTextKeepsTheFieldAndReportsTheError()
{
    ScriptedDialogs dialogs;
    ControlsFixture f;
    auto *edit = f.add(new DBEdit);
    edit->setDataSource(&f.source);
    edit->setDataField("QTDE");
    QVERIFY(f.showActive());
    f.query.open();

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "abc");
    f.other->setFocus();

    QCOMPARE(f.query.fieldByName("QTDE")->asFloat(), 5.0);
    QCOMPARE(edit->text(), QString("abc"));
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY2(dialogs.messages().first().text.contains("abc"), qPrintable(dialogs.messages().first().text));
    QCoreApplication::processEvents(); // the edit takes the focus back
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
}

QTEST_MAIN(UiControlsTest)
#include "uicontrolstest.moc"
