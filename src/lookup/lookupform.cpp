/*
 * Builds the frame of a search dialog and sends key presses to the menu action they stand for. The
 * constructor lays out the toolbar and an empty body, which derived forms fill in their own
 * constructors. addMenu() and carryMenu() record pairs of carrier and menu in m_menus. Each key
 * press then goes through formKeyPress() to shortcutAction(), which walks from the focused control
 * out to the form and picks the first enabled item with that key. A key without a match goes on to
 * tk::Form.
 */
#include "lookupform.h"

#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lookup {

namespace {

// Enter on the main keyboard and on the keypad are one key for the menus.
QKeySequence keyOf(const QKeyEvent *event)
{
    // Menu items have to be declared with Key_Return: one declared with Key_Enter would not match,
    // as the pressed key is turned into Key_Return here.
    int key = event->key();
    if (key == Qt::Key_Enter) {
        key = Qt::Key_Return;
    }
    // The keypad flag would otherwise be part of the combination, and keypad Enter would differ
    // from a plain Return in the comparison with an item's shortcut.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

QFrame *whitePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

}  // namespace

// The toolbar and its layout must be complete before the first addToolButton() call, which works
// on the layout of ToolBar1. OK and Cancel therefore come last here, and buttons of derived forms
// line up to their right.
LookupForm::LookupForm(QWidget *parent)
    : tk::Form(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = whitePanel(QStringLiteral("Panel_ToolBar"), this);
    Panel_ToolBar->setFixedHeight(37);
    auto *toolbarLayout = new QVBoxLayout(Panel_ToolBar);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    toolbarLayout->setSpacing(0);
    Panel_TopToolBar = whitePanel(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    toolbarLayout->addWidget(Panel_TopToolBar);
    ToolBar1 = new QWidget(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *buttons = new QHBoxLayout(ToolBar1);
    buttons->setContentsMargins(2, 0, 2, 0);
    buttons->setSpacing(0);
    // This stretch has to stay the last item, since buttons and dividers are inserted at count() -
    // 1. With the stretch alone count() is 1, so B_OK goes to index 0 and B_Cancela then to index
    // 1.
    buttons->addStretch(1);
    toolbarLayout->addWidget(ToolBar1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    toolbarLayout->addWidget(Bevel_Panel);
    outer->addWidget(Panel_ToolBar);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(m_body, 1);

    B_OK = addToolButton(QStringLiteral("B_OK"), tr("&OK"));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), tr("&Cancela"));
    connect(B_OK, &QToolButton::clicked, this, tk::guarded([this] { setModalResult(tk::mrOk); }));
    connect(B_Cancela, &QToolButton::clicked, this, tk::guarded([this] { setModalResult(tk::mrCancel); }));
}

QToolButton *LookupForm::addToolButton(const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setMinimumSize(67, 26);
    // A click leaves the focus where it was, so using the toolbar does not make the focused edit
    // box lose it.
    button->setFocusPolicy(Qt::NoFocus);
    // Buttons line up from the left, before the closing stretch.
    auto *buttons = static_cast<QHBoxLayout *>(ToolBar1->layout());
    buttons->insertWidget(buttons->count() - 1, button);
    return button;
}

void LookupForm::addToolDivider()
{
    auto *divider = new QFrame(ToolBar1);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto *buttons = static_cast<QHBoxLayout *>(ToolBar1->layout());
    buttons->insertWidget(buttons->count() - 1, divider);
}

// The form owns the menu, whatever the carrier. Entries of m_menus are plain pointers and are not
// removed again, so a menu must live as long as the form handles keys.
QMenu *LookupForm::addMenu(QWidget *carrier, const QString &name)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    m_menus.append({carrier, menu});
    carrier->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(carrier, &QWidget::customContextMenuRequested, menu,
            [menu, carrier](const QPoint &pos) { menu->popup(carrier->mapToGlobal(pos)); });
    return menu;
}

// This adds the carrier to the shortcut search only; its context menu policy stays as it was, so a
// right click there does not open the menu through this call.
void LookupForm::carryMenu(QWidget *carrier, QMenu *menu)
{
    m_menus.append({carrier, menu});
}

QAction *LookupForm::addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key,
                                 std::function<void()> action)
{
    auto *item = new QAction(caption, menu);
    item->setObjectName(name);
    item->setShortcut(key);
    // The shortcut is shown in the menu; the form dispatches it (nearest carrier first).
    item->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(item);
    connect(item, &QAction::triggered, this, tk::guarded(std::move(action)));
    return item;
}

QAction *LookupForm::shortcutAction(QWidget *focus, const QKeySequence &key) const
{
    // Without a focused control the search starts at the form itself. For one carrier, menus are
    // tried in the order they were added, and a disabled item lets the search go on outwards.
    for (QWidget *w = focus ? focus : const_cast<LookupForm *>(this); w; w = w->parentWidget()) {
        for (const CarriedMenu &carried : m_menus) {
            if (carried.carrier != w) {
                continue;
            }
            const auto actions = carried.menu->actions();
            for (QAction *item : actions) {
                if (item->isEnabled() && item->shortcut() == key) {
                    return item;
                }
            }
        }
        // The search ends at the form; the window that owns the dialog is not looked at.
        if (w == this) {
            break;
        }
    }
    return nullptr;
}

bool LookupForm::formKeyPress(QKeyEvent *event)
{
    // A match counts as handled and the base class does not see the key, so a menu shortcut takes
    // precedence over what tk::Form does with it.
    if (QAction *item = shortcutAction(focusWidget(), keyOf(event))) {
        item->trigger();
        return true;
    }
    return tk::Form::formKeyPress(event);
}

}  // namespace lookup
