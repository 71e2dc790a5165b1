// "Localizar configuração" on the detail screen through the built plug-in: Ctrl+F, a part of a
// caption typed with or without its accents and case, the list of matching settings with their
// tab paths, and Enter or a click opening the tab with the focus on the setting's control; the
// box's hint and the captions it finds follow the host's language.
#include "acceptance.h"
#include "telas.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

using acceptance::Module;
using acceptance::Telas;

namespace {

QStringList linhas(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; lista && lista->isVisible() && i < lista->count(); ++i) {
        r << lista->item(i)->text();
    }
    return r;
}

// The tab captions from the outer tab control down to the focused control.
QString caminhoDoFoco(QWidget *screen)
{
    QStringList caminho;
    for (QWidget *w = screen->focusWidget(); w && w != screen; w = w->parentWidget()) {
        QWidget *pilha = w->parentWidget();
        auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr;
        if (abas && abas->indexOf(w) >= 0) {
            caminho.prepend(abas->tabText(abas->indexOf(w)).remove(QLatin1Char('&')));
        }
    }
    return caminho.join(QStringLiteral(" > "));
}

// The focused control, by its own name or that of the named control it is part of (a grid's view).
QString nomeDoFoco(QWidget *screen)
{
    for (QWidget *w = screen->focusWidget(); w && w != screen; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            return w->objectName();
        }
    }
    return {};
}

}  // namespace

class LocalizaTest : public acceptance::TelaTest {
    Q_OBJECT

private slots:
    void typedPartsFindTheirSettings_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("linha");      // a line the list must show
        QTest::addColumn<QString>("escolhida");  // the line chosen with Enter after Down presses
        QTest::addColumn<QString>("aba");        // the tabs of the focused control afterwards
        QTest::addColumn<QString>("foco");       // the focused control's name
        QTest::newRow("a page, lower case") << "particip" << "Participantes — Compras > Geral > Cotação > Participantes"
                                            << "Participantes — Compras > Geral > Cotação > Participantes"
                                            << "Compras > Geral > Cotação > Participantes" << "dbgParticipantes";
        const QString brc = QStringLiteral("Configuração conversão Material para Produto");
        QTest::newRow("accents and case ignored") << "ACAO" << brc + " — Normativa BRC > " + brc
                                                  << brc + " — Normativa BRC > " + brc << "Normativa BRC > " + brc
                                                  << "grdMateriaisBRC";
        QTest::newRow("a caption beside its control") << "complemento tit"
                                                      << "Complemento Título — Geral"
                                                      << "Complemento Título — Geral" << "Geral" << "DBEdit1";
        QTest::newRow("a check box") << "isenta" << "Isenta IPI — Geral" << "Isenta IPI — Geral" << "Geral"
                                     << "DBCheckBox2";
    }

    void typedPartsFindTheirSettings()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, linha);
        QFETCH(QString, escolhida);
        QFETCH(QString, aba);
        QFETCH(QString, foco);
        t->alter(1, [&](QWidget *screen) {
            auto *caixa = Module::find<QLineEdit>(screen, QStringLiteral("edtLocalizaConfiguracao"));
            auto *lista = Module::find<QListWidget>(screen, QStringLiteral("lstLocalizaConfiguracao"));
            QVERIFY(caixa && lista);
            QCOMPARE(caixa->placeholderText(), QStringLiteral("Localizar configuração"));
            Module::press(screen, Qt::Key_F, Qt::ControlModifier);
            QVERIFY(caixa->hasFocus());
            Module::keys(caixa, digitado);
            const QStringList achadas = linhas(lista);
            QVERIFY2(achadas.contains(linha), qPrintable(acceptance::lines(achadas)));
            const int alvo = achadas.indexOf(escolhida);
            QVERIFY2(alvo >= 0, qPrintable(acceptance::lines(achadas)));
            for (int i = 0; i < alvo; ++i) {
                Module::key(caixa, Qt::Key_Down);
            }
            Module::key(caixa, Qt::Key_Return);
            QVERIFY(!lista->isVisible());
            QVERIFY(caixa->text().isEmpty());
            QVERIFY(screen->isVisible());
            QCOMPARE(nomeDoFoco(screen), foco);
            QCOMPARE(caminhoDoFoco(screen), aba);
        });
    }

    // A click on a line chooses it as Enter does; Esc empties the box and leaves the screen open.
    void clickChoosesAndEscapeOnlyEmptiesTheBox()
    {
        t->alter(1, [&](QWidget *screen) {
            auto *caixa = Module::find<QLineEdit>(screen, QStringLiteral("edtLocalizaConfiguracao"));
            auto *lista = Module::find<QListWidget>(screen, QStringLiteral("lstLocalizaConfiguracao"));
            Module::click(caixa);
            Module::keys(caixa, QStringLiteral("zzz"));
            QVERIFY(!lista->isVisible());
            Module::key(caixa, Qt::Key_Escape);
            QVERIFY(screen->isVisible());
            QVERIFY(caixa->text().isEmpty());
            Module::keys(caixa, QStringLiteral("fator estoque"));
            QCOMPARE(linhas(lista), QStringList{QStringLiteral("Fator Estoque Segurança — Compras > Geral")});
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier,
                              lista->visualItemRect(lista->item(0)).center());
            QCOMPARE(caminhoDoFoco(screen), QStringLiteral("Compras > Geral"));
            QCOMPARE(nomeDoFoco(screen), QStringLiteral("DBEdit19"));
        });
    }

    // In English the hint and the captions found are English ones.
    void theBoxFollowsTheLanguage()
    {
        m->sync(3, 1);
        t->alter(1, [&](QWidget *screen) {
            auto *caixa = Module::find<QLineEdit>(screen, QStringLiteral("edtLocalizaConfiguracao"));
            auto *lista = Module::find<QListWidget>(screen, QStringLiteral("lstLocalizaConfiguracao"));
            QCOMPARE(caixa->placeholderText(), QStringLiteral("Find a setting"));
            Module::press(screen, Qt::Key_F, Qt::ControlModifier);
            Module::keys(caixa, QStringLiteral("returns"));
            QVERIFY2(linhas(lista).contains(QStringLiteral("Returns — Returns")), qPrintable(acceptance::lines(linhas(lista))));
        });
        m->sync(1, 1);
    }
};

QTEST_MAIN(LocalizaTest)
#include "localizatest.moc"
