/*
 * Builds the frame of simple screens in two layers: the first constructor lays out a toolbar above
 * an empty client area, the second adds the toolbar button and a popup menu for leaving. Both of
 * those call B_SairClick, so a derived screen changes them together by overriding that one method.
 * Key presses pass through formKeyPress, which singles out Enter in a grid.
 */
#include "singleform5.h"

#include "frameworkbar.h"

#include <toolkit/db/datasource.h>
#include <toolkit/ui/uidbgrid.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    const BarraFerramentas barra = CriaBarraFerramentas(this);
    Panel_ToolBar = barra.Panel_ToolBar;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;
    Panel_Separator_1 = new QWidget(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);
    client_ = new QVBoxLayout;
    client_->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 lets the client area take the height left over by items without a stretch.
    raiz->addLayout(client_, 1);
}

TF_Global_Form5::~TF_Global_Form5() = default;

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setKeyPreview(true);
    // Sizeable, but with the system menu and minimise icons only.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    B_Sair = CriaBotao(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                       QSize(70, 26), [this] { B_SairClick(); });
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // The lambda runs when the action fires, after construction, so the virtual B_SairClick behind
    // Sair1Click reaches a derived override.
    Sair1 = CriaItemMenu(PopupMenu3, this, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                         QKeySequence(Qt::Key_Escape), [this] { Sair1Click(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position in the form's own coordinates, while popup() expects global
    // ones.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::FormCreate()
{
    // Delivers the events already queued at this point, so a derived FormCreate that calls this
    // first continues after they are handled.
    QCoreApplication::sendPostedEvents();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

bool TF_Single_Form5::formKeyPress(QKeyEvent *event)
{
    // Keypad Enter arrives with KeypadModifier set, so that bit is masked out; Ctrl+Enter keeps
    // its modifier and goes to the base handler.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter) {
        // Matches only when the focused widget is itself a grid; Enter elsewhere falls through to
        // tk::Form.
        if (qobject_cast<tk::DBGrid *>(focusWidget())) {
            // The grid moves to the next column itself, wrapping at the last one.
            return false;
        }
    }
    return tk::Form::formKeyPress(event);
}
