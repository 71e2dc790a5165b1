/*
 * Builds four tabs of the material parameters detail screen (general data, stock movement types,
 * average cost and "Alçada") and describes their code lookups as data. The constructor creates the
 * widgets, bound to the list screen's parameter row, and then hands the descriptors to the
 * screen's CamposPesquisa. A descriptor refers to its edit and button by object name, so the names
 * in CamposPesquisaGerais and in the montaX methods must stay equal. The numeric ranges are bound
 * to the separate configuration source instead of the parameter row. Click handlers lock or
 * release the dependent controls, and the average cost handler also runs as a step of the screen's
 * opening.
 */
#include "abas_gerais.h"

#include "abas_gerais_controles.h"
#include "abas_requisicoes.h"
#include "parametros_configuracao.h"
#include "parametros_detalhe.h"
#include "parametros_lista.h"

#include <toolkit/db/datasource.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uilayout.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace parametros {

using namespace controles;

namespace {

// Message shared by five of the movement rules; the referenced notes rule passes a text of its
// own. The static is built on the first call and lives until the program ends, so returning a
// reference is valid.
const QString &movimentoNaoInformado()
{
    static const QString texto = QStringLiteral("É necessário informar um tipo de movimentação!");
    return texto;
}

// Rule message for DBEdit10 and DBEdit12. Its wording spells out the pairs of regraDevolucaoSaida,
// 'D' and 'S', so a change to that rule needs a change here too.
const QString &devolucaoSaidaExigida()
{
    static const QString texto = QStringLiteral(
        "É necessário informar um tipo de movimentação que a \"Classificação\" seja \"Devolução\" e a \"Operação\" de \"Saída\" !");
    return texto;
}

// Counterpart for DBEdit11, whose rule asks for 'D' and 'E'.
const QString &devolucaoEntradaExigida()
{
    static const QString texto = QStringLiteral(
        "É necessário informar um tipo de movimentação que a \"Classificação\" seja \"Devolução\" e a \"Operação\" de \"Entrada\" !");
    return texto;
}

// One condition for both the search list and the check of a typed reason, so the two cannot drift
// apart: a reason with ATIVO = 0 is neither offered nor matched.
constexpr QLatin1StringView kMotivoCondicao("ATIVO = 1 AND TIPO = 'B'");

// The searches of movement types: code, description and the related species, with the
// species joined when a condition reads it.
std::function<QString(double)> pesquisaMovimento(const QString &condicao = QString(), bool especie = false)
{
    // The strings are captured by value because the returned function is kept in a descriptor and
    // runs long after this call ends. The numeric argument belongs to the common signature and is
    // ignored here.
    return [condicao, especie](double) {
        QString sql = QStringLiteral("SELECT tm.codigo_tipo_movimentacao \"Código\", tm.Descricao \"Descrição\", "
                                     "tm.especie_relacionada \"Espécie\" FROM korva_mat.tipo_movimentacao tm");
        // A condition that uses the alias es needs this join; without it the database rejects the
        // statement for an unknown alias.
        if (especie) {
            sql += QStringLiteral(" JOIN korva_mat.especie es ON es.codigo_especie = tm.codigo_especie");
        }
        // With no condition the list offers all movement types, as for DBEdit2, DBEdit3 and
        // DBEdit9.
        if (!condicao.isEmpty()) {
            sql += QStringLiteral(" WHERE ") + condicao;
        }
        return sql;
    };
}

// The statement a movement-type rule or a restricted existence reads the code with.
QStringList consultaMovimento(const QString &colunas, bool especie, const QString &restricao = QString())
{
    // The statement is kept as a list of lines, so the optional join and restriction can be added
    // in their places between the fixed ones.
    QStringList sql{QStringLiteral("SELECT ") + colunas, QStringLiteral("  FROM korva_mat.tipo_movimentacao tm")};
    if (especie) {
        sql << QStringLiteral("  JOIN korva_mat.especie es ON es.codigo_especie = tm.codigo_especie");
    }
    // The parameter has the same name as the key column; the code being checked has to be bound to
    // it before the statement is opened.
    sql << QStringLiteral(" WHERE tm.codigo_tipo_movimentacao = :codigo_tipo_movimentacao");
    // The restriction is appended without parentheses. It must stay a chain of AND terms, since an
    // OR inside it would bypass the test on the code and match other movement types.
    if (!restricao.isEmpty()) {
        sql << QStringLiteral("   AND ") + restricao;
    }
    return sql;
}

// Descriptor for a field that just shows the description of its code, read through source and key
// instead of a statement of its own. The two filters are independent: pesquisa narrows the search
// list, extra narrows the reading of a typed code. DBEdit21 passes operacao = 'S' for both.
CampoPesquisa descricaoMovimento(const char *edit, const char *coluna, const char *botao, const char *descricao,
                                 const QString &pesquisa = QString(), const QString &extra = QString())
{
    CampoPesquisa c;
    c.edit = QLatin1String(edit);
    c.coluna = QLatin1String(coluna);
    c.botao = QLatin1String(botao);
    c.pesquisa = pesquisaMovimento(pesquisa);
    c.forma = FormaSaida::A;
    c.fonte = QStringLiteral("KORVA_MAT.TIPO_MOVIMENTACAO");
    c.chave = QStringLiteral("codigo_tipo_movimentacao");
    // Without an extra condition the member keeps its default, so the reading depends on the key
    // alone.
    if (!extra.isEmpty()) {
        c.condicao = [extra](double) { return extra; };
    }
    // Each pair goes from a column of the source to a column of the parameter row, here from
    // Descricao to the description column shown beside the edit.
    c.preenche = {{QStringLiteral("Descricao"), QLatin1String(descricao)}};
    return c;
}

// Descriptor for a field whose movement type must have given column values. The consulta reads the
// row by code and regra lists column and expected value. There are two texts: mensagem for a code
// that gives no movement type, mensagemRegra for one that exists but breaks the rule. The same
// test is written again as SQL in pesquisa, so that the list offers just what the rule accepts.
CampoPesquisa regraMovimento(const char *edit, const char *coluna, const char *botao, const char *descricao,
                             const QString &pesquisa, bool especie, const QList<QPair<QString, QString>> &regra,
                             const QString &mensagem, const QString &mensagemRegra)
{
    CampoPesquisa c;
    c.edit = QLatin1String(edit);
    c.coluna = QLatin1String(coluna);
    c.botao = QLatin1String(botao);
    c.pesquisa = pesquisaMovimento(pesquisa, especie);
    c.forma = FormaSaida::C;
    // The selected columns must include those named in regra. Incide_valor_custo and
    // atribuir_valor_zero come from the species, so a rule that tests them has to pass especie as
    // true, which adds both the columns and the join.
    c.consulta = consultaMovimento(especie ? QStringLiteral("tm.Classificacao, tm.operacao, tm.Descricao, "
                                                            "es.Incide_valor_custo, es.atribuir_valor_zero")
                                           : QStringLiteral("tm.Classificacao, tm.operacao, tm.Descricao"),
                                   especie);
    c.regra = regra;
    c.preenche = {{QStringLiteral("Descricao"), QLatin1String(descricao)}};
    c.mensagem = mensagem;
    c.mensagemRegra = mensagemRegra;
    return c;
}

// Descriptor for a field where the restriction is part of the statement itself. A code that exists
// but fails the restriction returns no row, exactly like an unknown code, so one message has to
// cover both cases. With operacao = 'E', for example, a type whose operation is 'S' is simply not
// found.
CampoPesquisa existenciaMovimento(const char *edit, const char *coluna, const char *botao, const char *descricao,
                                  const QString &pesquisa, const QString &restricao, const QString &mensagem)
{
    CampoPesquisa c;
    c.edit = QLatin1String(edit);
    c.coluna = QLatin1String(coluna);
    c.botao = QLatin1String(botao);
    // The species is joined in the list and in the statement alike, so both conditions may use the
    // aliases tm and es.
    c.pesquisa = pesquisaMovimento(pesquisa, true);
    c.forma = FormaSaida::D;
    c.consulta = consultaMovimento(QStringLiteral("tm.Descricao"), true, restricao);
    c.preenche = {{QStringLiteral("Descricao"), QLatin1String(descricao)}};
    c.mensagem = mensagem;
    return c;
}

// Descriptor for the two workflow reasons, which differ in their columns, controls and message but
// share source, key and condition.
CampoPesquisa motivoWorkflow(const char *edit, const char *coluna, const char *botao, const char *descricao,
                             const QString &mensagem)
{
    CampoPesquisa c;
    c.edit = QLatin1String(edit);
    c.coluna = QLatin1String(coluna);
    c.botao = QLatin1String(botao);
    c.pesquisa = [](double) {
        return QStringLiteral("SELECT ID_MOTIVO_BLOQUEIO_MATERIAL \"Código\", DESCRICAO \"Descrição\" "
                              "FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL WHERE ") + kMotivoCondicao;
    };
    c.forma = FormaSaida::B;
    c.fonte = QStringLiteral("KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL");
    c.chave = QStringLiteral("ID_MOTIVO_BLOQUEIO_MATERIAL");
    c.condicao = [](double) { return kMotivoCondicao; };
    c.preenche = {{QStringLiteral("DESCRICAO"), QLatin1String(descricao)}};
    c.mensagem = mensagem;
    return c;
}

}  // namespace

// Returns the descriptors of the lookup fields, first those of the general tab and then the
// fifteen of the movement types tab. An entry here needs a visual field with the same edit, column
// and button names in montaGeral or in the table of montaTipoMovimentacao.
std::vector<CampoPesquisa> CamposPesquisaGerais()
{
    std::vector<CampoPesquisa> campos;

    // ---- "Geral"
    CampoPesquisa especie;
    especie.edit = QStringLiteral("DBEdit6");
    especie.coluna = QStringLiteral("CODIGO_ESPECIE");
    especie.botao = QStringLiteral("b_EspecieTitulo");
    especie.pesquisa = [](double) {
        return QStringLiteral("SELECT codigo_especie \"Código\", descricao \"Descrição\" FROM KORVA_FIN.ESPECIE_TITULO");
    };
    especie.forma = FormaSaida::F;
    especie.fonte = QStringLiteral("KORVA_FIN.ESPECIE_TITULO");
    especie.chave = QStringLiteral("codigo_especie");
    // Besides the description, the lookup brings the species' sequential key into the row. Code
    // and key must change together; writing CODIGO_ESPECIE by another path would leave
    // SEQUENCIAL_ESPECIE_DEFAULT pointing to the former species.
    especie.preenche = {{QStringLiteral("descricao"), QStringLiteral("DESCRICAO")},
                        {QStringLiteral("sequencial_especie_titulo"), QStringLiteral("SEQUENCIAL_ESPECIE_DEFAULT")}};
    campos.push_back(especie);

    CampoPesquisa layout;
    layout.edit = QStringLiteral("DBEdit18");
    layout.coluna = QStringLiteral("ID_LAYOUT_ETQ_MATERIAL");
    layout.botao = QStringLiteral("b_LayoutEtiquetaMaterial");
    layout.pesquisa = [](double) {
        return QStringLiteral("SELECT ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\" FROM KORVA_VEN.LAYOUT_EXP "
                              "WHERE ATIVO = 1");
    };
    layout.forma = FormaSaida::E;
    layout.fonte = QStringLiteral("KORVA_VEN.LAYOUT_EXP");
    layout.chave = QStringLiteral("ID_LAYOUT_EXP");
    // The target is not the row's DESCRICAO, because that column already holds the description of
    // the title species filled by DBEdit6.
    layout.preenche = {{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO_LAYOUT_EXP")}};
    campos.push_back(layout);

    campos.push_back(motivoWorkflow("edtMotivoInativarInclusao", "ID_MOTIVO_INATIVAR_INCLUSAO",
                                    "btnMotivoInativarInclusao", "DESC_MOTIVO_INATIVAR_INCLUSAO",
                                    QStringLiteral("Atenção! Motivo Bloqueio Inclusão não localizado. Por favor verifique!")));
    campos.push_back(motivoWorkflow("edtMotivoInativarAlteracao", "ID_MOTIVO_INATIVAR_ALTERACAO",
                                    "btnMotivoInativarAlteracao", "DESC_MOTIVO_INATIVAR_ALTERACAO",
                                    QStringLiteral("Atenção! Motivo Bloqueio Alteração não localizado. Por favor verifique!")));

    // ---- "Tipo Movimentação Estoque"
    const QString devolucaoSaida = QStringLiteral("Classificacao = 'D' and operacao = 'S'");
    // The SQL texts filter the search lists, while the pairs below apply the same test to a typed
    // code. A change to one needs the matching change in the other.
    const QString devolucaoEntrada = QStringLiteral("Classificacao = 'D' and operacao = 'E'");
    const QList<QPair<QString, QString>> regraDevolucaoSaida = {{QStringLiteral("Classificacao"), QStringLiteral("D")},
                                                               {QStringLiteral("Operacao"), QStringLiteral("S")}};
    const QList<QPair<QString, QString>> regraDevolucaoEntrada = {{QStringLiteral("Classificacao"), QStringLiteral("D")},
                                                                 {QStringLiteral("Operacao"), QStringLiteral("E")}};

    campos.push_back(descricaoMovimento("DBEdit2", "REQUISICAO_SAIDA", "b_Requisicao", "DESCRICAO_REQUISICAO"));
    campos.push_back(descricaoMovimento("DBEdit3", "APLICACAO_DIRETA", "b_Aplicacao", "DESCRICAO_APLICACAO"));
    campos.push_back(descricaoMovimento("DBEdit4", "ENTRADA_BALANCO", "b_Entrada", "DESCRICAO_ENTRADA",
                                        QStringLiteral("operacao = 'E'")));
    // The condition is given twice on purpose: the first narrows the list, the second the reading
    // of a typed code.
    campos.push_back(descricaoMovimento("DBEdit21", "SAIDA_BALANCO", "b_Saida", "DESCRICAO_SAIDA",
                                        QStringLiteral("operacao = 'S'"), QStringLiteral("operacao = 'S'")));
    campos.push_back(descricaoMovimento("DBEdit9", "DEVOLUCAO_ENTRADA", "b_Devolucao", "DESCRICAO_DEVOLUCAO"));
    // Returning goods that came in sends them out of stock, hence a return type ('D') with an exit
    // operation ('S').
    campos.push_back(regraMovimento("DBEdit10", "TIPO_MOV_DEVOLUCAO_ENTRADA", "b_dev_entrada", "DESCRICAO_DEVOL_ENTRADA",
                                    devolucaoSaida, false, regraDevolucaoSaida, movimentoNaoInformado(),
                                    devolucaoSaidaExigida()));
    // Cancelling that return brings the goods back into stock, so the operation turns to 'E' while
    // the classification stays 'D'.
    campos.push_back(regraMovimento("DBEdit11", "TIPO_MOV_CANCEL_DEVOL_ENTRADA", "b_CancDevEnt",
                                    "DESCRICAO_CANCEL_DEVOL_ENT", devolucaoEntrada, false, regraDevolucaoEntrada,
                                    movimentoNaoInformado(), devolucaoEntradaExigida()));
    // An outgoing return had brought goods in; cancelling it takes them out again, so the exit
    // rule applies once more.
    campos.push_back(regraMovimento("DBEdit12", "TIPO_MOV_CANCEL_DEVOL_SAIDA", "b_CancDevSai", "DESCRICAO_CANCEL_DEVOL_SAI",
                                    devolucaoSaida, false, regraDevolucaoSaida, movimentoNaoInformado(),
                                    devolucaoSaidaExigida()));
    campos.push_back(descricaoMovimento("DBEdit13", "TIPO_MOV_SAIDA_FATURAMENTO", "SpeedButton1",
                                        "DESCRICAO_SAIDA_FATURAMENTO", QStringLiteral("Classificacao = 'V' and operacao = 'S'")));
    // Four tests, held both as SQL and as pairs. A type with operation 'E', classification 'E' and
    // Incide_valor_custo 1 but atribuir_valor_zero 0 is missing from the list, and when typed it
    // fails the second pair and calls for the rule message.
    campos.push_back(regraMovimento(
        "edtAjusteEntrada", "TIPO_MOV_AJUSTE_ENTRADA", "btnAjusteEntrada", "DESCRICAO_AJUSTE_ENTRADA",
        QStringLiteral("es.incide_valor_custo = 1 and es.atribuir_valor_zero = 1 and tm.operacao = 'E' and "
                       "tm.classificacao = 'E'"),
        true,
        {{QStringLiteral("Incide_valor_custo"), QStringLiteral("1")},
         {QStringLiteral("atribuir_valor_zero"), QStringLiteral("1")},
         {QStringLiteral("Operacao"), QStringLiteral("E")},
         {QStringLiteral("classificacao"), QStringLiteral("E")}},
        movimentoNaoInformado(),
        QStringLiteral("É necessário informar um tipo de movimentação que na Espécie incida valor no custo, atribua "
                       "valor zero e a \"Operação\" seja de \"Entrada\" !")));
    // The exit adjustment requires a species that does not affect cost (0, where the entry
    // adjustment wants 1) and leaves atribuir_valor_zero untested.
    campos.push_back(regraMovimento(
        "edtAjusteSaida", "TIPO_MOV_AJUSTE_SAIDA", "btnAjsuteSaida", "DESCRICAO_AJUSTE_SAIDA",
        QStringLiteral("es.incide_valor_custo = 0 and tm.operacao = 'S' and tm.classificacao = 'S'"), true,
        {{QStringLiteral("Incide_valor_custo"), QStringLiteral("0")},
         {QStringLiteral("Operacao"), QStringLiteral("S")},
         {QStringLiteral("classificacao"), QStringLiteral("S")}},
        movimentoNaoInformado(),
        QStringLiteral("É necessário informar um tipo de movimentação que na Espécie não incida valor no custo e a "
                       "\"Operação\" seja de \"Saída\" !")));
    // Same tests as the entry adjustment except atribuir_valor_zero, so each type valid there is
    // valid here, but not the other way round.
    campos.push_back(regraMovimento(
        "edtNotasReferenciadas", "TIPO_MOV_NOTA_REFERENCIADA", "btnNotasReferenciadas", "DESC_TIPO_MOVIMENTO_REF",
        QStringLiteral("es.incide_valor_custo = 1  and tm.operacao = 'E' and tm.classificacao = 'E'"), true,
        {{QStringLiteral("Incide_valor_custo"), QStringLiteral("1")},
         {QStringLiteral("Operacao"), QStringLiteral("E")},
         {QStringLiteral("classificacao"), QStringLiteral("E")}},
        QStringLiteral("É necessário informar um tipo de movimentação para Notas Referenciadas!"),
        QStringLiteral("É necessário informar um tipo de movimentação que na Espécie incida valor no custo e a "
                       "\"Operação\" seja de \"Entrada\" !")));
    // The first condition goes to the search list and the second into the existence statement.
    // They are separate arguments, so both must be edited together.
    campos.push_back(existenciaMovimento(
        "DBEditRetMatREq", "TP_MOV_RETORNO_MATERIAL", "b_ret_mat", "DESC_TIPO_RETMAT", QStringLiteral("tm.operacao = 'E'"),
        QStringLiteral("tm.operacao = 'E'"),
        QStringLiteral("Tipo de movimentação informado para o Retorno dos materiais da requisição inválido! Por favor "
                       "verifique se o Tipo de Movimentação Informado é de Entrada!")));
    campos.push_back(existenciaMovimento(
        "DBEdtEntReqAlm", "TP_MOV_ENTRADA_ALMOX_DESTINO", "b_ent_req", "DESC_TIPO_ENT", QStringLiteral("tm.operacao = 'E'"),
        QStringLiteral("tm.operacao = 'E'"),
        QStringLiteral("Tipo de movimentação informado para a entrada dos materiais da requisição no almoxarifado de "
                       "destino inválido! Por favor verifique se o Tipo de Movimentação Informado é de Entrada!")));
    // One text for list and statement. ordem_servico and INFORMAR_ORDEM_SERVICO carry no alias, so
    // each name must exist in just one of the two joined tables; otherwise the database reports an
    // ambiguous column.
    const QString manutencao = QStringLiteral("tm.operacao = 'S' and ordem_servico = 'I' and INFORMAR_ORDEM_SERVICO = 1");
    CampoPesquisa ordemServico = existenciaMovimento(
        "edTipoManutencao", "TP_MOV_OS_MANUT_INDUSTRIAL", "btnTipoManutencao", "DESCRICAO_MV_MANUTENCAO", manutencao,
        manutencao,
        QStringLiteral("É Necessário Informar um Tipo de Movimentação que esteja marcado: \"Saída\", \"Manutenção "
                       "Industrial\" e \"Informar Ordem de Serviço\"!"));
    // No other descriptor in this list sets this flag, and the helper has no argument for it, so
    // the descriptor is held in a variable and completed before it is added.
    ordemServico.zeroLimpa = true;
    campos.push_back(ordemServico);
    return campos;
}

// Being a child of the detail screen, the object is deleted with it and needs no other owner. Both
// screens are kept as references, so they have to outlive it.
AbasGerais::AbasGerais(TF_Parametros_Materiais_Detalhe &tela, TF_Parametros_Materiais &lista)
    : QObject(&tela)
    , tela_(tela)
    , lista_(lista)
    , ds_(lista.DS_Parametros)
{
    setObjectName(QStringLiteral("AbasGerais"));
    // The four builders assign the member pointers used below, so they run before the lookups are
    // registered and the signals connected.
    montaGeral();
    montaTipoMovimentacao();
    montaCustoMedio();
    montaAlcada();
    tela.CamposPesquisa->adiciona(CamposPesquisaGerais());

    // The screen receives the port combo box itself, which montaGeral has created by now.
    tela.CampoPortaEtiquetas = DBComboBox1;
    connect(ckbUtilizaWorkflowProduto, &tk::DBCheckBox::onClick, this, tk::guarded([this] { ckbUtilizaWorkflowProdutoClick(); }));
    connect(cbControleFaixaNumAtiva, &tk::DBCheckBox::onClick, this, tk::guarded([this] { cbControleFaixaNumAtivaClick(); }));
    connect(DBCheckBox3, &tk::DBCheckBox::onClick, this, tk::guarded([this] { DBCheckBox3Click(); }));

    // This handler tests the edit state of the row instead of the screen's visibility, which lets
    // it run during opening and give the percentage its first state. If the row is not being
    // edited at that step, the call changes nothing.
    tela.AdicionaPassoAbertura(5, [this] { DBCheckBox3Click(); });
}

// Lays out the general tab as a grid of labels and controls, followed by the workflow reasons and
// the numeric ranges. Qt's default focus order follows the creation of the widgets, so moving a
// block also moves it in the tab sequence.
void AbasGerais::montaGeral()
{
    QWidget *p = tela_.tsGeral;
    auto *coluna = new QVBoxLayout(p);
    auto *grade = new QGridLayout;
    coluna->addLayout(grade);
    int linha = 0;

    DBComboBox1 = ligado(nomeado(new tk::DBComboBox(p), QStringLiteral("DBComboBox1")), ds_,
                         QStringLiteral("PORTA_IMPRESSAO_ETIQUETAS"));
    DBComboBox1->setItems({QStringLiteral("PRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("COM1"),
                           QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    DBComboBox1->setFixedWidth(100);
    // Besides the listed ports, one typed in (a third parallel port, a fifth serial one).
    DBComboBox1->setTypingAllowed(true);
    // The label uses the current line and the control then advances it. The increment belongs to
    // the last widget of a line; put on the label, it would push the control one line down.
    grade->addWidget(legenda(p, QStringLiteral("lblPortaImpressao"), QStringLiteral("Porta Impressão Etiquetas")), linha, 0);
    grade->addWidget(DBComboBox1, linha++, 1, Qt::AlignLeft);

    const CampoVisual layout = campoPesquisa(p, ds_, QStringLiteral("DBEdit18"), QStringLiteral("ID_LAYOUT_ETQ_MATERIAL"),
                                             QStringLiteral("b_LayoutEtiquetaMaterial"), QStringLiteral("DESCRICAO_LAYOUT_EXP"));
    // Just the edit is kept in a member; the search button and the description are reached through
    // their object names.
    DBEdit18 = layout.edit;
    poeNaGrade(grade, linha++, legenda(p, QStringLiteral("lblLayoutEtiqueta"), QStringLiteral("Layout Etiqueta Material")),
               layout);

    dtePeriodoConsumoInicial = ligado(nomeado(new tk::DBDateEdit(p), QStringLiteral("dtePeriodoConsumoInicial")), ds_,
                                      QStringLiteral("PERIODO_CONSUMO_INICIAL"));
    dtePeriodoConsumoFinal = ligado(nomeado(new tk::DBDateEdit(p), QStringLiteral("dtePeriodoConsumoFinal")), ds_,
                                    QStringLiteral("PERIODO_CONSUMO_FINAL"));
    // Both dates share one grid cell through a nested layout, and the stretch at its end keeps
    // them together on the left.
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtePeriodoConsumoInicial);
    periodo->addWidget(dtePeriodoConsumoFinal);
    periodo->addStretch(1);
    grade->addWidget(legenda(p, QStringLiteral("lblPeriodoConsumo"), QStringLiteral("Período Consumo Compra")), linha, 0);
    grade->addLayout(periodo, linha++, 1);

    DBEdit1 = edicao(p, ds_, QStringLiteral("DBEdit1"), QStringLiteral("COMPLEMENTO_TITULO"));
    grade->addWidget(legenda(p, QStringLiteral("lblComplementoTitulo"), QStringLiteral("Complemento Título")), linha, 0);
    grade->addWidget(DBEdit1, linha++, 1);

    const CampoVisual especie = campoPesquisa(p, ds_, QStringLiteral("DBEdit6"), QStringLiteral("CODIGO_ESPECIE"),
                                              QStringLiteral("b_EspecieTitulo"), QStringLiteral("DESCRICAO"));
    DBEdit6 = especie.edit;
    poeNaGrade(grade, linha++, legenda(p, QStringLiteral("lblEspecieTitulo"), QStringLiteral("Espécie Título")), especie);

    DBCheckBox1 = caixa(p, ds_, QStringLiteral("DBCheckBox1"), QStringLiteral("Imprime Etiqueta Código de Barras"),
                        QStringLiteral("IMPRIME_ETIQUETA_COD_BARRA"));
    DBCheckBox2 = caixa(p, ds_, QStringLiteral("DBCheckBox2"), QStringLiteral("Isenta IPI"), QStringLiteral("ISENTA_IPI"));
    DBCheckBox7 = caixa(p, ds_, QStringLiteral("DBCheckBox7"), QStringLiteral("Utiliza Devolução  Funcionário (Requisições)."),
                        QStringLiteral("UTILIZA_DEVOLUCAO_FUNCIONARIO"));
    grade->addWidget(DBCheckBox1, linha++, 1);
    grade->addWidget(DBCheckBox2, linha++, 1);
    grade->addWidget(DBCheckBox7, linha++, 1);

    dteDataInicioTransferencias = ligado(nomeado(new tk::DBDateEdit(p), QStringLiteral("dteDataInicioTransferencias")), ds_,
                                         QStringLiteral("DATA_INICIO_TRANSFERENCIAS"));
    grade->addWidget(legenda(p, QStringLiteral("lblDataInicioTransferencias"), QStringLiteral("Data Início Transferências")),
                     linha, 0);
    grade->addWidget(dteDataInicioTransferencias, linha++, 1, Qt::AlignLeft);

    dbc_ValidarValorCombinado = caixa(p, ds_, QStringLiteral("dbc_ValidarValorCombinado"),
                                      QStringLiteral("Validar Valor Combinado CTe na Nota de Entrada"),
                                      QStringLiteral("VALIDAR_VALOR_COMBINADO"));
    grade->addWidget(dbc_ValidarValorCombinado, linha++, 1);

    // The workflow box lies on the reasons group's top edge, as its caption.
    ckbUtilizaWorkflowProduto = caixa(p, ds_, QStringLiteral("ckbUtilizaWorkflowProduto"),
                                      QStringLiteral("Utiliza Workflow para Produtos"), QStringLiteral("UTILIZA_WORKFLOW_PRODUTOS"));
    gbMotivosWorkflow = nomeado(new QGroupBox(p), QStringLiteral("gbMotivosWorkflow"));
    auto *motivos = new QGridLayout(gbMotivosWorkflow);
    const CampoVisual inclusao = campoPesquisa(gbMotivosWorkflow, ds_, QStringLiteral("edtMotivoInativarInclusao"),
                                               QStringLiteral("ID_MOTIVO_INATIVAR_INCLUSAO"),
                                               QStringLiteral("btnMotivoInativarInclusao"),
                                               QStringLiteral("DESC_MOTIVO_INATIVAR_INCLUSAO"));
    const CampoVisual alteracao = campoPesquisa(gbMotivosWorkflow, ds_, QStringLiteral("edtMotivoInativarAlteracao"),
                                                QStringLiteral("ID_MOTIVO_INATIVAR_ALTERACAO"),
                                                QStringLiteral("btnMotivoInativarAlteracao"),
                                                QStringLiteral("DESC_MOTIVO_INATIVAR_ALTERACAO"));
    // Edits and buttons are both kept here, unlike in the fields above, because
    // ckbUtilizaWorkflowProdutoClick has to lock the former and disable the latter.
    edtMotivoInativarInclusao = inclusao.edit;
    btnMotivoInativarInclusao = inclusao.botao;
    edtMotivoInativarAlteracao = alteracao.edit;
    btnMotivoInativarAlteracao = alteracao.botao;
    poeNaGrade(motivos, 0,
               legenda(gbMotivosWorkflow, QStringLiteral("lblMotivoInclusao"), QStringLiteral("Motivo Bloqueio Inclusão")),
               inclusao);
    poeNaGrade(motivos, 1,
               legenda(gbMotivosWorkflow, QStringLiteral("lblMotivoAlteracao"), QStringLiteral("Motivo Bloqueio Alteração")),
               alteracao);
    // The check box was created on the page and is added to no layout here, so this call is what
    // ties it to the group.
    tk::setCaptionButton(gbMotivosWorkflow, ckbUtilizaWorkflowProduto);
    coluna->addWidget(gbMotivosWorkflow);
    // The workflow box comes after the reasons in the focus order, as on the original.
    QWidget::setTabOrder(edtMotivoInativarAlteracao, ckbUtilizaWorkflowProduto);

    // montaFaixas creates the group but does not place it, so it must run before the group is
    // added to the column.
    montaFaixas(p);
    coluna->addWidget(gbControleFaixaNum);
    coluna->addStretch(1);
}

// Builds the number ranges for supplies, products and services with the box that activates them.
// These fields belong to the configuration record, not to the parameter row, so editing the
// parameter row does not cover them.
void AbasGerais::montaFaixas(QWidget *pai)
{
    tk::DataSource *config = ConfiguracaoKorva::daTela(tela_).dsCONFIG_KORVA;
    gbControleFaixaNum = nomeado(
        new QGroupBox(QStringLiteral(" Controle de Faixas Numéricas para Código de Suprimentos, Produtos e Serviços "), pai),
        QStringLiteral("gbControleFaixaNum"));
    auto *grade = new QGridLayout(gbControleFaixaNum);
    // Creates one range line and returns its two edits. The column names come from the last
    // argument: SUPRIMENTO gives FAIXA_NUMERICA_SUPRIMENTO_INI and FAIXA_NUMERICA_SUPRIMENTO_FIM.
    // Capturing by reference is fine because the lambda is used just within this method.
    auto faixa = [&](int linha, const QString &rotulo, const QString &nomeIni, const QString &nomeFim, const QString &coluna) {
        auto *ini = ligado(nomeado(new tk::DBEdit(gbControleFaixaNum), nomeIni), config,
                           QStringLiteral("FAIXA_NUMERICA_%1_INI").arg(coluna));
        auto *fim = ligado(nomeado(new tk::DBEdit(gbControleFaixaNum), nomeFim), config,
                           QStringLiteral("FAIXA_NUMERICA_%1_FIM").arg(coluna));
        // Nine digits reach at most 999999999, which still fits a signed 32-bit integer.
        ini->setMaxLength(9);
        fim->setMaxLength(9);
        // Label names derive from the first edit's name, giving lbledtSupIni for the caption and
        // lblAedtSupIni for the "a" between the limits, so they stay distinct across the lines.
        grade->addWidget(legenda(gbControleFaixaNum, QStringLiteral("lbl") + nomeIni, rotulo), linha, 0);
        grade->addWidget(ini, linha, 1);
        grade->addWidget(legenda(gbControleFaixaNum, QStringLiteral("lblA") + nomeIni, QStringLiteral("a")), linha, 2);
        grade->addWidget(fim, linha, 3);
        return std::pair{ini, fim};
    };
    // The returned pair is unpacked straight into the two members, first limit first, which
    // cbControleFaixaNumAtivaClick uses later.
    std::tie(edtSupIni, edtSupFim) = faixa(0, QStringLiteral("Suprimentos"), QStringLiteral("edtSupIni"),
                                           QStringLiteral("edtSupFim"), QStringLiteral("SUPRIMENTO"));
    std::tie(edtProdIni, edtProdFim) = faixa(1, QStringLiteral("Produtos"), QStringLiteral("edtProdIni"),
                                             QStringLiteral("edtProdFim"), QStringLiteral("PRODUTO"));
    std::tie(edtServIni, edtServFim) = faixa(2, QStringLiteral("Serviços"), QStringLiteral("edtServIni"),
                                             QStringLiteral("edtServFim"), QStringLiteral("SERVICO"));
    cbControleFaixaNumAtiva = caixa(gbControleFaixaNum, config, QStringLiteral("cbControleFaixaNumAtiva"),
                                    QStringLiteral("Ativar"), QStringLiteral("FAIXA_NUMERICA_ATIVAR"));
    grade->addWidget(cbControleFaixaNumAtiva, 3, 1);
    // The empty fifth column takes the spare width, so the limits stay close to their labels.
    grade->setColumnStretch(4, 1);
}

// Builds the tab from a table of sixteen lines: fifteen lookup fields, each with its descriptor in
// CamposPesquisaGerais, and one plain number.
void AbasGerais::montaTipoMovimentacao()
{
    QWidget *p = tela_.tsTipoMovimentacao;
    auto *coluna = new QVBoxLayout(p);
    auto *grade = new QGridLayout;
    coluna->addLayout(grade);
    coluna->addStretch(1);

    // A null botao marks a line without a lookup, and its descricao is then not read. Captions
    // hold accented letters and are decoded as UTF-8, while the object and column names are plain
    // ASCII and go through Latin-1.
    struct Linha {
        const char *rotulo;
        const char *caption;
        const char *edit;
        const char *coluna;
        const char *botao;
        const char *descricao;
    };
    // In focus order; "Dias Futuros Estoque" (a plain number) sits among them.
    const Linha linhas[] = {
        {"lblRequisicao", "Requisição", "DBEdit2", "REQUISICAO_SAIDA", "b_Requisicao", "DESCRICAO_REQUISICAO"},
        {"lblAplicacao", "Aplicação Direta", "DBEdit3", "APLICACAO_DIRETA", "b_Aplicacao", "DESCRICAO_APLICACAO"},
        {"lblEntradaBalanco", "Entrada Balanço", "DBEdit4", "ENTRADA_BALANCO", "b_Entrada", "DESCRICAO_ENTRADA"},
        {"lblSaidaBalanco", "Saída Balanço", "DBEdit21", "SAIDA_BALANCO", "b_Saida", "DESCRICAO_SAIDA"},
        {"lblDevolucaoRequisicao", "Devolução Requisição", "DBEdit9", "DEVOLUCAO_ENTRADA", "b_Devolucao",
         "DESCRICAO_DEVOLUCAO"},
        {"lblDiasFuturos", "Dias Futuros Estoque", "DBEdit7", "DIAS_FUTUROS_ESTOQUE", nullptr, nullptr},
        {"lblDevolucaoNotaEntrada", "Devolução Nota Entrada", "DBEdit10", "TIPO_MOV_DEVOLUCAO_ENTRADA", "b_dev_entrada",
         "DESCRICAO_DEVOL_ENTRADA"},
        {"lblCancelDevEntrada", "Cancelamento Dev. N. Entrada", "DBEdit11", "TIPO_MOV_CANCEL_DEVOL_ENTRADA",
         "b_CancDevEnt", "DESCRICAO_CANCEL_DEVOL_ENT"},
        {"lblCancelDevSaida", "Cancelamento Dev. N. Saída", "DBEdit12", "TIPO_MOV_CANCEL_DEVOL_SAIDA", "b_CancDevSai",
         "DESCRICAO_CANCEL_DEVOL_SAI"},
        {"lblBaixaFaturamento", "Baixa automática Faturamento", "DBEdit13", "TIPO_MOV_SAIDA_FATURAMENTO", "SpeedButton1",
         "DESCRICAO_SAIDA_FATURAMENTO"},
        {"lblAjusteEntrada", "Ajuste Entrada (Recepção Física)", "edtAjusteEntrada", "TIPO_MOV_AJUSTE_ENTRADA",
         "btnAjusteEntrada", "DESCRICAO_AJUSTE_ENTRADA"},
        {"lblAjusteSaida", "Ajuste Saída (Recepção Física)", "edtAjusteSaida", "TIPO_MOV_AJUSTE_SAIDA", "btnAjsuteSaida",
         "DESCRICAO_AJUSTE_SAIDA"},
        {"lblNotasReferenciadas", "Notas Referenciadas", "edtNotasReferenciadas", "TIPO_MOV_NOTA_REFERENCIADA",
         "btnNotasReferenciadas", "DESC_TIPO_MOVIMENTO_REF"},
        {"lblRetornoMaterial", "Retorno de Material Requisição", "DBEditRetMatREq", "TP_MOV_RETORNO_MATERIAL", "b_ret_mat",
         "DESC_TIPO_RETMAT"},
        {"lblEntradaRequisicao", "Entrada Requisição Almoxarifado", "DBEdtEntReqAlm", "TP_MOV_ENTRADA_ALMOX_DESTINO",
         "b_ent_req", "DESC_TIPO_ENT"},
        {"lblOrdemServico", "Ordem Serviço (Manut. Industrial)", "edTipoManutencao", "TP_MOV_OS_MANUT_INDUSTRIAL",
         "btnTipoManutencao", "DESCRICAO_MV_MANUTENCAO"},
    };
    int n = 0;
    for (const Linha &l : linhas) {
        QLabel *rotulo = legenda(p, QLatin1String(l.rotulo), QString::fromUtf8(l.caption));
        // The plain line is stored in DBEdit7 whatever its edit name, so a second line without a
        // button would overwrite that pointer.
        if (!l.botao) {
            DBEdit7 = edicao(p, ds_, QLatin1String(l.edit), QLatin1String(l.coluna));
            DBEdit7->setFixedWidth(70);
            grade->addWidget(rotulo, n, 0);
            grade->addWidget(DBEdit7, n++, 1, Qt::AlignLeft);
            continue;
        }
        // These edits are not kept in members, since no handler here touches them; the descriptors
        // find their way to them by name.
        const CampoVisual campo = campoPesquisa(p, ds_, QLatin1String(l.edit), QLatin1String(l.coluna),
                                                QLatin1String(l.botao), QLatin1String(l.descricao));
        poeNaGrade(grade, n++, rotulo, campo);
    }
}

// Builds the discount group with its check box as caption. The edit's enabled state is not decided
// here but by DBCheckBox3Click, first called in the opening step.
void AbasGerais::montaCustoMedio()
{
    QWidget *p = tela_.tsCustoMedio;
    auto *coluna = new QVBoxLayout(p);
    DBCheckBox3 = caixa(p, ds_, QStringLiteral("DBCheckBox3"), QStringLiteral("Desconto Produtos com Substituição PIS/COFINS"),
                        QStringLiteral("DESCONTO_AUTOMATICO_CUSTO"));
    gbDescontoCusto = nomeado(new QGroupBox(p), QStringLiteral("gbDescontoCusto"));
    auto *grupo = new QHBoxLayout(gbDescontoCusto);
    // Bound to the same column that DBCheckBox3Click sets to zero when the box is cleared.
    DBEdit5 = ligado(nomeado(new tk::DBNumericEdit(gbDescontoCusto), QStringLiteral("DBEdit5")), ds_,
                     QStringLiteral("PERCENTUAL_DESCONTO_CUSTO"));
    DBEdit5->setFixedWidth(80);
    grupo->addWidget(legenda(gbDescontoCusto, QStringLiteral("lblPercentual"), QStringLiteral("Percentual")));
    grupo->addWidget(DBEdit5);
    grupo->addStretch(1);
    tk::setCaptionButton(gbDescontoCusto, DBCheckBox3);
    coluna->addWidget(gbDescontoCusto);
    coluna->addStretch(1);
}

// A single bound check box with no dependent controls, hence no handler.
void AbasGerais::montaAlcada()
{
    QWidget *p = tela_.tsAlcada;
    auto *coluna = new QVBoxLayout(p);
    DBCheckBox4 = caixa(p, ds_, QStringLiteral("DBCheckBox4"), QStringLiteral("Utiliza Alçada Mínimo"),
                        QStringLiteral("UTILIZA_ALCADA_MINIMO"));
    coluna->addWidget(DBCheckBox4);
    coluna->addStretch(1);
}

// Applies the workflow box to the two blocking reasons. Unticking also erases them from the row,
// and ticking again does not bring them back: it just releases empty fields.
void AbasGerais::ckbUtilizaWorkflowProdutoClick()
{
    // A click signalled while the screen is hidden changes neither the controls nor the row.
    if (!tela_.isVisible()) {
        return;
    }
    const bool marcado = ckbUtilizaWorkflowProduto->isChecked();
    // The edits become read-only, while the buttons are disabled so that a click on them cannot
    // start a search.
    edtMotivoInativarInclusao->setReadOnly(!marcado);
    edtMotivoInativarAlteracao->setReadOnly(!marcado);
    btnMotivoInativarInclusao->setEnabled(marcado);
    btnMotivoInativarAlteracao->setEnabled(marcado);
    if (marcado) {
        return;
    }
    tk::Query *row = lista_.Q_Parametros;
    // Fields can be written only while the row is in edit state; otherwise just the controls
    // change.
    if (row->isEditing()) {
        // Codes and descriptions are cleared together. Clearing the codes alone would leave the
        // text of a reason beside an empty code.
        for (const char *coluna : {"ID_MOTIVO_INATIVAR_INCLUSAO", "ID_MOTIVO_INATIVAR_ALTERACAO",
                                   "DESC_MOTIVO_INATIVAR_INCLUSAO", "DESC_MOTIVO_INATIVAR_ALTERACAO"}) {
            row->fieldByName(QLatin1String(coluna))->clear();
        }
    }
}

// Locks or releases the six range limits. Unlike the workflow handler it erases nothing, so the
// limits survive switching the control off and on.
void AbasGerais::cbControleFaixaNumAtivaClick()
{
    if (!tela_.isVisible()) {
        return;
    }
    const bool ativa = cbControleFaixaNumAtiva->isChecked();
    for (tk::DBEdit *e : {edtSupIni, edtSupFim, edtProdIni, edtProdFim, edtServIni, edtServFim}) {
        e->setReadOnly(!ativa);
    }
}

// Ties the discount percentage to its check box. With 12.5 stored, unticking disables the edit and
// writes 0; ticking again enables it with 0, not 12.5. Since the opening step calls it too,
// opening an editable row with the box unticked also writes 0.
void AbasGerais::DBCheckBox3Click()
{
    tk::Query *row = lista_.Q_Parametros;
    // This test covers the controls as well as the row: outside edit state the edit keeps its
    // enabled state and colour.
    if (!row->isEditing()) {
        return;
    }
    if (DBCheckBox3->isChecked()) {
        DBEdit5->setEnabled(true);
        // The background is set by hand next to each setEnabled call, so both must change together
        // for the colour to tell the state.
        pinta(DBEdit5, Fundo::Janela);
        return;
    }
    DBEdit5->setEnabled(false);
    pinta(DBEdit5, Fundo::Menu);
    // Zero is stored instead of an empty value, in contrast to the workflow reasons, which are
    // cleared.
    row->fieldByName(QStringLiteral("PERCENTUAL_DESCONTO_CUSTO"))->setAsFloat(0);
}

// Entry point that attaches both sets of tabs to a detail screen. The screen's parent must be the
// list screen, because its parameter row feeds the bound controls.
void MontaAbasGeraisRequisicoes(TF_Parametros_Materiais_Detalhe &tela)
{
    auto *lista = qobject_cast<TF_Parametros_Materiais *>(tela.parent());
    // Q_ASSERT vanishes from builds with QT_NO_DEBUG, so the caller has to guarantee the parent's
    // type before the pointer is dereferenced below.
    Q_ASSERT(lista);
    // The pointer is not kept because the object makes itself a child of the detail screen, which
    // deletes it.
    new AbasGerais(tela, *lista);
    new AbasRequisicoes(tela, *lista);
}

}  // namespace parametros
