// The "Requisições", "Nota Energia Elétrica" and "Normativa BRC" tabs of the parameters detail
// screen: requisition settings with the preventive-maintenance reservation and the materials
// whose exit needs a barcode reading, the electric-energy invoice's connection type and
// voltage group, and the BRC traceability of received materials with the product line of each
// material group.
//
// Two lists here are not part of the parameter row: the company's barcode-controlled materials
// and the product line of each material group. Each is written, and committed, as soon as one
// of its rows is posted or deleted, whatever then happens to the parameter row.
#pragma once

#include "lookupfield.h"

#include <QObject>
#include <QString>

#include <vector>

class QGroupBox;
class QTabWidget;
class QToolButton;
class QWidget;
class TF_Parametros_Materiais;
class TF_Parametros_Materiais_Detalhe;

namespace tk {
class DBCheckBox;
class DBEdit;
class DBLabel;
class DBLookupComboBox;
class DBMaskEdit;
class DataSource;
class GridView;
class Query;
class UpdateSql;
}  // namespace tk

namespace parametros {

// The lookup fields of "Requisições" and "Normativa BRC", one row per code edit.
std::vector<CampoPesquisa> CamposPesquisaRequisicoes();

// The fraction of a day that an "hh:mm" text stands for (hours from characters 1-2, minutes
// from 4-5); 0 when either cannot be read as a number. No range test: "25:00" is more than a day.
double ConverteHorasEmNumero(const QString &texto);

class AbasRequisicoes : public QObject {
    Q_OBJECT

public:
    AbasRequisicoes(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista);

    // ---- "Requisições"
    tk::DBCheckBox *ckbUtilizaLeituraCracha;
    tk::DBCheckBox *ckbImprimeValeFuncionario;
    tk::DBCheckBox *DBCheckBox10;
    tk::DBEdit *DBEdit20;
    QGroupBox *gbReservaPreventiva;
    tk::DBCheckBox *ckbGerarReservaMateriaisExecucaoPreventivas;
    tk::DBEdit *edtAlmoxarifadoReserva;
    QToolButton *btnAlmoxarifadoReserva;
    tk::DBEdit *edtDiasExecucaoReserva;
    QGroupBox *gbServicoReserva;
    tk::DBLabel *txtNumeroJobReserva;
    tk::DBLabel *txtUltimaExecucaoReserva;
    tk::DBLabel *txtProximaExecucaoReserva;
    tk::DBMaskEdit *edtHoraExecucaoJobReserva;
    tk::DBCheckBox *cbUtilizaSaidaMateriaisLeituraCodBarras;
    QGroupBox *gbLeituraCodBarras;
    tk::DBCheckBox *cbBloquearRequisicaoCodBarras;
    QGroupBox *gbMateriaisLeituraCodBarrasObrigatorio;
    tk::GridView *grdMateriaisLeituraCodBarras;
    QToolButton *btnIncluiMaterialLeituraCodBarrasObrigatorio;
    QToolButton *btnExcluiMaterialLeituraCodBarrasObrigatorio;

    tk::Query *Q_MaterialSaidaCodBarras;
    tk::UpdateSql *UP_MaterialSaidaCodBarras;
    tk::DataSource *DS_MaterialSaidaCodBarras;
    tk::Query *Q_TipoCodBarras;
    tk::DataSource *DS_TipoCodBarras;

    // ---- "Nota Energia Elétrica"
    tk::DBLookupComboBox *cmbTipoLigacao;
    tk::DBLookupComboBox *cmbGrupoTensao;
    tk::Query *qryTipoLigacao;
    tk::DataSource *dsTipoLigacao;
    tk::Query *qryGrupoTensao;
    tk::DataSource *dsGrupoTensao;

    // ---- "Normativa BRC"
    tk::DBCheckBox *chkUtilizaBRC;
    QTabWidget *PageControlBRC;
    QWidget *tsConfiguracaoConversao;
    QWidget *tsRecepcaoMateriais;
    tk::GridView *grdMateriaisBRC;
    QToolButton *btnAlterarConfiguracoes;
    tk::DBEdit *edtAlmoxarifadoRecepcao;
    QToolButton *btnAlmoxarifadoRecepcao;
    tk::DBCheckBox *ckbEnviaItensRecepcionadosControleQualidade;
    QGroupBox *gbBloqueioRecepcao;
    tk::DBEdit *edtSetorResponsavelBRC;
    QToolButton *btnSetorResponsavelBRC;
    tk::DBEdit *edtMotivoBloqueioBRC;
    QToolButton *btnMotivoBloqueioBRC;

    tk::Query *Q_MateriaisBRC;
    tk::UpdateSql *upd_MateriaisBRC;
    tk::DataSource *dsMateriaisBRC;

    // ---- handlers
    void DBCheckBox10Click();
    void ckbGerarReservaMateriaisExecucaoPreventivasClick();
    void edtHoraExecucaoJobReservaExit();
    void cbUtilizaSaidaMateriaisLeituraCodBarrasClick();
    void HabilitaLeituraCodBarras(bool habilitado);
    void btnIncluiMaterialLeituraCodBarrasObrigatorioClick();
    void btnExcluiMaterialLeituraCodBarrasObrigatorioClick();
    void Q_MaterialSaidaCodBarrasBeforePost();
    void Q_MaterialSaidaCodBarrasAfterPost();
    void Q_MaterialSaidaCodBarrasAfterDelete();
    void chkUtilizaBRCClick();
    void ckbEnviaItensRecepcionadosControleQualidadeClick();
    void btnAlterarConfiguracoesClick();
    void grdMateriaisBRCCodigoLinhaPropertiesButtonClick();
    void Q_MateriaisBRCBeforePost();
    void Q_MateriaisBRCAfterPost();

    // Column indexes of the grids' editable columns.
    int colunaTipoCodigoBarras() const;
    int colunaCodigoLinha() const;

private:
    void montaRequisicoes();
    void montaCodigoBarras(QWidget *pai);
    void montaNotaEnergia();
    void montaNormativaBRC();
    void criaDados();
    void abreMateriaisBRC();
    void abreCodigoBarras();
    void expandeCodigoBarras();
    void gravaLista(tk::Query *lista);
    void editaveis(tk::GridView *grade, int coluna, bool editavel);

    TF_Parametros_Materiais_Detalhe &tela_;
    TF_Parametros_Materiais &lista_;
    tk::DataSource *ds_;
};

}  // namespace parametros
