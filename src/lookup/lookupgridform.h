// The layout of the three single-pick search dialogs: the toolbar of LookupForm with a hidden
// "&Tabela" button, the search panel Panel1, and the read-only grid DBGrid1 over the query
// Query (alias Data_Base) through DataSource1, with the menu PopupMenu1 (search, OK, cancel).
// A double click on the grid clicks B_OK.
//
// ColumnSearchForm adds what TF_PesquisaGlobal2 and TF_PesquisaGlobal5 share: the caller's
// statement wrapped between the marker lines, the column and operator lists, the case mode,
// the search text, searching and the ascending sort by a clicked title.
#pragma once

#include "lookupform.h"
#include "lookupsearch.h"

#include <toolkit/db/variant.h>

#include <QStringList>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace tk {
class DBGrid;
class DataSource;
class Query;
}

namespace lookup {

// The search panel's controls of TF_PesquisaGlobal2, TF_PesquisaGlobal5 and
// TF_PesquisaGlobal5Report: column list, operator list, search text and case mode
// ("&Maiúsculas" on at first), laid out in one row of `panel`.
struct SearchPanel {
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;

    static SearchPanel build(QFrame *panel, const QStringList &operadores);
    ModoCaixa modoCaixa() const;
    // The condition for the present choices: the selected column, mode, operator and text.
    CondicaoPesquisa condicao() const;
};

// Holds a query's controls back while it closes, changes and reopens, so that its grid is
// rebuilt once, at the end, instead of at every step (Delphi's DisableControls/EnableControls).
class QuietQuery
{
public:
    explicit QuietQuery(tk::Query &query);
    ~QuietQuery();
    QuietQuery(const QuietQuery &) = delete;
    QuietQuery &operator=(const QuietQuery &) = delete;

private:
    tk::Query &m_query;
};

class SearchGridForm : public LookupForm
{
    Q_OBJECT

public:
    // 1-based column of the value an Open returns.
    int ResultField = 1;
    // Show the search panel (TF_PesquisaGlobal; the other dialogs take the style argument).
    bool WordSearch = false;
    // Kept for callers of the original interface; the dialogs do not use it.
    QWidget *TableForm = nullptr;

    QToolButton *B_Tabela;
    QFrame *Panel1;
    tk::DBGrid *DBGrid1;
    tk::DataSource *DataSource1;
    tk::Query *Query;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;

protected:
    // `pesquisarCaption`: the caption of Pesquisar1 ("&Pesquisar" or "&Localizar").
    SearchGridForm(const QString &pesquisarCaption, QWidget *parent);

    // Run by the search button, Pesquisar1 and the search panel's Enter.
    virtual void pesquisa() = 0;
    // A click on the title of a grid column.
    virtual void tituloClicado(int column, const QString &fieldName) = 0;
    // The value of the 1-based column of the current row; null when there is none.
    tk::Variant valorColuna(int column) const;
};

class ColumnSearchForm : public SearchGridForm
{
    Q_OBJECT

public:
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    ModoCaixa modoCaixa() const;
    // The search panel's condition for the present choices.
    CondicaoPesquisa condicao() const;

protected:
    ColumnSearchForm(const QStringList &operadores, const QString &pesquisarCaption, QWidget *parent);

    // Opening, steps 1 to 4: the statement, the panel by style, the modal run, the result.
    tk::Variant abre(const QString &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                     const QString &orderField);
    // Between filling the lists and showing (TF_PesquisaGlobal5 takes the ROWID entry out).
    virtual void preparaListas(int defaultField) { Q_UNUSED(defaultField) }
    // The search button of the dialog (B_Pesquisa or B_Localiza).
    virtual QToolButton *botaoPesquisa() const = 0;

    // Rewrites the condition and opens the query.
    void aplicaPesquisa();
    void tituloClicado(int column, const QString &fieldName) override;

    int m_tag = 0;
};

}  // namespace lookup
