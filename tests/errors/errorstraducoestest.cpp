// The error dialog and the accounting inconsistency screen follow the data module's language:
// the dialog, made at start-up before the data module, takes it when first shown; the screen
// re-captions while it is open.
#include "testdb.h"

#include <accounting/accountingscreen.h>
#include <data/datamodule.h>
#include <errors/errorsdialog.h>

#include <toolkit/i18n/i18ndispatcher.h>
#include <toolkit/ui/uidatasetmodel.h>
#include <toolkit/ui/uigridview.h>

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using tk::LanguageDispatcher;

// Both tests point the global DataModule_Library at a local data module, so each must destroy its
// form and then clear the global before that module goes out of scope.
class ErrorsTraducoesTest : public QObject {
    Q_OBJECT

private slots:
    void the_error_dialog_made_before_the_data_module_speaks_its_language_when_shown()
    {
        TestDb db(true);
        // Made while no data module exists, as at start-up, so it cannot have picked up a language
        // yet.
        auto erro = tk::makeForm<TF_Erro>();
        QTemporaryDir pasta;
        TDataModule_Library modulo(nullptr, pasta.path());
        modulo.Database1->adoptHandle(db.handle());
        DataModule_Library = &modulo;
        // Changed before the first show: the form has to read the active language when it appears,
        // since it was not there to follow this change.
        modulo.siLangDispatcher_Main->setActiveLanguage(LanguageDispatcher::English);

        erro->show();
        QCOMPARE(erro->windowTitle(), QStringLiteral("Message"));
        QCOMPARE(erro->Copiarinformaestcnicas1->text(), QStringLiteral("Copy technical information"));
        QCOMPARE(erro->Fechar1->text(), QStringLiteral("Close"));
        QCOMPARE(erro->SpeedButton1->text(), QStringLiteral("&OK"));

        // From here on the form is visible and must follow each change at once, without being
        // shown again.
        modulo.siLangDispatcher_Main->setActiveLanguage(LanguageDispatcher::Spanish);
        QCOMPARE(erro->Fechar1->text(), QStringLiteral("Cerrar"));
        // Going back to Portuguese must restore the texts the form has when no data module is
        // present.
        modulo.siLangDispatcher_Main->setActiveLanguage(LanguageDispatcher::Portuguese);
        QCOMPARE(erro->windowTitle(), QStringLiteral("Mensagem"));
        QCOMPARE(erro->Copiarinformaestcnicas1->text(), QStringLiteral("Copiar informações técnicas"));
        erro->hide();
        // The form was declared before the module and would outlive it, so it is destroyed here by
        // hand, while the module still exists.
        erro.reset();
        DataModule_Library = nullptr;
    }

    void the_accounting_screen_recaptions_while_open()
    {
        TestDb db(true);
        QTemporaryDir pasta;
        TDataModule_Library modulo(nullptr, pasta.path());
        modulo.Database1->adoptHandle(db.handle());
        DataModule_Library = &modulo;
        // Active before the screen is made, so the first checks cover its opening captions and the
        // later ones cover changes while it is open.
        modulo.siLangDispatcher_Main->setActiveLanguage(LanguageDispatcher::Spanish);

        auto tela = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        // Modeless, so the test keeps control and can switch languages with the screen open.
        tela->showModeless();
        // Asks the grid's model afresh on every call, so a caption from before the change cannot
        // be returned. Columns count from zero: 0 is the company and 5 the description.
        const auto titulo = [&](int coluna) {
            return tela->cxGrid1->dataModel()->headerData(coluna, Qt::Horizontal).toString();
        };
        // Looks the button up by object name and uses the result at once, so the name must belong
        // to an existing QToolButton.
        const auto botao = [&](const char *nome) { return tela->findChild<QToolButton *>(QLatin1String(nome))->text(); };
        QCOMPARE(tela->windowTitle(), QStringLiteral("Inconsistencias Contables"));
        QCOMPARE(titulo(1), QStringLiteral("Fecha"));
        QCOMPARE(botao("B_Sair"), QStringLiteral("&Salir"));

        modulo.siLangDispatcher_Main->setActiveLanguage(LanguageDispatcher::English);
        QCOMPARE(tela->windowTitle(), QStringLiteral("Accounting Inconsistencies"));
        QCOMPARE(botao("B_Imprime"), QStringLiteral("&Print"));
        QCOMPARE(titulo(0), QStringLiteral("Company"));
        QCOMPARE(titulo(5), QStringLiteral("Description"));

        modulo.siLangDispatcher_Main->setActiveLanguage(LanguageDispatcher::Portuguese);
        QCOMPARE(tela->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(titulo(3), QStringLiteral("Espécie"));
        QCOMPARE(botao("B_Sair"), QStringLiteral("&Sair"));
        tela->close();
        // Destroyed before the global is cleared and the module goes away.
        tela.reset();
        DataModule_Library = nullptr;
    }
};

QTEST_MAIN(ErrorsTraducoesTest)
#include "errorstraducoestest.moc"
