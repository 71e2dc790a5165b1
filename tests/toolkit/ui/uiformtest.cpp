/*
 * Exercises the life of a Form: the order of its hooks, modal and modeless closing, the Enter and
 * Escape keys, and exceptions thrown in hooks. HookForm appends a word to `hooks` for the create,
 * show, close-query and close hooks, and the cases compare that list with the expected order.
 * While a ScriptedDialogs exists, showModal() runs the callback queued with onModal instead of
 * waiting for a user. One case uses the real loop of exec() and drives it from a timer.
 */
#include "toolkit/ui/uiform.h"
#include "toolkit/ui/uiguard.h"
#include "toolkit/ui/uitesting.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace tk;
using tk::testing::ScriptedDialogs;

namespace {

// A screen that records its hooks and refuses to close while `keepOpen` is set.
class HookForm : public Form
{
public:
    explicit HookForm(QWidget *parent = nullptr)
        : Form(parent)
    {
        setObjectName("F_Ganchos");
        auto *layout = new QVBoxLayout(this);
        Edit1 = new QLineEdit(this);
        Edit1->setObjectName("Edit1");
        Edit2 = new QLineEdit(this);
        Edit2->setObjectName("Edit2");
        Memo1 = new QPlainTextEdit(this);
        Memo1->setObjectName("Memo1");
        Grid1 = new QTableWidget(2, 2, this);
        Grid1->setObjectName("Grid1");
        B_OK = new QPushButton("&OK", this);
        B_OK->setObjectName("B_OK");
        // An auto-default button in a QDialog is clicked by Enter from a line edit. Switched off,
        // Enter is left to the form, which the Enter case depends on.
        B_OK->setAutoDefault(false);
        // The casts give the braced list a single element type; with four different pointer
        // classes it could not be deduced. The widgets were created in this same order, which is
        // also their tab order, so Edit2 follows Edit1.
        for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                           static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Grid1),
                           static_cast<QWidget *>(B_OK)}) {
            layout->addWidget(w);
        }
        // Setting the result is also the request to close, so this one call leads through the
        // close query and the close hook.
        connectGuarded(B_OK, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
    }

    QStringList hooks;
    bool keepOpen = false;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QPlainTextEdit *Memo1;
    QTableWidget *Grid1;
    QPushButton *B_OK;
    // Points to a list owned by the case, because `hooks` is gone together with the form. Null
    // means that nobody wants the record.
    QStringList *destroyed = nullptr;

protected:
    void formCreate() override { hooks << "create"; }
    void formShow() override { hooks << "show"; }
    void formCloseQuery(bool &canClose) override
    {
        hooks << "closequery";
        // While canClose is false the window stays visible and formClose is not called.
        canClose = !keepOpen;
    }
    void formClose() override { hooks << "close"; }
    void formDestroy() override
    {
        if (destroyed) {
            *destroyed << objectName();
        }
    }
};

} // namespace

class UiFormTest : public QObject
{
    Q_OBJECT

private slots:
    void modalWindowIsDrivenAndClosedWithoutBlocking();
    void closeQueryCanKeepTheWindowOpen();
    void escapeClosesWithCancelThroughTheHooks();
    void activationRunsTheActivateHook();
    void enterMovesToTheNextControlExceptInMemosAndGrids();
    void makeFormCreatesOnceAndDestroyRunsTheHook();
    void closedFormKeepsItsWindowAndEndsTheModalLoop();
    void exceptionsOfHooksReachTheHandler();
};

void UiFormTest::modalWindowIsDrivenAndClosedWithoutBlocking()
{
    ScriptedDialogs dialogs;
    auto form = makeForm<HookForm>();
    // The callback is queued before showModal() and runs inside it, with the window already
    // visible. Its click on B_OK sets mrOk, which ends the modal run and becomes the return value.
    dialogs.onModal([&](QDialog &window) {
        QCOMPARE(&window, static_cast<QDialog *>(form.get()));
        QVERIFY(form->isVisible());
        form->Edit1->setText("digitado");
        QTest::mouseClick(form->B_OK, Qt::LeftButton);
    });

    QCOMPARE(form->showModal(), int(mrOk));

    QVERIFY(!form->isVisible());
    QCOMPARE(form->modalResult(), int(mrOk));
    // The close query comes before the close hook, so a form can still refuse at that point.
    QCOMPARE(form->hooks, (QStringList{"create", "show", "closequery", "close"}));
    QCOMPARE(dialogs.modalWindows(), QStringList{"F_Ganchos"});
    QVERIFY(dialogs.unexpected().isEmpty());
}

void UiFormTest::closeQueryCanKeepTheWindowOpen()
{
    ScriptedDialogs dialogs;
    auto form = makeForm<HookForm>();
    form->keepOpen = true;
    dialogs.onModal([&](QDialog &) {
        // A refused result must not stick. mrOk is turned down here, and the plain close() that
        // succeeds later makes showModal() return mrCancel.
        form->setModalResult(mrOk);
        QVERIFY(form->isVisible());
        form->close();
        QVERIFY(form->isVisible());
        form->keepOpen = false;
        form->close();
    });

    QCOMPARE(form->showModal(), int(mrCancel));
    // Three attempts give three queries: setModalResult refused, close() refused, close()
    // accepted. Only the last one reaches the close hook.
    QCOMPARE(form->hooks, (QStringList{"create", "show", "closequery", "closequery", "closequery", "close"}));
}

void UiFormTest::escapeClosesWithCancelThroughTheHooks()
{
    ScriptedDialogs dialogs;
    auto form = makeForm<HookForm>();
    // Escape must take the same path as close(). If the dialog merely hid itself, the last
    // recorded hook would not be "close".
    dialogs.onModal([&](QDialog &) { QTest::keyClick(form.get(), Qt::Key_Escape); });

    QCOMPARE(form->showModal(), int(mrCancel));
    QVERIFY(form->hooks.endsWith("close"));
}

void UiFormTest::activationRunsTheActivateHook()
{
    struct ActivateForm : Form
    {
        int activations = 0;
        void formActivate() override { ++activations; }
    } form;
    form.show();
    // Activation is reported by the window system some time after show(), so the case has to wait.
    // It may come more than once, hence the check for at least one call.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(form.activations >= 1);
}

void UiFormTest::enterMovesToTheNextControlExceptInMemosAndGrids()
{
    HookForm form;
    form.showModeless();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    form.Edit1->setFocus();
    // Key preview turns Enter into a move to the next control in the tab order, here from Edit1 to
    // Edit2.
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QCOMPARE(form.focusWidget(), static_cast<QWidget *>(form.Edit2));

    form.Memo1->setFocus();
    QTest::keyClicks(form.Memo1, "a");
    // A memo needs Enter for its text: focus stays where it is and the typed keys give "a", a line
    // break and "b".
    QTest::keyClick(form.Memo1, Qt::Key_Return);
    QTest::keyClicks(form.Memo1, "b");
    QCOMPARE(form.focusWidget(), static_cast<QWidget *>(form.Memo1));
    QCOMPARE(form.Memo1->toPlainText(), QString("a\nb"));

    form.Grid1->setFocus();
    // The Enter key of the number pad has its own key code in Qt, so this covers the second code
    // as well as the grid.
    QTest::keyClick(form.Grid1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form.focusWidget(), static_cast<QWidget *>(form.Grid1));

    // Without key preview the edit keeps Enter to itself.
    form.setKeyPreview(false);
    form.Edit1->setFocus();
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QCOMPARE(form.focusWidget(), static_cast<QWidget *>(form.Edit1));
    form.close();
}

// Closing hides the window instead of destroying it; a form shown again must still end a
// modal loop, send QDialog's signals and preview keys, also in controls added after it was
// first shown.
void UiFormTest::closedFormKeepsItsWindowAndEndsTheModalLoop()
{
    HookForm form;
    QSignalSpy finished(&form, &QDialog::finished);
    QSignalSpy accepted(&form, &QDialog::accepted);
    QSignalSpy rejected(&form, &QDialog::rejected);

    form.showModeless();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Kept to prove later that the second showing uses the same native window and not a new one.
    const QWindow *window = form.windowHandle();
    QVERIFY(window);
    // Setting the result closes a modeless form too: it hides, and QDialog's finished and accepted
    // signals are sent once with mrOk.
    form.setModalResult(mrOk);
    QVERIFY(!form.isVisible());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(mrOk));
    QCOMPARE(accepted.count(), 1);

    auto *added = new QLineEdit(&form);
    added->setObjectName("Edit3");
    form.layout()->addWidget(added);
    // exec() blocks, so the steps for the second showing are queued first and run within its loop.
    QTimer::singleShot(0, &form, [&] {
        QCOMPARE(form.windowHandle(), window);
        added->setFocus();
        QTest::keyClick(added, Qt::Key_Return);
        QVERIFY(form.focusWidget() != added);
        // Escape goes to whichever control Enter moved to. It ends exec() with mrCancel, which
        // brings finished to two and rejected to one.
        QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
    });
    QCOMPARE(form.exec(), int(mrCancel));
    QVERIFY(!form.isVisible());
    QCOMPARE(finished.count(), 2);
    QCOMPARE(rejected.count(), 1);
    // Each showing ran its own pair of hooks, so hiding and showing again does not skip them.
    QCOMPARE(form.hooks.count("show"), 2);
    QCOMPARE(form.hooks.count("close"), 2);
}

void UiFormTest::makeFormCreatesOnceAndDestroyRunsTheHook()
{
    QStringList destroyed;
    {
        auto form = makeForm<HookForm>();
        form->destroyed = &destroyed;
        // formCreate must run once for a form, so this further call may not add a second "create".
        form->initialize();
        QCOMPARE(form->hooks, QStringList{"create"});
    }
    // The form died at the end of the block above. The hook has to be called while the HookForm
    // part still exists, because a virtual call from the base destructor would no longer reach the
    // override.
    QCOMPARE(destroyed, QStringList{"F_Ganchos"});
}

void UiFormTest::exceptionsOfHooksReachTheHandler()
{
    struct FailingForm : Form
    {
        void formShow() override { throw std::runtime_error("falha ao mostrar"); }
        // An abort in the close hook stays silent, so `seen` holds just the text from formShow,
        // and the window is hidden all the same.
        void formClose() override { tk::abort(); }
    } form;
    QStringList seen;
    setUncaughtHandler([&](std::exception_ptr error) { seen << exceptionText(error); });

    form.show();
    form.close();

    QCOMPARE(seen, QStringList{"falha ao mostrar"});
    QVERIFY(!form.isVisible());
    setUncaughtHandler({});
}

QTEST_MAIN(UiFormTest)
#include "uiformtest.moc"
