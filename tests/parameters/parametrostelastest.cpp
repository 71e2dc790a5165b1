// The list screen and the detail screen's frame on the demo database: the companies listed,
// delete and alter from the list, the company choice of a new row, the hidden switch, the
// lookup-field pattern, and the screen opened through the plug-in's export.
#include "parametrosfixture.h"

#include <lookup/lookuppesquisaglobal5.h>
#include <parameters/lookupfield.h>
#include <parameters/parametros_detalhe.h>
#include <parameters/parametros_lista.h>
#include <plugin/pluginlifecycle.h>

#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uitesting.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

using tk::testing::ScriptedDialogs;

namespace {

// Compared character for character with what the screen shows, so the blank before the exclamation
// mark is part of the expected text.
const QString kExisteEmpresa = QStringLiteral("Já existe cadastro de Parâmetros Materiais para esta empresa !");
// Expected from two paths below: leaving the edit with a wrong type, and pressing the save button
// while that type is still in the edit.
const QString kMovimentoDevolucaoSaida = QStringLiteral(
    "É necessário informar um tipo de movimentação que a \"Classificação\" seja \"Devolução\" e a \"Operação\" de \"Saída\" !");

// Shows every message in a window of its own that takes the activation, as a real message box
// does, and leaves the answers to the scripted dialogs underneath.
class MensagensEmJanela : public tk::DialogService {
public:
    // escopo_ receives *this while the constructor is still in its initialiser list. That works
    // because roteiro_ is declared before it and is therefore already bound.
    explicit MensagensEmJanela(ScriptedDialogs &roteiro)
        : roteiro_(roteiro)
        , escopo_(*this)
    {
    }

    // The window only moves the activation; nobody presses anything in it. The answer comes from
    // roteiro_, so the tests script answers and read messages on the same ScriptedDialogs as
    // without this class.
    tk::MsgAnswer message(const QString &text, tk::MsgType type, tk::MsgButtons buttons, const QString &caption) override
    {
        // Has to be read before the box is activated, because afterwards activeWindow() would
        // return the box itself.
        QWidget *anterior = QApplication::activeWindow();
        QDialog caixa;
        caixa.setObjectName(QStringLiteral("caixaMensagem"));
        caixa.show();
        // show() alone does not guarantee that the box is active by the next line, so the
        // activation is set by hand. It happens before the answer is fetched, so the edit's window
        // has lost it by then.
        QApplication::setActiveWindow(&caixa);
        const tk::MsgAnswer resposta = roteiro_.message(text, type, buttons, caption);
        caixa.hide();
        // Null when no window of the application was active, in which case there is nothing to
        // give the activation back to.
        if (anterior) {
            QApplication::setActiveWindow(anterior);
        }
        return resposta;
    }

    // Passed straight on: an input question shows no window here and leaves the activation alone.
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultValue) override
    {
        return roteiro_.input(caption, prompt, defaultValue);
    }

    // The scripted handler runs inside roteiro_.runModal() and may activate the dialog it
    // receives, as the tests below do. Giving the activation back afterwards lets the caller's
    // focused control report hasFocus() again.
    int runModal(QDialog &dialog) override
    {
        QWidget *anterior = QApplication::activeWindow();
        const int resultado = roteiro_.runModal(dialog);
        if (anterior) {
            QApplication::setActiveWindow(anterior);
        }
        return resultado;
    }

private:
    // Not owned. It must outlive this object, which holds in the tests because they create this
    // class as a local while the scripted dialogs live until cleanup().
    ScriptedDialogs &roteiro_;
    // Kept as the last member: it is built after roteiro_ and destroyed before it, so the scope
    // ends while the object can still forward calls.
    tk::ScopedDialogService escopo_;
};

// Types over the edit's text, as a user does.
void digita(QLineEdit *edit, const QString &texto)
{
    // The focus stays in the edit after typing, so a check that runs on leaving waits until the
    // caller moves the focus. An empty text sends no keys and would leave the old content selected
    // but unchanged.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
}

}  // namespace

// A modal screen blocks the click that opens it, so each test hands its steps to
// dialogs->onModal() first and then clicks. The handler copies what it sees into locals, which are
// compared after the click returns. A QVERIFY or QCOMPARE inside a handler leaves only that
// lambda, not the test.
class ParametrosTelasTest : public QObject {
    Q_OBJECT

private:
    // The four members are declared in the order init() fills them, so even without cleanup() they
    // would be destroyed in the reverse order, the form first.
    std::unique_ptr<TestDb> db;
    std::unique_ptr<tk::Database> database;
    std::unique_ptr<ScriptedDialogs> dialogs;
    tk::FormPtr<TF_Parametros_Materiais> lista;

    // Reached through the list form, so it must not be called before init() has made lista or
    // after cleanup() has dropped it.
    TF_Parametros_Materiais_Detalhe *detalhe() { return lista->F_Parametros_Materiais_Detalhe; }
    // Fields come from the list's own query. The detail screen edits that same row, which is why
    // the handlers below can read typed values and cancel the edit through lista->Q_Parametros.
    tk::Field *campo(const char *nome) { return lista->Q_Parametros->fieldByName(QLatin1String(nome)); }

    // Asks the database directly instead of the dataset, so it shows what was really stored. A
    // null result becomes -1, which cannot be confused with a count of 0.
    double numero(const std::string &sql)
    {
        const korva::db::Value v = db->scalar(sql);
        return v.isNull() ? -1.0 : v.toDouble();
    }

private slots:
    // Runs before each test, so a deleted row or a pending edit does not reach the next one. The
    // form is made last, when the database and the dialog service already exist.
    void init()
    {
        db = std::make_unique<TestDb>(true);
        database = std::make_unique<tk::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        // The toolkit database works on the handle of db, so the SQL run by numero() and the
        // screen's own statements meet on one connection.
        database->adoptHandle(db->handle());
        dialogs = std::make_unique<ScriptedDialogs>();
        lista = tk::makeForm<TF_Parametros_Materiais>();
    }

    // The reverse of init(): the form goes while its database and dialogs still exist, and db goes
    // last because database uses its handle.
    void cleanup()
    {
        lista.reset();
        dialogs.reset();
        database.reset();
        db.reset();
    }

    void lists_one_row_per_permitted_company_and_saves_a_screenshot()
    {
        lista->showModeless();
        QCOMPARE(lista->windowTitle(), QStringLiteral("Parâmetros do Módulo Suprimentos"));
        // The table holds more rows than this:
        // a_new_row_refuses_a_company_that_already_has_parameters counts five in it. Three rows
        // here therefore show the restriction to permitted companies at work.
        QCOMPARE(lista->DBGrid1->dataModel()->rowCount(), 3);
        QList<int> empresas;
        // Walks the dataset in its own order, so the comparison with 1, 2, 3 checks the sorting as
        // well as the set of companies.
        for (lista->Q_Parametros->first(); !lista->Q_Parametros->eof(); lista->Q_Parametros->next()) {
            empresas << campo("CODIGO_EMPRESA")->asInteger();
        }
        QCOMPARE(empresas, (QList<int>{1, 2, 3}));
        QVERIFY(lista->B_Print->isEnabled());
        // The folder has to exist first, since saving the image does not create it and the QVERIFY
        // below would fail.
        QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS));
        QVERIFY(lista->grab().save(QStringLiteral(KORVA_ARTIFACTS "/parametros_lista.png")));
        lista->close();
    }

    void delete_of_a_company_with_purchasing_users_is_refused_before_the_confirmation()
    {
        lista->showModeless();
        // The delete button works on the current row, so the test positions the query first. A
        // failed locate stops the test here instead of deleting some other company.
        QVERIFY(lista->Q_Parametros->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(1.0)));
        QTest::mouseClick(lista->B_Exclui, Qt::LeftButton);
        // The list is compared as a whole: a confirmation asked as well would add a second text
        // and fail the test.
        QCOMPARE(dialogs->messageTexts(),
                 QStringList{QStringLiteral("Não foi possível excluir! O Parâmetro desta empresa possui itens!\r"
                                            "Por favor, verifique na aba compras, sub-aba Usuários.")});
        QCOMPARE(dialogs->messages().first().type, tk::MsgType::Warning);
        QCOMPARE(numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"), 1.0);

        // A company without purchasing users goes after the confirmation.
        dialogs->clear();
        QVERIFY(lista->Q_Parametros->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(2.0)));
        // Scripted before the click, because the question is asked and answered while mouseClick()
        // is still running.
        dialogs->answer(tk::MsgAnswer::Yes);
        QTest::mouseClick(lista->B_Exclui, Qt::LeftButton);
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Deseja excluir registro?")});
        QCOMPARE(numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 2"), 0.0);
        lista->close();
    }

    void double_click_opens_the_row_for_alteration_and_the_hidden_switch_toggles()
    {
        lista->showModeless();
        QVERIFY(lista->Q_Parametros->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(3.0)));
        QString janela;
        // The starting values differ from the expected ones: Inactive against Edit, true against
        // false, empty against a name. If the modal handler never ran, the comparisons would fail
        // instead of passing by chance.
        tk::DataSetState estado = tk::DataSetState::Inactive;
        bool empresaHabilitada = true;
        QList<double> chave;
        QString abaAberta;
        dialogs->onModal([&](QDialog &dialog) {
            janela = dialog.objectName();
            estado = lista->Q_Parametros->state();
            empresaHabilitada = detalhe()->DBLookupComboBox1->isEnabled();
            abaAberta = detalhe()->PageControl1->tabText(detalhe()->PageControl1->currentIndex());
            QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS));
            dialog.grab().save(QStringLiteral(KORVA_ARTIFACTS "/parametros_detalhe.png"));
            // Starts the switch from null, so the three clicks are traced from a known point: null
            // becomes 1, then 0, then 1 again.
            campo("COMPRA_ATUALIZA_TABELA_PRECO")->clear();
            detalhe()->Label26Click();
            chave << campo("COMPRA_ATUALIZA_TABELA_PRECO")->asFloat();
            detalhe()->Label26Click();
            chave << campo("COMPRA_ATUALIZA_TABELA_PRECO")->asFloat();
            detalhe()->Label26Click();
            chave << campo("COMPRA_ATUALIZA_TABELA_PRECO")->asFloat();
            // The edit is dropped before the screen closes. Rejecting with changed data brings up
            // the question whether to save, for which this test has no answer scripted.
            lista->Q_Parametros->cancel();
            dialog.reject();
        });
        // recNo() counts from 1 and model rows from 0: company 3 is the third record, so the cell
        // lies in row 2.
        const QModelIndex celula = lista->DBGrid1->model()->index(lista->Q_Parametros->recNo() - 1, 1);
        // Emitting the signal avoids working out the pixel position of the cell. The call returns
        // only after the modal handler has closed the detail screen.
        emit lista->DBGrid1->doubleClicked(celula);
        QCOMPARE(janela, QStringLiteral("F_Parametros_Materiais_Detalhe"));
        QCOMPARE(estado, tk::DataSetState::Edit);
        QVERIFY(!empresaHabilitada);
        QCOMPARE(abaAberta, QStringLiteral("Geral"));
        QCOMPARE(chave, (QList<double>{1, 0, 1}));
        QCOMPARE(lista->Q_Parametros->state(), tk::DataSetState::Browse);
        lista->close();
    }

    void the_detail_frame_has_its_caption_size_and_ten_tabs_in_order()
    {
        QCOMPARE(detalhe()->windowTitle(), QStringLiteral("Detalhes de Parâmetros do Módulo Suprimentos"));
        QCOMPARE(detalhe()->Panel_Empresa->maximumHeight(), 26);
        QCOMPARE(detalhe()->width(), 860);
        QStringList abas;
        // Collecting the captions into one list lets a single comparison check their number, their
        // wording and their order.
        for (int i = 0; i < detalhe()->PageControl1->count(); ++i) {
            abas << detalhe()->PageControl1->tabText(i);
        }
        QCOMPARE(abas, (QStringList{"Geral", "Tipo Movimentação Estoque", "Custo Médio", "Alçada", "Requisições",
                                    "Nota Energia Elétrica", "Normativa BRC", "Compras", "Devolução", "DIFAL"}));
        // In the regular weight: in bold the ten captions do not fit the screen's width.
        QVERIFY(!detalhe()->PageControl1->tabBar()->font().bold());
        QVERIFY(!detalhe()->tsGeral->font().bold());
    }

    void tabs_plug_their_steps_into_the_opening_the_tab_change_and_the_save()
    {
        QStringList passos;
        // Registered as 17, 5, 16 but expected to run as 5, 16, 17, which shows that the number
        // decides the order and not the registration.
        detalhe()->AdicionaPassoAbertura(17, [&] { passos << QStringLiteral("17"); });
        detalhe()->AdicionaPassoAbertura(5, [&] {
            passos << QStringLiteral("5 empresas=%1 plano=%2")
                          .arg(detalhe()->Q_Empresa->recordCount())
                          .arg(detalhe()->plano_contas_unificado);
        });
        // Shares its number with the frame's own step that reads the configuration. The recorded
        // plano=1, against plano=0 in step 5, shows that this one runs after the frame's.
        detalhe()->AdicionaPassoAbertura(16, [&] { passos << QStringLiteral("16 plano=%1").arg(detalhe()->plano_contas_unificado); });
        detalhe()->AdicionaAoEntrarAba(detalhe()->tsNormativaBRC, [&] { passos << QStringLiteral("BRC"); });
        // tk::abort() leaves the save from inside the check, so the row is not written and the
        // screen stays open. Both effects are verified at the end of the test.
        detalhe()->AdicionaVerificacaoGravacao([&] {
            passos << QStringLiteral("verifica");
            tk::abort();
        });
        lista->showModeless();
        QVERIFY(lista->Q_Parametros->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(2.0)));
        bool abertaDepois = false;
        dialogs->onModal([&](QDialog &dialog) {
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsNormativaBRC);
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsDifal);
            // Gives the save something to write; the last query of the test then looks for this
            // text and must find no row.
            campo("COMPLEMENTO_TITULO")->setAsString(QStringLiteral("recusado"));
            QTest::mouseClick(detalhe()->B_Grava, Qt::LeftButton);
            abertaDepois = dialog.isVisible();
            lista->Q_Parametros->cancel();
            dialog.reject();
        });
        QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
        // The opening selects "Geral" without counting as a tab change; step 16 of the frame
        // reads the configuration between the tabs' steps 5 and 17.
        QCOMPARE(passos, (QStringList{"5 empresas=4 plano=0", "16 plano=1", "17", "BRC", "verifica"}));
        QVERIFY(abertaDepois);
        QCOMPARE(numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE COMPLEMENTO_TITULO = 'recusado'"), 0.0);
        lista->close();
    }

    void a_new_row_refuses_a_company_that_already_has_parameters()
    {
        // The error box takes the window from the company box: that is not leaving the box.
        MensagensEmJanela emJanela(*dialogs);
        lista->showModeless();
        QString texto;
        QVariant empresaAntes;
        bool focoNaCaixa = false;
        QStringList listaEmpresas;
        dialogs->onModal([&](QDialog &dialog) {
            // A widget has the focus only while its window is active, so without this line
            // hasFocus() could be false whatever the screen did.
            QApplication::setActiveWindow(&dialog);
            auto *caixa = detalhe()->DBLookupComboBox1;
            for (int i = 0; i < caixa->count(); ++i) {
                listaEmpresas << caixa->itemText(i);
            }
            const int indice = caixa->findText(QStringLiteral("( 01) KORVA INDÚSTRIA METALÚRGICA LTDA"));
            QVERIFY(indice >= 0);
            caixa->setFocus();
            caixa->setCurrentIndex(indice);
            // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by
            // the user, so the test emits it itself to run the screen's check.
            emit caixa->activated(indice);
            // Read before the second choice overwrites it. After the refusal the field must be
            // null again, which toQVariant() gives as an invalid QVariant.
            empresaAntes = campo("CODIGO_EMPRESA")->value().toQVariant();
            texto = caixa->currentText();
            focoNaCaixa = caixa->hasFocus() || QApplication::focusWidget() == caixa;

            // A company without parameters is taken.
            const int livre = caixa->findText(QStringLiteral("( 04) DISTRIBUIDORA DE ALIMENTOS SERRA GAÚCHA LTDA"));
            caixa->setCurrentIndex(livre);
            emit caixa->activated(livre);
            QCOMPARE(campo("CODIGO_EMPRESA")->asFloat(), 4.0);
            // No cancel() this time: the new row is still pending, so closing raises the question
            // that the scripted No answers.
            dialog.reject();
        });
        dialogs->answer(tk::MsgAnswer::No);  // the closing question: discard the new row
        QTest::mouseClick(lista->B_Novo, Qt::LeftButton);

        // The box offers all four companies, those with parameters included. The duplicate is
        // refused when it is chosen, not hidden from the choice.
        QCOMPARE(listaEmpresas.size(), 4);
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{kExisteEmpresa, QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
        QCOMPARE(dialogs->messages().first().type, tk::MsgType::Error);
        QVERIFY(!empresaAntes.isValid());
        QVERIFY(texto.isEmpty());
        QVERIFY(focoNaCaixa);
        // Five rows are there without the new one, so a sixth would mean that answering No had
        // still stored company 4.
        QCOMPARE(numero("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS"), 5.0);
        lista->close();
    }

    void lookup_fields_refresh_refuse_and_search()
    {
        lista->showModeless();
        QVERIFY(lista->Q_Parametros->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(1.0)));
        auto *requisicao = detalhe()->findChild<tk::DBEdit *>(QStringLiteral("DBEdit2"));
        auto *devolucao = detalhe()->findChild<tk::DBEdit *>(QStringLiteral("DBEdit10"));
        QVERIFY(requisicao && devolucao);

        auto pesquisa = tk::makeForm<TF_PesquisaGlobal5>();
        // The screen finds the search window through this global pointer, but the test owns the
        // form. The pointer is set to null again before pesquisa goes out of scope, or it would be
        // left dangling.
        F_PesquisaGlobal5 = pesquisa.get();

        QStringList passos;
        dialogs->onModal([&](QDialog &dialog) {
            QApplication::setActiveWindow(&dialog);
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsTipoMovimentacao);
            // A code that does not exist: empty description, no message, the code stays.
            requisicao->setFocus();
            digita(requisicao, QStringLiteral("999"));
            devolucao->setFocus();
            // Gives "999||0": the code is kept, the description is empty and no message has been
            // shown.
            passos << campo("REQUISICAO_SAIDA")->asString() + QStringLiteral("|") + campo("DESCRICAO_REQUISICAO")->asString()
                          + QStringLiteral("|") + QString::number(dialogs->messages().size());

            // A code meeting the rule fills the description.
            digita(devolucao, QStringLiteral("8"));
            // Moving the focus away is what triggers the check of the code just typed; until then
            // the description still belongs to the old code.
            requisicao->setFocus();
            passos << campo("DESCRICAO_DEVOL_ENTRADA")->asString();

            // A return whose operation is an entry: the rule message, the focus stays.
            devolucao->setFocus();
            digita(devolucao, QStringLiteral("9"));
            requisicao->setFocus();
            // value(0) returns an empty string when no message was shown, so a missing refusal
            // fails the comparison instead of reading past the end of the list.
            passos << dialogs->messageTexts().value(0) + QStringLiteral("|") + (devolucao->hasFocus() ? "focus" : "no focus");

            // Saving with that value in the focused edit refuses the same way and saves nothing.
            devolucao->setFocus();
            // Forgets the refusal from leaving the edit, so the texts joined after the save click
            // are those of the save alone.
            dialogs->clear();
            QTest::mouseClick(detalhe()->B_Grava, Qt::LeftButton);
            passos << dialogs->messageTexts().join(QLatin1Char(';')) + QStringLiteral("|") + (dialog.isVisible() ? "open" : "closed");

            // Shift+F3 opens the search; cancelling it changes nothing.
            dialogs->clear();
            // Scripted ahead of the key press, since the search opens and closes while keyClick()
            // is running.
            dialogs->onModal([](QDialog &busca) { busca.reject(); });
            QTest::keyClick(requisicao, Qt::Key_F3, Qt::ShiftModifier);
            // Expected as "F_PesquisaGlobal5|999": the search was the one modal window since
            // clear(), and cancelling it left the typed code alone.
            passos << dialogs->modalWindows().join(QLatin1Char(',')) + QStringLiteral("|") + campo("REQUISICAO_SAIDA")->asString();

            lista->Q_Parametros->cancel();
            dialog.reject();
        });
        QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
        F_PesquisaGlobal5 = nullptr;

        QCOMPARE(passos.value(0), QStringLiteral("999||0"));
        QCOMPARE(passos.value(1), QStringLiteral("Devolução de Compra (Nota de Saída)"));
        QCOMPARE(passos.value(2), kMovimentoDevolucaoSaida + QStringLiteral("|focus"));
        QCOMPARE(passos.value(3), kMovimentoDevolucaoSaida + QStringLiteral("|open"));
        QCOMPARE(passos.value(4), QStringLiteral("F_PesquisaGlobal5|999"));
        // The stored type is still 8 although 9 was last in the edit, so the refused save wrote
        // nothing.
        QCOMPARE(numero("SELECT TIPO_MOV_DEVOLUCAO_ENTRADA FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 1"), 8.0);
        lista->close();
    }

    void a_window_taking_over_from_a_lookup_edit_runs_no_exit_check()
    {
        // Makes each message box and modal window move the activation; the scripted dialogs alone
        // would not take it away from the edit.
        MensagensEmJanela emJanela(*dialogs);
        lista->showModeless();
        QVERIFY(lista->Q_Parametros->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(1.0)));
        auto *devolucao = detalhe()->findChild<tk::DBEdit *>(QStringLiteral("DBEdit10"));
        QVERIFY(devolucao);
        auto pesquisa = tk::makeForm<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = pesquisa.get();

        QStringList vistos;
        bool focoNaEdicao = false;
        dialogs->onModal([&](QDialog &dialog) {
            QApplication::setActiveWindow(&dialog);
            detalhe()->PageControl1->setCurrentWidget(detalhe()->tsTipoMovimentacao);
            // A return type whose operation is an entry sits in the edit, not yet left.
            digita(devolucao, QStringLiteral("9"));
            // The search window takes the activation while the edit still has the focus.
            dialogs->onModal([&](QDialog &busca) {
                QApplication::setActiveWindow(&busca);
                // Taken while the search window is active. If losing the activation had run the
                // exit check, its message would already be in the list here.
                vistos << dialogs->messageTexts();
                busca.reject();
            });
            QTest::keyClick(devolucao, Qt::Key_F3);
            // Read after the search has closed and runModal() has handed the activation back to
            // the detail screen.
            focoNaEdicao = devolucao->hasFocus();
            // Leaving the edit for another control of the screen still checks it.
            detalhe()->findChild<tk::DBEdit *>(QStringLiteral("DBEdit2"))->setFocus();
            vistos << dialogs->messageTexts();
            lista->Q_Parametros->cancel();
            dialog.reject();
        });
        QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
        F_PesquisaGlobal5 = nullptr;

        // One entry means that the first reading was empty and the second held a single refusal. A
        // check run on the window change as well would put the text into both readings.
        QCOMPARE(vistos, QStringList{kMovimentoDevolucaoSaida});
        QVERIFY(focoNaEdicao);
        lista->close();
    }
};

QTEST_MAIN(ParametrosTelasTest)
#include "parametrostelastest.moc"
