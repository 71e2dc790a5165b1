// The supplies-parameters screens in Spanish and English: the data module's dispatcher switches
// a live list screen and a live detail screen, the tables name only captions the screens
// really show in Portuguese, and translated radio items still store their own values.
#include "testdb.h"
#include "traducoesamostras.h"

#include <data/datamodule.h>
#include <framework/silang.h>
#include <parameters/parametros_detalhe.h>
#include <parameters/parametros_lista.h>

#include <toolkit/db/database.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uitesting.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

namespace {

using tk::LanguageDispatcher;

// The rows whose address shows no text, or a text other than the row's Portuguese. Further
// rows of one address hold the captions the screen switches to at run time (the read-only
// "&Visualiza"); the tests of those switches prove them.
QStringList desencontros(QObject *tela, const std::vector<TsiLang::Traducao> &tabela)
{
    QStringList erros;
    QSet<QString> vistos;
    for (const TsiLang::Traducao &t : tabela) {
        // The first row of an address holds the caption a freshly opened screen shows, so a table
        // must list it first. With "&Altera" and then "&Visualiza" for one button, just "&Altera"
        // is compared here.
        if (vistos.contains(t.objeto)) {
            continue;
        }
        vistos.insert(t.objeto);
        const QStringList atuais = TsiLang::legendas(tela, t.objeto);
        // An empty list would send the loop below round zero times and pass unnoticed, so an
        // address that finds nothing is reported by itself.
        if (atuais.isEmpty()) {
            erros << t.objeto + QStringLiteral(": no such caption");
        }
        for (const QString &atual : atuais) {
            if (atual != t.portugues) {
                // The three texts go to one arg() call, which fills the markers in a single pass.
                // Chained calls would also replace a "%2" that happened to stand inside a caption.
                erros << QStringLiteral("%1: shows \"%2\", the row says \"%3\"").arg(t.objeto, atual, t.portugues);
            }
        }
    }
    return erros;
}

// Finds a control by object name at any depth below the screen, and by type, so a right name with
// the wrong T also counts as missing. It stops the run with qFatal because the callers use the
// pointer at once, and QVERIFY's bare return does not fit a function that returns a value.
template<typename T = QWidget>
T *filho(QObject *tela, const char *nome)
{
    T *w = tela->findChild<T *>(QLatin1String(nome));
    if (!w) {
        qFatal("no control %s", nome);
    }
    return w;
}

QString tituloDaColuna(QAbstractItemModel *modelo, int coluna)
{
    return modelo->headerData(coluna, Qt::Horizontal).toString();
}

}  // namespace

// Each test starts from a new database, data module and list screen. Detail-screen tests go
// through abreDetalhe, which hands their script the open window and closes it afterwards.
class ParametrosTraducoesTest : public QObject {
    Q_OBJECT

private:
    // The members stand in the order init() builds them, each leaning on the ones above, so
    // implicit destruction would also run from the screen back to the database.
    std::unique_ptr<TestDb> db;
    std::unique_ptr<QTemporaryDir> pastaAplicacao;
    std::unique_ptr<TDataModule_Library> modulo;
    std::unique_ptr<tk::testing::ScriptedDialogs> dialogos;
    tk::FormPtr<TF_Parametros_Materiais> lista;

    // The dispatcher belongs to the data module, so a language chosen in one test ends with that
    // test's module. Valid only between init() and cleanup(), while the global pointer is set.
    LanguageDispatcher &idiomas() { return *DataModule_Library->siLangDispatcher_Main; }
    TF_Parametros_Materiais_Detalhe *detalhe() { return lista->F_Parametros_Materiais_Detalhe; }

    // Opens company 1 for alteration and runs `roteiro` while the detail screen is shown.
    void abreDetalhe(const std::function<void(TF_Parametros_Materiais_Detalhe &)> &roteiro)
    {
        // Alteration works on the query's current record, so the company is located before the
        // click. A failed check in this helper leaves only the helper, but the test still counts
        // as failed.
        QVERIFY(lista->Q_Parametros->locate(QStringLiteral("CODIGO_EMPRESA"), tk::Variant(1.0)));
        bool rodou = false;
        // The answer has to be registered before the click, because the click does not return
        // while the modal window is open. The flag proves that the script ran; without it a screen
        // that never opened would leave the callers' difference lists empty and look like a
        // success.
        dialogos->onModal([&](QDialog &tela) {
            QApplication::setActiveWindow(&tela);
            rodou = true;
            roteiro(*detalhe());
            // A script may leave the record changed, as the radio item test does. The edit is
            // cancelled before the window closes, so the change is not left pending in the list's
            // query.
            if (lista->Q_Parametros->isEditing()) {
                lista->Q_Parametros->cancel();
            }
            tela.reject();
        });
        // Returns once the callback has rejected the dialog, so the locals that the callback holds
        // by reference are still alive whenever it runs.
        QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
        QVERIFY(rodou);
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDb>(true);
        pastaAplicacao = std::make_unique<QTemporaryDir>();
        // The data module as the host's hand-over leaves it: the host's connection adopted.
        modulo = std::make_unique<TDataModule_Library>(nullptr, pastaAplicacao->path());
        modulo->Database1->adoptHandle(db->handle());
        // Set before the list screen is made and shown, and before any test calls idiomas(), which
        // dereferences this pointer.
        DataModule_Library = modulo.get();
        dialogos = std::make_unique<tk::testing::ScriptedDialogs>();
        lista = tk::makeForm<TF_Parametros_Materiais>();
        // Modeless, so init() returns with the screen live and its show handler already run.
        lista->showModeless();
    }

    void cleanup()
    {
        // Taken down in the reverse order of init(): the screen goes while its data module still
        // exists, the global is cleared before the module it points to is destroyed, and the
        // database goes last because the module adopted its handle.
        lista.reset();
        dialogos.reset();
        DataModule_Library = nullptr;
        modulo.reset();
        pastaAplicacao.reset();
        db.reset();
    }

    void every_row_of_the_tables_reads_the_portuguese_caption_the_screen_shows()
    {
        auto *siLangLista = lista->findChild<TsiLang *>(QStringLiteral("siLang_F_Parametros_Materiais"));
        QVERIFY(siLangLista);
        // Joining the differences and comparing them with an empty string makes a failure print
        // the whole list instead of just the first mismatch.
        QCOMPARE(desencontros(lista.get(), siLangLista->tabela()).join(QLatin1Char('\n')), QString());

        // The detail screen as a user opens it: the opening has run and derived every tab.
        QStringList erros;
        abreDetalhe([&](TF_Parametros_Materiais_Detalhe &tela) {
            // The result is carried out of the callback and compared after the window has closed,
            // since a failing QCOMPARE in here would leave just the lambda.
            erros = desencontros(&tela, tela.siLang_F_DetailGrid2->tabela());
        });
        QCOMPARE(erros.join(QLatin1Char('\n')), QString());
    }

    void the_dispatcher_recaptions_the_live_list_screen()
    {
        auto *grade = lista->DBGrid1->model();
        // The lambdas read the widgets when confere calls them, after each language change, not
        // when this list is built. B_Altera must therefore read "&Modifica", "&Edit", "&Altera"
        // and "&Edit" in turn. "Empresa" is the same in Portuguese and Spanish, so that sample can
        // show a change just in English.
        const std::vector<Amostra> amostras{
            {"title", [this] { return lista->windowTitle(); },
             {"Parâmetros do Módulo Suprimentos", "Parámetros del Módulo Suministros", "Supplies Module Parameters"}},
            {"B_Altera", [this] { return lista->B_Altera->text(); }, {"&Altera", "&Modifica", "&Edit"}},
            {"B_Sair", [this] { return lista->B_Sair->text(); }, {"&Sair", "&Salir", "E&xit"}},
            {"Exclui1", [this] { return lista->Exclui1->text(); }, {"&Exclui", "&Borra", "&Delete"}},
            {"Permisses1", [this] { return lista->Permisses1->text(); }, {"Permissões", "Permisos", "Permissions"}},
            {"grid title 0", [grade] { return tituloDaColuna(grade, 0); }, {"Empresa", "Empresa", "Company"}},
            {"grid title 1", [grade] { return tituloDaColuna(grade, 1); },
             {"Razão Social", "Razón Social", "Company Name"}},
        };
        QCOMPARE(confere(amostras, idiomas()).join(QLatin1Char('\n')), QString());
    }

    void the_list_keeps_the_language_when_its_show_handler_recaptions_the_alter_button()
    {
        // The show handler names the button after the user's rights, in Portuguese.
        idiomas().setActiveLanguage(LanguageDispatcher::English);
        // Hiding first makes the next call a real showing, so the handler runs again and writes
        // its Portuguese caption while English is active.
        lista->hide();
        lista->showModeless();
        QCOMPARE(lista->B_Altera->text(), QStringLiteral("&Edit"));

        // The user's old row is removed so that the new one, with NO_UPDATE at 1, alone decides
        // the rights. The handler then writes "&Visualiza" in place of "&Altera", and the button
        // must follow the row of that caption.
        db->exec("DELETE FROM KORVA.DIREITO_USUARIO WHERE USUARIO = USER");
        db->exec("INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (USER, 0, 1, 0)");
        lista->hide();
        lista->showModeless();
        QCOMPARE(lista->B_Altera->text(), QStringLiteral("&View"));
        idiomas().setActiveLanguage(LanguageDispatcher::Spanish);
        QCOMPARE(lista->B_Altera->text(), QStringLiteral("&Consulta"));
        idiomas().setActiveLanguage(LanguageDispatcher::Portuguese);
        // Going back to Portuguese must give the caption the handler last wrote, not the "&Altera"
        // of the address's first row.
        QCOMPARE(lista->B_Altera->text(), QStringLiteral("&Visualiza"));
    }

    void the_dispatcher_recaptions_the_live_detail_screen_across_its_tabs()
    {
        QStringList diferencas;
        abreDetalhe([&](TF_Parametros_Materiais_Detalhe &tela) {
            QTabWidget *abas = tela.PageControl1;
            auto *participantes = filho<tk::DBGrid>(&tela, "dbgParticipantes")->model();
            auto *usuarios = filho<tk::GridView>(&tela, "cxGrid1")->dataModel();
            auto *brc = filho<tk::GridView>(&tela, "grdMateriaisBRC");
            // Tabs are looked up by their page, so the samples do not depend on tab order; a page
            // missing from the tab widget gives index -1 and an empty text, which fails the
            // comparison. Samples marked "no row" expect the same text three times: captions
            // outside the table must not change.
            const std::vector<Amostra> amostras{
                {"title", [&] { return tela.windowTitle(); },
                 {"Detalhes de Parâmetros do Módulo Suprimentos", "Detalles de Parámetros del Módulo Suministros",
                  "Supplies Module Parameters - Details"}},
                {"B_Grava", [&] { return tela.B_Grava->text(); }, {"&Grava", "&Graba", "&Save"}},
                {"Adiciona1 (base row)", [&] { return tela.Adiciona1->text(); }, {"&Adiciona", "&Añade", "&Adds"}},
                {"tab Geral", [&] { return abas->tabText(abas->indexOf(tela.tsGeral)); },
                 {"Geral", "General", "General"}},
                {"tab Compras", [&] { return abas->tabText(abas->indexOf(tela.Compra)); },
                 {"Compras", "Compras", "Purchasing"}},
                {"tab DIFAL (no row)", [&] { return abas->tabText(abas->indexOf(tela.tsDifal)); },
                 {"DIFAL", "DIFAL", "DIFAL"}},
                {"inner tab Ordem Compra",
                 [&] { return tela.PageControlComprasGeral->tabText(tela.PageControlComprasGeral->indexOf(tela.tsOrdemCompra)); },
                 {"Ordem Compra", "Orden de Compra", "Purchase Order"}},
                {"Label26", [&] { return tela.Label26->text(); },
                 {"Fator Estoque Segurança", "Factor Stock de Seguridad", "Safety Stock Factor"}},
                {"DBCheckBox3", [&] { return filho<QCheckBox>(&tela, "DBCheckBox3")->text(); },
                 {"Desconto Produtos com Substituição PIS/COFINS", "Descuento Productos con Sustitución PIS/COFINS",
                  "Discount Products with PIS/COFINS Substitution"}},
                {"lblMb (no row)", [&] { return filho<QLabel>(&tela, "lblMb")->text(); }, {"Mb", "Mb", "Mb"}},
                {"gbServicoReserva", [&] { return filho<QGroupBox>(&tela, "gbServicoReserva")->title(); },
                 {"Serviço", "Servicio", "Service"}},
                {"lblIdJob", [&] { return filho<QLabel>(&tela, "lblIdJob")->text(); }, {"ID Job", "ID Job", "Job ID"}},
                {"lblIdJobReserva", [&] { return filho<QLabel>(&tela, "lblIdJobReserva")->text(); },
                 {"ID Job", "ID Job", "Job ID"}},
                {"RdG_FatorGeradorVencimento", [&] { return filho<QGroupBox>(&tela, "RdG_FatorGeradorVencimento")->title(); },
                 {"Fato Gerador Vencimento", "Hecho Generador Vencimiento", "Due Date Trigger"}},
                {"rdgPercentual item 1",
                 [&] { return filho<tk::DBRadioGroup>(&tela, "rdgPercentual")->button(1)->text(); },
                 {"Dias", "Días", "Days"}},
                {"dbgParticipantes title 2", [&] { return tituloDaColuna(participantes, 2); },
                 {"Quantidade Participantes", "Cantidad de Participantes", "Number of Participants"}},
                {"cxGrid1 title", [&] { return tituloDaColuna(usuarios, 0); }, {"Usuário", "Usuario", "User"}},
                {"grdMateriaisBRC band 2", [&] { return brc->bands().at(2).caption; },
                 {"Linha Produto", "Línea Producto", "Product Line"}},
                {"btnAlterarConfiguracoes", [&] { return filho<QToolButton>(&tela, "btnAlterarConfiguracoes")->text(); },
                 {"Alterar Configurações", "Modificar Configuración", "Change Settings"}},
            };
            // confere ends its walk in English, and the screenshot below relies on that.
            diferencas = confere(amostras, idiomas());

            // A screenshot of the screen in English, on its purchasing tab, once the layouts have
            // taken the new captions' widths.
            abas->setCurrentWidget(tela.Compra);
            // New captions only post layout requests. Delivering them here resizes the controls
            // before the grab, without a return to the event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS));
            QVERIFY(tela.grab().save(QStringLiteral(KORVA_ARTIFACTS "/parametros_detalhe_en.png")));
        });
        QCOMPARE(diferencas.join(QLatin1Char('\n')), QString());
    }

    void translated_radio_items_still_show_and_store_their_own_values()
    {
        abreDetalhe([&](TF_Parametros_Materiais_Detalhe &tela) {
            idiomas().setActiveLanguage(LanguageDispatcher::English);
            auto *grupo = filho<tk::DBRadioGroup>(&tela, "cxDBRadioGroup1");
            tk::Field *metodo = lista->Q_Parametros->fieldByName(QStringLiteral("METODO_CALC_PRAZO_ENTREGA_OC"));
            QCOMPARE(grupo->items(), (QStringList{"P.O. Issue Date", "P.O. Approval Date", "P.O. Sending Date"}));
            // Storing "A" must select item 1 and clicking item 2 must store "V", although the
            // buttons now read "P.O. Approval Date" and "P.O. Sending Date". If translation
            // touched the values, the field would receive the English caption.
            metodo->setAsString(QStringLiteral("A"));
            QCOMPARE(grupo->itemIndex(), 1);
            QTest::mouseClick(grupo->button(2), Qt::LeftButton);
            QCOMPARE(metodo->asString(), QStringLiteral("V"));
        });
    }
};

QTEST_MAIN(ParametrosTraducoesTest)
#include "parametrostraducoestest.moc"
