// The save-time checks of the parameter row: each rule's refusal with its exact message and
// kind, what passes at the edges, the columns normalised on the way, the focus and tab a
// refusal moves to, and the job statements undone when a later rule refuses.
#include "parametrostelafixture.h"

#include <toolkit/ui/uidbcontrols.h>

#include <QTabWidget>

using tk::MsgType;

// addColumn and QFETCH look up the metatype of MsgType when they are compiled, so the declaration
// has to stand at global scope and ahead of the test class that uses them.
Q_DECLARE_METATYPE(tk::MsgType)

namespace {

// Shared beginnings of refusal messages; each case appends the ending of its own rule. The texts
// are compared whole, so the trailing space and the escaped quotes count. kReserva carries no
// "Atenção!" in front, unlike this one.
const QString kOpcaoDifal = QStringLiteral("Atenção! Ao marcar a opção \"Gerar Titulo a Pagar para o Diferencial de Alíquota\", ");
const QString kReserva = QStringLiteral("Ao marcar a opção \"Gerar Reserva Materiais para Execução Preventivas\", ");
// A complete set of monitoring values that the checks accept. It ends in a semicolon so that a
// case can append its own pair, and altera applies pairs from left to right, so the last one wins:
// with "QTD_HORAS_SOLICITACAO_URGENTE=0" appended, the column is set to 2 and then to 0.
const QString kMonitorar = QStringLiteral("MONITORAR_PROCESSA_COMPRA=1;ID_AUTO_TEXTO_MONITORAR=10;QTD_HORAS_SOLICITACAO_URGENTE=2;"
                                          "QTD_HORAS_SOLICITACAO_NORMAL=4;QTD_HORAS_PROCESSO_COMPRA=8;"
                                          "QTD_HORAS_REQUISICAO_MATERIAL=6;REENVIAR_MONITORAR=0;EMAIL_DESTINATARIO=a@b.com;");
// Company 1 reserves at 06:30, the hour it shares with company 2.
const QString kReservaValida = QStringLiteral("GERA_RESERVA_PREVENTIVA=1;ALMOXARIFADO_RESERVA=2;DIAS_EXECUCAO_RESERVA=2;");
// A complete set of DIFAL values, built for appending like kMonitorar. The P in
// BUSCA_TIPO_IMPOSTO_DIFAL is the kind for which the save clears the cost object, so a case about
// the cost object has to override it with N.
const QString kDifal = QStringLiteral("GERAR_TITULO_PAGAR_DIFAL=1;CODIGO_FORNECEDOR_DIFAL=1;CODIGO_CONTA_CONTABIL_DIFAL=210102;"
                                      "BUSCA_TIPO_IMPOSTO_DIFAL=P;PREFIXO_DOCUMENTO_DIFAL=DIF;VENCIMENTO_PROXIMO_MES_DIFAL=1;");

}  // namespace

// The tests reach the save by two routes. Those about a rule's outcome post the dataset directly,
// mostly through posta; those about focus, tabs, the new row or the jobs open the real screen and
// click B_Grava from a script that runs while the dialog is modal.
class ParametrosValidacaoTest : public QObject {
    Q_OBJECT

private:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so a row of a
    // table gets its own fixture and its own list of recorded messages.
    std::unique_ptr<TelaFixture> f;

    // Posts company 1's row (every feature on in the demo) after the changes; true when the
    // checks accept it.
    bool posta(const QString &valores)
    {
        // A row already being edited is kept as it is, so a test can call edit itself and post
        // further changes to the same record. Otherwise the row of company 1 is located first,
        // because edit works on the current record.
        tk::Query *linha = f->linha();
        if (!linha->isEditing()) {
            linha->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(1.0));
            linha->edit();
        }
        // The changes are made outside the try block, so an exception while a column is being
        // assigned reaches the test and is not counted as a refusal.
        f->altera(valores);
        try {
            // A rule refuses by showing its message and raising Abort, which leaves the row in
            // edit; a caller that wants to start again must cancel it. Other exceptions, such as
            // ConvertError, pass through to the test.
            linha->post();
            return true;
        } catch (const tk::Abort &) {
            return false;
        }
    }

private slots:
    void init() { f = std::make_unique<TelaFixture>(); }
    // Runs after a failed test too, so a check that returns early does not carry its fixture into
    // the next test.
    void cleanup() { f.reset(); }

    // Feeds the test of the same name without "_data". The test expects exactly one message, so a
    // case must also satisfy whichever rules refuse before the one it aims at; that is why some
    // cases fill in columns that their own rule does not mention.
    void each_rule_refuses_with_its_message_and_keeps_the_row_in_edit_data()
    {
        QTest::addColumn<QString>("valores");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<MsgType>("tipo");

        // The values are streamed in the order in which the columns were added: valores, mensagem,
        // tipo. Changing one order without the other would put a value in the wrong column or fail
        // on its type.
        const auto linha = [](const char *nome, const QString &valores, const QString &mensagem, MsgType tipo) {
            QTest::newRow(nome) << valores << mensagem << tipo;
        };
        linha("inactive label layout", "ID_LAYOUT_ETQ_MATERIAL=3",
              "O Layout (3) encontra-se inativo! Por favor, verifique! ", MsgType::Error);
        // A layout that does not exist gets the same text as an inactive one, with just the code
        // changed. The space at the end belongs to the expected message.
        linha("missing label layout", "ID_LAYOUT_ETQ_MATERIAL=999",
              "O Layout (999) encontra-se inativo! Por favor, verifique! ", MsgType::Error);
        linha("no company", "CODIGO_EMPRESA=null", "Empresa Deve Ser Informada !", MsgType::Information);
        linha("no label port", "PORTA_IMPRESSAO_ETIQUETAS=null", "Porta Impressão Etiquetas Deve Ser Informado !",
              MsgType::Information);
        linha("no future days", "DIAS_FUTUROS_ESTOQUE=null", "Dias Futuros Estoque Deve Ser Informado !", MsgType::Information);
        linha("no entry return type", "TIPO_MOV_DEVOLUCAO_ENTRADA=null", "Devolução Nota Entrada Deve Ser Informado !",
              MsgType::Information);
        linha("no entry return cancel type", "TIPO_MOV_CANCEL_DEVOL_ENTRADA=null",
              "Cancelamento Dev. N. Entrada Deve Ser Informado !", MsgType::Information);
        linha("no exit return cancel type", "TIPO_MOV_CANCEL_DEVOL_SAIDA=null",
              "Cancelamento Dev. N. Saída Deve Ser Informado !", MsgType::Information);
        // All four options have to be off to reach this rule. One is set to null and the others to
        // 0, so the case also shows that null counts as not ticked.
        linha("no financial return option",
              "GERA_ADIANTAMENTO_DEVOLUCAO=0;ABATIMENTO_TITULO_DEVOLUCAO=0;GERAR_TITULO_RECEBER=null;GERAR_OCORRENCIA=0",
              "Atenção! É obrigatório marcar ao menos uma opção para Devolução Financeira. Por favor verifique.", MsgType::Error);
        linha("user default without supplies default", "PERMITE_ALTERAR_DEV_FINANCEIRA=1;DEVOLUCAO_FINANCEIRA_DEFAULT=null",
              "Atenção! É obrigatório informar a Devolução Financeira Default Suprimentos. Por favor verifique.", MsgType::Error);
        // AB satisfies the supplies default, which is checked first; without it the message of the
        // previous case could appear here.
        linha("user default without raw-material default",
              "PERMITE_ALTERAR_DEV_FINANCEIRA=1;DEVOLUCAO_FINANCEIRA_DEFAULT=AB;DEVOLUCAO_MT_PRIMA_DEFAULT=null",
              "Atenção! É obrigatório informar a Devolução Financeira Default Matéria-Prima. Por favor verifique.",
              MsgType::Error);
        linha("unknown settlement type", "CODIGO_BAIXA_DEVOLUCAO=999", "Tipo Baixa Inválido !", MsgType::Information);
        linha("abatement without settlement type", "ABATIMENTO_TITULO_DEVOLUCAO=1;CODIGO_BAIXA_DEVOLUCAO=null",
              "Tipo Baixa Deve Ser Informado !", MsgType::Information);
        linha("pending requisitions without days", "CANCELAR_REQUISICAO_AUTOMATIC=1;DIAS_REQUISICAO=0",
              "Informe os dados corretamente ! Informe o campo \"Dias\" maior que zero \"0\" !", MsgType::Information);
        linha("follow-up without auto-text", "UTILIZA_NOTIFY_FOLLOW_UP=1;ID_AUTO_TEXTO_FOLLOW_UP=null",
              "Auto Texto para Follow-Up não foi informado!", MsgType::Warning);
        linha("inventory exit that is an entry", "SAIDA_BALANCO=13",
              "Tipo de movimentação não permitido! Informe um tipo de movimentação de saída!", MsgType::Warning);
        linha("unknown return category", "SEQUENCIAL_CATEGORIA_DEV=999",
              "ATENÇÃO! Categoria Saída não localizada. Por favor verifique.", MsgType::Warning);
        linha("unknown return agent", "CODIGO_REPRESENTANTE_DEV=999", "ATENÇÃO! Agente não encontrado. Por favor verifique.",
              MsgType::Warning);
        linha("unknown return price table", "NUMERO_TABELA_DEV=999",
              "ATENÇÃO! Tabela Preço não localizada. Por favor verifique.", MsgType::Warning);
        linha("unknown return payment condition", "CODIGO_CONDICAO_PAGTO_DEV=999",
              "ATENÇÃO! Condição Pagamento não localizado. Por favor verifique.", MsgType::Warning);
        linha("unknown return collection species", "ID_ESPECIE_COBRANCA_DEV=999",
              "ATENÇÃO! Espécie Cobrança não localizado. Por favor verifique.", MsgType::Warning);
        // Type 8 exists but is refused for its kind. A code with no type behind it, 999, is
        // accepted, as the table of passing edges shows.
        linha("referenced invoice of an exit type", "TIPO_MOV_NOTA_REFERENCIADA=8",
              "É necessário informar um tipo de movimentação que na Espécie incida valor no custo e a \"Operação\" seja de "
              "\"Entrada\" !",
              MsgType::Error);
        linha("web process without auto-text", "UTILIZA_PROCESSO_WEB=1;ID_AUTO_TEXTO_PROCESSO_WEB=null",
              "Auto Texto para Processo WEB não foi informado!", MsgType::Warning);
        // The code is filled in and its description cleared, which leads to a different message
        // from the one for an empty code.
        linha("web process with an auto-text shown empty",
              "UTILIZA_PROCESSO_WEB=1;ID_AUTO_TEXTO_PROCESSO_WEB=3;DESC_AUTO_TEXTO_PROCESSO_WEB=null",
              "Auto Texto não é valido para o Processo WEB. Por favor verifique!", MsgType::Warning);
        // The description is written along with the code so that the previous rule is satisfied
        // and the check of the link is reached.
        linha("web process without link",
              "UTILIZA_PROCESSO_WEB=1;ID_AUTO_TEXTO_PROCESSO_WEB=10;DESC_AUTO_TEXTO_PROCESSO_WEB=Cotação;URL_PROCESSO_WEB=null",
              "Link para Processo WEB não foi informado!", MsgType::Warning);
        linha("monitoring without auto-text", kMonitorar + "ID_AUTO_TEXTO_MONITORAR=null",
              "O campo Auto Texto não foi informado. Por favor, verifique.", MsgType::Warning);
        linha("monitoring urgent hours", kMonitorar + "QTD_HORAS_SOLICITACAO_URGENTE=0",
              "O campo Qtde. Horas Solicitação Urgente não pode ser menor que 1. Por favor, verifique.", MsgType::Warning);
        // An empty number of hours is refused like one below 1, with the same message.
        linha("monitoring normal hours", kMonitorar + "QTD_HORAS_SOLICITACAO_NORMAL=null",
              "O campo Qtde. Horas Solicitação Normal não pode ser menor que 1. Por favor, verifique.", MsgType::Warning);
        // 0.5 lies between zero and the limit, so it tells a minimum of 1 apart from a check for
        // merely more than zero. The fixture writes it as a number, independent of the decimal
        // separator of the session.
        linha("monitoring process hours", kMonitorar + "QTD_HORAS_PROCESSO_COMPRA=0.5",
              "O campo Qtde. Horas Processo Compra não pode ser menor que 1. Por favor, verifique.", MsgType::Warning);
        linha("monitoring requisition hours", kMonitorar + "QTD_HORAS_REQUISICAO_MATERIAL=0",
              "O campo Qtde. Horas Requisição Material não pode ser menor que 1. Por favor, verifique.", MsgType::Warning);
        // The resend hours are demanded once REENVIAR_MONITORAR is 1. kMonitorar sets that to 0
        // and leaves the hours out, so both are given here.
        linha("monitoring resend hours", kMonitorar + "REENVIAR_MONITORAR=1;QTD_HORAS_REENVIO_MONITORAR=0",
              "O campo Qtde. Horas Reenvio não pode ser menor que 1. Por favor, verifique.", MsgType::Warning);
        linha("monitoring recipient", kMonitorar + "EMAIL_DESTINATARIO=null",
              "O campo e-mail Destinatário deve estar preenchido. Por favor, verifique.", MsgType::Warning);
        linha("attachment of 0 Mb", "TAMANHO_MAXIMO_ANEXO=0", "Tamanho do anexo não pode ser menor ou igual a 0 Mb!",
              MsgType::Warning);
        linha("attachment size empty", "TAMANHO_MAXIMO_ANEXO=null", "Tamanho do anexo não pode ser menor ou igual a 0 Mb!",
              MsgType::Warning);
        // Just above the upper limit. Exactly 100 is accepted in the table of passing edges, so
        // the two cases together pin the limit as inclusive.
        linha("attachment of 100.5 Mb", "TAMANHO_MAXIMO_ANEXO=100.5", "Tamanho do anexo não pode ser maior que 100 Mb!",
              MsgType::Warning);
        // Agent 6 exists and is inactive, which gives a message. An agent code without a row
        // behaves differently and ends in a ConvertError, tested separately below.
        linha("inactive title agent", "CODIGO_REPRESENTANTE_TIT=6",
              "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgType::Error);
        linha("inactive request employee", "USUARIO_SOLICITACAO_AUTOMATICA=9",
              "Atenção! Esse Funcionário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
              MsgType::Error);
        linha("receivable title without currency", "GERAR_TITULO_RECEBER=1;CODIGO_INDICE_TIT=null",
              "Atenção! Ao marcar o campo Gerar Título Receber deve ser preenchido o campo Moeda. Verifique!", MsgType::Error);
        linha("receivable title without agent", "GERAR_TITULO_RECEBER=1;CODIGO_REPRESENTANTE_TIT=null",
              "Atenção! Ao marcar o campo Gerar Título Receber deve ser preenchido o campo Agente. Verifique!", MsgType::Error);
        linha("advance without account", "GERA_ADIANTAMENTO_DEVOLUCAO=1;CONTA_CONTABIL_ADTO=null",
              "Atenção! Ao marcar o campo Gerar Adiantamento deve ser preenchido o campo Conta Conbábil. Verifique!",
              MsgType::Error);
        // The cost object is demanded here with POSSUI_CENTRO_CUSTO_ADTO at 1, so the case sets
        // that flag itself and does not depend on the stored account.
        linha("advance without cost object", "GERA_ADIANTAMENTO_DEVOLUCAO=1;POSSUI_CENTRO_CUSTO_ADTO=1;CODIGO_OBJETO_CUSTO_ADTO=null",
              "Atenção! Ao marcar o campo Gerar Adiantamento deve ser preenchido o campo Objeto Custo. Verifique!",
              MsgType::Error);
        linha("occurrence without occurrence", "GERAR_OCORRENCIA=1;ID_OCORRENCIA_DEVOLUCAO=null",
              "Atenção! Ao marcar o campo Gerar Ocorrência deve ser preenchido o campo Ocorrência. Verifique!", MsgType::Error);
        linha("approved order without auto-text", "NOTIF_COMPRA_APROVADA=1;ID_AUTOTEXTO_COMPRAAPROVADA=null",
              "Ao marcar opção de envio de notificação, o auto texto se torna obrigatório!", MsgType::Warning);
        // A lone colon is what an hour looks like with its digits left blank. It is not null, so
        // it needs a case of its own beside the null one below; both must give the same message.
        linha("delivery term with a blank hour",
              "ENVIA_NOTIF_PRAZO_ENTREGA=1;ID_AUTO_TEXTO_PRAZO_ENTREGA=10;HR_EXECUCAO_PRAZO_ENTREGA=:",
              "Ao marcar opção de envio de \"Enviar Notificação Prazo Entrega\", o Horário Execução torna-se obrigatório!",
              MsgType::Warning);
        linha("delivery term without any hour",
              "ENVIA_NOTIF_PRAZO_ENTREGA=1;ID_AUTO_TEXTO_PRAZO_ENTREGA=10;HR_EXECUCAO_PRAZO_ENTREGA=null",
              "Ao marcar opção de envio de \"Enviar Notificação Prazo Entrega\", o Horário Execução torna-se obrigatório!",
              MsgType::Warning);
        linha("reservation without warehouse", kReservaValida + "ALMOXARIFADO_RESERVA=null",
              kReserva + "o Almoxarifado para Reservas torna-se obrigatório!", MsgType::Warning);
        // The message speaks of a required field, but the value is present and negative. Zero days
        // are accepted in the table of passing edges, so the limit runs between -1 and 0.
        linha("reservation with negative days", kReservaValida + "DIAS_EXECUCAO_RESERVA=-1",
              kReserva + "o campo de Dias para Reservas torna-se obrigatório!", MsgType::Warning);
        linha("reservation without hour", kReservaValida + "HR_EXECUCAO_RESERVA=null",
              kReserva + "o Horário Execução torna-se obrigatório!", MsgType::Warning);
        linha("workflow without inclusion reason", "UTILIZA_WORKFLOW_PRODUTOS=1;ID_MOTIVO_INATIVAR_INCLUSAO=null",
              "Ao marcar a opção \"Utiliza Workflow para Produtos\", o Motivo Inativar Inclusão torna-se obrigatório",
              MsgType::Warning);
        linha("workflow with an inactive inclusion reason", "UTILIZA_WORKFLOW_PRODUTOS=1;ID_MOTIVO_INATIVAR_INCLUSAO=4",
              "Atenção! Motivo Bloqueio Inclusão não localizado. Por favor verifique!", MsgType::Warning);
        // Inclusion reason 1 is valid and lets the save get as far as the alteration reason.
        // Reason 5 exists but is of the wrong kind, and it is reported as not found, just as the
        // inactive reason 4 is above.
        linha("workflow with an unblock reason for alteration",
              "UTILIZA_WORKFLOW_PRODUTOS=1;ID_MOTIVO_INATIVAR_INCLUSAO=1;ID_MOTIVO_INATIVAR_ALTERACAO=5",
              "Atenção! Motivo Bloqueio Alteração não localizado. Por favor verifique!", MsgType::Warning);
        linha("BRC quality control without sector", "BRC_CONTROLE_QUALIDADE=1;BRC_BLOQUEIO_RECEPCAO_SETOR=null",
              "Atenção! É obrigatório informar o Setor Responsável, aba Normativa BRC -> Recepção de Materiais Rastreados. "
              "Por favor verifique!",
              MsgType::Warning);
        // The sector is checked before the reason, so it has to be filled in for this message to
        // appear.
        linha("BRC quality control without reason",
              "BRC_CONTROLE_QUALIDADE=1;BRC_BLOQUEIO_RECEPCAO_SETOR=1;BRC_BLOQUEIO_RECEPCAO_MOTIVO=null",
              "Atenção! É obrigatório informar o Motivo Bloqueio, aba Normativa BRC -> Recepção de Materiais Rastreados. "
              "Por favor verifique!",
              MsgType::Warning);
        linha("DIFAL without supplier", kDifal + "CODIGO_FORNECEDOR_DIFAL=null",
              kOpcaoDifal + "o Fornecedor torna-se obrigatório!", MsgType::Warning);
        linha("DIFAL without account", kDifal + "CODIGO_CONTA_CONTABIL_DIFAL=null",
              kOpcaoDifal + "a Conta Contábil torna-se obrigatória!", MsgType::Warning);
        // N replaces the P of kDifal, because with P the save clears the cost object and does not
        // ask for it. The account changes from 210102 to 110301, one with a cost centre, which is
        // what makes the cost object necessary.
        linha("DIFAL account with cost centre and no cost object",
              kDifal + "BUSCA_TIPO_IMPOSTO_DIFAL=N;CODIGO_CONTA_CONTABIL_DIFAL=110301;CODIGO_OBJETO_CUSTO_DIFAL=null",
              "Atenção! É obrigatório informar um \"Objeto Custo\" para a \"Conta Contábil\"!", MsgType::Warning);
        linha("DIFAL without prefix", kDifal + "PREFIXO_DOCUMENTO_DIFAL=null",
              kOpcaoDifal + "o Prefixo Documento torna-se obrigatória!", MsgType::Warning);
        linha("DIFAL without next-month due date", kDifal + "VENCIMENTO_PROXIMO_MES_DIFAL=null",
              kOpcaoDifal + "o Vencimento no Próximo Mês torna-se obrigatório!", MsgType::Warning);
    }

    // Runs once per row of the table above. A refusal has to show in three ways: post is aborted,
    // one message of the right kind appears, and the row is still open for correction.
    void each_rule_refuses_with_its_message_and_keeps_the_row_in_edit()
    {
        QFETCH(QString, valores);
        QFETCH(QString, mensagem);
        QFETCH(MsgType, tipo);

        QVERIFY(!posta(valores));
        // The whole list is compared, so a second message fails the test as much as a wrong one. A
        // failed comparison also leaves the function here, which keeps first() below from being
        // called on an empty list.
        QCOMPARE(f->dialogos.messageTexts(), QStringList{mensagem});
        QCOMPARE(f->dialogos.messages().first().type, tipo);
        QCOMPARE(f->linha()->state(), tk::DataSetState::Edit);
        // Drops the refused changes, so the fixture is not torn down with the row still in edit.
        f->linha()->cancel();
    }

    void the_demo_row_and_the_edges_of_the_rules_pass_data()
    {
        QTest::addColumn<QString>("valores");
        // An empty text splits into no pairs, so the row is posted without a change. If this case
        // fails, the demo data itself breaks a rule, and the refusals above cannot be relied on to
        // isolate theirs.
        QTest::newRow("row as stored") << QString();
        QTest::newRow("attachment of exactly 100 Mb") << QStringLiteral("TAMANHO_MAXIMO_ANEXO=100");
        // The appended 0 replaces the 2 set by kReservaValida.
        QTest::newRow("reservation for 0 days") << kReservaValida + QStringLiteral("DIAS_EXECUCAO_RESERVA=0");
        QTest::newRow("referenced invoice of a type that does not exist") << QStringLiteral("TIPO_MOV_NOTA_REFERENCIADA=999");
        QTest::newRow("monitoring fully informed") << kMonitorar;
        QTest::newRow("DIFAL tax from the product") << kDifal;
    }

    void the_demo_row_and_the_edges_of_the_rules_pass()
    {
        QFETCH(QString, valores);
        // When the row is refused, the failure text lists the messages shown, which names the rule
        // responsible.
        QVERIFY2(posta(valores), qPrintable(f->dialogos.messageTexts().join(QLatin1Char('|'))));
        // Acceptance has to be silent: a message that does not stop the save would still fail
        // here.
        QVERIFY(f->dialogos.messages().isEmpty());
    }

    // Two saves of the same row. The first starts with stale values in the columns under test, so
    // that a correct result can come just from the save itself; the second builds on what the
    // first stored.
    void the_save_fills_and_clears_what_follows_from_the_row()
    {
        // Without the user's choice both return defaults follow the first option ticked; BRC
        // block columns, product workflow reasons and a product-taxed DIFAL cost object go when
        // their options are off; descriptions are read again; the tolerance of the kind chosen
        // is the one stored.
        QVERIFY2(posta(QStringLiteral("PERMITE_ALTERAR_DEV_FINANCEIRA=0;GERA_ADIANTAMENTO_DEVOLUCAO=0;"
                                      "ABATIMENTO_TITULO_DEVOLUCAO=0;GERAR_TITULO_RECEBER=1;GERAR_OCORRENCIA=1;ID_OCORRENCIA_DEVOLUCAO=1;"
                                      "DEVOLUCAO_FINANCEIRA_DEFAULT=AB;DEVOLUCAO_MT_PRIMA_DEFAULT=OC;"
                                      "BRC_CONTROLE_QUALIDADE=0;BRC_BLOQUEIO_RECEPCAO_SETOR=1;DESCRICAO_BRC_BLOQ_REC_SETOR=x;"
                                      "CODIGO_BRC_BLOQ_REC_SETOR=1;BRC_BLOQUEIO_RECEPCAO_MOTIVO=1;"
                                      "DESCRICAO_BRC_BLOQ_REC_MOTIVO=y;CODIGO_BRC_BLOQ_REC_MOTIVO=1;"
                                      "UTILIZA_WORKFLOW_PRODUTOS=0;ID_MOTIVO_INATIVAR_INCLUSAO=1;ID_MOTIVO_INATIVAR_ALTERACAO=1;")
                           + kDifal
                           + QStringLiteral("CODIGO_OBJETO_CUSTO_DIFAL=101;DESCRICAO_OBJETO_CUSTO_DIFAL=obj;"
                                            "CODIGO_BAIXA_DEVOLUCAO=null;TIPO_BAIXA=velho;"
                                            "TIPO_TOLERANCIA_PRAZO_PAGTO=D;DIAS_TOLERANCIA_PRAZO_PAGTO=7;"
                                            "PERC_TOLERANCIA_PRAZO_PAGTO=2.5;VALOR_TOLERANCIA_PRAZO_PAGTO=1")),
                 qPrintable(f->dialogos.messageTexts().join(QLatin1Char('|'))));
        // Advance and abatement are 0, while receivable title and occurrence are both 1, so the
        // first option ticked is the receivable title and both defaults become TR. They were set
        // to AB and OC beforehand, so neither can pass by keeping its old value.
        QCOMPARE(f->campo("DEVOLUCAO_FINANCEIRA_DEFAULT")->asString(), QStringLiteral("TR"));
        QCOMPARE(f->campo("DEVOLUCAO_MT_PRIMA_DEFAULT")->asString(), QStringLiteral("TR"));
        // Each of these columns was given a value before the post, so null proves that the save
        // cleared it. TIPO_BAIXA goes because its code was set to null, although the text "velho"
        // was still there.
        for (const char *coluna : {"BRC_BLOQUEIO_RECEPCAO_SETOR", "DESCRICAO_BRC_BLOQ_REC_SETOR", "CODIGO_BRC_BLOQ_REC_SETOR",
                                   "BRC_BLOQUEIO_RECEPCAO_MOTIVO", "DESCRICAO_BRC_BLOQ_REC_MOTIVO", "CODIGO_BRC_BLOQ_REC_MOTIVO",
                                   "ID_MOTIVO_INATIVAR_INCLUSAO", "ID_MOTIVO_INATIVAR_ALTERACAO", "CODIGO_OBJETO_CUSTO_DIFAL",
                                   "DESCRICAO_OBJETO_CUSTO_DIFAL", "TIPO_BAIXA"}) {
            QVERIFY2(f->campo(QLatin1String(coluna))->isNull(), coluna);
        }
        // The kind is D, so the 7 from the days column is stored, neither the 2.5 of the
        // percentage nor the 1 written directly into this column.
        QCOMPARE(f->campo("VALOR_TOLERANCIA_PRAZO_PAGTO")->asFloat(), 7.0);

        // With a percentage the percentage edit's value is stored; a settlement type gets its name.
        f->linha()->edit();
        // The row was put back into edit just before, so posta stays on it. The percentage of 2.5
        // is not given again: it comes from the first save, and changing the kind to P is enough
        // to replace the stored 7.
        QVERIFY(posta(QStringLiteral("TIPO_TOLERANCIA_PRAZO_PAGTO=P;CODIGO_BAIXA_DEVOLUCAO=2;TIPO_BAIXA=null")));
        QCOMPARE(f->campo("VALOR_TOLERANCIA_PRAZO_PAGTO")->asFloat(), 2.5);
        // The name was set to null together with code 2, so a match with the table shows that the
        // save looked it up.
        QCOMPARE(f->campo("TIPO_BAIXA")->asString(),
                 f->texto("SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 2"));
    }

    void a_refused_row_keeps_the_descriptions_read_before_the_refusal()
    {
        // The description is refreshed before the refusal is raised. For a category that does not
        // exist this means the old text "antiga" is gone even though nothing was saved.
        QVERIFY(!posta(QStringLiteral("SEQUENCIAL_CATEGORIA_DEV=999;DESCRICAO_CATEGORIA_DEV=antiga")));
        QVERIFY(f->campo("DESCRICAO_CATEGORIA_DEV")->isNull());
        // Without the cancel, posta would go on with the same edit, and category 999 would refuse
        // again before the agent case is reached.
        f->linha()->cancel();

        // A found agent refreshes its name; the later refusal leaves it in the edit buffer.
        const QString agente = f->texto("SELECT RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 1");
        // An attachment size of 0 makes a later rule refuse. This depends on the order of the
        // checks: if the size were checked before the agent is read, the name would still be
        // "antiga".
        QVERIFY(!posta(QStringLiteral("CODIGO_REPRESENTANTE_DEV=1;RAZAO_SOCIAL_AGENTE=antiga;TAMANHO_MAXIMO_ANEXO=0")));
        QCOMPARE(f->campo("RAZAO_SOCIAL_AGENTE")->asString(), agente);
    }

    // The title agent is looked up even with the receivable title option off. Where an inactive
    // agent gives a message and an Abort, a code without a row raises ConvertError, so no dialog
    // is recorded.
    void an_agent_code_without_a_row_ends_the_save_with_a_conversion_error()
    {
        tk::Query *linha = f->linha();
        linha->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(1.0));
        linha->edit();
        f->altera(QStringLiteral("GERAR_TITULO_RECEBER=0;CODIGO_REPRESENTANTE_TIT=999"));
        QVERIFY_THROWS_EXCEPTION(tk::ConvertError, linha->post());
        QVERIFY(f->dialogos.messages().isEmpty());
    }

    void a_new_row_without_company_stops_after_the_copies()
    {
        QString razao;
        QString empresaPrimeira;
        bool aberta = false;
        // The script has to be registered before the click on B_Novo, since that click opens the
        // modal screen and returns after it closes. Results go into captured variables because a
        // QVERIFY inside the lambda would leave just the lambda, not the test.
        f->dialogos.onModal([&](QDialog &tela) {
            QApplication::setActiveWindow(&tela);
            // Emptied first, so that a name found after the click must have been copied by the
            // save.
            f->campo("RAZAO_SOCIAL")->clear();
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
            razao = f->campo("RAZAO_SOCIAL")->asString();
            empresaPrimeira = f->detalhe()->Q_Empresa->fieldByName(QStringLiteral("NOME"))->asString();
            // Read before the cancel and reject below, which end the insert and close the screen.
            // It shows that the refusal left both the screen and the new row open.
            aberta = tela.isVisible() && f->linha()->state() == tk::DataSetState::Insert;
            f->linha()->cancel();
            tela.reject();
        });
        QTest::mouseClick(f->lista->B_Novo, Qt::LeftButton);
        QCOMPARE(f->dialogos.messageTexts().value(0), QStringLiteral("Empresa Deve Ser Informada !"));
        QVERIFY(aberta);
        // The company list sits on its first company when none is chosen: its name is copied.
        QVERIFY(!razao.isEmpty());
        // The copy happens before the company rule refuses, so the name stays in the row although
        // the save stopped.
        QCOMPARE(razao, empresaPrimeira);
    }

    // Three saves in one opening of the screen, each leaving a note in focos. Focus and current
    // tab must be read straight after each click, because the next step changes them.
    void a_refusal_focuses_its_control_only_when_the_control_can_take_it()
    {
        QStringList focos;
        f->altera(1, [&](QDialog &) {
            auto *detalhe = f->detalhe();
            auto *normal = f->controle("dbeQtdHrSolicitaNormal");
            QVERIFY(normal);
            f->altera(kMonitorar + QStringLiteral("QTD_HORAS_SOLICITACAO_NORMAL=0"));

            // On another tab the edit cannot take the focus: the message alone.
            detalhe->PageControl1->setCurrentWidget(detalhe->tsGeral);
            QTest::mouseClick(detalhe->B_Grava, Qt::LeftButton);
            focos << QString::number(normal->hasFocus());

            // The edit sits two levels deep, so both the outer and the inner tab control have to
            // be switched before it is visible and able to take the focus.
            detalhe->PageControl1->setCurrentWidget(detalhe->Compra);
            detalhe->PageControlCompras->setCurrentWidget(detalhe->tsMonitoramento);
            QTest::mouseClick(detalhe->B_Grava, Qt::LeftButton);
            focos << QString::number(normal->hasFocus());

            // A DIFAL refusal shows the DIFAL tab first.
            f->altera(QStringLiteral("QTD_HORAS_SOLICITACAO_NORMAL=4;") + kDifal + QStringLiteral("PREFIXO_DOCUMENTO_DIFAL= "));
            QTest::mouseClick(detalhe->B_Grava, Qt::LeftButton);
            focos << detalhe->PageControl1->currentWidget()->objectName();
        });
        const QString horas = QStringLiteral("O campo Qtde. Horas Solicitação Normal não pode ser menor que 1. Por favor, verifique.");
        QCOMPARE(f->dialogos.messageTexts(), (QStringList{horas, horas, kOpcaoDifal + "o Prefixo Documento torna-se obrigatória!"}));
        // "0" is the save from the other tab, "1" the save with the edit visible, and the last
        // entry is the page that the DIFAL refusal brought to the front.
        QCOMPARE(focos, (QStringList{"0", "1", "TbS_DIFAL"}));
    }

    // The job statements run during the checks, ahead of the workflow rule, so a refusal there has
    // to take them back. The state of the jobs is read before the screen opens and compared after
    // it has closed.
    void a_refusal_after_the_jobs_undoes_their_statements()
    {
        const double jobsAntes = f->numero("SELECT COUNT(*) FROM DBA_JOBS");
        const QString proxima = f->texto("SELECT TO_CHAR(NEXT_DATE,'DD/MM/YYYY HH24:MI') FROM DBA_JOBS WHERE JOB = 101");
        bool aberta = false;
        f->altera(1, [&](QDialog &tela) {
            // A new hour re-creates the delivery-term job; the workflow rule then refuses.
            f->altera(QStringLiteral("ENVIA_NOTIF_PRAZO_ENTREGA=1;HR_EXECUCAO_PRAZO_ENTREGA=23:45;"
                                     "UTILIZA_WORKFLOW_PRODUTOS=1;ID_MOTIVO_INATIVAR_INCLUSAO=null"));
            if (auto *hora = f->controle<tk::DBMaskEdit>("edtHoraPrazo")) {
                hora->setText(QStringLiteral("23:45"));
            }
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
            aberta = tela.isVisible();
        });
        QCOMPARE(f->dialogos.messageTexts(),
                 QStringList{QStringLiteral("Ao marcar a opção \"Utiliza Workflow para Produtos\", o Motivo Inativar Inclusão "
                                            "torna-se obrigatório")});
        QVERIFY(aberta);
        // The count alone would not notice a job removed and created again, since the total stays
        // the same. The next line therefore follows job 101 by its number: a new number or the new
        // hour of 23:45 would show up there.
        QCOMPARE(f->numero("SELECT COUNT(*) FROM DBA_JOBS"), jobsAntes);
        QCOMPARE(f->texto("SELECT TO_CHAR(NEXT_DATE,'DD/MM/YYYY HH24:MI') FROM DBA_JOBS WHERE JOB = 101"), proxima);
    }
};

// Supplies a main with a QApplication, which the widgets need, and runs the private slots as
// tests. The moc include after it is required because a class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(ParametrosValidacaoTest)
#include "parametrosvalidacaotest.moc"
