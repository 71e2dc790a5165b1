// What a user types into the data-aware edits of the detail screen, through the built plug-in:
// keys pressed one by one where the focus is (the "/" of a date, Ctrl+A, Delete, Tab), the row
// saved with Grava, and the database read afterwards. Dates are stored as typed, with or without
// their slashes, and an impossible one is refused in Portuguese and kept for correction; a text
// stops at its column's width instead of failing the save; a numeric edit refuses letters.
#include "telas.h"

#include <QPlainTextEdit>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

const QString kGravar = QStringLiteral("B_Grava");

// Keys as a user presses them, each to the control that has the focus then: characters, and
// {tab}, {del}, {ctrl+a} for those keys.
void press(const QString &keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "no control has the focus");
        if (keys.at(i) != QLatin1Char('{')) {
            Module::keys(target, keys.mid(i, 1));
            continue;
        }
        const qsizetype end = keys.indexOf(QLatin1Char('}'), i);
        const QString name = keys.mid(i + 1, end - i - 1);
        i = end;
        if (name == QLatin1String("tab")) {
            Module::key(target, Qt::Key_Tab);
        } else if (name == QLatin1String("del")) {
            Module::key(target, Qt::Key_Delete);
        } else if (name == QLatin1String("ctrl+a")) {
            Module::key(target, Qt::Key_A, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable("unknown key " + name));
        }
    }
}

// A click into the control, as a user starts typing into it.
void clickInto(QWidget *control)
{
    Module::focus(control);
    Module::click(control);
}

}  // namespace

class EntradasTest : public acceptance::TelaTest {
    Q_OBJECT

private:
    // The text the error dialog shows for what the next action raises; its OK clicked.
    void expectError(QString *shown)
    {
        m->when(QStringLiteral("F_Erro"), [shown](QWidget *error) {
            *shown = Module::find<QPlainTextEdit>(error, QStringLiteral("Memo1"))->toPlainText();
            Module::click(Module::find(error, QStringLiteral("SpeedButton1")));
        });
    }

private slots:
    void datesAreStoredAsTyped_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("keys");  // after a click into the control
        QTest::addColumn<QString>("expected");
        // Company 1 has its consumption period (01/07/2025 to 31/12/2025); company 2 has none.
        QTest::newRow("Data Início Transferências: cleared, then typed with its slashes")
            << 1 << "dteDataInicioTransferencias" << "DATA_INICIO_TRANSFERENCIAS" << "{ctrl+a}{del}15/04/2024{tab}"
            << "15/04/2024 00:00";
        QTest::newRow("Período Consumo (start): an empty date typed with its slashes")
            << 2 << "dtePeriodoConsumoInicial" << "PERIODO_CONSUMO_INICIAL" << "15/04/2024{tab}" << "15/04/2024 00:00";
        QTest::newRow("Período Consumo (end): an empty date typed as digits")
            << 2 << "dtePeriodoConsumoFinal" << "PERIODO_CONSUMO_FINAL" << "15042024{tab}" << "15/04/2024 00:00";
        QTest::newRow("Período Consumo (start): a filled date replaced after Ctrl+A")
            << 1 << "dtePeriodoConsumoInicial" << "PERIODO_CONSUMO_INICIAL" << "{ctrl+a}02/01/2026{tab}"
            << "02/01/2026 00:00";
        QTest::newRow("Período Consumo (end): replaced as digits, saved without leaving it")
            << 1 << "dtePeriodoConsumoFinal" << "PERIODO_CONSUMO_FINAL" << "{ctrl+a}30062026" << "30/06/2026 00:00";
        QTest::newRow("Período Consumo (end): cleared")
            << 1 << "dtePeriodoConsumoFinal" << "PERIODO_CONSUMO_FINAL" << "{ctrl+a}{del}{tab}" << "<null>";
    }

    // The date stored is the one typed; Tab leaves the date in one press, as any edit.
    void datesAreStoredAsTyped()
    {
        QFETCH(int, company);
        QFETCH(QString, control);
        QFETCH(QString, column);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        bool closed = false;
        t->alter(company, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("tsGeral")));
            auto *date = Module::find<QLineEdit>(screen, control);
            QVERIFY(date);
            clickInto(date);
            press(keys);
            if (keys.endsWith(QLatin1String("{tab}"))) {
                QVERIFY2(QApplication::focusWidget() != date, "Tab did not leave the date");
            }
            Module::click(Module::find(screen, kGravar));
            closed = !screen->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(t->stored(company, QStringLiteral("TO_CHAR(%1, 'DD/MM/YYYY HH24:MI')").arg(column)), expected);
    }

    // 31/02/2024 is refused on leaving the date, in Portuguese, and stays in the edit with the
    // focus for correction; nothing is stored until it is corrected.
    void anImpossibleDateIsRefusedAndKeptForCorrection()
    {
        const QString column = QStringLiteral("TO_CHAR(DATA_INICIO_TRANSFERENCIAS, 'DD/MM/YYYY')");
        const QString before = t->stored(1, column);
        QString shown;
        QString kept;
        bool focusBack = false;
        bool closed = false;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("tsGeral")));
            auto *date = Module::find<QLineEdit>(screen, QStringLiteral("dteDataInicioTransferencias"));
            QVERIFY(date);
            clickInto(date);
            expectError(&shown);
            press(QStringLiteral("{ctrl+a}31/02/2024{tab}"));
            // Back from the message, the screen's focus is in the date again.
            Module::settle(screen);
            focusBack = QTest::qWaitFor([date] { return QApplication::focusWidget() == date; }, 2000);
            kept = date->displayText();
            QCOMPARE(t->stored(1, column), before);
            press(QStringLiteral("{ctrl+a}28/02/2024"));
            Module::click(Module::find(screen, kGravar));
            closed = !screen->isVisible();
        });
        QCOMPARE(shown, QStringLiteral("'31/02/2024' não é uma data válida."));
        QVERIFY(focusBack);
        QCOMPARE(kept, QStringLiteral("31/02/2024"));
        QVERIFY(closed);
        QCOMPARE(t->stored(1, column), QStringLiteral("28/02/2024"));
    }

    // Saving with an impossible date still in the edit saves nothing: the message comes and the
    // screen stays open with the text. The user then gives up (clears it, leaves without saving)
    // and the stored date is as it was.
    void anImpossibleDateIsNeverSaved()
    {
        const QString column = QStringLiteral("TO_CHAR(PERIODO_CONSUMO_INICIAL, 'DD/MM/YYYY')");
        const QString before = t->stored(1, column);
        QString shown;
        QString kept;
        bool open = false;
        bool focusBack = false;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, QStringLiteral("tsGeral")));
            auto *date = Module::find<QLineEdit>(screen, QStringLiteral("dtePeriodoConsumoInicial"));
            QVERIFY(date);
            clickInto(date);
            press(QStringLiteral("{ctrl+a}31022024"));
            expectError(&shown);
            Module::click(Module::find(screen, kGravar));
            open = screen->isVisible();
            kept = date->displayText();
            Module::settle(screen);
            focusBack = QTest::qWaitFor([date] { return QApplication::focusWidget() == date; }, 2000);
            press(QStringLiteral("{ctrl+a}{del}"));
        });
        QCOMPARE(shown, QStringLiteral("'31/02/2024' não é uma data válida."));
        QVERIFY(open);
        QCOMPARE(kept, QStringLiteral("31/02/2024"));
        QVERIFY(focusBack);
        QCOMPARE(t->stored(1, column), before);
    }

    void textsStopAtTheColumnWidth_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::newRow("Prefixo Documento, VARCHAR2(20)")
            << "TbS_DIFAL" << "Edt_PrefixoDocumentoDifal" << "PREFIXO_DOCUMENTO_DIFAL" << 20;
        QTest::newRow("Complemento Título, VARCHAR2(100)") << "tsGeral" << "DBEdit1" << "COMPLEMENTO_TITULO" << 100;
    }

    // A text longer than its column is cut where the column ends as it is typed; the save
    // succeeds with the first characters.
    void textsStopAtTheColumnWidth()
    {
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(QString, column);
        QFETCH(int, width);
        const QString typed = QStringLiteral("Prefixo de documento longo demais, bem mais que cem caracteres, para ver "
                                             "onde a edição para de aceitar: aqui.");
        QVERIFY(typed.size() > width);
        QString shown;
        bool closed = false;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, page));
            auto *edit = Module::find<QLineEdit>(screen, control);
            QVERIFY(edit);
            clickInto(edit);
            press(QStringLiteral("{ctrl+a}") + typed + QStringLiteral("{tab}"));
            shown = edit->text();
            Module::click(Module::find(screen, kGravar));
            closed = !screen->isVisible();
        });
        QCOMPARE(shown, typed.left(width));
        QVERIFY(closed);
        QCOMPARE(t->stored(1, column), typed.left(width));
    }

    void numericEditsRefuseLetters_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");  // the stored value, an expression when it starts with SELECT
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");  // empty: the value as it was
        const QString suprimentos = QStringLiteral("SELECT FAIXA_NUMERICA_SUPRIMENTO_INI FROM KORVA.CONFIG_KORVA");
        // The numeric ranges of the configuration row, NUMBER(9).
        QTest::newRow("Suprimentos (from): letters only") << "tsGeral" << "edtSupIni" << suprimentos << "{ctrl+a}abc"
                                                          << "1" << QString();
        QTest::newRow("Suprimentos (from): letters among digits")
            << "tsGeral" << "edtSupIni" << suprimentos << "{ctrl+a}1a0b0" << "100" << "100";
        QTest::newRow("Serviços (to): a decimal comma in a whole number")
            << "tsGeral" << "edtServFim" << "SELECT FAIXA_NUMERICA_SERVICO_FIM FROM KORVA.CONFIG_KORVA" << "{ctrl+a}99999,8"
            << "999998" << "999998";
        // Percentual, NUMBER(5,2): the decimal comma, a point read as one.
        QTest::newRow("Custo Médio percentual: letters and a point")
            << "tsCustoMedio" << "DBEdit5" << "PERCENTUAL_DESCONTO_CUSTO" << "{ctrl+a}7x.5y" << "7,5" << "7.5";
    }

    // Letters typed into a numeric edit are refused as they are typed: no message, and what
    // is saved is the number the edit shows.
    void numericEditsRefuseLetters()
    {
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        const auto read = [&] {
            return value.startsWith(QLatin1String("SELECT ")) ? m->text(value.toStdString()) : t->stored(1, value);
        };
        const QString before = read();
        QString typed;
        bool closed = false;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, page));
            auto *edit = Module::find<QLineEdit>(screen, control);
            QVERIFY(edit);
            clickInto(edit);
            press(keys);
            typed = edit->text();
            Module::click(Module::find(screen, kGravar));
            closed = !screen->isVisible();
        });
        QCOMPARE(typed, shown);
        QVERIFY(closed);
        QCOMPARE(read(), expected.isEmpty() ? before : expected);
    }
};

ACCEPTANCE_MAIN(EntradasTest)
#include "entradastest.moc"
