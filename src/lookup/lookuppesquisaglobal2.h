// TF_PesquisaGlobal2: the older pick list over a caller's select statement, with the search
// panel whose operators start with "Contendo". A search that finds one row leaves the dialog
// open; the search button is always enabled.
#pragma once

#include "lookupgridform.h"

class TF_PesquisaGlobal2 : public lookup::ColumnSearchForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    QToolButton *B_Pesquisa;

    // The value of column `ResultField` (1-based) of the row chosen with OK; null when the
    // user cancels or closes the dialog. A statement the database refuses raises its error
    // and the dialog is not shown.
    tk::Variant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void B_PesquisaClick();

protected:
    void formShow() override;
    void pesquisa() override { B_PesquisaClick(); }
    QToolButton *botaoPesquisa() const override { return B_Pesquisa; }
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
