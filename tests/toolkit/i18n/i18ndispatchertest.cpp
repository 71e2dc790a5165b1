/*
 * Checks that switching the dispatcher's language re-captions forms that already exist, shown or
 * not, and that a refused language leaves them as they were. LanguageForm plays the screen: its
 * constructor builds the widgets and captions them through the same hook that a later switch runs
 * again. Each test makes its own dispatcher and adds the catalog before the first switch. The data
 * function gives the first test the languages to apply, in order, and the captions expected after
 * the last one.
 */
#include "toolkit/i18n/i18ndispatcher.h"
#include "toolkit/ui/uiform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A live screen whose captions come from tr() in its retranslate hook.
class LanguageForm : public tk::Form
{
    Q_OBJECT

public:
    LanguageForm()
    {
        auto *layout = new QVBoxLayout(this);
        Label1 = new QLabel(this);
        B_Sair = new QPushButton(this);
        LabelSemTraducao = new QLabel(this);
        layout->addWidget(Label1);
        layout->addWidget(B_Sair);
        layout->addWidget(LabelSemTraducao);
        // Must come after the three widgets are created, since the hook writes to them. It also
        // gives a form made after a switch the captions of the language already active.
        retranslate();
    }

    QLabel *Label1;
    QPushButton *B_Sair;
    QLabel *LabelSemTraducao;
    // Includes the constructor's own run, so a test compares it with a value taken after
    // construction, not with zero.
    int retranslations = 0;

protected:
    void retranslate() override
    {
        ++retranslations;
        setWindowTitle(tr("Parâmetros do Módulo Suprimentos"));
        Label1->setText(tr("Empresa"));
        B_Sair->setText(tr("&Sair"));
        // tr() gives back its source text when no translation is found, so the rows below expect
        // this Portuguese text in every language.
        LabelSemTraducao->setText(tr("Texto sem tradução"));
    }
};

} // namespace

class I18nDispatcherTest : public QObject
{
    Q_OBJECT

private slots:
    void switchingLanguageRecaptionsLiveWindows_data();
    void switchingLanguageRecaptionsLiveWindows();
    void languageOutsideTheListChangesNothing();
};

void I18nDispatcherTest::switchingLanguageRecaptionsLiveWindows_data()
{
    QTest::addColumn<QList<int>>("languages");
    QTest::addColumn<QStringList>("texts");

    const QStringList portuguese{"Parâmetros do Módulo Suprimentos", "Empresa", "&Sair", "Texto sem tradução"};
    QTest::newRow("english") << QList<int>{3}
                             << QStringList{"Supplies Module Parameters", "Company", "E&xit", "Texto sem tradução"};
    QTest::newRow("spanish") << QList<int>{2}
                             << QStringList{"Parámetros del Módulo Suministros", "Empresa", "&Salir",
                                            "Texto sem tradução"};
    // Going back to 1 must bring the source texts back, with nothing left over from English.
    QTest::newRow("english then portuguese") << QList<int>{3, 1} << portuguese;
    QTest::newRow("spanish then english") << QList<int>{2, 3}
                                          << QStringList{"Supplies Module Parameters", "Company", "E&xit",
                                                         "Texto sem tradução"};
}

void I18nDispatcherTest::switchingLanguageRecaptionsLiveWindows()
{
    QFETCH(QList<int>, languages);
    QFETCH(QStringList, texts);

    tk::LanguageDispatcher dispatcher;
    dispatcher.addCatalog(":/i18n/i18ntest");
    LanguageForm shown;
    shown.showModeless();
    // Never shown, so the loop below also proves that a switch reaches forms that are not visible.
    LanguageForm hidden;

    for (int language : languages) {
        QVERIFY(dispatcher.setActiveLanguage(language));
    }

    QCOMPARE(dispatcher.activeLanguage(), languages.last());
    for (LanguageForm *form : {&shown, &hidden}) {
        QCOMPARE(form->windowTitle(), texts.at(0));
        QCOMPARE(form->Label1->text(), texts.at(1));
        QCOMPARE(form->B_Sair->text(), texts.at(2));
        QCOMPARE(form->LabelSemTraducao->text(), texts.at(3));
    }
    dispatcher.setActiveLanguage(1);
    QCOMPARE(shown.B_Sair->text(), QString("&Sair"));
}

void I18nDispatcherTest::languageOutsideTheListChangesNothing()
{
    tk::LanguageDispatcher dispatcher;
    dispatcher.addCatalog(":/i18n/i18ntest");
    QVERIFY(dispatcher.setActiveLanguage(3));
    LanguageForm form;
    const int before = form.retranslations;

    // 0 and 4 lie just outside the accepted numbers 1 to 3. A refusal must keep language 3 and
    // must not run the hook again.
    QVERIFY(!dispatcher.setActiveLanguage(0));
    QVERIFY(!dispatcher.setActiveLanguage(4));

    QCOMPARE(dispatcher.activeLanguage(), 3);
    QCOMPARE(form.retranslations, before);
    QCOMPARE(form.B_Sair->text(), QString("E&xit"));
    QCOMPARE(tk::LanguageDispatcher::languageName(2), QString("Spanish"));
}

QTEST_MAIN(I18nDispatcherTest)
#include "i18ndispatchertest.moc"
