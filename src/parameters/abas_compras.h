// The purchasing tab down to its "Solicitação" and "Cotação" pages: the general purchase
// settings above the inner tab control, the automatic purchase request and its employee, the
// approval notifications with their auto-texts, and the quotation settings with the list of
// participant bands and the web process. Together with the return and DIFAL tabs it is built
// by MontaAbasComprasDevolucao.
#pragma once

#include <QObject>

class QGroupBox;
class QToolButton;
class TF_Parametros_Materiais;
class TF_Parametros_Materiais_Detalhe;

namespace tk {
class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLabel;
class DBMemo;
class DBNumericEdit;
class DBRadioGroup;
class Query;
class UpdateSql;
}  // namespace tk

namespace parametros {

void MontaAbasComprasDevolucao(TF_Parametros_Materiais_Detalhe &tela);

class AbaCompras : public QObject {
    Q_OBJECT

public:
    AbaCompras(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista);

    // ---- "Geral" page, above the inner tab control
    tk::DBEdit *DBEdit19;
    tk::DBCheckBox *DBCheckBox11;
    QGroupBox *gbDireta;
    tk::DBRadioGroup *DistribUtilCDireta;
    tk::DBCheckBox *ckbPermiteObjetoCustoBemBaixado;
    tk::DBRadioGroup *DBRdG_FormatoConticaoPagamento;

    // ---- "Solicitação"
    tk::DBEdit *DBEUsuarioSolicitacaoAutomatica;
    QToolButton *sbPesquisaUserName;
    tk::DBLabel *DBTextautomo;
    tk::DBMemo *edtObsSolicitacaoAutomatica;
    tk::DBCheckBox *chbUnicaSolicitacao;
    tk::DBRadioGroup *rdgUnicaSolicitacao;
    tk::DBCheckBox *DBCheckBoxnotificarsoliLiberada;
    tk::DBCheckBox *cxSCompraReprovada;
    tk::DBCheckBox *DBCheckBoxnotificarocaprovada;
    tk::DBCheckBox *DBCheckBoxnotificanotaenrrada;
    tk::DBCheckBox *cxOrdemCompraR;
    tk::DBCheckBox *DBCheckBoxnotifCompra;
    tk::DBEdit *edtSCompraR;
    QToolButton *btnSCompraR;
    tk::DBLabel *txtSCompraR;
    tk::DBEdit *edtOCompraR;
    QToolButton *btnOCompraR;
    tk::DBLabel *txtOCompraR;

    // ---- "Cotação"
    tk::DBNumericEdit *edtTamanhoAnexo;
    tk::DBCheckBox *DBCheckBox8;
    tk::DBEdit *DBEdit16;
    tk::DBGrid *dbgParticipantes;
    QToolButton *B_Adiciona;
    QToolButton *B_Exclui;
    tk::DBCheckBox *chbUtilizaProcessoWEB;
    QGroupBox *gbUtilizaProcessoWEB;
    tk::DBEdit *edtLinkProcessoWEB;
    tk::DBEdit *edtAutoTextoProcessoWEB;
    QToolButton *btnAutoTextoProcessoWEB;
    tk::DBEdit *editURLCriptografia;

    tk::Query *Q_Participantes;
    tk::UpdateSql *updParticipantes;
    tk::DataSource *dsParticipantes;
    tk::Query *Q_Confirmacao;

    // ---- handlers
    void CompraShow();
    void sbPesquisaUserNameClick();
    void DBEUsuarioSolicitacaoAutomaticaKeyDown(int tecla);
    void DBEUsuarioSolicitacaoAutomaticaExit();
    void chbUnicaSolicitacaoClick();
    void cxSCompraReprovadaClick();
    void cxOrdemCompraRClick();
    void chbUtilizaProcessoWEBClick();
    void B_AdicionaClick();
    void btnExcluirClick();
    void Adiciona1Click();  // the band grid's menu: clicks B_Adiciona
    void Exclui1Click();    // the band grid's menu: clicks B_Exclui
    void Q_ParticipantesAfterOpen();
    void Q_ParticipantesNewRecord();
    void Q_ParticipantesBeforePost();
    void Q_ParticipantesAfterPost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaGeral();
    void montaSolicitacao();
    void montaCotacao();
    void montaParticipantes(QWidget *pagina);
    void reabreParticipantes();
    void verificaNotificacao(tk::DBCheckBox *caixa, tk::DBEdit *edit);
    void focaColunaFaixa(int coluna);
    void recusaFaixa(const QString &mensagem, int coluna);

    TF_Parametros_Materiais_Detalhe &tela_;
    TF_Parametros_Materiais &lista_;
};

}  // namespace parametros
