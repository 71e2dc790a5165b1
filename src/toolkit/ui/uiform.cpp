#include "toolkit/ui/uiform.h"

#include "toolkit/ui/uidialogs.h"
#include "toolkit/ui/uiguard.h"
#include "toolkit/ui/uiwait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextEdit>

namespace tk {

namespace {

bool isEnterKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// Enter belongs to grids (and their cell editors), to multi-line memos and to widgets that say
// they act on it themselves (a search box choosing from its list).
bool ownsEnter(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QTextEdit *>(w) || w->property(kOwnsEnterProperty).toBool()) {
            return true;
        }
        if (w->isWindow()) {
            break;
        }
    }
    return false;
}

} // namespace

Form::Form(QWidget *parent)
    : QDialog(parent)
{
    // Screens read through datasets: their long statements show the wait and can be cancelled.
    installWaitWindow();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now)) {
            watchKeys(now);
        }
    });
}

Form::~Form() = default;

void Form::initialize()
{
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    formCreate();
}

int Form::showModal()
{
    initialize();
    setResult(0);
    return runModal(*this);
}

void Form::showModeless()
{
    initialize();
    show();
    raise();
    activateWindow();
}

void Form::destroyForm()
{
    if (!m_destroyed) {
        m_destroyed = true;
        guard([this] { formDestroy(); });
    }
    delete this;
}

void Form::done(int result)
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    bool canClose = true;
    const bool asked = guard([&] { formCloseQuery(canClose); });
    if (asked && canClose) {
        guard([this] { formClose(); });
        // QDialog::done closes the platform window, which destroys it: every later show would
        // create it again. Screens and search dialogs are shown many times, so the window is
        // hidden instead (hiding also ends a modal loop) and QDialog's signals are sent as
        // QDialog::done sends them.
        setResult(result);
        hide();
        emit finished(result);
        if (result == QDialog::Accepted) {
            emit accepted();
        } else if (result == QDialog::Rejected) {
            emit rejected();
        }
    }
    m_closing = false;
}

bool Form::formKeyPress(QKeyEvent *event)
{
    if (!isEnterKey(event) || ownsEnter(focusWidget())) {
        return false;
    }
    selectNextControl();
    return true;
}

void Form::selectNextControl()
{
    focusNextChild();
}

bool Form::event(QEvent *event)
{
    bool handled = false;
    guard([&] {
        if (event->type() == QEvent::WindowActivate) {
            formActivate();
        }
        handled = QDialog::event(event);
    });
    return handled;
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_keyPreview || watched != focusWidget()) {
        return QDialog::eventFilter(watched, event);
    }
    bool consumed = false;
    guard([&] { consumed = formKeyPress(static_cast<QKeyEvent *>(event)); });
    return consumed;
}

void Form::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children) {
        watchKeys(child);
    }
    formShow();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the form itself (no control has the focus) are previewed here.
    if (m_keyPreview && (!focusWidget() || focusWidget() == this) && formKeyPress(event)) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::watchKeys(QWidget *widget)
{
    if (widget != this) {
        widget->removeEventFilter(this);
        widget->installEventFilter(this);
    }
}

} // namespace tk
