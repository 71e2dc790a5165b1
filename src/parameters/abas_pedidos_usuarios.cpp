/*
 * Builds the purchase order, follow-up, monitoring and users tabs of the parameters detail screen
 * and keeps their controls in step with the row being edited. The constructor builds the pages
 * first, then connects the handlers and registers opening steps, which run several of the same
 * handlers so that a loaded row and a user's click give the same state. The settings are bound to
 * the list form's parameter row and are stored with it. The purchasing users have their own query
 * per company and are changed by direct INSERT and DELETE statements, each followed by a requery.
 */
#include "abas_pedidos_usuarios.h"
#include "abas_gerais_controles.h"

#include "autotexto.h"
#include "parametros_configuracao.h"
#include "parametros_detalhe.h"
#include "parametros_lista.h"
#include "parametros_sql.h"
#include "parametros_validacao.h"

#include <lookup/lookuppesquisaglobal.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace parametros {

namespace {

// The label belongs to its parent widget, so callers only have to place it in a layout and need
// not keep the pointer.
QLabel *rotulo(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

// Names a control and binds it to a column, then hands back the same pointer with its own type, so
// that creation, binding and the assignment to a member fit in one expression. Unlike
// controles::ligado it also takes the object name, as the second argument.
template<typename T>
T *ligado(T *controle, const QString &nome, tk::DataSource *fonte, const QString &coluna)
{
    controle->setObjectName(nome);
    controle->setDataSource(fonte);
    controle->setDataField(coluna);
    return controle;
}

// An empty title is allowed: the groups headed by a check box, or holding one, pass QString().
QGroupBox *grupo(const QString &nome, const QString &titulo, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    return g;
}

// An edit that cannot be typed into shows the menu colour.
void corDeEdicao(QWidget *edit, bool habilitado)
{
    // This changes the background only; callers set the enabled state themselves, with the same
    // flag, so that colour and state agree.
    controles::pinta(edit, habilitado ? controles::Fundo::Janela : controles::Fundo::Menu);
}

// Lists the database users who can still be added for a company: those granted the KORVA_USER role
// directly (type# 0 in sys.user$ marks a role) and not yet in the company's list, so the same user
// is not offered twice. The statement has two parameters. The caller fills :codigo_empresa, while
// :WordSearch belongs to the search form, whose WordSearch flag the caller switches on.
QStringList pesquisaUsuarios()
{
    return {QStringLiteral("select u.name \"Usuário\", u.user# \"Código\""),
            QStringLiteral("  from sys.user$ u"),
            QStringLiteral(" where exists (select 1"),
            QStringLiteral("                 from sys.sysauth$ a, sys.user$ r"),
            QStringLiteral("                where a.grantee# = u.user#"),
            QStringLiteral("                  and a.privilege# = r.user#"),
            QStringLiteral("                  and r.type# = 0"),
            QStringLiteral("                  and r.name = 'KORVA_USER')"),
            QStringLiteral("   and not exists (select 1"),
            QStringLiteral("                     from korva_mat.parametro_materiais_usuario_cp cp"),
            QStringLiteral("                    where cp.usuario = u.name"),
            QStringLiteral("                      and cp.codigo_empresa = :codigo_empresa)"),
            QStringLiteral("   AND name like :WordSearch")};
}

}  // namespace

AbaPedidosUsuarios::AbaPedidosUsuarios(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista)
    : QObject(&tela)
    , tela_(tela)
    , lista_(lista)
{
    // The four monta methods assign the control members, so they must all run before the
    // registrations and connects below, which use those pointers.
    setObjectName(QStringLiteral("AbaPedidosUsuarios"));
    montaOrdemCompra();
    montaFollowUp();
    montaMonitoramento();
    montaUsuarios();

    // These five strings per field (edit, code column, button, label, description column) repeat
    // the ones given to CriaCampoAutoTexto in the monta methods. A renamed control or column has
    // to be changed in both places.
    CamposAutoTexto::daTela(tela).adiciona({
        {QStringLiteral("edtAutoTextoOrdemCompra"), QStringLiteral("ID_AUTO_TEXTO_ORDEM_COMPRA"),
         QStringLiteral("btnAutoTextoOrdemCompra"), QStringLiteral("txtAutoTextoOrdemCompra"),
         QStringLiteral("DESC_AUTO_TEXTO_ORDEM_COMPRA")},
        {QStringLiteral("edtAutoTextoFollowUP"), QStringLiteral("ID_AUTO_TEXTO_FOLLOW_UP"),
         QStringLiteral("btnAutoTextoOrdemFollowUP"), QStringLiteral("txtAutoTextoOrdemFollowUP"),
         QStringLiteral("DESC_AUTO_TEXTO_FOLLOW_UP")},
        {QStringLiteral("DBEditautoenviarnot"), QStringLiteral("ID_AUTO_TEXTO_PRAZO_ENTREGA"),
         QStringLiteral("SpeedButtonautotextoenvnot"), QStringLiteral("DBTextenvinotif"), QStringLiteral("DESC_AUTO_TEXTO_NOTIF")},
        {QStringLiteral("DBEAutoTextoMonitorar"), QStringLiteral("ID_AUTO_TEXTO_MONITORAR"),
         QStringLiteral("btnAutoTextoMonitorar"), QStringLiteral("DBTAutoTextoMonitorar"),
         QStringLiteral("DESC_AUTO_TEXTO_MONITORAR")},
    });

    connect(rdgPercentual, &tk::DBRadioGroup::changed, this, tk::guarded([this] { rdgPercentualClick(); }));
    connect(chbUtilizaNotifyFollowUP, &tk::DBCheckBox::onClick, this,
            tk::guarded([this] { chbUtilizaNotifyFollowUPClick(); }));
    connect(DBCheckBoxnotfc, &tk::DBCheckBox::onClick, this, tk::guarded([this] { DBCheckBoxnotfcClick(); }));
    // The hour is checked on leaving the edit, through the screen's own exit registration, and not
    // on each keystroke, when a half-typed time would still be incomplete.
    tela.RegistraOnExit(edtHoraPrazo, [this] { edtHoraPrazoExit(); });
    connect(dbcMonitorarProcessoCompra, &tk::DBCheckBox::onClick, this,
            tk::guarded([this] { dbcMonitorarProcessoCompraClick(); }));
    connect(dbcReenviarMonitorarProcessoCompra, &tk::DBCheckBox::onClick, this,
            tk::guarded([this] { dbcReenviarMonitorarProcessoCompraClick(); }));
    connect(DBCheckBox6, &tk::DBCheckBox::onClick, this, tk::guarded([this] { DBCheckBox6Click(); }));
    connect(b_adiciona_usuario, &QToolButton::clicked, this, tk::guarded([this] { b_adiciona_usuarioClick(); }));
    connect(b_exclui_usuario, &QToolButton::clicked, this, tk::guarded([this] { b_exclui_usuarioClick(); }));
    // The menu actions lead to the same handlers as the buttons, and eventFilter triggers these
    // actions for the keys, so button, menu and keyboard share one path.
    connect(Adiciona2, &QAction::triggered, this, tk::guarded([this] { b_adiciona_usuarioClick(); }));
    connect(Exclui2, &QAction::triggered, this, tk::guarded([this] { b_exclui_usuarioClick(); }));

    // The company is asked for when the step runs, not when it is registered, so each opening
    // loads the users of the company chosen at that time.
    tela.AdicionaPassoAbertura(7, [this] { AbreUsuarios(tela_.EmpresaEscolhida()); });
    // The handlers are called directly because the enabled states have to match the row just
    // loaded even when the user has clicked nothing.
    tela.AdicionaPassoAbertura(8, [this] {
        DBCheckBox6Click();
        chbUtilizaNotifyFollowUPClick();
    });
    // After step 9, as the monitoring state follows the other purchasing states.
    tela.AdicionaPassoAbertura(9, [this] { dbcMonitorarProcessoCompraClick(); });
    // Fills the visible tolerance edit from the stored value and then shows the edit that goes
    // with the row's type.
    tela.AdicionaPassoAbertura(10, [this] { PreparaTolerancia(); });
}

// Fills the purchase order page: the automatic text, the payment term tolerance, the starting date
// for the delivery term and the way the payment term is printed. The page widget comes from the
// screen; only its contents are created here.
void AbaPedidosUsuarios::montaOrdemCompra()
{
    QWidget *pagina = tela_.tsOrdemCompra;
    tk::DataSource *ds = lista_.DS_Parametros;
    auto *layout = new QVBoxLayout(pagina);

    const ControlesAutoTexto ordem = CriaCampoAutoTexto(
        pagina, layout, ds,
        {QStringLiteral("edtAutoTextoOrdemCompra"), QStringLiteral("ID_AUTO_TEXTO_ORDEM_COMPRA"),
         QStringLiteral("btnAutoTextoOrdemCompra"), QStringLiteral("txtAutoTextoOrdemCompra"),
         QStringLiteral("DESC_AUTO_TEXTO_ORDEM_COMPRA")});
    edtAutoTextoOrdemCompra = ordem.edit;
    btnAutoTextoOrdemCompra = ordem.botao;
    txtAutoTextoOrdemCompra = ordem.rotulo;

    gbToleranciaPrazoPagto = grupo(QStringLiteral("gbToleranciaPrazoPagto"),
                                   QStringLiteral("Percentual Tolerância para Alteração de Prazo de Pagamento (Baseado no Prazo Médio)"),
                                   pagina);
    auto *tolerancia = new QHBoxLayout(gbToleranciaPrazoPagto);
    rdgPercentual = ligado(new tk::DBRadioGroup(gbToleranciaPrazoPagto), QStringLiteral("rdgPercentual"), ds,
                           QStringLiteral("TIPO_TOLERANCIA_PRAZO_PAGTO"));
    // The two lists run in parallel: caption 0 stores P and caption 1 stores D. rdgPercentualClick
    // relies on these positions and PreparaTolerancia on the letter P, so neither the order nor
    // the letters can change alone.
    rdgPercentual->setItems({QStringLiteral("Percentual"), QStringLiteral("Dias")}, {QStringLiteral("P"), QStringLiteral("D")});
    rdgPercentual->setColumns(2);
    // Percentage and days have a column and an edit each. Both edits sit in the same row of the
    // layout, and rdgPercentualClick shows the one that fits the chosen type.
    edtPercentualPrazo = ligado(new tk::DBEdit(gbToleranciaPrazoPagto), QStringLiteral("edtPercentualPrazo"), ds,
                                QStringLiteral("PERC_TOLERANCIA_PRAZO_PAGTO"));
    edtDiasPrazo = ligado(new tk::DBEdit(gbToleranciaPrazoPagto), QStringLiteral("edtDiasPrazo"), ds,
                          QStringLiteral("DIAS_TOLERANCIA_PRAZO_PAGTO"));
    edtPercentualPrazo->setFixedWidth(80);
    edtDiasPrazo->setFixedWidth(80);
    tolerancia->addWidget(rdgPercentual);
    tolerancia->addWidget(edtPercentualPrazo);
    tolerancia->addWidget(edtDiasPrazo);
    tolerancia->addStretch(1);
    layout->addWidget(gbToleranciaPrazoPagto);

    gbCalculoPrazoEntrega = grupo(QStringLiteral("gbCalculoPrazoEntrega"),
                                  QStringLiteral("Cálculo Prazo Entrega da Ordem Compra a partir"), pagina);
    cxDBRadioGroup1 = ligado(new tk::DBRadioGroup(gbCalculoPrazoEntrega), QStringLiteral("cxDBRadioGroup1"), ds,
                             QStringLiteral("METODO_CALC_PRAZO_ENTREGA_OC"));
    // The row stores the letter, not the position. E already stands for the issue date, so the
    // sending date is stored as V.
    cxDBRadioGroup1->setItems({QStringLiteral("Data Emissão da O.C."), QStringLiteral("Data Aprovação da O.C."),
                               QStringLiteral("Data Envio da O.C.")},
                              {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("V")});
    (new QVBoxLayout(gbCalculoPrazoEntrega))->addWidget(cxDBRadioGroup1);
    layout->addWidget(gbCalculoPrazoEntrega);

    gbImprimePrazoPagto = grupo(QStringLiteral("gbImprimePrazoPagto"),
                                QStringLiteral("Imprime Prazo de Pagamento na Ordem Compra"), pagina);
    rdgImprimirPrazoOC = ligado(new tk::DBRadioGroup(gbImprimePrazoPagto), QStringLiteral("rdgImprimirPrazoOC"), ds,
                                QStringLiteral("IMPRIME_PRAZO_PGTO_OC"));
    // The letters do not mean the same as in rdgPercentual. Here D is by due date and P is by
    // number of days; there P is a percentage and D is days.
    rdgImprimirPrazoOC->setItems({QStringLiteral("Por Data Vencimento"), QStringLiteral("Por Dias Vencimento")},
                                 {QStringLiteral("D"), QStringLiteral("P")});
    rdgImprimirPrazoOC->setColumns(2);
    (new QVBoxLayout(gbImprimePrazoPagto))->addWidget(rdgImprimirPrazoOC);
    layout->addWidget(gbImprimePrazoPagto);
    layout->addStretch(1);
}

// Fills the follow-up page in two parts: manual sending of pending deliveries, with its own
// automatic text, and the delivery term notification, with the percentage of elapsed time, the
// automatic text and the job that runs it.
void AbaPedidosUsuarios::montaFollowUp()
{
    QWidget *pagina = tela_.tsFollowUp;
    tk::DataSource *ds = lista_.DS_Parametros;
    auto *layout = new QVBoxLayout(pagina);

    gbEnvioManual = grupo(QStringLiteral("gbEnvioManual"), QStringLiteral("Envio Manual Pendências Entrega"), pagina);
    auto *manual = new QVBoxLayout(gbEnvioManual);
    chbUtilizaNotifyFollowUP = ligado(new tk::DBCheckBox(QStringLiteral("Utiliza Notify"), gbEnvioManual),
                                      QStringLiteral("chbUtilizaNotifyFollowUP"), ds, QStringLiteral("UTILIZA_NOTIFY_FOLLOW_UP"));
    manual->addWidget(chbUtilizaNotifyFollowUP);
    // The edit's name and the names of its button and label differ by more than the prefix
    // (FollowUP against OrdemFollowUP), so one cannot be worked out from the other.
    const ControlesAutoTexto followUp = CriaCampoAutoTexto(
        gbEnvioManual, manual, ds,
        {QStringLiteral("edtAutoTextoFollowUP"), QStringLiteral("ID_AUTO_TEXTO_FOLLOW_UP"),
         QStringLiteral("btnAutoTextoOrdemFollowUP"), QStringLiteral("txtAutoTextoOrdemFollowUP"),
         QStringLiteral("DESC_AUTO_TEXTO_FOLLOW_UP")});
    edtAutoTextoFollowUP = followUp.edit;
    btnAutoTextoOrdemFollowUP = followUp.botao;
    txtAutoTextoOrdemFollowUP = followUp.rotulo;
    layout->addWidget(gbEnvioManual);

    // The check box heads its group, as the original's caption check box did.
    DBCheckBoxnotfc = ligado(new tk::DBCheckBox(QStringLiteral("Enviar Notificação Prazo Entrega"), pagina),
                             QStringLiteral("DBCheckBoxnotfc"), ds, QStringLiteral("ENVIA_NOTIF_PRAZO_ENTREGA"));
    layout->addWidget(DBCheckBoxnotfc);
    gbPrazoEntrega = grupo(QStringLiteral("gbPrazoEntrega"), QString(), pagina);
    auto *prazo = new QVBoxLayout(gbPrazoEntrega);
    auto *percentual = new QHBoxLayout;
    DBEditntfc = ligado(new tk::DBEdit(gbPrazoEntrega), QStringLiteral("DBEditntfc"), ds,
                        QStringLiteral("TEMPO_ATINGIDO_PRAZOENTREGA"));
    DBEditntfc->setFixedWidth(60);
    percentual->addWidget(rotulo(QStringLiteral("lblPercentualTempoAtingido"), QStringLiteral("Percentual Tempo Atingido"),
                                 gbPrazoEntrega));
    percentual->addWidget(DBEditntfc);
    percentual->addWidget(rotulo(QStringLiteral("lblPercentualSinal"), QStringLiteral("%"), gbPrazoEntrega));
    percentual->addStretch(1);
    prazo->addLayout(percentual);
    const ControlesAutoTexto notificacao = CriaCampoAutoTexto(
        gbPrazoEntrega, prazo, ds,
        {QStringLiteral("DBEditautoenviarnot"), QStringLiteral("ID_AUTO_TEXTO_PRAZO_ENTREGA"),
         QStringLiteral("SpeedButtonautotextoenvnot"), QStringLiteral("DBTextenvinotif"), QStringLiteral("DESC_AUTO_TEXTO_NOTIF")});
    DBEditautoenviarnot = notificacao.edit;
    SpeedButtonautotextoenvnot = notificacao.botao;
    DBTextenvinotif = notificacao.rotulo;

    gbServico = grupo(QStringLiteral("gbServico"), QStringLiteral(" Serviço "), gbPrazoEntrega);
    auto *servico = new QGridLayout(gbServico);
    // The job number and the last and next execution are display labels, not edits.
    // DBCheckBoxnotfcClick clears the two execution texts when the notification is switched off,
    // but leaves the job number.
    DBText59 = ligado(new tk::DBLabel(gbServico), QStringLiteral("DBText59"), ds, QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA"));
    DBText60 = ligado(new tk::DBLabel(gbServico), QStringLiteral("DBText60"), ds, QStringLiteral("DESC_ULTIMA_EXEC"));
    DBText61 = ligado(new tk::DBLabel(gbServico), QStringLiteral("DBText61"), ds, QStringLiteral("DESC_PROXIMA_EXEC"));
    // The colon is part of the masked text, so an edit without an hour still does not read as an
    // empty string. edtHoraPrazoExit takes the colon out before it tests for blank.
    edtHoraPrazo = ligado(new tk::DBMaskEdit(QStringLiteral("!90:00;1; "), gbServico), QStringLiteral("edtHoraPrazo"), ds,
                          QStringLiteral("HR_EXECUCAO_PRAZO_ENTREGA"));
    edtHoraPrazo->setFixedWidth(60);
    servico->addWidget(rotulo(QStringLiteral("lblIdJob"), QStringLiteral("ID Job"), gbServico), 0, 0);
    servico->addWidget(DBText59, 0, 1);
    servico->addWidget(rotulo(QStringLiteral("lblUltimaExecucao"), QStringLiteral("Última Execução"), gbServico), 1, 0);
    servico->addWidget(DBText60, 1, 1);
    servico->addWidget(rotulo(QStringLiteral("lblProximaExecucao"), QStringLiteral("Próxima Execução"), gbServico), 2, 0);
    servico->addWidget(DBText61, 2, 1);
    servico->addWidget(rotulo(QStringLiteral("lblHorarioExecucao"), QStringLiteral("Horário Execução"), gbServico), 3, 0);
    servico->addWidget(edtHoraPrazo, 3, 1, Qt::AlignLeft);
    servico->setColumnStretch(1, 1);
    prazo->addWidget(gbServico);
    layout->addWidget(gbPrazoEntrega);
    layout->addStretch(1);
}

// Fills the monitoring page. The check box at the top governs the fields below it, and the resend
// group at the bottom depends on both its own box and that one, as the two click handlers show.
void AbaPedidosUsuarios::montaMonitoramento()
{
    QWidget *pagina = tela_.tsMonitoramento;
    tk::DataSource *ds = lista_.DS_Parametros;
    auto *layout = new QVBoxLayout(pagina);
    gbMonitoramento = grupo(QStringLiteral("gbMonitoramento"), QString(), pagina);
    auto *dentro = new QVBoxLayout(gbMonitoramento);

    dbcMonitorarProcessoCompra = ligado(new tk::DBCheckBox(QStringLiteral("Monitorar Processo Compra"), gbMonitoramento),
                                        QStringLiteral("dbcMonitorarProcessoCompra"), ds,
                                        QStringLiteral("MONITORAR_PROCESSA_COMPRA"));
    dentro->addWidget(dbcMonitorarProcessoCompra);
    const ControlesAutoTexto monitorar = CriaCampoAutoTexto(
        gbMonitoramento, dentro, ds,
        {QStringLiteral("DBEAutoTextoMonitorar"), QStringLiteral("ID_AUTO_TEXTO_MONITORAR"),
         QStringLiteral("btnAutoTextoMonitorar"), QStringLiteral("DBTAutoTextoMonitorar"),
         QStringLiteral("DESC_AUTO_TEXTO_MONITORAR")});
    DBEAutoTextoMonitorar = monitorar.edit;
    btnAutoTextoMonitorar = monitorar.botao;
    DBTAutoTextoMonitorar = monitorar.rotulo;

    auto *campos = new QGridLayout;
    // One row of the table below. The edit is held as a pointer to the member pointer, so that the
    // loop can create the control and store it in the right member. A width of 0 means that the
    // edit takes the width of the column.
    struct Linha {
        tk::DBEdit **edit;
        const char *nome;
        const char *coluna;
        const char *legenda;
        int largura;
    };
    const Linha linhas[] = {
        {&dbeQtdHrSolicitaUrgente, "dbeQtdHrSolicitaUrgente", "QTD_HORAS_SOLICITACAO_URGENTE", "Qtd. Horas Solicitação Urgente", 60},
        {&dbeQtdHrSolicitaNormal, "dbeQtdHrSolicitaNormal", "QTD_HORAS_SOLICITACAO_NORMAL", "Qtd. Horas Solicitação Normal", 60},
        {&dbeQtdHrProcessoCompra, "dbeQtdHrProcessoCompra", "QTD_HORAS_PROCESSO_COMPRA", "Qtd. Horas Processo Compra", 60},
        {&dbeQtdHrRequisicaoMaterial, "dbeQtdHrRequisicaoMaterial", "QTD_HORAS_REQUISICAO_MATERIAL",
         "Qtd. Horas Requisição Material", 60},
        {&dbeMonitorarEmailDest, "dbeMonitorarEmailDest", "EMAIL_DESTINATARIO", "e-Mail Destinatário", 0},
        {&dbeMonitorarEmailDestCC, "dbeMonitorarEmailDestCC", "EMAIL_DESTINATARIO_CC", "e-Mail Destinatário C.C", 0},
    };
    int linha = 0;
    for (const Linha &l : linhas) {
        // Control and column names are plain ASCII and can be read as Latin-1. The captions hold
        // accented letters and have to go through fromUtf8 further down, or they would show wrong
        // characters.
        const QString nome = QLatin1String(l.nome);
        *l.edit = ligado(new tk::DBEdit(gbMonitoramento), nome, ds, QLatin1String(l.coluna));
        if (l.largura > 0) {
            (*l.edit)->setFixedWidth(l.largura);
        }
        // The label's name is the edit's name with its three-letter prefix replaced:
        // dbeQtdHrProcessoCompra gives lblQtdHrProcessoCompra. A new row therefore needs a name
        // with a prefix of exactly three letters.
        campos->addWidget(rotulo(QStringLiteral("lbl") + nome.mid(3), QString::fromUtf8(l.legenda), gbMonitoramento), linha, 0);
        // Fixed-width edits are aligned left in their cell. The e-mail edits get an empty
        // alignment, which lets them fill the cell; any alignment flag would shrink them to their
        // size hint.
        campos->addWidget(*l.edit, linha, 1, l.largura > 0 ? Qt::AlignLeft : Qt::Alignment());
        ++linha;
    }
    // Column 1 takes all the spare width, which is what makes the two e-mail edits grow with the
    // window.
    campos->setColumnStretch(1, 1);
    dentro->addLayout(campos);

    gbReenvio = grupo(QStringLiteral("gbReenvio"), QString(), gbMonitoramento);
    auto *reenvio = new QHBoxLayout(gbReenvio);
    dbcReenviarMonitorarProcessoCompra = ligado(new tk::DBCheckBox(QStringLiteral("Reenviar Monitoramento"), gbReenvio),
                                                QStringLiteral("dbcReenviarMonitorarProcessoCompra"), ds,
                                                QStringLiteral("REENVIAR_MONITORAR"));
    dbeQtdHrReenvio = ligado(new tk::DBEdit(gbReenvio), QStringLiteral("dbeQtdHrReenvio"), ds,
                             QStringLiteral("QTD_HORAS_REENVIO_MONITORAR"));
    dbeQtdHrReenvio->setFixedWidth(60);
    reenvio->addWidget(dbcReenviarMonitorarProcessoCompra);
    reenvio->addWidget(rotulo(QStringLiteral("lblQtdHrReenvio"), QStringLiteral("Qtd. Horas Reenvio"), gbReenvio));
    reenvio->addWidget(dbeQtdHrReenvio);
    reenvio->addStretch(1);
    dentro->addWidget(gbReenvio);

    layout->addWidget(gbMonitoramento);
    layout->addStretch(1);
}

// Fills the users page: the permission check box, the query with its grid, the two buttons and the
// grid's menu. The check box is bound to the parameter row, while the grid shows the separate list
// of users. Nothing is loaded here; the query is first opened by AbreUsuarios.
void AbaPedidosUsuarios::montaUsuarios()
{
    QWidget *pagina = tela_.tsUsuarios;
    auto *layout = new QVBoxLayout(pagina);
    DBCheckBox6 = ligado(new tk::DBCheckBox(QStringLiteral("Permissão para Baixar Divergência Nota Entrada Suprimentos"), pagina),
                         QStringLiteral("DBCheckBox6"), lista_.DS_Parametros, QStringLiteral("PERMITE_BAIXAR_DIVERGENCIA_NE"));
    layout->addWidget(DBCheckBox6);

    Q_Compras_Usuarios = new tk::Query(&tela_);
    Q_Compras_Usuarios->setObjectName(QStringLiteral("Q_Compras_Usuarios"));
    Q_Compras_Usuarios->setDatabaseName(QStringLiteral("Data_Base"));
    // Other methods count on this statement having a codigo_empresa parameter and returning
    // USUARIO, shown in the grid, and ID_PARAMETRO_MATERIAIS_USUARIO, by which a row is deleted.
    Q_Compras_Usuarios->setSql(usuariosCompras());
    dsCompras_Usuarios = new tk::DataSource(&tela_);
    dsCompras_Usuarios->setObjectName(QStringLiteral("dsCompras_Usuarios"));
    dsCompras_Usuarios->setDataSet(Q_Compras_Usuarios);
    // The list is not edited in place: together with the read-only grid, this leaves the INSERT
    // and DELETE of the button handlers as the way to change it.
    dsCompras_Usuarios->setAutoEdit(false);

    auto *lista = new QHBoxLayout;
    cxGrid1 = new tk::GridView(pagina);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(dsCompras_Usuarios);
    // The grid has this one column. The row's id stays out of sight but remains available in the
    // query for the deletion.
    tk::GridColumn usuario;
    usuario.name = QStringLiteral("cxGrid1DBTableView1USUARIO");
    usuario.fieldName = QStringLiteral("USUARIO");
    usuario.title = QStringLiteral("Usuário");
    cxGrid1->setColumns({usuario});
    cxGrid1->setReadOnly(true);
    cxGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->view()->header()->setStretchLastSection(true);
    // The filter is installed before the menu actions exist, which works because it reads them
    // only when a key event reaches the grid, after this method has finished.
    cxGrid1->view()->installEventFilter(this);
    lista->addWidget(cxGrid1, 1);

    auto *botoes = new QVBoxLayout;
    b_adiciona_usuario = new QToolButton(pagina);
    b_adiciona_usuario->setObjectName(QStringLiteral("b_adiciona_usuario"));
    b_adiciona_usuario->setToolTip(QStringLiteral("Inclui Usuário"));
    b_adiciona_usuario->setText(QStringLiteral("+"));
    b_exclui_usuario = new QToolButton(pagina);
    b_exclui_usuario->setObjectName(QStringLiteral("b_exclui_usuario"));
    b_exclui_usuario->setToolTip(QStringLiteral("Exclui Usuário"));
    // The text is the typographic minus sign, not the ASCII hyphen, so a search for "-" will not
    // find it.
    b_exclui_usuario->setText(QStringLiteral("−"));
    botoes->addWidget(b_adiciona_usuario);
    botoes->addWidget(b_exclui_usuario);
    botoes->addStretch(1);
    lista->addLayout(botoes);
    layout->addLayout(lista, 1);

    PopupMenu3 = new QMenu(&tela_);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    const auto item = [this](const char *nome, const QString &legenda, const QKeySequence &atalho) {
        auto *a = new QAction(legenda, PopupMenu3);
        a->setObjectName(QLatin1String(nome));
        // Shown in the menu; the grid's own key handling runs it (see eventFilter).
        a->setShortcut(atalho);
        // In this context an action answers its shortcut only when a widget holding it has the
        // focus, and the action is added just to the menu. The grid's keys thus go through
        // eventFilter alone and do not run a handler twice.
        a->setShortcutContext(Qt::WidgetShortcut);
        PopupMenu3->addAction(a);
        return a;
    };
    Adiciona2 = item("Adiciona2", QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    Modifica2 = item("Modifica2", QStringLiteral("&Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui2 = item("Exclui2", QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Modifica2->setVisible(false);
    Modifica2->setEnabled(false);
    // The position given by the signal is relative to the viewport of the scroll area, below the
    // header, so it is mapped from the viewport; mapping from the view itself would shift the menu
    // by the header's height.
    cxGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu3->popup(cxGrid1->view()->viewport()->mapToGlobal(p)); });
    layout->addStretch(0);
}

// Runs the menu actions for Insert and Ctrl+Delete while the grid has the focus. Qt first sends a
// ShortcutOverride; accepting it keeps the key from becoming a shortcut elsewhere and makes it
// arrive as an ordinary KeyPress, and only that second event triggers the action. Other keys and
// other objects go on to QObject::eventFilter.
bool AbaPedidosUsuarios::eventFilter(QObject *watched, QEvent *event)
{
    // The kind of event is looked at first: while the screen is being destroyed the grid's
    // children still send events here, and the grid must not be asked for its view any more.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && watched == cxGrid1->view()) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // The key is combined with its modifiers before the comparison, so Delete without Ctrl
        // does not match Exclui2.
        const QKeySequence sequencia(tecla->keyCombination());
        QAction *acao = sequencia == Adiciona2->shortcut() ? Adiciona2 : sequencia == Exclui2->shortcut() ? Exclui2 : nullptr;
        if (acao) {
            // The grid's menu owns these keys while the grid has the focus: the screen's own
            // Insert ("&Novo") does not get them.
            event->accept();
            // Triggering on both events would run the action twice for one key press.
            if (event->type() == QEvent::KeyPress) {
                acao->trigger();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Reads the company from the parameter row itself. The handlers call it again after a save instead
// of keeping an earlier value.
double AbaPedidosUsuarios::empresaDaLinha() const
{
    return lista_.Q_Parametros->fieldByName(QStringLiteral("codigo_empresa"))->asFloat();
}

// Loads the users of one company. The query is closed before the parameter changes and opened
// again, which also makes it the refresh after an INSERT or DELETE, since those statements do not
// pass through this query.
void AbaPedidosUsuarios::AbreUsuarios(double codigoEmpresa)
{
    Q_Compras_Usuarios->close();
    Q_Compras_Usuarios->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    Q_Compras_Usuarios->open();
}

// Splits the single stored tolerance over the two edits. With type P and a stored value of 10, 10
// goes into the percentage column; with type D, or no type at all, it goes into the days column.
// The other column is left as it was.
void AbaPedidosUsuarios::PreparaTolerancia()
{
    tk::Query *linha = lista_.Q_Parametros;
    // Field values can be set only while the row is being edited. A row opened just for viewing
    // skips the copy but still gets the right edit shown below.
    if (linha->isEditing()) {
        const bool percentual = linha->fieldByName(QStringLiteral("TIPO_TOLERANCIA_PRAZO_PAGTO"))->asString() == QLatin1String("P");
        linha->fieldByName(percentual ? QStringLiteral("PERC_TOLERANCIA_PRAZO_PAGTO") : QStringLiteral("DIAS_TOLERANCIA_PRAZO_PAGTO"))
            ->setValue(linha->fieldByName(QStringLiteral("VALOR_TOLERANCIA_PRAZO_PAGTO"))->value());
    }
    rdgPercentualClick();
}

// Index 0 is the percentage and 1 is days, following the order of the items in montaOrdemCompra.
// With nothing chosen, neither test holds and both edits are hidden.
void AbaPedidosUsuarios::rdgPercentualClick()
{
    edtPercentualPrazo->setVisible(rdgPercentual->itemIndex() == 0);
    edtDiasPrazo->setVisible(rdgPercentual->itemIndex() == 1);
}

void AbaPedidosUsuarios::chbUtilizaNotifyFollowUPClick()
{
    // The local flag hides the ligado template inside this method, so the template cannot be
    // called here under that name.
    const bool ligado = chbUtilizaNotifyFollowUP->isChecked();
    edtAutoTextoFollowUP->setEnabled(ligado);
    btnAutoTextoOrdemFollowUP->setEnabled(ligado);
    txtAutoTextoOrdemFollowUP->setEnabled(ligado);
    corDeEdicao(edtAutoTextoFollowUP, ligado);
}

// Empties the schedule fields when the notification is switched off. It returns early if the
// screen is not visible, if the box is now checked, or if the row is not being edited, since
// clearing fields needs an editable row.
void AbaPedidosUsuarios::DBCheckBoxnotfcClick()
{
    // The box also fires while a row is loaded; only the user's switch-off while editing counts.
    if (!tela_.isVisible() || DBCheckBoxnotfc->isChecked() || !lista_.Q_Parametros->isEditing()) {
        return;
    }
    // The hour goes along with both execution texts, so it has to be entered again if the
    // notification is switched back on. The percentage and the automatic text keep their values.
    for (const char *coluna : {"DESC_ULTIMA_EXEC", "DESC_PROXIMA_EXEC", "HR_EXECUCAO_PRAZO_ENTREGA"}) {
        lista_.Q_Parametros->fieldByName(QLatin1String(coluna))->clear();
    }
}

void AbaPedidosUsuarios::edtHoraPrazoExit()
{
    // The binding stores the time; this only refuses a text that is no time of day. A blank
    // hour is no hour at all: whether the row needs one is the save's rule, which says so.
    QString hora = edtHoraPrazo->maskedValue();
    // remove() alters only the local copy, which is why the check below reads the edit again. A
    // text of blanks around the colon becomes empty and is let through; 07:30 becomes 0730 and
    // goes on to HoraValida.
    if (hora.remove(QLatin1Char(':')).trimmed().isEmpty()) {
        return;
    }
    if (!HoraValida(edtHoraPrazo->maskedValue())) {
        tk::showMessage(QString::fromUtf8(kHoraInvalida));
        // The focus returns to the edit so that the user can correct the hour where it was typed.
        edtHoraPrazo->setFocus();
        tk::abort();
    }
}

// Enables the monitoring fields, the resend check box included, only while monitoring is on. The
// values are not cleared, so switching it off and on again brings back what was filled in.
void AbaPedidosUsuarios::dbcMonitorarProcessoCompraClick()
{
    const bool monitora = dbcMonitorarProcessoCompra->isChecked();
    // The list mixes edits and a check box, so its element type is spelled out as QWidget *; it
    // could not be deduced from such different pointers.
    for (QWidget *w : std::initializer_list<QWidget *>{DBEAutoTextoMonitorar, dbeQtdHrSolicitaUrgente, dbeQtdHrSolicitaNormal,
                                                      dbeQtdHrProcessoCompra, dbeQtdHrRequisicaoMaterial,
                                                      dbcReenviarMonitorarProcessoCompra, dbeMonitorarEmailDest,
                                                      dbeMonitorarEmailDestCC}) {
        w->setEnabled(monitora);
    }
    // The resend hours depend on this box too, so their state has to be worked out again here.
    dbcReenviarMonitorarProcessoCompraClick();
}

// Both boxes are tested because a disabled box keeps its check mark: with monitoring off and
// resend still marked, the hours must stay disabled.
void AbaPedidosUsuarios::dbcReenviarMonitorarProcessoCompraClick()
{
    dbeQtdHrReenvio->setEnabled(dbcMonitorarProcessoCompra->isChecked() && dbcReenviarMonitorarProcessoCompra->isChecked());
}

// Without the permission the whole user list is locked. The menu actions are switched off along
// with the buttons because they lead to the same handlers.
void AbaPedidosUsuarios::DBCheckBox6Click()
{
    const bool permite = DBCheckBox6->isChecked();
    b_adiciona_usuario->setEnabled(permite);
    b_exclui_usuario->setEnabled(permite);
    cxGrid1->setEnabled(permite);
    Adiciona2->setEnabled(permite);
    Exclui2->setEnabled(permite);
}

// Adds a user in four steps: save the parameter row if it is being edited, let the user pick a
// name in the search form, insert the pair of user and company, and reload the list.
void AbaPedidosUsuarios::b_adiciona_usuarioClick()
{
    tk::Query *linha = lista_.Q_Parametros;
    if (linha->isEditing()) {
        // The company's parameter row must exist before its users do.
        tela_.Grava();
        // Saving ends the editing, so the row is put back into edit and the user can go on
        // changing the other settings.
        linha->edit();
    }

    // The search form is a shared object that may still hold another search, so its statement is
    // emptied before the new lines are added one by one.
    F_PesquisaGlobal->Query->clearSql();
    for (const QString &l : pesquisaUsuarios()) {
        F_PesquisaGlobal->Query->addSql(l);
    }
    F_PesquisaGlobal->Query->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresaDaLinha());
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const tk::Variant escolhido = F_PesquisaGlobal->Open();
    // A null result means that nobody was picked, and nothing is inserted. The save made above is
    // not undone.
    if (escolhido.isNull()) {
        return;
    }

    tk::Query inclui;
    inclui.setDatabaseName(QStringLiteral("Data_Base"));
    inclui.setSql({QStringLiteral("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP"),
                   QStringLiteral("  (ID_PARAMETRO_MATERIAIS_USUARIO, USUARIO, CODIGO_EMPRESA)"),
                   QStringLiteral("VALUES"),
                   QStringLiteral("  (KORVA_MAT.SQ_PARAMETRO_MATERIAIS_USUARIO.NEXTVAL, :USUARIO, :CODIGO_EMPRESA)")});
    // The id comes from the sequence inside the statement, so only the user and the company are
    // passed.
    inclui.paramByName(QStringLiteral("USUARIO")).setAsString(escolhido.toString());
    inclui.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresaDaLinha());
    inclui.execSql();

    AbreUsuarios(empresaDaLinha());
}

// Deletes the selected user after a confirmation; any answer other than Yes leaves the list alone.
// Unlike adding, it does not save the parameter row first, since a listed user already has that
// row behind it.
void AbaPedidosUsuarios::b_exclui_usuarioClick()
{
    if (tk::messageDlg(QStringLiteral("Deseja excluir registro?"), tk::MsgType::Confirmation, tk::MsgButtons::YesNo)
        != tk::MsgAnswer::Yes) {
        return;
    }
    tk::Query exclui;
    exclui.setDatabaseName(QStringLiteral("Data_Base"));
    exclui.setSql({QStringLiteral("DELETE FROM KORVA_MAT.PARAMETRO_MATERIAIS_USUARIO_CP"),
                   QStringLiteral(" WHERE ID_PARAMETRO_MATERIAIS_USUARIO = :ID_PARAMETRO_MATERIAIS_USUARIO")});
    // The id is taken from the query's current row, so this has to run before the list is
    // reloaded.
    exclui.paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS_USUARIO"))
        .setAsFloat(Q_Compras_Usuarios->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS_USUARIO"))->asFloat());
    exclui.execSql();

    AbreUsuarios(empresaDaLinha());
}

// Entry point for these tabs. The screen's parent must be the list form, because the tabs bind to
// its data source and read its query.
void MontaAbasPedidosUsuarios(TF_Parametros_Materiais_Detalhe &tela)
{
    auto *lista = qobject_cast<TF_Parametros_Materiais *>(tela.parent());
    Q_ASSERT(lista);
    // The pointer is not kept: the constructor passes the screen as QObject parent, which deletes
    // the object along with itself.
    new AbaPedidosUsuarios(tela, *lista);
    // The configuration row is posted after the purchasing tab's notification checks.
    PlugaConfiguracaoKorva(tela);
}

}  // namespace parametros
