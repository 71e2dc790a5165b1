// The purchasing tab's general, request and quotation settings, the auto-text fields, the
// participant bands, and the return and DIFAL tabs, driven on the real detail screen over the
// demo database.
#include "telaparametrosfixture.h"

#include <lookup/lookupgridform.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <parameters/abas_compras.h>
#include <parameters/abas_devolucao.h>
#include <parameters/parametros_detalhe.h>
#include <parameters/parametros_lista.h>

#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uitesting.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Compared for equality with the recorded messages, accents and punctuation included, so a new
// wording in the screen has to be repeated here.
const QString kAutoTextoNaoLocalizado = QStringLiteral("ATENÇÃO! Auto Texto não localizado. Por favor verifique.");
const QString kAutoTextoObrigatorio =
    QStringLiteral("Ao marcar a opção de envio de notificação, o auto texto se torna obrigatório!");

// Selecting everything first makes the typed keys replace the old text: over a stored 12, typing 3
// gives 3 and not 123. An empty text sends no key and leaves the old text in place, so a test that
// clears a field presses a key instead. The edit keeps the focus afterwards; the checks made on
// leaving run when the caller moves the focus elsewhere.
void digita(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

}  // namespace

// Most tests do their work inside the callback given to altera, copy what they see into locals and
// compare after it returns. A failed QCOMPARE only returns from the function it stands in, so
// inside the callback it would end the callback and not the test. Several tests collect their
// observations as short strings in a list, which lets one comparison cover several controls at
// once.
class AbasComprasDevolucaoTest : public QObject {
    Q_OBJECT

private:
    // Set by init() and dropped by cleanup(), which Qt Test calls around every test function and
    // every data row. The _data functions run before init(), so they must not use it or the
    // accessors below.
    std::unique_ptr<TelaParametrosFixture> f;

    TF_Parametros_Materiais_Detalhe *detalhe() { return f->detalhe(); }
    // Found by type on each call. findChild gives a null pointer when there is no such child, and
    // the tests use the result unchecked.
    parametros::AbaCompras *compras() { return detalhe()->findChild<parametros::AbaCompras *>(); }
    parametros::AbaDevolucao *devolucao() { return detalhe()->findChild<parametros::AbaDevolucao *>(); }
    // The name is taken as Latin-1 and only pointed to, so the characters have to live until the
    // call ends.
    tk::Field *campo(const char *nome) { return f->campo(QLatin1String(nome)); }
    template<typename T>
    T *controle(const char *nome) { return f->controle<T>(QLatin1String(nome)); }
    double numero(const std::string &sql) { return f->numero(sql); }
    void altera(int empresa, const std::function<void(QDialog &)> &acao) { f->altera(empresa, acao); }

private slots:
    // A new fixture for each data row matters to tests that write: the participant band rows each
    // insert a band with the same id 900 and expect to find exactly one.
    void init() { f = std::make_unique<TelaParametrosFixture>(); }
    void cleanup() { f.reset(); }

    void opening_shows_the_quotation_page_with_the_safety_factor_caption_beside_its_edit()
    {
        QString comprasGeral;
        QString interna;
        altera(1, [&](QDialog &dialog) {
            // Both captions are read before the loop below starts switching pages, so they
            // describe the screen as it opened.
            comprasGeral = detalhe()->PageControlCompras->tabText(detalhe()->PageControlCompras->currentIndex());
            interna = detalhe()->PageControlComprasGeral->tabText(detalhe()->PageControlComprasGeral->currentIndex());
            // Each page has to be the current one when the dialog is grabbed, or the picture would
            // show another tab. The page's object name goes into the file name and keeps the three
            // pictures apart.
            for (QWidget *pagina : {detalhe()->Compra, detalhe()->tsDevolucao, detalhe()->tsDifal}) {
                detalhe()->PageControl1->setCurrentWidget(pagina);
                QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS));
                dialog.grab().save(QStringLiteral(KORVA_ARTIFACTS "/tabs_b_%1.png").arg(pagina->objectName()));
            }
        });
        QCOMPARE(comprasGeral, QStringLiteral("Geral"));
        QCOMPARE(interna, QStringLiteral("Cotação"));
        // Being beside each other is checked through the parent: the caption and its edit must
        // both sit directly on the same panel. Their positions are not compared.
        QCOMPARE(detalhe()->Label26->parentWidget(), detalhe()->PanelComprasGeral);
        QCOMPARE(compras()->DBEdit19->parentWidget(), detalhe()->PanelComprasGeral);
        // values() holds what is stored for each choice, while items() further down holds the
        // captions the user reads. The order counts in both lists.
        QCOMPARE(compras()->DistribUtilCDireta->values(), (QStringList{"U", "I"}));
        QCOMPARE(compras()->rdgUnicaSolicitacao->items(),
                 (QStringList{"Enquanto Não Tiver Aprovada", "Enquanto Não Tiver Gerado O.C"}));
    }

    // An empty mensagem marks the accepted case, and the test then expects the template's name in
    // the label. focoFica is separate from the message because two fields can give the same
    // warning and still differ in whether the user may leave.
    void auto_text_fields_accept_only_templates_of_process_two_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("focoFica");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("G: another process keeps the focus") << "edtAutoTextoCotacao" << "3" << kAutoTextoNaoLocalizado
                                                              << true << "txtAutoTextoCotacao";
        QTest::newRow("G': another process lets the exit proceed")
            << "edtAutoTextoProcessoWEB" << "3" << kAutoTextoNaoLocalizado << false << "txtAutoTextoProcessoWEB";
        QTest::newRow("G: a template of process 2 shows its name")
            << "DBEditliaprovada" << "10" << QString() << false << "DBTextdescaprovada";
    }

    void auto_text_fields_accept_only_templates_of_process_two()
    {
        QFETCH(QString, edit);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        QFETCH(bool, focoFica);
        QFETCH(QString, rotulo);
        // Read before the screen opens, so the expected name comes from the table and not from the
        // screen under test. For a refused code it is not used, since the label must then be
        // empty.
        const QString nome = QString::fromStdString(
            f->db.scalar("SELECT NOME FROM KORVA.AUTO_TEXTO WHERE ID_AUTO_TEXTO = " + codigo.toStdString()).toText());
        bool ficou = false;
        QString texto;
        QString guardado;
        altera(1, [&](QDialog &) {
            auto *e = detalhe()->findChild<tk::DBEdit *>(edit);
            // The web-process group takes part only while it is enabled.
            campo("UTILIZA_PROCESSO_WEB")->setAsFloat(1);
            detalhe()->PageControl1->setCurrentWidget(detalhe()->Compra);
            // Selects, in every tab widget of the screen, the page that contains the edit, so that
            // all nested levels show it. An edit on a hidden page would not get the focus, and
            // leaving it would check nothing. The order of the tab widgets does not matter, as
            // each one has at most one page holding the edit.
            for (auto *abas : detalhe()->findChildren<QTabWidget *>()) {
                for (int i = 0; i < abas->count(); ++i) {
                    if (abas->widget(i)->isAncestorOf(e)) {
                        abas->setCurrentIndex(i);
                    }
                }
            }
            digita(e, codigo);
            // Leaving the edit is what starts the check; DBEdit19 is just a place to go. Where the
            // focus ends is read on the next line, while the screen is still open.
            compras()->DBEdit19->setFocus();
            ficou = e->hasFocus();
            texto = detalhe()->findChild<QLabel *>(rotulo)->text();
            guardado = f->lista->Q_Parametros->fieldByName(e->dataField())->asString();
        });
        QCOMPARE(f->dialogos.messageTexts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(f->dialogos.messages().first().type, tk::MsgType::Warning);
        }
        QCOMPARE(ficou, focoFica);
        QCOMPARE(texto, mensagem.isEmpty() ? nome : QString());
        // Holds for the refused rows too: the warning empties the label but leaves the typed code
        // in the data row. With code 3 the label is blank and the column still reads 3.
        QCOMPARE(guardado, codigo);
    }

    void a_cleared_rejection_notification_empties_its_auto_text_and_blocks_the_save()
    {
        QStringList passos;
        altera(1, [&](QDialog &dialog) {
            // Set through the fields, so the starting point is a marked box with template 12
            // whatever the row held before.
            campo("NOTIF_COMPRA_REPROVADA")->setAsFloat(1);
            campo("ID_AUTOTEXTO_COMPRAREPROVADA")->setAsFloat(12);
            // Each step is the enabled flag followed directly by the edit's text, so "112" reads
            // as enabled with code 12. The second step adds a bar and the label: "0|" is disabled
            // with both texts empty.
            passos << QString::number(compras()->edtOCompraR->isEnabled()) + compras()->edtOCompraR->text();
            QTest::mouseClick(compras()->cxOrdemCompraR, Qt::LeftButton);
            passos << QString::number(compras()->edtOCompraR->isEnabled()) + compras()->edtOCompraR->text() + "|"
                          + compras()->txtOCompraR->text();
            // Marking the box again frees the edit but does not bring 12 back, hence the bare "1".
            // The box is then marked without a template, which is the state the save has to
            // refuse.
            QTest::mouseClick(compras()->cxOrdemCompraR, Qt::LeftButton);
            passos << QString::number(compras()->edtOCompraR->isEnabled()) + compras()->edtOCompraR->text();
            QTest::mouseClick(detalhe()->B_Grava, Qt::LeftButton);
            // A refused save must leave the screen open for correction, so visibility is noted
            // right after the click.
            passos << (dialog.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
        });
        QCOMPARE(passos, (QStringList{"112", "0|", "1", "open"}));
        QCOMPARE(f->dialogos.messageTexts(), QStringList{kAutoTextoObrigatorio});
    }

    void the_employee_of_the_automatic_request_is_checked_on_leaving_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("nome");
        QTest::newRow("active") << "1" << QString() << "ANA PAULA BORTOLINI";
        // The name of the row's stored employee stays.
        QTest::newRow("missing") << "999" << "Funcionário Inexistente !" << "FERNANDA GIACOMELLI";
        // The name is filled in although the employee is refused, unlike the missing code above,
        // where there is no name to read.
        QTest::newRow("inactive entity")
            << "9" << "Atenção! Esse Funcionário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "
            << "ROBERTO CARLOS DALL AGNOL";
    }

    void the_employee_of_the_automatic_request_is_checked_on_leaving()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        QFETCH(QString, nome);
        QString lido;
        altera(1, [&](QDialog &) {
            detalhe()->PageControl1->setCurrentWidget(detalhe()->Compra);
            // The screen opens on the quotation page, so the request page has to be brought up
            // before its edit can take the focus.
            detalhe()->PageControlComprasGeral->setCurrentWidget(detalhe()->tsSolicitacao);
            digita(compras()->DBEUsuarioSolicitacaoAutomatica, codigo);
            compras()->edtObsSolicitacaoAutomatica->setFocus();
            lido = campo("NOME_FUNCIONARIO_SOLIC_AUTOM")->asString();
        });
        // A missing employee puts the focus back, so closing the screen leaves the edit again.
        QCOMPARE(f->dialogos.messageTexts().value(0), mensagem);
        QCOMPARE(lido, nome);
    }

    void an_employee_code_that_is_not_a_whole_number_raises_the_conversion_error()
    {
        QString erro;
        altera(1, [&](QDialog &) {
            compras()->DBEUsuarioSolicitacaoAutomatica->setText(QStringLiteral("12a"));
            try {
                // The exit handler is called directly so that the exception reaches this try
                // block. Qt does not support exceptions thrown through its event delivery, so
                // moving the focus would not do here.
                compras()->DBEUsuarioSolicitacaoAutomaticaExit();
            } catch (const tk::ConvertError &e) {
                erro = e.message();
            } catch (...) {
                // Gives any other exception a text of its own. When nothing is thrown erro stays
                // empty, so each of the three outcomes can be told from the failure output.
                erro = QStringLiteral("another kind of error");
            }
        });
        QCOMPARE(erro, QStringLiteral("'12a' não é um número inteiro válido."));
    }

    // The test stores a band from 100 to 200 with 2 participants before each row. coluna is the
    // grid column expected to be selected after a refusal, counted from 0; the accepted row does
    // not check it.
    void participant_bands_are_refused_on_conflict_and_stored_at_once_data()
    {
        QTest::addColumn<double>("inicial");
        QTest::addColumn<double>("final_");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("coluna");
        const QString conflito = QStringLiteral("Operação não realizada! Dados conflitante com registros já cadastrados.\n");
        // 150 to 300 takes in the stored final value 200, so it conflicts even with a different
        // number of participants.
        QTest::newRow("final value inside") << 150.0 << 300.0 << 3.0 << conflito << 1;
        // 300 to 400 does not touch 100 to 200; the conflict comes from the 2 participants alone,
        // and the selected column moves to the quantity.
        QTest::newRow("same participants") << 300.0 << 400.0 << 2.0 << conflito << 2;
        // 200 to 200 also meets the stored final value, yet the message expected is the one about
        // the order of the two values.
        QTest::newRow("final not above initial")
            << 200.0 << 200.0 << 3.0 << QStringLiteral("Valor final deve ser maior que o valor inicial.") << 0;
        QTest::newRow("participants out of range") << 500.0 << 600.0 << 6.0 << QStringLiteral("Quantidade") << 2;
        // 120 to 180 lies wholly within 100 to 200 but takes in neither 100 nor 200, and is
        // accepted with 3 participants.
        QTest::newRow("accepted inside the stored band") << 120.0 << 180.0 << 3.0 << QString() << 0;
    }

    void participant_bands_are_refused_on_conflict_and_stored_at_once()
    {
        QFETCH(double, inicial);
        QFETCH(double, final_);
        QFETCH(double, quantidade);
        QFETCH(QString, mensagem);
        QFETCH(int, coluna);
        // Inserted before the screen opens so that the participants query reads it. The record
        // count checked in the callback confirms that it is the only band of this parameter row.
        f->db.exec("INSERT INTO KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE (ID_PARAMETRO_MATERIAIS, "
                 "ID_PARAM_COTACAO_PARTICIPANTE, VALOR_INICIAL, VALOR_FINAL, QUANTIDADE_PARTICIPANTE) "
                 "VALUES (2, 900, 100, 200, 2)");
        bool gravou = false;
        int focada = -1;
        altera(2, [&](QDialog &) {
            auto *q = compras()->Q_Participantes;
            QCOMPARE(q->recordCount(), 1);
            compras()->B_AdicionaClick();
            q->fieldByName(QStringLiteral("VALOR_INICIAL"))->setAsFloat(inicial);
            q->fieldByName(QStringLiteral("VALOR_FINAL"))->setAsFloat(final_);
            q->fieldByName(QStringLiteral("QUANTIDADE_PARTICIPANTE"))->setAsFloat(quantidade);
            // The result tells whether the post went through: true for the accepted band and false
            // for the refused ones, each of which must also show exactly one message.
            gravou = tk::guard([q] { q->post(); });
            focada = compras()->dbgParticipantes->selectedColumn();
        });
        QCOMPARE(gravou, mensagem.isEmpty());
        if (mensagem.isEmpty()) {
            QCOMPARE(f->dialogos.messages().size(), 0);
            // Stored at once, whatever becomes of the parameter row.
            QCOMPARE(numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS = 2 "
                            "AND VALOR_INICIAL = 120 AND QUANTIDADE_PARTICIPANTE = 3"),
                     1.0);
        } else {
            QCOMPARE(f->dialogos.messages().size(), 1);
            // Only the beginning is compared, because a conflict message goes on to name the
            // stored band and the quantity message has more text after its first word.
            QVERIFY2(f->dialogos.messageTexts().first().startsWith(mensagem), qPrintable(f->dialogos.messageTexts().first()));
            QCOMPARE(focada, coluna);
            // The one row left is the band inserted at the start, so the refused band did not
            // reach the table.
            QCOMPARE(numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS = 2"), 1.0);
        }
    }

    void a_conflict_names_the_stored_band()
    {
        f->db.exec("INSERT INTO KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE (ID_PARAMETRO_MATERIAIS, "
                 "ID_PARAM_COTACAO_PARTICIPANTE, VALOR_INICIAL, VALOR_FINAL, QUANTIDADE_PARTICIPANTE) "
                 "VALUES (2, 900, 1000, 2000, 2)");
        altera(2, [&](QDialog &) {
            auto *q = compras()->Q_Participantes;
            compras()->B_AdicionaClick();
            // 1500 to 3000 takes in the stored final value 2000 and so conflicts. Amounts of a
            // thousand or more bring both separators into the message.
            q->fieldByName(QStringLiteral("VALOR_INICIAL"))->setAsFloat(1500);
            q->fieldByName(QStringLiteral("VALOR_FINAL"))->setAsFloat(3000);
            q->fieldByName(QStringLiteral("QUANTIDADE_PARTICIPANTE"))->setAsFloat(3);
            tk::guard([q] { q->post(); });
        });
        const QString texto = f->dialogos.messageTexts().value(0);
        // Both ways of writing the amounts are accepted, 1.000,00 and 1,000.00, so the test does
        // not depend on the locale it runs under. If no message was shown the text is empty and
        // neither ending matches.
        QVERIFY2(texto.endsWith(QStringLiteral("\nVALOR INICIAL 1.000,00  -  VALOR FINAL 2.000,00  -  PARTICIPANTES 2"))
                     || texto.endsWith(QStringLiteral("\nVALOR INICIAL 1,000.00  -  VALOR FINAL 2,000.00  -  PARTICIPANTES 2")),
                 qPrintable(texto));
    }

    void excluding_a_band_asks_only_while_the_grid_has_the_focus()
    {
        int depois = 0;
        altera(1, [&](QDialog &) {
            detalhe()->PageControl1->setCurrentWidget(detalhe()->Compra);
            auto *abas = detalhe()->findChild<QTabWidget *>(QStringLiteral("PageControlCotacao"));
            // The grid's page must be showing, or the grid could not take the focus that the
            // exclusion asks for.
            abas->setCurrentIndex(1);
            compras()->DBEdit19->setFocus();
            compras()->btnExcluirClick();  // focus outside the grid: nothing
            compras()->dbgParticipantes->setFocus();
            // Queued after the first call, which must ask nothing. A question from that call would
            // also show up as a second entry in the message list.
            f->dialogos.answer(tk::MsgAnswer::Yes);
            compras()->btnExcluirClick();
            depois = compras()->Q_Participantes->recordCount();
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList{QStringLiteral("Deseja excluir registro?")});
        QCOMPARE(depois, 2);
        // The deletion is in the table as well as in the grid, though this test does not press the
        // save button.
        QCOMPARE(numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS = 1"), 2.0);
    }

    void financial_return_options_keep_one_default_unless_changing_is_permitted()
    {
        QStringList passos;
        altera(2, [&](QDialog &) {
            auto *d = devolucao();
            // Writes the state as the two default codes and the enabled flags of two edits. "AB/AB
            // tb=1 oc=0" means both defaults are AB, the edtTipoBaixa edit is enabled and the
            // edtOcorrencia edit is not.
            auto estado = [&] {
                return campo("DEVOLUCAO_FINANCEIRA_DEFAULT")->asString() + "/" + campo("DEVOLUCAO_MT_PRIMA_DEFAULT")->asString()
                       + QStringLiteral(" tb=%1 oc=%2").arg(controle<tk::DBEdit>("edtTipoBaixa")->isEnabled())
                             .arg(controle<tk::DBEdit>("edtOcorrencia")->isEnabled());
            };
            // Start from nothing marked and changing not permitted.
            for (const char *c : {"PERMITE_ALTERAR_DEV_FINANCEIRA", "ABATIMENTO_TITULO_DEVOLUCAO", "GERAR_TITULO_RECEBER",
                                  "GERA_ADIANTAMENTO_DEVOLUCAO", "GERAR_OCORRENCIA"}) {
                campo(c)->setAsFloat(0);
            }
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsDevolucao);
            d->ckUtilizaAbatimentotTitulo->click();
            passos << estado() + " " + d->cmbDevolucaoFinanceiraDefault->currentText();
            // Forgets earlier messages so that the next step holds just what the following click
            // shows.
            f->dialogos.clear();
            // The reduction option is still marked, so this second option must be refused with a
            // message and its field must read 0 afterwards.
            d->chkGerarTituloReceber->click();
            passos << f->dialogos.messageTexts().join(";") + QStringLiteral(" tr=%1").arg(campo("GERAR_TITULO_RECEBER")->asFloat());
            // Unmarking the only option leaves AB in both fields, but the combo has nothing
            // selected any more and its index is -1.
            d->ckUtilizaAbatimentotTitulo->click();
            passos << estado() + " " + QString::number(d->cmbDevolucaoFinanceiraDefault->currentIndex());
            d->ckbGeraOcorrencia->click();
            passos << estado();
            // Permitting the change blanks both defaults and marks all four options, so the
            // expected step begins with a bare slash.
            d->ckbPermiteAlterarDevFinanceira->click();
            passos << estado()
                          + QStringLiteral(" ab=%1 tr=%2 ad=%3 oc=%4")
                                .arg(campo("ABATIMENTO_TITULO_DEVOLUCAO")->asFloat())
                                .arg(campo("GERAR_TITULO_RECEBER")->asFloat())
                                .arg(campo("GERA_ADIANTAMENTO_DEVOLUCAO")->asFloat())
                                .arg(campo("GERAR_OCORRENCIA")->asFloat());
            // Taking the permission away goes back to the occurrence default, OC in both fields,
            // and unmarks the reduction option that the permission had marked.
            d->ckbPermiteAlterarDevFinanceira->click();
            passos << estado() + QStringLiteral(" ab=%1").arg(campo("ABATIMENTO_TITULO_DEVOLUCAO")->asFloat());
        });
        // The first 15 characters are the state itself. Character 15 is the space after it, so the
        // combo's text starts at 16; it only has to be non-empty.
        QCOMPARE(passos.value(0).left(15), QStringLiteral("AB/AB tb=1 oc=0"));
        QVERIFY(!passos.value(0).mid(16).isEmpty());
        QCOMPARE(passos.value(1), QStringLiteral("Para marcar Gerar Título Receber o parâmetro Utiliza Abatimento de Título "
                                                 "precisa estar desmarcado! Verifique! tr=0"));
        QCOMPARE(passos.value(2), QStringLiteral("AB/AB tb=0 oc=0 -1"));
        QCOMPARE(passos.value(3), QStringLiteral("OC/OC tb=0 oc=1"));
        QCOMPARE(passos.value(4), QStringLiteral("/ tb=1 oc=1 ab=1 tr=1 ad=1 oc=1"));
        QCOMPARE(passos.value(5), QStringLiteral("OC/OC tb=0 oc=1 ab=0"));
    }

    // chave is the column of the search's own query in which the code is looked up, and it differs
    // between the two searches. coluna and descricao are the fields of the parameter row that
    // receive the code and its description.
    void a_code_chosen_in_a_return_search_lands_in_its_field_as_returned_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("esperada");
        // Payment conditions are known by text codes such as '30/60'.
        QTest::newRow("payment condition, a text code") << "btnCondicaoPagamento" << "Código" << "14/28/42"
                                                        << "CODIGO_CONDICAO_PAGTO_DEV" << "DESC_CONDICAO_PAGTO_DEV"
                                                        << "14/28/42 Dias";
        QTest::newRow("price table, a number") << "btnTabelaPreco" << "Número" << "110" << "NUMERO_TABELA_DEV"
                                               << "DESC_TABELA_DEV" << "Tabela de Devoluções a Fornecedores";
    }

    void a_code_chosen_in_a_return_search_lands_in_its_field_as_returned()
    {
        QFETCH(QString, botao);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QString, coluna);
        QFETCH(QString, descricao);
        QFETCH(QString, esperada);
        QString codigo;
        QString texto;
        altera(1, [&](QDialog &) {
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsDevolucao);
            // Scripted before the click, because the search is modal and the click does not return
            // until it closes. A code that is not found rejects the search, which then fails the
            // comparisons instead of leaving the dialog waiting.
            f->dialogos.onModal([&](QDialog &janela) {
                auto &busca = static_cast<lookup::SearchGridForm &>(janela);
                if (busca.Query->locate(chave, tk::Variant(valor))) {
                    busca.B_OK->click();
                } else {
                    busca.reject();
                }
            });
            QTest::mouseClick(detalhe()->findChild<QToolButton *>(botao), Qt::LeftButton);
            // The temporary byte array lives until the end of the full expression, which covers
            // the call that reads the name.
            codigo = campo(coluna.toLatin1().constData())->asString();
            texto = campo(descricao.toLatin1().constData())->asString();
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        QCOMPARE(codigo, valor);
        QCOMPARE(texto, esperada);
    }

    void title_lookups_check_only_while_the_row_is_edited_and_keep_the_focus()
    {
        QStringList passos;
        altera(1, [&](QDialog &) {
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsDevolucao);
            campo("GERAR_TITULO_RECEBER")->setAsFloat(1);
            // Opens the receivable title's group so that its edits can take the focus.
            devolucao()->HabilitaTituloReceber(true);
            auto *moeda = controle<tk::DBEdit>("edtMoeda");
            auto *empresa = controle<tk::DBEdit>("edtEmpresaLocal");
            digita(moeda, QStringLiteral("777"));
            empresa->setFocus();
            passos << f->dialogos.messageTexts().join(";") + (moeda->hasFocus() ? " focus" : " moved");
            // The unknown currency 777 holds the focus, so it has to be emptied before the company
            // edit can be reached. The local digita types nothing for an empty text, hence the key
            // press.
            moeda->selectAll();
            QTest::keyClick(moeda, Qt::Key_Backspace);
            digita(empresa, QStringLiteral("2"));
            controle<tk::DBEdit>("edtDiasVencimento")->setFocus();
            passos << campo("EMPRESA_LOCAL_TIT")->asString();
        });
        QCOMPARE(passos.value(0), QStringLiteral("ATENÇÃO! Moeda não encontrada. Por favor verifique. focus"));
        QCOMPARE(passos.value(1),
                 QString::fromStdString(f->db.scalar("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2").toText()));
    }

    // vinculos is expected in POSSUI_CENTRO_CUSTO_ADTO and travado says whether the cost object
    // edit is read-only. An objeto of -1 means that the account supplies no cost object; the test
    // works out from travado whether the earlier one stays.
    void the_advance_account_locks_or_frees_its_cost_object_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<bool>("travado");
        QTest::addColumn<double>("vinculos");
        QTest::addColumn<double>("objeto");
        QTest::newRow("one linked cost object") << "110301" << true << 1.0 << 101.0;
        QTest::newRow("several linked") << "110302" << false << 3.0 << -1.0;
        QTest::newRow("no cost centre") << "110304" << true << 0.0 << -1.0;
    }

    void the_advance_account_locks_or_frees_its_cost_object()
    {
        QFETCH(QString, conta);
        QFETCH(bool, travado);
        QFETCH(double, vinculos);
        QFETCH(double, objeto);
        bool leitura = false;
        // Starts at -2 because -1 already stands for an empty cost object, so a value that was not
        // read cannot pass for a result.
        double lidos = -2;
        double codigo = -2;
        altera(1, [&](QDialog &) {
            f->db.exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsDevolucao);
            devolucao()->HabilitaAdiantamento(true);
            // 104 differs from the linked object 101, so the three outcomes can be told apart:
            // replaced by 101, kept at 104, or cleared.
            campo("CODIGO_OBJETO_CUSTO_ADTO")->setAsFloat(104);
            auto *e = controle<tk::DBEdit>("edtContaContabilAdto");
            digita(e, conta);
            controle<tk::DBEdit>("edtEmpresaLocalAdto")->setFocus();
            leitura = controle<tk::DBEdit>("edtObjetoCustoAdto")->isReadOnly();
            lidos = campo("POSSUI_CENTRO_CUSTO_ADTO")->asFloat();
            codigo = campo("CODIGO_OBJETO_CUSTO_ADTO")->isNull() ? -1 : campo("CODIGO_OBJETO_CUSTO_ADTO")->asFloat();
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        QCOMPARE(leitura, travado);
        QCOMPARE(lidos, vinculos);
        // Account 110302 has several objects and stays unlocked, so the 104 set beforehand must
        // remain. Account 110304 is locked with none, so the field must be empty, read as -1.
        // Account 110301 must give its single object, 101.
        QCOMPARE(codigo, objeto == -1.0 && !travado ? 104.0 : objeto);
    }

    void difal_account_and_tax_search()
    {
        QStringList passos;
        altera(1, [&](QDialog &) {
            auto *d = devolucao();
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsDifal);
            // Setting the field from code, without a click on its box, must be enough to enable
            // the account edit; setting it to 0 at the end must disable it again.
            campo("GERAR_TITULO_PAGAR_DIFAL")->setAsFloat(1);
            passos << QString::number(d->Edt_ContaContabilDifal->isEnabled());
            digita(d->Edt_ContaContabilDifal, QStringLiteral("210104"));
            d->Edt_PrefixoDocumentoDifal->setFocus();
            passos << f->dialogos.messageTexts().join(";") + (d->Edt_ContaContabilDifal->hasFocus() ? " focus" : " moved");
            f->dialogos.clear();
            // Replaces the refused account while its edit still has the focus, so the second
            // attempt starts where the user would be.
            digita(d->Edt_ContaContabilDifal, QStringLiteral("210102"));
            d->Edt_PrefixoDocumentoDifal->setFocus();
            passos << QString::number(f->dialogos.messages().size()) + " " + campo("CONTA_CONTABIL_DIFAL")->asString();
            campo("BUSCA_TIPO_IMPOSTO_DIFAL")->setAsString(QStringLiteral("P"));
            d->RdG_BuscaTipoImpostoDifalClick();
            passos << QString::number(d->Edt_CodigoObjetoCustoDifal->isVisible());
            campo("GERAR_TITULO_PAGAR_DIFAL")->setAsFloat(0);
            passos << QString::number(d->Edt_ContaContabilDifal->isEnabled());
        });
        QCOMPARE(passos.value(0), QStringLiteral("1"));
        QCOMPARE(passos.value(1), QStringLiteral("ATENÇÃO! Conta Contábil Desativada! focus"));
        // The field keeps the account's internal code and not the typed number 210102, so the
        // expected value is looked up by that number within company 1.
        QCOMPARE(passos.value(2),
                 QStringLiteral("0 ") + QString::fromStdString(f->db.scalar("SELECT CODIGO_CONTA_CONTABIL FROM KORVA_FIS.CONTA_CONTABIL "
                                                                          "WHERE CONTA = 210102 AND CODIGO_EMPRESA = 1").toText()));
        QCOMPARE(passos.value(3), QStringLiteral("0"));
        QCOMPARE(passos.value(4), QStringLiteral("0"));
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc include
// below is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AbasComprasDevolucaoTest)
#include "abascomprasdevolucaotest.moc"
