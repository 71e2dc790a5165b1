// The error dialog's place in the module's start-up, DBSync and LibExit.
#include "testdb.h"

#include <errors/errorsdialog.h>

#include <toolkit/db/database.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uitesting.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <memory>

// Takes the dialog through its whole life in one test, in start-up order: create it, install the
// handler, show an error, destroy it, and then raise one more error without it.
class ErrorsRegistrationTest : public QObject {
    Q_OBJECT

private slots:
    void startUpDbSyncAndLibExit()
    {
        TestDb db;
        // An update and not an insert: it relies on the schema already having a row for ORA-00942.
        db.exec("UPDATE KORVA.MENSAGEM_ERRO SET MENSAGEM = 'Tabela não encontrada.' WHERE CODIGO = 'ORA-00942'");
        tk::Database database;
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(db.handle());

        CriaErro();
        QVERIFY(F_Erro);
        QVERIFY(F_Erro->isInitialized());
        // Created and initialised, but it must stay hidden until an error arrives.
        QVERIFY(!F_Erro->isVisible());

        // Saved before installing, so the last line can put it back.
        const tk::UncaughtHandler previous = tk::setUncaughtHandler({});
        InstalaTratamentoErros();
        tk::testing::ScriptedDialogs dialogs;
        QString memo;
        dialogs.onModal([&memo](QDialog &dialog) {
            memo = static_cast<TF_Erro &>(dialog).Memo1->toPlainText();
            static_cast<TF_Erro &>(dialog).SpeedButton1Click();
        });
        tk::guard([] {
            tk::Query query;
            query.setDatabaseName(QStringLiteral("Data_Base"));
            query.setSql({QStringLiteral("select * from korva.nao_existe")});
            query.open();
        });
        QCOMPARE(dialogs.modalWindows(), QStringList{"F_Erro"});
        QCOMPARE(memo, QString("Tabela não encontrada."));

        // A QPointer turns null when its object is deleted, so the checks below cover both the
        // global and the form itself.
        const QPointer<TF_Erro> dialog = F_Erro;
        DestroiErro();
        QCOMPARE(F_Erro, nullptr);
        QVERIFY(dialog.isNull());

        // After LibExit the handler stays installed; without the dialog the plain message shows.
        tk::guard([] { throw std::runtime_error("Falha depois do LibExit."); });
        // The handler must cope with a null F_Erro.
        QCOMPARE(dialogs.messageTexts(), QStringList{"Falha depois do LibExit."});
        tk::setUncaughtHandler(previous);
    }
};

QTEST_MAIN(ErrorsRegistrationTest)
#include "errorsregistrationtest.moc"
