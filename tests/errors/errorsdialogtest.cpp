// The error dialog as the application's handler of uncaught errors: real engine errors raised
// inside guarded actions, translated through the database, shown, copied; the accounting
// branch with the inconsistency screen; secrets kept out of the technical information.
#include "testdb.h"

#include <accounting/accountingscreen.h>
#include <framework/frameworkbar.h>
#include <errors/errorsdialog.h>

#include <toolkit/db/database.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uitesting.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using korva::db::Value;
using tk::testing::ScriptedDialogs;

namespace {

// The line break is part of the fixture: it must survive the trip through MENSAGEM_ERRO into the
// memo. The clipboard test spells out the same two lines by hand, so a change here has to be made
// there too.
const char *const kTwoLineTranslation = "Tabela ou visão não encontrada no banco de dados.\nVerifique a instalação do módulo.";

// What the dialog held while it was shown.
struct Shown {
    // Plain text of Memo1, the message meant for the user.
    QString memo;
    // Read straight from sMensagemTecnica, so it is filled even when nothing is copied.
    QString technical;
    // Stays empty unless recordAndClose was asked to copy.
    QString clipboard;
};

// Creates the directory on demand. KORVA_ARTIFACTS_DIR must be a string literal, because it is
// joined to "/" at compile time.
QString artifactPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS_DIR));
    return QStringLiteral(KORVA_ARTIFACTS_DIR "/") + name;
}

}  // namespace

// Each test queues its modal callbacks first and raises the error afterwards, because the dialog
// blocks the raising call until a callback closes it. The path is runGuarded, tk::guard, the
// handler put in by InstalaTratamentoErros, F_Erro, and then the scripted callback. Tests that
// need to see what Translate itself throws call it directly, outside the guard.
class ErrorsDialogTest : public QObject {
    Q_OBJECT

private:
    // Owns the session whose handle the toolkit database adopts, so it has to outlive that
    // database.
    std::unique_ptr<TestDb> db;
    std::unique_ptr<tk::Database> database;
    // The handler in force before init, put back by cleanup so that no test leaves its own
    // installed.
    tk::UncaughtHandler previousHandler;

    // Runs a statement as a screen's handler would: inside the toolkit's guard, so that its
    // failure goes to the installed handler.
    static void runGuarded(const QString &sql, bool isQuery)
    {
        // The query finds its connection by the name "Data_Base", which init gives to the toolkit
        // database. Statements that return rows go through open; inserts, blocks and SET ROLE go
        // through execSql.
        tk::guard([&] {
            tk::Query query;
            query.setDatabaseName(QStringLiteral("Data_Base"));
            query.setSql({sql});
            if (isQuery) {
                query.open();
            } else {
                query.execSql();
            }
        });
    }

    // Scripts the dialog to record what it shows, optionally copy, and close with "&OK".
    static void recordAndClose(ScriptedDialogs &dialogs, Shown &shown, bool copy = false)
    {
        // The callback runs later, inside the modal loop, so the caller's Shown must still be
        // alive then; copy is taken by value.
        dialogs.onModal([&shown, copy](QDialog &dialog) {
            auto *shownDialog = qobject_cast<TF_Erro *>(&dialog);
            // Another kind of dialog is closed instead of being cast blindly. The test then fails
            // on its comparisons rather than hanging in a modal loop.
            if (!shownDialog) {
                dialog.reject();
                return;
            }
            TF_Erro &erro = *shownDialog;
            shown.memo = erro.Memo1->toPlainText();
            shown.technical = erro.sMensagemTecnica;
            if (copy) {
                // Cleared first, so text left by an earlier copy cannot pass for the result of
                // this one.
                QApplication::clipboard()->clear();
                erro.Copiarinformaestcnicas1->trigger();
                shown.clipboard = QApplication::clipboard()->text();
            }
            // A real mouse event, so the button's wiring is exercised too and not just its
            // handler.
            QTest::mouseClick(erro.SpeedButton1, Qt::LeftButton);
        });
    }

    int count(const std::string &table)
    {
        // The table name is pasted into the statement, so pass fixed names only.
        return int(db->scalar("SELECT COUNT(*) FROM " + table).toInteger());
    }

    void addPending(int company, const std::string &date, qint64 key, const std::string &species,
                    const std::string &text)
    {
        // DOCUMENTO is derived from the key: with key 10452 it becomes 'DOC 10452'. The
        // placeholder :C occurs twice but is bound once, by name. The date must come as DD/MM/YYYY
        // to match the mask.
        db->exec("INSERT INTO KORVA_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
                 "DESCRICAO_ERRO) VALUES (:E, TO_DATE(:D, 'DD/MM/YYYY'), :C, :S, 'DOC ' || :C, :T)",
                 {{"E", Value::integer(company)},
                  {"D", Value::text(date)},
                  {"C", Value::integer(key)},
                  {"S", Value::text(species)},
                  {"T", Value::text(text)}});
    }

private slots:
    // QTest runs this before every test function and again before every data row, so rows never
    // see each other's changes.
    void init()
    {
        db = std::make_unique<TestDb>();
        db->exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
        // Removing the codes first keeps the inserts below from colliding with rows already there.
        // ORA-01476 is removed and not inserted again, which gives the tests a code that has no
        // translation.
        db->exec("DELETE FROM KORVA.MENSAGEM_ERRO WHERE CODIGO IN ('ORA-00942', 'ORA-00001', 'ORA-01979', 'ORA-01476')");
        db->exec("INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-00942', :M)",
                 {{"M", Value::text(kTwoLineTranslation)}});
        db->exec("INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-00001', "
                 "'Registro já cadastrado. Não é permitido gravar informações duplicadas.')");
        db->exec("INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01979', "
                 "'Senha do papel da aplicação inválida.')");
        // Company 1 is also what the duplicate key row collides with.
        db->exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Indústria Ávila Ltda')");
        database = std::make_unique<tk::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        // Both objects now work on one handle, so rows and faults prepared through db are met by
        // the statements run through the toolkit.
        database->adoptHandle(db->handle());
        // Ownership passes to the global pointer; cleanup ends it through destroyForm.
        F_Erro = tk::makeForm<TF_Erro>().release();
        // Setting an empty handler returns the one in force. This has to come before
        // InstalaTratamentoErros, or the saved handler would be the dialog's own.
        previousHandler = tk::setUncaughtHandler({});
        InstalaTratamentoErros();
    }

    // Runs after a failed test as well, so it cannot assume how far the test got.
    void cleanup()
    {
        // Restored before the form goes away, so a later error is not sent to a dialog that is
        // being destroyed.
        tk::setUncaughtHandler(previousHandler);
        if (F_Erro) {
            F_Erro->destroyForm();
        }
        // Destroying the form must also clear the global, since other code tests F_Erro to learn
        // whether the dialog exists.
        QCOMPARE(F_Erro, nullptr);
        // The adopting database goes first, while the handle it uses is still owned by db.
        database.reset();
        db.reset();
    }

    void databaseErrorsAreTranslatedAndShown_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("isQuery");
        QTest::addColumn<QString>("memo");
        // Only the beginning of the technical text, so a row may leave out the variable tail, such
        // as the constraint name after ORA-00001.
        QTest::addColumn<QString>("rawMessage");

        QTest::newRow("missing table, two-line translation")
            << "select * from korva_mat.tabela_inexistente" << true << kTwoLineTranslation
            << "ORA-00942: table or view does not exist";
        // Company 1 already exists from init, so the engine itself raises the error.
        QTest::newRow("duplicate key")
            << "insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Outra')" << false
            << "Registro já cadastrado. Não é permitido gravar informações duplicadas."
            << "ORA-00001: unique constraint";
        QTest::newRow("code without a translation keeps the raw text")
            << "select 1/0 from dual" << true << "ORA-01476: divisor is equal to zero"
            << "ORA-01476: divisor is equal to zero";
        // The statement is valid; its failure comes from the fault set in the test body. The memo
        // drops the "ORA-20001: " prefix, while the technical text keeps it.
        QTest::newRow("application error carries its own text")
            << "begin korva.pkg_korva.set_empresa(1); end;" << false << "Período contábil encerrado."
            << "ORA-20001: Período contábil encerrado.";
    }

    void databaseErrorsAreTranslatedAndShown()
    {
        QFETCH(QString, sql);
        QFETCH(bool, isQuery);
        QFETCH(QString, memo);
        QFETCH(QString, rawMessage);
        // Set for every row, but only a statement containing set_empresa meets it.
        db->session().setFault("set_empresa", 20001, "Período contábil encerrado.");

        ScriptedDialogs dialogs;
        Shown shown;
        recordAndClose(dialogs, shown);
        runGuarded(sql, isQuery);

        QCOMPARE(dialogs.modalWindows(), QStringList{"F_Erro"});
        QCOMPARE(dialogs.unexpected(), QStringList());
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(shown.memo, memo);
        // The raw message first, then the statement that failed under its own heading.
        QVERIFY2(shown.technical.startsWith(rawMessage), qPrintable(shown.technical));
        // The statement has to close the text, after a blank line and its heading. Case is
        // ignored, so only the wording of the SQL is compared.
        QVERIFY2(shown.technical.endsWith("\n\n****** Instrução SQL ******\n" + sql, Qt::CaseInsensitive),
                 qPrintable(shown.technical));
        // The result can still be read because closing the dialog does not destroy F_Erro.
        QCOMPARE(F_Erro->modalResult(), int(tk::mrOk));
    }

    void copyingTechnicalInformationPutsFiveLinesOnTheClipboard()
    {
        ScriptedDialogs dialogs;
        Shown shown;
        recordAndClose(dialogs, shown, true);
        runGuarded("select * from korva_mat.tabela_inexistente", true);

        // The copy is the memo under the first heading, a blank line, and then the technical text
        // under the second. The SQL heading is not added by the copy: it already belongs to the
        // technical text. A final line break ends the whole.
        QCOMPARE(shown.clipboard, QString("****** Mensagem Exibida ******\n"
                                          "Tabela ou visão não encontrada no banco de dados.\n"
                                          "Verifique a instalação do módulo.\n"
                                          "\n"
                                          "****** Mensagem Técnica ******\n"
                                          "ORA-00942: table or view does not exist\n"
                                          "\n"
                                          "****** Instrução SQL ******\n"
                                          "select * from korva_mat.tabela_inexistente\n"));
    }

    // A second error arrives while the first dialog is open. It has to wait: the open dialog keeps
    // its text, and the second error is shown once the first dialog has closed.
    void errorsRaisedWhileTheDialogIsUpFollowIt()
    {
        ScriptedDialogs dialogs;
        QStringList memos;
        int shownAtOnce = 0;
        dialogs.onModal([&](QDialog &dialog) {
            auto &erro = static_cast<TF_Erro &>(dialog);
            // Must return without opening a second dialog. If it opened one here, the next
            // callback would run inside this one and the memos would come out in reverse order.
            runGuarded("select 1/0 from dual", true);
            shownAtOnce = dialogs.modalWindows().size();
            // Read after the second error was raised, which proves that the waiting error did not
            // overwrite the text on screen.
            memos << erro.Memo1->toPlainText();
            erro.SpeedButton1Click();
        });
        // Callbacks are used in the order they were queued, so this one serves the dialog of the
        // division error.
        dialogs.onModal([&](QDialog &dialog) {
            memos << static_cast<TF_Erro &>(dialog).Memo1->toPlainText();
            static_cast<TF_Erro &>(dialog).SpeedButton1Click();
        });
        // Returns only after both dialogs have been shown and closed; the checks below depend on
        // that.
        runGuarded("select * from korva_mat.tabela_inexistente", true);

        QCOMPARE(shownAtOnce, 1);
        QCOMPARE(memos, (QStringList{kTwoLineTranslation, "ORA-01476: divisor is equal to zero"}));
        QCOMPARE(dialogs.unexpected(), QStringList());
    }

    void nonDatabaseErrorsGoThroughTheTranslationToo()
    {
        ScriptedDialogs dialogs;
        Shown shown;
        recordAndClose(dialogs, shown, true);
        // An exception without a database code or statement: memo and technical text are both
        // exactly its what() text, with no SQL section.
        tk::guard([] { throw std::runtime_error("Falha ao ler o arquivo de configuração."); });

        QCOMPARE(shown.memo, QString("Falha ao ler o arquivo de configuração."));
        QCOMPARE(shown.technical, QString("Falha ao ler o arquivo de configuração."));
    }

    void markerInLowerCaseShowsTheOrdinaryDialog()
    {
        // A pending row gives the accounting branch something to move, so the counts at the end
        // can tell whether it ran.
        addPending(1, "10/01/2026", 1, "NF", "ORA-20100: ctb_online pendente");
        // Same code as in the accounting tests, 20100, but with the marker in lower case. The
        // marker is matched by case, so this counts as an ordinary error.
        db->session().setFault("set_empresa", 20100, "ctb_online - documento sem conta contábil", 1);

        ScriptedDialogs dialogs;
        Shown shown;
        recordAndClose(dialogs, shown);
        runGuarded("begin korva.pkg_korva.set_empresa(1); end;", false);

        QCOMPARE(dialogs.modalWindows(), QStringList{"F_Erro"});
        QCOMPARE(shown.memo, QString("ctb_online - documento sem conta contábil"));
        // The row is still pending and nothing was recorded, so neither accounting block ran.
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_PENDENTE"), 1);
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    }

    // Three passes over the same branch: the first stops in the record block, the second gets past
    // it and stops in the reset block, and the third meets no fault in either. Distinct codes,
    // 20998 and 20999, tell which block was reached.
    void accountingErrorWithoutInconsistenciesShowsNothingAndRunsBothBlocks()
    {
        // The engine's fault hook stands in for a trace: a block that runs meets its fault.
        db->session().setFault("grava_inconsistencia", 20998, "primeiro bloco executado", 1);
        try {
            // Called directly and not through the guard, so the fault's error reaches the catch
            // below instead of the installed handler.
            F_Erro->Translate(nullptr, std::make_exception_ptr(korva::db::Error::ora(20100, "CTB_ONLINE - falha")));
            QFAIL("the record block did not run");
        } catch (const korva::db::Error &error) {
            QCOMPARE(error.code(), 20998);
        }

        // The earlier fault is spent by now, so the record block succeeds and the call gets as far
        // as the reset block.
        db->session().setFault("zera_inconsistencia", 20999, "segundo bloco executado", 1);
        ScriptedDialogs dialogs;
        try {
            F_Erro->Translate(nullptr, std::make_exception_ptr(korva::db::Error::ora(20100, "CTB_ONLINE - falha")));
            QFAIL("the reset block did not run");
        } catch (const korva::db::Error &error) {
            QCOMPARE(error.code(), 20999);
        }
        QCOMPARE(dialogs.modalWindows(), QStringList());

        // Without faults: nothing at all is shown, not even a message.
        db->session().setFault("set_empresa", 20100, "CTB_ONLINE - falha na contabilização", 1);
        runGuarded("begin korva.pkg_korva.set_empresa(1); end;", false);
        QCOMPARE(dialogs.modalWindows(), QStringList());
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(dialogs.unexpected(), QStringList());
    }

    // The pending rows are recorded before the screen opens, stay recorded while it is up, and are
    // cleared after it closes. That is why the counts are taken both inside and after the
    // callback.
    void accountingErrorWithInconsistenciesShowsTheScreenAndClearsThem()
    {
        addPending(1, "14/01/2026", 10452, "REQUISIÇÃO", "ORA-20100: CTB_ONLINE - conta não parametrizada");
        addPending(1, "12/01/2026", 10388, "NOTA FISCAL", "ORA-20100: CTB_ONLINE - centro de custo inativo");
        db->session().setFault("set_empresa", 20100, "CTB_ONLINE - falha na contabilização", 1);

        ScriptedDialogs dialogs;
        // Starts at -1 so that a callback that never ran differs from a screen without rows.
        int rowsShown = -1;
        QString footer;
        int recordedWhileShown = -1;
        dialogs.onModal([&](QDialog &dialog) {
            auto *shownScreen = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(&dialog);
            if (!shownScreen) {
                dialog.reject();
                return;
            }
            TF_ProcessarContabilizacaoInconsistencia &tela = *shownScreen;
            rowsShown = tela.Q_Inconsistencia->recordCount();
            footer = tela.cxGrid1->footerText();
            // Has to be counted while the screen is open, because the reset block empties the
            // table afterwards.
            recordedWhileShown = count("KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
            tela.B_Sair->click();
        });
        runGuarded("begin korva.pkg_korva.set_empresa(1); end;", false);

        QCOMPARE(dialogs.modalWindows(), QStringList{"F_ProcessarContabilizacaoInconsistencia"});
        QCOMPARE(dialogs.unexpected(), QStringList());
        QCOMPARE(rowsShown, 2);
        QCOMPARE(footer, QString("Total:2"));
        QCOMPARE(recordedWhileShown, 2);
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_PENDENTE"), 0);
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
        // F_Erro is itself a top-level widget, even when hidden, so the loop below has something
        // to go through.
        QVERIFY(QApplication::topLevelWidgets().size() >= 1);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // The list includes hidden windows too, so the screen must have been destroyed and not
            // merely closed.
            QVERIFY(!qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(window));
        }
    }

    void resetRunsAlsoWhenTheScreenFails()
    {
        addPending(1, "14/01/2026", 10452, "REQUISIÇÃO", "ORA-20100: CTB_ONLINE - conta não parametrizada");
        // The fragment ends in " i" to narrow the match to the screen's own query. The record and
        // reset blocks touch the same table but must run without a fault here.
        db->session().setFault("inconsistencia_contabilizacao i", 1013, "user requested cancel of current operation");

        ScriptedDialogs dialogs;
        try {
            F_Erro->Translate(nullptr, std::make_exception_ptr(korva::db::Error::ora(20100, "CTB_ONLINE")));
            QFAIL("the screen's failure was swallowed");
        } catch (const korva::db::Error &error) {
            // The reset still runs, yet the error that comes out is the screen's own and not the
            // accounting error passed in.
            QCOMPARE(error.code(), 1013);
        }
        // The fault is lifted before counting, so the test's own queries cannot meet it.
        db->session().clearFaults();
        QCOMPARE(dialogs.modalWindows(), QStringList());
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_PENDENTE"), 0);
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    }

    void failingRecordBlockStopsTheAccountingBranch()
    {
        addPending(1, "14/01/2026", 10452, "REQUISIÇÃO", "ORA-20100: CTB_ONLINE - conta não parametrizada");
        // Fails the first step of the branch, so neither the screen nor the reset may follow.
        db->session().setFault("grava_inconsistencia", 3113, "end-of-file on communication channel");

        ScriptedDialogs dialogs;
        QVERIFY_THROWS_EXCEPTION(korva::db::Error, F_Erro->Translate(nullptr, std::make_exception_ptr(
                                                                                   korva::db::Error::ora(20100, "CTB_ONLINE"))));
        db->session().clearFaults();
        QCOMPARE(dialogs.modalWindows(), QStringList());
        // The row is still pending: had the reset run after the failed recording, the
        // inconsistency would be lost without anyone seeing it.
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_PENDENTE"), 1);
    }

    void failingTranslationEndsWithItsErrorAndShowsNothing()
    {
        // Hits the lookup in MENSAGEM_ERRO, so the failure happens while another error is being
        // translated. The newer error, 3114, replaces 942.
        db->session().setFault("mensagem_erro", 3114, "not connected to ORACLE");

        ScriptedDialogs dialogs;
        try {
            F_Erro->Translate(nullptr, std::make_exception_ptr(korva::db::Error::ora(942, "table or view does not exist")));
            QFAIL("the translation's failure was swallowed");
        } catch (const korva::db::Error &error) {
            QCOMPARE(error.code(), 3114);
        }
        // Through the toolkit's dispatcher the new error ends there too: nothing is shown.
        runGuarded("select * from korva_mat.tabela_inexistente", true);
        QCOMPARE(dialogs.modalWindows(), QStringList());
        QVERIFY(dialogs.messages().isEmpty());
    }

    void silentAbortNeverReachesTheDialog()
    {
        ScriptedDialogs dialogs;
        tk::guard([] { tk::abort(); });
        // This path goes around the guard, so Translate has to ignore the abort by itself.
        F_Erro->Translate(nullptr, std::make_exception_ptr(tk::Abort()));
        QCOMPARE(dialogs.modalWindows(), QStringList());
        QVERIFY(dialogs.messages().isEmpty());
    }

    void passwordsNeverReachTheTechnicalInformation_data()
    {
        QTest::addColumn<QString>("fault");  // fragment of a faulted statement; empty: a real failure
        QTest::addColumn<QString>("faultMessage");
        QTest::addColumn<QString>("sql");

        // No fault is needed: the engine refuses the password itself, and the failed statement
        // carries it.
        QTest::newRow("wrong role password")
            << "" << "" << "SET ROLE KORVA_USER IDENTIFIED BY senhaErradaXYZ";
        // Here the password is the right one, and the statement fails for another reason.
        QTest::newRow("role statement failing with its password")
            << "set role" << "TNS:lost contact" << QString("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword;
        // The secret sits in the error message and not in the statement. It is quoted and contains
        // blanks, so the mask must reach the closing quote.
        QTest::newRow("password inside the message")
            << "set_empresa" << "falha em ALTER USER KORVA identified by \"Segredo Total 1\"; refaça"
            << "begin korva.pkg_korva.set_empresa(1); end;";
    }

    void passwordsNeverReachTheTechnicalInformation()
    {
        QFETCH(QString, fault);
        QFETCH(QString, faultMessage);
        QFETCH(QString, sql);
        if (!fault.isEmpty()) {
            // The lower-case fragment "set role" also matches the upper-case statement.
            db->session().setFault(fault.toStdString(), 20500, faultMessage.toStdString(), 1);
        }

        ScriptedDialogs dialogs;
        Shown shown;
        recordAndClose(dialogs, shown, true);
        runGuarded(sql, false);

        QCOMPARE(dialogs.modalWindows(), QStringList{"F_Erro"});
        // "Segredo" is just the first word of the quoted password, enough to catch a mask that
        // leaves part of it in place.
        const QStringList secrets{"senhaErradaXYZ", TestDb::kRolePassword, "Segredo"};
        for (const QString &secret : secrets) {
            QVERIFY2(!shown.memo.contains(secret, Qt::CaseInsensitive), qPrintable(shown.memo));
            QVERIFY2(!shown.clipboard.contains(secret, Qt::CaseInsensitive), qPrintable(shown.clipboard));
        }
        // The mask must be present, so a copy that simply dropped the statement or the message
        // would not pass.
        QVERIFY2(shown.clipboard.contains("IDENTIFIED BY ********", Qt::CaseInsensitive), qPrintable(shown.clipboard));
    }

    // The mask is eight asterisks whatever the length of the secret: both "abc123" and "x1" become
    // the same text.
    void maskingReplacesWhatFollowsIdentifiedBy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");

        QTest::newRow("plain word") << "SET ROLE KORVA_USER IDENTIFIED BY abc123"
                                    << "SET ROLE KORVA_USER IDENTIFIED BY ********";
        // An unquoted secret ends before the semicolon, and the run of blanks inside the phrase is
        // left as it was.
        QTest::newRow("lower case, separator kept") << "set role r identified   by x1;" << "set role r identified   by ********;";
        // The quotes are replaced along with their content, and the text after the closing quote
        // stays.
        QTest::newRow("double quotes with blanks") << "IDENTIFIED BY \"a b c\" depois"
                                                   << "IDENTIFIED BY ******** depois";
        QTest::newRow("single quotes") << "identified by 'p q'" << "identified by ********";
        // A line break counts as the blank after BY, and both breaks around the secret are kept.
        QTest::newRow("across a line break") << "IDENTIFIED BY\nsegredo\nfim" << "IDENTIFIED BY\n********\nfim";
        QTest::newRow("every occurrence") << "IDENTIFIED BY a; IDENTIFIED BY b"
                                          << "IDENTIFIED BY ********; IDENTIFIED BY ********";
        QTest::newRow("nothing to mask") << "ORA-00942: table or view does not exist"
                                         << "ORA-00942: table or view does not exist";
        // Only white space may stand between the two words; the comma breaks the phrase, so "hand"
        // is not taken for a secret.
        QTest::newRow("words apart are not the phrase") << "IDENTIFIED, BY hand" << "IDENTIFIED, BY hand";
    }

    void maskingReplacesWhatFollowsIdentifiedBy()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(OcultaSenha(text), masked);
    }

    void closingByEnterAndByTheMenu_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Fechar") << "menu";
    }

    void closingByEnterAndByTheMenu()
    {
        QFETCH(QString, how);
        ScriptedDialogs dialogs;
        bool visibleBefore = false;
        dialogs.onModal([&](QDialog &dialog) {
            auto &erro = static_cast<TF_Erro &>(dialog);
            visibleBefore = erro.isVisible();
            if (how == "enter") {
                // The key is sent to the memo, so closing must work even while the read-only
                // editor has the focus.
                erro.Memo1->setFocus();
                QTest::keyClick(erro.Memo1, Qt::Key_Return);
            } else {
                erro.Fechar1->trigger();
            }
        });
        runGuarded("select * from korva_mat.tabela_inexistente", true);
        QVERIFY(visibleBefore);
        QCOMPARE(dialogs.unexpected(), QStringList());
        // Both ways must leave the same result as the OK button.
        QCOMPARE(F_Erro->modalResult(), int(tk::mrOk));
    }

    // Pins the form to the pixel. The memo, for instance, ends at y = 71 + 90 = 161, eight pixels
    // above the button at 169.
    void layoutAndTexts()
    {
        TF_Erro &erro = *F_Erro;
        QCOMPARE(erro.windowTitle(), QString("Mensagem"));
        QVERIFY(erro.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(erro.size(), QSize(479, 208));
        QCOMPARE(erro.Image1->geometry(), QRect(0, 0, 479, 208));
        QCOMPARE(erro.Image2->geometry(), QRect(164, 14, 53, 57));
        QCOMPARE(erro.Memo1->geometry(), QRect(159, 71, 305, 90));
        QVERIFY(erro.Memo1->isReadOnly());
        QCOMPARE(erro.Memo1->frameShape(), QFrame::NoFrame);
        QCOMPARE(erro.Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(erro.SpeedButton1->geometry(), QRect(270, 169, 100, 25));
        QCOMPARE(erro.SpeedButton1->text(), QString("&OK"));
        QVERIFY(erro.SpeedButton1->font().bold());
        QCOMPARE(erro.SpeedButton1->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(erro.PopupMenu1->actions(), (QList<QAction *>{erro.Copiarinformaestcnicas1, erro.Fechar1}));
        QCOMPARE(erro.Copiarinformaestcnicas1->text(), QString("Copiar informações técnicas"));
        QCOMPARE(erro.Fechar1->text(), QString("Fechar"));
        // This shortcut ties the Return key to the menu action.
        QCOMPARE(erro.Fechar1->shortcut(), QKeySequence(Qt::Key_Return));

        ScriptedDialogs dialogs;
        QImage shot;
        dialogs.onModal([&](QDialog &dialog) {
            // Grabbed while the dialog is open and filled, so the picture shows it with a real
            // message.
            shot = dialog.grab().toImage();
            static_cast<TF_Erro &>(dialog).SpeedButton1Click();
        });
        runGuarded("select * from korva_mat.tabela_inexistente", true);
        QCOMPARE(shot.size(), QSize(479, 208));
        // A failed save fails the test, so the artifacts directory must be writable.
        QVERIFY(shot.save(artifactPath("errors_dialog.png")));
    }
};

QTEST_MAIN(ErrorsDialogTest)
#include "errorsdialogtest.moc"
