// The searches behind F3 on the purchasing, return and DIFAL tabs, the refusal of inactive
// employees and agents however they are entered, and the title-species lookups of the return
// tab, driven on the real detail screen over the demo database.
#include "abascaminhosfixture.h"

#include <toolkit/ui/uidbcontrols.h>

#include <QLabel>
#include <QToolButton>

#include <memory>

using tk::MsgType;

namespace {

// The tests compare shown messages with these texts as whole strings, so the trailing space here
// is part of the expected value and has to stay.
const QString kFuncionarioInativo =
    QStringLiteral("Atenção! Esse Funcionário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
const QString kAgenteInativo =
    QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
// One text serves both species fields, that of the receivable title and that of the advance, so a
// change of wording breaks the refused rows of both.
const QString kEspecieNaoEncontrada = QStringLiteral("ATENÇÃO! Espécie Título não encontrada. Por favor verifique.");

}  // namespace

class AbasPesquisasTest : public QObject {
    Q_OBJECT

private:
    // Holds the fixture of the running test only. Results are copied out of the lambdas into
    // locals, but the dialog record read afterwards still lives in this object.
    std::unique_ptr<CaminhosFixture> f;

private slots:
    // Qt Test calls init and cleanup around every data row, not just around every test function,
    // so each row starts with a new fixture and an empty record of messages and dialogs.
    void init() { f = std::make_unique<CaminhosFixture>(); }
    void cleanup() { f.reset(); }

    // An empty "janela" marks a row where F3 must open nothing, and the remaining texts of such a
    // row are not compared. "valor" has two uses: it picks the row in the search by the column
    // named in "chave", and it is the value expected afterwards in "colunaLinha".
    void f3_opens_the_fields_search_and_the_chosen_row_lands_in_the_field_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("teclas");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("trecho");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("colunaLinha");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("foca");

        // The modifier column is an int, so the flag is converted here and turned back into
        // Qt::KeyboardModifiers at the key click.
        const int nenhuma = int(Qt::NoModifier);
        // "coluna" and "operador" stay empty because the F_PesquisaGlobal branch of the test
        // checks the result column and the word search instead of them.
        QTest::newRow("employee of the automatic request")
            << "DBEUsuarioSolicitacaoAutomatica" << nenhuma << "F_PesquisaGlobal"
            << "FROM korva_rh.funcionario f JOIN korva_ven.v_entidade e ON f.id_entidade = e.id_entidade WHERE 1 = 1 "
               "and f.nome like :wordsearch"
            << "" << "" << "Código" << "1" << "USUARIO_SOLICITACAO_AUTOMATICA" << "DBTextautomo"
            << "SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 1" << true;
        // The Shift here and the Control of the return agent show that the search opens on F3 even
        // with a modifier held down.
        QTest::newRow("auto-text, F3 with Shift") << "DBEditliaprovada" << int(Qt::ShiftModifier) << "F_PesquisaGlobal5"
                                                  << "FROM KORVA.AUTO_TEXTO ATXT WHERE ATXT.ID_PROCESSO_NOTIFICACAO = 2"
                                                  << "Descrição" << "Contendo" << "Código" << "13"
                                                  << "ID_AUTO_TEXTO_SOL_APROVADA" << "DBTextdescaprovada"
                                                  << "SELECT NOME FROM KORVA.AUTO_TEXTO WHERE ID_AUTO_TEXTO = 13" << true;
        QTest::newRow("auto-text of the quotation") << "edtAutoTextoCotacao" << nenhuma << "F_PesquisaGlobal5"
                                                    << "FROM KORVA.AUTO_TEXTO ATXT" << "Descrição" << "Contendo" << "Código"
                                                    << "19" << "ID_AUTO_TEXTO_COTACAO" << "txtAutoTextoCotacao"
                                                    << "SELECT NOME FROM KORVA.AUTO_TEXTO WHERE ID_AUTO_TEXTO = 19" << true;
        QTest::newRow("return agent") << "edtAgente" << int(Qt::ControlModifier) << "F_PesquisaGlobal5"
                                      << "from korva_fin.representante r join korva_ven.v_entidade e" << "Nome Fantasia"
                                      << "Contendo" << "Código" << "2" << "CODIGO_REPRESENTANTE_DEV" << "txtAgente"
                                      << "SELECT RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 2" << true;
        QTest::newRow("title species of the receivable title")
            << "edtEspecieTitulo" << nenhuma << "F_PesquisaGlobal5" << "from korva_fin.especie_titulo et order by et.descricao"
            << "Descrição" << "Contendo" << "Código" << "ADT" << "CODIGO_ESPECIE_TITULO_TIT" << "txtEspecieTitulo"
            << "SELECT DESCRICAO FROM KORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = 'ADT'" << true;
        // The column receives the account number the user sees, 210201, while the description is
        // fetched by the internal key of the same account, 128. The DIFAL account row pairs 210102
        // with 124 in the same way.
        QTest::newRow("account of the receivable title")
            << "edtContaContabil" << nenhuma << "F_PesquisaGlobal5" << "from korva_fis.conta_contabil cc where cc.Ativa = 1"
            << "Classificação" << "Contendo" << "Conta" << "210201" << "CONTA_CONTABIL_TIT" << "txtContaContabil"
            << "SELECT DESCRICAO FROM KORVA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = 128" << true;
        QTest::newRow("settlement type of the advance")
            << "edtTipoBaixaAdto" << nenhuma << "F_PesquisaGlobal5" << "where t.tipo = 'N'" << "Descrição" << "Contendo"
            << "Código" << "3" << "CODIGO_TIPO_BAIXA_ADTO" << "txtTipoBaixaAdto"
            << "SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = 3" << true;
        QTest::newRow("DIFAL supplier") << "Edt_CodigoFornecedorDifal" << nenhuma << "F_PesquisaGlobal5"
                                        << "FROM KORVA_MAT.FORNECEDOR" << "Razão Social" << "Iniciado" << "Código" << "2"
                                        << "CODIGO_FORNECEDOR_DIFAL" << "Txt_RazaoSocialFornecedorDifal"
                                        << "SELECT RAZAO_SOCIAL FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 2" << true;
        // The only row with a search that expects "foca" to be false: after the choice the focus
        // is not on this edit.
        QTest::newRow("DIFAL account") << "Edt_ContaContabilDifal" << nenhuma << "F_PesquisaGlobal5"
                                       << "FROM KORVA_FIS.CONTA_CONTABIL CC WHERE CC.ATIVA = 1 AND CC.VISIVEL_FINANCEIRO = 1"
                                       << "Conta" << "Iniciado" << "Conta" << "210102" << "CODIGO_CONTA_CONTABIL_DIFAL"
                                       << "Txt_DescContaContabilDifal"
                                       << "SELECT DESCRICAO FROM KORVA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = 124" << false;
        QTest::newRow("DIFAL cost object") << "Edt_CodigoObjetoCustoDifal" << nenhuma << "F_PesquisaGlobal5"
                                           << "FROM KORVA_GER.OBJETO_CUSTO OC WHERE OC.Ativo = 1" << "Descrição" << "Iniciado"
                                           << "Código" << "105" << "CODIGO_OBJETO_CUSTO_DIFAL"
                                           << "Txt_DescricaoObjetoCustoDifal"
                                           << "SELECT DESCRICAO FROM KORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = 105" << true;
        // Fields without a key step: F3 opens nothing.
        QTest::newRow("rejected-request auto-text has no key step")
            << "edtSCompraR" << nenhuma << "" << "" << "" << "" << "" << "" << "ID_AUTO_TEXTO_SOL_REPROVADA" << "" << "" << false;
        // Its counterpart in the receivable title, edtContaContabil, does open a search on F3, so
        // the two account fields must not be given the same expectation.
        QTest::newRow("advance account has no key step")
            << "edtContaContabilAdto" << nenhuma << "" << "" << "" << "" << "" << "" << "CONTA_CONTABIL_ADTO" << "" << "" << false;
    }

    // Presses F3 on a field while a scripted choice is waiting, then compares three things: the
    // search that was opened, the column it filled and the description label. Everything is
    // gathered while the detail screen is open and compared after altera returns.
    void f3_opens_the_fields_search_and_the_chosen_row_lands_in_the_field()
    {
        QFETCH(QString, edit);
        QFETCH(int, teclas);
        QFETCH(QString, janela);
        QFETCH(QString, trecho);
        QFETCH(QString, coluna);
        QFETCH(QString, operador);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QString, colunaLinha);
        QFETCH(QString, rotulo);
        QFETCH(QString, descricao);
        QFETCH(bool, foca);

        // These locals carry results out of the lambda. A QVERIFY2 that fails in there returns
        // from the lambda only, so the code after altera still runs, with whatever had been filled
        // in so far.
        PesquisaAberta aberta;
        QString antes;
        QString depois;
        QString mostrado;
        bool focado = false;
        // The accounts of the return titles are those of the session's company.
        f->db.exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
        f->altera(1, [&](QDialog &) {
            auto *e = f->controle<tk::DBEdit>(edit);
            QVERIFY2(e, qPrintable(edit));
            f->mostra(e);
            QVERIFY2(e->isEnabled(), qPrintable(edit));
            antes = f->campo(colunaLinha)->asString();
            // The choice has to be scripted before the key press, because the search runs modally
            // inside keyClick and nothing after that line executes until it is closed.
            f->escolheNaPesquisa(chave, valor, &aberta);
            QTest::keyClick(e, Qt::Key_F3, Qt::KeyboardModifiers(teclas));
            // Read straight after the key press, before the test moves the focus, so the value has
            // to come from the search step and not from a check made on leaving the field.
            depois = f->campo(colunaLinha)->asString();
            // keyClick sends the key directly to the widget and does not focus it, so a focused
            // edit here is the work of the search step.
            focado = e->hasFocus();
            if (!rotulo.isEmpty()) {
                mostrado = f->controle<QLabel>(rotulo)->text();
            }
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        // For these rows the detail screen must be the single modal window on record, and the
        // column must keep the value it had before F3.
        if (janela.isEmpty()) {
            // The unused script is still waiting: no dialog was opened.
            QCOMPARE(f->dialogos.modalWindows(), QStringList{QStringLiteral("F_Parametros_Materiais_Detalhe")});
            QCOMPARE(depois, antes);
            return;
        }
        QCOMPARE(aberta.janela, janela);
        // Only a fragment of the query is compared, enough to tell which table and filter the
        // search uses; the selected columns may change without breaking the row.
        QVERIFY2(aberta.sql.contains(trecho), qPrintable(aberta.sql));
        if (janela == QLatin1String("F_PesquisaGlobal")) {
            // The plain dialog returns the second column (the code) and searches by word.
            QCOMPARE(aberta.resultado, 2);
            QVERIFY(aberta.palavra);
        } else {
            QCOMPARE(aberta.coluna, coluna);
            QCOMPARE(aberta.operador, operador);
        }
        // For the cost object this means that choosing "105" under "Código" leaves "105" in
        // CODIGO_OBJETO_CUSTO_DIFAL.
        QCOMPARE(depois, valor);
        // The expected description is read from the database by the row's own query, so the label
        // is checked against the data and not against a copied name. Rows without a label have
        // already returned above.
        QCOMPARE(mostrado, f->texto(descricao.toStdString()));
        // The search step focuses the code edit first, except the DIFAL account's.
        QCOMPARE(focado, foca);
    }

    // Each column listed here must hold a value in the demo row of company 1, since the test
    // rejects an empty starting value.
    void cancelling_a_search_opened_by_f3_changes_nothing_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("colunaLinha");
        QTest::newRow("employee") << "DBEUsuarioSolicitacaoAutomatica" << "USUARIO_SOLICITACAO_AUTOMATICA";
        QTest::newRow("auto-text") << "edtAutoTextoProcessoWEB" << "ID_AUTO_TEXTO_PROCESSO_WEB";
        QTest::newRow("return collection species") << "edtEspecieCobranca" << "ID_ESPECIE_COBRANCA_DEV";
        QTest::newRow("DIFAL supplier") << "Edt_CodigoFornecedorDifal" << "CODIGO_FORNECEDOR_DIFAL";
    }

    // Opens a search with F3, chooses no row and expects the column to keep its value without a
    // message being shown.
    void cancelling_a_search_opened_by_f3_changes_nothing()
    {
        QFETCH(QString, edit);
        QFETCH(QString, colunaLinha);
        QString antes;
        QString depois;
        PesquisaAberta aberta;
        f->altera(1, [&](QDialog &) {
            auto *e = f->controle<tk::DBEdit>(edit);
            f->mostra(e);
            antes = f->campo(colunaLinha)->asString();
            // The value is left empty, so no row is named for the choice; "aberta" still records
            // which search was opened.
            f->escolheNaPesquisa(QStringLiteral("Código"), QString(), &aberta);
            QTest::keyClick(e, Qt::Key_F3);
            depois = f->campo(colunaLinha)->asString();
        });
        // Without this check the test would also pass if F3 did nothing, because the column would
        // be unchanged then too.
        QVERIFY(!aberta.janela.isEmpty());
        // An empty start would hide a cancelled search that clears the column, since both values
        // would be empty.
        QVERIFY(!antes.isEmpty());
        QCOMPARE(depois, antes);
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
    }

    // "pesquisa" selects the route, true for F3 and a chosen row, false for typing and leaving the
    // field. An empty "mensagem" means that the code is accepted.
    void inactive_employees_and_agents_are_refused_typed_or_chosen_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("pesquisa");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("colunaCodigo");
        QTest::addColumn<QString>("colunaNome");
        QTest::addColumn<QString>("nome");

        const QString funcionario9 = QStringLiteral("SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 9");
        const QString agente6 = QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 6");
        // The same refusal text is expected whether the employee is chosen or typed, so both
        // routes have to reach an equivalent check.
        QTest::newRow("employee chosen in the search") << "DBEUsuarioSolicitacaoAutomatica" << true << "9"
                                                       << kFuncionarioInativo << "USUARIO_SOLICITACAO_AUTOMATICA"
                                                       << "NOME_FUNCIONARIO_SOLIC_AUTOM" << funcionario9;
        QTest::newRow("second inactive employee typed") << "DBEUsuarioSolicitacaoAutomatica" << false << "10"
                                                        << kFuncionarioInativo << "USUARIO_SOLICITACAO_AUTOMATICA"
                                                        << "NOME_FUNCIONARIO_SOLIC_AUTOM"
                                                        << "SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 10";
        // An employee whose entity does not exist counts as inactive.
        QTest::newRow("employee without entity typed") << "DBEUsuarioSolicitacaoAutomatica" << false << "12"
                                                       << kFuncionarioInativo << "USUARIO_SOLICITACAO_AUTOMATICA"
                                                       << "NOME_FUNCIONARIO_SOLIC_AUTOM"
                                                       << "SELECT NOME FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 12";
        QTest::newRow("return agent typed") << "edtAgente" << false << "6" << kAgenteInativo << "CODIGO_REPRESENTANTE_DEV"
                                            << "RAZAO_SOCIAL_AGENTE" << agente6;
        QTest::newRow("return agent chosen in the search") << "edtAgente" << true << "6" << kAgenteInativo
                                                           << "CODIGO_REPRESENTANTE_DEV" << "RAZAO_SOCIAL_AGENTE" << agente6;
        // This agent field has its own pair of columns, ending in _TIT, so a check that works for
        // edtAgente alone would fail on these rows.
        QTest::newRow("receivable-title agent typed") << "edtAgenteTitulo" << false << "6" << kAgenteInativo
                                                      << "CODIGO_REPRESENTANTE_TIT" << "DESC_REPRESENTANTE_TIT" << agente6;
        QTest::newRow("receivable-title agent chosen in the search")
            << "edtAgenteTitulo" << true << "6" << kAgenteInativo << "CODIGO_REPRESENTANTE_TIT" << "DESC_REPRESENTANTE_TIT"
            << agente6;
        // The counterexample: agent 2 goes through the same typed route and must raise no message,
        // which shows that the refusal depends on the agent and not on the field.
        QTest::newRow("active agent typed") << "edtAgente" << false << "2" << "" << "CODIGO_REPRESENTANTE_DEV"
                                            << "RAZAO_SOCIAL_AGENTE"
                                            << "SELECT RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 2";
    }

    // Enters a code by one of the two routes and checks the message, the code column and the name
    // column. A refusal here is a message only: it does not undo the entry.
    void inactive_employees_and_agents_are_refused_typed_or_chosen()
    {
        QFETCH(QString, edit);
        QFETCH(bool, pesquisa);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        QFETCH(QString, colunaCodigo);
        QFETCH(QString, colunaNome);
        QFETCH(QString, nome);

        QString guardado;
        QString lido;
        f->altera(1, [&](QDialog &) {
            auto *e = f->controle<tk::DBEdit>(edit);
            f->mostra(e);
            if (pesquisa) {
                // On this route the test never moves the focus itself, whereas the typed route
                // needs the focus change below to trigger the check.
                f->escolheNaPesquisa(QStringLiteral("Código"), codigo);
                QTest::keyClick(e, Qt::Key_F3);
            } else {
                CaminhosFixture::digita(e, codigo);
                // Leaving the edit runs its exit check.
                f->detalhe()->PageControl1->setFocus();
            }
            guardado = f->campo(colunaCodigo)->asString();
            lido = f->campo(colunaNome)->asString();
        });
        // Comparing whole lists also catches a refusal shown twice, for example once by the search
        // and again by an exit check.
        QCOMPARE(f->dialogos.messageTexts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // first() needs a message to exist. The comparison above has already ended the test if the
        // list was empty while a refusal was expected.
        if (!mensagem.isEmpty()) {
            // Inactive entities are reported as errors, while an unknown title species further
            // down is only a warning.
            QCOMPARE(f->dialogos.messages().first().type, MsgType::Error);
        }
        // The refused code stays in the row and its name stays shown.
        QCOMPARE(guardado, codigo);
        QCOMPARE(lido, f->texto(nome.toStdString()));
    }

    // Types inactive agent 6 and clicks the save button at once. The screen must stay open, the
    // refusal must appear exactly once, and the stored agent must still be 5.
    void an_inactive_agent_stops_the_save()
    {
        QString estado;
        f->altera(1, [&](QDialog &tela) {
            auto *e = f->controle<tk::DBEdit>(QStringLiteral("edtAgente"));
            f->mostra(e);
            CaminhosFixture::digita(e, QStringLiteral("6"));
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
            // Visibility is taken inside the lambda, right after the click, because that is the
            // moment that tells a stopped save from a completed one.
            estado = tela.isVisible() ? QStringLiteral("open") : QStringLiteral("closed");
        });
        QCOMPARE(estado, QStringLiteral("open"));
        QCOMPARE(f->dialogos.messageTexts(), QStringList{kAgenteInativo});
        // Read from the table and not from the screen's row, which may still hold the typed 6. The
        // literal is 5.0 because QCOMPARE wants both sides to be of the same type.
        QCOMPARE(f->numero("SELECT CODIGO_REPRESENTANTE_DEV FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"), 5.0);
    }

    // Unknown and emptied codes expect the same empty key and description, so "recusa" is what
    // separates them: "ZZ" brings a warning and keeps the focus, while an empty code passes
    // silently.
    void the_title_species_is_looked_up_by_its_code_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("armazenada");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("esperadoArmazenado");
        QTest::addColumn<QString>("esperadaDescricao");
        QTest::addColumn<bool>("recusa");

        // The typed code and the stored value differ: "ADT" is looked up and its key, 4, goes into
        // the SEQUENCIAL column.
        QTest::newRow("receivable title: valid") << "edtEspecieTitulo" << "ADT" << "SEQUENCIAL_ESPECIE_TITULO_TIT"
                                                 << "DESC_ESPECIE_TITULO_TIT" << "4" << "Adiantamento a Fornecedor" << false;
        QTest::newRow("receivable title: unknown") << "edtEspecieTitulo" << "ZZ" << "SEQUENCIAL_ESPECIE_TITULO_TIT"
                                                   << "DESC_ESPECIE_TITULO_TIT" << "" << "" << true;
        // The code is compared as stored: a lower-case code is another code.
        QTest::newRow("receivable title: other case") << "edtEspecieTitulo" << "adt" << "SEQUENCIAL_ESPECIE_TITULO_TIT"
                                                      << "DESC_ESPECIE_TITULO_TIT" << "" << "" << true;
        QTest::newRow("receivable title: emptied") << "edtEspecieTitulo" << "" << "SEQUENCIAL_ESPECIE_TITULO_TIT"
                                                   << "DESC_ESPECIE_TITULO_TIT" << "" << "" << false;
        QTest::newRow("advance: valid") << "edtEspecieTituloAdto" << "DEV" << "SEQUENCIAL_ESPECIE_TITULO_ADTO"
                                        << "DESC_ESPECIE_ADTO" << "5" << "Devolução de Compra" << false;
        QTest::newRow("advance: unknown") << "edtEspecieTituloAdto" << "XYZ" << "SEQUENCIAL_ESPECIE_TITULO_ADTO"
                                          << "DESC_ESPECIE_ADTO" << "" << "" << true;
        QTest::newRow("advance: emptied") << "edtEspecieTituloAdto" << "" << "SEQUENCIAL_ESPECIE_TITULO_ADTO"
                                          << "DESC_ESPECIE_ADTO" << "" << "" << false;
    }

    // Types a species code, leaves the field and compares the key and the description that the
    // lookup wrote into the row, along with the focus and the message.
    void the_title_species_is_looked_up_by_its_code()
    {
        QFETCH(QString, edit);
        QFETCH(QString, codigo);
        QFETCH(QString, armazenada);
        QFETCH(QString, descricao);
        QFETCH(QString, esperadoArmazenado);
        QFETCH(QString, esperadaDescricao);
        QFETCH(bool, recusa);

        QString antes;
        QString lidoArmazenado;
        QString lidaDescricao;
        QString codigoNaLinha;
        bool ficou = false;
        f->altera(1, [&](QDialog &) {
            auto *e = f->controle<tk::DBEdit>(edit);
            f->mostra(e);
            antes = f->campo(armazenada)->asString();
            CaminhosFixture::digita(e, codigo);
            // Moving the focus to another edit is what starts the lookup; until then the code has
            // only been typed.
            f->controle<QWidget>(QStringLiteral("edtDiasVencimento"))->setFocus();
            ficou = e->hasFocus();
            lidoArmazenado = f->campo(armazenada)->asString();
            lidaDescricao = f->campo(descricao)->asString();
            // The code column is taken from the edit's own binding, so the data rows need no
            // further column for it.
            codigoNaLinha = f->campo(e->dataField())->asString();
        });
        // The demo row starts with a species in both places.
        QVERIFY(!antes.isEmpty());
        QCOMPARE(f->dialogos.messageTexts(), recusa ? QStringList{kEspecieNaoEncontrada} : QStringList());
        if (recusa) {
            QCOMPARE(f->dialogos.messages().first().type, MsgType::Warning);
        }
        // A refused code holds the focus on the edit; an accepted or emptied one lets it go.
        QCOMPARE(ficou, recusa);
        QCOMPARE(lidoArmazenado, esperadoArmazenado);
        QCOMPARE(lidaDescricao, esperadaDescricao);
        // The typed text stays in the row even when it is refused. For "ZZ" the code column holds
        // "ZZ" while the key and the description are empty.
        QCOMPARE(codigoNaLinha, codigo);
    }

    // Covers the whole way from the search button to the table: species "RPA" is chosen by its
    // code, and after the save the parameter row holds its key, 7.
    void a_species_chosen_for_the_advance_is_saved_as_its_key()
    {
        f->altera(1, [&](QDialog &) {
            auto *e = f->controle<tk::DBEdit>(QStringLiteral("edtEspecieTituloAdto"));
            f->mostra(e);
            f->escolheNaPesquisa(QStringLiteral("Código"), QStringLiteral("RPA"));
            // Here the search is opened by its button and not by F3. The save click follows
            // directly, so the key must already have been set by the choice.
            QTest::mouseClick(f->controle<QToolButton>(QStringLiteral("btnEspecieTituloAdto")), Qt::LeftButton);
            QTest::mouseClick(f->detalhe()->B_Grava, Qt::LeftButton);
        });
        QCOMPARE(f->dialogos.messageTexts(), QStringList());
        QCOMPARE(f->numero("SELECT SEQUENCIAL_ESPECIE_TITULO_ADTO FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"),
                 7.0);
    }
};

// Supplies main() with an application object and runs the slots. The moc include after it is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AbasPesquisasTest)
#include "abaspesquisastest.moc"
