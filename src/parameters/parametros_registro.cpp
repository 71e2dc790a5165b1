/*
 * Sets up the parameter query and supplies what a new row starts with. configuraParametros comes
 * first, before the query opens, and formatosExibicao after each open. The default-value functions
 * write straight into the current row, which must be in insert or edit state. A caller can run
 * them all through inicializaNovoRegistro or, like the list screen, one by one to add a step of
 * its own.
 */
#include "parametros_registro.h"

#include "parametros_sql.h"

#include <data/dataroutines.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>

#include <utility>
#include <variant>

namespace parametros {

namespace {

// Settings with a value of their own in a new row; every other column starts null. Plain
// numbers and texts rather than tk::Variant, which holds a QString and so is never a constant.
constexpr std::pair<const char *, std::variant<double, const char *>> kPadroes[] = {
    {"IMPRIME_ETIQUETA_COD_BARRA", 0.0},
    {"ISENTA_IPI", 0.0},
    {"UTILIZA_DEVOLUCAO_FUNCIONARIO", 0.0},
    {"UTILIZA_WORKFLOW_PRODUTOS", 0.0},
    {"DESCONTO_AUTOMATICO_CUSTO", 0.0},
    {"PERCENTUAL_DESCONTO_CUSTO", 0.0},
    {"UTILIZA_ALCADA_MINIMO", 0.0},
    {"UTILIZA_LEITURA_CRACHA", 0.0},
    {"IMPRIME_VALE_FUNCIONARIO", 0.0},
    {"GERA_RESERVA_PREVENTIVA", 0.0},
    {"DIAS_EXECUCAO_RESERVA", 0.0},
    {"CODIGO_BARRAS_SAIDA_MATERIAL", 0.0},
    {"BLOQUEAR_REQUISI_ERRO_LEITURA", 0.0},
    {"UTILIZA_NORMATIVA_BRC", 0.0},
    {"BRC_CONTROLE_QUALIDADE", 0.0},
    {"CONSIDERA_DESC_OC_NE", 0.0},
    {"EMPENHO_OBJETO_COMPRA_DIRETA", "U"},
    {"PERMITE_OBJ_CUSTO_BEM_BAIXADO", 0.0},
    {"FORMATO_CONDICAO_PAGAMENTO", 0.0},
    {"COMPRA_ATUALIZA_TABELA_PRECO", 0.0},
    {"UNICA_SOLICITACAO_COMPRA_MAT", 0.0},
    {"FORMA_GERA_SOLICITACAO_COMPRA", "O"},
    {"NOTIF_SOLICITACAO_APROVADA", 0.0},
    {"NOTIF_PROCESSO_LIBERADO", 0.0},
    {"NOTIF_NOTAENTRADA_FECHADA", 0.0},
    {"PERMITE_VARIOS_VENCEDORES", 0.0},
    {"TAMANHO_MAXIMO_ANEXO", 5.0},
    {"UTILIZA_PROCESSO_WEB", 0.0},
    {"TIPO_TOLERANCIA_PRAZO_PAGTO", "P"},
    {"METODO_CALC_PRAZO_ENTREGA_OC", "E"},
    {"IMPRIME_PRAZO_PGTO_OC", "D"},
    {"UTILIZA_NOTIFY_FOLLOW_UP", 0.0},
    {"ENVIA_NOTIF_PRAZO_ENTREGA", 0.0},
    {"MONITORAR_PROCESSA_COMPRA", 0.0},
    {"REENVIAR_MONITORAR", 0.0},
    {"PERMITE_BAIXAR_DIVERGENCIA_NE", 0.0},
    {"PERMITE_ALTERAR_DEV_FINANCEIRA", 0.0},
    {"ABATIMENTO_TITULO_DEVOLUCAO", 0.0},
    {"GERAR_TITULO_RECEBER", 0.0},
    {"DIAS_VENCIMENTO", 0.0},
    {"GERA_ADIANTAMENTO_DEVOLUCAO", 0.0},
    {"GERAR_OCORRENCIA", 0.0},
    {"MARCAR_AUTO_NOTA_ENTRADA_DIFAL", 0.0},
    {"GERAR_TITULO_PAGAR_DIFAL", 0.0},
    {"BUSCA_TIPO_IMPOSTO_DIFAL", "N"},
    {"PREFIXO_DOCUMENTO_DIFAL", "DIFAL NF:"},
    {"DIA_VENCIMENTO_DIFAL", 10.0},
    {"FATO_GERADOR_VENCIMENTO_DIFAL", "C"},
    {"VENCIMENTO_PROXIMO_MES_DIFAL", 1.0},
    {"ANTECIPA_VENCIMENTO_DIFAL", 0.0},
    {"DEVOLUCAO_CONSIDERA_DESCONTO", 0.0},
};

// Sets the format only if the query has the column: a null from findField is skipped.
// valoresPadrao is stricter and needs every column it names to be there.
void defineFormato(tk::Query &q, const char *coluna, const char *formato)
{
    if (tk::Field *field = q.findField(QLatin1String(coluna))) {
        field->setDisplayFormat(QLatin1String(formato));
    }
}

}  // namespace

void configuraParametros(tk::Query &parametros, tk::UpdateSql &update)
{
    update.setModifySql(modifyParametros());
    update.setInsertSql(insertParametros());
    update.setDeleteSql(deleteParametros());
    parametros.setDatabaseName(QStringLiteral("Data_Base"));
    parametros.setSql(selectParametros());
    // With cached updates a posted row is held in the query until it is applied, and the update
    // object then supplies the insert, modify or delete statement for it.
    parametros.setCachedUpdates(true);
    parametros.setUpdateObject(&update);
}

void formatosExibicao(tk::Query &parametros)
{
    defineFormato(parametros, "percentual_desconto_custo", ",0.00");
    defineFormato(parametros, "estoque_seguranca", ",0.00");
    defineFormato(parametros, "PERC_TOLERANCIA_PRAZO_PAGTO", ",0.0");
    defineFormato(parametros, "DIAS_TOLERANCIA_PRAZO_PAGTO", "#0");
    // NN stands for the minutes, since MM is the month.
    defineFormato(parametros, "PROXIMA_EXEC_JOB_RESERVA", "DD/MM/YYYY HH:NN:SS");
    defineFormato(parametros, "ULTIMA_EXEC_JOB_RESERVA", "DD/MM/YYYY HH:NN:SS");
}

// Takes a number from the sequence on each call, so it must run once per row; a second call would
// change the key and put the defaults back over values already filled in.
void inicializaNovoRegistro(tk::Query &parametros)
{
    parametros.fieldByName(QStringLiteral("id_parametro_materiais"))
        ->setAsFloat(ProximoSequencial(QLatin1String(kSequencia)));
    valoresPadrao(parametros);
    SetValorDefaultEMail(parametros);
    SetValorDefaultWeb(parametros);
    SetValorDefaultEMailOC(parametros);
}

void valoresPadrao(tk::Query &parametros)
{
    for (const auto &[coluna, valor] : kPadroes) {
        // The table holds either a number or a text, and visit turns whichever it is into a
        // tk::Variant: TAMANHO_MAXIMO_ANEXO gets the number 5, EMPENHO_OBJETO_COMPRA_DIRETA the
        // text U.
        const tk::Variant padrao = std::visit([](auto v) { return tk::Variant(v); }, valor);
        parametros.fieldByName(QLatin1String(coluna))->setValue(padrao);
    }
}

// Subject and body are replaced together whatever the row held, so on an existing row the user's
// own texts would be lost. The two functions below work the same way.
void SetValorDefaultEMail(tk::Query &parametros)
{
    parametros.fieldByName(QStringLiteral("formato_assunto_mail"))->setAsString(assuntoEMail());
    parametros.fieldByName(QStringLiteral("formato_mensagem_mail"))->setAsString(mensagemEMail());
}

void SetValorDefaultWeb(tk::Query &parametros)
{
    parametros.fieldByName(QStringLiteral("formato_assunto_web"))->setAsString(assuntoWeb());
    parametros.fieldByName(QStringLiteral("formato_mensagem_web"))->setAsString(mensagemWeb());
}

void SetValorDefaultEMailOC(tk::Query &parametros)
{
    parametros.fieldByName(QStringLiteral("assunto_mail_ordem_compra"))->setAsString(assuntoEMailOC());
    parametros.fieldByName(QStringLiteral("mensagem_mail_ordem_compra"))->setAsString(mensagemEMailOC());
}

// A flag counts as set only at exactly 1: null, 0 and 2 all answer false. The null test comes
// first, so the answer for an empty column does not depend on how asFloat converts null. The job
// steps rely on this to treat an empty flag as off.
bool marcado(const tk::Query &parametros, const QString &coluna)
{
    const tk::Field *field = parametros.fieldByName(coluna);
    return !field->isNull() && field->asFloat() == 1.0;
}

}  // namespace parametros
