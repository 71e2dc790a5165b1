/*
 * Builds the purchasing tab of the parameter detail screen and keeps its rules. The constructor
 * sets up two queries on the participant bands, builds the pages, then connects handlers and
 * registers opening steps and save checks. The parameter controls work on the list screen's row
 * through DS_Parametros, while the band grid has its own query: a new band passes NewRecord,
 * BeforePost with its conflict query, and AfterPost, which inserts and commits it apart from the
 * parameter row. Handlers that refuse something end with tk::abort(), and the code after such a
 * call relies on not being reached.
 */
#include "abas_compras.h"
#include "abas_gerais_controles.h"

#include "abas_devolucao.h"
#include "autotexto.h"
#include "parametros_detalhe.h"
#include "parametros_lista.h"

#include <data/dataroutines.h>
#include <lookup/lookuppesquisaglobal.h>
#include <toolkit/db/database.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/format.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uidatasetmodel.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/i18n/mensagens.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uilayout.h>

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace parametros {

namespace {

constexpr QLatin1StringView kFormatoValor("#,###,###,##0.00");
// The titles run in the same order as the field list in montaParticipantes, which pairs them by
// index. They are read through QLatin1String, so an accented letter, two bytes in UTF-8, would
// show as two wrong characters.
const char *const kColunasFaixa[] = {"Valor Inicial", "Valor Final", "Quantidade Participantes"};

// Returns the widget it was given, so that creating, naming and storing fit in one expression. The
// names matter: montaSolicitacao finds controls again by object name.
template<typename T>
T *nomeado(T *w, const char *nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

tk::DBCheckBox *caixa(QWidget *pai, tk::DataSource *ds, const char *nome, const QString &legenda, const char *coluna)
{
    auto *c = nomeado(new tk::DBCheckBox(legenda, pai), nome);
    c->setDataSource(ds);
    c->setDataField(QLatin1String(coluna));
    return c;
}

tk::DBEdit *edicao(QWidget *pai, tk::DataSource *ds, const char *nome, const char *coluna)
{
    auto *e = nomeado(new tk::DBEdit(pai), nome);
    e->setDataSource(ds);
    e->setDataField(QLatin1String(coluna));
    return e;
}

// Captions and stored values pair by position, so both lists need the same length and order: with
// the captions "Única" and "Por Item" and the values U and I, choosing the second button stores I.
tk::DBRadioGroup *grupoRadio(QWidget *pai, tk::DataSource *ds, const char *nome, const QString &legenda,
                             const char *coluna, const QStringList &itens, const QStringList &valores)
{
    auto *r = nomeado(new tk::DBRadioGroup(legenda, pai), nome);
    r->setItems(itens, valores);
    r->setColumns(2);
    r->setDataSource(ds);
    r->setDataField(QLatin1String(coluna));
    return r;
}

// Window colour for what can be typed into, the grey of menus for what cannot.
void cor(QWidget *w, bool janela)
{
    controles::pinta(w, janela ? controles::Fundo::Janela : controles::Fundo::Menu);
}

}  // namespace

// The order of the body matters: the queries exist before the builders run, since
// montaParticipantes binds the grid to dsParticipantes, and the builders run before the
// connections, which use the pointers they set. The object is a child of tela, so Qt deletes it
// with the screen.
AbaCompras::AbaCompras(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista)
    : QObject(&tela)
    , tela_(tela)
    , lista_(lista)
{
    setObjectName(QStringLiteral("AbaCompras"));

    Q_Participantes = nomeado(new tk::Query(&tela), "Q_Participantes");
    Q_Participantes->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Participantes->setSql({QStringLiteral("SELECT P.ID_PARAMETRO_MATERIAIS, P.ID_PARAM_COTACAO_PARTICIPANTE,"),
                             QStringLiteral("       P.VALOR_INICIAL, P.VALOR_FINAL, P.QUANTIDADE_PARTICIPANTE"),
                             QStringLiteral("  FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE P"),
                             QStringLiteral(" WHERE P.ID_PARAMETRO_MATERIAIS = :ID_PARAMETRO_MATERIAIS"),
                             QStringLiteral(" ORDER BY P.VALOR_INICIAL")});
    // With cached updates a post changes only the local rows; Q_ParticipantesAfterPost and
    // btnExcluirClick send the change to the database through updParticipantes.
    Q_Participantes->setCachedUpdates(true);
    updParticipantes = nomeado(new tk::UpdateSql(&tela), "updParticipantes");
    updParticipantes->setInsertSql(
        {QStringLiteral("INSERT INTO KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE"),
         QStringLiteral("  (ID_PARAMETRO_MATERIAIS, ID_PARAM_COTACAO_PARTICIPANTE, VALOR_INICIAL, VALOR_FINAL,"),
         QStringLiteral("   QUANTIDADE_PARTICIPANTE)"),
         QStringLiteral("VALUES (:ID_PARAMETRO_MATERIAIS, :ID_PARAM_COTACAO_PARTICIPANTE, :VALOR_INICIAL,"),
         QStringLiteral("        :VALOR_FINAL, :QUANTIDADE_PARTICIPANTE)")});
    updParticipantes->setModifySql(
        {QStringLiteral("UPDATE KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE"),
         QStringLiteral("   SET ID_PARAMETRO_MATERIAIS = :ID_PARAMETRO_MATERIAIS,"),
         QStringLiteral("       ID_PARAM_COTACAO_PARTICIPANTE = :ID_PARAM_COTACAO_PARTICIPANTE,"),
         QStringLiteral("       VALOR_INICIAL = :VALOR_INICIAL, VALOR_FINAL = :VALOR_FINAL,"),
         QStringLiteral("       QUANTIDADE_PARTICIPANTE = :QUANTIDADE_PARTICIPANTE"),
         QStringLiteral(" WHERE ID_PARAMETRO_MATERIAIS = :OLD_ID_PARAMETRO_MATERIAIS"),
         QStringLiteral("   AND ID_PARAM_COTACAO_PARTICIPANTE = :OLD_ID_PARAM_COTACAO_PARTICIPANTE"),
         QStringLiteral("   AND VALOR_INICIAL = :OLD_VALOR_INICIAL AND VALOR_FINAL = :OLD_VALOR_FINAL"),
         QStringLiteral("   AND QUANTIDADE_PARTICIPANTE = :OLD_QUANTIDADE_PARTICIPANTE")});
    // In SQL a comparison with = does not match NULL. Bands entered here can still be found by
    // this WHERE, because Q_ParticipantesBeforePost refuses a band with any of its three values
    // empty.
    updParticipantes->setDeleteSql(
        {QStringLiteral("DELETE FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE"),
         QStringLiteral(" WHERE ID_PARAMETRO_MATERIAIS = :OLD_ID_PARAMETRO_MATERIAIS"),
         QStringLiteral("   AND ID_PARAM_COTACAO_PARTICIPANTE = :OLD_ID_PARAM_COTACAO_PARTICIPANTE"),
         // The band as it was read: one another user changed since is not removed unseen.
         QStringLiteral("   AND VALOR_INICIAL = :OLD_VALOR_INICIAL AND VALOR_FINAL = :OLD_VALOR_FINAL"),
         QStringLiteral("   AND QUANTIDADE_PARTICIPANTE = :OLD_QUANTIDADE_PARTICIPANTE")});
    Q_Participantes->setUpdateObject(updParticipantes);
    dsParticipantes = nomeado(new tk::DataSource(&tela), "dsParticipantes");
    dsParticipantes->setAutoEdit(false);
    dsParticipantes->setDataSet(Q_Participantes);
    Q_Participantes->afterOpen = [this](tk::Query &) { Q_ParticipantesAfterOpen(); };
    Q_Participantes->onNewRecord = [this](tk::Query &) { Q_ParticipantesNewRecord(); };
    Q_Participantes->beforePost = [this](tk::Query &) { Q_ParticipantesBeforePost(); };
    Q_Participantes->afterPost = [this](tk::Query &) { Q_ParticipantesAfterPost(); };

    Q_Confirmacao = nomeado(new tk::Query(&tela), "Q_Confirmacao");
    Q_Confirmacao->setDatabaseName(QStringLiteral("Data_Base"));
    // %1 becomes a number that says why a stored band conflicts and is at the same time the grid
    // column to focus: 0 for a stored initial value inside the new band, 1 for a stored final
    // value inside it, 2 for an equal number of participants.
    const QString selecao = QStringLiteral("SELECT %1 SITUACAO, P.VALOR_INICIAL, P.VALOR_FINAL, P.QUANTIDADE_PARTICIPANTE");
    const QString origem = QStringLiteral(
        "  FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE P WHERE P.ID_PARAMETRO_MATERIAIS = :ID_PARAMETRO_MATERIAIS");
    // BETWEEN includes both ends: with a stored band 100 to 500, a new one from 500 to 900
    // conflicts because 500 is inside it, while one from 500.01 passes this part. The differing
    // first column keeps the parts of the UNION apart, so a stored band that conflicts in two ways
    // comes back as two rows.
    Q_Confirmacao->setSql({selecao.arg(0), origem,
                           QStringLiteral("   AND P.VALOR_INICIAL BETWEEN :VALOR_INICIAL AND :VALOR_FINAL"),
                           QStringLiteral("UNION"), selecao.arg(1), origem,
                           QStringLiteral("   AND P.VALOR_FINAL BETWEEN :VALOR_INICIAL AND :VALOR_FINAL"),
                           QStringLiteral("UNION"), selecao.arg(2), origem,
                           QStringLiteral("   AND P.QUANTIDADE_PARTICIPANTE = :PARTICIPANTES")});

    montaGeral();
    montaSolicitacao();
    montaCotacao();

    tela.Compra->installEventFilter(this);
    // The slots are wrapped in tk::guarded because handlers may leave through tk::abort(), and Qt
    // does not support exceptions passing through its signal delivery.
    connect(chbUnicaSolicitacao, &tk::DBCheckBox::onClick, this, tk::guarded([this] { chbUnicaSolicitacaoClick(); }));
    connect(cxSCompraReprovada, &tk::DBCheckBox::onClick, this, tk::guarded([this] { cxSCompraReprovadaClick(); }));
    connect(cxOrdemCompraR, &tk::DBCheckBox::onClick, this, tk::guarded([this] { cxOrdemCompraRClick(); }));
    connect(chbUtilizaProcessoWEB, &tk::DBCheckBox::onClick, this, tk::guarded([this] { chbUtilizaProcessoWEBClick(); }));
    connect(sbPesquisaUserName, &QToolButton::clicked, this, tk::guarded([this] { sbPesquisaUserNameClick(); }));
    DBEUsuarioSolicitacaoAutomatica->installEventFilter(this);
    tela.RegistraOnExit(DBEUsuarioSolicitacaoAutomatica, [this] { DBEUsuarioSolicitacaoAutomaticaExit(); });
    connect(B_Adiciona, &QToolButton::clicked, this, tk::guarded([this] { B_AdicionaClick(); }));
    connect(B_Exclui, &QToolButton::clicked, this, tk::guarded([this] { btnExcluirClick(); }));
    // The screen's second menu serves the band grid.
    connect(tela.Adiciona1, &QAction::triggered, this, tk::guarded([this] { Adiciona1Click(); }));
    connect(tela.Exclui1, &QAction::triggered, this, tk::guarded([this] { Exclui1Click(); }));
    tela.Modifica1->setVisible(false);
    dbgParticipantes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgParticipantes, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        tela_.PopupMenu2->popup(dbgParticipantes->mapToGlobal(p));
    });

    // The rejected notifications start disabled until their box is checked.
    for (QWidget *w : std::initializer_list<QWidget *>{edtSCompraR, btnSCompraR, txtSCompraR, edtOCompraR,
                                                      btnOCompraR, txtOCompraR}) {
        w->setEnabled(false);
    }

    tela.AdicionaPassoAbertura(5, [this] {
        // The purchasing tab opens on its "Geral" page with the quotation settings in front.
        tela_.PageControlCompras->setCurrentWidget(tela_.tsComprasGeral);
        tela_.PageControlComprasGeral->setCurrentWidget(tela_.tsCotacao);
    });
    // The bands belong to the parameter row that is current in the list's query, so that query
    // must already stand on the row being opened.
    tela.AdicionaPassoAbertura(7, [this] { reabreParticipantes(); });
    // Steps 8 and 9 derive enabled states from the loaded row, since no click of the user has set
    // them yet.
    tela.AdicionaPassoAbertura(8, [this] { rdgUnicaSolicitacao->setEnabled(chbUnicaSolicitacao->isChecked()); });
    tela.AdicionaPassoAbertura(9, [this] { chbUtilizaProcessoWEBClick(); });
    tela.AdicionaVerificacaoGravacao([this] { verificaNotificacao(cxSCompraReprovada, edtSCompraR); });
    tela.AdicionaVerificacaoGravacao([this] { verificaNotificacao(cxOrdemCompraR, edtOCompraR); });
}

void AbaCompras::montaGeral()
{
    QWidget *p = tela_.PanelComprasGeral;
    // The controls bind to the list screen's data source and not to one of their own, so detail
    // and list work on the same row.
    tk::DataSource *ds = lista_.DS_Parametros;
    auto *layout = new QHBoxLayout(p);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *esquerda = new QVBoxLayout;
    auto *fator = new QHBoxLayout;
    // The label already belongs to the screen; it is moved to this panel because a layout manages
    // children of the widget it is set on.
    tela_.Label26->setParent(p);
    fator->addWidget(tela_.Label26);
    DBEdit19 = edicao(p, ds, "DBEdit19", "ESTOQUE_SEGURANCA");
    DBEdit19->setFixedWidth(80);
    fator->addWidget(DBEdit19);
    fator->addStretch(1);
    esquerda->addLayout(fator);
    DBCheckBox11 = caixa(p, ds, "DBCheckBox11", QStringLiteral("Considerar Desconto O.C. na Nota de Entrada"),
                         "CONSIDERA_DESC_OC_NE");
    esquerda->addWidget(DBCheckBox11);
    esquerda->addStretch(1);
    layout->addLayout(esquerda);

    gbDireta = nomeado(new QGroupBox(QStringLiteral("Direta"), p), "gbDireta");
    auto *direta = new QGridLayout(gbDireta);
    auto *lblDistrib = nomeado(new QLabel(QStringLiteral("Distribuição Financeira"), gbDireta), "lblDistribuicaoFinanceira");
    DistribUtilCDireta = grupoRadio(gbDireta, ds, "DistribUtilCDireta", QString(), "EMPENHO_OBJETO_COMPRA_DIRETA",
                                    {QStringLiteral("Única"), QStringLiteral("Por Item")},
                                    {QStringLiteral("U"), QStringLiteral("I")});
    ckbPermiteObjetoCustoBemBaixado =
        caixa(gbDireta, ds, "ckbPermiteObjetoCustoBemBaixado",
              QStringLiteral("Permite Objeto de Custo Relacionado a bem baixado "), "PERMITE_OBJ_CUSTO_BEM_BAIXADO");
    auto *lblFormato = nomeado(new QLabel(QStringLiteral("Formato Condição Pagamento"), gbDireta), "lblFormatoCondicaoPagamento");
    DBRdG_FormatoConticaoPagamento =
        grupoRadio(gbDireta, ds, "DBRdG_FormatoConticaoPagamento", QString(), "FORMATO_CONDICAO_PAGAMENTO",
                   {QStringLiteral("Parcelas"), QStringLiteral("Prazo Pagamento em Dias")},
                   {QStringLiteral("0"), QStringLiteral("1")});
    direta->addWidget(lblDistrib, 0, 0);
    direta->addWidget(DistribUtilCDireta, 1, 0);
    direta->addWidget(lblFormato, 0, 1);
    direta->addWidget(DBRdG_FormatoConticaoPagamento, 1, 1);
    direta->addWidget(ckbPermiteObjetoCustoBemBaixado, 2, 0, 1, 2);
    layout->addWidget(gbDireta, 1);
}

void AbaCompras::montaSolicitacao()
{
    QWidget *p = tela_.tsSolicitacao;
    tk::DataSource *ds = lista_.DS_Parametros;
    auto *layout = new QVBoxLayout(p);

    auto *automatica = nomeado(new QGroupBox(QStringLiteral("Solicitação Automática"), p), "gbSolicitacaoAutomatica");
    auto *grade = new QGridLayout(automatica);
    grade->addWidget(nomeado(new QLabel(QStringLiteral("Funcionário Responsável"), automatica), "lblFuncionarioResponsavel"), 0, 0);
    auto *func = new QHBoxLayout;
    DBEUsuarioSolicitacaoAutomatica = edicao(automatica, ds, "DBEUsuarioSolicitacaoAutomatica", "USUARIO_SOLICITACAO_AUTOMATICA");
    DBEUsuarioSolicitacaoAutomatica->setFixedWidth(70);
    sbPesquisaUserName = nomeado(new QToolButton(automatica), "sbPesquisaUserName");
    sbPesquisaUserName->setAutoRaise(true);
    sbPesquisaUserName->setFixedSize(21, 21);
    sbPesquisaUserName->setText(QStringLiteral("…"));
    sbPesquisaUserName->setFocusPolicy(Qt::NoFocus);
    // This label shows the employee's name and is not typed into: the field behind it is written
    // by DBEUsuarioSolicitacaoAutomaticaExit once the code has been looked up.
    DBTextautomo = nomeado(new tk::DBLabel(automatica), "DBTextautomo");
    DBTextautomo->setDataSource(ds);
    DBTextautomo->setDataField(QStringLiteral("NOME_FUNCIONARIO_SOLIC_AUTOM"));
    DBTextautomo->setHighlight(QColor(0, 0, 128));
    func->addWidget(DBEUsuarioSolicitacaoAutomatica);
    func->addWidget(sbPesquisaUserName);
    func->addWidget(DBTextautomo, 1);
    grade->addLayout(func, 0, 1);
    grade->addWidget(nomeado(new QLabel(QStringLiteral("Observação"), automatica), "lblObservacao"), 1, 0, Qt::AlignTop);
    edtObsSolicitacaoAutomatica = nomeado(new tk::DBMemo(automatica), "edtObsSolicitacaoAutomatica");
    edtObsSolicitacaoAutomatica->setMaxLength(500);
    edtObsSolicitacaoAutomatica->setDataSource(ds);
    edtObsSolicitacaoAutomatica->setDataField(QStringLiteral("OBS_SOLICITACAO_AUTOMATICA"));
    edtObsSolicitacaoAutomatica->setFixedHeight(48);
    grade->addWidget(edtObsSolicitacaoAutomatica, 1, 1);
    chbUnicaSolicitacao = caixa(automatica, ds, "chbUnicaSolicitacao",
                                QStringLiteral("Única Solicitação de Compra por Material"), "UNICA_SOLICITACAO_COMPRA_MAT");
    rdgUnicaSolicitacao = grupoRadio(automatica, ds, "rdgUnicaSolicitacao", QString(), "FORMA_GERA_SOLICITACAO_COMPRA",
                                     {QStringLiteral("Enquanto Não Tiver Aprovada"), QStringLiteral("Enquanto Não Tiver Gerado O.C")},
                                     {QStringLiteral("A"), QStringLiteral("O")});
    grade->addWidget(chbUnicaSolicitacao, 2, 0);
    grade->addWidget(rdgUnicaSolicitacao, 2, 1);
    layout->addWidget(automatica);

    // Four strips: request approved | rejected; process released; order approved | rejected;
    // entry invoice closed.
    struct Notificacao {
        const char *caixa;
        QString legenda;
        const char *coluna;
        CampoAutoTexto campo;
    };
    auto campo = [](const char *edit, const char *coluna, const char *botao, const char *rotulo, const char *desc,
                    bool f3 = true) {
        CampoAutoTexto c;
        c.edit = QLatin1String(edit);
        c.coluna = QLatin1String(coluna);
        c.botao = QLatin1String(botao);
        c.rotulo = QLatin1String(rotulo);
        c.descricao = QLatin1String(desc);
        c.teclaF3 = f3;
        return c;
    };
    // The first text of each entry becomes the check box's object name, and the lookups at the end
    // of this method repeat it literally, so a rename has to be made in both places.
    const std::vector<std::vector<Notificacao>> faixas = {
        {{"DBCheckBoxnotificarsoliLiberada", QStringLiteral("Notificar Solicitação de Compra Aprovada"),
          "NOTIF_SOLICITACAO_APROVADA",
          campo("DBEditliaprovada", "ID_AUTO_TEXTO_SOL_APROVADA", "SpeedButtonbtntextoAprovada", "DBTextdescaprovada",
                "DESC_AUTO_TEXTO_APROV")},
         {"cxSCompraReprovada", QStringLiteral("Notificar Solicitação de Compra Reprovada"), "NOTIF_SOLICITACAO_REPROVADA",
          campo("edtSCompraR", "ID_AUTO_TEXTO_SOL_REPROVADA", "btnSCompraR", "txtSCompraR", "DESC_AUTO_TEXTO_REPR", false)}},
        {{"DBCheckBoxnotificarocaprovada", QStringLiteral("Notificar Processo de Compra Liberado para Aprovação"),
          "NOTIF_PROCESSO_LIBERADO",
          campo("DBEditocaprovada", "ID_AUTO_TEXTO_PROC_LIBERADO", "SpeedButtonautotextoocliberada",
                "DBTextdescprocaprovada", "DESC_AUTO_TEXTO_OCLIB")}},
        {{"DBCheckBoxnotificanotaenrrada", QStringLiteral("Notificar Ordem de Compra Aprovada"), "NOTIF_COMPRA_APROVADA",
          campo("dbdtocaprovada", "ID_AUTOTEXTO_COMPRAAPROVADA", "SpeedButtonautotextonefec", "DBTexdescautotextonefec",
                "DESC_AUTO_TEXTO_COMPAP")},
         {"cxOrdemCompraR", QStringLiteral("Notificar Ordem de Compra Reprovada"), "NOTIF_COMPRA_REPROVADA",
          campo("edtOCompraR", "ID_AUTOTEXTO_COMPRAREPROVADA", "btnOCompraR", "txtOCompraR", "DESC_AUTO_TEXTO_COMPRE",
                false)}},
        {{"DBCheckBoxnotifCompra", QStringLiteral("Notificar Nota de Entrada Fechada"), "NOTIF_NOTAENTRADA_FECHADA",
          campo("DBEditnot", "ID_AUTO_TEXTO_NOTA_FECHADA", "SpeedButtonautotextsoliAprov", "DBTextdescfuncauto",
                "DESC_AUTO_TEXTO_NEFEC")}},
    };
    std::vector<CampoAutoTexto> autoTextos;
    for (const auto &faixa : faixas) {
        auto *linha = new QHBoxLayout;
        for (const Notificacao &n : faixa) {
            auto *bloco = new QVBoxLayout;
            auto *c = caixa(p, ds, n.caixa, n.legenda, n.coluna);
            bloco->addWidget(c);
            CriaCampoAutoTexto(p, bloco, ds, n.campo);
            linha->addLayout(bloco, 1);
            autoTextos.push_back(n.campo);
        }
        layout->addLayout(linha);
    }
    layout->addStretch(1);
    CamposAutoTexto::daTela(tela_).adiciona(autoTextos);

    // findChild searches by type and object name and gives null when nothing matches. The
    // constructor connects to and disables some of these controls right after, so a misspelt name
    // would fail there and not here.
    DBCheckBoxnotificarsoliLiberada = p->findChild<tk::DBCheckBox *>(QStringLiteral("DBCheckBoxnotificarsoliLiberada"));
    cxSCompraReprovada = p->findChild<tk::DBCheckBox *>(QStringLiteral("cxSCompraReprovada"));
    DBCheckBoxnotificarocaprovada = p->findChild<tk::DBCheckBox *>(QStringLiteral("DBCheckBoxnotificarocaprovada"));
    DBCheckBoxnotificanotaenrrada = p->findChild<tk::DBCheckBox *>(QStringLiteral("DBCheckBoxnotificanotaenrrada"));
    cxOrdemCompraR = p->findChild<tk::DBCheckBox *>(QStringLiteral("cxOrdemCompraR"));
    DBCheckBoxnotifCompra = p->findChild<tk::DBCheckBox *>(QStringLiteral("DBCheckBoxnotifCompra"));
    edtSCompraR = p->findChild<tk::DBEdit *>(QStringLiteral("edtSCompraR"));
    btnSCompraR = p->findChild<QToolButton *>(QStringLiteral("btnSCompraR"));
    txtSCompraR = p->findChild<tk::DBLabel *>(QStringLiteral("txtSCompraR"));
    edtOCompraR = p->findChild<tk::DBEdit *>(QStringLiteral("edtOCompraR"));
    btnOCompraR = p->findChild<QToolButton *>(QStringLiteral("btnOCompraR"));
    txtOCompraR = p->findChild<tk::DBLabel *>(QStringLiteral("txtOCompraR"));
}

void AbaCompras::montaCotacao()
{
    QWidget *p = tela_.tsCotacao;
    tk::DataSource *ds = lista_.DS_Parametros;
    auto *layout = new QVBoxLayout(p);

    auto *anexo = new QHBoxLayout;
    anexo->addWidget(nomeado(new QLabel(QStringLiteral("Tamanho Máximo Anexo(Mega)"), p), "lblTamanhoAnexo"));
    edtTamanhoAnexo = nomeado(new tk::DBNumericEdit(p), "edtTamanhoAnexo");
    edtTamanhoAnexo->setDecimals(0);
    edtTamanhoAnexo->setMaxLength(3);
    edtTamanhoAnexo->setFixedWidth(50);
    edtTamanhoAnexo->setDataSource(ds);
    edtTamanhoAnexo->setDataField(QStringLiteral("TAMANHO_MAXIMO_ANEXO"));
    anexo->addWidget(edtTamanhoAnexo);
    anexo->addWidget(nomeado(new QLabel(QStringLiteral("Mb"), p), "lblMb"));
    anexo->addStretch(1);
    layout->addLayout(anexo);
    DBCheckBox8 = caixa(p, ds, "DBCheckBox8", QStringLiteral("Permitir mais que um Vencedor para o mesmo Material"),
                        "PERMITE_VARIOS_VENCEDORES");
    layout->addWidget(DBCheckBox8);

    auto *abas = nomeado(new QTabWidget(p), "PageControlCotacao");
    layout->addWidget(abas, 1);

    // Created without a parent: addTab() puts the page into the tab widget, which then owns it.
    auto *formato = nomeado(new QWidget, "tsFormatoEmailWeb");
    abas->addTab(formato, QStringLiteral("Formato E-Mail / Web"));
    auto *lf = new QVBoxLayout(formato);
    auto *link = new QHBoxLayout;
    link->addWidget(nomeado(new QLabel(QStringLiteral("Link"), formato), "lblLinkCotacao"));
    DBEdit16 = edicao(formato, ds, "DBEdit16", "LINK_COTACAO_WEB");
    link->addWidget(DBEdit16, 1);
    lf->addLayout(link);
    // The strings fill the struct by position: edit name, code column, button name, label name,
    // description column. All are texts, so two of them swapped would still compile.
    CampoAutoTexto cotacao{QStringLiteral("edtAutoTextoCotacao"), QStringLiteral("ID_AUTO_TEXTO_COTACAO"),
                           QStringLiteral("btnAutoTextoCotacao"), QStringLiteral("txtAutoTextoCotacao"),
                           QStringLiteral("DESC_AUTO_TEXTO_COTACAO")};
    CriaCampoAutoTexto(formato, lf, ds, cotacao);
    lf->addStretch(1);

    auto *participantes = nomeado(new QWidget, "tsParticipantes");
    abas->addTab(participantes, QStringLiteral("Participantes"));
    montaParticipantes(participantes);

    auto *web = nomeado(new QWidget, "tsProcessoWeb");
    abas->addTab(web, QStringLiteral("Processo Web"));
    auto *lw = new QVBoxLayout(web);
    chbUtilizaProcessoWEB = caixa(web, ds, "chbUtilizaProcessoWEB", QStringLiteral("Utiliza Processo WEB"), "UTILIZA_PROCESSO_WEB");
    gbUtilizaProcessoWEB = nomeado(new QGroupBox(web), "gbUtilizaProcessoWEB");
    auto *lg = new QVBoxLayout(gbUtilizaProcessoWEB);
    auto *url = new QHBoxLayout;
    url->addWidget(nomeado(new QLabel(QStringLiteral("URL Aplicação WEB"), gbUtilizaProcessoWEB), "lblURLProcessoWEB"));
    edtLinkProcessoWEB = edicao(gbUtilizaProcessoWEB, ds, "edtLinkProcessoWEB", "URL_PROCESSO_WEB");
    url->addWidget(edtLinkProcessoWEB, 1);
    lg->addLayout(url);
    CampoAutoTexto processoWeb{QStringLiteral("edtAutoTextoProcessoWEB"), QStringLiteral("ID_AUTO_TEXTO_PROCESSO_WEB"),
                               QStringLiteral("btnAutoTextoProcessoWEB"), QStringLiteral("txtAutoTextoProcessoWEB"),
                               QStringLiteral("DESC_AUTO_TEXTO_PROCESSO_WEB"), FormaAutoTexto::GLinha};
    // The returned controls are kept because chbUtilizaProcessoWEBClick has to colour the edit and
    // switch the button.
    const ControlesAutoTexto w = CriaCampoAutoTexto(gbUtilizaProcessoWEB, lg, ds, processoWeb);
    edtAutoTextoProcessoWEB = w.edit;
    btnAutoTextoProcessoWEB = w.botao;
    auto *cripto = new QHBoxLayout;
    cripto->addWidget(nomeado(new QLabel(QStringLiteral("URL Criptografia"), gbUtilizaProcessoWEB), "lblURLCriptografia"));
    editURLCriptografia = edicao(gbUtilizaProcessoWEB, ds, "editURLCriptografia", "URL_CRIPTOGRAFIA_COTACAO");
    cripto->addWidget(editURLCriptografia, 1);
    lg->addLayout(cripto);
    // The check box takes the place of the group's title, which is why the group is created
    // without one and the box is not added to a layout here.
    tk::setCaptionButton(gbUtilizaProcessoWEB, chbUtilizaProcessoWEB);
    lw->addWidget(gbUtilizaProcessoWEB);
    lw->addStretch(1);

    CamposAutoTexto::daTela(tela_).adiciona({cotacao, processoWeb});
}

void AbaCompras::montaParticipantes(QWidget *pagina)
{
    auto *layout = new QHBoxLayout(pagina);
    dbgParticipantes = nomeado(new tk::DBGrid(pagina), "dbgParticipantes");
    dbgParticipantes->setFocusPolicy(Qt::ClickFocus);  // outside the tab order
    dbgParticipantes->setDataSource(dsParticipantes);
    // A band is checked as a whole when the user leaves it; posting each cell as it is typed
    // would refuse the band for its still empty values at its first cell.
    dbgParticipantes->dataModel()->setPostImmediately(false);
    std::vector<tk::GridColumn> colunas;
    // This order fixes the column numbers 0, 1 and 2 used across the class: by the range table and
    // the refusals in Q_ParticipantesBeforePost, and by SITUACAO in the conflict query. Moving a
    // column means changing all of them.
    const QStringList campos = {QStringLiteral("VALOR_INICIAL"), QStringLiteral("VALOR_FINAL"),
                                QStringLiteral("QUANTIDADE_PARTICIPANTE")};
    for (int i = 0; i < campos.size(); ++i) {
        tk::GridColumn c;
        c.name = QStringLiteral("dbgParticipantesColumn%1").arg(i + 1);
        c.fieldName = campos[i];
        c.title = QLatin1String(kColunasFaixa[i]);
        c.titleAlignment = Qt::AlignCenter;
        colunas.push_back(c);
    }
    dbgParticipantes->setColumns(colunas);
    // Wide enough for the largest band ("999.999.999,00") and the whole titles.
    dbgParticipantes->sizeColumnsFromFields();
    layout->addWidget(dbgParticipantes, 1);
    auto *botoes = new QVBoxLayout;
    B_Adiciona = nomeado(new QToolButton(pagina), "B_Adiciona");
    B_Adiciona->setToolTip(QStringLiteral("Inclui Itens Pedido"));
    B_Adiciona->setText(QStringLiteral("+"));
    B_Exclui = nomeado(new QToolButton(pagina), "B_Exclui");
    B_Exclui->setToolTip(QStringLiteral("Exclui Itens Pedido"));
    B_Exclui->setText(QStringLiteral("−"));
    for (QToolButton *b : {B_Adiciona, B_Exclui}) {
        b->setAutoRaise(true);
        b->setFixedSize(25, 25);
        // The buttons take no focus, so clicking one leaves the focus where it was.
        // btnExcluirClick depends on this: it deletes a stored band only while the grid has the
        // focus.
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    layout->addLayout(botoes);
}

bool AbaCompras::eventFilter(QObject *watched, QEvent *event)
{
    // The kind of event is looked at first: while the screen is being destroyed its children
    // still send events here, and its members must not be read any more.
    if (event->type() == QEvent::Show && watched == tela_.Compra) {
        tk::guard([this] { CompraShow(); });
    } else if (event->type() == QEvent::KeyPress && watched == DBEUsuarioSolicitacaoAutomatica) {
        DBEUsuarioSolicitacaoAutomaticaKeyDown(static_cast<QKeyEvent *>(event)->key());
    }
    // The filter only watches: the base class returns false, so the show event and the key, F3
    // included, still reach their widget.
    return QObject::eventFilter(watched, event);
}

// Takes bold off this radio group whenever the purchasing page is shown. It starts from a copy of
// the current font, so family and size stay as they are.
void AbaCompras::CompraShow()
{
    QFont regular = DistribUtilCDireta->font();
    regular.setBold(false);
    DistribUtilCDireta->setFont(regular);
}

// ---- employee of the automatic request

void AbaCompras::sbPesquisaUserNameClick()
{
    DBEUsuarioSolicitacaoAutomatica->setFocus();
    // The dialog is one process-wide instance, so its statement and both options are set anew for
    // each search. CriaPesquisaGlobal() must have run before this point, as the pointer is null
    // once the dialog has been destroyed.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->clearSql();
    F_PesquisaGlobal->Query->setSql({QStringLiteral("SELECT f.nome \"Nome\", f.codigo_funcionario \"Código\""),
                                     QStringLiteral("  FROM korva_rh.funcionario f"),
                                     QStringLiteral("  JOIN korva_ven.v_entidade e ON f.id_entidade = e.id_entidade"),
                                     QStringLiteral(" WHERE 1 = 1"),
                                     QStringLiteral("   and f.nome like :wordsearch")});
    // Counted from 1: the second column of the SELECT, the employee code, is what Open() returns.
    // The name in the first column is what the :wordsearch condition filters on.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const tk::Variant codigo = F_PesquisaGlobal->Open();
    if (codigo.isNull()) {
        return;
    }
    lista_.Q_Parametros->fieldByName(QStringLiteral("USUARIO_SOLICITACAO_AUTOMATICA"))->setValue(codigo);
    // Assigning the field does not make the user leave the edit, so the exit handler is called
    // directly to fetch the name. It reads the edit's text, so the edit must already show the new
    // code.
    DBEUsuarioSolicitacaoAutomaticaExit();
}

void AbaCompras::DBEUsuarioSolicitacaoAutomaticaKeyDown(int tecla)
{
    if (tecla == Qt::Key_F3) {
        // The key goes through the button, so F3 and a mouse click share one guarded path, and
        // disabling the button also disables the key.
        sbPesquisaUserName->click();
    }
}

// Turns the typed code into the employee's name. An empty code clears the name, an unknown one
// shows an error and puts the focus back, and an inactive employee, for whom EntidadeAtiva gives
// 0, is refused with tk::abort() after the name was filled in.
void AbaCompras::DBEUsuarioSolicitacaoAutomaticaExit()
{
    tk::Query *row = lista_.Q_Parametros;
    tk::Field *nome = row->fieldByName(QStringLiteral("NOME_FUNCIONARIO_SOLIC_AUTOM"));
    const QString texto = DBEUsuarioSolicitacaoAutomatica->text();
    if (texto.isEmpty()) {
        nome->clear();
        return;
    }
    const int codigo = tk::strToInt(texto);
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT Codigo_Funcionario, nome, id_entidade"),
              QStringLiteral("  FROM KORVA_RH.Funcionario"),
              QStringLiteral(" WHERE Codigo_Funcionario = :Codigo_Funcionario")});
    q.paramByName(QStringLiteral("Codigo_Funcionario")).setAsInteger(codigo);
    q.open();
    if (q.isEmpty()) {
        tk::messageDlg(QStringLiteral("Funcionário Inexistente !"), tk::MsgType::Error, tk::MsgButtons::Ok);
        DBEUsuarioSolicitacaoAutomatica->setFocus();
        return;
    }
    nome->setValue(q.fieldByName(QStringLiteral("NOME"))->value());
    if (EntidadeAtiva(q.fieldByName(QStringLiteral("ID_ENTIDADE"))->asFloat()) == 0) {
        tk::messageDlg(QStringLiteral("Atenção! Esse Funcionário encontra-se inativado no Sistema. Verificar o "
                                      "Cadastro de Entidades! "),
                       tk::MsgType::Error, tk::MsgButtons::Ok);
        tk::abort();
    }
}

// ---- states

void AbaCompras::chbUnicaSolicitacaoClick()
{
    // Only the enabled state follows the box; the choice stored by the radio group is not touched
    // when the box is unticked.
    rdgUnicaSolicitacao->setEnabled(chbUnicaSolicitacao->isChecked());
}

namespace {

// Common to both rejected notifications. Ticking the box only enables the code edit, its button
// and its description label; unticking also empties edit and label, so no auto text stays behind a
// notification that is off.
void notificacaoReprovada(tk::DBCheckBox *caixa, tk::DBEdit *edit, QToolButton *botao, tk::DBLabel *rotulo)
{
    const bool ligado = caixa->isChecked();
    edit->setEnabled(ligado);
    botao->setEnabled(ligado);
    rotulo->setEnabled(ligado);
    if (!ligado) {
        // The emptied edit writes an empty code when the row is next posted.
        if (!edit->text().isEmpty()) {
            // The change is made by code and not by typing, so the link is told explicitly. An
            // edit that is already empty is left alone, which keeps the row from being marked as
            // changed for nothing.
            edit->setText(QString());
            edit->link().modified();
        }
        rotulo->clear();
    }
}

}  // namespace

void AbaCompras::cxSCompraReprovadaClick()
{
    notificacaoReprovada(cxSCompraReprovada, edtSCompraR, btnSCompraR, txtSCompraR);
}

void AbaCompras::cxOrdemCompraRClick()
{
    notificacaoReprovada(cxOrdemCompraR, edtOCompraR, btnOCompraR, txtOCompraR);
}

void AbaCompras::chbUtilizaProcessoWEBClick()
{
    const bool ligado = chbUtilizaProcessoWEB->isChecked();
    // Disabling a group box disables its children too. The colours are set apart from that, to
    // show whether the fields accept typing.
    gbUtilizaProcessoWEB->setEnabled(ligado);
    cor(edtLinkProcessoWEB, ligado);
    cor(edtAutoTextoProcessoWEB, ligado);
    btnAutoTextoProcessoWEB->setEnabled(ligado);
}

void AbaCompras::verificaNotificacao(tk::DBCheckBox *caixa, tk::DBEdit *edit)
{
    // An unticked box may go without a code, and a ticked one is satisfied by any text in the
    // edit. The abort leaves through the caller, so it also ends the save this check was
    // registered for.
    if (caixa->isChecked() && edit->text().isEmpty()) {
        tk::messageDlg(QStringLiteral("Ao marcar a opção de envio de notificação, o auto texto se torna obrigatório!"),
                       tk::MsgType::Warning, tk::MsgButtons::Ok);
        tk::abort();
    }
}

// ---- participant bands

void AbaCompras::reabreParticipantes()
{
    // Closed first so that the new key takes effect on the next open. Also used after a deletion
    // and after a conflict, to show what the database holds. The key travels as a double, which
    // holds whole numbers exactly up to 2^53.
    Q_Participantes->close();
    Q_Participantes->paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))
        .setAsFloat(lista_.Q_Parametros->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->asFloat());
    Q_Participantes->open();
}

void AbaCompras::Q_ParticipantesAfterOpen()
{
    // Only the two amounts get the pattern with thousands and two decimals; the quantity keeps its
    // plain form. The labels set here are also what the range message of Q_ParticipantesBeforePost
    // quotes.
    const struct {
        const char *campo;
        const char *rotulo;
        bool valor;
    } campos[] = {{"VALOR_INICIAL", "Valor Inicial", true},
                  {"VALOR_FINAL", "Valor Final", true},
                  {"QUANTIDADE_PARTICIPANTE", "Quantidade", false}};
    for (const auto &c : campos) {
        tk::Field *f = Q_Participantes->fieldByName(QLatin1String(c.campo));
        f->setDisplayLabel(QString::fromUtf8(c.rotulo));
        if (c.valor) {
            f->setDisplayFormat(kFormatoValor);
        }
    }
}

void AbaCompras::Q_ParticipantesNewRecord()
{
    dbgParticipantes->setSelectedColumn(0);
    // Neither key is a grid column, so both are filled here for the insert: the owner's key from
    // the parameter row and the band's own number from the sequence. That number is drawn when the
    // band is begun, not when it is posted.
    Q_Participantes->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))
        ->setValue(lista_.Q_Parametros->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->value());
    Q_Participantes->fieldByName(QStringLiteral("ID_PARAM_COTACAO_PARTICIPANTE"))
        ->setAsFloat(ProximoSequencial(QStringLiteral("KORVA_MAT.SQ_PARAM_COTACAO_PARTICIPANTE")));
}

void AbaCompras::focaColunaFaixa(int coluna)
{
    // A band refused as the user moved to another row is still the current record: the grid
    // goes back to it, so that the named column is the refused band's.
    const int linha = std::max(0, Q_Participantes->currentRow());
    // Without a current row the row number was raised to 0 above, since a model index with a
    // negative row is invalid.
    dbgParticipantes->setCurrentIndex(dbgParticipantes->model()->index(linha, coluna));
}

// Does not return: tk::abort() stops the post after the message and the focus change. The checks
// in Q_ParticipantesBeforePost count on it, as each one assumes that those before it held.
void AbaCompras::recusaFaixa(const QString &mensagem, int coluna)
{
    tk::messageDlg(mensagem, tk::MsgType::Information, tk::MsgButtons::Ok, QStringLiteral(".:: Adivertência ::."));
    focaColunaFaixa(coluna);
    tk::abort();
}

// Runs before a band is posted and either returns, which lets the post go on, or aborts. The
// checks go from cheap to costly: the range of each filled value, missing values, the order of the
// two amounts, and last a query for conflicts with stored bands.
void AbaCompras::Q_ParticipantesBeforePost()
{
    tk::Field *inicial = Q_Participantes->fieldByName(QStringLiteral("VALOR_INICIAL"));
    tk::Field *final_ = Q_Participantes->fieldByName(QStringLiteral("VALOR_FINAL"));
    tk::Field *quantidade = Q_Participantes->fieldByName(QStringLiteral("QUANTIDADE_PARTICIPANTE"));

    // The accepted ranges of the fields, which the toolkit's fields do not enforce themselves.
    const struct {
        tk::Field *campo;
        double minimo;
        double maximo;
        int coluna;
    } faixas[] = {{inicial, 1, 999999999, 0}, {final_, 1, 999999999, 1}, {quantidade, 1, 5, 2}};
    // Empty values are passed over, since the checks below refuse them with their own messages.
    // Both limits are included: a quantity of 5 passes, while 6 is refused with the text
    // "Quantidade deve estar entre 1 e 5.", before translation, and the focus goes to column 2.
    for (const auto &f : faixas) {
        if (!f.campo->isNull() && (f.campo->asFloat() < f.minimo || f.campo->asFloat() > f.maximo)) {
            // Format 'f' without decimals writes the upper limit as 999999999; the default format
            // of QString::number would give 1e+09.
            tk::messageDlg(tk::traduzModelo("%1 deve estar entre %2 e %3.", tk::traduzMensagem(f.campo->displayLabel()),
                                            QString::number(f.minimo, 'f', 0), QString::number(f.maximo, 'f', 0)),
                           tk::MsgType::Error, tk::MsgButtons::Ok);
            focaColunaFaixa(f.coluna);
            tk::abort();
        }
    }

    if (inicial->isNull()) {
        recusaFaixa(QStringLiteral("Valor inicial deve ser informado."), 0);
    }
    if (final_->isNull()) {
        recusaFaixa(QStringLiteral("Valor final deve ser informado."), 1);
    }
    if (quantidade->isNull()) {
        recusaFaixa(QStringLiteral("Quantidade participantes deve ser informado."), 2);
    }
    // Equal amounts are refused too: 100 to 100 fails, 100 to 101 passes.
    if (final_->asFloat() <= inicial->asFloat()) {
        recusaFaixa(QStringLiteral("Valor final deve ser maior que o valor inicial."), 0);
    }

    // The result of an earlier check is closed before the new values are bound. The owner's key
    // comes from the band itself, so only bands of the same parameter row are compared.
    Q_Confirmacao->close();
    Q_Confirmacao->paramByName(QStringLiteral("VALOR_INICIAL")).setAsFloat(inicial->asFloat());
    Q_Confirmacao->paramByName(QStringLiteral("VALOR_FINAL")).setAsFloat(final_->asFloat());
    Q_Confirmacao->paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))
        .setAsFloat(Q_Participantes->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->asFloat());
    Q_Confirmacao->paramByName(QStringLiteral("PARTICIPANTES")).setAsFloat(quantidade->asFloat());
    Q_Confirmacao->open();
    if (Q_Confirmacao->isEmpty()) {
        return;
    }
    // Several rows may come back, but only the first is reported. With a stored band 100 to 500
    // and a new one 400 to 900 with another quantity, the row has SITUACAO 1, because 500 lies
    // within the new band, and the focus goes to the final value.
    Q_Confirmacao->first();
    const QString detalhe =
        tk::traduzModelo("VALOR INICIAL %1  -  VALOR FINAL %2  -  PARTICIPANTES %3",
            tk::formatFloat(kFormatoValor, Q_Confirmacao->fieldByName(QStringLiteral("VALOR_INICIAL"))->asFloat()),
                 tk::formatFloat(kFormatoValor, Q_Confirmacao->fieldByName(QStringLiteral("VALOR_FINAL"))->asFloat()),
                 Q_Confirmacao->fieldByName(QStringLiteral("QUANTIDADE_PARTICIPANTE"))->asString());
    tk::messageDlg(tk::traduzModelo("Operação não realizada! Dados conflitante com registros já cadastrados.\n%1", detalhe),
                   tk::MsgType::Information, tk::MsgButtons::Ok);
    focaColunaFaixa(Q_Confirmacao->fieldByName(QStringLiteral("SITUACAO"))->asInteger());
    tk::abort();
}

void AbaCompras::Q_ParticipantesAfterPost()
{
    // The INSERT is sent first, then commitUpdates() settles the cached change, and the commit
    // makes the band permanent. The commit ends the whole transaction of that database object, so
    // the band stays stored even if the parameter screen is abandoned afterwards.
    updParticipantes->apply(tk::UpdateKind::Insert);
    Q_Participantes->commitUpdates();
    tk::Database *banco = Q_Participantes->database();
    if (banco && banco->inTransaction()) {
        banco->commit();
    }
}

void AbaCompras::B_AdicionaClick()
{
    Q_Participantes->append();
    // The user types the new band next: the keyboard goes to its first cell. The button takes
    // no focus, so the field of the tab that had it would otherwise receive the band's values.
    focaColunaFaixa(0);
    dbgParticipantes->setFocus(Qt::OtherFocusReason);
}

void AbaCompras::Adiciona1Click()
{
    // Using the button's click() runs the same guarded handler as the mouse, and does nothing
    // while the button is disabled.
    B_Adiciona->click();
}

void AbaCompras::Exclui1Click()
{
    B_Exclui->click();
}

// Has two meanings. While a band is being entered it cancels that entry without asking and without
// sending a DELETE; otherwise it deletes the current stored band after a confirmation. Both ways
// end by reloading the bands.
void AbaCompras::btnExcluirClick()
{
    if (Q_Participantes->isEditing()) {
        Q_Participantes->cancel();
    } else {
        // A deletion counts only while the grid has the keyboard focus, so a click made while
        // another field is in use removes nothing.
        if (!dbgParticipantes->hasFocus()) {
            return;
        }
        if (tk::messageDlg(QStringLiteral("Deseja excluir registro?"), tk::MsgType::Confirmation, tk::MsgButtons::YesNo)
            != tk::MsgAnswer::Yes) {
            return;
        }
        if (Q_Participantes->isEmpty()) {
            return;
        }
        try {
            // The DELETE runs while the row is still current, so that its OLD_ values can be
            // bound; only when it succeeds is the row removed locally. On a conflict the handler
            // gets a way to reopen the bands, and the abort keeps deleteRecord() from running.
            updParticipantes->apply(tk::UpdateKind::Delete);
        } catch (const tk::RecordConflictError &) {
            ConflitoNaLista(*Q_Participantes, [this] { reabreParticipantes(); });
            tk::abort();
        }
        Q_Participantes->deleteRecord();
        Q_Participantes->commitUpdates();
        tk::Database *banco = Q_Participantes->database();
        if (banco && banco->inTransaction()) {
            banco->commit();
        }
    }
    reabreParticipantes();
}

void MontaAbasComprasDevolucao(TF_Parametros_Materiais_Detalhe &tela)
{
    // The list screen is found as the parent of the detail screen, so tela must have been created
    // with a TF_Parametros_Materiais as its parent. Q_ASSERT checks this only in builds with
    // assertions enabled; the cast gives null for any other parent.
    auto *lista = qobject_cast<TF_Parametros_Materiais *>(tela.parent());
    Q_ASSERT(lista);
    new AbaCompras(tela, *lista);
    new AbaDevolucao(tela, *lista);
}

}  // namespace parametros
