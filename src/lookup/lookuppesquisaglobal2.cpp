/*
 * Wires a search button and a Return shortcut to the column search inherited from
 * ColumnSearchForm. Open hands the caller's statement and defaults to abre, and each search
 * request ends in aplicaPesquisa.
 */
#include "lookuppesquisaglobal2.h"

#include <toolkit/db/datasource.h>
#include <toolkit/ui/uibusycursor.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : ColumnSearchForm(lookup::OperadoresPesquisa2(), tr("&Pesquisar"), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    B_Pesquisa = addToolButton(QStringLiteral("B_Pesquisa"), tr("&Pesquisar"));
    connect(B_Pesquisa, &QToolButton::clicked, this, tk::guarded([this] { B_PesquisaClick(); }));

    // The form carries the grid's menu too, so its shortcuts work from every control.
    PopupMenu2 = addMenu(Panel1, QStringLiteral("PopupMenu2"));
    Localizar1 = addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), tr("&Localizar"), QKeySequence(Qt::Key_Return),
                             [this] {
                                 // Clicking the button, rather than calling the handler, makes the
                                 // shortcut obey the button's enabled state. Focus then moves to
                                 // the grid, so the next keys act on the rows found.
                                 B_Pesquisa->click();
                                 DBGrid1->setFocus();
                             });
    carryMenu(this, PopupMenu1);
}

tk::Variant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style)
{
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    tk::BusyCursor busy;
    aplicaPesquisa();
}

void TF_PesquisaGlobal2::formShow()
{
    // isVisibleTo asks whether the box shows once the dialog does, which holds even while the
    // dialog itself is still hidden. With the box hidden or disabled, focus is left where it was.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) {
        Word_Search->setFocus();
    }
}
