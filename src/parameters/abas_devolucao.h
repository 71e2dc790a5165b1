// The return and DIFAL tabs: the defaults of the outgoing order that returns goods received,
// the four financial-return options with their default choice and the data of the receivable
// title and of the advance, and the payable title of the interstate tax difference.
#pragma once

#include <toolkit/db/variant.h>

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QGroupBox;
class QToolButton;
class TF_Parametros_Materiais;
class TF_Parametros_Materiais_Detalhe;

namespace tk {
class DataSource;
class DBCheckBox;
class DBEdit;
class DBLabel;
class DBLookupComboBox;
class DBRadioGroup;
class DBSpinEdit;
class Query;
}  // namespace tk

namespace parametros {

// The exit checks of the return tab's lookup fields beyond the frame's forms A to F.
//   A'  settlement type: while the row is edited, also for an empty code, the description read
//       by the code (empty when not found, no message).
//   B   lookup with message (as the frame's form B), optionally followed by the test that the
//       agent's entity is active.
//   H   lookup with message, focus back: while the row is edited; not found warns, clears the
//       description, focuses the edit and ends the action silently.
//   I   title species: the stored species and its description read by the code.
//   J   accounting account of the return titles (and the advance's cost-object rule).
enum class FormaDevolucao { ALinha, B, H, I, J };

struct CampoDevolucao {
    QString edit;
    QString coluna;
    QString botao;
    std::function<QString()> pesquisa;  // the search statement, code first
    FormaDevolucao forma = FormaDevolucao::H;
    QString fonte;
    QString chave;
    QString descricao;         // source column read (B, H, A')
    QString colunaDescricao;   // row column written
    QString condicao;          // extra condition, none when empty
    QString mensagem;          // not found
    QString colunaArmazenada;  // I, J: the stored key column of the row
    bool entidade = false;     // B, H: the agent's entity must be active
    bool adiantamento = false; // J: the advance account
    bool teclaF3 = true;
    bool testaBotao = true;    // the search runs only while the button is enabled
    bool codigoTexto = false;  // the search writes the code as text (text codes), else as a number
};

class AbaDevolucao : public QObject {
    Q_OBJECT

public:
    AbaDevolucao(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista);

    // ---- "Devolução"
    tk::DBCheckBox *ckbPermiteAlterarDevFinanceira;
    tk::DBLookupComboBox *cmbDevolucaoFinanceiraDefault;
    tk::DBLookupComboBox *cmbDevolucaoFinanceiraDefaultMP;
    tk::DBCheckBox *ckUtilizaAbatimentotTitulo;
    tk::DBCheckBox *chkGerarTituloReceber;
    tk::DBCheckBox *ckbGerarAdiantamentoDevolucao;
    tk::DBCheckBox *ckbGeraOcorrencia;
    tk::DBEdit *edtDiasVencimento;
    tk::Query *Q_DevolucaoFinanceiraDefault;
    tk::DataSource *DS_DevolucaoFinanceiraDefault;
    tk::Query *Q_DevolucaoFinanceiraDefaultMP;
    tk::DataSource *DS_DevolucaoFinanceiraDefaultMP;

    // ---- "DIFAL"
    tk::DBCheckBox *CkB_MarcarAutoNotaEntradaDifal;
    tk::DBCheckBox *Ckb_GerarTituloPagarDifal;
    QGroupBox *gbTituloDifal;
    tk::DBEdit *Edt_CodigoFornecedorDifal;
    QToolButton *SpB_FornecedorDifal;
    tk::DBLabel *Txt_RazaoSocialFornecedorDifal;
    tk::DBEdit *Edt_ContaContabilDifal;
    QToolButton *SpB_ContaContabilDifal;
    tk::DBLabel *Txt_DescContaContabilDifal;
    tk::DBRadioGroup *RdG_BuscaTipoImpostoDifal;
    tk::DBEdit *Edt_CodigoObjetoCustoDifal;
    QToolButton *SpB_ObjetoCustoDifal;
    tk::DBLabel *Txt_DescricaoObjetoCustoDifal;
    QWidget *lblObjetoCustoDifal;
    tk::DBEdit *Edt_PrefixoDocumentoDifal;
    tk::DBSpinEdit *SpEdt_DiaVencimentoDifal;
    tk::DBRadioGroup *RdG_FatorGeradorVencimento;
    tk::DBCheckBox *CkB_VencimentoProximoMesDifal;
    tk::DBCheckBox *CkB_AntecipaVencimentoDifal;

    // ---- routines
    void AtualizaDevolucaoFinanceiraDefault(const tk::Variant &suprimento, const tk::Variant &materiaPrima);
    void AplicaPermiteAlterarDevFinanceira();
    void HabilitaTipoBaixa(bool ligado);
    void HabilitaTituloReceber(bool ligado);
    void HabilitaAdiantamento(bool ligado);
    void HabilitaOcorrencia(bool ligado);
    void AjustaObjetoCustoAdto(const QString &conta);
    void HabilitaTituloPagarDifal(bool ligado);

    // ---- handlers
    void ckUtilizaAbatimentotTituloClick();
    void chkGerarTituloReceberClick();
    void ckbGerarAdiantamentoDevolucaoClick();
    void ckbGeraOcorrenciaClick();
    void ckbPermiteAlterarDevFinanceiraClick();
    void Ckb_GerarTituloPagarDifalClick();
    void RdG_BuscaTipoImpostoDifalClick();
    void SpB_FornecedorDifalClick();
    void Edt_CodigoFornecedorDifalExit();
    void SpB_ContaContabilDifalClick();
    void Edt_ContaContabilDifalExit();
    void SpB_ObjetoCustoDifalClick();
    void Edt_CodigoObjetoCustoDifalExit();

    // The lookup fields of "Devolução".
    void pesquisa(const QString &edit);
    void verifica(const QString &edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Ligado {
        CampoDevolucao campo;
        tk::DBEdit *edit = nullptr;
        QToolButton *botao = nullptr;
    };
    const Ligado &ligado(const QString &edit) const;
    void montaDevolucao();
    void montaDifal();
    void liga(const std::vector<CampoDevolucao> &instancias);
    void opcao(tk::DBCheckBox *caixa, const QString &codigo, const QString &mensagem,
               const std::function<void(bool)> &habilita);
    void habilita(const QStringList &nomes, bool ligado, bool cinzaMenu);
    void verificaEntidade(const tk::Variant &codigo);
    QString restricaoContaDifal() const;
    [[noreturn]] void recusa(tk::DBEdit *edit, const QString &mensagem);
    tk::Query *linha() const;
    bool editando() const;

    TF_Parametros_Materiais_Detalhe &tela_;
    TF_Parametros_Materiais &lista_;
    std::vector<Ligado> ligados_;
};

}  // namespace parametros
