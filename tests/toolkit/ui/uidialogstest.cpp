/*
 * Checks the toolkit's message boxes, input boxes, exception guard and busy cursor with nobody at
 * the screen. Where dialogs are expected, a case creates a ScriptedDialogs, queues the replies,
 * calls the toolkit function and reads back what was recorded. The handler given to
 * setUncaughtHandler outlives the call that installs it, so the cases whose handlers capture
 * locals end by setting it to {} again. The message box of QtDialogService is the exception to the
 * scripting: a real QMessageBox is opened there and clicked from a timer.
 */
#include "toolkit/ui/uibusycursor.h"
#include "toolkit/ui/uidialogs.h"
#include "toolkit/ui/uiguard.h"
#include "toolkit/ui/uitesting.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using namespace tk;
using tk::testing::ScriptedDialogs;

// QTest::addColumn and QFETCH match a column by its meta-type, so the three toolkit types used as
// columns are declared to Qt here, at global scope as the macro needs.
Q_DECLARE_METATYPE(tk::MsgType)
Q_DECLARE_METATYPE(tk::MsgButtons)
Q_DECLARE_METATYPE(tk::MsgAnswer)

class UiDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void messageAnswersAreScriptedAndRecorded_data();
    void messageAnswersAreScriptedAndRecorded();
    void questionsWithoutAScriptGetTheCautiousAnswer();
    void inputBoxGivesTheTypedTextOrTheDefault_data();
    void inputBoxGivesTheTypedTextOrTheDefault();
    void silentAbortShowsNothing();
    void otherExceptionsReachTheInstalledHandler();
    void defaultHandlerShowsThePlainText();
    void exceptionsNeverCrossTheEventLoop();
    void busyCursorIsRestoredWhenTheScopeThrows();
    void qtMessageBoxHasPortugueseButtons_data();
    void qtMessageBoxHasPortugueseButtons();
};

void UiDialogsTest::messageAnswersAreScriptedAndRecorded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MsgType>("type");
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("caption");

    // The literals land in QString columns because QTestData's operator<< turns a const char *
    // into a QString. The expected caption follows the message type: both Confirmation rows expect
    // the same one, although their buttons differ.
    QTest::newRow("confirmation yes") << "Deseja excluir registro?" << MsgType::Confirmation << MsgButtons::YesNo
                                      << MsgAnswer::Yes << "Confirmação";
    QTest::newRow("three-way cancel") << "Dados alterados. Deseja gravar o registro?" << MsgType::Confirmation
                                      << MsgButtons::YesNoCancel << MsgAnswer::Cancel << "Confirmação";
    QTest::newRow("warning ok") << "Selecione um campo disponível!" << MsgType::Warning << MsgButtons::Ok
                                << MsgAnswer::Ok << "Aviso";
    QTest::newRow("error ok") << "Erro no filtro!" << MsgType::Error << MsgButtons::Ok << MsgAnswer::Ok << "Erro";
    QTest::newRow("information ok") << "Informe uma das situações, \"Ativo\" ou \"Inativo\" !"
                                    << MsgType::Information << MsgButtons::Ok << MsgAnswer::Ok << "Informação";
}

void UiDialogsTest::messageAnswersAreScriptedAndRecorded()
{
    QFETCH(QString, text);
    QFETCH(MsgType, type);
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, caption);

    // Nothing hands this object to messageDlg: while it exists it receives the toolkit's dialogs.
    // It must therefore be created, and its answer queued, before the call.
    ScriptedDialogs dialogs;
    dialogs.answer(answer);

    QCOMPARE(messageDlg(text, type, buttons), answer);

    QCOMPARE(dialogs.messages().size(), 1);
    const auto &shown = dialogs.messages().first();
    QCOMPARE(shown.text, text);
    // The name strings are compared rather than the values, so a failing QCOMPARE prints a
    // readable word for each side.
    QCOMPARE(testing::msgTypeName(shown.type), testing::msgTypeName(type));
    QCOMPARE(testing::msgButtonsName(shown.buttons), testing::msgButtonsName(buttons));
    QCOMPARE(shown.caption, caption);
    // The script has to match from both sides: no dialog came up without a queued reply, and no
    // queued reply was left over.
    QVERIFY(dialogs.unexpected().isEmpty());
    QVERIFY(dialogs.allScriptsUsed());
}

void UiDialogsTest::questionsWithoutAScriptGetTheCautiousAnswer()
{
    ScriptedDialogs dialogs;
    // With nothing queued, YesNo falls back to No and YesNoCancel to Cancel, so a forgotten script
    // can't confirm a deletion or a save. Each fallback is also counted in unexpected(), giving
    // two entries here.
    QCOMPARE(messageDlg("Sim ou não?", MsgType::Confirmation, MsgButtons::YesNo), MsgAnswer::No);
    QCOMPARE(messageDlg("Gravar?", MsgType::Confirmation, MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    QCOMPARE(dialogs.unexpected().size(), 2);

    QDialog window;
    window.setObjectName("F_Janela");
    // An unscripted modal window gets the same treatment: runModal returns Rejected instead of
    // waiting, the window is recorded by its object name, and unexpected() grows from two entries
    // to three.
    QCOMPARE(runModal(window), int(QDialog::Rejected));
    QVERIFY(!window.isVisible());
    QCOMPARE(dialogs.modalWindows(), QStringList{"F_Janela"});
    QCOMPARE(dialogs.unexpected().size(), 3);
}

void UiDialogsTest::inputBoxGivesTheTypedTextOrTheDefault_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("boxResult");
    QTest::addColumn<bool>("queryResult");

    QTest::newRow("typed") << false << "abc" << "" << "abc" << true;
    // An accepted empty text differs from a cancelled box: "" must win over the default "x", and
    // inputQuery must still return true.
    QTest::newRow("typed empty over default") << false << "" << "x" << "" << true;
    // When the box is cancelled `typed` plays no part: inputBox returns the default, and
    // inputQuery returns false.
    QTest::newRow("cancelled gives default") << true << "" << "padrão" << "padrão" << false;
}

void UiDialogsTest::inputBoxGivesTheTypedTextOrTheDefault()
{
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(QString, defaultValue);
    QFETCH(QString, boxResult);
    QFETCH(bool, queryResult);

    ScriptedDialogs dialogs;
    // One reply is used up by inputBox and the other by inputQuery, so the same reply is queued
    // twice.
    for (int i = 0; i < 2; ++i) {
        if (cancel) {
            dialogs.cancelInput();
        } else {
            dialogs.answerInput(typed);
        }
    }

    // inputBox has no way to report a cancel, since it just returns the default. inputQuery tells
    // the two apart through its bool result, which is why both are called with the same script.
    QCOMPARE(inputBox("Iniciado por", "", defaultValue), boxResult);
    QString value = defaultValue;
    QCOMPARE(inputQuery("Valor Inicial", "Valor:", value), queryResult);
    // `value` goes in as the default and comes out as the typed text. After a cancel it must be
    // untouched, so "padrão" stays "padrão".
    QCOMPARE(value, queryResult ? typed : defaultValue);

    QCOMPARE(dialogs.inputs().size(), 2);
    QCOMPARE(dialogs.inputs().at(0).caption, QString("Iniciado por"));
    QCOMPARE(dialogs.inputs().at(0).prompt, QString(""));
    QCOMPARE(dialogs.inputs().at(0).defaultValue, defaultValue);
    QCOMPARE(dialogs.inputs().at(1).caption, QString("Valor Inicial"));
    QCOMPARE(dialogs.inputs().at(1).prompt, QString("Valor:"));
}

void UiDialogsTest::silentAbortShowsNothing()
{
    ScriptedDialogs dialogs;
    int handled = 0;
    setUncaughtHandler([&](std::exception_ptr) { ++handled; });

    bool reachedEnd = false;
    // An abort travels as an exception: it leaves the callable before reachedEnd is set and makes
    // guard return false. Unlike other exceptions it reaches neither the installed handler nor a
    // message box.
    QVERIFY(!guard([&] {
        tk::abort();
        reachedEnd = true;
    }));

    QVERIFY(!reachedEnd);
    QCOMPARE(handled, 0);
    QVERIFY(dialogs.messages().isEmpty());
    // The handler holds a reference to the local `handled`, so it must be gone before this
    // function returns.
    setUncaughtHandler({});
}

void UiDialogsTest::otherExceptionsReachTheInstalledHandler()
{
    QStringList seen;
    setUncaughtHandler([&](std::exception_ptr error) { seen.append(exceptionText(error)); });

    // guard returns true when the callable runs to its end, and this one adds nothing to `seen`.
    // Each throwing callable below gives false and one entry.
    QVERIFY(guard([] {}));
    QVERIFY(!guard([] { throw std::runtime_error("ORA-00942: table or view does not exist"); }));
    // An int has no what() to read, so exceptionText falls back to the fixed text for unknown
    // errors.
    QVERIFY(!guard([] { throw 42; }));

    QCOMPARE(seen, (QStringList{"ORA-00942: table or view does not exist", "Erro desconhecido."}));

    // A handler that itself fails does not take the application down.
    setUncaughtHandler([](std::exception_ptr) { throw std::logic_error("handler broke"); });
    // The second exception is thrown while the first is being handled. guard must absorb it too
    // and still return false, otherwise it would leave this test function.
    QVERIFY(!guard([] { throw std::runtime_error("first"); }));
    setUncaughtHandler({});
}

void UiDialogsTest::defaultHandlerShowsThePlainText()
{
    ScriptedDialogs dialogs;
    // An empty handler selects the default one, which reports through the message dialogs. The
    // scripted service above therefore records one message of type Error with an Ok button.
    setUncaughtHandler({});
    guard([] { throw std::runtime_error("Falha qualquer"); });

    QCOMPARE(dialogs.messageTexts(), QStringList{"Falha qualquer"});
    QCOMPARE(testing::msgTypeName(dialogs.messages().first().type), QString("Error"));
    QCOMPARE(testing::msgButtonsName(dialogs.messages().first().buttons), QString("Ok"));
}

// Qt doesn't support exceptions thrown through its event delivery. Three routes into application
// code are tried, a slot, a queued call and an event handler, and each exception must end in the
// handler before Qt sees it.
void UiDialogsTest::exceptionsNeverCrossTheEventLoop()
{
    QStringList seen;
    setUncaughtHandler([&](std::exception_ptr error) { seen.append(exceptionText(error)); });

    // A click handler connected through the wrapper.
    QPushButton button("B_Grava");
    int clicks = 0;
    connectGuarded(&button, &QPushButton::clicked, &button, [&] {
        // Counted before the throw, so the number shows that the slot ran even though it never
        // finishes.
        ++clicks;
        throw std::runtime_error("clique");
    });
    QTest::mouseClick(&button, Qt::LeftButton);

    // A queued call delivered by the event loop.
    QMetaObject::invokeMethod(
        qApp, guarded([] { throw std::runtime_error("fila"); }), Qt::QueuedConnection);
    // A queued call only waits in the event queue of qApp; nothing runs until the events are
    // processed here.
    QCoreApplication::processEvents();

    // An event handler of a guarded widget.
    struct Throwing : Guarded<QWidget>
    {
        // No wrapper is applied at this throw. The Guarded base catches it around the delivery of
        // the event.
        void keyPressEvent(QKeyEvent *) override { throw std::runtime_error("tecla"); }
    } widget;
    QTest::keyClick(&widget, Qt::Key_A);

    // A silent abort from a slot leaves no trace.
    connectGuarded(&button, &QPushButton::pressed, &button, [] { tk::abort(); });
    // Pressing emits pressed, whose slot aborts without a trace. Releasing then completes a click,
    // so the first slot throws again: `clicks` reaches 2 and "clique" appears a second time, as
    // the fourth entry.
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);

    QCOMPARE(clicks, 2);
    QCOMPARE(seen, (QStringList{"clique", "fila", "tecla", "clique"}));
    setUncaughtHandler({});
}

void UiDialogsTest::busyCursorIsRestoredWhenTheScopeThrows()
{
    // The override cursor belongs to the whole application, so a cursor left over from elsewhere
    // would spoil the check after the catch.
    QVERIFY(!QGuiApplication::overrideCursor());
    try {
        BusyCursor busy;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // Leaving this inner scope must undo its own level alone; the outer busy cursor has to
            // stay in force.
            BusyCursor nested;
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Unwinding destroys `busy` before the catch block is entered, which is what takes the
        // wait cursor off again.
        throw std::runtime_error("falhou");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void UiDialogsTest::qtMessageBoxHasPortugueseButtons_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<MsgAnswer>("answer");

    // Captions are listed in sorted order, because the case sorts the ones it finds before
    // comparing: "Cancelar", "Não", "Sim".
    QTest::newRow("ok") << MsgButtons::Ok << QStringList{"OK"} << "OK" << MsgAnswer::Ok;
    QTest::newRow("yes/no") << MsgButtons::YesNo << QStringList{"Não", "Sim"} << "Não" << MsgAnswer::No;
    QTest::newRow("yes/no/cancel") << MsgButtons::YesNoCancel << QStringList{"Cancelar", "Não", "Sim"} << "Sim"
                                   << MsgAnswer::Yes;
}

void UiDialogsTest::qtMessageBoxHasPortugueseButtons()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QString, clicked);
    QFETCH(MsgAnswer, answer);

    // The production service: the box is inspected and answered once its own loop runs.
    QStringList seenCaptions;
    QString seenText;
    // message() blocks in the box's own event loop, so the inspection has to be queued first. The
    // zero timer fires once that loop runs, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenText = box->text();
        QPushButton *target = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            seenCaptions.append(b->text());
            if (b->text() == clicked) {
                target = qobject_cast<QPushButton *>(b);
            }
        }
        QVERIFY(target);
        // The click closes the box and lets message() return. The captured locals are still alive
        // then, because the calling function is waiting in that call.
        target->click();
    });
    QtDialogService service;
    QCOMPARE(service.message("Deseja continuar?", MsgType::Confirmation, buttons, QString()), answer);
    seenCaptions.sort();
    QCOMPARE(seenCaptions, captions);
    QCOMPARE(seenText, QString("Deseja continuar?"));
}

// QTEST_MAIN creates the QApplication that widgets need and runs the private slots as tests. The
// moc output is included below because the Q_OBJECT class is declared in a source file and not in
// a header.
QTEST_MAIN(UiDialogsTest)
#include "uidialogstest.moc"
