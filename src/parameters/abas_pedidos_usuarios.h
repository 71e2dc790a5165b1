// The remaining pages of the purchasing tab: "Ordem Compra" and "Follow-Up" of the inner tab
// control of "Compras" / "Geral", and "Monitoramento" and "Usuários" of the tab control of
// "Compras". They hold the purchase-order settings, the manual follow-up and the delivery-term
// notification with its job, the monitoring of the purchasing process, and the company's list
// of users with a purchasing permission. The group also plugs the system configuration row's
// reopening and saving into the screen.
#pragma once

#include <QObject>

class QAction;
class QGroupBox;
class QMenu;
class QToolButton;
class TF_Parametros_Materiais;
class TF_Parametros_Materiais_Detalhe;

namespace tk {
class DataSource;
class DBCheckBox;
class DBEdit;
class DBLabel;
class DBMaskEdit;
class DBRadioGroup;
class GridView;
class Query;
}  // namespace tk

namespace parametros {

void MontaAbasPedidosUsuarios(TF_Parametros_Materiais_Detalhe &tela);

class AbaPedidosUsuarios : public QObject {
    Q_OBJECT

public:
    AbaPedidosUsuarios(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista);

    // ---- "Ordem Compra"
    tk::DBEdit *edtAutoTextoOrdemCompra;
    QToolButton *btnAutoTextoOrdemCompra;
    tk::DBLabel *txtAutoTextoOrdemCompra;
    QGroupBox *gbToleranciaPrazoPagto;
    tk::DBRadioGroup *rdgPercentual;
    tk::DBEdit *edtPercentualPrazo;
    tk::DBEdit *edtDiasPrazo;
    QGroupBox *gbCalculoPrazoEntrega;
    tk::DBRadioGroup *cxDBRadioGroup1;
    QGroupBox *gbImprimePrazoPagto;
    tk::DBRadioGroup *rdgImprimirPrazoOC;

    // ---- "Follow-Up"
    QGroupBox *gbEnvioManual;
    tk::DBCheckBox *chbUtilizaNotifyFollowUP;
    tk::DBEdit *edtAutoTextoFollowUP;
    QToolButton *btnAutoTextoOrdemFollowUP;
    tk::DBLabel *txtAutoTextoOrdemFollowUP;
    QGroupBox *gbPrazoEntrega;
    tk::DBCheckBox *DBCheckBoxnotfc;
    tk::DBEdit *DBEditntfc;
    tk::DBEdit *DBEditautoenviarnot;
    QToolButton *SpeedButtonautotextoenvnot;
    tk::DBLabel *DBTextenvinotif;
    QGroupBox *gbServico;
    tk::DBLabel *DBText59;
    tk::DBLabel *DBText60;
    tk::DBLabel *DBText61;
    tk::DBMaskEdit *edtHoraPrazo;

    // ---- "Monitoramento"
    QGroupBox *gbMonitoramento;
    tk::DBCheckBox *dbcMonitorarProcessoCompra;
    tk::DBEdit *DBEAutoTextoMonitorar;
    QToolButton *btnAutoTextoMonitorar;
    tk::DBLabel *DBTAutoTextoMonitorar;
    tk::DBEdit *dbeQtdHrSolicitaUrgente;
    tk::DBEdit *dbeQtdHrSolicitaNormal;
    tk::DBEdit *dbeQtdHrProcessoCompra;
    tk::DBEdit *dbeQtdHrRequisicaoMaterial;
    tk::DBEdit *dbeMonitorarEmailDest;
    tk::DBEdit *dbeMonitorarEmailDestCC;
    QGroupBox *gbReenvio;
    tk::DBCheckBox *dbcReenviarMonitorarProcessoCompra;
    tk::DBEdit *dbeQtdHrReenvio;

    // ---- "Usuários"
    tk::DBCheckBox *DBCheckBox6;
    tk::GridView *cxGrid1;
    QToolButton *b_adiciona_usuario;
    QToolButton *b_exclui_usuario;
    QMenu *PopupMenu3;
    QAction *Adiciona2;
    QAction *Modifica2;
    QAction *Exclui2;
    tk::Query *Q_Compras_Usuarios;
    tk::DataSource *dsCompras_Usuarios;

    // ---- handlers
    void rdgPercentualClick();
    void chbUtilizaNotifyFollowUPClick();
    void DBCheckBoxnotfcClick();
    void edtHoraPrazoExit();
    void dbcMonitorarProcessoCompraClick();
    void dbcReenviarMonitorarProcessoCompraClick();
    void DBCheckBox6Click();
    void b_adiciona_usuarioClick();
    void b_exclui_usuarioClick();

    // The users of a company (-1 or less: none).
    void AbreUsuarios(double codigoEmpresa);
    // Opening step 10: the stored tolerance shown in the edit of its kind.
    void PreparaTolerancia();

protected:
    // Ins and Ctrl+Del in the users grid run its menu items.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaOrdemCompra();
    void montaFollowUp();
    void montaMonitoramento();
    void montaUsuarios();
    double empresaDaLinha() const;

    TF_Parametros_Materiais_Detalhe &tela_;
    TF_Parametros_Materiais &lista_;
};

}  // namespace parametros
