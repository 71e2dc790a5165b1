// The list and detail screen bases and the filter dialog, driven through real widgets over a
// fixture table: rights, title-click sort, filtering (including criteria that try to change
// data), insert / alter / view / delete, failed saves and deletes, the closing question, the
// read-only mode and the language switch of the detail base's menu items.
#include "frameworkfixture.h"

#include <framework/filtroglobal.h>
#include <framework/silang.h>

#include <toolkit/db/field.h>
#include <toolkit/i18n/i18ndispatcher.h>
#include <toolkit/ui/uitesting.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <exception>

using tk::MsgAnswer;
using tk::testing::ScriptedDialogs;

namespace {

// The text every refused filter starts with. What caused the refusal may follow it, such as the
// database's own error, so the tests match the start of the message. The bare carriage returns
// belong to the expected text.
const QString kErroFiltro = QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r");

// Brings a window shown by a modal script to the front, as the window system does for a modal
// window, so that its activation handler runs.
void ativa(QDialog &janela)
{
    // Events still waiting are delivered before returning, so the caller can check at once what
    // the activation did to the controls.
    QApplication::setActiveWindow(&janela);
    QCoreApplication::processEvents();
}

// Collects one column of the whole dataset as text, in dataset order, so comparing the result
// checks both the rows and their sorting. The walk moves the cursor and leaves it on the first
// row: a test that needs another current row must locate it after this call.
QStringList valores(tk::Query *q, const char *campo)
{
    QStringList r;
    q->first();
    while (!q->eof()) {
        r << q->fieldByName(QLatin1String(campo))->asString();
        q->next();
    }
    q->first();
    return r;
}

}  // namespace

// QtTest runs init and cleanup around each test slot, and again for each data row, so no test sees
// the table, rights or scripts of another. A test that opens a modal window registers its script
// first and clicks afterwards: the click returns only when the window has closed, so what the
// script sees must be checked inside it or carried out through captured variables.
class ScreensTest : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, which matches the order in cleanup:
    // the screen goes first, then the scripted dialogs, then the database they work on.
    std::unique_ptr<FrameworkDb> fx;
    std::unique_ptr<ScriptedDialogs> dialogs;
    tk::FormPtr<TF_Itens> tela;
    // Texts of the exceptions that reached the uncaught handler. cleanup does not look at this
    // list, so a test for which an error matters has to check it itself.
    QStringList erros;

    // Opens the list screen modeless, so that control comes back and the test can drive it. A
    // failing check in here returns from this helper alone; the calling test is marked as failed
    // but goes on.
    void abreTela()
    {
        tela = tk::makeForm<TF_Itens>();
        tela->showModeless();
        QVERIFY(tela->Q_Itens->isActive());
    }

private slots:
    void init()
    {
        fx = std::make_unique<FrameworkDb>();
        dialogs = std::make_unique<ScriptedDialogs>();
        erros.clear();
        // An exception thrown behind a button click does not come back to the test function that
        // made the click. The handler keeps its text, so a test can go on after the click and
        // compare the error.
        tk::setUncaughtHandler([this](std::exception_ptr e) { erros << tk::exceptionText(e); });
    }

    // The screen is destroyed while the scripted dialogs and the database are still there. The
    // list of unexpected dialogs has to be read before its owner goes, and the check comes last
    // because a failing QVERIFY2 returns at once and would skip the resets.
    void cleanup()
    {
        tela.reset();
        tk::setUncaughtHandler({});
        const QStringList inesperados = dialogs->unexpected();
        dialogs.reset();
        fx.reset();
        QVERIFY2(inesperados.isEmpty(), qPrintable(inesperados.join(QLatin1Char('\n'))));
    }

    // ---- list screen

    void rightsApplyToButtonsAndMenuItems_data()
    {
        // The first three columns are denials, where 1 takes the right away; the other three are
        // what the screen must then show.
        QTest::addColumn<int>("noInsert");
        QTest::addColumn<int>("noUpdate");
        QTest::addColumn<int>("noDelete");
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("altera");
        QTest::addColumn<bool>("exclui");
        QTest::newRow("all rights") << 0 << 0 << 0 << true << "&Altera" << true;
        QTest::newRow("no insert") << 1 << 0 << 0 << false << "&Altera" << true;
        // Without the right to update, the button is not switched off: it stays enabled and is
        // captioned as a view button instead.
        QTest::newRow("no update: view") << 0 << 1 << 0 << true << "&Visualiza" << true;
        QTest::newRow("no delete") << 0 << 0 << 1 << true << "&Altera" << false;
        // Exactly 1 denies a right. With 2 in all three flags every button stays on, which a test
        // for "not zero" would get wrong.
        QTest::newRow("2 is not 1") << 2 << 2 << 2 << true << "&Altera" << true;
    }

    void rightsApplyToButtonsAndMenuItems()
    {
        QFETCH(int, noInsert);
        QFETCH(int, noUpdate);
        QFETCH(int, noDelete);
        QFETCH(bool, novo);
        QFETCH(QString, altera);
        QFETCH(bool, exclui);
        // The rights are set before the screen is opened, so that it comes up with them already in
        // force.
        fx->direitos(noInsert, noUpdate, noDelete);
        abreTela();
        QCOMPARE(tela->B_Novo->isEnabled(), novo);
        QCOMPARE(tela->Novo1->isEnabled(), novo);
        QCOMPARE(tela->B_Altera->text(), altera);
        QVERIFY(tela->B_Altera->isEnabled());
        QVERIFY(tela->Altera1->isEnabled());
        QCOMPARE(tela->B_Exclui->isEnabled(), exclui);
        QCOMPARE(tela->Exclui1->isEnabled(), exclui);
        QVERIFY(tela->Filtro1->isEnabled());
        QVERIFY(tela->Imprime1->isEnabled());
    }

    void toolbarAndMenuCarryTheirCaptionsHintsAndShortcuts()
    {
        abreTela();
        const struct {
            const char *botao;
            const char *caption;
            const char *hint;
        } botoes[] = {
            {"B_Novo", "&Novo", "Cria um novo registro"},       {"B_Altera", "&Altera", "Altera o registro corrente"},
            {"B_Exclui", "&Exclui", "Exclui o registro corrente"}, {"B_Filtro", "&Filtro", "Filtra os dados"},
            {"B_Print", "&Imprime", "Imprime relatório de conferência"}, {"B_Sair", "&Sair", "Fechar a tela"},
        };
        for (const auto &b : botoes) {
            // The buttons are found by object name, so renaming one in the screen breaks this
            // lookup even when its caption stays the same.
            auto *botao = tela->findChild<QToolButton *>(QLatin1String(b.botao));
            QVERIFY2(botao, b.botao);
            QCOMPARE(botao->text(), QString::fromUtf8(b.caption));
            QCOMPARE(botao->toolTip(), QString::fromUtf8(b.hint));
        }
        QStringList menu;
        for (QAction *a : tela->PopupMenu1->actions()) {
            // Each item becomes name=text/shortcut, for example "Novo1=&Novo/Ins"; a separator has
            // neither text nor shortcut and gives "N1=/". One comparison thus fixes the order, the
            // captions and the keys. The portable form keeps the key names the same on every
            // platform.
            menu << a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char('/')
                    + a->shortcut().toString(QKeySequence::PortableText);
        }
        QCOMPARE(menu, (QStringList{"Novo1=&Novo/Ins", "Altera1=&Altera/Alt+Return", "Exclui1=&Exclui/Ctrl+Del",
                                    "N1=/", "Filtro1=&Filtro/Ctrl+F", "Imprime1=&Imprime/Ctrl+P", "N2=/",
                                    "Sair1=&Sair/Alt+F4", "N3=/", "Permisses1=Permissões/"}));
        // The base keeps printing switched off until a screen offers it.
        TF_EntryGrid2 base;
        QVERIFY(!base.B_Print->isEnabled());
    }

    void titleClickSortsAndToggles()
    {
        abreTela();
        tk::Query *q = tela->Q_Itens;
        const int nome = 1;
        // The signal is emitted directly, with the column's index and field name, instead of
        // aiming a mouse click at the grid header.
        emit tela->DBGrid1->titleClicked(nome, QStringLiteral("NOME"));
        // Sorting wraps the original statement as a subquery named X and adds two lines, the
        // marker comment and the new ORDER BY. The statement's own ORDER BY CODIGO stays inside
        // the parentheses, where it no longer decides the order of the result.
        QCOMPARE(q->sql().mid(q->sql().size() - 4),
                 (QStringList{QStringLiteral(" ORDER BY CODIGO"), QStringLiteral(") X"), QStringLiteral("/* Clausula ORDER BY */"),
                              QStringLiteral("ORDER BY \"NOME\" ASC /* ORDER ASC */")}));
        QCOMPARE(q->sql().first(), QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME, VALOR, DATA"));
        QCOMPARE(valores(q, "NOME"), (QStringList{"Alfa", "Bravo", "Charlie"}));
        QCOMPARE(tela->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"NOME\""));
        // The parameter survives the rewrite.
        QCOMPARE(q->paramByName(QStringLiteral("LIMITE")).asFloat(), 1000.0);

        emit tela->DBGrid1->titleClicked(nome, QStringLiteral("NOME"));
        QCOMPARE(q->sql().last(), QStringLiteral("ORDER BY \"NOME\" DESC /* ORDER DESC */"));
        // A single marker after two clicks shows that the second click replaced the sort lines and
        // did not add another pair.
        QCOMPARE(q->sql().count(QStringLiteral("/* Clausula ORDER BY */")), 1);
        QCOMPARE(valores(q, "NOME"), (QStringList{"Charlie", "Bravo", "Alfa"}));

        // A different column starts ascending again, although the last sort on NOME was
        // descending.
        emit tela->DBGrid1->titleClicked(2, QStringLiteral("VALOR"));
        QCOMPARE(q->sql().last(), QStringLiteral("ORDER BY \"VALOR\" ASC /* ORDER ASC */"));
        QCOMPARE(valores(q, "VALOR"), (QStringList{"10", "20", "30"}));
        QCOMPARE(tela->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"VALOR\""));
    }

    // ---- filter

    void filterOkRewritesTheListAndKeepsTheCriterion()
    {
        abreTela();
        // The dialog is driven from inside its own modal loop. The cast is unchecked, so the
        // script relies on the next modal window being the filter dialog.
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            QCOMPARE(f.windowTitle(), QStringLiteral("Filtro"));
            QCOMPARE(f.ListFieldWhere->count(), 4);
            f.MemoWhere->setPlainText(QStringLiteral("VALOR >= 20"));
            // The direction is taken when the column is added, so the box has to be ticked before
            // the add button is clicked. The entry moves from one list to the other, which keeps a
            // column from being chosen twice.
            f.ckDesc->setChecked(true);
            f.ListFieldOrder->setCurrentItem(f.ListFieldOrder->findItems(QStringLiteral("NOME"), Qt::MatchExactly).first());
            f.B_adiciona->click();
            QCOMPARE(f.ListFieldOrderSelect->item(0)->text(), QStringLiteral("NOME desc"));
            QVERIFY(f.ListFieldOrder->findItems(QStringLiteral("NOME"), Qt::MatchExactly).isEmpty());
            f.B_OK->click();
        });
        tela->B_Filtro->click();
        tk::Query *q = tela->Q_Itens;
        // The filter joins the statement into a single line, whereas a title click adds separate
        // lines for the marker and the order.
        QCOMPARE(q->sql().size(), 1);
        QVERIFY(q->sql().first().startsWith(QStringLiteral("SELECT * FROM ( SELECT CODIGO")));
        QVERIFY(q->sql().first().endsWith(
            QStringLiteral(") X where (VALOR >= 20)/* Clausula ORDER BY */ order by \"NOME\" desc")));
        // The values are 10 for Bravo, 30 for Alfa and 20 for Charlie. The criterion VALOR >= 20
        // drops Bravo, and the descending name order puts Charlie before Alfa.
        QCOMPARE(valores(q, "NOME"), (QStringList{"Charlie", "Alfa"}));
        QCOMPARE(tela->ULTIMO_CRITERIO_Filtro, QStringLiteral("VALOR >= 20"));
        // The remembered order quotes the whole list entry, direction included, while the
        // statement quotes just the column name. The next dialog starts with this one entry as
        // already chosen.
        QCOMPARE(tela->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"NOME desc\""));

        // The next dialog starts from what was chosen; a title click replaces the order.
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            QCOMPARE(f.MemoWhere->toPlainText(), QStringLiteral("VALOR >= 20"));
            QCOMPARE(f.ListFieldOrderSelect->count(), 1);
            QVERIFY(f.ListFieldOrder->findItems(QStringLiteral("NOME"), Qt::MatchExactly).isEmpty());
            f.B_Cancela->click();
        });
        tela->B_Filtro->click();
        emit tela->DBGrid1->titleClicked(0, QStringLiteral("CODIGO"));
        QCOMPARE(q->sql().last(), QStringLiteral("ORDER BY \"CODIGO\" ASC /* ORDER ASC */"));
        // The title click replaces the order but keeps the filter: the where clause ends the third
        // line from the end, followed by the marker and the new order. Codes 2 and 3 are the rows
        // with a value of 20 or more.
        QVERIFY(q->sql().at(q->sql().size() - 3).endsWith(QStringLiteral(") X where (VALOR >= 20)")));
        QCOMPARE(valores(q, "CODIGO"), (QStringList{"2", "3"}));
    }

    void filterCancelOrSameStatementChangesNothing()
    {
        abreTela();
        tk::Query *q = tela->Q_Itens;
        const QStringList antes = q->sql();
        int aberturas = 0;
        // The counter is attached after the screen has opened, so the first opening of the query
        // is not counted and each later step counts from zero.
        q->afterOpen = [&aberturas](tk::Query &) { ++aberturas; };
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            f.MemoWhere->setPlainText(QStringLiteral("CODIGO = 1"));
            f.B_Cancela->click();
        });
        tela->B_Filtro->click();
        QCOMPARE(q->sql(), antes);
        // A criterion typed and then cancelled is not remembered, and the query is not opened
        // again.
        QCOMPARE(tela->ULTIMO_CRITERIO_Filtro, QString());
        QCOMPARE(aberturas, 0);

        dialogs->onModal([](QDialog &d) {
            static_cast<TF_FiltroGlobal &>(d).MemoWhere->setPlainText(QStringLiteral("CODIGO = 1"));
            static_cast<TF_FiltroGlobal &>(d).B_OK->click();
        });
        tela->B_Filtro->click();
        QCOMPARE(aberturas, 1);
        const QStringList filtrado = q->sql();
        // The same criterion in other letters builds the same statement apart from case.
        dialogs->onModal([](QDialog &d) {
            static_cast<TF_FiltroGlobal &>(d).MemoWhere->setPlainText(QStringLiteral("codigo = 1"));
            static_cast<TF_FiltroGlobal &>(d).B_OK->click();
        });
        tela->B_Filtro->click();
        QCOMPARE(aberturas, 1);
        // The second OK finds nothing new to apply: the query is not reopened, and both the
        // statement and the remembered criterion keep their first spelling, in capitals.
        QCOMPARE(q->sql(), filtrado);
        QCOMPARE(tela->ULTIMO_CRITERIO_Filtro, QStringLiteral("CODIGO = 1"));
    }

    void failingCriterionKeepsTheDialogOpen()
    {
        abreTela();
        const QStringList antes = tela->Q_Itens->sql();
        // The dialog is gone by the time the click on the filter button returns, so its state
        // after the error is noted here while the script is still running.
        bool abertoDepoisDoErro = false;
        dialogs->onModal([&](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            f.MemoWhere->setPlainText(QStringLiteral("NAO_EXISTE = 1"));
            f.B_OK->click();
            abertoDepoisDoErro = f.isVisible();
            f.B_Cancela->click();
        });
        tela->B_Filtro->click();
        QVERIFY(abertoDepoisDoErro);
        QCOMPARE(dialogs->messages().size(), 1);
        // ORA-00904 is Oracle's error for an unknown column name; it follows the fixed text
        // directly.
        QVERIFY(dialogs->messages().first().text.startsWith(kErroFiltro + QStringLiteral("ORA-00904")));
        QCOMPARE(dialogs->messages().first().type, tk::MsgType::Error);
        QCOMPARE(tela->Q_Itens->sql(), antes);
        // The dialog deals with the error itself and shows a message, so nothing reaches the
        // uncaught handler.
        QVERIFY(erros.isEmpty());
    }

    void criterionThatWouldChangeDataIsRefused_data()
    {
        QTest::addColumn<QString>("criterio");
        QTest::newRow("second statement") << "1=1; DELETE FROM KORVA_MAT.FW_ITEM";
        // The comment separates the condition from the semicolon, so looking at the text right
        // after the condition is not enough to notice the second statement.
        QTest::newRow("second statement after a comment") << "1=1 /* x */; DELETE FROM KORVA_MAT.FW_ITEM";
        // Here the DELETE sits inside nested parentheses and there is no semicolon to look for.
        QTest::newRow("data-changing subquery")
            << "CODIGO IN (SELECT 1 FROM DUAL WHERE 0 < (DELETE FROM KORVA_MAT.FW_ITEM))";
        QTest::newRow("anonymous block") << "1=1 BEGIN DELETE FROM KORVA_MAT.FW_ITEM; END";
        // This one contains no statement keyword at all, just the name of a packaged routine used
        // as a value.
        QTest::newRow("job routine") << "1 = KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO";
        // Reading NEXTVAL advances the sequence, so even a plain query that contains it changes
        // the database.
        QTest::newRow("sequence") << "CODIGO < KORVA_MAT.SQ_X.NEXTVAL";
        // The filter puts the criterion in parentheses. With the quote left open, the closing
        // parenthesis would become part of the literal and the statement would no longer end where
        // it should.
        QTest::newRow("literal left open") << "NOME = 'x) or (1=1";
    }

    void criterionThatWouldChangeDataIsRefused()
    {
        QFETCH(QString, criterio);
        abreTela();
        const QStringList antes = tela->Q_Itens->sql();
        dialogs->onModal([&](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            f.MemoWhere->setPlainText(criterio);
            f.B_OK->click();
            QVERIFY(f.isVisible());
            f.B_Cancela->click();
        });
        tela->B_Filtro->click();
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().text.startsWith(kErroFiltro), qPrintable(dialogs->messages().first().text));
        // The rows are read through the fixture and not through the screen's query, so this shows
        // what the table holds, in the form code:name.
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie"));
        QCOMPARE(tela->Q_Itens->sql(), antes);
        QVERIFY(!fx->database.inTransaction());

        // Applied without the dialog, the same condition ends silently after the message.
        dialogs->clear();
        // The false result shows that the call did not run to its end. The statement stays as it
        // was and the condition is not remembered as the extra one.
        QVERIFY(!tk::guard([&] { tela->AplicaFiltro(criterio); }));
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie"));
        QCOMPARE(tela->Q_Itens->sql(), antes);
        QCOMPARE(tela->ULTIMA_CONDICAO_EXTRA, QString());
    }

    void filterCheckIsRolledBack()
    {
        // The check never keeps anything it might have done: it runs in its own transaction.
        abreTela();
        dialogs->onModal([](QDialog &d) {
            static_cast<TF_FiltroGlobal &>(d).MemoWhere->setPlainText(QStringLiteral("CODIGO > 1"));
            static_cast<TF_FiltroGlobal &>(d).B_OK->click();
        });
        tela->B_Filtro->click();
        QVERIFY(!fx->database.inTransaction());
        QCOMPARE(valores(tela->Q_Itens, "CODIGO"), (QStringList{"2", "3"}));
    }

    void aplicaFiltroAddsTheExtraCondition()
    {
        abreTela();
        tela->AplicaFiltro(QStringLiteral("VALOR < 25"));
        // VALOR < 25 keeps code 1 with 10 and code 3 with 20; code 2 has 30 and drops out.
        QCOMPARE(valores(tela->Q_Itens, "CODIGO"), (QStringList{"1", "3"}));
        QCOMPARE(tela->ULTIMA_CONDICAO_EXTRA, QStringLiteral("VALOR < 25"));
        // The dialog then combines it with the criterion.
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            QCOMPARE(f.CONDICAO_EXTRA, QStringLiteral("VALOR < 25"));
            f.MemoWhere->setPlainText(QStringLiteral("CODIGO > 1"));
            f.B_OK->click();
        });
        tela->B_Filtro->click();
        // The extra condition and the criterion each get their own parentheses, so an OR inside
        // one of them cannot loosen the other. Of codes 1 and 3, which pass the first part, CODIGO
        // > 1 leaves 3.
        QVERIFY(tela->Q_Itens->sql().first().contains(QStringLiteral("where (VALOR < 25) AND (CODIGO > 1)")));
        QCOMPARE(valores(tela->Q_Itens, "CODIGO"), (QStringList{"3"}));
    }

    void operatorButtonsFormatValuesByType_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("botao");
        // The answers are queued in the order in which the boxes will ask. An empty text in the
        // message column means that no message may appear.
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<QString>("mensagem");
        // Captions of the input boxes, in the order they were asked.
        QTest::addColumn<QStringList>("perguntas");
        const QString dataInvalida = QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
        // The apostrophe is doubled, as an SQL literal needs: O'Hara becomes 'O''Hara'. The
        // leading blank keeps the new condition apart from whatever is already in the criterion.
        QTest::newRow("text equal") << "NOME" << "=" << QStringList{"O'Hara"} << " \"NOME\" = 'O''Hara'" << ""
                                    << QStringList{"Valor igual a"};
        QTest::newRow("number greater") << "VALOR" << ">" << QStringList{"15"} << " \"VALOR\" > 15" << ""
                                        << QStringList{"Maior que"};
        // The date is read day first and padded to two digits, so 5/2/2026 becomes 05/02/2026
        // before it goes into TO_DATE.
        QTest::newRow("date") << "DATA" << "<=" << QStringList{"5/2/2026"}
                              << " \"DATA\" <= TO_DATE('05/02/2026','DD-MM-YYYY')" << ""
                              << QStringList{"Menor ou igual a"};
        // February has no 31st day, so a value of the right shape is still refused, and nothing is
        // appended to the criterion.
        QTest::newRow("bad date") << "DATA" << "=" << QStringList{"31/02/2026"} << "" << dataInvalida
                                  << QStringList{"Valor igual a"};
        QTest::newRow("empty value") << "NOME" << "<>" << QStringList{""} << "" << "" << QStringList{"Diferente de"};
        // The value is asked before the column is checked.
        QTest::newRow("no column") << "" << "=" << QStringList{"x"} << "" << "Selecione um campo disponível!"
                                   << QStringList{"Valor igual a"};
        // The blanks around the answer are removed before the wildcard is added, so " Br " gives
        // 'Br%' and not ' Br %'.
        QTest::newRow("starts with") << "NOME" << "Iniciado por" << QStringList{" Br "} << " \"NOME\" like 'Br%'" << ""
                                     << QStringList{"Iniciado por"};
        QTest::newRow("contains") << "NOME" << "Contendo" << QStringList{"r"} << " \"NOME\" like '%r%'" << ""
                                  << QStringList{"Contendo"};
        QTest::newRow("ends with") << "NOME" << "Finalizado por" << QStringList{"o"} << " \"NOME\" like '%o'" << ""
                                   << QStringList{"Finalizado por"};
        // Only an empty answer appends nothing; blanks trim down to the bare wildcard.
        QTest::newRow("pattern of blanks") << "NOME" << "Contendo" << QStringList{"  "} << " \"NOME\" like '%%'" << ""
                                           << QStringList{"Contendo"};
        QTest::newRow("pattern, empty answer") << "NOME" << "Iniciado por" << QStringList{""} << "" << ""
                                               << QStringList{"Iniciado por"};
        QTest::newRow("period of dates") << "DATA" << "Período" << QStringList{"01/01/2026", "28/02/2026"}
                                         << " \"DATA\" BETWEEN TO_DATE('01/01/2026','DD-MM-YYYY') AND "
                                            "TO_DATE('28/02/2026','DD-MM-YYYY')"
                                         << "" << QStringList{"Valor Inicial", "Valor Final"};
        // Both boxes are answered before the first date is judged.
        QTest::newRow("period, bad first date") << "DATA" << "Período" << QStringList{"99/99/2026", "01/01/2026"}
                                                << "" << dataInvalida << QStringList{"Valor Inicial", "Valor Final"};
        // For a period the column is checked first: no box is opened, whereas the single
        // comparisons ask for the value before they complain about the column.
        QTest::newRow("period, no column") << "" << "Período" << QStringList{} << ""
                                           << "Selecione um campo disponível!" << QStringList{};
        // Connectives and parentheses need neither a column nor a value. They are appended with a
        // blank on both sides, so they cannot run into the conditions next to them.
        QTest::newRow("and") << "" << "E" << QStringList{} << " AND " << "" << QStringList{};
        QTest::newRow("parenthesis") << "" << "(" << QStringList{} << " ( " << "" << QStringList{};
    }

    void operatorButtonsFormatValuesByType()
    {
        QFETCH(QString, campo);
        QFETCH(QString, botao);
        QFETCH(QStringList, entradas);
        QFETCH(QString, criterio);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, perguntas);
        abreTela();
        // The answers have to be queued before the filter dialog opens, because the input boxes
        // appear while its script is still inside the operator click.
        for (const QString &e : entradas) {
            dialogs->answerInput(e);
        }
        dialogs->onModal([&](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            if (!campo.isEmpty()) {
                f.ListFieldWhere->setCurrentItem(f.ListFieldWhere->findItems(campo, Qt::MatchExactly).first());
            }
            f.botaoOperador(botao)->click();
            QCOMPARE(f.MemoWhere->toPlainText(), criterio);
            f.B_Cancela->click();
        });
        tela->B_Filtro->click();
        QCOMPARE(dialogs->messageTexts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QStringList perguntado;
        for (const auto &entrada : dialogs->inputs()) {
            // The question is carried by the caption alone; the prompt and the preset value of
            // each box stay empty.
            QCOMPARE(entrada.prompt, QString());
            QCOMPARE(entrada.defaultValue, QString());
            perguntado << entrada.caption;
        }
        QCOMPARE(perguntado, perguntas);
    }

    void patternWithoutColumnIsAnError()
    {
        abreTela();
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            f.botaoOperador(QStringLiteral("Contendo"))->click();
            QCOMPARE(f.MemoWhere->toPlainText(), QString());
            f.B_Cancela->click();
        });
        tela->B_Filtro->click();
        // The pattern buttons treat a missing column differently from the comparisons: the error
        // goes to the uncaught handler, with its own text, and not to a message box.
        QCOMPARE(erros, QStringList{QStringLiteral("Nenhum campo foi selecionado !")});
    }

    void restoreAndClearTheCriterion()
    {
        abreTela();
        // The remembered criterion is set directly, as if an earlier filter had been accepted, so
        // that the restore button has something to bring back.
        tela->ULTIMO_CRITERIO_Filtro = QStringLiteral("CODIGO = 2");
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_FiltroGlobal &>(d);
            f.MemoWhere->setPlainText(QStringLiteral("CODIGO = 3 AND"));
            // Restoring replaces the whole text, including the unfinished condition just typed; it
            // does not append to it.
            f.SpeedButton2->click();
            QCOMPARE(f.MemoWhere->toPlainText(), QStringLiteral("CODIGO = 2"));
            f.SpeedButton1->click();
            QCOMPARE(f.MemoWhere->toPlainText(), QString());
            // Removing a descending entry puts the bare name back.
            f.ListFieldOrder->setCurrentRow(0);
            f.ckDesc->setChecked(true);
            // The name is read before the click, because adding the column takes it out of the
            // list. Once removed from the selection it must be back exactly as here, without the "
            // desc" it carried there.
            const QString nome = f.ListFieldOrder->currentItem()->text();
            f.B_adiciona->click();
            f.ListFieldOrderSelect->setCurrentRow(0);
            f.B_Remove->click();
            QCOMPARE(f.ListFieldOrderSelect->count(), 0);
            QCOMPARE(f.ListFieldOrder->findItems(nome, Qt::MatchExactly).size(), 1);
            f.B_Cancela->click();
        });
        tela->B_Filtro->click();
    }

    void atualizaValueFieldsRereadsTheCurrentRow()
    {
        abreTela();
        tk::Query *q = tela->Q_Itens;
        QVERIFY(q->locate(QStringLiteral("CODIGO"), tk::Variant(2.0)));
        // The change goes straight to the table, so the dataset still holds the old name and value
        // until the row is read again.
        fx->db.exec("UPDATE KORVA_MAT.FW_ITEM SET NOME = 'Alfa Nova', VALOR = 31 WHERE CODIGO = 2");
        // The update statement is noted because rereading a row must leave it exactly as it was;
        // later saves depend on it.
        const QStringList modifica = tela->Upd_Itens->modifySql();
        tela->AtualizaValueFields(QStringLiteral("CODIGO"));
        QCOMPARE(q->fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Alfa Nova"));
        QCOMPARE(q->fieldByName(QStringLiteral("VALOR"))->asFloat(), 31.0);
        // Values fetched again are not edits by the user. If they counted as pending updates, they
        // would be written back with the next save.
        QVERIFY(!q->updatesPending());
        QCOMPARE(tela->Upd_Itens->modifySql(), modifica);

        fx->db.exec("DELETE FROM KORVA_MAT.FW_ITEM WHERE CODIGO = 2");
        tela->AtualizaValueFields(QStringLiteral("CODIGO"));
        // When the row has gone from the table, the fields keep the values last read, and the
        // update statement is again left as it was.
        QCOMPARE(q->fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Alfa Nova"));
        QCOMPARE(tela->Upd_Itens->modifySql(), modifica);
    }

    // ---- detail screen

    void insertThroughTheDetailScreen()
    {
        abreTela();
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_ItensDetalhe &>(d);
            QCOMPARE(f.MainTable->state(), tk::DataSetState::Insert);
            // The screen opens with the focus on the second edit. keyClicks sends the keys
            // straight to the widget it is given, so the script can still fill in the first one.
            QCOMPARE(f.focusWidget(), f.DBEdit2);
            QTest::keyClicks(f.DBEdit1, QStringLiteral("7"));
            QTest::keyClicks(f.DBEdit2, QStringLiteral("Delta"));
            QTest::keyClicks(f.DBEdit3, QStringLiteral("5"));
            f.B_Grava->click();
        });
        tela->B_Novo->click();
        QVERIFY(erros.isEmpty());
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie,7:Delta"));
        QCOMPARE(tela->Q_Itens->state(), tk::DataSetState::Browse);
        QVERIFY(!tela->Q_Itens->updatesPending());
        QVERIFY(dialogs->messages().isEmpty());
    }

    void novoSavesAndStartsAnotherRecord()
    {
        abreTela();
        int mostradoAntes = 0;
        dialogs->onModal([&](QDialog &d) {
            auto &f = static_cast<TF_ItensDetalhe &>(d);
            // The counter is read before the click, so the check below measures what starting
            // another record adds, whatever the opening itself has counted.
            mostradoAntes = f.mostrado;
            QTest::keyClicks(f.DBEdit1, QStringLiteral("8"));
            QTest::keyClicks(f.DBEdit2, QStringLiteral("Eco"));
            f.B_Novo->click();
            QCOMPARE(f.MainTable->state(), tk::DataSetState::Insert);
            QCOMPARE(f.mostrado, mostradoAntes + 1);
            // The new record is still empty, so leaving the screen drops it without a question.
            // The table gains code 8 alone and the list is back in Browse.
            f.B_Sair->click();
        });
        tela->B_Novo->click();
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie,8:Eco"));
        QCOMPARE(tela->Q_Itens->state(), tk::DataSetState::Browse);
    }

    void alterThroughTheDetailScreen()
    {
        abreTela();
        // The detail screen edits the list's current row, so the choice of the row here decides
        // which record the menu item opens.
        QVERIFY(tela->Q_Itens->locate(QStringLiteral("CODIGO"), tk::Variant(3.0)));
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_ItensDetalhe &>(d);
            QCOMPARE(f.MainTable->state(), tk::DataSetState::Edit);
            f.DBEdit2->selectAll();
            QTest::keyClicks(f.DBEdit2, QStringLiteral("Charlie 2"));
            // Ctrl+S: the menu item clicks the save button.
            f.Grava1->trigger();
        });
        tela->Altera1->trigger();
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie 2"));
        QVERIFY(dialogs->messages().isEmpty());
    }

    void failedSaveRollsBackAndStaysInEdit()
    {
        abreTela();
        QVERIFY(tela->Q_Itens->locate(QStringLiteral("CODIGO"), tk::Variant(1.0)));
        // The row is written, then the hook inside the transaction fails: nothing may remain.
        tela->detalhe->OnCommit = [this](bool) {
            fx->db.exec("INSERT INTO KORVA_MAT.FW_ITEM (CODIGO, NOME) VALUES (1, 'duplicado')");
        };
        bool aberto = false;
        dialogs->onModal([&](QDialog &d) {
            auto &f = static_cast<TF_ItensDetalhe &>(d);
            f.DBEdit2->selectAll();
            QTest::keyClicks(f.DBEdit2, QStringLiteral("Bravo 2"));
            f.B_Grava->click();
            aberto = f.isVisible();
            // The transaction is undone but the typed text is not: the record stays in Edit with
            // "Bravo 2", so the user can correct it or try again.
            QCOMPARE(f.MainTable->state(), tk::DataSetState::Edit);
            QCOMPARE(f.MainTable->fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Bravo 2"));
            // The failing hook is replaced before leaving, so that nothing the closing does can
            // run into the same error again.
            f.OnCommit = [](bool) {};
            f.B_Sair->click();
        });
        // The question comes up while the detail screen is still open, so its answer has to be
        // waiting before the click that opens the screen.
        dialogs->answer(MsgAnswer::No);
        tela->B_Altera->click();
        QVERIFY(aberto);
        QCOMPARE(erros.size(), 1);
        QVERIFY2(erros.first().contains(QStringLiteral("ORA-00001")), qPrintable(erros.first()));
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie"));
        QVERIFY(!fx->database.inTransaction());
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
        // Answering No discards the edit in the list as well: the row shows the stored name again
        // and nothing is left pending.
        QCOMPARE(tela->Q_Itens->fieldByName(QStringLiteral("NOME"))->asString(), QStringLiteral("Bravo"));
        QVERIFY(!tela->Q_Itens->updatesPending());
    }

    void deleteAsksFirst()
    {
        abreTela();
        QVERIFY(tela->Q_Itens->locate(QStringLiteral("CODIGO"), tk::Variant(2.0)));
        dialogs->answer(MsgAnswer::No);
        tela->B_Exclui->click();
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie"));
        bool confirmouExclusao = false;
        // The hook's argument tells a delete from a save. It is attached after the refused
        // attempt, so the flag can come only from the confirmed one.
        tela->detalhe->OnCommit = [&](bool exclusao) { confirmouExclusao = exclusao; };
        dialogs->answer(MsgAnswer::Yes);
        tela->Exclui1->trigger();
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,3:Charlie"));
        QVERIFY(confirmouExclusao);
        QCOMPARE(dialogs->messageTexts(),
                 (QStringList{QStringLiteral("Deseja excluir registro?"), QStringLiteral("Deseja excluir registro?")}));
        QCOMPARE(dialogs->messages().first().buttons, tk::MsgButtons::YesNo);
        QCOMPARE(valores(tela->Q_Itens, "CODIGO"), (QStringList{"1", "3"}));
        // The delete runs the detail screen's commit hook, but the screen itself is not left
        // showing.
        QVERIFY(!tela->detalhe->isVisible());
    }

    void failedDeleteBringsTheRowBack()
    {
        abreTela();
        QVERIFY(tela->Q_Itens->locate(QStringLiteral("CODIGO"), tk::Variant(2.0)));
        // The fixture makes the DELETE fail as a row still referenced by others would, with
        // ORA-02292, so no second table is needed.
        fx->db.session().setFault("DELETE FROM KORVA_MAT.FW_ITEM", 2292, "ORA-02292: integrity constraint violated", 1);
        dialogs->answer(MsgAnswer::Yes);
        tela->B_Exclui->click();
        QCOMPARE(erros.size(), 1);
        QVERIFY(erros.first().contains(QStringLiteral("ORA-02292")));
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie"));
        // The row had to leave the dataset for the delete to be sent. After the failure it is back
        // in its place, so the list and the table agree again.
        QCOMPARE(valores(tela->Q_Itens, "CODIGO"), (QStringList{"1", "2", "3"}));
        QVERIFY(!tela->Q_Itens->updatesPending());
        QVERIFY(!fx->database.inTransaction());
    }

    void closingQuestion_data()
    {
        // The answer travels through the data table as an int and is turned back into the enum
        // when it is queued.
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("fechou");
        QTest::addColumn<QString>("banco");
        QTest::newRow("yes saves") << int(MsgAnswer::Yes) << true << "1:Bravo,2:Novo nome,3:Charlie";
        QTest::newRow("no discards") << int(MsgAnswer::No) << true << "1:Bravo,2:Alfa,3:Charlie";
        QTest::newRow("cancel stays") << int(MsgAnswer::Cancel) << false << "1:Bravo,2:Alfa,3:Charlie";
    }

    void closingQuestion()
    {
        QFETCH(int, resposta);
        QFETCH(bool, fechou);
        QFETCH(QString, banco);
        abreTela();
        QVERIFY(tela->Q_Itens->locate(QStringLiteral("CODIGO"), tk::Variant(2.0)));
        bool visivel = true;
        dialogs->answer(MsgAnswer(resposta));
        dialogs->onModal([&](QDialog &d) {
            auto &f = static_cast<TF_ItensDetalhe &>(d);
            f.DBEdit2->selectAll();
            QTest::keyClicks(f.DBEdit2, QStringLiteral("Novo nome"));
            f.close();
            visivel = f.isVisible();
            // After Cancel the screen is still open, and the click that opened it returns only
            // once it has closed. The script therefore closes it again and answers No, which is
            // why that row also expects the old name in the table.
            if (visivel) {
                dialogs->answer(MsgAnswer::No);
                f.close();
            }
        });
        tela->B_Altera->click();
        QCOMPARE(!visivel, fechou);
        QCOMPARE(dialogs->messages().first().text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        // Closing offers a third button, Cancel, to go back to the screen; the delete question has
        // just Yes and No.
        QCOMPARE(dialogs->messages().first().buttons, tk::MsgButtons::YesNoCancel);
        QCOMPARE(fx->nomes(), banco);
        QCOMPARE(tela->Q_Itens->state(), tk::DataSetState::Browse);
    }

    void closingAfterSaveOrWithoutChangesAsksNothing()
    {
        abreTela();
        // First opening: nothing is typed, so leaving has nothing to ask about. In the second one
        // the change is saved before the screen closes.
        dialogs->onModal([](QDialog &d) { static_cast<TF_ItensDetalhe &>(d).B_Sair->click(); });
        tela->B_Altera->click();
        dialogs->onModal([](QDialog &d) {
            auto &f = static_cast<TF_ItensDetalhe &>(d);
            QTest::keyClicks(f.DBEdit3, QStringLiteral("9"));
            f.B_Grava->click();
        });
        tela->B_Altera->click();
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(erros.isEmpty());
    }

    void readOnlyModeSwitchesWritersOffWhileTheScreenIsOpen()
    {
        fx->direitos(0, 1, 0);
        abreTela();
        QCOMPARE(tela->B_Altera->text(), QStringLiteral("&Visualiza"));
        TF_ItensDetalhe *d = tela->detalhe;
        // The grid is made writable and the menu item enabled beforehand; otherwise finding them
        // off later would not show that the read-only mode did it.
        d->DBGrid2->setReadOnly(false);
        d->Adiciona1->setEnabled(true);
        // Writers of any kind, as a tab adds them: a plain "+" and a check box.
        auto *mais = new QToolButton(d);
        mais->setText(QStringLiteral("+"));
        d->clientLayout()->addWidget(mais);
        auto *opcao = new QCheckBox(QStringLiteral("Opção"), d);
        d->clientLayout()->addWidget(opcao);
        // The button starts switched off by the screen's own code, while the check box starts
        // enabled. The two cover both cases of what has to be put back afterwards.
        mais->setEnabled(false);
        dialogs->onModal([&](QDialog &janela) {
            // The window is activated first because its activation handler has to run before the
            // state of the controls can be judged.
            ativa(janela);
            QVERIFY(!d->B_Novo->isEnabled());
            QVERIFY(!d->B_Grava->isEnabled());
            QVERIFY(d->B_Sair->isEnabled());
            QVERIFY(!d->Novo1->isEnabled());
            QVERIFY(!d->Grava1->isEnabled());
            QVERIFY(!d->Adiciona1->isEnabled());
            QVERIFY(!d->Exclui1->isEnabled());
            QVERIFY(d->Sair1->isEnabled());
            QVERIFY(d->DBGrid2->isReadOnly());
            // The show hook is empty while the screen is read-only; the insert further down finds
            // it in place again.
            QVERIFY(!d->OnShow);
            QVERIFY(d->DBEdit2->isReadOnly());
            QVERIFY(!opcao->isEnabled());
            // The screen's own code turning its "+" on meanwhile (a tab being entered) does not
            // make it a writer; the wish is kept for when the mode ends.
            mais->setEnabled(true);
            QVERIFY(!mais->isEnabled());
            // A change to the read-only flag is held back in the same way as one to the enabled
            // flag: it shows no effect now and counts once the screen is closed.
            d->DBEdit3->setReadOnly(false);
            QVERIFY(d->DBEdit3->isReadOnly());
            // Typing does nothing, and closing asks nothing.
            QTest::keyClicks(d->DBEdit2, QStringLiteral("x"));
            d->close();
        });
        tela->B_Altera->click();
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(fx->nomes(), QStringLiteral("1:Bravo,2:Alfa,3:Charlie"));
        QCOMPARE(tela->Q_Itens->state(), tk::DataSetState::Browse);
        // Closed, the screen's controls are as its code last wanted them.
        QVERIFY(mais->isEnabled());
        QVERIFY(opcao->isEnabled());
        QVERIFY(!d->DBEdit2->isReadOnly());
        QVERIFY(!d->DBEdit3->isReadOnly());
        QVERIFY(!d->DBGrid2->isReadOnly());
        QVERIFY(d->Adiciona1->isEnabled());
        QVERIFY(d->B_Grava->isEnabled());
        // A second read-only opening switches off the same controls again.
        dialogs->onModal([&](QDialog &janela) {
            ativa(janela);
            QVERIFY(!d->B_Grava->isEnabled());
            d->close();
        });
        tela->B_Altera->click();

        // With the right to update given back, the insert must find all writers on again, even
        // though the same screen object has been through two read-only openings.
        fx->direitos(0, 0, 0);
        dialogs->onModal([&](QDialog &) {
            QVERIFY(d->B_Novo->isEnabled());
            QVERIFY(d->B_Grava->isEnabled());
            QVERIFY(d->Novo1->isEnabled());
            QVERIFY(d->Grava1->isEnabled());
            QVERIFY(d->Adiciona1->isEnabled());
            QVERIFY(!d->DBGrid2->isReadOnly());
            QVERIFY(d->OnShow);
            d->B_Sair->click();
        });
        tela->B_Novo->click();
        // No remembered control states may be left over once the mode has ended; a leftover could
        // be put back over a later change.
        QCOMPARE(d->savedObjectsCount(), 0);
    }

    void viewModeSwitchesSavingOffAndBackOn()
    {
        abreTela();
        TF_ItensDetalhe *d = tela->detalhe;
        // Save is switched off on purpose, so that restoring each control's own state can be told
        // apart from simply switching everything on.
        d->B_Grava->setEnabled(false);
        dialogs->onModal([&](QDialog &) {
            QVERIFY(!d->B_Grava->isEnabled());
            QVERIFY(!d->B_Novo->isEnabled());
            QVERIFY(!d->Grava1->isEnabled());
            QVERIFY(!d->Novo1->isEnabled());
            // Viewing does not put the dataset into Edit, so there is no change to ask about on
            // leaving.
            QCOMPARE(d->MainTable->state(), tk::DataSetState::Browse);
            d->B_Sair->click();
        });
        // The call opens the screen modally and returns after the script has closed it, so the
        // checks below see the restored state.
        d->ConsultaRegistro(tela->Q_Itens);
        // Each control back exactly as it was: Grava was off before the viewing.
        QVERIFY(!d->B_Grava->isEnabled());
        QVERIFY(d->B_Novo->isEnabled());
        QVERIFY(d->Grava1->isEnabled());
        QVERIFY(d->Novo1->isEnabled());
        d->B_Grava->setEnabled(true);
    }

    void exitHandlerRunsBeforeSaving()
    {
        abreTela();
        TF_ItensDetalhe *d = tela->detalhe;
        int chamadas = 0;
        d->RegistraOnExit(d->DBEdit2, [&] {
            ++chamadas;
            if (d->MainTable->fieldByName(QStringLiteral("NOME"))->asString() == QLatin1String("recusado")) {
                // The handler refuses the value by aborting, which stops the save that called it:
                // the screen stays open and the focus remains on the refused edit.
                tk::abort();
            }
        });
        QVERIFY(tela->Q_Itens->locate(QStringLiteral("CODIGO"), tk::Variant(1.0)));
        dialogs->onModal([&](QDialog &janela) {
            ativa(janela);
            d->DBEdit2->setFocus();
            d->DBEdit2->selectAll();
            QTest::keyClicks(d->DBEdit2, QStringLiteral("recusado"));
            // Activating the window and moving the focus may already have run the handler, so the
            // count starts again right before the save.
            chamadas = 0;
            // A click made from code does not move the focus, so the edit is not left by itself.
            // The single call comes from the save, which runs the handler of the focused edit
            // before writing.
            d->B_Grava->click();
            QCOMPARE(chamadas, 1);
            QVERIFY(d->isVisible());
            QCOMPARE(d->focusWidget(), d->DBEdit2);
            d->DBEdit2->selectAll();
            QTest::keyClicks(d->DBEdit2, QStringLiteral("aceito"));
            chamadas = 0;
            d->B_Grava->click();
        });
        tela->B_Altera->click();
        // Run by the save; hiding the screen afterwards leaves the edit once more.
        QVERIFY(chamadas >= 1);
        QCOMPARE(fx->nomes(), QStringLiteral("1:aceito,2:Alfa,3:Charlie"));
    }

    void languageSwitchRecaptionsTheMenuItems()
    {
        abreTela();
        TF_ItensDetalhe *d = tela->detalhe;
        // The test uses a dispatcher of its own and attaches it to the detail screen's language
        // component, so the switch does not depend on a language set elsewhere.
        tk::LanguageDispatcher idiomas;
        d->siLang_F_DetailGrid2->setDispatcher(&idiomas);
        // The captions are read afresh on each call, so every comparison sees the texts after the
        // latest switch.
        auto captions = [d] {
            return QStringList{d->Adiciona1->text(), d->Exclui1->text(), d->Novo1->text(), d->Sair1->text(),
                               d->Grava1->text(), d->Modifica1->text()};
        };
        idiomas.setActiveLanguage(tk::LanguageDispatcher::Spanish);
        // Save and modify keep the same caption in all three languages; the other four change.
        // Going back to Portuguese at the end shows that the first captions can be restored.
        QCOMPARE(captions(), (QStringList{"&Añade", "&Borra", "&Nuevo", "&Salir", "&Grava", "&Modifica"}));
        idiomas.setActiveLanguage(tk::LanguageDispatcher::English);
        QCOMPARE(captions(), (QStringList{"&Adds", "&Delete", "&New", "E&xit", "&Grava", "&Modifica"}));
        idiomas.setActiveLanguage(tk::LanguageDispatcher::Portuguese);
        QCOMPARE(captions(), (QStringList{"&Adiciona", "&Exclui", "&Novo", "&Sair", "&Grava", "&Modifica"}));
    }
};

// The widgets need a QApplication, which this macro creates before running the tests. The class is
// declared in a source file and uses Q_OBJECT, so the generated moc code has to be included after
// it.
QTEST_MAIN(ScreensTest)
#include "screenstest.moc"
