// TF_PesquisaGlobal: the pick list whose statement the caller writes into the dialog's query
// itself, with the parameter ":WordSearch" that the search panel fills (the typed text
// upper-cased, with % by the match mode). After an OK, GetResults gives every column of the
// chosen row.
//
// OrdenaPorTitulo is the general re-sort of a query-backed grid by a clicked title: it parses
// the statement's where and order by and toggles between ascending and descending.
#pragma once

#include "lookupgridform.h"

#include <QList>

class QLabel;
class QLineEdit;
class QRadioButton;

class TF_PesquisaGlobal : public lookup::SearchGridForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    QLineEdit *Word_Search;
    QLabel *Label1;
    QRadioButton *RadioConteudo;
    QRadioButton *RadioIniciado;
    QRadioButton *RadioFinalizado;
    QToolButton *B_Pesquisa;
    QMenu *PopupMenu2;
    QAction *Pesquisar2;

    // Before calling: fill Query's statement (clear it first), set ResultField and WordSearch.
    // Returns column ResultField of the row chosen with OK, or null. A statement the database
    // refuses raises its error and the dialog is not shown.
    tk::Variant Open();

    // Column `index` (1-based) of the row chosen by the last Open that ended with OK. Raises
    // tk::DatabaseError outside 1 .. the number of columns.
    tk::Variant GetResults(int index) const;

    void B_PesquisaClick();

protected:
    void formShow() override;
    void pesquisa() override { B_PesquisaClick(); }
    void tituloClicado(int column, const QString &fieldName) override;

private:
    void atribuiParametro();

    QList<tk::Variant> Results;
};

// The statement text `texto` re-sorted by the column `campo`, as one line (see OrdenaPorTitulo).
QString OrdenaPorTituloTexto(const QString &texto, const QString &campo);

// Re-sorts the grid's query by the clicked column: its condition stays, the order becomes the
// column ascending, or descending when it was ascending by exactly that column. A statement
// that then fails shows "Erro no filtro!", the old statement is put back and the action ends
// silently.
void OrdenaPorTitulo(tk::DBGrid *grid, int column);

extern TF_PesquisaGlobal *F_PesquisaGlobal;
