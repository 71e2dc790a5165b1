/*
 * Builds the toolbar and menu parts of a screen and reads which edit rights its user lacks. A
 * screen makes the bar area first, then hands the returned tool bar to the button and divider
 * builders, which append in call order. Widgets and actions belong to their Qt parents, so the
 * returned pointers are borrowed. Handlers are wrapped by tk::guarded as they are connected. The
 * rights are queried afresh on each LeDireitos call; nothing is cached here.
 */
#include "frameworkbar.h"

#include <toolkit/db/field.h>
#include <toolkit/db/query.h>

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

TSpeedButton::TSpeedButton(QWidget *parent) : tk::Guarded<QToolButton>(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Clicking the button does not take the keyboard focus, so the editor being typed in keeps it
    // and gets no focus-out event from the click.
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Navy captions while enabled; the disabled palette group is left alone, so a command that
    // is not available shows greyed.
    QPalette cores = palette();
    cores.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 0, 128));
    cores.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(0, 0, 128));
    setPalette(cores);
}

BarraFerramentas CriaBarraFerramentas(QWidget *form, int altura)
{
    BarraFerramentas b;
    b.Panel_ToolBar = new QWidget(form);
    b.Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    b.Panel_ToolBar->setAutoFillBackground(true);
    QPalette branco = b.Panel_ToolBar->palette();
    branco.setColor(QPalette::Window, Qt::white);
    b.Panel_ToolBar->setPalette(branco);
    b.Panel_ToolBar->setFixedHeight(altura);

    auto *coluna = new QVBoxLayout(b.Panel_ToolBar);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    b.Panel_TopToolBar = new QWidget(b.Panel_ToolBar);
    b.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    b.Panel_TopToolBar->setFixedHeight(5);
    b.Panel_TopToolBar->setAutoFillBackground(true);
    b.Panel_TopToolBar->setPalette(branco);
    coluna->addWidget(b.Panel_TopToolBar);

    b.ToolBar1 = new QToolBar(b.Panel_ToolBar);
    b.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    b.ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    coluna->addWidget(b.ToolBar1, 1);

    b.Bevel_Panel = new QFrame(b.Panel_ToolBar);
    b.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    b.Bevel_Panel->setFrameShape(QFrame::HLine);
    b.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    coluna->addWidget(b.Bevel_Panel);

    // Index 0 puts the area above whatever the layout already holds. With another layout type, or
    // none, the cast gives null and the panel stays a child of the form that no layout places.
    if (auto *layout = qobject_cast<QVBoxLayout *>(form->layout())) {
        layout->insertWidget(0, b.Panel_ToolBar);
    }
    return b;
}

TSpeedButton *CriaBotao(QToolBar *barra, const QString &nome, const QString &caption, const QString &hint,
                        QSize tamanho, std::function<void()> clique)
{
    auto *botao = new TSpeedButton(barra);
    botao->setObjectName(nome);
    botao->setText(caption);
    botao->setToolTip(hint);
    botao->setFixedSize(tamanho);
    // The button is also the context object, so the connection ends when the button is destroyed.
    QObject::connect(botao, &QToolButton::clicked, botao, tk::guarded(std::move(clique)));
    barra->addWidget(botao);
    return botao;
}

QAction *CriaDivisor(QToolBar *barra, const QString &nome)
{
    QAction *divisor = barra->addSeparator();
    divisor->setObjectName(nome);
    return divisor;
}

QAction *CriaItemMenu(QMenu *menu, QWidget *form, const QString &nome, const QString &caption,
                      const QKeySequence &atalho, std::function<void()> acao)
{
    auto *item = new QAction(caption, menu);
    item->setObjectName(nome);
    // Qt matches a WidgetWithChildrenShortcut against the widgets the action was added to, so the
    // action goes to the form as well as to the menu; without that the key would not work across
    // the form.
    if (!atalho.isEmpty()) {
        item->setShortcut(atalho);
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        form->addAction(item);
    }
    // An empty `acao` is allowed: the item is shown, but nothing is connected to it here.
    if (acao) {
        QObject::connect(item, &QAction::triggered, item, tk::guarded(std::move(acao)));
    }
    menu->addAction(item);
    return item;
}

QAction *CriaSeparador(QMenu *menu, const QString &nome)
{
    QAction *separador = menu->addSeparator();
    separador->setParent(menu);
    separador->setObjectName(nome);
    return separador;
}

Direitos LeDireitos()
{
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // NVL turns a NULL from a function into 0, which the test below reads as the right being kept.
    q.setSql({QStringLiteral("SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, "
                             "NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
                             "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL")});
    q.open();
    // Only the integer 1 takes a right away; 0, 2 or anything else leaves it.
    auto flag = [&q](const char *nome) {
        const tk::Field *f = q.fieldByName(QLatin1String(nome));
        return !f->isNull() && f->asFloat() == 1.0;
    };
    Direitos d;
    d.NO_Insert = flag("NO_INSERT");
    d.NO_Update = flag("NO_UPDATE");
    d.NO_Delete = flag("NO_DELETE");
    return d;
}
