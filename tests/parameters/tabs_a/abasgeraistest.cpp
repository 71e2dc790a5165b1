// The "Geral", "Tipo Movimentação Estoque", "Custo Médio" and "Alçada" tabs on the demo database:
// their controls, every lookup field of these tabs and of "Requisições" and "Normativa BRC"
// typed into and left, the searches, the workflow reasons, the numeric ranges and the
// average-cost discount.
#include "abastelafixture.h"

#include <parameters/parametros_configuracao.h>

#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uitesting.h>

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

// Brings the pages holding `w` to the front, inner tab controls included.
void mostra(QWidget *w)
{
    // Climbs from the control to the top-level window and selects a page at each tab widget on the
    // way, so a control inside nested tabs becomes visible too.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        // QTabWidget keeps its pages in an internal stacked widget, so the tab widget is the
        // grandparent of a page and not its parent. Near the top pilha can be null, which the next
        // line allows for.
        QWidget *pilha = p->parentWidget();
        if (auto *abas = qobject_cast<QTabWidget *>(pilha ? pilha->parentWidget() : nullptr)) {
            abas->setCurrentWidget(p);
        }
    }
}

// Takes either plain names, "A;B", or expectations, "A=1;B=2", and returns the current values in
// the second form. A test can therefore compare the result with the very string it passed in. An
// empty argument gives an empty result, and expected values must not contain a semicolon.
QString valores(const AbasFixture &f, const QString &colunas)
{
    QStringList r;
    for (const QString &par : colunas.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Keeps the part before the first equals sign: "DESCRICAO=Nota Fiscal" asks for the column
        // DESCRICAO, and the expected value plays no part in the reading.
        const QString coluna = par.section(QLatin1Char('='), 0, 0);
        const tk::Field *campo = f.campo(coluna);
        // Null is written out as <null>, so a cleared field is not taken for one that holds an
        // empty text.
        r << coluna + QLatin1Char('=') + (campo->isNull() ? QStringLiteral("<null>") : campo->asString());
    }
    return r.join(QLatin1Char(';'));
}

// Expected when the typed movement type does not exist; the two texts after it are for a type that
// exists but has the wrong classification or operation.
const QString kMovimento = QStringLiteral("É necessário informar um tipo de movimentação!");
const QString kDevolucaoSaida = QStringLiteral(
    "É necessário informar um tipo de movimentação que a \"Classificação\" seja \"Devolução\" e a \"Operação\" de \"Saída\" !");
const QString kDevolucaoEntrada = QStringLiteral(
    "É necessário informar um tipo de movimentação que a \"Classificação\" seja \"Devolução\" e a \"Operação\" de \"Entrada\" !");
// The same text is expected from the reservation and the reception warehouse edits.
const QString kAlmoxarifado = QStringLiteral("Atenção! Almoxarifado não localizado. Por favor verifique!");

}  // namespace

// Each test works inside the lambda it gives to f->altera(), with the detail screen open on the
// row of the given company, and compares after the call when values have to survive the closing.
// As in any lambda, a failed QVERIFY there ends the lambda only.
class AbasGeraisTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AbasFixture> f;

private slots:
    // Qt Test calls this before each data row too, so a code typed in one row of the lookup table
    // cannot influence the next.
    void init() { f = std::make_unique<AbasFixture>(); }
    void cleanup() { f.reset(); }

    void the_tabs_hold_their_controls_and_save_screenshots()
    {
        f->altera(1, [&](QDialog &tela) {
            parametros::AbasGerais *a = f->gerais();
            QVERIFY(a);
            QStringList portas;
            for (int i = 0; i < a->DBComboBox1->count(); ++i) {
                portas << a->DBComboBox1->itemText(i);
            }
            // Compares the order as well as the entries. LPT3 and COM9 are absent from this list,
            // which the port test further down relies on.
            QCOMPARE(portas, (QStringList{"PRN", "LPT1", "LPT2", "COM1", "COM2", "COM3", "COM4"}));
            QCOMPARE(a->DBComboBox1->currentText(), QStringLiteral("COM1"));
            // QCOMPARE wants the same type on both sides, hence the cast of the combo box to
            // QWidget.
            QCOMPARE(f->detalhe()->CampoPortaEtiquetas, static_cast<QWidget *>(a->DBComboBox1));
            QCOMPARE(a->DBCheckBox7->text(), QStringLiteral("Utiliza Devolução  Funcionário (Requisições)."));
            QCOMPARE(a->dbc_ValidarValorCombinado->dataField(), QStringLiteral("VALIDAR_VALOR_COMBINADO"));
            QCOMPARE(a->gbControleFaixaNum->title(),
                     QStringLiteral(" Controle de Faixas Numéricas para Código de Suprimentos, Produtos e Serviços "));
            QCOMPARE(a->edtSupIni->maxLength(), 9);
            QCOMPARE(a->edtServFim->dataField(), QStringLiteral("FAIXA_NUMERICA_SERVICO_FIM"));
            // This check box is bound to the data source of the configuration, while the parameter
            // columns are read through the row being altered. The range test below has to cancel
            // that dataset separately for the same reason.
            QCOMPARE(a->cbControleFaixaNumAtiva->dataSource(),
                     parametros::ConfiguracaoKorva::daTela(*f->detalhe()).dsCONFIG_KORVA);
            QCOMPARE(f->controle<QLabel>(QStringLiteral("txtDBEdit6"))->text(), QStringLiteral("Duplicata"));
            QCOMPARE(f->controle<QLabel>(QStringLiteral("txtDBEdit18"))->text(),
                     QStringLiteral("Etiqueta Material 100 x 50 mm - Zebra ZPL"));
            QCOMPARE(f->controle<QToolButton>(QStringLiteral("b_EspecieTitulo"))->size(), QSize(21, 21));
            // Every movement-type row has its caption, the sale-return cancellation's too.
            QVERIFY(f->controle<QLabel>(QStringLiteral("lblCancelDevSaida"))->isVisibleTo(f->detalhe()->tsTipoMovimentacao));
            QCOMPARE(f->controle<QLabel>(QStringLiteral("lblCancelDevSaida"))->text(), QStringLiteral("Cancelamento Dev. N. Saída"));
            QCOMPARE(f->controle<QLabel>(QStringLiteral("lblOrdemServico"))->text(), QStringLiteral("Ordem Serviço (Manut. Industrial)"));
            QCOMPARE(a->DBCheckBox3->text(), QStringLiteral("Desconto Produtos com Substituição PIS/COFINS"));
            QCOMPARE(a->DBCheckBox4->text(), QStringLiteral("Utiliza Alçada Mínimo"));
            QCOMPARE(a->DBCheckBox4->dataField(), QStringLiteral("UTILIZA_ALCADA_MINIMO"));

            // Kept as an array so that the loop can bring each page to the front before grabbing
            // the screen; a grab shows only the page that is current.
            const QWidget *paginas[] = {f->detalhe()->tsGeral, f->detalhe()->tsTipoMovimentacao, f->detalhe()->tsCustoMedio,
                                        f->detalhe()->tsAlcada, f->detalhe()->tsRequisicoes, f->detalhe()->tsNotaEnergia,
                                        f->detalhe()->tsNormativaBRC};
            for (const QWidget *pagina : paginas) {
                // setCurrentWidget() takes a non-const pointer, so the const of the array's
                // elements has to be cast away.
                f->detalhe()->PageControl1->setCurrentWidget(const_cast<QWidget *>(pagina));
                // The page's object name goes into the file name, so the images do not overwrite
                // one another.
                QVERIFY(tela.grab().save(AbasFixture::artefato(QStringLiteral("parametros_%1.png").arg(pagina->objectName()))));
            }
        });
        // Opening the screen and walking through the pages must not raise a dialog that the test
        // did not script.
        QVERIFY(f->dialogos.unexpected().isEmpty());
    }

    // Qt Test pairs this function with the test of the same name without _data. digitado is what
    // is typed, gravado what the field and the table must hold afterwards.
    void the_label_port_box_takes_a_port_typed_into_it_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("a listed port") << "LPT1" << "LPT1";
        QTest::newRow("a port the list does not offer") << "COM9" << "COM9";
        // Only four characters fit: "LPT10" loses its last one and is stored as "LPT1".
        QTest::newRow("no more than the column holds") << "LPT10" << "LPT1";
    }

    void the_label_port_box_takes_a_port_typed_into_it()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        // A port stored outside the list is shown as it is.
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET PORTA_IMPRESSAO_ETIQUETAS = 'LPT3' WHERE CODIGO_EMPRESA = 1");
        // The UPDATE went past the dataset, which would still hold the old port without this
        // refresh, and the screen would open on it.
        f->linha()->refresh();
        QString aberto;
        QString deixado;
        f->altera(1, [&](QDialog &) {
            parametros::AbasGerais *a = f->gerais();
            aberto = a->DBComboBox1->currentText();
            // Typing goes to the box's inner line edit, because the text does not have to match a
            // listed item. DBEdit1 takes the focus afterwards, so the typed port is handed to the
            // field.
            AbasFixture::digitaESai(a->DBComboBox1->lineEdit(), digitado, a->DBEdit1);
            // Read before the save, so a text cut too late, only on the way to the table, would
            // show up as a difference.
            deixado = f->campo(QStringLiteral("PORTA_IMPRESSAO_ETIQUETAS"))->asString();
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
        });
        QCOMPARE(aberto, QStringLiteral("LPT3"));
        QCOMPARE(deixado, gravado);
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        // The table is asked as well, since the field could hold the right port while the save
        // left LPT3 in place.
        QCOMPARE(f->texto("SELECT PORTA_IMPRESSAO_ETIQUETAS FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"), gravado);
    }

    // Each row types digitado into edit and moves the focus to destino. mensagem and tipo are
    // empty when silence is expected, focoFica is true where the refusal must hold the focus, and
    // colunas lists the fields to compare in the form valores() returns.
    void a_lookup_field_checks_the_typed_code_when_left_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("focoFica");
        QTest::addColumn<QString>("colunas");

        // "Geral"
        QTest::newRow("species found fills its description and stored key")
            << "DBEdit6" << "DBEdit1" << "NF" << "" << "" << false << "DESCRICAO=Nota Fiscal;SEQUENCIAL_ESPECIE_DEFAULT=2";
        // A missing species is not refused, but the stored key has to go together with the
        // description, or the row would still point to the previous species.
        QTest::newRow("unknown species empties both without a word")
            << "DBEdit6" << "DBEdit1" << "ZZ" << "" << "" << false << "DESCRICAO=<null>;SEQUENCIAL_ESPECIE_DEFAULT=<null>";
        QTest::newRow("active layout")
            << "DBEdit18" << "DBEdit1" << "2" << "" << "" << false
            << "ID_LAYOUT_ETQ_MATERIAL=2;DESCRICAO_LAYOUT_EXP=Etiqueta Material 60 x 40 mm - Argox PPLA";
        // Unlike the block reasons below, the refusal only warns: the code and the description of
        // the inactive layout both stay, and the focus moves on.
        QTest::newRow("inactive layout is refused")
            << "DBEdit18" << "DBEdit1" << "3" << "O Layout (3) encontra-se inativo! Por favor, verifique! " << "Error" << false
            << "ID_LAYOUT_ETQ_MATERIAL=3;DESCRICAO_LAYOUT_EXP=Etiqueta Material 100 x 50 mm - Zebra ZPL";
        // Missing and inactive give the same text. Only the code is compared here; the row makes
        // no statement about the description.
        QTest::newRow("a layout that does not exist reads as inactive")
            << "DBEdit18" << "DBEdit1" << "9" << "O Layout (9) encontra-se inativo! Por favor, verifique! " << "Error" << false
            << "ID_LAYOUT_ETQ_MATERIAL=9";
        QTest::newRow("block reason found")
            << "edtMotivoInativarInclusao" << "DBEdit1" << "2" << "" << "" << false
            << "ID_MOTIVO_INATIVAR_INCLUSAO=2;DESC_MOTIVO_INATIVAR_INCLUSAO=Aguardando Validação Fiscal (NCM e Tributação)";
        // The code stays visible for correction while its description goes, and the message does
        // not hold the focus.
        QTest::newRow("inactive block reason keeps the code and clears the description")
            << "edtMotivoInativarInclusao" << "DBEdit1" << "4"
            << "Atenção! Motivo Bloqueio Inclusão não localizado. Por favor verifique!" << "Warning" << false
            << "ID_MOTIVO_INATIVAR_INCLUSAO=4;DESC_MOTIVO_INATIVAR_INCLUSAO=<null>";
        // Code 5 is a reason of the other kind, so it is answered exactly like one that was not
        // found.
        QTest::newRow("an unblock reason is no block reason")
            << "edtMotivoInativarAlteracao" << "DBEdit1" << "5"
            << "Atenção! Motivo Bloqueio Alteração não localizado. Por favor verifique!" << "Warning" << false
            << "ID_MOTIVO_INATIVAR_ALTERACAO=5;DESC_MOTIVO_INATIVAR_ALTERACAO=<null>";
        // An emptied edit is a valid entry: the description goes with the code and no message
        // appears.
        QTest::newRow("emptied reason clears its description")
            << "edtMotivoInativarAlteracao" << "DBEdit1" << "" << "" << "" << false
            << "ID_MOTIVO_INATIVAR_ALTERACAO=<null>;DESC_MOTIVO_INATIVAR_ALTERACAO=<null>";

        // "Tipo Movimentação Estoque"
        QTest::newRow("unknown requisition type keeps the code silently")
            << "DBEdit2" << "DBEdit7" << "999" << "" << "" << false << "REQUISICAO_SAIDA=999;DESCRICAO_REQUISICAO=<null>";
        // The code is kept although it is an entry type. The missing description is the only sign
        // that it was not accepted.
        QTest::newRow("an entry type is no count exit")
            << "DBEdit21" << "DBEdit7" << "3" << "" << "" << false << "SAIDA_BALANCO=3;DESCRICAO_SAIDA=<null>";
        QTest::newRow("count exit")
            << "DBEdit21" << "DBEdit7" << "24" << "" << "" << false << "DESCRICAO_SAIDA=Saída por Perda ou Quebra";
        // Type 11 exists but is an entry, so the rule's text is expected. The code stays in the
        // field and the focus stays in the edit.
        QTest::newRow("invoice return of entry operation breaks the rule")
            << "DBEdit10" << "DBEdit7" << "11" << kDevolucaoSaida << "Error" << true << "TIPO_MOV_DEVOLUCAO_ENTRADA=11";
        // A type that does not exist is told apart from one that breaks the rule and gets the
        // general text.
        QTest::newRow("invoice return that does not exist")
            << "DBEdit10" << "DBEdit7" << "999" << kMovimento << "Error" << true << "TIPO_MOV_DEVOLUCAO_ENTRADA=999";
        // The rule is the mirror image of the one for DBEdit10: type 8 is an exit return, accepted
        // there and refused here. The empty last column means that no field is compared.
        QTest::newRow("return cancellation needs an entry")
            << "DBEdit11" << "DBEdit7" << "8" << kDevolucaoEntrada << "Error" << true << "";
        QTest::newRow("exit return cancellation")
            << "DBEdit12" << "DBEdit7" << "10" << "" << "" << false
            << "DESCRICAO_CANCEL_DEVOL_SAI=Cancelamento de Devolução de Venda";
        QTest::newRow("entry adjustment whose species assigns zero")
            << "edtAjusteEntrada" << "DBEdit7" << "21" << "" << "" << false << "DESCRICAO_AJUSTE_ENTRADA=Entrada por Bonificação";
        // Type 15 is refused here but accepted as a referenced invoice further down. Being an
        // entry that adds to cost is not enough; an adjustment's species must also assign the
        // value zero.
        QTest::newRow("entry adjustment whose species keeps the value")
            << "edtAjusteEntrada" << "DBEdit7" << "15" << ""
               "É necessário informar um tipo de movimentação que na Espécie incida valor no custo, atribua valor zero e a "
               "\"Operação\" seja de \"Entrada\" !"
            << "Error" << true << "";
        // The adjacent strings are joined by the compiler into one message, so the break between
        // them must not lose or add a blank.
        QTest::newRow("exit adjustment of an entry")
            << "edtAjusteSaida" << "DBEdit7" << "13" << ""
               "É necessário informar um tipo de movimentação que na Espécie não incida valor no custo e a \"Operação\" seja "
               "de \"Saída\" !"
            << "Error" << true << "";
        QTest::newRow("exit adjustment")
            << "edtAjusteSaida" << "DBEdit7" << "22" << "" << "" << false << "DESCRICAO_AJUSTE_SAIDA=Remessa para Conserto";
        QTest::newRow("referenced invoice whose species adds nothing to cost")
            << "edtNotasReferenciadas" << "DBEdit7" << "23" << ""
               "É necessário informar um tipo de movimentação que na Espécie incida valor no custo e a \"Operação\" seja de "
               "\"Entrada\" !"
            << "Error" << true << "";
        // The general text differs from field to field: this edit names the referenced invoices
        // where the return fields use kMovimento.
        QTest::newRow("referenced invoice that does not exist")
            << "edtNotasReferenciadas" << "DBEdit7" << "999"
            << "É necessário informar um tipo de movimentação para Notas Referenciadas!" << "Error" << true << "";
        QTest::newRow("referenced invoice")
            << "edtNotasReferenciadas" << "DBEdit7" << "15" << "" << "" << false
            << "DESC_TIPO_MOVIMENTO_REF=Entrada por Nota Referenciada";
        // The refused code is still in the field, which the last column checks; the focus stays so
        // that it can be corrected.
        QTest::newRow("material return must be an entry")
            << "DBEditRetMatREq" << "DBEdit7" << "14" << ""
               "Tipo de movimentação informado para o Retorno dos materiais da requisição inválido! Por favor verifique se "
               "o Tipo de Movimentação Informado é de Entrada!"
            << "Error" << true << "TP_MOV_RETORNO_MATERIAL=14";
        QTest::newRow("warehouse entry")
            << "DBEdtEntReqAlm" << "DBEdit7" << "7" << "" << "" << false
            << "DESC_TIPO_ENT=Devolução de Requisição ao Almoxarifado";
        // The type has to meet three conditions at once, and the message names them all without
        // telling which one failed.
        QTest::newRow("maintenance exit without service order")
            << "edTipoManutencao" << "DBEdit7" << "25" << ""
               "É Necessário Informar um Tipo de Movimentação que esteja marcado: \"Saída\", \"Manutenção Industrial\" e "
               "\"Informar Ordem de Serviço\"!"
            << "Error" << true << "";
        // Zero counts as no type at all: no message, no hold on the focus, just an empty
        // description.
        QTest::newRow("maintenance code 0 only clears the description")
            << "edTipoManutencao" << "DBEdit7" << "0" << "" << "" << false << "DESCRICAO_MV_MANUTENCAO=<null>";

        // "Requisições" and "Normativa BRC"
        QTest::newRow("warehouse of the company")
            << "edtAlmoxarifadoReserva" << "DBEdit20" << "3" << "" << "" << false
            << "ALMOXARIFADO_RESERVA=3;DESCRICAO_ALMOXARIFADO_RESERVA=Almoxarifado de Matéria-Prima";
        // Warehouse 11 is not one of company 1's. Here the code is cleared along with the
        // description, whereas an unknown block reason keeps its code.
        QTest::newRow("warehouse of another company is cleared")
            << "edtAlmoxarifadoReserva" << "DBEdit20" << "11" << kAlmoxarifado << "Warning" << false
            << "ALMOXARIFADO_RESERVA=<null>;DESCRICAO_ALMOXARIFADO_RESERVA=<null>";
        // An inactive warehouse is treated like one that does not exist, with the same text and
        // the same clearing.
        QTest::newRow("inactive reception warehouse")
            << "edtAlmoxarifadoRecepcao" << "ckbEnviaItensRecepcionadosControleQualidade" << "6" << kAlmoxarifado << "Warning" << false
            << "ALMOXARIFADO_RECEP_MATERIAL=<null>;DESC_ALMOXARIFADO_RECEPCAO=<null>";
        // What is typed and what is stored differ: code 30 belongs to the sector whose identifier
        // is 3, and the identifier goes into the column checked here.
        QTest::newRow("sector found writes its identifier")
            << "edtSetorResponsavelBRC" << "ckbEnviaItensRecepcionadosControleQualidade" << "30" << "" << "" << false
            << "BRC_BLOQUEIO_RECEPCAO_SETOR=3;DESCRICAO_BRC_BLOQ_REC_SETOR=Produção";
        // The typed code stays in its own column while the identifier is emptied, so the row does
        // not keep pointing to a previous sector.
        QTest::newRow("inactive sector keeps the code")
            << "edtSetorResponsavelBRC" << "ckbEnviaItensRecepcionadosControleQualidade" << "90"
            << "Atenção! Setor Responsável não localizado. Por favor verifique!" << "Warning" << false
            << "CODIGO_BRC_BLOQ_REC_SETOR=90;BRC_BLOQUEIO_RECEPCAO_SETOR=<null>;DESCRICAO_BRC_BLOQ_REC_SETOR=<null>";
        QTest::newRow("reception block reason")
            << "edtMotivoBloqueioBRC" << "ckbEnviaItensRecepcionadosControleQualidade" << "3" << "" << "" << false
            << "BRC_BLOQUEIO_RECEPCAO_MOTIVO=3;DESCRICAO_BRC_BLOQ_REC_MOTIVO=Temperatura Fora da Faixa na Recepção";
        // Clears the code too, in contrast to the two reasons on the "Geral" tab, which keep
        // theirs when they are not accepted.
        QTest::newRow("a release is no block reason")
            << "edtMotivoBloqueioBRC" << "ckbEnviaItensRecepcionadosControleQualidade" << "4"
            << "Atenção! Motivo Bloqueio não localizado. Por favor verifique!" << "Warning" << false
            << "BRC_BLOQUEIO_RECEPCAO_MOTIVO=<null>;DESCRICAO_BRC_BLOQ_REC_MOTIVO=<null>";
    }

    void a_lookup_field_checks_the_typed_code_when_left()
    {
        QFETCH(QString, edit);
        QFETCH(QString, destino);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QString, tipo);
        QFETCH(bool, focoFica);
        QFETCH(QString, colunas);
        QString obtido;
        bool foco = false;
        f->altera(1, [&](QDialog &) {
            auto *e = f->controle<tk::DBEdit>(edit);
            auto *d = f->controle<QWidget>(destino);
            QVERIFY(e && d);
            // A control on a page that is not current cannot receive the focus, so its page has to
            // be in front before anything is typed.
            mostra(e);
            AbasFixture::digitaESai(e, digitado, d);
            // Noted at once, because the lines after it clear the field and move the focus on
            // purpose.
            foco = e->hasFocus();
            obtido = valores(*f, colunas);
            // A refused code would be refused again when the screen closes.
            f->campo(e->dataField())->clear();
            // With the field empty, this second leaving must stay silent; another message would be
            // joined to the first and fail the comparison below.
            d->setFocus();
        });
        QStringList tipos;
        // The types are turned into their names, so a failure prints "Warning" or "Error" instead
        // of a number.
        for (const auto &m : f->dialogos.messages()) {
            tipos << tk::testing::msgTypeName(m.type);
        }
        // Joining makes the number of messages part of the check: two texts would come out as
        // "first|second" and match no row.
        QCOMPARE(f->dialogos.messageTexts().join(QLatin1Char('|')), mensagem);
        QCOMPARE(tipos.join(QLatin1Char('|')), tipo);
        QCOMPARE(foco, focoFica);
        // colunas is the request and the expectation at the same time, since valores() answers in
        // the same notation.
        QCOMPARE(obtido, colunas);
    }

    void the_search_offers_the_instance_rows_and_writes_the_choice()
    {
        QString sqlSaida;
        QString sqlAlmox;
        QString depois;
        f->altera(1, [&](QDialog &) {
            mostra(f->controle(QStringLiteral("DBEdit21")));
            // The choice is prepared before the click, because the search opens and closes inside
            // click(). The pointer receives the search's SQL, which is checked after the screen
            // has closed.
            f->escolheNaPesquisa(QStringLiteral("18"), &sqlSaida);
            f->controle<QToolButton>(QStringLiteral("b_Saida"))->click();
            // Read before the next search, and both columns together: the choice must write the
            // code and also fetch its description.
            depois = valores(*f, QStringLiteral("SAIDA_BALANCO;DESCRICAO_SAIDA"));

            // F3 with a shift key in the reservation warehouse edit: the company's warehouses.
            auto *almox = f->controle<tk::DBEdit>(QStringLiteral("edtAlmoxarifadoReserva"));
            mostra(almox);
            f->escolheNaPesquisa(QString(), &sqlAlmox);
            QTest::keyClick(almox, Qt::Key_F3, Qt::ControlModifier);
            // The focus must be back in the edit when the search has closed, so the user can go on
            // from there.
            QVERIFY(almox->hasFocus());
            f->controle(QStringLiteral("DBEdit20"))->setFocus();
        });
        // Only exit types are offered for the count exit, matching the row above where entry type
        // 3 gets no description.
        QVERIFY(sqlSaida.contains(QStringLiteral("WHERE operacao = 'S'")));
        QCOMPARE(depois, QStringLiteral("SAIDA_BALANCO=18;DESCRICAO_SAIDA=Saída por Transferência entre Almoxarifados"));
        // The filter carries the company of the row being altered, so another company's warehouse
        // cannot be picked here, just as it is cleared when typed.
        QVERIFY(sqlAlmox.contains(QStringLiteral("KORVA_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = 1")));
        // The button and the key must both open this window, once each.
        QCOMPARE(f->dialogos.modalWindows().count(QStringLiteral("F_PesquisaGlobal5")), 2);
        QVERIFY(f->dialogos.messages().isEmpty());
    }

    void clearing_the_product_workflow_empties_both_reasons_for_good()
    {
        QStringList passos;
        f->altera(1, [&](QDialog &) {
            parametros::AbasGerais *a = f->gerais();
            mostra(a->ckbUtilizaWorkflowProduto);
            // One column from each reason, the code of the inclusion and the description of the
            // alteration, so a handler that clears only one of the two is noticed.
            const QString colunas = QStringLiteral("ID_MOTIVO_INATIVAR_INCLUSAO;DESC_MOTIVO_INATIVAR_ALTERACAO");
            passos << valores(*f, colunas);
            a->ckbUtilizaWorkflowProduto->click();
            // %1 and %2 receive booleans, which print as 1 and 0. The locked state must be "ro=1
            // botao=0": the edit read-only and the search button disabled.
            passos << valores(*f, colunas) + QStringLiteral(" ro=%1 botao=%2")
                                                 .arg(a->edtMotivoInativarInclusao->isReadOnly())
                                                 .arg(a->btnMotivoInativarAlteracao->isEnabled());
            a->ckbUtilizaWorkflowProduto->click();
            // Looks at the other edit and the other button than the previous step, so between them
            // the two steps touch both pairs of controls.
            passos << valores(*f, colunas) + QStringLiteral(" ro=%1 botao=%2")
                                                 .arg(a->edtMotivoInativarAlteracao->isReadOnly())
                                                 .arg(a->btnMotivoInativarInclusao->isEnabled());
        });
        // Ticking the box again unlocks the controls but does not bring the reasons back: code 1
        // is gone and both columns stay <null>.
        QCOMPARE(passos, (QStringList{
                             "ID_MOTIVO_INATIVAR_INCLUSAO=1;DESC_MOTIVO_INATIVAR_ALTERACAO=Alteração Cadastral Pendente de Aprovação",
                             "ID_MOTIVO_INATIVAR_INCLUSAO=<null>;DESC_MOTIVO_INATIVAR_ALTERACAO=<null> ro=1 botao=0",
                             "ID_MOTIVO_INATIVAR_INCLUSAO=<null>;DESC_MOTIVO_INATIVAR_ALTERACAO=<null> ro=0 botao=1"}));
    }

    void clearing_activation_locks_the_ranges_and_keeps_their_values()
    {
        QStringList passos;
        f->altera(1, [&](QDialog &) {
            parametros::AbasGerais *a = f->gerais();
            parametros::ConfiguracaoKorva &config = parametros::ConfiguracaoKorva::daTela(*f->detalhe());
            // The configuration may already be open from the screen's opening, so it is opened
            // only when it is not.
            if (!config.Q_CONFIG_KORVA->isActive()) {
                config.Abre();
            }
            mostra(a->cbControleFaixaNumAtiva);
            // The steps depend on starting from a ticked box; with a clear one the first click
            // would unlock the ranges instead of locking them.
            QVERIFY(a->cbControleFaixaNumAtiva->isChecked());
            a->cbControleFaixaNumAtiva->click();
            QStringList estado;
            for (tk::DBEdit *e : {a->edtSupIni, a->edtSupFim, a->edtProdIni, a->edtProdFim, a->edtServIni, a->edtServFim}) {
                // Text and state go into one string, "499999 ro" for instance, so a range that was
                // locked but also emptied would be noticed.
                estado << e->text() + (e->isReadOnly() ? QStringLiteral(" ro") : QStringLiteral(" rw"));
            }
            passos << estado.join(QLatin1Char(','));
            a->cbControleFaixaNumAtiva->click();
            passos << (a->edtProdFim->isReadOnly() ? QStringLiteral("ro") : QStringLiteral("rw"));
            // The clicks worked on the configuration's dataset, which cancelling the parameter row
            // would not reach, so its change is discarded here.
            config.Q_CONFIG_KORVA->cancel();
        });
        // The three ranges follow each other without a gap: supplies end at 499999 and products
        // begin at 500000, products end at 799999 and services begin at 800000.
        QCOMPARE(passos, (QStringList{"1 ro,499999 ro,500000 ro,799999 ro,800000 ro,999999 ro", "rw"}));
    }

    void the_discount_box_drives_the_percentage_from_the_opening_on()
    {
        // Company 2 has the box clear; a stored percentage becomes 0 when the screen opens.
        f->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET PERCENTUAL_DESCONTO_CUSTO = 4.5 WHERE CODIGO_EMPRESA = 2");
        // Without this the screen would open on the row as read before the UPDATE and 4.5 would
        // never be seen.
        f->linha()->refresh();
        QStringList passos;
        f->altera(2, [&](QDialog &) {
            parametros::AbasGerais *a = f->gerais();
            mostra(a->DBCheckBox3);
            // Gives "0 0": the percentage has already been set to zero and its edit is disabled,
            // before anything was clicked.
            passos << QStringLiteral("%1 %2").arg(f->campo(QStringLiteral("PERCENTUAL_DESCONTO_CUSTO"))->asFloat()).arg(a->DBEdit5->isEnabled());
            // Ticking the box only enables the edit. The old 4.5 does not return, so the second
            // step reads "0 1".
            a->DBCheckBox3->click();
            passos << QStringLiteral("%1 %2").arg(f->campo(QStringLiteral("PERCENTUAL_DESCONTO_CUSTO"))->asFloat()).arg(a->DBEdit5->isEnabled());
            // Cleared again before saving, so both the box and the percentage are expected as 0 in
            // the table.
            a->DBCheckBox3->click();
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
        });
        QCOMPARE(passos, (QStringList{"0 0", "0 1"}));
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        // The zero set at the opening has to reach the table and replace the 4.5 written by the
        // UPDATE.
        QCOMPARE(f->numero("SELECT PERCENTUAL_DESCONTO_CUSTO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 2"), 0.0);
        QCOMPARE(f->numero("SELECT DESCONTO_AUTOMATICO_CUSTO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 2"), 0.0);
    }

    void clearing_the_discount_sets_the_percentage_to_zero_at_once()
    {
        QStringList passos;
        f->altera(1, [&](QDialog &) {
            parametros::AbasGerais *a = f->gerais();
            mostra(a->DBCheckBox3);
            passos << QStringLiteral("%1 %2").arg(f->campo(QStringLiteral("PERCENTUAL_DESCONTO_CUSTO"))->asFloat()).arg(a->DBEdit5->isEnabled());
            // The zero must be in the field right after the click, without leaving the edit or
            // saving; the reading that follows checks just that.
            a->DBCheckBox3->click();
            passos << QStringLiteral("%1 %2").arg(f->campo(QStringLiteral("PERCENTUAL_DESCONTO_CUSTO"))->asFloat()).arg(a->DBEdit5->isEnabled());
        });
        // Company 1 starts with the box ticked and 9.25 stored, so the first step shows an enabled
        // edit and the second a zero with the edit disabled.
        QCOMPARE(passos, (QStringList{"9.25 1", "0 0"}));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include has to follow because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AbasGeraisTest)
#include "abasgeraistest.moc"
