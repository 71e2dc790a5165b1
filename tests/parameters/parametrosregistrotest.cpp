// The parameter record: which rows the list shows, how a row is written back, and the values a
// new row starts with.
#include "parametrosfixture.h"

#include <data/dataerror.h>
#include <parameters/parametros_sql.h>

#include <QTest>

using korva::db::Value;

// Every test starts from a fresh fixture and reaches the record through the module's own query.
// Results are mostly checked in the table as well, because the query's cache alone would not show
// what was written.
class ParametrosRegistroTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ParametrosFixture> f;

    // Returns the companies in the order the query delivers them, so a test checks the sorting
    // together with the filter.
    QList<int> empresasListadas()
    {
        QList<int> empresas;
        f->query.open();
        for (f->query.first(); !f->query.eof(); f->query.next()) {
            empresas << f->campo("CODIGO_EMPRESA")->asInteger();
        }
        return empresas;
    }

private slots:
    void init()
    {
        f = std::make_unique<ParametrosFixture>();
        // The fixture leaves new rows bare; with this hook append() also fills in the key, the
        // defaults and the templates, and an exception from it comes out of append().
        f->query.afterInsert = [](tk::Query &q) { parametros::inicializaNovoRegistro(q); };
    }

    void cleanup() { f.reset(); }

    void lists_only_companies_that_exist_and_that_the_user_may_see()
    {
        // Inserted as 3 and then 1 but expected as 1, 3, so the order must come from the query.
        f->linha(10, 3);
        f->linha(11, 1);
        f->linha(12, 4);   // exists, not permitted
        f->linha(13, 77);  // permitted nowhere and missing from KORVA_FIS.EMPRESA
        // With this permission company 77 fails only for want of a company record, while company 4
        // fails only for want of permission. Each condition is thus tested alone.
        f->db.exec("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 77)");
        QCOMPARE(empresasListadas(), (QList<int>{1, 3}));
    }

    void reads_every_table_column_and_the_joined_descriptions()
    {
        f->db.exec("INSERT INTO KORVA_MAT.ESPECIE (CODIGO_ESPECIE, NOME) VALUES (1, 'Consumo')");
        f->db.exec("INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, CODIGO_ESPECIE, OPERACAO, CLASSIFICACAO) "
                   "VALUES (5, 'Requisição de consumo', 1, 'S', 'S')");
        // Movement type 5 exists and 999 does not. The row must still be listed, with a null
        // description for the missing one, so a failed lookup may not drop the row.
        f->linha(10, 1, "REQUISICAO_SAIDA, APLICACAO_DIRETA", "5, 999");
        f->query.open();
        for (const QString &coluna : parametros::colunas()) {
            QVERIFY2(f->query.findField(coluna), qPrintable(coluna));
        }
        // The loop above finds only missing columns; the exact total of 234 also catches a field
        // that was added or lost elsewhere in the query.
        QCOMPARE(f->query.fieldCount(), 156 + 78);
        QCOMPARE(f->campo("RAZAO_SOCIAL")->asString(), QStringLiteral("EMPRESA 1"));
        QCOMPARE(f->campo("DESCRICAO_REQUISICAO")->asString(), QStringLiteral("Requisição de consumo"));
        QVERIFY(f->campo("DESCRICAO_APLICACAO")->isNull());
    }

    void null_replacements_are_read_and_written_back_after_any_change()
    {
        // The DIFAL columns are left out of the insert, so the 10, the prefix and the 1 read below
        // are the replacements made on reading.
        f->linha(10, 1, "COMPLEMENTO_TITULO", "'antes'");
        f->query.open();
        QCOMPARE(f->campo("DIA_VENCIMENTO_DIFAL")->asFloat(), 10.0);
        QCOMPARE(f->campo("PREFIXO_DOCUMENTO_DIFAL")->asString(), QStringLiteral("DIFAL NF:"));
        QCOMPARE(f->campo("VENCIMENTO_PROXIMO_MES_DIFAL")->asFloat(), 1.0);

        f->query.edit();
        f->campo("COMPLEMENTO_TITULO")->setAsString(QStringLiteral("depois"));
        KORVA_TRY(f->grava());
        // Only the title was edited, yet the replacement is now stored: the update writes the
        // whole row as read, not just the changed column.
        QCOMPARE(f->numero("SELECT DIA_VENCIMENTO_DIFAL FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = 10"), 10.0);
        // Joining the three values checks them in one read. A column left null would show as a
        // gap, as in |C|DIFAL NF:, because || treats null as empty text.
        QCOMPARE(f->texto("SELECT BUSCA_TIPO_IMPOSTO_DIFAL || '|' || FATO_GERADOR_VENCIMENTO_DIFAL || '|' || PREFIXO_DOCUMENTO_DIFAL "
                          "FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = 10"),
                 QStringLiteral("N|C|DIFAL NF:"));
        QCOMPARE(f->texto("SELECT COMPLEMENTO_TITULO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = 10"),
                 QStringLiteral("depois"));
    }

    void a_changed_key_still_updates_the_row_as_it_was_read()
    {
        f->linha(10, 1);
        f->linha(11, 2);
        f->query.open();
        QVERIFY(f->localiza(1));
        f->query.edit();
        // The update has to look for key 10, the value read, and write 500. Searching by the new
        // key would find no row.
        f->campo("ID_PARAMETRO_MATERIAIS")->setAsFloat(500);
        KORVA_TRY(f->grava());
        QCOMPARE(f->numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = 10"), 0.0);
        QCOMPARE(f->numero("SELECT CODIGO_EMPRESA FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = 500"), 1.0);
        // The neighbouring row must keep its key and company, which shows that the update touched
        // a single row.
        QCOMPARE(f->numero("SELECT CODIGO_EMPRESA FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = 11"), 2.0);
    }

    void a_deleted_row_goes_by_its_key_as_read()
    {
        f->linha(10, 1);
        f->linha(11, 2);
        f->query.open();
        QVERIFY(f->localiza(2));
        // grava() posts an edited row and does not fit a deletion, so the transaction is opened
        // here. deleteRecord() only marks the row in the cache; applyUpdates() sends the delete.
        f->database.startTransaction();
        f->query.deleteRecord();
        KORVA_TRY(f->query.applyUpdates());
        f->database.commit();
        QCOMPARE(f->numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS"), 1.0);
        // With one row left, this single value tells which one survived: key 10 of company 1, not
        // key 11.
        QCOMPARE(f->numero("SELECT ID_PARAMETRO_MATERIAIS FROM KORVA_MAT.PARAMETRO_MATERIAIS"), 10.0);
    }

    void a_new_row_gets_its_key_defaults_and_templates_and_no_company()
    {
        f->query.open();
        // The key is drawn during append(), before any save, so it can be read at once.
        KORVA_TRY(f->query.append());
        const double chave = f->campo("ID_PARAMETRO_MATERIAIS")->asFloat();
        QCOMPARE(chave, 1000.0);  // the sequence starts at 1000 in the host schema
        // The company is left for the user to choose, and the test has to set one before it saves
        // the row.
        QVERIFY(f->campo("CODIGO_EMPRESA")->isNull());
        QCOMPARE(f->campo("TAMANHO_MAXIMO_ANEXO")->asFloat(), 5.0);
        QCOMPARE(f->campo("DIA_VENCIMENTO_DIFAL")->asFloat(), 10.0);
        QCOMPARE(f->campo("VENCIMENTO_PROXIMO_MES_DIFAL")->asFloat(), 1.0);
        // Compared as a variant, so a null or a text "0" would not pass for the numeric zero
        // expected here.
        QCOMPARE(f->campo("GERA_RESERVA_PREVENTIVA")->value(), tk::Variant(0.0));
        QCOMPARE(f->campo("EMPENHO_OBJETO_COMPRA_DIRETA")->asString(), QStringLiteral("U"));
        QCOMPARE(f->campo("FORMA_GERA_SOLICITACAO_COMPRA")->asString(), QStringLiteral("O"));
        QCOMPARE(f->campo("TIPO_TOLERANCIA_PRAZO_PAGTO")->asString(), QStringLiteral("P"));
        QCOMPARE(f->campo("PREFIXO_DOCUMENTO_DIFAL")->asString(), QStringLiteral("DIFAL NF:"));
        QVERIFY(f->campo("NOTIF_SOLICITACAO_REPROVADA")->isNull());  // no default of its own
        QVERIFY(f->campo("DIAS_REQUISICAO")->isNull());

        // The names in angle brackets must be stored as they stand; a new row has no purchase
        // process from which to fill them.
        QCOMPARE(f->campo("FORMATO_ASSUNTO_MAIL")->asString(),
                 QStringLiteral("Referente ao Pedido de Cotação do Processo de Compra <numero_processo>"));
        QCOMPARE(f->campo("FORMATO_MENSAGEM_MAIL")->asString(),
                 QStringLiteral("\nPrezado Fornecedor\n\nSegue e-mail com o arquivo COTACAO.XLS anexado referente ao\n"
                                "Pedido de Cotação do Processo de Compra <numero_processo>\n"));
        QCOMPARE(f->campo("FORMATO_ASSUNTO_WEB")->asString(),
                 QStringLiteral("Referente ao Convite de Cotação do Processo de Compra <numero_processo>"));
        QCOMPARE(f->campo("FORMATO_MENSAGEM_WEB")->asString(),
                 QStringLiteral("\nPrezado Fornecedor\n\nVocê foi convidado a participar da cotação No. <numero_processo>\n\n"
                                "Para digitar os preços e as condições comerciais, clique no link abaixo:\n<link_cotacao>\n\n"
                                "Em caso de primeiro acesso ou esquecimento de senha, na página inicial encontrará as instruções.\n\n"
                                "Atenciosamente, \n\n\n<nome_comprador>\n<razao_social_empresa>\n<e_mail_comprador>\n<fone_empresa>\n"));
        QCOMPARE(f->campo("ASSUNTO_MAIL_ORDEM_COMPRA")->asString(),
                 QStringLiteral("Referente ao Processo de Compra <numero_processo>"));
        QCOMPARE(f->campo("MENSAGEM_MAIL_ORDEM_COMPRA")->asString(),
                 QStringLiteral("\nPrezado Fornecedor\n\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado referente a\n"
                                "Ordem de Compra <numero_ordem_compra>\n"));

        // Written as a whole row, templates included.
        f->campo("CODIGO_EMPRESA")->setAsFloat(2);
        KORVA_TRY(f->grava());
        // Read back from the table to show that the long text, with its line breaks and accents,
        // survives the write unchanged.
        QCOMPARE(f->texto("SELECT FORMATO_MENSAGEM_WEB FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = 1000"),
                 parametros::mensagemWeb());
        QCOMPARE(f->numero("SELECT TAMANHO_MAXIMO_ANEXO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE ID_PARAMETRO_MATERIAIS = 1000"), 5.0);
    }

    void a_missing_sequence_names_it_and_inserts_nothing()
    {
        f->linha(10, 1);
        f->query.open();
        // The fault is tied to the sequence's name, so the list opens normally and only the
        // drawing of the key fails.
        f->db.session().setFault("SQ_PARAMETRO_MATERIAIS", 2289, "ORA-02289: sequence does not exist");
        try {
            f->query.append();
            // Reached only when append() returns normally, which would mean a row without a key.
            QFAIL("the insert went on without a key");
        } catch (const ModuleError &error) {
            // The user gets the module's own message with the schema and sequence name in place of
            // the database's error text.
            QCOMPARE(error.message(), QStringLiteral("Sequence KORVA_MAT.SQ_PARAMETRO_MATERIAIS não existe!"));
        }
        // The failed insert is cancelled completely: the query is browsing again, still has its
        // one row and holds nothing that a later applyUpdates() could write.
        QCOMPARE(f->query.state(), tk::DataSetState::Browse);
        QCOMPARE(f->query.recordCount(), 1);
        QVERIFY(!f->query.updatesPending());
    }

    void display_formats_follow_the_list_screen()
    {
        // The stored tolerance shows in the edit of its kind, the other one shows 0.
        f->linha(10, 1,
                 "PERCENTUAL_DESCONTO_CUSTO, ESTOQUE_SEGURANCA, TIPO_TOLERANCIA_PRAZO_PAGTO, VALOR_TOLERANCIA_PRAZO_PAGTO",
                 "234.5, 1234, 'P', 7.5");
        f->query.open();
        // Applied after opening, once the fields exist. It affects the displayed text only: 234.5
        // appears as 234,50 and 1234 as 1.234,00.
        parametros::formatosExibicao(f->query);
        QCOMPARE(f->campo("PERCENTUAL_DESCONTO_CUSTO")->displayText(), QStringLiteral("234,50"));
        QCOMPARE(f->campo("ESTOQUE_SEGURANCA")->displayText(), QStringLiteral("1.234,00"));
        // The tolerance has no fixed number of decimals, so 7.5 shows as 7,5 and not 7,50. Kind P
        // places it in the percentage, and the days show 0.
        QCOMPARE(f->campo("PERC_TOLERANCIA_PRAZO_PAGTO")->displayText(), QStringLiteral("7,5"));
        QCOMPARE(f->campo("DIAS_TOLERANCIA_PRAZO_PAGTO")->displayText(), QStringLiteral("0"));
    }
};

// Runs without a graphical application, so nothing reached from these tests may open a window or a
// message box.
QTEST_GUILESS_MAIN(ParametrosRegistroTest)
#include "parametrosregistrotest.moc"
