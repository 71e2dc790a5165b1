// Pieces every framework screen shares: the flat speed button, the white toolbar area, menu
// items that click buttons, and the user's rights as the host's functions give them.
#pragma once

#include <toolkit/ui/uiguard.h>

#include <QKeySequence>
#include <QSize>
#include <QString>
#include <QToolButton>

#include <functional>

class QAction;
class QFrame;
class QMenu;
class QToolBar;
class QWidget;

// The flat speed button of the toolbars. Its own class, so the read-only switch of the detail
// screens can tell it apart from other buttons by exact class name.
class TSpeedButton : public tk::Guarded<QToolButton> {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget *parent = nullptr);
};

// The toolbar area at the top of a screen: a white panel holding a thin white strip, the tool
// bar and a bottom line. The form must have a QVBoxLayout; the area goes first in it.
struct BarraFerramentas {
    QWidget *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
};
BarraFerramentas CriaBarraFerramentas(QWidget *form, int altura = 37);

// A toolbar button: navy bold caption, hint, fixed size; `clique` runs under tk::guard.
TSpeedButton *CriaBotao(QToolBar *barra, const QString &nome, const QString &caption, const QString &hint,
                        QSize tamanho, std::function<void()> clique);
// A divider between toolbar buttons, named as the original's divider buttons.
QAction *CriaDivisor(QToolBar *barra, const QString &nome);

// A shortcut-menu item. The shortcut works anywhere inside `form` while the item is enabled;
// `acao` runs under tk::guard (it calls the button's click handler directly, so the item works
// whether or not the button is enabled).
QAction *CriaItemMenu(QMenu *menu, QWidget *form, const QString &nome, const QString &caption,
                      const QKeySequence &atalho, std::function<void()> acao);
QAction *CriaSeparador(QMenu *menu, const QString &nome);

// The user's insert / update / delete rights, read from the host's functions on "Data_Base".
// A flag is true (not allowed) exactly when its function returns 1.
struct Direitos {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
Direitos LeDireitos();
