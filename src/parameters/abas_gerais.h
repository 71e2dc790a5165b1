// The first tabs of the parameters detail screen: "Geral" (label printing, consumption period,
// title species, transfer start, the product-workflow reasons and the numeric code ranges of
// the system configuration row), "Tipo Movimentação Estoque" (the stock movement type of each
// kind of stock operation), "Custo Médio" and "Alçada". Their coded settings are lookup fields
// of the screen's one table-driven implementation; this unit gives their rows.
//
// MontaAbasGeraisRequisicoes builds these four tabs and, after them, the requisition,
// electric-energy and BRC tabs (abas_requisicoes.h).
#pragma once

#include "lookupfield.h"

#include <QObject>

#include <vector>

class QGroupBox;
class QToolButton;
class TF_Parametros_Materiais;
class TF_Parametros_Materiais_Detalhe;

namespace tk {
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBLabel;
class DBNumericEdit;
class DataSource;
}  // namespace tk

namespace parametros {

void MontaAbasGeraisRequisicoes(TF_Parametros_Materiais_Detalhe &tela);

// The lookup fields of "Geral" and "Tipo Movimentação Estoque", one row per code edit.
std::vector<CampoPesquisa> CamposPesquisaGerais();

class AbasGerais : public QObject {
    Q_OBJECT

public:
    AbasGerais(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista);

    // ---- "Geral"
    tk::DBComboBox *DBComboBox1;
    tk::DBEdit *DBEdit18;
    tk::DBDateEdit *dtePeriodoConsumoInicial;
    tk::DBDateEdit *dtePeriodoConsumoFinal;
    tk::DBEdit *DBEdit1;
    tk::DBEdit *DBEdit6;
    tk::DBCheckBox *DBCheckBox1;
    tk::DBCheckBox *DBCheckBox2;
    tk::DBCheckBox *DBCheckBox7;
    tk::DBDateEdit *dteDataInicioTransferencias;
    tk::DBCheckBox *dbc_ValidarValorCombinado;
    tk::DBCheckBox *ckbUtilizaWorkflowProduto;
    QGroupBox *gbMotivosWorkflow;
    tk::DBEdit *edtMotivoInativarInclusao;
    QToolButton *btnMotivoInativarInclusao;
    tk::DBEdit *edtMotivoInativarAlteracao;
    QToolButton *btnMotivoInativarAlteracao;
    QGroupBox *gbControleFaixaNum;
    tk::DBEdit *edtSupIni;
    tk::DBEdit *edtSupFim;
    tk::DBEdit *edtProdIni;
    tk::DBEdit *edtProdFim;
    tk::DBEdit *edtServIni;
    tk::DBEdit *edtServFim;
    tk::DBCheckBox *cbControleFaixaNumAtiva;

    // ---- "Tipo Movimentação Estoque": the plain number edit among the lookup fields
    tk::DBEdit *DBEdit7;

    // ---- "Custo Médio"
    tk::DBCheckBox *DBCheckBox3;
    QGroupBox *gbDescontoCusto;
    tk::DBNumericEdit *DBEdit5;

    // ---- "Alçada"
    tk::DBCheckBox *DBCheckBox4;

    // ---- handlers
    void ckbUtilizaWorkflowProdutoClick();
    void cbControleFaixaNumAtivaClick();
    void DBCheckBox3Click();

private:
    void montaGeral();
    void montaFaixas(QWidget *pai);
    void montaTipoMovimentacao();
    void montaCustoMedio();
    void montaAlcada();

    TF_Parametros_Materiais_Detalhe &tela_;
    TF_Parametros_Materiais &lista_;
    tk::DataSource *ds_;
};

}  // namespace parametros
