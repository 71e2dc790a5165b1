// TF_PesquisaGlobal5Report: the search dialog for report filters. Like TF_PesquisaGlobal5 it
// lists the rows of a caller's select statement with a word search; it can also let the user
// tick several rows, restrict the rows to active or inactive ones (inactive rows are drawn in
// red), and answers with a list of texts. The caller fills `parametrosPesquisa`, which goes
// back to its defaults after every use.
#pragma once

#include "lookupform.h"
#include "lookupgridform.h"
#include "lookupsearch.h"

#include <toolkit/db/variant.h>

#include <QColor>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QTreeView;

namespace tk {
class DataSource;
class GridView;
class Query;
class UpdateSql;
}

// The parameters of one call, with the values every use starts from.
struct TParametrosPesquisa {
    QString Sql;
    // 1-based column returned, counted without the selection column.
    tk::Variant ResultField = 1;
    // 1-based positions of the preselected search column and operator.
    tk::Variant DefaultField = 2;
    tk::Variant DefaultOperator = 3;
    // The column holding the active flag (1 active, 0 inactive); empty for none.
    QString nomeCampoAtivo;
    // Not consulted: the dialog always offers the search panel.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public lookup::LookupForm
{
    Q_OBJECT

public:
    // Data columns the view offers at least; a statement with more columns grows the view.
    static constexpr int ColunasDados = 9;

    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QToolButton *B_Localiza;
    QToolButton *B_Tabela;
    QFrame *Panel1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QFrame *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QFrame *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    tk::GridView *cxGrid1;
    QTreeView *cxGrid1DBTableView1;
    tk::Query *Query;
    tk::DataSource *DataSource1;
    tk::UpdateSql *UpdateSQL1;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    // With multiple selection: the ticked rows' values (every row's when the result has exactly
    // one row); without: the current row's. Nothing after Cancel, Esc, closing the window or
    // any failure (failures are not shown). The parameters are reset in every case.
    std::optional<QStringList> Open();

    void B_LocalizaClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    // Colours of a row as the grid draws it: the focused row white on dark blue; other rows
    // black, or red when the active filter is in use and the row's flag does not read "1".
    struct CoresLinha {
        QColor fundo;  // invalid: the grid's own background
        QColor texto;
    };
    CoresLinha coresDaLinha(int row) const;

    // The grid column bound to a field of the query (-1 when none) and the columns shown.
    int colunaDoCampo(const QString &fieldName) const;
    bool colunaVisivel(int column) const;

protected:
    void formShow() override;

private:
    enum class Marca { Marcar, Desmarcar, Inverter };

    QStringList abre();
    void montaComando();
    lookup::Achados localiza();
    void marcaTodos(Marca marca);
    void cxGrid1DblClick(int sourceRow);
    QString valorResultado(int row) const;
    void resetaParametros() { parametrosPesquisa = TParametrosPesquisa(); }

    bool m_multipla = false;
    QString m_nomeAtivo;  // the active-flag column of the present use
    int m_tag = 0;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
