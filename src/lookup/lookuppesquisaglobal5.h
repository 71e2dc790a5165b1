// TF_PesquisaGlobal5: the pick list behind nearly every lookup button. Over TF_PesquisaGlobal2
// it adds an initial order, hides ROWID columns (a caller may select a row identifier for its
// own use), enables its search button only while there is search text, and chooses the row at
// once when a search finds exactly one.
#pragma once

#include "lookupgridform.h"

class TF_PesquisaGlobal5 : public lookup::ColumnSearchForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    QToolButton *B_Localiza;

    // As TF_PesquisaGlobal2::Open; `OrderField` (an alias of the statement) sorts the rows at
    // first, empty for none.
    tk::Variant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const QString &OrderField = QString());

    // The search. One row found clicks B_OK; several leave the first current and end the
    // action silently (tk::Abort), so Enter in the search text keeps the focus there.
    void B_LocalizaClick();

protected:
    void formShow() override;
    void pesquisa() override { B_LocalizaClick(); }
    void preparaListas(int defaultField) override;
    QToolButton *botaoPesquisa() const override { return B_Localiza; }

private:
    void escondeRowid();
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
