// TF_EntryGrid2: the base of every list screen. A derived screen supplies its query
// (MainTable), its grid and the handlers of new / alter / delete; the base adds the toolbar
// and shortcut menu, the user's rights, opening and closing the query, the title-click sort,
// the filter dialog, the printed listing and the re-reading of one row.
#pragma once

#include "frameworkbar.h"

#include <toolkit/ui/uiform.h>

#include <toolkit/db/variant.h>

#include <QString>
#include <QStringList>

class QAction;
class QKeyEvent;
class QMenu;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TF_Listagem;

namespace tk {
class DBGrid;
class GridView;
class Query;
}  // namespace tk

class TF_EntryGrid2 : public tk::Form {
    Q_OBJECT

public:
    explicit TF_EntryGrid2(QWidget *parent = nullptr);
    ~TF_EntryGrid2() override;

    // ---- components
    QWidget *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QToolBar *ToolBar1;
    TSpeedButton *B_Novo;
    TSpeedButton *B_Altera;
    TSpeedButton *B_Exclui;
    QAction *ToolButton5;
    TSpeedButton *B_Filtro;
    TSpeedButton *B_Print;
    QAction *ToolButton6;
    TSpeedButton *B_Sair;
    QMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Altera1;
    QAction *Exclui1;
    QAction *N1;
    QAction *Filtro1;
    QAction *Imprime1;
    QAction *N2;
    QAction *Sair1;
    QAction *N3;
    QAction *Permisses1;

    // ---- state
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    tk::Query *MainTableFiltro = nullptr;
    tk::DBGrid *Grid = nullptr;
    tk::GridView *cxGridTV = nullptr;
    tk::GridView *cxGridBandTV = nullptr;
    tk::Query *MainTable = nullptr;
    // For derived screens; the base does not touch them.
    TF_Listagem *Report = nullptr;
    QStringList ReportFields;

    // ---- operations
    void AplicaFiltro(const QString &condicaoExtra);
    // Re-sorts the column's query by the column, toggling ascending / descending.
    void OnCliqueTitulo(tk::Query *query, const QString &fieldName);
    void OnCliqueTitulo(tk::DBGrid *grid, int column);
    void OnCliqueTitulo(tk::GridView *view, int column);
    void SetMaintableFiltro(tk::Query *query) { MainTableFiltro = query; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    void AtualizaValueFields(const QString &chave);

    // ---- handlers; derived screens extend them and call the base first
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();

    // The area below the toolbar, for the derived screen's grid.
    QVBoxLayout *clientLayout() const { return client_; }

protected:
    // Derived screens override these and call the base first.
    virtual void FormCreate() {}
    virtual void FormShow();
    virtual void FormDestroy();

    void formCreate() override { FormCreate(); }
    void formShow() override { FormShow(); }
    void formDestroy() override { FormDestroy(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Filtra(const QString &condicaoExtra, bool oculto);
    void ConexaoVaiMudar();
    void ConexaoMudou();

    QVBoxLayout *client_;
    // What the list showed when the host took its connection back (DBSync): reopened there.
    bool reabrir_ = false;
    tk::Variant posicao_;
};
