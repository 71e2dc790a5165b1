// The frame the search dialogs share: the white toolbar with OK and Cancel, and shortcut menus
// carried by controls. A menu's shortcuts work while the focus is on the control that carries
// it or inside that control, and the nearest carrier wins: Enter in a search text runs the
// search even though the form's own menu maps Enter to OK.
#pragma once

#include <toolkit/ui/uiform.h>

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QBoxLayout;
class QFrame;
class QMenu;
class QToolButton;

namespace lookup {

class LookupForm : public tk::Form
{
    Q_OBJECT

public:
    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Bevel_Panel;
    QToolButton *B_OK;
    QToolButton *B_Cancela;

    // The action a shortcut of the carried menus would run for this key, or nullptr, looking
    // from `focus` outwards to the form. Disabled items are passed over.
    QAction *shortcutAction(QWidget *focus, const QKeySequence &key) const;

protected:
    explicit LookupForm(QWidget *parent = nullptr);

    // The form's main layout, below the toolbar.
    QBoxLayout *body() const { return m_body; }

    QToolButton *addToolButton(const QString &name, const QString &caption, const QString &hint = QString());
    void addToolDivider();

    // A shortcut menu carried by `carrier` (also its context menu).
    QMenu *addMenu(QWidget *carrier, const QString &name);
    // One more carrier for a menu (a grid's menu that the form carries as well).
    void carryMenu(QWidget *carrier, QMenu *menu);
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key,
                         std::function<void()> action);

    bool formKeyPress(QKeyEvent *event) override;

private:
    struct CarriedMenu {
        QWidget *carrier;
        QMenu *menu;
    };
    QList<CarriedMenu> m_menus;
    QBoxLayout *m_body;
};

}  // namespace lookup
