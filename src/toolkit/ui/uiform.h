#pragma once

#include <QDialog>

#include <memory>
#include <utility>

class QKeyEvent;

namespace tk {

// Modal results, numbered so that OK and Cancel are QDialog's Accepted and Rejected.
enum ModalResult : int {
    mrCancel = QDialog::Rejected,
    mrOk = QDialog::Accepted,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
};

// The base of every screen: a dialog shown modally or not, with the life-cycle hooks of the
// original screens and key preview. Every event the form handles runs under tk::guard().
//
// Hooks, each overridable: formCreate() once, from initialize(); formShow() each time the form
// becomes visible; formActivate() each time it becomes the active window; formCloseQuery()
// and formClose() when it is closed (close box, Esc, close(), a modal result);
// formDestroy() from destroyForm(); retranslate() when the application's language changes.
//
// Key preview: a key pressed in any control of the form reaches formKeyPress() first; the
// base moves the focus to the next control on Enter, except in grids, multi-line memos and
// widgets whose property kOwnsEnterProperty is true.
inline constexpr const char *kOwnsEnterProperty = "tkOwnsEnter";

class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Runs formCreate() once; showModal() and showModeless() call it when nobody did.
    void initialize();
    bool isInitialized() const { return m_initialized; }

    // Runs the form through the toolkit's modal runner; returns the modal result.
    int showModal();
    void showModeless();
    int modalResult() const { return result(); }
    // Closes the form (through the close hooks) with this result.
    void setModalResult(int result) { done(result); }

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool preview) { m_keyPreview = preview; }

    // Runs formDestroy() and deletes the form.
    void destroyForm();

    void done(int result) override;

protected:
    virtual void formCreate() {}
    virtual void formShow() {}
    virtual void formActivate() {}
    // Set canClose to false to keep the form open.
    virtual void formCloseQuery(bool &canClose) {}
    virtual void formClose() {}
    virtual void formDestroy() {}
    virtual void retranslate() {}
    // Return true when the key is consumed; the control does not see it then.
    virtual bool formKeyPress(QKeyEvent *event);

    // Moves the focus to the next control in tab order (Enter's default).
    void selectNextControl();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void watchKeys(QWidget *widget);

    bool m_initialized = false;
    bool m_keyPreview = true;
    bool m_closing = false;
    bool m_destroyed = false;
};

struct FormDeleter
{
    void operator()(Form *form) const
    {
        if (form) {
            form->destroyForm();
        }
    }
};

template<typename T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

// Creates a form and runs its creation hook, as the original platform created its screens.
template<typename T, typename... Args>
FormPtr<T> makeForm(Args &&...args)
{
    FormPtr<T> form(new T(std::forward<Args>(args)...));
    form->initialize();
    return form;
}

} // namespace tk
