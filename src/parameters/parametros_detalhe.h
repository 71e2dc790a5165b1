// TF_Parametros_Materiais_Detalhe: the record screen on which one company's supplies
// parameters are created or changed. The list screen creates it once and reuses it for every
// opening; its controls edit the list screen's current row through DS_Parametros.
//
// The frame holds what every tab shares: the header with the company box, the ten tab pages
// in their order, the opening sequence, the company choice, tab changes, the save and the
// lookup-field pattern. Each tab plugs in by adding its controls to its page, its lookup
// fields to CamposPesquisa, and its own steps to the opening, the tab change, the company
// choice or the save, each at its place in the sequence.
#pragma once

#include "lookupfield.h"

#include <framework/detailgrid2.h>

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QLabel;
class QTabWidget;
class TF_Parametros_Materiais;

namespace tk {
class DataSource;
class DBLookupComboBox;
class Query;
}  // namespace tk

namespace parametros {

class LocalizaConfiguracao;

// What the user reads when a save met a row that another user changed, or deleted, after this
// screen read it; nothing of the save was written.
QString textoRegistroAlterado();  // ends with the question whether to read the row again
QString textoRegistroExcluido();
QString textoListaAlterada();     // a side list's row: the list is read again

// A change of a side list (`reabre` reads it again) that found its row changed or deleted by
// another user: the list drops its unsaved change, is read again, and the user is told.
void ConflitoNaLista(tk::Query &lista, const std::function<void()> &reabre);

}  // namespace parametros

class TF_Parametros_Materiais_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT

public:
    explicit TF_Parametros_Materiais_Detalhe(TF_Parametros_Materiais *lista);
    ~TF_Parametros_Materiais_Detalhe() override;

    // ---- header
    QWidget *Panel_Empresa;
    QLabel *lblEmpresa;
    tk::DBLookupComboBox *DBLookupComboBox1;
    tk::Query *Q_Empresa;
    tk::DataSource *DS_Empresa;

    // ---- tab pages, in their order
    QTabWidget *PageControl1;
    QWidget *tsGeral;
    QWidget *tsTipoMovimentacao;
    QWidget *tsCustoMedio;
    QWidget *tsAlcada;
    QWidget *tsRequisicoes;
    QWidget *tsNotaEnergia;
    QWidget *tsNormativaBRC;
    QWidget *Compra;
    QWidget *tsDevolucao;
    QWidget *tsDifal;  // objectName "TbS_DIFAL", as the save-time checks name it
    // "Compras" holds a tab control of its own (pages "Geral", "Monitoramento", "Usuários"); its
    // "Geral" page holds the general purchase settings above a further tab control ("Solicitação",
    // "Cotação", "Ordem Compra", "Follow-Up").
    QTabWidget *PageControlCompras;
    QWidget *tsComprasGeral;
    QWidget *tsMonitoramento;
    QWidget *tsUsuarios;
    QWidget *PanelComprasGeral;  // the general purchase settings, above the inner tab control
    QTabWidget *PageControlComprasGeral;
    QWidget *tsSolicitacao;
    QWidget *tsCotacao;
    QWidget *tsOrdemCompra;
    QWidget *tsFollowUp;
    // The caption "Fator Estoque Segurança" of the "Compras" tab; a click toggles the hidden
    // switch of the price table.
    QLabel *Label26;
    // The label-printer port box of "Geral", focused first when an existing row opens.
    QWidget *CampoPortaEtiquetas = nullptr;

    parametros::CamposPesquisa *CamposPesquisa;
    // "Localizar configuração" in the header (Ctrl+F): finds a setting by its caption.
    parametros::LocalizaConfiguracao *edtLocalizaConfiguracao = nullptr;

    // ---- state
    int plano_contas_unificado = 0;
    bool ValidaObjetoCustoDaContaContabil = true;

    // ---- handlers
    void DBLookupComboBox1CloseUp();
    void PageControl1Change();
    void Label26Click();
    void B_GravaClick() override;
    // The save, and what the screen does when another user changed or deleted the row since it
    // was read: says so, keeps the typing, and offers to read the row again.
    void Grava() override;

    // The company shown in the company box; -1 when none is chosen.
    double EmpresaEscolhida() const;
    // The text of the delivery-term hour edit ("hh:mm"), as the job maintenance reads it.
    QString HoraExecucaoPrazoEntrega() const;

    // ---- plug points of the tabs
    // An opening step at its number (5 to 18); steps of one number run in the order added.
    void AdicionaPassoAbertura(int passo, std::function<void()> acao);
    void AdicionaAoEntrarAba(QWidget *pagina, std::function<void()> acao);
    // After a company was chosen (or the box left), also when none was.
    void AdicionaAposEscolhaEmpresa(std::function<void()> acao);
    // Checks (and writes of the screen's other records) that run, in the order added, when
    // "Grava" saves: inside the save's transaction, before the row is posted; a refusal ends
    // the save and rolls back what they wrote.
    void AdicionaVerificacaoGravacao(std::function<void()> acao);
    // After the save's transaction ended: committed (true) or rolled back (false).
    void AdicionaFimGravacao(std::function<void(bool confirmada)> acao);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Whether the user may still see the company the save writes (or deletes); a refusal ends
    // the save before anything is written.
    void AntesDeGravar(bool exclusao) override;
    void GravacaoDesfeita() override;
    void GravacaoConfirmada() override;

private:
    tk::Query *linha() const;
    void AvisaConflito();
    void RecarregaRegistro();

    TF_Parametros_Materiais *lista_;
    bool abrindo_ = false;
    std::multimap<int, std::function<void()>> passosAbertura_;
    std::map<QWidget *, std::vector<std::function<void()>>> aoEntrarAba_;
    std::vector<std::function<void()>> aposEscolhaEmpresa_;
    std::vector<std::function<void()>> verificacoesGravacao_;
    std::vector<std::function<void(bool)>> fimGravacao_;
    bool verificaAoGravar_ = false;
};
