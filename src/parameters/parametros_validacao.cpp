/*
 * Checks one row of supplies parameters against the business rules and fills or clears the columns
 * that follow from others. ValidaParametros() builds one Validacao over the row and the optional
 * detail screen, runs regrasDaLinha(), then the caller's callback, then regrasFinais(). Each rule
 * reads columns by name, looks up other tables through a short-lived Leitura where needed, and on
 * a breach shows a message and aborts, so the user sees the first breach and the later rules do
 * not run. Checks and column writes are interleaved, so a refused run can leave the row already
 * changed and the order of the rules matters.
 */
#include "parametros_validacao.h"

#include <toolkit/i18n/mensagens.h>

#include "parametros_detalhe.h"

#include <data/dataroutines.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidialogs.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace parametros {

namespace {

using tk::MsgType;

// The text is a function-local static because entidadesAtivas() stores it as a const QString & in
// its table; a temporary returned by value would not fit that use as a shared, lasting text.
const QString &inativoAgente()
{
    static const QString texto = QStringLiteral(
        "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    return texto;
}

const QString &inativoFuncionario()
{
    static const QString texto = QStringLiteral(
        "Atenção! Esse Funcionário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    return texto;
}

// One validation run over the row and the controls of the detail screen that shows it.
class Validacao {
public:
    // The row is held by reference and the screen by plain pointer, neither owned, so both must
    // outlive the run. The screen may be null; the helpers that touch it test for that.
    Validacao(tk::Query &linha, TF_Parametros_Materiais_Detalhe *tela)
        : linha_(linha)
        , tela_(tela)
    {
    }

    // Runs before regrasFinais(), with the caller's callback between the two. It also fills
    // derived columns, such as the default refund kinds and the descriptions of looked-up codes.
    void regrasDaLinha();
    void regrasFinais();

private:
    // Columns are found by name at each call, so a rule sees what an earlier rule wrote to the
    // row, for instance the edit texts stored by copias().
    tk::Field *campo(const QString &nome) const { return linha_.fieldByName(nome); }
    bool nulo(const QString &nome) const { return campo(nome)->isNull(); }
    QString texto(const QString &nome) const { return campo(nome)->asString(); }
    // A null counts as 0 wherever a number is tested.
    double numero(const QString &nome) const { return nulo(nome) ? 0.0 : campo(nome)->asFloat(); }
    // A flag is on only when it holds exactly 1; null reads as 0 through numero() and so counts as
    // off, as does any other number.
    bool marcado(const QString &nome) const { return numero(nome) == 1.0; }

    // With the default T a control of any widget class matches the name. A narrower T, such as
    // QLineEdit, yields null when the name belongs to another kind of widget, which
    // textoMostrado() uses to tell an edit from a label.
    template<typename T = QWidget>
    T *controle(const QString &nome) const
    {
        // Null is the normal answer when there is no screen, so each caller has to test the result
        // and fall back on the row.
        return tela_ ? tela_->findChild<T *>(nome) : nullptr;
    }

    // Moves the focus to a named control if it can take it, and otherwise leaves the focus where
    // it is.
    void foca(const QString &nome) const
    {
        QWidget *w = controle(nome);
        // A control on a tab page that is not showing is not visible, so it is passed over. A rule
        // that wants the focus on such a page must bring the page to the front first, as difal()
        // does.
        if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus();
        }
    }

    // Ends the run at a broken rule. Since it is declared noreturn, callers write no else or
    // return after it, and the lines that follow may assume the rule holds.
    [[noreturn]] void recusa(const QString &mensagem, MsgType tipo, const QString &foco = QString()) const
    {
        tk::messageDlg(mensagem, tipo, tk::MsgButtons::Ok);
        if (!foco.isEmpty()) {
            foca(foco);
        }
        // This call must leave by something other than a normal return: coming back from a
        // noreturn function is undefined behaviour, and the callers would carry on with a row they
        // have just refused.
        tk::abort();
    }

    // The text a control shows, or the column's when the screen does not hold the control.
    QString textoMostrado(const QString &controleNome, const QString &coluna) const
    {
        // An edit is tried first, then a label, then the column. An edit or label that is found
        // but empty yields an empty text and does not fall through to the column, which is how a
        // cleared control is noticed.
        if (const auto *edit = controle<QLineEdit>(controleNome)) {
            return edit->text();
        }
        if (const auto *label = controle<QLabel>(controleNome)) {
            return label->text();
        }
        return texto(coluna);
    }

    // Gives the caption a check box or button carries at the moment, so a message names the option
    // as the user reads it; the Portuguese text stands in when the control cannot be found.
    QString legenda(const QString &nome, const QString &portugues) const
    {
        const auto *caixa = controle<QAbstractButton>(nome);
        return caixa ? caixa->text() : portugues;
    }

    // Gives the screen's company query, placed on the chosen company, or null without a screen or
    // while the query is closed. The query belongs to the screen, and locate() moves its current
    // record, so the call has an effect outside this class.
    tk::Query *empresas() const
    {
        if (!tela_ || !tela_->Q_Empresa->isActive()) {
            return nullptr;
        }
        // With no company chosen, a value of 0 or less, the query stays on whatever record it is
        // on.
        if (tela_->EmpresaEscolhida() > 0) {
            tela_->Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(tela_->EmpresaEscolhida()));
        }
        return tela_->Q_Empresa;
    }

    // Prefers the company the screen's query stands on and falls back on the row's own
    // CODIGO_EMPRESA when that query is unavailable or empty. The result is the decimal text of an
    // integer, which difal() puts into its statement.
    QString empresaComoTexto() const
    {
        if (tk::Query *q = empresas(); q && !q->isEmpty()) {
            return QString::number(q->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asInteger());
        }
        return QString::number(campo(QStringLiteral("CODIGO_EMPRESA"))->asInteger());
    }

    void copias();
    void devolucaoFinanceira();
    void tipoBaixa();
    void saidaBalanco();
    void descricoesDevolucao();
    void notaReferenciada();
    void processoWeb();
    void monitoramento();
    void tamanhoAnexo();
    void entidadesAtivas();
    void devolucaoTitulos();
    void notificacoes();
    void reserva();
    void workflow();
    void brc();
    void difal();

    tk::Query &linha_;
    // Null when the row is validated without a screen: the checks then work from the columns alone
    // and no control is focused.
    TF_Parametros_Materiais_Detalhe *tela_;
};

// A statement run for one rule, over the module's one connection.
class Leitura {
public:
    // The statement is only prepared here. Parameters have to be set through param() before
    // abre(), and campo() is read after abre() has returned true.
    explicit Leitura(const QStringList &linhas)
    {
        q_.setDatabaseName(QStringLiteral("Data_Base"));
        q_.setSql(linhas);
    }
    tk::Param &param(const QString &nome) { return q_.paramByName(nome); }
    // True when the statement returns a row.
    bool abre()
    {
        // The query stays open until the object goes out of scope, so the fields of the row can be
        // read after the call.
        q_.open();
        return !q_.isEmpty();
    }
    tk::Field *campo(const QString &nome) const { return q_.fieldByName(nome); }

private:
    tk::Query q_;
};

// Brings the row in line with the screen before the column checks begin: the company's name from
// the company query, and the four movement types from their edits. Without a screen it changes
// nothing.
void Validacao::copias()
{
    if (tk::Query *q = empresas()) {
        campo(QStringLiteral("RAZAO_SOCIAL"))->setValue(q->fieldByName(QStringLiteral("NOME"))->value());
    }
    // What the movement-type edits show wins over their columns, also before the edits were left.
    const std::pair<const char *, const char *> edits[] = {{"DBEdit2", "REQUISICAO_SAIDA"},
                                                           {"DBEdit3", "APLICACAO_DIRETA"},
                                                           {"DBEdit4", "ENTRADA_BALANCO"},
                                                           {"DBEdit9", "DEVOLUCAO_ENTRADA"}};
    for (const auto &[edit, coluna] : edits) {
        // An edit that exists but is empty is copied too, as an empty text, so erasing the type on
        // the screen erases it in the row.
        if (const auto *e = controle<QLineEdit>(QLatin1String(edit))) {
            campo(QLatin1String(coluna))->setAsString(e->text());
        }
    }
}

// Demands at least one of the four financial refund options, then settles the two default columns:
// checked for content when the user may change them, otherwise overwritten.
void Validacao::devolucaoFinanceira()
{
    const QString adiantamento = QStringLiteral("GERA_ADIANTAMENTO_DEVOLUCAO");
    const QString abatimento = QStringLiteral("ABATIMENTO_TITULO_DEVOLUCAO");
    const QString receber = QStringLiteral("GERAR_TITULO_RECEBER");
    const QString ocorrencia = QStringLiteral("GERAR_OCORRENCIA");
    if (!marcado(adiantamento) && !marcado(abatimento) && !marcado(receber) && !marcado(ocorrencia)) {
        recusa(QStringLiteral("Atenção! É obrigatório marcar ao menos uma opção para Devolução Financeira. "
                              "Por favor verifique."),
               MsgType::Error);
    }

    const QString suprimentos = QStringLiteral("DEVOLUCAO_FINANCEIRA_DEFAULT");
    const QString materiaPrima = QStringLiteral("DEVOLUCAO_MT_PRIMA_DEFAULT");
    // When the user may alter the refund kind, both defaults have to be filled in and are kept as
    // they are; the early return keeps the derivation below from replacing them.
    if (marcado(QStringLiteral("PERMITE_ALTERAR_DEV_FINANCEIRA"))) {
        if (texto(suprimentos).isEmpty()) {
            recusa(QStringLiteral("Atenção! É obrigatório informar a Devolução Financeira Default Suprimentos. "
                                  "Por favor verifique."),
                   MsgType::Error);
        }
        if (texto(materiaPrima).isEmpty()) {
            recusa(QStringLiteral("Atenção! É obrigatório informar a Devolução Financeira Default Matéria-Prima. "
                                  "Por favor verifique."),
                   MsgType::Error);
        }
        return;
    }
    // Without the user's choice both defaults follow the first option ticked.
    QString padrao;
    // The order of the tests is the precedence. With abatement and title to receive both ticked,
    // and advance not, the first match is abatement, so both defaults become "AB". One branch
    // always applies, because the check at the top has refused a row with no option ticked.
    if (marcado(adiantamento)) {
        padrao = QStringLiteral("AD");
    } else if (marcado(abatimento)) {
        padrao = QStringLiteral("AB");
    } else if (marcado(receber)) {
        padrao = QStringLiteral("TR");
    } else if (marcado(ocorrencia)) {
        padrao = QStringLiteral("OC");
    }
    campo(suprimentos)->setAsString(padrao);
    campo(materiaPrima)->setAsString(padrao);
}

// Keeps TIPO_BAIXA, the description, in step with CODIGO_BAIXA_DEVOLUCAO, and refuses a code that
// finds no description.
void Validacao::tipoBaixa()
{
    const QString codigo = QStringLiteral("CODIGO_BAIXA_DEVOLUCAO");
    // A missing code clears the description first, so an old text does not stay beside an empty
    // code. Whether the code may be missing is decided afterwards.
    if (nulo(codigo)) {
        campo(QStringLiteral("TIPO_BAIXA"))->clear();
    } else {
        const tk::Variant descricao = BuscaValorCampo(QStringLiteral("KORVA_FIN.TIPO_BAIXA"), QStringLiteral("DESCRICAO"),
                                                      QStringLiteral("CODIGO_TIPO_BAIXA"), campo(codigo)->value());
        if (descricao.isNull()) {
            recusa(QStringLiteral("Tipo Baixa Inválido !"), MsgType::Information, QStringLiteral("edtTipoBaixa"));
        }
        campo(QStringLiteral("TIPO_BAIXA"))->setValue(tk::Variant(descricao.toString()));
    }
    // The code is compulsory only with the abatement option on. With the option off and no code,
    // the method ends normally with the description cleared.
    if (campo(QStringLiteral("ABATIMENTO_TITULO_DEVOLUCAO"))->asInteger() == 1 && nulo(codigo)) {
        recusa(QStringLiteral("Tipo Baixa Deve Ser Informado !"), MsgType::Information, QStringLiteral("edtTipoBaixa"));
    }
}

// An empty outgoing balance type is accepted. A filled one has to exist with operacao 'S'; an
// incoming type returns no row and is refused just like an unknown code.
void Validacao::saidaBalanco()
{
    if (nulo(QStringLiteral("SAIDA_BALANCO"))) {
        return;
    }
    Leitura saida({QStringLiteral(" select 1 saida "), QStringLiteral("   from korva_mat.tipo_movimentacao "),
                   QStringLiteral("  where codigo_tipo_movimentacao = :codigo_tipo_movimentacao "),
                   QStringLiteral("    and operacao = 'S'")});
    saida.param(QStringLiteral("codigo_tipo_movimentacao")).setAsFloat(numero(QStringLiteral("SAIDA_BALANCO")));
    if (!saida.abre() || saida.campo(QStringLiteral("saida"))->asInteger() == 0) {
        // The dialog is called directly, not through recusa(), because it passes a title of its
        // own, which recusa() has no parameter for. The abort() is therefore needed here as well.
        tk::messageDlg(QStringLiteral("Tipo de movimentação não permitido! Informe um tipo de movimentação de saída!"),
                       MsgType::Warning, tk::MsgButtons::Ok, QStringLiteral("Atenção"));
        tk::abort();
    }
}

// Runs five independent lookups, one for each refund code: category, agent, price table, payment
// condition and charge kind. A filled code copies its description into the row; an unknown one
// clears the dependent columns before the refusal. A null code is skipped, and its description
// columns are left as they were.
void Validacao::descricoesDevolucao()
{
    if (!nulo(QStringLiteral("SEQUENCIAL_CATEGORIA_DEV"))) {
        Leitura categoria({QStringLiteral("SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO FROM KORVA_VEN.CATEGORIA_PEDIDO CP "
                                          "WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO")});
        categoria.param(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"))
            .setAsFloat(numero(QStringLiteral("SEQUENCIAL_CATEGORIA_DEV")));
        if (!categoria.abre()) {
            // The clearing has to come before recusa(), which does not return; placed after it,
            // the old description would stay beside a code that names nothing.
            campo(QStringLiteral("DESCRICAO_CATEGORIA_DEV"))->clear();
            recusa(QStringLiteral("ATENÇÃO! Categoria Saída não localizada. Por favor verifique."), MsgType::Warning);
        }
        campo(QStringLiteral("DESCRICAO_CATEGORIA_DEV"))->setValue(categoria.campo(QStringLiteral("DESCRICAO"))->value());
    }

    if (!nulo(QStringLiteral("CODIGO_REPRESENTANTE_DEV"))) {
        Leitura agente({QStringLiteral("SELECT RP.CODIGO_REPRESENTANTE, RP.RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE RP "
                                       "WHERE RP.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE")});
        agente.param(QStringLiteral("CODIGO_REPRESENTANTE")).setAsFloat(numero(QStringLiteral("CODIGO_REPRESENTANTE_DEV")));
        if (!agente.abre()) {
            campo(QStringLiteral("RAZAO_SOCIAL_AGENTE"))->clear();
            recusa(QStringLiteral("ATENÇÃO! Agente não encontrado. Por favor verifique."), MsgType::Warning);
        }
        campo(QStringLiteral("RAZAO_SOCIAL_AGENTE"))->setValue(agente.campo(QStringLiteral("RAZAO_SOCIAL"))->value());
    }

    if (!nulo(QStringLiteral("NUMERO_TABELA_DEV"))) {
        Leitura tabela({QStringLiteral("SELECT TP.SEQUENCIAL_TABELA_PRECO, TP.NUMERO_TABELA, TP.DESCRICAO"),
                        QStringLiteral("  FROM KORVA_VEN.TABELA_PRECO TP "),
                        QStringLiteral(" WHERE TP.NUMERO_TABELA = :NUMERO_TABELA")});
        tabela.param(QStringLiteral("NUMERO_TABELA")).setAsFloat(numero(QStringLiteral("NUMERO_TABELA_DEV")));
        if (!tabela.abre()) {
            campo(QStringLiteral("DESC_TABELA_DEV"))->clear();
            campo(QStringLiteral("SEQUENCIAL_TABELA_PRECO_DEV"))->clear();
            recusa(QStringLiteral("ATENÇÃO! Tabela Preço não localizada. Por favor verifique."), MsgType::Warning);
        }
        // The table is searched by its number, but the row also keeps its sequential key. Both
        // dependent columns are set together here, and cleared together above, so they describe
        // the same price table.
        campo(QStringLiteral("DESC_TABELA_DEV"))->setValue(tabela.campo(QStringLiteral("DESCRICAO"))->value());
        campo(QStringLiteral("SEQUENCIAL_TABELA_PRECO_DEV"))
            ->setValue(tabela.campo(QStringLiteral("SEQUENCIAL_TABELA_PRECO"))->value());
    }

    if (!nulo(QStringLiteral("CODIGO_CONDICAO_PAGTO_DEV"))) {
        Leitura condicao({QStringLiteral("SELECT CP.CODIGO_CONDICAO_PAGAMENTO, CP.SEQUENCIAL_CONDICAO_PAGAMENTO, CP.DESCRICAO "),
                          QStringLiteral("  FROM KORVA_VEN.CONDICAO_PAGAMENTO CP "),
                          QStringLiteral(" WHERE CP.CODIGO_CONDICAO_PAGAMENTO = :CODIGO_CONDICAO_PAGAMENTO")});
        // This code is bound as text, unlike the other four in this method, which go in as
        // numbers.
        condicao.param(QStringLiteral("CODIGO_CONDICAO_PAGAMENTO")).setAsString(texto(QStringLiteral("CODIGO_CONDICAO_PAGTO_DEV")));
        if (!condicao.abre()) {
            campo(QStringLiteral("SEQUENCIAL_CONDICAO_PAGTO_DEV"))->clear();
            campo(QStringLiteral("DESC_CONDICAO_PAGTO_DEV"))->clear();
            recusa(QStringLiteral("ATENÇÃO! Condição Pagamento não localizado. Por favor verifique."), MsgType::Warning);
        }
        campo(QStringLiteral("SEQUENCIAL_CONDICAO_PAGTO_DEV"))
            ->setValue(condicao.campo(QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"))->value());
        campo(QStringLiteral("DESC_CONDICAO_PAGTO_DEV"))->setValue(condicao.campo(QStringLiteral("DESCRICAO"))->value());
    }

    if (!nulo(QStringLiteral("ID_ESPECIE_COBRANCA_DEV"))) {
        Leitura especie({QStringLiteral("SELECT EC.ID_ESPECIE_COBRANCA, EC.DESCRICAO "),
                         QStringLiteral("  FROM KORVA_FIN.ESPECIE_COBRANCA EC "),
                         QStringLiteral(" WHERE EC.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA")});
        especie.param(QStringLiteral("ID_ESPECIE_COBRANCA")).setAsFloat(numero(QStringLiteral("ID_ESPECIE_COBRANCA_DEV")));
        if (!especie.abre()) {
            campo(QStringLiteral("DESC_ESPECIE_COBRANCA_DEV"))->clear();
            recusa(QStringLiteral("ATENÇÃO! Espécie Cobrança não localizado. Por favor verifique."), MsgType::Warning);
        }
        campo(QStringLiteral("DESC_ESPECIE_COBRANCA_DEV"))->setValue(especie.campo(QStringLiteral("DESCRICAO"))->value());
    }
}

// Checks the movement type used for referenced notes and stores its description when it qualifies.
// The attribute for cost comes from the type's especie, hence the join.
void Validacao::notaReferenciada()
{
    if (nulo(QStringLiteral("TIPO_MOV_NOTA_REFERENCIADA"))) {
        return;
    }
    Leitura tipo({QStringLiteral("Select /*PRG #4773*/ es.Incide_valor_custo, tm.operacao, tm.Descricao, tm.classificacao "
                                 "from korva_mat.tipo_movimentacao tm, korva_mat.especie es "),
                  QStringLiteral(" Where es.codigo_especie = tm.codigo_especie "),
                  QStringLiteral(" And tm.codigo_tipo_movimentacao = :codigo_tipo_movimentacao ")});
    tipo.param(QStringLiteral("codigo_tipo_movimentacao")).setAsInteger(campo(QStringLiteral("TIPO_MOV_NOTA_REFERENCIADA"))->asInteger());
    // A type that does not exist is not this rule's concern.
    if (!tipo.abre()) {
        return;
    }
    // All three conditions must hold: the especie counts towards cost, the operation is "E" and
    // the classification is "E". A type with "1", "E" and some other classification ends in the
    // refusal below.
    if (tipo.campo(QStringLiteral("Incide_valor_custo"))->asString() == QLatin1String("1")
        && tipo.campo(QStringLiteral("Operacao"))->asString() == QLatin1String("E")
        && tipo.campo(QStringLiteral("classificacao"))->asString() == QLatin1String("E")) {
        campo(QStringLiteral("DESC_TIPO_MOVIMENTO_REF"))->setValue(tipo.campo(QStringLiteral("DESCRICAO"))->value());
        return;
    }
    recusa(QStringLiteral("É necessário informar um tipo de movimentação que na Espécie incida valor no custo e a "
                          "\"Operação\" seja de \"Entrada\" !"),
           MsgType::Error);
}

// The three requirements apply only while the web process is in use. The auto-text id is tested
// before its description, so a missing id and an id that names nothing get different messages.
void Validacao::processoWeb()
{
    if (campo(QStringLiteral("UTILIZA_PROCESSO_WEB"))->asInteger() != 1) {
        return;
    }
    const QString edit = QStringLiteral("edtAutoTextoProcessoWEB");
    if (nulo(QStringLiteral("ID_AUTO_TEXTO_PROCESSO_WEB"))) {
        recusa(QStringLiteral("Auto Texto para Processo WEB não foi informado!"), MsgType::Warning, edit);
    }
    // The label is emptied by the field's exit check when the id names no auto-text of the process.
    if (textoMostrado(QStringLiteral("txtAutoTextoProcessoWEB"), QStringLiteral("DESC_AUTO_TEXTO_PROCESSO_WEB")).isEmpty()) {
        recusa(QStringLiteral("Auto Texto não é valido para o Processo WEB. Por favor verifique!"), MsgType::Warning, edit);
    }
    if (nulo(QStringLiteral("URL_PROCESSO_WEB"))) {
        recusa(QStringLiteral("Link para Processo WEB não foi informado!"), MsgType::Warning,
               QStringLiteral("edtLinkProcessoWEB"));
    }
}

// With monitoring off nothing is tested. With it on, the auto-text, four hour limits and the
// recipient's e-mail are compulsory, and the resend interval too if resending is ticked.
void Validacao::monitoramento()
{
    if (!marcado(QStringLiteral("MONITORAR_PROCESSA_COMPRA"))) {
        return;
    }
    if (nulo(QStringLiteral("ID_AUTO_TEXTO_MONITORAR"))) {
        recusa(QStringLiteral("O campo Auto Texto não foi informado. Por favor, verifique."), MsgType::Warning,
               QStringLiteral("DBEAutoTextoMonitorar"));
    }
    // One row per hour limit: the column to test, the label that goes into the message and the
    // edit to focus. A further limit needs only a new row in the table.
    struct Horas {
        const char *coluna;
        const char *rotulo;
        const char *edit;
    };
    const Horas horas[] = {
        {"QTD_HORAS_SOLICITACAO_URGENTE", "Qtde. Horas Solicitação Urgente", "dbeQtdHrSolicitaUrgente"},
        {"QTD_HORAS_SOLICITACAO_NORMAL", "Qtde. Horas Solicitação Normal", "dbeQtdHrSolicitaNormal"},
        {"QTD_HORAS_PROCESSO_COMPRA", "Qtde. Horas Processo Compra", "dbeQtdHrProcessoCompra"},
        {"QTD_HORAS_REQUISICAO_MATERIAL", "Qtde. Horas Requisição Material", "dbeQtdHrRequisicaoMaterial"},
    };
    for (const Horas &h : horas) {
        // A null reads as 0 and is refused here too, so there is no separate test for empty. The
        // value 1 passes; 0.5 does not.
        if (numero(QLatin1String(h.coluna)) < 1) {
            // The labels contain accented UTF-8 characters and need fromUtf8(); QLatin1String
            // would garble them and suits only the plain ASCII column and control names. The label
            // is passed through traduzMensagem() by itself before it fills %1.
            recusa(tk::traduzModelo("O campo %1 não pode ser menor que 1. Por favor, verifique.",
                                    tk::traduzMensagem(QString::fromUtf8(h.rotulo))),
                   MsgType::Warning, QLatin1String(h.edit));
        }
    }
    if (marcado(QStringLiteral("REENVIAR_MONITORAR")) && numero(QStringLiteral("QTD_HORAS_REENVIO_MONITORAR")) < 1) {
        recusa(QStringLiteral("O campo Qtde. Horas Reenvio não pode ser menor que 1. Por favor, verifique."),
               MsgType::Warning, QStringLiteral("dbeQtdHrReenvio"));
    }
    if (texto(QStringLiteral("EMAIL_DESTINATARIO")).isEmpty()) {
        recusa(QStringLiteral("O campo e-mail Destinatário deve estar preenchido. Por favor, verifique."),
               MsgType::Warning, QStringLiteral("dbeMonitorarEmailDest"));
    }
}

// Accepts sizes above 0 and up to 100 inclusive: 0.5 and 100 pass, 0 and 100.5 are refused. An
// empty column reads as 0 and gets the first message.
void Validacao::tamanhoAnexo()
{
    const double tamanho = numero(QStringLiteral("TAMANHO_MAXIMO_ANEXO"));
    QString mensagem;
    if (tamanho <= 0) {
        mensagem = QStringLiteral("Tamanho do anexo não pode ser menor ou igual a 0 Mb!");
    } else if (tamanho > 100) {
        mensagem = QStringLiteral("Tamanho do anexo não pode ser maior que 100 Mb!");
    } else {
        return;
    }
    // The steps of recusa() are written out because the text is selected between focusing the edit
    // and aborting, and recusa() leaves no room for that.
    tk::messageDlg(mensagem, MsgType::Warning, tk::MsgButtons::Ok);
    foca(QStringLiteral("edtTamanhoAnexo"));
    // The text is selected only if foca() really gave the edit the focus, which it does not do for
    // a hidden or disabled control.
    if (auto *edit = controle<QLineEdit>(QStringLiteral("edtTamanhoAnexo")); edit && edit->hasFocus()) {
        edit->selectAll();
    }
    tk::abort();
}

// Goes from each code to its ID_ENTIDADE and refuses the row when EntidadeAtiva() answers 0 for
// it. Agents and employees live in different tables, so the table and its key come from the list.
void Validacao::entidadesAtivas()
{
    struct Entidade {
        const char *coluna;
        const char *tabela;
        const char *chave;
        // A reference, not a copy: it has to be bound to a string that lives longer than the
        // table, which the static texts of inativoAgente() and inativoFuncionario() do.
        const QString &mensagem;
    };
    const Entidade entidades[] = {
        {"CODIGO_REPRESENTANTE_TIT", "KORVA_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", inativoAgente()},
        {"CODIGO_REPRESENTANTE_DEV", "KORVA_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", inativoAgente()},
        {"USUARIO_SOLICITACAO_AUTOMATICA", "KORVA_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO", inativoFuncionario()},
    };
    for (const Entidade &e : entidades) {
        const QString coluna = QLatin1String(e.coluna);
        // Both null and 0 mean that no one was chosen; whether a choice is compulsory is left to
        // other rules, such as devolucaoTitulos().
        if (nulo(coluna) || numero(coluna) == 0) {
            continue;
        }
        const tk::Variant id = BuscaValorCampo(QLatin1String(e.tabela), QStringLiteral("ID_ENTIDADE"),
                                               QLatin1String(e.chave), campo(coluna)->value());
        // A missing entity id does not convert to a number, and the flag tells that apart from a
        // real id of 0. The case ends in a ConvertError, not in recusa(), so no dialog is shown
        // from here.
        bool numerico = false;
        const double idEntidade = id.toString().toDouble(&numerico);
        if (!numerico) {
            // The code names no row (or a row without an entity): there is nothing to test.
            throw tk::ConvertError(tk::traduzModelo("Não foi possível verificar a entidade: o código %1 não existe em %2.",
                                                    texto(coluna), QLatin1String(e.tabela)));
        }
        if (EntidadeAtiva(idEntidade) == 0) {
            recusa(e.mensagem, MsgType::Error);
        }
    }
}

// Each ticked refund option brings its own compulsory columns: title to receive, advance and
// occurrence. The groups are tested in that order, and the columns in table order, so the first
// gap is the one named to the user.
void Validacao::devolucaoTitulos()
{
    const char *receber = "Atenção! Ao marcar o campo Gerar Título Receber deve ser preenchido o campo %1. Verifique!";
    if (marcado(QStringLiteral("GERAR_TITULO_RECEBER"))) {
        const std::pair<const char *, const char *> exigidos[] = {
            {"CODIGO_EMPRESA_LOCAL_TIT", "Empresa Local"},
            {"CODIGO_INDICE_TIT", "Moeda"},
            {"CODIGO_CONTA_CONTABIL_TIT", "Conta Contabil"},
            {"ID_ESPECIE_COBRANCA_TIT", "Espécie de Cobrança"},
            {"SEQUENCIAL_ESPECIE_TITULO_TIT", "Espécie Título"},
            {"CODIGO_REPRESENTANTE_TIT", "Agente"},
        };
        // Only null counts as missing here; a column holding 0 passes.
        for (const auto &[coluna, rotulo] : exigidos) {
            if (nulo(QLatin1String(coluna))) {
                recusa(tk::traduzModelo(receber, tk::traduzMensagem(QString::fromUtf8(rotulo))), MsgType::Error);
            }
        }
    }

    const char *adiantamento = "Atenção! Ao marcar o campo Gerar Adiantamento deve ser preenchido o campo %1. Verifique!";
    if (marcado(QStringLiteral("GERA_ADIANTAMENTO_DEVOLUCAO"))) {
        const std::pair<const char *, const char *> exigidos[] = {
            {"CODIGO_EMPRESA_LOCAL_ADTO", "Empresa Local"},
            {"CODIGO_ESPECIE_ADTO", "Espécie Título"},
            {"CODIGO_TIPO_BAIXA_ADTO", "Tipo Baixa"},
            {"CONTA_CONTABIL_ADTO", "Conta Conbábil"},
        };
        for (const auto &[coluna, rotulo] : exigidos) {
            if (nulo(QLatin1String(coluna))) {
                recusa(tk::traduzModelo(adiantamento, tk::traduzMensagem(QString::fromUtf8(rotulo))), MsgType::Error);
            }
        }
        // The cost object is tied to a second flag and so stands outside the table: it is required
        // only when POSSUI_CENTRO_CUSTO_ADTO is 1, and a null flag reads as 0.
        if (nulo(QStringLiteral("CODIGO_OBJETO_CUSTO_ADTO")) && marcado(QStringLiteral("POSSUI_CENTRO_CUSTO_ADTO"))) {
            recusa(tk::traduzModelo(adiantamento, tk::traduzMensagem(QStringLiteral("Objeto Custo"))), MsgType::Error);
        }
    }

    if (marcado(QStringLiteral("GERAR_OCORRENCIA")) && nulo(QStringLiteral("ID_OCORRENCIA_DEVOLUCAO"))) {
        recusa(QStringLiteral("Atenção! Ao marcar o campo Gerar Ocorrência deve ser preenchido o campo Ocorrência. Verifique!"),
               MsgType::Error);
    }
}

// A ticked notification needs its auto-text, and the delivery-deadline one needs an execution hour
// as well.
void Validacao::notificacoes()
{
    // The rejected-request and rejected-order notifications are checked by the screen's save.
    const std::tuple<const char *, const char *, const char *> pares[] = {
        {"ENVIA_NOTIF_PRAZO_ENTREGA", "ID_AUTO_TEXTO_PRAZO_ENTREGA", "DBEditautoenviarnot"},
        {"NOTIF_SOLICITACAO_APROVADA", "ID_AUTO_TEXTO_SOL_APROVADA", "DBEditliaprovada"},
        {"NOTIF_PROCESSO_LIBERADO", "ID_AUTO_TEXTO_PROC_LIBERADO", "DBEditocaprovada"},
        {"NOTIF_COMPRA_APROVADA", "ID_AUTOTEXTO_COMPRAAPROVADA", "dbdtocaprovada"},
        {"NOTIF_NOTAENTRADA_FECHADA", "ID_AUTO_TEXTO_NOTA_FECHADA", "DBEditnot"},
    };
    for (const auto &[flag, autoTexto, edit] : pares) {
        if (marcado(QLatin1String(flag)) && nulo(QLatin1String(autoTexto))) {
            recusa(QStringLiteral("Ao marcar opção de envio de notificação, o auto texto se torna obrigatório!"),
                   MsgType::Warning, QLatin1String(edit));
        }
    }
    // A row that never had an hour holds none at all; one whose hour was erased holds the
    // mask's bare separator.
    if (campo(QStringLiteral("ENVIA_NOTIF_PRAZO_ENTREGA"))->asInteger() == 1
        && texto(QStringLiteral("HR_EXECUCAO_PRAZO_ENTREGA")).remove(QLatin1Char(':')).trimmed().isEmpty()) {
        recusa(QStringLiteral("Ao marcar opção de envio de \"Enviar Notificação Prazo Entrega\", o Horário Execução "
                              "torna-se obrigatório!"),
               MsgType::Warning, QStringLiteral("edtHoraPrazo"));
    }
    // The format is checked even with the notification off, so a filled hour has to be valid in
    // either case. A value such as "  :  " is empty once the separator and blanks are gone and is
    // let through; "25:00" is refused.
    const QString prazo = texto(QStringLiteral("HR_EXECUCAO_PRAZO_ENTREGA"));
    if (!QString(prazo).remove(QLatin1Char(':')).trimmed().isEmpty() && !HoraValida(prazo)) {
        recusa(QString::fromUtf8(kHoraInvalida), MsgType::Warning, QStringLiteral("edtHoraPrazo"));
    }
}

// With preventive reservations on, the warehouse, the number of days and the execution hour are
// compulsory, tested in that order.
void Validacao::reserva()
{
    if (campo(QStringLiteral("GERA_RESERVA_PREVENTIVA"))->asInteger() != 1) {
        return;
    }
    if (nulo(QStringLiteral("ALMOXARIFADO_RESERVA"))) {
        recusa(QStringLiteral("Ao marcar a opção \"Gerar Reserva Materiais para Execução Preventivas\", o Almoxarifado para Reservas torna-se obrigatório!"), MsgType::Warning,
               QStringLiteral("edtAlmoxarifadoReserva"));
    }
    // Zero days is a valid entry. The null test is needed separately because numero() turns null
    // into 0, which the range test would accept.
    if (nulo(QStringLiteral("DIAS_EXECUCAO_RESERVA")) || numero(QStringLiteral("DIAS_EXECUCAO_RESERVA")) < 0) {
        recusa(QStringLiteral("Ao marcar a opção \"Gerar Reserva Materiais para Execução Preventivas\", o campo de Dias para Reservas torna-se obrigatório!"), MsgType::Warning,
               QStringLiteral("edtDiasExecucaoReserva"));
    }
    // A lone ":" is treated as an hour that was not filled in, so it gets the "compulsory" message
    // and not the one for an invalid hour.
    if (nulo(QStringLiteral("HR_EXECUCAO_RESERVA")) || texto(QStringLiteral("HR_EXECUCAO_RESERVA")) == QLatin1String(":")) {
        recusa(QStringLiteral("Ao marcar a opção \"Gerar Reserva Materiais para Execução Preventivas\", o Horário Execução torna-se obrigatório!"), MsgType::Warning,
               QStringLiteral("edtHoraExecucaoJobReserva"));
    }
    // The column keeps the hour as a fraction of a day: a whole day or more is no time of day.
    const double reserva = numero(QStringLiteral("HR_EXECUCAO_RESERVA"));
    // For example, 0.5 is 12:00 and 0 is midnight, both accepted, while 1 is refused.
    if (reserva < 0 || reserva >= 1) {
        recusa(QString::fromUtf8(kHoraInvalida), MsgType::Warning, QStringLiteral("edtHoraExecucaoJobReserva"));
    }
}

// With the product workflow on, both blocking reasons have to be filled in and found. With it off,
// both are cleared, so the row keeps no reasons for an unused workflow.
void Validacao::workflow()
{
    const QString inclusao = QStringLiteral("ID_MOTIVO_INATIVAR_INCLUSAO");
    const QString alteracao = QStringLiteral("ID_MOTIVO_INATIVAR_ALTERACAO");
    if (!marcado(QStringLiteral("UTILIZA_WORKFLOW_PRODUTOS"))) {
        campo(inclusao)->clear();
        campo(alteracao)->clear();
        return;
    }
    // Each entry holds the column, the message for a missing reason, the message for one not
    // found, and the edit to focus. Inclusion comes first, so its problems are reported before
    // those of alteration.
    const std::tuple<QString, QString, QString, QString> motivos[] = {
        {inclusao, QStringLiteral("Ao marcar a opção \"Utiliza Workflow para Produtos\", o Motivo Inativar Inclusão torna-se obrigatório"),
         QStringLiteral("Atenção! Motivo Bloqueio Inclusão não localizado. Por favor verifique!"),
         QStringLiteral("edtMotivoInativarInclusao")},
        {alteracao, QStringLiteral("Ao marcar a opção \"Utiliza Workflow para Produtos\", o Motivo Inativar Alteração torna-se obrigatório"),
         QStringLiteral("Atenção! Motivo Bloqueio Alteração não localizado. Por favor verifique!"),
         QStringLiteral("edtMotivoInativarAlteracao")},
    };
    for (const auto &[coluna, obrigatorio, naoLocalizado, edit] : motivos) {
        if (nulo(coluna)) {
            recusa(obrigatorio, MsgType::Warning, edit);
        }
        // The reason has to be active and of type 'B' as well as exist; an inactive one returns no
        // row and is reported as not found.
        Leitura motivo({QStringLiteral("SELECT 1 "), QStringLiteral("  FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL "),
                        QStringLiteral(" WHERE ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL"),
                        QStringLiteral("   AND ATIVO = 1"), QStringLiteral("   AND TIPO = 'B' ")});
        motivo.param(QStringLiteral("ID_MOTIVO_BLOQUEIO_MATERIAL")).setAsFloat(numero(coluna));
        if (!motivo.abre()) {
            recusa(naoLocalizado, MsgType::Warning, edit);
        }
    }
}

// With the BRC control off, the sector and the reason are cleared together with their codes and
// descriptions. With it on, only the two main columns are tested; the other four just accompany
// them.
void Validacao::brc()
{
    if (!marcado(QStringLiteral("BRC_CONTROLE_QUALIDADE"))) {
        for (const char *coluna : {"BRC_BLOQUEIO_RECEPCAO_SETOR", "DESCRICAO_BRC_BLOQ_REC_SETOR", "CODIGO_BRC_BLOQ_REC_SETOR",
                                   "BRC_BLOQUEIO_RECEPCAO_MOTIVO", "DESCRICAO_BRC_BLOQ_REC_MOTIVO",
                                   "CODIGO_BRC_BLOQ_REC_MOTIVO"}) {
            campo(QLatin1String(coluna))->clear();
        }
        return;
    }
    if (texto(QStringLiteral("BRC_BLOQUEIO_RECEPCAO_SETOR")).isEmpty()) {
        recusa(QStringLiteral("Atenção! É obrigatório informar o Setor Responsável, aba Normativa BRC -> Recepção de "
                              "Materiais Rastreados. Por favor verifique!"),
               MsgType::Warning);
    }
    if (texto(QStringLiteral("BRC_BLOQUEIO_RECEPCAO_MOTIVO")).isEmpty()) {
        recusa(QStringLiteral("Atenção! É obrigatório informar o Motivo Bloqueio, aba Normativa BRC -> Recepção de "
                              "Materiais Rastreados. Por favor verifique!"),
               MsgType::Warning);
    }
}

// Checks what a payable title for the tax difference needs: supplier, account, cost object where
// the account asks for one, document prefix and due date. With the option off it returns at once
// and leaves the DIFAL columns as they are, unlike brc(), which clears its own.
void Validacao::difal()
{
    if (!marcado(QStringLiteral("GERAR_TITULO_PAGAR_DIFAL"))) {
        return;
    }
    const QString titulo = legenda(QStringLiteral("Ckb_GerarTituloPagarDifal"),
                                   QStringLiteral("Gerar Titulo a Pagar para o Diferencial de Alíquota"));
    // The option is named by its caption as the screen shows it, in the user's language.
    // Every refusal here shows the DIFAL tab first, so the control it names can take the focus.
    const auto recusaDifal = [this](const QString &mensagem, const QString &foco) {
        // The page has to be changed before recusa() is called, since foca() passes over controls
        // that are not visible.
        if (tela_) {
            tela_->PageControl1->setCurrentWidget(tela_->tsDifal);
        }
        recusa(mensagem, MsgType::Warning, foco);
    };

    if (texto(QStringLiteral("CODIGO_FORNECEDOR_DIFAL")).trimmed().isEmpty()) {
        recusaDifal(tk::traduzModelo("Atenção! Ao marcar a opção \"%1\", o Fornecedor torna-se obrigatório!", titulo),
                    QStringLiteral("Edt_CodigoFornecedorDifal"));
    }
    if (texto(QStringLiteral("CODIGO_CONTA_CONTABIL_DIFAL")).trimmed().isEmpty()) {
        recusaDifal(tk::traduzModelo("Atenção! Ao marcar a opção \"%1\", a Conta Contábil torna-se obrigatória!", titulo),
                    QStringLiteral("Edt_ContaContabilDifal"));
    }

    const QString objeto = QStringLiteral("CODIGO_OBJETO_CUSTO_DIFAL");
    // The value "P" takes the cost object out of play, so a leftover one is removed and the
    // account lookup is skipped.
    if (texto(QStringLiteral("BUSCA_TIPO_IMPOSTO_DIFAL")).trimmed() == QLatin1String("P")) {
        // The tax is read from the product: no cost object goes with the title.
        if (!texto(objeto).isEmpty()) {
            campo(objeto)->clear();
            campo(QStringLiteral("DESCRICAO_OBJETO_CUSTO_DIFAL"))->clear();
        }
    } else {
        const QString empresa = empresaComoTexto();
        // Finds the account only if it is active, visible to finance and has no child accounts,
        // and belongs to the company itself or to one that FILIAL links to it through
        // CODIGO_EMPRESA_FILIAL. The query serves to learn whether the account uses cost centres.
        Leitura conta({QStringLiteral("SELECT POSSUI_CENTRO_CUSTO, CODIGO_CONTA_CONTABIL    "),
                       QStringLiteral("   FROM KORVA_FIS.CONTA_CONTABIL CC "),
                       QStringLiteral("  WHERE CC.ATIVA = 1 "),
                       QStringLiteral("    AND CC.VISIVEL_FINANCEIRO = 1 "),
                       QStringLiteral("    AND ((CC.CODIGO_EMPRESA =  ") + empresa + QStringLiteral(") OR    "),
                       QStringLiteral("    (CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA   "),
                       QStringLiteral("                          FROM KORVA_FIS.FILIAL E   "),
                       QStringLiteral("                         WHERE E.CODIGO_EMPRESA_FILIAL =  ") + empresa
                           + QStringLiteral(" ))) "),
                       QStringLiteral("                           AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0 "),
                       QStringLiteral("    AND CC.CONTA = :CONTA ")});
        conta.param(QStringLiteral("CONTA")).setAsFloat(numero(QStringLiteral("CODIGO_CONTA_CONTABIL_DIFAL")));
        // An account that is not found counts as having no cost centre, so no cost object is
        // demanded for it. The && keeps the field from being read when there is no row.
        const bool centroCusto = conta.abre() && conta.campo(QStringLiteral("POSSUI_CENTRO_CUSTO"))->asInteger() == 1;
        const QString objetoMostrado = textoMostrado(QStringLiteral("Edt_CodigoObjetoCustoDifal"), objeto);
        // Both the column and the screen are consulted: an edit the user has just emptied counts
        // as missing even while the column still holds the earlier number.
        if (centroCusto && (campo(objeto)->asInteger() == 0 || objetoMostrado.trimmed().isEmpty())) {
            recusaDifal(QStringLiteral("Atenção! É obrigatório informar um \"Objeto Custo\" para a \"Conta Contábil\"!"),
                        QStringLiteral("Edt_CodigoObjetoCustoDifal"));
        }
    }

    if (texto(QStringLiteral("PREFIXO_DOCUMENTO_DIFAL")).trimmed().isEmpty()) {
        recusaDifal(tk::traduzModelo("Atenção! Ao marcar a opção \"%1\", o Prefixo Documento torna-se obrigatória!", titulo),
                    QStringLiteral("Edt_PrefixoDocumentoDifal"));
    }
    // A null reads as 0, so an unset option is refused in the same way as one that is switched
    // off.
    if (numero(QStringLiteral("VENCIMENTO_PROXIMO_MES_DIFAL")) == 0) {
        const QString vencimento = legenda(QStringLiteral("CkB_VencimentoProximoMesDifal"),
                                           QStringLiteral("Vencimento no Próximo Mês"));
        recusaDifal(tk::traduzModelo("Atenção! Ao marcar a opção \"%1\", o %2 torna-se obrigatório!", titulo, vencimento),
                    QStringLiteral("CkB_VencimentoProximoMesDifal"));
    }
}

// Runs the first group of rules in a fixed order: label layout, copies from the screen, compulsory
// columns, then the refund and lookup rules. The first breach ends it, so the order also decides
// which message the user gets when several rules are broken.
void Validacao::regrasDaLinha()
{
    const QString layout = texto(QStringLiteral("ID_LAYOUT_ETQ_MATERIAL"));
    // An empty layout is allowed. This check stands ahead of copias(), so a refusal here leaves
    // the row untouched.
    if (!layout.isEmpty() && LayoutExportacaoAtivo(numero(QStringLiteral("ID_LAYOUT_ETQ_MATERIAL"))) == 0) {
        recusa(tk::traduzModelo("O Layout (%1) encontra-se inativo! Por favor, verifique! ", layout),
               MsgType::Error, QStringLiteral("DBEdit18"));
    }

    copias();

    if (nulo(QStringLiteral("CODIGO_EMPRESA"))) {
        recusa(QStringLiteral("Empresa Deve Ser Informada !"), MsgType::Information, QStringLiteral("DBLookupComboBox1"));
    }
    const std::tuple<const char *, const char *, const char *> obrigatorios[] = {
        {"PORTA_IMPRESSAO_ETIQUETAS", "Porta Impressão Etiquetas Deve Ser Informado !", "DBComboBox1"},
        {"DIAS_FUTUROS_ESTOQUE", "Dias Futuros Estoque Deve Ser Informado !", "DBEdit7"},
        {"TIPO_MOV_DEVOLUCAO_ENTRADA", "Devolução Nota Entrada Deve Ser Informado !", "DBEdit10"},
        {"TIPO_MOV_CANCEL_DEVOL_ENTRADA", "Cancelamento Dev. N. Entrada Deve Ser Informado !", "DBEdit11"},
        {"TIPO_MOV_CANCEL_DEVOL_SAIDA", "Cancelamento Dev. N. Saída Deve Ser Informado !", "DBEdit12"},
    };
    for (const auto &[coluna, mensagem, foco] : obrigatorios) {
        if (nulo(QLatin1String(coluna))) {
            recusa(QString::fromUtf8(mensagem), MsgType::Information, QLatin1String(foco));
        }
    }

    devolucaoFinanceira();
    tipoBaixa();

    // Automatic cancelling needs at least one day; the flag is tested first, so the number of days
    // is free while the option is off.
    if (marcado(QStringLiteral("CANCELAR_REQUISICAO_AUTOMATIC")) && campo(QStringLiteral("DIAS_REQUISICAO"))->asInteger() < 1) {
        recusa(QStringLiteral("Informe os dados corretamente ! Informe o campo \"Dias\" maior que zero \"0\" !"),
               MsgType::Information, QStringLiteral("DBEdit20"));
    }
    if (marcado(QStringLiteral("UTILIZA_NOTIFY_FOLLOW_UP")) && nulo(QStringLiteral("ID_AUTO_TEXTO_FOLLOW_UP"))) {
        recusa(QStringLiteral("Auto Texto para Follow-Up não foi informado!"), MsgType::Warning,
               QStringLiteral("edtAutoTextoFollowUP"));
    }

    saidaBalanco();
    descricoesDevolucao();
    notaReferenciada();
    processoWeb();
    monitoramento();
    tamanhoAnexo();

    // One column receives the tolerance whichever unit is in use. With type "P", 5 percent and 3
    // days, it gets 5; with any other type, an empty one included, it gets the 3 days.
    const bool porPercentual = texto(QStringLiteral("TIPO_TOLERANCIA_PRAZO_PAGTO")) == QLatin1String("P");
    campo(QStringLiteral("VALOR_TOLERANCIA_PRAZO_PAGTO"))
        ->setValue(campo(porPercentual ? QStringLiteral("PERC_TOLERANCIA_PRAZO_PAGTO") : QStringLiteral("DIAS_TOLERANCIA_PRAZO_PAGTO"))
                       ->value());

    // Empty agent codes pass this rule and are caught by the next one if the title option requires
    // them. An inactive agent is therefore reported before a missing title column.
    entidadesAtivas();
    devolucaoTitulos();
    notificacoes();
    reserva();
}

void Validacao::regrasFinais()
{
    workflow();
    brc();
    difal();
}

}  // namespace

// A normal return means that both groups of rules passed. The row must accept writes during the
// call, because the rules set and clear columns as they go.
void ValidaParametros(tk::Query &linha, TF_Parametros_Materiais_Detalhe *tela, const std::function<void()> &mantemJobs)
{
    Validacao validacao(linha, tela);
    validacao.regrasDaLinha();
    // The callback may be empty and is then skipped. It runs only after the first group has
    // passed, and before the workflow, BRC and DIFAL rules, so a refusal by one of those comes
    // when the callback has already done its work.
    if (mantemJobs) {
        mantemJobs();
    }
    validacao.regrasFinais();
}

// Accepts an hour and a minute separated by one colon, from 00:00 to 23:59. Leading zeros are not
// required and blanks around either part are ignored, so "8:5" and " 08 : 05 " both pass.
bool HoraValida(const QString &texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char(':'));
    // Exactly two parts are required: "0830" gives one and "08:30:00" gives three, and both are
    // refused.
    if (partes.size() != 2) {
        return false;
    }
    bool horaOk = false;
    bool minutoOk = false;
    const QString h = partes.at(0).trimmed();
    const QString m = partes.at(1).trimmed();
    const int hora = h.toInt(&horaOk);
    const int minuto = m.toInt(&minutoOk);
    // The conversion flags matter because toInt() gives 0 on failure: without them "ab:cd" would
    // pass as midnight.
    return horaOk && minutoOk && !h.isEmpty() && !m.isEmpty() && hora >= 0 && hora < 24 && minuto >= 0 && minuto < 60;
}

}  // namespace parametros
