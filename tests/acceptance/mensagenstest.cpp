// The messages of the built plug-in in the user's language: the language given to the module
// as korva-host gives it (the session row read by DBSync, at start-up and from the "Idioma"
// menu), and a refusal at save time, a question with its buttons, and a typing error shown by
// the error dialog, each seen as the user sees it, in Spanish, English and Portuguese.
#include "telas.h"

#include <QPlainTextEdit>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

const QString kDetalhe = QStringLiteral("F_Parametros_Materiais_Detalhe");

}  // namespace

class MensagensTest : public acceptance::TelaTest {
    Q_OBJECT

public:
    // Started in Spanish, as `korva-host --language 2` starts it.
    MensagensTest() : TelaTest(2) {}

private slots:
    void messagesFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("refusal");      // "caption: text" of the save without a company
        QTest::addColumn<QString>("ok");           // its button
        QTest::addColumn<QString>("question");     // leaving with the changes unsaved
        QTest::addColumn<QString>("answers");      // its buttons
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("badDate");      // the error dialog on 31/02/2024
        QTest::addColumn<QString>("close");        // and its button
        QTest::newRow("Spanish") << 2 << "Información: ¡La Empresa Debe Ser Informada!" << "Aceptar"
                                 << "Confirmación: Datos modificados. ¿Desea grabar el registro?"
                                 << "Cancelar|No|Sí" << "No" << "'31/02/2024' no es una fecha válida." << "Aceptar";
        QTest::newRow("English") << 3 << "Information: Company Must Be Given!" << "OK"
                                 << "Confirmation: Data changed. Do you want to save the record?"
                                 << "Cancel|No|Yes" << "No" << "'31/02/2024' is not a valid date." << "OK";
        // Portuguese stays exactly as it always was.
        QTest::newRow("Portuguese") << 1 << "Informação: Empresa Deve Ser Informada !" << "OK"
                                    << "Confirmação: Dados alterados. Deseja gravar o registro?"
                                    << "Cancelar|Não|Sim" << "Não" << "'31/02/2024' não é uma data válida." << "OK";
    }

    void messagesFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, refusal);
        QFETCH(QString, ok);
        QFETCH(QString, question);
        QFETCH(QString, answers);
        QFETCH(QString, no);
        QFETCH(QString, badDate);
        QFETCH(QString, close);
        // The host's "Idioma" menu, with the list open.
        m->sync(language, 1);
        QVERIFY(Telas::list());

        // A new record saved without its company is refused; leaving asks whether to save.
        QString refusalShown;
        QString questionShown;
        QString offered;
        bool stayedOpen = false;
        m->when(kDetalhe, [&](QWidget *screen) {
            m->answer(ok);
            Module::click(Telas::button(screen, "B_Grava"));
            stayedOpen = screen->isVisible();
            refusalShown = lines(m->takeBoxes());
            m->answer(no, false, &offered);
            Module::click(Telas::button(screen, "B_Sair"));
            questionShown = lines(m->takeBoxes());
        });
        Module::click(Telas::button(Telas::list(), "B_Novo"));
        QVERIFY(stayedOpen);
        QCOMPARE(refusalShown, refusal);
        QCOMPARE(questionShown, question);
        QCOMPARE(offered, answers);
        QVERIFY(!Module::window(kDetalhe));

        // An impossible date typed into a date edit: the error dialog says so.
        QString errorShown;
        QString errorClose;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("tsGeral")));
            auto *date = Module::find<QLineEdit>(screen, QStringLiteral("dteDataInicioTransferencias"));
            QVERIFY(date);
            Module::focus(date);
            Module::click(date);
            m->when(QStringLiteral("F_Erro"), [&errorShown, &errorClose](QWidget *error) {
                errorShown = Module::find<QPlainTextEdit>(error, QStringLiteral("Memo1"))->toPlainText();
                auto *ok = Module::find<QAbstractButton>(error, QStringLiteral("SpeedButton1"));
                errorClose = ok->text().remove(QLatin1Char('&'));
                Module::click(ok);
            });
            Module::key(date, Qt::Key_A, Qt::ControlModifier);
            Module::keys(date, QStringLiteral("31/02/2024"));
            Module::key(date, Qt::Key_Tab);
            Module::settle(screen);
            // Left without saving: the date is put back, then Sair asks and is told no.
            Module::key(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            Module::key(QApplication::focusWidget(), Qt::Key_Delete);
            m->answer(no, true);
            Module::click(Telas::button(screen, "B_Sair"));
            m->settleOptional();
        });
        QCOMPARE(errorShown, badDate);
        QCOMPARE(errorClose, close);
        QVERIFY(!Module::window(kDetalhe));
    }
};

ACCEPTANCE_MAIN(MensagensTest)
#include "mensagenstest.moc"
