// The list screen of the supplies parameters through the built plug-in: its toolbar (Novo,
// Altera, Exclui, Filtro, Imprime, Sair), a double click on a row and the keys of its menu,
// each flow checked on the screen, in the messages it shows and in the database afterwards.
#include "telas.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

using acceptance::kDetalhe;
using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

// These strings pick out windows for m->when and Module::window, and the window column of
// commandsOfTheList_data carries them as well, so the test function branches on their values.
const QString kFiltro = QStringLiteral("F_FiltroGlobal");
const QString kPreview = QStringLiteral("QPrintPreviewDialog");
// Box texts are compared whole, with the kind of message in front of the colon. A change of a
// word, an accent or the title in the plug-in therefore fails the tests that name them.
const QString kAlterados = QStringLiteral("Confirmação: Dados alterados. Deseja gravar o registro?");
const QString kExcluir = QStringLiteral("Confirmação: Deseja excluir registro?");

// Company 4 is the demo company the user may see that has no parameters yet.
constexpr int kEmpresaSemParametros = 4;

}  // namespace

// The test functions share one loaded module and one database, and Qt Test runs them in the order
// they are declared, which matters here. The "completo" row of newRecord stores company 4,
// deleteAsksAndDeletes then needs that record and removes it, and exitClosesTheScreen must stay
// last because it closes the list that the others work on. Expected lists come from
// storedCompanies, read from the database at the moment of the check, so they follow what earlier
// functions stored.
class ListTest : public QObject {
    Q_OBJECT

private:
    // Declared before t because t is built over *m: members are destroyed in reverse order, so m
    // outlives it even if cleanupTestCase never gets to run.
    std::unique_ptr<Module> m;
    std::unique_ptr<Telas> t;

    // The list window and its parts are looked up at each use instead of being kept in a field.
    // exitClosesTheScreen depends on this, since it expects list() to turn null once the screen is
    // gone.
    static QWidget *list() { return Telas::list(); }
    static QAbstractItemView *grid() { return Telas::grid(); }
    static QWidget *button(QWidget *window, const char *name) { return Telas::button(window, name); }
    // A failing QVERIFY returns from the function it stands in, here this helper, and marks the
    // test as failed. The calling test goes on to its next line.
    static void select(int company) { QVERIFY(Telas::select(company)); }

    // The companies the list shows, top to bottom (its first column is the company code).
    static QStringList shownCompanies()
    {
        QStringList companies;
        QAbstractItemModel *model = grid()->model();
        // Rows are read from the model, so a row scrolled out of sight counts like a visible one
        // and the result keeps the order of the list.
        for (int r = 0; r < model->rowCount(); ++r) {
            companies << model->index(r, 0).data().toString();
        }
        return companies;
    }

    // The companies that have parameters and the user may see, as the list should show them.
    QStringList storedCompanies()
    {
        QStringList companies;
        // Codes are tried upwards from 1 to 9, so comparing the result with shownCompanies also
        // checks that the list is sorted by company code. A demo company with a code above 9 would
        // be missing from the expected list until this limit is raised.
        for (int company = 1; company <= 9; ++company) {
            // The permission function is asked only after the count has shown a parameter row. A
            // company with a row but an answer other than 1 is left out, as the list should leave
            // it out.
            if (stored(company, "COUNT(*)") == QLatin1String("1")
                && m->text("SELECT KORVA.PERMISSAO_EMPRESA(" + std::to_string(company) + ") FROM DUAL") == QLatin1String("1")) {
                companies << QString::number(company);
            }
        }
        return companies;
    }

    // The column may be any select expression: COUNT(*) yields "0" or "1" as text and so tells
    // whether the company has a record at all.
    QString stored(int company, const char *column) { return t->stored(company, QLatin1String(column)); }

    void detail(const std::function<void()> &open, const std::function<void(QWidget *)> &inside)
    {
        t->detail(open, inside);
        // By the time the helper returns the detail screen must be gone, so every `inside` has to
        // end by leaving or saving. A save that was refused and left the screen open is caught
        // here.
        QVERIFY(!Module::window(kDetalhe));
    }

    // What the company box of the detail screen shows, and whether it can be changed.
    static QString companyShown(QWidget *screen)
    {
        auto *combo = Module::find<QComboBox>(screen, QStringLiteral("DBLookupComboBox1"));
        // The suffix puts both facts in one string. The box of a new record is empty and enabled
        // and gives " (editável)" with its leading space, while an existing record gives just the
        // company's caption because its box is locked.
        return combo->currentText() + (combo->isEnabled() ? QStringLiteral(" (editável)") : QString());
    }

    static QWidget *page(QWidget *screen, const char *name) { return Telas::showPage(screen, QLatin1String(name)); }

    // Types into an edit and leaves it, as a user moving on to the next field.
    static void fill(QWidget *screen, const char *edit, const QString &text)
    {
        QWidget *w = Module::find(screen, QLatin1String(edit));
        // Names the edit that was not found, and stops before a null widget is typed into.
        QVERIFY2(w, edit);
        Module::type(w, text);
        // Tab takes the focus out of the edit, so whatever the screen does when a field is left
        // happens before the next step.
        Module::key(w, Qt::Key_Tab);
    }

private slots:
    // If a check fails here Qt Test skips the test functions, so none of them runs against a list
    // that was wrong from the start.
    void initTestCase()
    {
        m = std::make_unique<Module>();
        t = std::make_unique<Telas>(*m);
        m->load();
        QVERIFY(m->openList());
        QCOMPARE(lines(shownCompanies()), lines(storedCompanies()));
    }

    void cleanupTestCase()
    {
        // t goes first because it was built over *m.
        t.reset();
        m.reset();
    }

    // Runs after each data row. Boxes a test did not read are taken away here, as they would
    // otherwise turn up in the next row's takeBoxes and fail a row that did nothing wrong.
    void cleanup()
    {
        QCOMPARE(lines(m->takeSurprises()), QString());
        m->takeBoxes();
    }

    // A record opened and left without a change closes without asking to save it.
    void leavingAnUntouchedRecordAsksNothing_data()
    {
        QTest::addColumn<int>("company");
        QTest::newRow("empresa 1") << 1;
        QTest::newRow("empresa 2") << 2;
        QTest::newRow("empresa 3") << 3;
    }
    void leavingAnUntouchedRecordAsksNothing()
    {
        QFETCH(int, company);
        select(company);
        // No answer is queued, since no question is expected. One that did appear would be listed
        // by takeBoxes below.
        detail([] { Module::click(button(list(), "B_Altera")); },
               [](QWidget *screen) { Module::click(button(screen, "B_Sair")); });
        QCOMPARE(lines(m->takeBoxes()), QString());
    }

    // A double click on a row and each key of the list's menu: the window each opens, and what
    // the detail screen shows of the selected company.
    void commandsOfTheList_data()
    {
        // A key of 0 stands for the double click. What `shown` means depends on the window: the
        // text of companyShown for the detail screen, the message for a QMessageBox, and the
        // window title for the others. The print row passes a null string, which skips the
        // comparison of the title.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("shown");
        QTest::newRow("duplo clique") << 0 << 0 << kDetalhe << "( 02) KORVA INDÚSTRIA METALÚRGICA LTDA - FILIAL SÃO PAULO";
        QTest::newRow("Insert: Novo") << int(Qt::Key_Insert) << 0 << kDetalhe << " (editável)";
        QTest::newRow("Alt+Enter: Altera") << int(Qt::Key_Return) << int(Qt::AltModifier) << kDetalhe
                                           << "( 02) KORVA INDÚSTRIA METALÚRGICA LTDA - FILIAL SÃO PAULO";
        QTest::newRow("Ctrl+Delete: Exclui") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "QMessageBox" << kExcluir;
        QTest::newRow("Ctrl+F: Filtro") << int(Qt::Key_F) << int(Qt::ControlModifier) << kFiltro << "Filtro";
        QTest::newRow("Ctrl+P: Imprime") << int(Qt::Key_P) << int(Qt::ControlModifier) << kPreview << QString();
    }
    void commandsOfTheList()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, window);
        QFETCH(QString, shown);
        select(2);
        QString seen;
        if (window == kDetalhe) {
            // The action is registered before the key is sent, because the window it waits for
            // opens as a result of that key.
            m->when(kDetalhe, [&](QWidget *screen) {
                seen = companyShown(screen);
                // Leaving may or may not ask about saving, depending on whether Novo or Altera
                // opened the screen. The answer is therefore queued as optional and settleOptional
                // is called once the click has returned.
                m->answer(QStringLiteral("Não"), true);
                Module::click(button(screen, "B_Sair"));
                m->settleOptional();
            });
        } else if (window == QLatin1String("QMessageBox")) {
            m->answer(QStringLiteral("Não"));
        } else {
            m->when(window, [&](QWidget *w) {
                seen = w->windowTitle();
                static_cast<QDialog *>(w)->reject();
            });
        }
        Module::focus(grid());
        if (key == 0) {
            const QModelIndex index = grid()->currentIndex();
            // An item view takes its mouse events on the viewport, and visualRect gives
            // coordinates of that same viewport. The current index is the row that select(2)
            // clicked, so the double click lands on company 2.
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, grid()->visualRect(index).center());
        } else {
            Module::key(grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(lines(m->takeSurprises()), QString());
        if (window == QLatin1String("QMessageBox")) {
            QCOMPARE(lines(m->takeBoxes()), shown);
            // The question was answered with "Não", so the record must still be there.
            QCOMPARE(stored(2, "CODIGO_EMPRESA"), QStringLiteral("2"));
        } else if (!shown.isNull()) {
            QCOMPARE(seen, shown);
        }
        QVERIFY(!Module::window(window));
        QCOMPARE(lines(shownCompanies()), lines(storedCompanies()));
    }

    // Novo: a company without parameters, with what the save requires; each row leaves one
    // requirement out and is refused with its message, nothing stored.
    void newRecord_data()
    {
        // `omitted` names the step to leave out and must be spelled like a key of `steps` in
        // newRecord. In the last row it is null and equals no key, so all steps run, and the empty
        // refusal selects the path where the save succeeds.
        QTest::addColumn<QString>("omitted");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("sem empresa") << "empresa" << "Informação: Empresa Deve Ser Informada !";
        QTest::newRow("sem porta") << "porta" << "Informação: Porta Impressão Etiquetas Deve Ser Informado !";
        QTest::newRow("sem dias futuros") << "dias" << "Informação: Dias Futuros Estoque Deve Ser Informado !";
        QTest::newRow("sem tipos de devolução")
            << "devolucao" << "Informação: Devolução Nota Entrada Deve Ser Informado !";
        QTest::newRow("sem devolução financeira")
            << "financeira"
            << "Erro: Atenção! É obrigatório marcar ao menos uma opção para Devolução Financeira. Por favor verifique.";
        QTest::newRow("completo") << QString() << QString();
    }
    void newRecord()
    {
        QFETCH(QString, omitted);
        QFETCH(QString, refusal);
        // Each step shows the page it needs by itself, because the step before it may be the one
        // left out. For "dias", for example, the return types are still filled although nobody has
        // opened tsTipoMovimentacao before.
        const std::vector<std::pair<QString, std::function<void(QWidget *)>>> steps = {
            {QStringLiteral("empresa"),
             [](QWidget *s) {
                 QVERIFY(Module::pick(Module::find<QComboBox>(s, QStringLiteral("DBLookupComboBox1")),
                                      QStringLiteral("DISTRIBUIDORA DE ALIMENTOS")));
             }},
            {QStringLiteral("porta"),
             [](QWidget *s) { QVERIFY(Module::pick(Module::find<QComboBox>(s, QStringLiteral("DBComboBox1")), QStringLiteral("LPT2"))); }},
            {QStringLiteral("dias"),
             [](QWidget *s) {
                 page(s, "tsTipoMovimentacao");
                 fill(s, "DBEdit7", QStringLiteral("20"));
             }},
            {QStringLiteral("devolucao"),
             [](QWidget *s) {
                 page(s, "tsTipoMovimentacao");
                 // The three movement types get different codes, 8, 9 and 10, so that two fields
                 // stored in each other's columns would show up in the values checked at the end.
                 fill(s, "DBEdit10", QStringLiteral("8"));
                 fill(s, "DBEdit11", QStringLiteral("9"));
                 fill(s, "DBEdit12", QStringLiteral("10"));
             }},
            {QStringLiteral("financeira"),
             [](QWidget *s) {
                 page(s, "tsDevolucao");
                 Telas::toggle(Module::find<QAbstractButton>(s, QStringLiteral("ckUtilizaAbatimentotTitulo")));
                 fill(s, "edtTipoBaixa", QStringLiteral("2"));
             }},
        };
        const int rows = grid()->model()->rowCount();
        QString closing;
        detail([] { Module::click(button(list(), "B_Novo")); },
               [&](QWidget *screen) {
                   QCOMPARE(companyShown(screen), QStringLiteral(" (editável)"));
                   for (const auto &[name, step] : steps) {
                       if (name != omitted) {
                           step(screen);
                       }
                   }
                   if (!refusal.isEmpty()) {
                       // Queued before the click on B_Grava, since the refusal appears while that
                       // click is being handled.
                       m->answer(QStringLiteral("OK"));
                   }
                   Module::click(button(screen, "B_Grava"));
                   if (!refusal.isEmpty()) {
                       QVERIFY(screen->isVisible());
                       // takeBoxes empties what it returns. Reading the refusal here leaves the
                       // question about unsaved data alone for the second call, which fills
                       // `closing`.
                       QCOMPARE(lines(m->takeBoxes()), refusal);
                       m->answer(QStringLiteral("Não"));
                       Module::click(button(screen, "B_Sair"));
                       closing = lines(m->takeBoxes());
                   }
               });
        if (!refusal.isEmpty()) {
            // Checked out here on purpose: a check that fails inside the lambda leaves only the
            // lambda, `closing` then stays empty and this comparison fails too.
            QCOMPARE(closing, kAlterados);
            QCOMPARE(stored(kEmpresaSemParametros, "COUNT(*)"), QStringLiteral("0"));
            QCOMPARE(grid()->model()->rowCount(), rows);
            return;
        }
        QCOMPARE(lines(m->takeBoxes()), QString());
        // Most of these values were entered by the steps. DEVOLUCAO_FINANCEIRA_DEFAULT and
        // TAMANHO_MAXIMO_ANEXO were not, so for them "AB" and "5" are what the screen supplies
        // itself.
        const std::pair<const char *, const char *> values[] = {
            {"PORTA_IMPRESSAO_ETIQUETAS", "LPT2"}, {"DIAS_FUTUROS_ESTOQUE", "20"},
            {"TIPO_MOV_DEVOLUCAO_ENTRADA", "8"},   {"TIPO_MOV_CANCEL_DEVOL_ENTRADA", "9"},
            {"TIPO_MOV_CANCEL_DEVOL_SAIDA", "10"}, {"ABATIMENTO_TITULO_DEVOLUCAO", "1"},
            {"CODIGO_BAIXA_DEVOLUCAO", "2"},       {"DEVOLUCAO_FINANCEIRA_DEFAULT", "AB"},
            {"TAMANHO_MAXIMO_ANEXO", "5"},
        };
        for (const auto &[column, value] : values) {
            QCOMPARE(stored(kEmpresaSemParametros, column), QLatin1String(value));
        }
        // The list reads its rows again, in their order, and stays on the new one.
        QCOMPARE(lines(shownCompanies()), lines(storedCompanies()));
        // The current cell may lie in another column, so the company code is read from column 0 of
        // its row.
        QCOMPARE(grid()->model()->index(grid()->currentIndex().row(), 0).data().toString(),
                 QString::number(kEmpresaSemParametros));
    }

    void alterStoresTheChange()
    {
        select(2);
        detail([] { Module::click(button(list(), "B_Altera")); },
               [](QWidget *screen) {
                   fill(screen, "DBEdit1", QStringLiteral("Compras Filial SP"));
                   Module::click(button(screen, "B_Grava"));
               });
        QCOMPARE(lines(m->takeBoxes()), QString());
        // The change stays in the database for the functions that follow, which do not look at
        // this column.
        QCOMPARE(stored(2, "COMPLEMENTO_TITULO"), QStringLiteral("Compras Filial SP"));
    }

    // The filter dialog: a criterion built with the field list and an operator button, applied
    // with OK; the list shows only the matching rows. The last row clears the criterion.
    void filterShowsOnlyMatchingRows_data()
    {
        // `criterion` is the exact text the dialog builds, leading space included: a number is
        // written bare, and "Contendo" turns FILIAL into like '%FILIAL%'. An empty company list
        // stands for all stored companies.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("companies");
        QTest::newRow("empresa = 3") << "CODIGO_EMPRESA" << "=" << "3" << " \"CODIGO_EMPRESA\" = 3" << QStringList{"3"};
        QTest::newRow("razão social contendo FILIAL") << "RAZAO_SOCIAL" << "Contendo" << "FILIAL"
                                                      << " \"RAZAO_SOCIAL\" like '%FILIAL%'" << QStringList{"2"};
        QTest::newRow("empresa <= 2") << "CODIGO_EMPRESA" << "<=" << "2" << " \"CODIGO_EMPRESA\" <= 2"
                                      << QStringList{"1", "2"};
        // Limpar and OK: every row again.
        QTest::newRow("Limpar") << QString() << QString() << QString() << QString() << QStringList();
    }
    void filterShowsOnlyMatchingRows()
    {
        QFETCH(QString, field);
        QFETCH(QString, operation);
        QFETCH(QString, value);
        QFETCH(QString, criterion);
        QFETCH(QStringList, companies);
        QString built;
        m->when(kFiltro, [&](QWidget *dialog) {
            auto *memo = Module::find<QPlainTextEdit>(dialog, QStringLiteral("MemoWhere"));
            // Clearing first keeps a row from adding its criterion to the previous one. The last
            // row does nothing more than this and so gives the unfiltered list back to the tests
            // after it.
            Module::click(Module::find(dialog, QStringLiteral("SpeedButton1")));  // Limpar
            if (!field.isEmpty()) {
                auto *fields = Module::find<QListWidget>(dialog, QStringLiteral("ListFieldWhere"));
                const QList<QListWidgetItem *> items = fields->findItems(field, Qt::MatchExactly);
                QCOMPARE(items.size(), 1);
                // The click needs a position inside the viewport, and the rectangle of an item
                // further down the list would lie outside it.
                fields->scrollToItem(items.first());
                QTest::mouseClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  fields->visualItemRect(items.first()).center());
                // The operator button asks for the value in an input dialog, so the action that
                // answers it must be waiting before the button is clicked.
                m->when(QStringLiteral("QInputDialog"), [value](QWidget *input) {
                    auto *edit = input->findChild<QLineEdit *>();
                    Module::type(edit, value);
                    Module::key(edit, Qt::Key_Return);
                });
                QPushButton *op = nullptr;
                for (auto *b : dialog->findChildren<QPushButton *>()) {
                    if (b->text() == operation) {
                        op = b;
                    }
                }
                QVERIFY(op);
                Module::click(op);
            }
            // Read before OK, which closes the dialog.
            built = memo->toPlainText();
            Module::click(Module::find(dialog, QStringLiteral("B_OK")));
        });
        Module::click(button(list(), "B_Filtro"));
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(built, criterion.isNull() ? QString() : criterion);
        QCOMPARE(shownCompanies(), companies.isEmpty() ? storedCompanies() : companies);
    }

    // Imprime: the listing of the rows shown opens in a preview window, which the user closes.
    void printShowsTheListingInAPreview()
    {
        // Starts at 0, so the check for one page also fails if the preview never opened.
        int pages = 0;
        QString title;
        m->when(kPreview, [&](QWidget *w) {
            auto *preview = w->findChild<QPrintPreviewWidget *>();
            QVERIFY(preview);
            // Has the document drawn again for the preview, so that the page count is taken from a
            // finished listing.
            preview->updatePreview();
            pages = preview->pageCount();
            title = w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        });
        Module::click(button(list(), "B_Print"));
        QCOMPARE(lines(m->takeBoxes()), QString());
        QCOMPARE(pages, 1);
        QVERIFY(list()->isVisible());
    }

    // Exclui: refused by the user, refused for a company with purchasing users, confirmed.
    void deleteAsksAndDeletes_data()
    {
        // The order of the rows matters: "Não" must leave the record of company 4 in place for
        // "Sim" to delete. That record comes from the "completo" row of newRecord, so this
        // function cannot pass when run alone.
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Não") << kEmpresaSemParametros << "Não" << QStringList{kExcluir} << false;
        QTest::newRow("empresa com usuários de compras")
            << 1 << "OK"
            << QStringList{QStringLiteral("Aviso: Não foi possível excluir! O Parâmetro desta empresa possui itens!\r"
                                          "Por favor, verifique na aba compras, sub-aba Usuários.")}
            << false;
        QTest::newRow("Sim") << kEmpresaSemParametros << "Sim" << QStringList{kExcluir} << true;
    }
    void deleteAsksAndDeletes()
    {
        QFETCH(int, company);
        QFETCH(QString, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, deleted);
        select(company);
        m->answer(answer);
        Module::click(button(list(), "B_Exclui"));
        QCOMPARE(lines(m->takeBoxes()), lines(boxes));
        QCOMPARE(stored(company, "COUNT(*)"), deleted ? QStringLiteral("0") : QStringLiteral("1"));
        // The database and the list are checked separately, so a record deleted but still shown,
        // or hidden but still stored, fails.
        QCOMPARE(shownCompanies().contains(QString::number(company)), !deleted);
        QCOMPARE(lines(shownCompanies()), lines(storedCompanies()));
    }

    void exitClosesTheScreen()
    {
        Module::click(button(list(), "B_Sair"));
        QVERIFY(!list());
        QCOMPARE(lines(m->takeBoxes()), QString());
    }
};

ACCEPTANCE_MAIN(ListTest)

#include "listtest.moc"
