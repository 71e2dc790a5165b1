/*
 * Builds and runs the return and DIFAL tabs of the materials parameters, both bound to the row in
 * lista_.Q_Parametros. The constructor creates the list queries, then the widgets, then registers
 * opening steps that set the widgets' state from that row. The return tab's code fields are
 * described by CampoDevolucao entries: liga ties each to its edit and button, pesquisa writes a
 * picked code, and verifica checks it and fills the description. The four return options meet in
 * opcao, which reloads the default lists through AtualizaDevolucaoFinanceiraDefault. The DIFAL
 * fields have handlers of their own.
 */
#include "abas_devolucao.h"
#include "abas_gerais_controles.h"

#include "parametros_detalhe.h"
#include "parametros_lista.h"

#include <data/dataroutines.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uilayout.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace parametros {

namespace {

// Creation and naming fit in one expression because the widget is handed back. The names matter at
// run time: habilita, liga and the end of montaDifal find widgets with findChild by these exact
// strings, so a widget renamed in one place would no longer be found.
template<typename T>
T *nomeado(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

using controles::Fundo;
using controles::pinta;

// isVisible is also false when a parent is hidden, so a field on a tab page that is not showing
// does not qualify. The NoFocus test matters for the cost-object edit of the advance, which
// AjustaObjetoCustoAdto gives that policy while it is locked.
bool podeFocar(const QWidget *w)
{
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

// Leaves the focus where it is when the widget cannot take it, so recusa can call this without
// first testing the field.
void foca(QWidget *w)
{
    if (podeFocar(w)) {
        w->setFocus();
    }
}

// The caption comes as a QString because it may hold accents. The object and column names are
// plain ASCII and can go through QLatin1String.
tk::DBCheckBox *caixa(QWidget *pai, tk::DataSource *ds, const char *nome, const QString &legenda, const char *coluna)
{
    auto *c = nomeado(new tk::DBCheckBox(legenda, pai), QLatin1String(nome));
    c->setDataSource(ds);
    c->setDataField(QLatin1String(coluna));
    return c;
}

// A largura of 0, the default, leaves the width to the layout; a positive value fixes it in
// pixels.
tk::DBEdit *edicao(QWidget *pai, tk::DataSource *ds, const QString &nome, const QString &coluna, int largura = 0)
{
    auto *e = nomeado(new tk::DBEdit(pai), nome);
    e->setDataSource(ds);
    e->setDataField(coluna);
    if (largura > 0) {
        e->setFixedWidth(largura);
    }
    return e;
}

// With the NoFocus policy, pressing the button does not take the focus from the edit the user is
// in. That is why the search handlers that want the focus on their own edit move it themselves.
QToolButton *botao(QWidget *pai, const QString &nome)
{
    auto *b = nomeado(new QToolButton(pai), nome);
    b->setAutoRaise(true);
    b->setFixedSize(21, 21);
    b->setText(QStringLiteral("…"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The label is bound to a description column of the same parameters row. The exit checks write
// that column, so they change what is shown without touching the label.
tk::DBLabel *descricao(QWidget *pai, tk::DataSource *ds, const QString &nome, const QString &coluna)
{
    auto *l = nomeado(new tk::DBLabel(pai), nome);
    l->setDataSource(ds);
    l->setDataField(coluna);
    l->setHighlight(QColor(0, 0, 128));
    return l;
}

// A row of the grid: caption, code edit, search button, description.
void linhaPesquisa(QGridLayout *grade, int linha, QWidget *pai, tk::DataSource *ds, const QString &legenda,
                   const QString &edit, const QString &coluna, const QString &nomeBotao, const QString &rotulo,
                   const QString &colunaDescricao)
{
    // The caption label is named "lbl" plus the edit's name. montaDifal relies on this to find
    // "lblEdt_CodigoObjetoCustoDifal", which it hides together with its edit.
    grade->addWidget(nomeado(new QLabel(legenda, pai), QStringLiteral("lbl") + edit), linha, 0);
    grade->addWidget(edicao(pai, ds, edit, coluna, 80), linha, 1);
    grade->addWidget(botao(pai, nomeBotao), linha, 2);
    // An empty rotulo builds a row without a description label, leaving column 3 free.
    if (!rotulo.isEmpty()) {
        grade->addWidget(descricao(pai, ds, rotulo, colunaDescricao), linha, 3);
    }
}

// The accounts a company may post to: its own and those of the head office it is a branch of,
// analytic only (no child accounts).
QString regraEmpresaConta(const QString &alias, const QString &empresa)
{
    // The outer parentheses keep the "or" together when callers put the rule after "and". The
    // second argument may be a number or a bind name: with "cc" and "3" the test starts
    // "(cc.codigo_empresa = 3 or ...", while verifica passes ":empresa" and binds the value. Both
    // places of %2 are filled, so the bind name appears twice in the statement.
    return QStringLiteral("(%1.codigo_empresa = %2 or %1.codigo_empresa in (select f.codigo_empresa from "
                          "korva_fis.filial f where f.codigo_empresa_filial = %2)) and "
                          "korva_fis.pkg_conta_contabil.possui_filhos(%1.codigo_conta_contabil) = 0")
        .arg(alias, empresa);
}

// Goes through qint64 to get plain digits. QString::number on a double keeps six significant
// digits by default, so 1000000 would turn into "1e+06" inside the SQL text.
QString empresaAtual()
{
    return QString::number(qint64(RetornaEmpresaAtual().toDouble()));
}

// The company is put into the text when this function runs. The field table stores the function
// and not its result, so each search uses the company that is current at that moment.
QString pesquisaContas()
{
    return QStringLiteral("select cc.Conta \"Conta\", cc.Classificacao \"Classificação\", cc.Descricao \"Descrição\" "
                          "from korva_fis.conta_contabil cc where cc.Ativa = 1 and ")
        + regraEmpresaConta(QStringLiteral("cc"), empresaAtual()) + QStringLiteral(" order by cc.Classificacao");
}

QString pesquisaEmpresas()
{
    return QStringLiteral("select e.Codigo_Empresa \"Código\", e.razao_social \"Razão Social\" "
                          "from korva_fis.empresa e order by e.Codigo_Empresa");
}

// The last argument of decode is the fallback: a tipo outside the four listed codes is shown as it
// is stored.
QString pesquisaEspecieCobranca()
{
    return QStringLiteral("select c.id_especie_cobranca \"Código\", c.descricao \"Descrição\", "
                          "decode(c.tipo, 'CO', 'Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista', c.tipo) \"Tipo\" "
                          "from korva_fin.especie_cobranca c order by c.descricao");
}

QString pesquisaEspecieTitulo()
{
    return QStringLiteral("select et.codigo_especie \"Código\", et.descricao \"Descrição\" "
                          "from korva_fin.especie_titulo et order by et.descricao");
}

// Shared by the two local-company fields, the one of the receivable title and the one of the
// advance. Both constants hold accented text and therefore must be read with QString::fromUtf8.
const char *const kEmpresaLocal = "ATENÇÃO! Empresa Local não encontrada. Por favor verifique.";
const char *const kAgenteInativo =
    "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";

}  // namespace

// The object becomes a child of tela, and the queries and data sources below get tela as parent
// too. Signal handlers and opening steps capture this, and tela_ and lista_ are kept as
// references, so both screens must outlive this object.
AbaDevolucao::AbaDevolucao(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista)
    : QObject(&tela)
    , tela_(tela)
    , lista_(lista)
{
    setObjectName(QStringLiteral("AbaDevolucao"));
    // The list is filtered by the rows stored under key 10 in CLAUSULA_IN.
    // AtualizaDevolucaoFinanceiraDefault fills that same key before it opens the queries; a
    // different number in either place would break the link between ticked options and offered
    // rows.
    const QStringList sqlDefault = {QStringLiteral("SELECT V.*"),
                                    QStringLiteral("  FROM KORVA_MAT.V_DEVOLUCAO_FINANCEIRA_DEFAULT V"),
                                    QStringLiteral(" WHERE V.CODIGO IN (SELECT C.CARACTER FROM KORVA.CLAUSULA_IN C"),
                                    QStringLiteral("                     WHERE C.CHAVE = 10)")};
    // Two queries with the same SQL give each lookup box a data set of its own, so the row one box
    // stands on does not depend on the other.
    Q_DevolucaoFinanceiraDefault = nomeado(new tk::Query(&tela), QStringLiteral("Q_DevolucaoFinanceiraDefault"));
    Q_DevolucaoFinanceiraDefaultMP = nomeado(new tk::Query(&tela), QStringLiteral("Q_DevolucaoFinanceiraDefaultMP"));
    DS_DevolucaoFinanceiraDefault = nomeado(new tk::DataSource(&tela), QStringLiteral("DS_DevolucaoFinanceiraDefault"));
    DS_DevolucaoFinanceiraDefaultMP = nomeado(new tk::DataSource(&tela), QStringLiteral("DS_DevolucaoFinanceiraDefaultMP"));
    // The queries get their SQL here but are not opened yet. The first open belongs to
    // AtualizaDevolucaoFinanceiraDefault, after it has written the option codes the SQL reads.
    for (tk::Query *q : {Q_DevolucaoFinanceiraDefault, Q_DevolucaoFinanceiraDefaultMP}) {
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSql(sqlDefault);
    }
    DS_DevolucaoFinanceiraDefault->setDataSet(Q_DevolucaoFinanceiraDefault);
    DS_DevolucaoFinanceiraDefaultMP->setDataSet(Q_DevolucaoFinanceiraDefaultMP);

    // The data sources above must exist by now, because montaDevolucao hands them to the two
    // lookup boxes as list sources.
    montaDevolucao();
    montaDifal();

    // Registered as a step and not run here, because it reads the parameters row. It brings the
    // enabled state of each option's fields in line with the stored flags, where 1 means on.
    tela.AdicionaPassoAbertura(11, [this] {
        tk::Query *row = linha();
        auto ligado = [row](const char *coluna) { return row->fieldByName(QLatin1String(coluna))->asFloat() == 1.0; };
        HabilitaAdiantamento(ligado("GERA_ADIANTAMENTO_DEVOLUCAO"));
        HabilitaTituloReceber(ligado("GERAR_TITULO_RECEBER"));
        HabilitaTipoBaixa(ligado("ABATIMENTO_TITULO_DEVOLUCAO"));
        HabilitaOcorrencia(ligado("GERAR_OCORRENCIA"));
        // Keeps a database null as a null variant. An empty string would later be written back as
        // a value, while a null leaves the column empty.
        auto texto = [row](const char *coluna) {
            const tk::Field *f = row->fieldByName(QLatin1String(coluna));
            return f->isNull() ? tk::Variant() : tk::Variant(f->asString());
        };
        // The stored codes go in as arguments because the method writes both columns when the row
        // is being edited. Passing nulls here would wipe the saved defaults on opening.
        AtualizaDevolucaoFinanceiraDefault(texto("DEVOLUCAO_FINANCEIRA_DEFAULT"), texto("DEVOLUCAO_MT_PRIMA_DEFAULT"));
    });
    // Takes the flag from the field and not from the check box, then enables or disables the DIFAL
    // title fields accordingly.
    tela.AdicionaPassoAbertura(15, [this] {
        HabilitaTituloPagarDifal(linha()->fieldByName(QStringLiteral("GERAR_TITULO_PAGAR_DIFAL"))->asFloat() == 1.0);
    });
    // Reuses the radio group's handler so that the cost-object row is shown or hidden according to
    // the loaded value, without a click by the user.
    tela.AdicionaPassoAbertura(16, [this] { RdG_BuscaTipoImpostoDifalClick(); });
}

// Both tabs read and write this one row. It belongs to the list screen, so a field changed here is
// changed for whatever else is bound to the same query.
tk::Query *AbaDevolucao::linha() const
{
    return lista_.Q_Parametros;
}

// The guard used before writing fields on the checks' behalf: leaving an edit also happens while
// the user merely looks at a record, and then the row must stay as it is.
bool AbaDevolucao::editando() const
{
    return linha()->isEditing();
}

// Lays out the widgets first and describes the lookup fields afterwards. That order is required,
// since liga at the end searches for edits and buttons by name and they must already exist.
void AbaDevolucao::montaDevolucao()
{
    QWidget *p = tela_.tsDevolucao;
    tk::DataSource *ds = lista_.DS_Parametros;
    auto *layout = new QVBoxLayout(p);

    auto *recepcao = nomeado(new QGroupBox(QStringLiteral("Devolução de Nota de Entrada com Recepção Física"), p),
                             QStringLiteral("gbDevolucaoRecepcaoFisica"));
    auto *gr = new QGridLayout(recepcao);
    // Each call binds the edit to the code column and the label to its description column. The
    // edit and button names given here are repeated in the field table below and must stay equal
    // there.
    linhaPesquisa(gr, 0, recepcao, ds, QStringLiteral("Categoria Saída"), QStringLiteral("edtCategoriaSaida"),
                  QStringLiteral("SEQUENCIAL_CATEGORIA_DEV"), QStringLiteral("btnCategoriaSaida"),
                  QStringLiteral("txtCategoriaSaida"), QStringLiteral("DESCRICAO_CATEGORIA_DEV"));
    linhaPesquisa(gr, 1, recepcao, ds, QStringLiteral("Agente"), QStringLiteral("edtAgente"),
                  QStringLiteral("CODIGO_REPRESENTANTE_DEV"), QStringLiteral("btnAgente"), QStringLiteral("txtAgente"),
                  QStringLiteral("RAZAO_SOCIAL_AGENTE"));
    linhaPesquisa(gr, 2, recepcao, ds, QStringLiteral("Tabela Preço"), QStringLiteral("edtTabelaPreco"),
                  QStringLiteral("NUMERO_TABELA_DEV"), QStringLiteral("btnTabelaPreco"), QStringLiteral("txtTabelaPreco"),
                  QStringLiteral("DESC_TABELA_DEV"));
    linhaPesquisa(gr, 3, recepcao, ds, QStringLiteral("Condição Pagamento"), QStringLiteral("edtCondicaoPagamento"),
                  QStringLiteral("CODIGO_CONDICAO_PAGTO_DEV"), QStringLiteral("btnCondicaoPagamento"),
                  QStringLiteral("txtCondicaoPagamento"), QStringLiteral("DESC_CONDICAO_PAGTO_DEV"));
    linhaPesquisa(gr, 4, recepcao, ds, QStringLiteral("Espécie Cobrança"), QStringLiteral("edtEspecieCobranca"),
                  QStringLiteral("ID_ESPECIE_COBRANCA_DEV"), QStringLiteral("btnEspecieCobranca"),
                  QStringLiteral("txtEspecieCobranca"), QStringLiteral("DESC_ESPECIE_COBRANCA_DEV"));
    gr->setColumnStretch(3, 1);
    layout->addWidget(recepcao);

    auto *financeiro = nomeado(new QGroupBox(QStringLiteral("Financeiro"), p), QStringLiteral("gbFinanceiro"));
    auto *lf = new QVBoxLayout(financeiro);
    auto *topo = new QHBoxLayout;
    ckbPermiteAlterarDevFinanceira = caixa(financeiro, ds, "ckbPermiteAlterarDevFinanceira",
                                           QStringLiteral("Permite alterar Devolução Financeira"),
                                           "PERMITE_ALTERAR_DEV_FINANCEIRA");
    topo->addWidget(ckbPermiteAlterarDevFinanceira);
    // The key field CODIGO is what goes into the bound column, while DESCRICAO is what the user
    // sees. AtualizaDevolucaoFinanceiraDefault can therefore set a box by writing a code such as
    // "AB" into its column.
    auto combo = [&](const char *nome, const char *coluna, tk::DataSource *lista, const QString &legenda) {
        topo->addWidget(nomeado(new QLabel(legenda, financeiro), QStringLiteral("lbl") + QLatin1String(nome)));
        auto *c = nomeado(new tk::DBLookupComboBox(financeiro), QLatin1String(nome));
        c->setDataSource(ds);
        c->setDataField(QLatin1String(coluna));
        c->setListSource(lista);
        c->setKeyField(QStringLiteral("CODIGO"));
        c->setListField(QStringLiteral("DESCRICAO"));
        c->setMinimumWidth(150);
        topo->addWidget(c);
        return c;
    };
    // The two boxes differ in bound column and list source: one keeps the default for supplies,
    // the other the default for raw material.
    cmbDevolucaoFinanceiraDefault = combo("cmbDevolucaoFinanceiraDefault", "DEVOLUCAO_FINANCEIRA_DEFAULT",
                                          DS_DevolucaoFinanceiraDefault, QStringLiteral("Default Suprimento"));
    cmbDevolucaoFinanceiraDefaultMP = combo("cmbDevolucaoFinanceiraDefaultMP", "DEVOLUCAO_MT_PRIMA_DEFAULT",
                                            DS_DevolucaoFinanceiraDefaultMP, QStringLiteral("Default Matéria-Prima"));
    topo->addStretch(1);
    lf->addLayout(topo);

    auto *devFin = nomeado(new QGroupBox(QStringLiteral("Devolução Financeira"), financeiro),
                           QStringLiteral("gbDevolucaoFinanceira"));
    auto *ld = new QVBoxLayout(devFin);
    auto *abat = new QHBoxLayout;
    ckUtilizaAbatimentotTitulo = caixa(devFin, ds, "ckUtilizaAbatimentotTitulo",
                                       QStringLiteral("Utiliza Abatimento de Título"), "ABATIMENTO_TITULO_DEVOLUCAO");
    abat->addWidget(ckUtilizaAbatimentotTitulo);
    abat->addWidget(nomeado(new QLabel(QStringLiteral("Tipo Baixa"), devFin), QStringLiteral("lbledtTipoBaixa")));
    // This row is put together by hand in a horizontal layout because it shares its line with the
    // check box. It follows the same edit, button and description pattern as linhaPesquisa, so the
    // field table can treat it alike.
    abat->addWidget(edicao(devFin, ds, QStringLiteral("edtTipoBaixa"), QStringLiteral("CODIGO_BAIXA_DEVOLUCAO"), 80));
    abat->addWidget(botao(devFin, QStringLiteral("btnTipoBaixa")));
    abat->addWidget(descricao(devFin, ds, QStringLiteral("txtTipoBaixa"), QStringLiteral("TIPO_BAIXA")), 1);
    ld->addLayout(abat);

    auto *grupos = new QHBoxLayout;
    chkGerarTituloReceber = caixa(devFin, ds, "chkGerarTituloReceber", QStringLiteral("Gerar Título Receber"),
                                  "GERAR_TITULO_RECEBER");
    auto *gbTitulo = nomeado(new QGroupBox(devFin), QStringLiteral("gbTituloReceber"));
    auto *gt = new QGridLayout(gbTitulo);
    // Rows start at 1 here, whereas the physical-return group starts at 0. The check box of this
    // group is not in the grid; it is attached further down as the caption button.
    linhaPesquisa(gt, 1, gbTitulo, ds, QStringLiteral("Empresa local"), QStringLiteral("edtEmpresaLocal"),
                  QStringLiteral("CODIGO_EMPRESA_LOCAL_TIT"), QStringLiteral("btnEmpresaLocal"),
                  QStringLiteral("txtEmpresaLocal"), QStringLiteral("EMPRESA_LOCAL_TIT"));
    linhaPesquisa(gt, 2, gbTitulo, ds, QStringLiteral("Moeda"), QStringLiteral("edtMoeda"),
                  QStringLiteral("CODIGO_INDICE_TIT"), QStringLiteral("btnMoeda"), QStringLiteral("txtMoeda"),
                  QStringLiteral("DESC_MOEDA_TIT"));
    linhaPesquisa(gt, 3, gbTitulo, ds, QStringLiteral("Conta Contabil"), QStringLiteral("edtContaContabil"),
                  QStringLiteral("CONTA_CONTABIL_TIT"), QStringLiteral("btnContaContabil"),
                  QStringLiteral("txtContaContabil"), QStringLiteral("DESC_CONTA_CONTABIL_TIT"));
    linhaPesquisa(gt, 4, gbTitulo, ds, QStringLiteral("Espécie Cobrança"), QStringLiteral("edtEspecieCobrancaTit"),
                  QStringLiteral("ID_ESPECIE_COBRANCA_TIT"), QStringLiteral("btnEspecieCobrancaTit"),
                  QStringLiteral("txtEspecieCobrancaTit"), QStringLiteral("DESC_ESPECIE_COBRANCA_TIT"));
    linhaPesquisa(gt, 5, gbTitulo, ds, QStringLiteral("Espécie Título"), QStringLiteral("edtEspecieTitulo"),
                  QStringLiteral("CODIGO_ESPECIE_TITULO_TIT"), QStringLiteral("btnEspecieTitulo"),
                  QStringLiteral("txtEspecieTitulo"), QStringLiteral("DESC_ESPECIE_TITULO_TIT"));
    linhaPesquisa(gt, 6, gbTitulo, ds, QStringLiteral("Agente"), QStringLiteral("edtAgenteTitulo"),
                  QStringLiteral("CODIGO_REPRESENTANTE_TIT"), QStringLiteral("btnAgenteTit"),
                  QStringLiteral("txtAgenteTitulo"), QStringLiteral("DESC_REPRESENTANTE_TIT"));
    // The number of days is a plain value with no search or description, so it is built without
    // linhaPesquisa and has no entry in the field table. HabilitaTituloReceber still switches it
    // together with the title's other fields.
    gt->addWidget(nomeado(new QLabel(QStringLiteral("Dias para Vencimento"), gbTitulo),
                          QStringLiteral("lbledtDiasVencimento")), 7, 0);
    edtDiasVencimento = edicao(gbTitulo, ds, QStringLiteral("edtDiasVencimento"), QStringLiteral("DIAS_VENCIMENTO"), 80);
    gt->addWidget(edtDiasVencimento, 7, 1);
    gt->setColumnStretch(3, 1);
    // Makes the option's check box the caption of the group it controls. The group itself is not
    // disabled when the option is off; habilita works on the single edits and buttons inside it.
    tk::setCaptionButton(gbTitulo, chkGerarTituloReceber);
    grupos->addWidget(gbTitulo, 1);

    auto *gbAdto = nomeado(new QGroupBox(devFin), QStringLiteral("gbAdiantamento"));
    auto *ga = new QGridLayout(gbAdto);
    ckbGerarAdiantamentoDevolucao = caixa(gbAdto, ds, "ckbGerarAdiantamentoDevolucao",
                                          QStringLiteral("Gerar Adiantamento"), "GERA_ADIANTAMENTO_DEVOLUCAO");
    linhaPesquisa(ga, 1, gbAdto, ds, QStringLiteral("Empresa Local"), QStringLiteral("edtEmpresaLocalAdto"),
                  QStringLiteral("CODIGO_EMPRESA_LOCAL_ADTO"), QStringLiteral("btnEmpresaLocalAdto"),
                  QStringLiteral("txtEmpresaLocalAdto"), QStringLiteral("DESC_EMPRESA_LOCAL_ADTO"));
    linhaPesquisa(ga, 2, gbAdto, ds, QStringLiteral("Espécie Título"), QStringLiteral("edtEspecieTituloAdto"),
                  QStringLiteral("CODIGO_ESPECIE_ADTO"), QStringLiteral("btnEspecieTituloAdto"),
                  QStringLiteral("txtEspecieTituloAdto"), QStringLiteral("DESC_ESPECIE_ADTO"));
    linhaPesquisa(ga, 3, gbAdto, ds, QStringLiteral("Tipo Baixa"), QStringLiteral("edtTipoBaixaAdto"),
                  QStringLiteral("CODIGO_TIPO_BAIXA_ADTO"), QStringLiteral("btnTipoBaixaAdto"),
                  QStringLiteral("txtTipoBaixaAdto"), QStringLiteral("DESC_TIPO_BAIXA_ADTO"));
    linhaPesquisa(ga, 4, gbAdto, ds, QStringLiteral("Conta Contábil"), QStringLiteral("edtContaContabilAdto"),
                  QStringLiteral("CONTA_CONTABIL_ADTO"), QStringLiteral("btnContaContabilAdto"),
                  QStringLiteral("txtContaContabilAdto"), QStringLiteral("DESC_CONTA_CONTABIL_ADTO"));
    linhaPesquisa(ga, 5, gbAdto, ds, QStringLiteral("Objeto Custo"), QStringLiteral("edtObjetoCustoAdto"),
                  QStringLiteral("CODIGO_OBJETO_CUSTO_ADTO"), QStringLiteral("btnObjetoCustoAdto"),
                  QStringLiteral("txtObjetoCustoAdto"), QStringLiteral("DESC_OBJTO_CUSTO_ADTO"));
    ga->setColumnStretch(3, 1);
    // Gives the spare height to the empty row 6, so the five field rows stay together at the top
    // when the neighbouring group is taller.
    ga->setRowStretch(6, 1);
    tk::setCaptionButton(gbAdto, ckbGerarAdiantamentoDevolucao);
    grupos->addWidget(gbAdto, 1);
    ld->addLayout(grupos);

    auto *gbOcorrencia = nomeado(new QGroupBox(devFin), QStringLiteral("gbOcorrencia"));
    auto *go = new QGridLayout(gbOcorrencia);
    ckbGeraOcorrencia = caixa(gbOcorrencia, ds, "ckbGeraOcorrencia", QStringLiteral("Gerar Ocorrência"), "GERAR_OCORRENCIA");
    linhaPesquisa(go, 1, gbOcorrencia, ds, QStringLiteral("Ocorrência"), QStringLiteral("edtOcorrencia"),
                  QStringLiteral("ID_OCORRENCIA_DEVOLUCAO"), QStringLiteral("btnOcorrencia"),
                  QStringLiteral("txtOcorrencia"), QStringLiteral("DESCRICAO_OCORRENCIA_DEVOLUCAO"));
    go->setColumnStretch(3, 1);
    tk::setCaptionButton(gbOcorrencia, ckbGeraOcorrencia);
    ld->addWidget(gbOcorrencia);
    lf->addWidget(devFin);
    layout->addWidget(financeiro, 1);

    // The four option boxes end in opcao through their own handlers. The permission box has
    // separate logic, because it rewrites three of the options at once.
    connect(ckUtilizaAbatimentotTitulo, &tk::DBCheckBox::onClick, this, tk::guarded([this] { ckUtilizaAbatimentotTituloClick(); }));
    connect(chkGerarTituloReceber, &tk::DBCheckBox::onClick, this, tk::guarded([this] { chkGerarTituloReceberClick(); }));
    connect(ckbGerarAdiantamentoDevolucao, &tk::DBCheckBox::onClick, this,
            tk::guarded([this] { ckbGerarAdiantamentoDevolucaoClick(); }));
    connect(ckbGeraOcorrencia, &tk::DBCheckBox::onClick, this, tk::guarded([this] { ckbGeraOcorrenciaClick(); }));
    connect(ckbPermiteAlterarDevFinanceira, &tk::DBCheckBox::onClick, this,
            tk::guarded([this] { ckbPermiteAlterarDevFinanceiraClick(); }));

    // ---- lookup fields
    auto campo = [](const char *edit, const char *coluna, const char *botaoNome, std::function<QString()> sql,
                    FormaDevolucao forma, const char *fonte, const char *chave, const char *desc, const char *colDesc,
                    const char *mensagem) {
        // Fields not set here keep the defaults of CampoDevolucao. Exceptions such as entidade,
        // condicao or codigoTexto are set on t.back() after the entry is added.
        CampoDevolucao c;
        c.edit = QLatin1String(edit);
        c.coluna = QLatin1String(coluna);
        c.botao = QLatin1String(botaoNome);
        // The SQL is kept as a function and built when the user searches, which lets
        // pesquisaContas pick up the company current at that time.
        c.pesquisa = std::move(sql);
        c.forma = forma;
        c.fonte = QLatin1String(fonte);
        c.chave = QLatin1String(chave);
        c.descricao = QLatin1String(desc);
        c.colunaDescricao = QLatin1String(colDesc);
        // The messages contain accents in UTF-8. Reading them as Latin-1, like the ASCII names
        // above, would show two wrong characters for each accented letter.
        c.mensagem = QString::fromUtf8(mensagem);
        return c;
    };
    const auto agentes = [] {
        return QStringLiteral("select r.codigo_representante \"Código\", e.fantasia \"Nome Fantasia\" "
                              "from korva_fin.representante r join korva_ven.v_entidade e on r.id_entidade = e.id_entidade "
                              "order by e.fantasia");
    };
    // Each entry pairs an edit with its column, its button, the search list, the way of checking
    // (forma), the source table with its key and text columns, the description column and the
    // refusal message. Corrections through t.back() apply to the entry pushed just before, so they
    // must stay directly below it.
    std::vector<CampoDevolucao> t;
    t.push_back(campo("edtCategoriaSaida", "SEQUENCIAL_CATEGORIA_DEV", "btnCategoriaSaida",
                      [] {
                          return QStringLiteral("select cp.sequencial_categoria_pedido \"Código\", cp.descricao \"Descrição\" "
                                                "from korva_ven.categoria_pedido cp where cp.ativa = 1 and cp.operacao = 'D' "
                                                "order by cp.categoria_default desc");
                      },
                      FormaDevolucao::B, "KORVA_VEN.CATEGORIA_PEDIDO", "SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO",
                      "DESCRICAO_CATEGORIA_DEV", "ATENÇÃO! Categoria Saída não encontrada. Por favor verifique."));
    t.push_back(campo("edtAgente", "CODIGO_REPRESENTANTE_DEV", "btnAgente", agentes, FormaDevolucao::B,
                      "KORVA_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL", "RAZAO_SOCIAL_AGENTE",
                      "ATENÇÃO! Agente não encontrado. Por favor verifique."));
    // Besides finding the agent, verifica must ask through verificaEntidade whether the entity
    // behind it is active.
    t.back().entidade = true;
    t.push_back(campo("edtTabelaPreco", "NUMERO_TABELA_DEV", "btnTabelaPreco",
                      [] {
                          return QStringLiteral("select t.numero_tabela \"Número\", t.descricao \"Descrição\" "
                                                "from korva_ven.tabela_preco t where t.cancelado <> 1");
                      },
                      FormaDevolucao::B, "KORVA_VEN.TABELA_PRECO", "NUMERO_TABELA", "DESCRICAO", "DESC_TABELA_DEV",
                      "ATENÇÃO! Tabela Preço não encontrado. Por favor verifique."));
    t.push_back(campo("edtCondicaoPagamento", "CODIGO_CONDICAO_PAGTO_DEV", "btnCondicaoPagamento",
                      [] {
                          return QStringLiteral("select p.codigo_condicao_pagamento \"Código\", p.descricao \"Descrição\" "
                                                "from korva_ven.condicao_pagamento p order by p.descricao");
                      },
                      FormaDevolucao::B, "KORVA_VEN.CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO", "DESCRICAO",
                      "DESC_CONDICAO_PAGTO_DEV", "ATENÇÃO! Condição Pagamento não encontrado. Por favor verifique."));
    // Payment conditions are known by text codes ('30/60', 'AV'): the chosen one is kept as text.
    t.back().codigoTexto = true;
    t.push_back(campo("edtEspecieCobranca", "ID_ESPECIE_COBRANCA_DEV", "btnEspecieCobranca", pesquisaEspecieCobranca,
                      FormaDevolucao::B, "KORVA_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA", "DESCRICAO",
                      "DESC_ESPECIE_COBRANCA_DEV", "ATENÇÃO! Espécie Cobrança não encontrado. Por favor verifique."));
    // The ALinha form has no refusal: an unknown code just leaves the description empty. That is
    // why this entry carries no message.
    t.push_back(campo("edtTipoBaixa", "CODIGO_BAIXA_DEVOLUCAO", "btnTipoBaixa",
                      [] {
                          return QStringLiteral("select codigo_tipo_baixa \"Código\", descricao \"Descrição\" "
                                                "from korva_fin.tipo_baixa");
                      },
                      FormaDevolucao::ALinha, "KORVA_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA", "DESCRICAO", "TIPO_BAIXA", ""));
    // Lets pesquisa skip its test of the button's enabled state for this field.
    t.back().testaBotao = false;
    t.push_back(campo("edtEmpresaLocal", "CODIGO_EMPRESA_LOCAL_TIT", "btnEmpresaLocal", pesquisaEmpresas,
                      FormaDevolucao::H, "KORVA_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "EMPRESA_LOCAL_TIT",
                      kEmpresaLocal));
    t.push_back(campo("edtMoeda", "CODIGO_INDICE_TIT", "btnMoeda",
                      [] {
                          return QStringLiteral("select i.Codigo_Indice \"Código\", i.descricao \"Descrição\" "
                                                "from korva_fin.indice i order by i.Codigo_Indice");
                      },
                      FormaDevolucao::H, "KORVA_FIN.INDICE", "CODIGO_INDICE", "DESCRICAO", "DESC_MOEDA_TIT",
                      "ATENÇÃO! Moeda não encontrada. Por favor verifique."));
    // Source, key and text columns are empty because the J form has its own query in verifica.
    // That query also needs the company rule and returns the internal key, which the generic
    // lookup does not cover.
    t.push_back(campo("edtContaContabil", "CONTA_CONTABIL_TIT", "btnContaContabil", pesquisaContas, FormaDevolucao::J,
                      "", "", "", "DESC_CONTA_CONTABIL_TIT", ""));
    // The account exists twice in the row: CONTA_CONTABIL_TIT holds the number the user sees and
    // types, and this column holds the internal key found for it. The two must change together.
    t.back().colunaArmazenada = QStringLiteral("CODIGO_CONTA_CONTABIL_TIT");
    t.push_back(campo("edtEspecieCobrancaTit", "ID_ESPECIE_COBRANCA_TIT", "btnEspecieCobrancaTit",
                      pesquisaEspecieCobranca, FormaDevolucao::H, "KORVA_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA",
                      "DESCRICAO", "DESC_ESPECIE_COBRANCA_TIT",
                      "ATENÇÃO! Espécie Cobrança não encontrada. Por favor verifique."));
    t.push_back(campo("edtEspecieTitulo", "CODIGO_ESPECIE_TITULO_TIT", "btnEspecieTitulo", pesquisaEspecieTitulo,
                      FormaDevolucao::I, "", "", "", "DESC_ESPECIE_TITULO_TIT", ""));
    // Receives the sequential key that belongs to the typed code. Both are cleared when the field
    // is emptied or the code is not found.
    t.back().colunaArmazenada = QStringLiteral("SEQUENCIAL_ESPECIE_TITULO_TIT");
    // Makes pesquisa store the chosen code as text. As a number, a code such as "01" would come
    // back as 1 and a code with letters would be lost.
    t.back().codigoTexto = true;
    t.push_back(campo("edtAgenteTitulo", "CODIGO_REPRESENTANTE_TIT", "btnAgenteTit",
                      [] {
                          return QStringLiteral("select r.codigo_representante \"Código\", r.razao_social \"Razão Social\" "
                                                "from korva_fin.representante r join korva_ven.v_entidade e on r.id_entidade = e.id_entidade "
                                                "order by e.fantasia");
                      },
                      FormaDevolucao::H, "KORVA_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL",
                      "DESC_REPRESENTANTE_TIT", "ATENÇÃO! Agente não encontrado. Por favor verifique."));
    t.back().entidade = true;
    t.push_back(campo("edtEmpresaLocalAdto", "CODIGO_EMPRESA_LOCAL_ADTO", "btnEmpresaLocalAdto", pesquisaEmpresas,
                      FormaDevolucao::H, "KORVA_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL",
                      "DESC_EMPRESA_LOCAL_ADTO", kEmpresaLocal));
    t.push_back(campo("edtEspecieTituloAdto", "CODIGO_ESPECIE_ADTO", "btnEspecieTituloAdto", pesquisaEspecieTitulo,
                      FormaDevolucao::I, "", "", "", "DESC_ESPECIE_ADTO", ""));
    t.back().colunaArmazenada = QStringLiteral("SEQUENCIAL_ESPECIE_TITULO_ADTO");
    t.back().codigoTexto = true;
    t.push_back(campo("edtTipoBaixaAdto", "CODIGO_TIPO_BAIXA_ADTO", "btnTipoBaixaAdto",
                      [] {
                          return QStringLiteral("select t.codigo_tipo_baixa \"Código\", t.descricao \"Descrição\" "
                                                "from korva_fin.tipo_baixa t where t.tipo = 'N' order by t.codigo_tipo_baixa");
                      },
                      FormaDevolucao::H, "KORVA_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA", "DESCRICAO",
                      "DESC_TIPO_BAIXA_ADTO", "ATENÇÃO! Tipo Baixa não encontrada. Por favor verifique."));
    // Repeats the filter of the search list, so a code typed by hand is held to the same rule as
    // one picked from the list.
    t.back().condicao = QStringLiteral("TIPO = 'N'");
    t.push_back(campo("edtContaContabilAdto", "CONTA_CONTABIL_ADTO", "btnContaContabilAdto", pesquisaContas,
                      FormaDevolucao::J, "", "", "", "DESC_CONTA_CONTABIL_ADTO", ""));
    t.back().colunaArmazenada = QStringLiteral("CODIGO_CONTA_CONTABIL_ADTO");
    // Turns on the extra step in the J form that fills, frees or locks the cost-object field
    // according to the chosen account.
    t.back().adiantamento = true;
    // Without this flag liga installs no event filter on the edit, so F3 does not click the search
    // button from here.
    t.back().teclaF3 = false;
    t.push_back(campo("edtObjetoCustoAdto", "CODIGO_OBJETO_CUSTO_ADTO", "btnObjetoCustoAdto",
                      [] {
                          return QStringLiteral("select codigo_objeto_custo \"Código\", descricao \"Descrição\" "
                                                "from korva_ger.objeto_custo where ativo = 1 order by descricao");
                      },
                      FormaDevolucao::H, "KORVA_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO", "DESCRICAO",
                      "DESC_OBJTO_CUSTO_ADTO", "ATENÇÃO! Objeto Custo não encontrado. Por favor verifique."));
    // Mirrors "where ativo = 1" of the search, so an inactive cost object typed by hand is refused
    // as not found.
    t.back().condicao = QStringLiteral("ATIVO = 1");
    t.back().teclaF3 = false;
    t.push_back(campo("edtOcorrencia", "ID_OCORRENCIA_DEVOLUCAO", "btnOcorrencia",
                      [] {
                          return QStringLiteral("select OP.ID_OCORRENCIA_PAGAR \"Código\", OP.DESCRICAO \"Descrição\" "
                                                "from KORVA_FIN.OCORRENCIA_PAGAR OP where OP.TIPO_MODIFICACAO = 'A' "
                                                "order by OP.DESCRICAO");
                      },
                      FormaDevolucao::H, "KORVA_FIN.OCORRENCIA_PAGAR", "ID_OCORRENCIA_PAGAR", "DESCRICAO",
                      "DESCRICAO_OCORRENCIA_DEVOLUCAO", "ATENÇÃO! Ocorrência não encontrada. Por favor verifique."));
    // Same filter as in the search list: an occurrence with another TIPO_MODIFICACAO cannot be
    // entered by typing its code.
    t.back().condicao = QStringLiteral("TIPO_MODIFICACAO = 'A'");
    // Must remain the last step: from here on the table is searched by edit name, and t itself
    // ends with this method.
    liga(t);
}

// The three lookup rows of this tab are not part of the CampoDevolucao table. Their widgets are
// fetched into members at the end and connected to handlers written for each one, since their
// queries and company source differ from those of the return tab.
void AbaDevolucao::montaDifal()
{
    QWidget *p = tela_.tsDifal;
    tk::DataSource *ds = lista_.DS_Parametros;
    auto *layout = new QVBoxLayout(p);
    CkB_MarcarAutoNotaEntradaDifal =
        caixa(p, ds, "CkB_MarcarAutoNotaEntradaDifal",
              QStringLiteral("Marcar automaticamente o Diferencial de Alíquota do Grupo Estoque da Nota de Entrada"),
              "MARCAR_AUTO_NOTA_ENTRADA_DIFAL");
    layout->addWidget(CkB_MarcarAutoNotaEntradaDifal);
    // Created here but not added to the layout; setCaptionButton below attaches it to the group
    // whose fields it switches.
    Ckb_GerarTituloPagarDifal = caixa(p, ds, "Ckb_GerarTituloPagarDifal",
                                      QStringLiteral("Gerar Titulo a Pagar para o Diferencial de Alíquota"),
                                      "GERAR_TITULO_PAGAR_DIFAL");
    gbTituloDifal = nomeado(new QGroupBox(p), QStringLiteral("gbTituloDifal"));
    auto *g = new QGridLayout(gbTituloDifal);
    linhaPesquisa(g, 0, gbTituloDifal, ds, QStringLiteral("Fornecedor"), QStringLiteral("Edt_CodigoFornecedorDifal"),
                  QStringLiteral("CODIGO_FORNECEDOR_DIFAL"), QStringLiteral("SpB_FornecedorDifal"),
                  QStringLiteral("Txt_RazaoSocialFornecedorDifal"), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR_DIFAL"));
    linhaPesquisa(g, 1, gbTituloDifal, ds, QStringLiteral("Conta Contábil"), QStringLiteral("Edt_ContaContabilDifal"),
                  QStringLiteral("CODIGO_CONTA_CONTABIL_DIFAL"), QStringLiteral("SpB_ContaContabilDifal"),
                  QStringLiteral("Txt_DescContaContabilDifal"), QStringLiteral("DESC_CONTA_CONTABIL_DIFAL"));
    RdG_BuscaTipoImpostoDifal = nomeado(new tk::DBRadioGroup(gbTituloDifal), QStringLiteral("RdG_BuscaTipoImpostoDifal"));
    // The first list holds the captions, the second the stored values: index 0 is "N" and index 1
    // is "P". Other methods test itemIndex() == 0 for "Nota Entrada", so changing the order of the
    // items would change their meaning.
    RdG_BuscaTipoImpostoDifal->setItems({QStringLiteral("Nota Entrada"), QStringLiteral("Parametrizado")},
                                        {QStringLiteral("N"), QStringLiteral("P")});
    RdG_BuscaTipoImpostoDifal->setColumns(2);
    RdG_BuscaTipoImpostoDifal->setDataSource(ds);
    RdG_BuscaTipoImpostoDifal->setDataField(QStringLiteral("BUSCA_TIPO_IMPOSTO_DIFAL"));
    g->addWidget(RdG_BuscaTipoImpostoDifal, 2, 0, 1, 4);
    linhaPesquisa(g, 3, gbTituloDifal, ds, QStringLiteral("Objeto Custo"), QStringLiteral("Edt_CodigoObjetoCustoDifal"),
                  QStringLiteral("CODIGO_OBJETO_CUSTO_DIFAL"), QStringLiteral("SpB_ObjetoCustoDifal"),
                  QStringLiteral("Txt_DescricaoObjetoCustoDifal"), QStringLiteral("DESCRICAO_OBJETO_CUSTO_DIFAL"));
    g->addWidget(nomeado(new QLabel(QStringLiteral("Prefixo Documento"), gbTituloDifal),
                         QStringLiteral("lblEdt_PrefixoDocumentoDifal")), 4, 0);
    Edt_PrefixoDocumentoDifal = edicao(gbTituloDifal, ds, QStringLiteral("Edt_PrefixoDocumentoDifal"),
                                       QStringLiteral("PREFIXO_DOCUMENTO_DIFAL"), 160);
    g->addWidget(Edt_PrefixoDocumentoDifal, 4, 1, 1, 3);
    g->addWidget(nomeado(new QLabel(QStringLiteral("Dia Vencimento"), gbTituloDifal),
                         QStringLiteral("lblSpEdt_DiaVencimentoDifal")), 5, 0);
    SpEdt_DiaVencimentoDifal = nomeado(new tk::DBSpinEdit(gbTituloDifal), QStringLiteral("SpEdt_DiaVencimentoDifal"));
    // The value is a day of the month, hence the range 1 to 31.
    SpEdt_DiaVencimentoDifal->setLimits(1, 31);
    SpEdt_DiaVencimentoDifal->setDataSource(ds);
    SpEdt_DiaVencimentoDifal->setDataField(QStringLiteral("DIA_VENCIMENTO_DIFAL"));
    g->addWidget(SpEdt_DiaVencimentoDifal, 5, 1);
    RdG_FatorGeradorVencimento = nomeado(new tk::DBRadioGroup(QStringLiteral("Fato Gerador Vencimento"), gbTituloDifal),
                                         QStringLiteral("RdG_FatorGeradorVencimento"));
    // Stores "C" for the first caption and "P" for the second; the position in one list must match
    // the position in the other.
    RdG_FatorGeradorVencimento->setItems({QStringLiteral("Competência"), QStringLiteral("Data Pagamento")},
                                         {QStringLiteral("C"), QStringLiteral("P")});
    RdG_FatorGeradorVencimento->setColumns(2);
    RdG_FatorGeradorVencimento->setDataSource(ds);
    RdG_FatorGeradorVencimento->setDataField(QStringLiteral("FATO_GERADOR_VENCIMENTO_DIFAL"));
    g->addWidget(RdG_FatorGeradorVencimento, 6, 0, 1, 4);
    CkB_VencimentoProximoMesDifal = caixa(gbTituloDifal, ds, "CkB_VencimentoProximoMesDifal",
                                          QStringLiteral("Vencimento no Próximo Mês"), "VENCIMENTO_PROXIMO_MES_DIFAL");
    g->addWidget(CkB_VencimentoProximoMesDifal, 7, 0, 1, 4);
    CkB_AntecipaVencimentoDifal = caixa(gbTituloDifal, ds, "CkB_AntecipaVencimentoDifal",
                                        QStringLiteral("Antecipa dia vencimento caso este não seja dia útil"),
                                        "ANTECIPA_VENCIMENTO_DIFAL");
    g->addWidget(CkB_AntecipaVencimentoDifal, 8, 0, 1, 4);
    g->setColumnStretch(3, 1);
    tk::setCaptionButton(gbTituloDifal, Ckb_GerarTituloPagarDifal);
    layout->addWidget(gbTituloDifal);
    layout->addStretch(1);

    // linhaPesquisa returns nothing, so the widgets it made are fetched by object name. The
    // strings must equal those passed above, because the members are used without a null check.
    Edt_CodigoFornecedorDifal = p->findChild<tk::DBEdit *>(QStringLiteral("Edt_CodigoFornecedorDifal"));
    SpB_FornecedorDifal = p->findChild<QToolButton *>(QStringLiteral("SpB_FornecedorDifal"));
    Txt_RazaoSocialFornecedorDifal = p->findChild<tk::DBLabel *>(QStringLiteral("Txt_RazaoSocialFornecedorDifal"));
    Edt_ContaContabilDifal = p->findChild<tk::DBEdit *>(QStringLiteral("Edt_ContaContabilDifal"));
    SpB_ContaContabilDifal = p->findChild<QToolButton *>(QStringLiteral("SpB_ContaContabilDifal"));
    Txt_DescContaContabilDifal = p->findChild<tk::DBLabel *>(QStringLiteral("Txt_DescContaContabilDifal"));
    Edt_CodigoObjetoCustoDifal = p->findChild<tk::DBEdit *>(QStringLiteral("Edt_CodigoObjetoCustoDifal"));
    SpB_ObjetoCustoDifal = p->findChild<QToolButton *>(QStringLiteral("SpB_ObjetoCustoDifal"));
    Txt_DescricaoObjetoCustoDifal = p->findChild<tk::DBLabel *>(QStringLiteral("Txt_DescricaoObjetoCustoDifal"));
    // The name comes from the "lbl" prefix that linhaPesquisa puts before the edit's name, not
    // from a string given in this method.
    lblObjetoCustoDifal = p->findChild<QLabel *>(QStringLiteral("lblEdt_CodigoObjetoCustoDifal"));

    connect(Ckb_GerarTituloPagarDifal, &tk::DBCheckBox::onClick, this, tk::guarded([this] { Ckb_GerarTituloPagarDifalClick(); }));
    // Reacts to changed and not to a click, so the cost-object row follows the radio group's value
    // whichever way it was altered.
    connect(RdG_BuscaTipoImpostoDifal, &tk::DBRadioGroup::changed, this, tk::guarded([this] { RdG_BuscaTipoImpostoDifalClick(); }));
    connect(SpB_FornecedorDifal, &QToolButton::clicked, this, tk::guarded([this] { SpB_FornecedorDifalClick(); }));
    connect(SpB_ContaContabilDifal, &QToolButton::clicked, this, tk::guarded([this] { SpB_ContaContabilDifalClick(); }));
    connect(SpB_ObjetoCustoDifal, &QToolButton::clicked, this, tk::guarded([this] { SpB_ObjetoCustoDifalClick(); }));
    // The same exit methods are also called directly by the search buttons, so typed and picked
    // codes pass through one check.
    tela_.RegistraOnExit(Edt_CodigoFornecedorDifal, [this] { Edt_CodigoFornecedorDifalExit(); });
    tela_.RegistraOnExit(Edt_ContaContabilDifal, [this] { Edt_ContaContabilDifalExit(); });
    tela_.RegistraOnExit(Edt_CodigoObjetoCustoDifal, [this] { Edt_CodigoObjetoCustoDifalExit(); });
    // The filter turns F3 into a click on the matching button. eventFilter compares the watched
    // object with these three members.
    for (tk::DBEdit *e : {Edt_CodigoFornecedorDifal, Edt_ContaContabilDifal, Edt_CodigoObjetoCustoDifal}) {
        e->installEventFilter(this);
    }
}

// ---- lookup fields of "Devolução"

void AbaDevolucao::liga(const std::vector<CampoDevolucao> &instancias)
{
    // Ties each table entry to its real widgets. The pointers are used without a null check, so an
    // entry whose edit or button name does not exist on the screen would fail already here.
    for (const CampoDevolucao &c : instancias) {
        // The search covers the whole screen and not just this tab, so the names in the table must
        // be unique across all tabs of tela_.
        auto *edit = tela_.findChild<tk::DBEdit *>(c.edit);
        auto *b = tela_.findChild<QToolButton *>(c.botao);
        // Stores the entry beside its widgets. ligado hands out references into this vector, so
        // nothing may be added to it while pesquisa or verifica is running.
        ligados_.push_back({c, edit, b});
        // The handlers outlive the table passed in, which is local to montaDevolucao. They
        // therefore capture a copy of the name and look the entry up again when they run.
        const QString nome = c.edit;
        if (c.teclaF3) {
            edit->installEventFilter(this);
        }
        tela_.RegistraOnExit(edit, [this, nome] { verifica(nome); });
        connect(b, &QToolButton::clicked, this, tk::guarded([this, nome] { pesquisa(nome); }));
    }
}

// A linear search by edit name, enough for a table this short. An unknown name raises an error and
// does not return an empty entry, so callers can use the result directly.
const AbaDevolucao::Ligado &AbaDevolucao::ligado(const QString &edit) const
{
    for (const Ligado &l : ligados_) {
        if (l.campo.edit == edit) {
            return l;
        }
    }
    throw tk::DatabaseError(QStringLiteral("Campo de pesquisa '%1' não registrado").arg(edit));
}

// Serves the edits of both tabs. After the click the event goes on to the base class, which
// returns false, so the edit still receives the key.
bool AbaDevolucao::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QKeyEvent is valid only for key events; the
    // order of the two conditions matters.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F3) {
        return QObject::eventFilter(watched, event);
    }
    // F3 clicks the field's button, which does nothing while the button is disabled.
    if (watched == Edt_CodigoFornecedorDifal) {
        SpB_FornecedorDifal->click();
    } else if (watched == Edt_ContaContabilDifal) {
        SpB_ContaContabilDifal->click();
    } else if (watched == Edt_CodigoObjetoCustoDifal) {
        SpB_ObjetoCustoDifal->click();
    } else {
        // An edit of the return tab is found by its pointer. The loop stops at the first match,
        // since each edit has one entry.
        for (const Ligado &l : ligados_) {
            if (l.edit == watched) {
                l.botao->click();
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// Opens the search list for one field, writes the chosen code into its column and runs the same
// check as leaving the edit. The description and any stored key are then filled by verifica and
// not from the list.
void AbaDevolucao::pesquisa(const QString &edit)
{
    const Ligado &l = ligado(edit);
    // Fields with testaBotao do not search while their button is disabled, that is, while their
    // option is switched off or the field is locked.
    if (l.campo.testaBotao && !l.botao->isEnabled()) {
        return;
    }
    // The button takes no focus, so without this the focus would stay in whatever field the user
    // was in before.
    l.edit->setFocus();
    const tk::Variant codigo = F_PesquisaGlobal5->Open(l.campo.pesquisa(), 1, 2, 3, pgWordSearch, QString());
    // Null means nothing was chosen; the column and its description stay as they were.
    if (codigo.isNull()) {
        return;
    }
    tk::Field *coluna = linha()->fieldByName(l.campo.coluna);
    // Codes that may hold letters or leading zeros are kept as text, for example "30/60"; the
    // others are written as numbers.
    if (l.campo.codigoTexto) {
        coluna->setAsString(codigo.toString());
    } else {
        coluna->setAsFloat(codigo.toDouble());
    }
    // Called by hand because writing the column does not make the user leave the edit. verifica
    // reads the edit's text, so it counts on the edit already showing the value just written.
    verifica(edit);
}

// Warns, puts the focus back on the field and stops the running action. The callers have no return
// after it: in verifica the next statements write the result found, so this method must not come
// back to them.
void AbaDevolucao::recusa(tk::DBEdit *edit, const QString &mensagem)
{
    tk::messageDlg(mensagem, tk::MsgType::Warning, tk::MsgButtons::Ok);
    foca(edit);
    tk::abort();
}

// Goes from the representative's code to its ID_ENTIDADE and asks whether that entity is active. A
// missing entity is passed on as 0. The answer 0 shows the error and stops the action.
void AbaDevolucao::verificaEntidade(const tk::Variant &codigo)
{
    const tk::Variant entidade = BuscaValorCampo(QStringLiteral("KORVA_FIN.REPRESENTANTE"), QStringLiteral("ID_ENTIDADE"),
                                                 QStringLiteral("CODIGO_REPRESENTANTE"), codigo);
    if (EntidadeAtiva(entidade.isNull() ? 0.0 : entidade.toDouble()) == 0) {
        tk::messageDlg(QString::fromUtf8(kAgenteInativo), tk::MsgType::Error, tk::MsgButtons::Ok);
        tk::abort();
    }
}

// Runs when the edit is left and after a search. The field's forma decides how the code is looked
// up, what is written and whether a failure is reported; in every form the description column is
// filled from the database and not from the user.
void AbaDevolucao::verifica(const QString &edit)
{
    const Ligado &l = ligado(edit);
    const CampoDevolucao &c = l.campo;
    tk::Query *row = linha();
    tk::Field *desc = row->fieldByName(c.colunaDescricao);
    const QString texto = l.edit->text();

    switch (c.forma) {
    // The mild form: it looks the code up and shows what it finds. An unknown code gives a null
    // description, with no message and no abort.
    case FormaDevolucao::ALinha: {
        if (!editando()) {
            return;
        }
        const tk::Variant v = BuscaValorCampo(c.fonte, c.descricao, c.chave, tk::Variant(texto), c.condicao);
        desc->setValue(v.isNull() ? tk::Variant() : tk::Variant(v.toString()));
        return;
    }
    // An empty edit is accepted and clears the description. An unknown code warns, clears the
    // description and stops the action, without moving the focus to the edit.
    case FormaDevolucao::B: {
        if (texto.isEmpty()) {
            desc->clear();
            return;
        }
        const tk::Variant v = BuscaValorCampo(c.fonte, c.descricao, c.chave, tk::Variant(texto), c.condicao);
        if (v.isNull()) {
            tk::messageDlg(c.mensagem, tk::MsgType::Warning, tk::MsgButtons::Ok);
            desc->clear();
            tk::abort();
        }
        desc->setValue(v);
        if (c.entidade) {
            verificaEntidade(tk::Variant(texto));
        }
        return;
    }
    // Acts only on a row being edited. Unlike B, an unknown code is refused through recusa, which
    // also sends the user back to the field.
    case FormaDevolucao::H: {
        if (!editando()) {
            return;
        }
        if (texto.isEmpty()) {
            desc->clear();
            return;
        }
        const tk::Variant v = BuscaValorCampo(c.fonte, c.descricao, c.chave, tk::Variant(texto), c.condicao);
        if (v.isNull()) {
            // The description is cleared before recusa because nothing after that call runs;
            // otherwise the name of the previous code would stay beside the unknown one.
            desc->clear();
            recusa(l.edit, c.mensagem);
        }
        desc->setValue(v);
        if (c.entidade) {
            verificaEntidade(tk::Variant(texto));
        }
        return;
    }
    // The user types a code, but the row also keeps the sequential key of the title kind. Code,
    // key and description must agree, so key and description are written or cleared together.
    case FormaDevolucao::I: {
        if (!editando()) {
            return;
        }
        tk::Field *armazenada = row->fieldByName(c.colunaArmazenada);
        if (texto.isEmpty()) {
            desc->clear();
            armazenada->clear();
            return;
        }
        // Two values are needed from one row, the key and the description, while BuscaValorCampo
        // returns a single column.
        tk::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("SELECT c.sequencial_especie_titulo, c.descricao"),
                  QStringLiteral("  FROM KORVA_FIN.ESPECIE_TITULO c"),
                  QStringLiteral(" WHERE c.codigo_especie = :codigo_especie")});
        // Takes the code from the bound column as text, so codes with letters or leading zeros are
        // compared unchanged.
        q.paramByName(QStringLiteral("codigo_especie")).setAsString(row->fieldByName(c.coluna)->asString());
        q.open();
        if (q.isEmpty()) {
            desc->clear();
            armazenada->clear();
            recusa(l.edit, QStringLiteral("ATENÇÃO! Espécie Título não encontrada. Por favor verifique."));
        }
        armazenada->setValue(q.fieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"))->value());
        desc->setValue(q.fieldByName(QStringLiteral("DESCRICAO"))->value());
        return;
    }
    case FormaDevolucao::J: {
        if (!editando()) {
            return;
        }
        tk::Field *armazenada = row->fieldByName(c.colunaArmazenada);
        // Emptying the field clears all three columns, so no key is left behind for an account
        // that is no longer shown.
        if (texto.isEmpty()) {
            row->fieldByName(c.coluna)->clear();
            armazenada->clear();
            desc->clear();
            return;
        }
        tk::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("SELECT cc.codigo_conta_contabil, cc.descricao, cc.possui_centro_custo"),
                  QStringLiteral("  FROM korva_fis.conta_contabil cc"),
                  QStringLiteral(" WHERE cc.conta = :conta"),
                  QStringLiteral("   AND cc.ativa = 1"),
                  QStringLiteral("   AND ") + regraEmpresaConta(QStringLiteral("cc"), QStringLiteral(":empresa"))});
        q.paramByName(QStringLiteral("conta")).setAsString(texto);
        // The same company source as the search list in pesquisaContas, so an account offered
        // there is also accepted here. The DIFAL tab uses the company chosen on the screen
        // instead.
        q.paramByName(QStringLiteral("empresa")).setAsFloat(RetornaEmpresaAtual().toDouble());
        q.open();
        if (q.isEmpty()) {
            armazenada->clear();
            desc->clear();
            recusa(l.edit, QStringLiteral("ATENÇÃO! Conta Contabil não encontrada. Por favor verifique."));
        }
        armazenada->setValue(q.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"))->value());
        desc->setValue(q.fieldByName(QStringLiteral("DESCRICAO"))->value());
        // For the advance, the account decides about the cost object. An account without a cost
        // centre may have none, so code and description are cleared before the field's state is
        // set.
        if (c.adiantamento) {
            if (q.fieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO"))->asFloat() == 0) {
                row->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ADTO"))->clear();
                row->fieldByName(QStringLiteral("DESC_OBJTO_CUSTO_ADTO"))->clear();
            }
            AjustaObjetoCustoAdto(texto);
        }
        return;
    }
    }
}

// Decides whether the advance's cost object is filled in by the system, free for the user or not
// applicable, from the account's cost-centre flag and its number of linked cost objects. Writes
// happen only on a row being edited, while locking and unlocking the field is done in either case.
void AbaDevolucao::AjustaObjetoCustoAdto(const QString &conta)
{
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The inner HAVING COUNT(*) = 1 lets the subquery return a row only when exactly one cost
    // object is linked. With several links MAX would otherwise pick the highest code; as written,
    // the outer join then yields nulls. An account without a matching row in EMPENHO gives no
    // result at all.
    q.setSql({QStringLiteral("SELECT cc.possui_centro_custo,"),
              QStringLiteral("       (SELECT COUNT(*) FROM korva_fis.conta_contabil_objeto_custo x"),
              QStringLiteral("         WHERE x.codigo_conta_contabil = cc.codigo_conta_contabil) possui_objeto_custo,"),
              QStringLiteral("       oc.codigo_objeto_custo, oc.descricao"),
              QStringLiteral("  FROM korva_fis.conta_contabil cc"),
              QStringLiteral("  JOIN korva_ger.empenho em ON em.codigo_empenho = cc.conta"),
              QStringLiteral("  LEFT OUTER JOIN korva_ger.objeto_custo oc"),
              QStringLiteral("    ON oc.codigo_objeto_custo = (SELECT MAX(y.codigo_objeto_custo)"),
              QStringLiteral("                                   FROM korva_fis.conta_contabil_objeto_custo y"),
              QStringLiteral("                                  WHERE y.codigo_conta_contabil = cc.codigo_conta_contabil"),
              QStringLiteral("                                 HAVING COUNT(*) = 1)"),
              QStringLiteral(" WHERE cc.conta = :conta")});
    q.paramByName(QStringLiteral("conta")).setAsString(conta);
    q.open();
    tk::Query *row = linha();
    const bool achou = !q.isEmpty();
    // No row counts as no cost centre and no links, which leads to the last branch: field cleared
    // and locked.
    const double centro = achou ? q.fieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO"))->asFloat() : 0.0;
    const double vinculos = achou ? q.fieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO"))->asFloat() : 0.0;
    if (row->isEditing()) {
        // What goes in is the number of linked cost objects, for example 3, and not the yes/no
        // flag read into centro.
        row->fieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO_ADTO"))->setAsFloat(vinculos);
    }
    auto *edit = tela_.findChild<tk::DBEdit *>(QStringLiteral("edtObjetoCustoAdto"));
    auto *b = tela_.findChild<QToolButton *>(QStringLiteral("btnObjetoCustoAdto"));
    // Locks with read-only and not by disabling the edit, because the enabled state belongs to
    // HabilitaAdiantamento. The NoFocus policy takes it out of the tab order too. The button has
    // only its enabled state, which both methods set, so the later call decides.
    auto trava = [edit, b](bool travado) {
        b->setEnabled(!travado);
        edit->setReadOnly(travado);
        edit->setFocusPolicy(travado ? Qt::NoFocus : Qt::StrongFocus);
        pinta(edit, travado ? Fundo::Menu : Fundo::Janela);
    };
    // Exactly one linked cost object leaves no choice: it is filled in and locked. With flag 1 and
    // 1 link the field is fixed; with flag 1 and 0 or 4 links the next branch opens it; with flag
    // 0 it is emptied and locked.
    if (centro == 1 && vinculos == 1) {
        if (row->isEditing()) {
            row->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ADTO"))
                ->setValue(q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))->value());
            row->fieldByName(QStringLiteral("DESC_OBJTO_CUSTO_ADTO"))->setValue(q.fieldByName(QStringLiteral("DESCRICAO"))->value());
        }
        trava(true);
    } else if (centro != 0) {
        // The value already in the field is kept here; the user may change it.
        trava(false);
    } else {
        if (row->isEditing()) {
            row->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ADTO"))->clear();
            row->fieldByName(QStringLiteral("DESC_OBJTO_CUSTO_ADTO"))->clear();
        }
        trava(true);
    }
}

// ---- financial-return options

void AbaDevolucao::habilita(const QStringList &nomes, bool ligado, bool cinzaMenu)
{
    // Works through object names, so an option's edits and buttons can be listed without a member
    // for each. A name that is not found is skipped silently, which means a misspelt one shows up
    // only as a field that never changes state.
    for (const QString &nome : nomes) {
        auto *w = tela_.findChild<QWidget *>(nome);
        if (!w) {
            continue;
        }
        w->setEnabled(ligado);
        // Only edits get a background colour; buttons just change their enabled state. cinzaMenu
        // chooses which of the two greys a switched-off edit takes.
        if (qobject_cast<tk::DBEdit *>(w)) {
            pinta(w, ligado ? Fundo::Janela : (cinzaMenu ? Fundo::Menu : Fundo::Botao));
        }
    }
}

void AbaDevolucao::HabilitaTipoBaixa(bool ligado)
{
    habilita({QStringLiteral("edtTipoBaixa"), QStringLiteral("btnTipoBaixa")}, ligado, false);
}

// Covers the six lookup fields and the number of days, which has no button. The description labels
// are not in the list and keep their look.
void AbaDevolucao::HabilitaTituloReceber(bool ligado)
{
    habilita({QStringLiteral("edtEmpresaLocal"), QStringLiteral("btnEmpresaLocal"), QStringLiteral("edtMoeda"),
              QStringLiteral("btnMoeda"), QStringLiteral("edtContaContabil"), QStringLiteral("btnContaContabil"),
              QStringLiteral("edtEspecieCobrancaTit"), QStringLiteral("btnEspecieCobrancaTit"),
              QStringLiteral("edtEspecieTitulo"), QStringLiteral("btnEspecieTitulo"), QStringLiteral("edtAgenteTitulo"),
              QStringLiteral("btnAgenteTit"), QStringLiteral("edtDiasVencimento")},
             ligado, true);
}

// Includes the cost-object edit and button, whose state AjustaObjetoCustoAdto also sets. Calling
// this method afterwards overrides the button state and edit colour chosen there, though the
// edit's read-only setting remains.
void AbaDevolucao::HabilitaAdiantamento(bool ligado)
{
    habilita({QStringLiteral("edtEmpresaLocalAdto"), QStringLiteral("btnEmpresaLocalAdto"),
              QStringLiteral("edtEspecieTituloAdto"), QStringLiteral("btnEspecieTituloAdto"),
              QStringLiteral("edtTipoBaixaAdto"), QStringLiteral("btnTipoBaixaAdto"),
              QStringLiteral("edtContaContabilAdto"), QStringLiteral("btnContaContabilAdto"),
              QStringLiteral("edtObjetoCustoAdto"), QStringLiteral("btnObjetoCustoAdto")},
             ligado, false);
}

void AbaDevolucao::HabilitaOcorrencia(bool ligado)
{
    habilita({QStringLiteral("edtOcorrencia"), QStringLiteral("btnOcorrencia")}, ligado, false);
}

// Rebuilds the lists of both default boxes from the ticked options, then writes the two codes
// given. Callers must work out these codes beforehand, because the reload can remove the row a box
// is showing.
void AbaDevolucao::AtualizaDevolucaoFinanceiraDefault(const tk::Variant &suprimento, const tk::Variant &materiaPrima)
{
    // Clears the codes of the previous call first, so an option that has been unticked does not
    // stay in the list.
    LimpaClausulaIn(10);
    // These codes are the link to V.CODIGO in the list SQL, and opcao receives the same ones from
    // the click handlers. With "AB" and "OC" ticked, the list is limited to AB, OC and the SD
    // added below.
    const std::pair<tk::DBCheckBox *, const char *> opcoes[] = {{ckUtilizaAbatimentotTitulo, "AB"},
                                                                {chkGerarTituloReceber, "TR"},
                                                                {ckbGerarAdiantamentoDevolucao, "AD"},
                                                                {ckbGeraOcorrencia, "OC"}};
    for (const auto &[caixaOpcao, codigo] : opcoes) {
        if (caixaOpcao->isChecked()) {
            AdicionaClausulaIn(10, tk::Variant(QString::fromLatin1(codigo)));
        }
    }
    // Added whatever is ticked, so the filter has at least one code even when no option is on.
    AdicionaClausulaIn(10, tk::Variant(QStringLiteral("SD")));
    // Closing and opening runs the SQL again. It must come after the codes are written, since the
    // queries read them from the table at that point.
    Q_DevolucaoFinanceiraDefault->close();
    Q_DevolucaoFinanceiraDefault->open();
    Q_DevolucaoFinanceiraDefaultMP->close();
    Q_DevolucaoFinanceiraDefaultMP->open();

    // Without permission the boxes are shown but cannot be changed by the user; the defaults then
    // follow the ticked option, as worked out in opcao.
    const bool permite = ckbPermiteAlterarDevFinanceira->isChecked();
    for (tk::DBLookupComboBox *c : {cmbDevolucaoFinanceiraDefault, cmbDevolucaoFinanceiraDefaultMP}) {
        c->link().setReadOnly(!permite);
        pinta(c, permite ? Fundo::Janela : Fundo::Botao);
    }
    tk::Query *row = linha();
    // On a row that is only being viewed, the lists are refreshed but the stored codes are left
    // alone.
    if (row->isEditing()) {
        // The boxes show the row of the code they hold, when their list offers it.
        row->fieldByName(QStringLiteral("DEVOLUCAO_FINANCEIRA_DEFAULT"))
            ->setValue(suprimento.isNull() ? tk::Variant() : tk::Variant(suprimento.toString()));
        row->fieldByName(QStringLiteral("DEVOLUCAO_MT_PRIMA_DEFAULT"))
            ->setValue(materiaPrima.isNull() ? tk::Variant() : tk::Variant(materiaPrima.toString()));
    }
}

// Common handling for a click on one of the four options: works out the new default codes, reloads
// the lists and then switches the option's own fields. The permission box changes the rules: with
// it several options may be on together, without it only one.
void AbaDevolucao::opcao(tk::DBCheckBox *caixaOpcao, const QString &codigo, const QString &mensagem,
                         const std::function<void(bool)> &habilitaOpcao)
{
    // Only a record being edited is the user's choice: the boxes also report the row a
    // cancelled record leaves the screen on, which is no option ticked by anyone.
    if (!tela_.isVisible() || !editando()) {
        return;
    }
    const bool marcada = caixaOpcao->isChecked();
    // Returns the code a box currently holds as text, or null when it holds none. It must be read
    // before the lists are reloaded.
    auto mostrado = [](tk::DBLookupComboBox *c) {
        const tk::Variant chave = c->keyValue();
        return chave.isNull() ? tk::Variant() : tk::Variant(chave.toString());
    };
    tk::Variant suprimento;
    tk::Variant materiaPrima;
    // With permission the user's chosen defaults are kept, and a default is dropped only when it
    // names the option being unticked. Unticking "AB" while the boxes hold "AB" and "SD" gives
    // null and "SD".
    if (ckbPermiteAlterarDevFinanceira->isChecked()) {
        suprimento = mostrado(cmbDevolucaoFinanceiraDefault);
        materiaPrima = mostrado(cmbDevolucaoFinanceiraDefaultMP);
        if (!marcada && suprimento.toString() == codigo) {
            suprimento = tk::Variant();
        }
        if (!marcada && materiaPrima.toString() == codigo) {
            materiaPrima = tk::Variant();
        }
    } else {
        // Without permission an option can be ticked only when the other three are off. Unticking
        // needs no such test.
        if (marcada) {
            for (tk::DBCheckBox *outra :
                 {ckUtilizaAbatimentotTitulo, chkGerarTituloReceber, ckbGerarAdiantamentoDevolucao, ckbGeraOcorrencia}) {
                if (outra != caixaOpcao && outra->isChecked()) {
                    tk::messageDlg(mensagem, tk::MsgType::Error, tk::MsgButtons::Ok);
                    // Takes the tick back through the field, so the row and the box agree again.
                    // tk::abort then keeps the lists and the option's fields from being changed
                    // for the refused tick.
                    caixaOpcao->field()->setAsString(caixaOpcao->valueUnchecked());
                    tk::abort();
                }
            }
        }
        // A ticked option becomes the default for both supplies and raw material: ticking "TR"
        // writes "TR" to both. Unticking passes on the codes the boxes already hold.
        suprimento = marcada ? tk::Variant(codigo) : mostrado(cmbDevolucaoFinanceiraDefault);
        materiaPrima = marcada ? tk::Variant(codigo) : mostrado(cmbDevolucaoFinanceiraDefaultMP);
    }
    AtualizaDevolucaoFinanceiraDefault(suprimento, materiaPrima);
    habilitaOpcao(marcada);
}

// The code, the message and the enabling method are all that differs between the four option
// handlers; the rules themselves are in opcao.
void AbaDevolucao::ckUtilizaAbatimentotTituloClick()
{
    opcao(ckUtilizaAbatimentotTitulo, QStringLiteral("AB"),
          QStringLiteral("Para marcar Utiliza Abatimento de Título o parâmetro Gerar Título Receber precisa estar "
                         "desmarcado! Verifique!"),
          [this](bool on) { HabilitaTipoBaixa(on); });
}

void AbaDevolucao::chkGerarTituloReceberClick()
{
    opcao(chkGerarTituloReceber, QStringLiteral("TR"),
          QStringLiteral("Para marcar Gerar Título Receber o parâmetro Utiliza Abatimento de Título precisa estar "
                         "desmarcado! Verifique!"),
          [this](bool on) { HabilitaTituloReceber(on); });
}

void AbaDevolucao::ckbGerarAdiantamentoDevolucaoClick()
{
    opcao(ckbGerarAdiantamentoDevolucao, QStringLiteral("AD"),
          QStringLiteral("Para marcar Gerar Adiantamento as demais opções de Devolução Financeira precisam estar "
                         "desmarcadas! Verifique!"),
          [this](bool on) { HabilitaAdiantamento(on); });
}

void AbaDevolucao::ckbGeraOcorrenciaClick()
{
    opcao(ckbGeraOcorrencia, QStringLiteral("OC"),
          QStringLiteral("Para marcar Gerar Ocorrência as demais opções de Devolução Financeira precisam estar "
                         "desmarcadas! Verifique!"),
          [this](bool on) { HabilitaOcorrencia(on); });
}

// The visibility test keeps this from running while the screen is still being filled, when a
// change of the box is not a click by the user. The method it calls would overwrite three options.
void AbaDevolucao::ckbPermiteAlterarDevFinanceiraClick()
{
    if (tela_.isVisible()) {
        AplicaPermiteAlterarDevFinanceira();
    }
}

// Sets the options as a block when the permission changes: on ticks three of them, off clears the
// same three. GERAR_OCORRENCIA is not written and keeps its value. The fields of the three options
// are switched to match.
void AbaDevolucao::AplicaPermiteAlterarDevFinanceira()
{
    tk::Query *row = linha();
    if (!row->isEditing()) {
        return;
    }
    const bool permite = ckbPermiteAlterarDevFinanceira->isChecked();
    for (const char *coluna : {"GERA_ADIANTAMENTO_DEVOLUCAO", "ABATIMENTO_TITULO_DEVOLUCAO", "GERAR_TITULO_RECEBER"}) {
        row->fieldByName(QLatin1String(coluna))->setAsFloat(permite ? 1.0 : 0.0);
    }
    HabilitaAdiantamento(permite);
    HabilitaTituloReceber(permite);
    HabilitaTipoBaixa(permite);
    // Stays null when the permission is given, so both default columns are emptied and the user
    // picks them. Without permission it takes the code of the first ticked option.
    tk::Variant padrao;
    if (!permite) {
        const std::pair<tk::DBCheckBox *, const char *> opcoes[] = {{ckUtilizaAbatimentotTitulo, "AB"},
                                                                    {chkGerarTituloReceber, "TR"},
                                                                    {ckbGerarAdiantamentoDevolucao, "AD"},
                                                                    {ckbGeraOcorrencia, "OC"}};
        // The order is the priority: AB, TR, AD, OC. Because of the break only the first ticked
        // one counts, and with none ticked the default stays null.
        for (const auto &[caixaOpcao, codigo] : opcoes) {
            if (caixaOpcao->isChecked()) {
                padrao = tk::Variant(QString::fromLatin1(codigo));
                break;
            }
        }
    }
    AtualizaDevolucaoFinanceiraDefault(padrao, padrao);
}

// ---- DIFAL

void AbaDevolucao::HabilitaTituloPagarDifal(bool ligado)
{
    // Switches the DIFAL fields one by one. The group box stays enabled; its caption button is the
    // check box that drives this method.
    const Fundo c = ligado ? Fundo::Janela : Fundo::Botao;
    Edt_CodigoFornecedorDifal->setEnabled(ligado);
    pinta(Edt_CodigoFornecedorDifal, c);
    SpB_FornecedorDifal->setEnabled(ligado);
    Txt_RazaoSocialFornecedorDifal->setEnabled(ligado);
    Edt_ContaContabilDifal->setEnabled(ligado);
    pinta(Edt_ContaContabilDifal, c);
    SpB_ContaContabilDifal->setEnabled(ligado);
    Txt_DescContaContabilDifal->setEnabled(ligado);
    RdG_BuscaTipoImpostoDifal->setEnabled(ligado);
    // The cost-object row is switched only while "Nota Entrada", index 0, is selected. With the
    // other item it is hidden by RdG_BuscaTipoImpostoDifalClick.
    if (RdG_BuscaTipoImpostoDifal->itemIndex() == 0) {
        Edt_CodigoObjetoCustoDifal->setEnabled(ligado);
        pinta(Edt_CodigoObjetoCustoDifal, c);
        SpB_ObjetoCustoDifal->setEnabled(ligado);
        Txt_DescricaoObjetoCustoDifal->setEnabled(ligado);
    }
    Edt_PrefixoDocumentoDifal->setEnabled(ligado);
    pinta(Edt_PrefixoDocumentoDifal, c);
    SpEdt_DiaVencimentoDifal->setEnabled(ligado);
    RdG_FatorGeradorVencimento->setEnabled(ligado);
    CkB_VencimentoProximoMesDifal->setEnabled(ligado);
    CkB_AntecipaVencimentoDifal->setEnabled(ligado);
}

// Needs no editing test because it changes widget states and writes no field.
void AbaDevolucao::Ckb_GerarTituloPagarDifalClick()
{
    HabilitaTituloPagarDifal(Ckb_GerarTituloPagarDifal->isChecked());
}

// The cost object can be entered only with "Nota Entrada". Any other state of the radio group
// hides the whole row, caption included; the stored code is not cleared.
void AbaDevolucao::RdG_BuscaTipoImpostoDifalClick()
{
    const bool notaEntrada = RdG_BuscaTipoImpostoDifal->itemIndex() == 0;
    Edt_CodigoObjetoCustoDifal->setVisible(notaEntrada);
    SpB_ObjetoCustoDifal->setVisible(notaEntrada);
    Txt_DescricaoObjetoCustoDifal->setVisible(notaEntrada);
    if (lblObjetoCustoDifal) {
        lblObjetoCustoDifal->setVisible(notaEntrada);
    }
}

// Lets the user pick a supplier. The code goes into the bound column, and the name is then fetched
// by the exit check, so the list only has to return the code.
void AbaDevolucao::SpB_FornecedorDifalClick()
{
    Edt_CodigoFornecedorDifal->setFocus();
    const tk::Variant codigo = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT Razao_Social \"Razão Social\", Codigo_Fornecedor \"Código\" FROM KORVA_MAT.FORNECEDOR"),
        2, 1, 1, pgWordSearch, QString());
    if (codigo.isNull()) {
        return;
    }
    linha()->fieldByName(QStringLiteral("CODIGO_FORNECEDOR_DIFAL"))->setValue(codigo);
    // Run directly because the edit still has the focus, so its own exit has not happened yet.
    Edt_CodigoFornecedorDifalExit();
}

// Does nothing on a row that is not being edited. An unknown supplier clears the name and sends
// the user back to the field through recusa, so the last line is reached only with a row found.
void AbaDevolucao::Edt_CodigoFornecedorDifalExit()
{
    tk::Query *row = linha();
    if (!row->isEditing()) {
        return;
    }
    tk::Field *nome = row->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR_DIFAL"));
    if (Edt_CodigoFornecedorDifal->text().isEmpty()) {
        // Only the supplier's own name goes: the DIFAL account is a setting of its own, and
        // emptying its shown number here would leave it out of step with the stored key.
        nome->clear();
        return;
    }
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR")});
    q.paramByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .setAsFloat(row->fieldByName(QStringLiteral("CODIGO_FORNECEDOR_DIFAL"))->asFloat());
    q.open();
    if (q.isEmpty()) {
        nome->clear();
        recusa(Edt_CodigoFornecedorDifal, QStringLiteral("ATENÇÃO! Fornecedor não encontrado."));
    }
    nome->setValue(q.fieldByName(QStringLiteral("RAZAO_SOCIAL"))->value());
}

void AbaDevolucao::SpB_ContaContabilDifalClick()
{
    // Uses the company chosen on this screen, as does the exit check. The return tab's account
    // fields go by RetornaEmpresaAtual instead, so the two searches can offer different accounts.
    const QString empresa = QString::number(qint64(tela_.EmpresaEscolhida()));
    const tk::Variant conta = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT CC.DESCRICAO \"Descrição\", CC.CONTA \"Conta\" FROM KORVA_FIS.CONTA_CONTABIL CC "
                       "WHERE CC.ATIVA = 1 AND CC.VISIVEL_FINANCEIRO = 1 AND ")
            + regraEmpresaConta(QStringLiteral("CC"), empresa),
        2, 2, 1, pgWordSearch, QString());
    if (conta.isNull()) {
        return;
    }
    // Despite its name, this column receives the account number that the user sees, which is what
    // the list returns here.
    linha()->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL_DIFAL"))->setValue(conta);
    Edt_ContaContabilDifalExit();
}

// Checks the DIFAL account and keeps three columns in step: the shown number, the internal key and
// the description. It repeats the search's conditions for company and VISIVEL_FINANCEIRO.
void AbaDevolucao::Edt_ContaContabilDifalExit()
{
    tk::Query *row = linha();
    if (!row->isEditing()) {
        return;
    }
    // The names read the other way round from their content: CONTA_CONTABIL_DIFAL holds the
    // internal key, while CODIGO_CONTA_CONTABIL_DIFAL holds the number shown in the edit. Swapping
    // them would store a number where the key is expected.
    tk::Field *chave = row->fieldByName(QStringLiteral("CONTA_CONTABIL_DIFAL"));
    tk::Field *desc = row->fieldByName(QStringLiteral("DESC_CONTA_CONTABIL_DIFAL"));
    if (Edt_ContaContabilDifal->text().isEmpty()) {
        chave->clear();
        row->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL_DIFAL"))->clear();
        desc->clear();
        return;
    }
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // ATIVA is read as a column and not used as a filter. That way an inactive account can be told
    // apart from a missing one and gets its own message.
    q.setSql({QStringLiteral("SELECT cc.codigo_conta_contabil, cc.Ativa, cc.descricao"),
              QStringLiteral("  FROM korva_fis.conta_contabil cc"),
              QStringLiteral(" WHERE cc.conta = :conta"),
              QStringLiteral("   AND cc.visivel_financeiro = 1"),
              QStringLiteral("   AND ") + regraEmpresaConta(QStringLiteral("cc"), QStringLiteral(":empresa"))});
    q.paramByName(QStringLiteral("conta")).setAsString(Edt_ContaContabilDifal->text());
    q.paramByName(QStringLiteral("empresa")).setAsFloat(tela_.EmpresaEscolhida());
    q.open();
    if (q.isEmpty()) {
        chave->clear();
        desc->clear();
        recusa(Edt_ContaContabilDifal, QStringLiteral("ATENÇÃO! Conta Contabil não encontrada!"));
    }
    // Tested before anything is written, so the key and description of an inactive account do not
    // reach the row.
    if (q.fieldByName(QStringLiteral("ATIVA"))->asFloat() == 0) {
        recusa(Edt_ContaContabilDifal, QStringLiteral("ATENÇÃO! Conta Contábil Desativada!"));
    }
    chave->setValue(q.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"))->value());
    desc->setValue(q.fieldByName(QStringLiteral("DESCRICAO"))->value());
}

// The restriction of the DIFAL cost object to those linked to the DIFAL account: only with a
// unified chart of accounts, and only when that account has a cost centre and links.
QString AbaDevolucao::restricaoContaDifal() const
{
    // Returns a piece of SQL starting with " AND", or an empty text when no restriction applies,
    // so callers can append it to a WHERE clause in either case. It refers to the alias OC, which
    // the calling query must give to KORVA_GER.OBJETO_CUSTO.
    if (tela_.plano_contas_unificado != 1) {
        return {};
    }
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT CC.POSSUI_CENTRO_CUSTO, CC.CODIGO_CONTA_CONTABIL,"),
              QStringLiteral("       (SELECT COUNT(*) FROM korva_fis.conta_contabil_objeto_custo X"),
              QStringLiteral("         WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) VINCULOS"),
              QStringLiteral("  FROM KORVA_FIS.CONTA_CONTABIL CC"),
              QStringLiteral(" WHERE CC.ATIVA = 1 AND CC.VISIVEL_FINANCEIRO = 1"),
              QStringLiteral("   AND CC.CONTA = :conta"),
              QStringLiteral("   AND ") + regraEmpresaConta(QStringLiteral("CC"), QStringLiteral(":empresa"))});
    // This column holds the account number, which is why it is compared with CC.CONTA; the key
    // needed for the links comes back from the query.
    q.paramByName(QStringLiteral("conta")).setAsString(linha()->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL_DIFAL"))->asString());
    q.paramByName(QStringLiteral("empresa")).setAsFloat(tela_.EmpresaEscolhida());
    q.open();
    // isEmpty stands first so the fields are read only when there is a row. With a cost centre but
    // 0 links nothing is restricted; from 1 link on, only the linked cost objects are allowed.
    if (q.isEmpty() || q.fieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO"))->asFloat() != 1
        || q.fieldByName(QStringLiteral("VINCULOS"))->asFloat() < 1) {
        return {};
    }
    // A number read from the database, never typed text.
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM korva_fis.conta_contabil_objeto_custo CO"
                          " WHERE CO.CODIGO_CONTA_CONTABIL = %1 AND CO.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO)")
        .arg(qint64(q.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"))->asFloat()));
}

// Offers active cost objects, narrowed to those linked to the DIFAL account where
// restricaoContaDifal applies.
void AbaDevolucao::SpB_ObjetoCustoDifalClick()
{
    Edt_CodigoObjetoCustoDifal->setFocus();
    const tk::Variant codigo = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT OC.Descricao \"Descrição\", OC.Codigo_Objeto_Custo \"Código\" "
                       "FROM KORVA_GER.OBJETO_CUSTO OC WHERE OC.Ativo = 1")
            + restricaoContaDifal(),
        2, 1, 1, pgWordSearch, QString());
    if (codigo.isNull()) {
        return;
    }
    linha()->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_DIFAL"))->setValue(codigo);
    // The list was already restricted by the account, so the exit check below can leave that
    // condition out for this one call.
    tela_.ValidaObjetoCustoDaContaContabil = false;
    // The destructor puts the flag back on every way out, including when the exit check stops
    // through recusa. Without it a refused code would leave the account restriction off for codes
    // typed later. It sets true outright and does not restore an earlier value.
    struct Restaura {
        TF_Parametros_Materiais_Detalhe &tela;
        ~Restaura() { tela.ValidaObjetoCustoDaContaContabil = true; }
    } restaura{tela_};
    Edt_CodigoObjetoCustoDifalExit();
}

// Checks a typed or picked cost object and fills its description. Emptying the edit clears the
// description and asks the database nothing.
void AbaDevolucao::Edt_CodigoObjetoCustoDifalExit()
{
    tk::Query *row = linha();
    tk::Field *desc = row->fieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO_DIFAL"));
    if (Edt_CodigoObjetoCustoDifal->text().isEmpty()) {
        desc->clear();
        return;
    }
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The account restriction is part of the query for typed codes, so a cost object that exists
    // but is not linked to the account is reported as not found.
    q.setSql({QStringLiteral("SELECT OC.ATIVO, OC.DESCRICAO FROM KORVA_GER.OBJETO_CUSTO OC"),
              QStringLiteral(" WHERE OC.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO")
                  + (tela_.ValidaObjetoCustoDaContaContabil ? restricaoContaDifal() : QString())});
    q.paramByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))
        .setAsFloat(row->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_DIFAL"))->asFloat());
    q.open();
    if (q.isEmpty()) {
        desc->clear();
        recusa(Edt_CodigoObjetoCustoDifal, QStringLiteral("ATENÇÃO! Objeto de Custo não encontrado."));
    }
    // ATIVO is read and tested here, not filtered in the SQL, so that an inactive cost object gets
    // a message different from an unknown one.
    if (q.fieldByName(QStringLiteral("ATIVO"))->asFloat() == 0) {
        recusa(Edt_CodigoObjetoCustoDifal, QStringLiteral("Objeto de Custo não esta Ativo!!"));
    }
    desc->setValue(q.fieldByName(QStringLiteral("DESCRICAO"))->value());
}

}  // namespace parametros
