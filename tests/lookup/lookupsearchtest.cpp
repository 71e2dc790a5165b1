// The search condition the dialogs put between the markers, and the statement parsing of the
// general title sort.
#include "testdb.h"

#include <lookup/lookuppesquisaglobal.h>
#include <lookup/lookupsearch.h>

#include <QtTest>

#include <memory>

using lookup::ModoCaixa;

// Calls the functions that build conditions and sort orders directly, with text in and text out
// and no dialog. The one test that needs a database is the comparison of upper and lower case.
class LookupSearchTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

private slots:
    void operatorListsKeepTheirOwnOrders()
    {
        // The order matters wherever an operator is chosen by position: the third entry is
        // "Finalizado" in this list and "Contendo" in the next one.
        QCOMPARE(lookup::OperadoresPesquisa2(),
                 QStringList({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
        QCOMPARE(lookup::OperadoresPesquisa5(),
                 QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    }

    void predicateBindsTheTrimmedValue_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("comparacao");
        QTest::addColumn<QString>("bound");
        // The blanks around the text go first and the wildcards are added after that: "  abc "
        // becomes "abc" and then "%abc%".
        QTest::newRow("Contendo") << "Contendo" << "  abc " << "LIKE :PVALOR" << "%abc%";
        QTest::newRow("Iniciado") << "Iniciado" << "abc" << "LIKE :PVALOR" << "abc%";
        QTest::newRow("Finalizado") << "Finalizado" << "abc" << "LIKE :PVALOR" << "%abc";
        QTest::newRow("Contendo empty matches every non-null") << "Contendo" << "" << "LIKE :PVALOR" << "%%";
        // The comparison operators trim the value as well but add no wildcards.
        QTest::newRow("=") << "=" << " 10 " << "= :PVALOR" << "10";
        QTest::newRow("<") << "<" << "10" << "< :PVALOR" << "10";
        QTest::newRow("<=") << "<=" << "10" << "<= :PVALOR" << "10";
        QTest::newRow(">") << ">" << "10" << "> :PVALOR" << "10";
        QTest::newRow(">=") << ">=" << "10" << ">= :PVALOR" << "10";
        QTest::newRow("<>") << "<>" << "10" << "<> :PVALOR" << "10";
        // The value is bound to :PVALOR and not written into the statement, so the quote is
        // neither doubled nor removed.
        QTest::newRow("quote stays data") << "Contendo" << "O'Brien" << "LIKE :PVALOR" << "%O'Brien%";
        QTest::newRow("injection stays data") << "=" << "x' OR 1=1 --" << "= :PVALOR" << "x' OR 1=1 --";
    }

    void predicateBindsTheTrimmedValue()
    {
        QFETCH(QString, operador);
        QFETCH(QString, valor);
        const lookup::Predicado p = lookup::MontaPredicado(operador, valor);
        QTEST(p.comparacao, "comparacao");
        QTEST(p.valor, "bound");
    }

    void conditionCasesColumnAndValueByMode_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("valor");
        // Column and value have to be cased the same way, or they would never meet: Upper on the
        // column goes with "aÇão" turned into "AÇÃO".
        QTest::newRow("Maiúsculas") << int(ModoCaixa::Maiusculas) << "WHERE Upper(\"Descrição\") LIKE :PVALOR"
                                    << "%AÇÃO%";
        QTest::newRow("Minúsculas") << int(ModoCaixa::Minusculas) << "WHERE Lower(\"Descrição\") LIKE :PVALOR"
                                    << "%ação%";
        // Here both sides are left as they are, so the search tells upper from lower case.
        QTest::newRow("Idêntico") << int(ModoCaixa::Identico) << "WHERE \"Descrição\" LIKE :PVALOR" << "%aÇão%";
    }

    void conditionCasesColumnAndValueByMode()
    {
        QFETCH(int, modo);
        const lookup::CondicaoPesquisa c =
            lookup::MontaCondicao(QStringLiteral("Descrição"), ModoCaixa(modo), QStringLiteral("Contendo"),
                                  QStringLiteral("aÇão"));
        QTEST(c.linha, "linha");
        QTEST(c.valor, "valor");
    }

    // The typed text is cased as the database's UPPER cases the column it meets, one letter for
    // one: "straße" would never find "Straße" as "STRASSE". Each row is checked against the
    // database itself.
    void typedTextIsUpperCasedAsTheDatabaseDoes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("upper");
        QTest::newRow("sharp s stays") << "straße" << "STRAßE";
        // The sharp s has to stay the same when the text also holds letters beyond Latin-1, such
        // as ő.
        QTest::newRow("sharp s beside letters outside Latin-1") << "straße ő" << "STRAßE Ő";
        QTest::newRow("Portuguese accents") << "ação" << "AÇÃO";
        // Full Unicode upper-casing would turn the ligature into the two letters "FI". One letter
        // for one means that it stays.
        QTest::newRow("ligature stays one letter") << "ﬁo" << "ﬁO";
        QTest::newRow("apostrophe n stays") << "ŉ" << "ŉ";
        // The capital lies outside Latin-1 although the small letter is inside, so a conversion
        // kept within Latin-1 could not produce it.
        QTest::newRow("y with diaeresis leaves Latin-1") << "ÿ" << "Ÿ";
        QTest::newRow("digraph") << "ǆ" << "Ǆ";
        // This letter takes two QChar units in a QString, so casing unit by unit would leave it
        // unchanged.
        QTest::newRow("beyond the basic plane") << "𐐨" << "𐐀";
    }

    void typedTextIsUpperCasedAsTheDatabaseDoes()
    {
        QFETCH(QString, typed);
        QTEST(lookup::Maiusculas(typed), "upper");
        // The operator "=" adds no wildcards, so the bound value can be compared with the
        // upper-cased text as it is.
        const lookup::CondicaoPesquisa c =
            lookup::MontaCondicao(QStringLiteral("Nome"), ModoCaixa::Maiusculas, QStringLiteral("="), typed);
        QTEST(c.valor, "upper");
        // Created for the first data row and kept by the class, so the later rows use the same
        // connection.
        if (!db_) {
            db_ = std::make_unique<TestDb>();
        }
        const korva::db::Value stored =
            db_->scalar("SELECT UPPER(:t) FROM DUAL", {{"t", korva::db::Value::text(typed.toStdString())}});
        QCOMPARE(QString::fromStdString(stored.toText()), lookup::Maiusculas(typed));
        // Lower-casing is held to the same rule, with the database's LOWER as the measure.
        const korva::db::Value lowered =
            db_->scalar("SELECT LOWER(:t) FROM DUAL", {{"t", korva::db::Value::text(typed.toStdString())}});
        QCOMPARE(QString::fromStdString(lowered.toText()), lookup::Minusculas(typed));
    }

    void conditionQuotesColumnNamesWithQuotes()
    {
        const lookup::CondicaoPesquisa c =
            lookup::MontaCondicao(QStringLiteral("A\"B"), ModoCaixa::Identico, QStringLiteral("="), QStringLiteral("1"));
        // Inside a quoted SQL name a quote is written twice, so the column A"B becomes "A""B".
        QCOMPARE(c.linha, QStringLiteral("WHERE \"A\"\"B\" = :PVALOR"));
    }

    void titleSortParsesWhereAndOrder_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("novo");
        QTest::newRow("no where, no order")
            << "SELECT NOME FROM T\n" << "NOME" << "SELECT NOME FROM T\n order by \"NOME\" ASC /* ORDER ASC */";
        // The condition is carried over unchanged and the new order goes behind it. The whole text
        // is compared, so the spaces and the lower-case "where" count as well.
        QTest::newRow("where keeps its condition")
            << "SELECT Nome \"Descrição\", CODIGO_Familia \"Código\"\n  FROM KORVA_MAT.Familia\n WHERE nome like "
               ":wordsearch \n"
            << "Código"
            << "SELECT Nome \"Descrição\", CODIGO_Familia \"Código\"\n  FROM KORVA_MAT.Familia\n  where nome like "
               ":wordsearch order by \"Código\" ASC /* ORDER ASC */";
        // The input is what a first click on column B leaves, ending in ASC. The same column again
        // turns it to DESC, and the next row takes it back.
        QTest::newRow("second click descends")
            << "SELECT * FROM T where A = 1 order by \"B\" ASC /* ORDER ASC */\n" << "B"
            << "SELECT * FROM T  where A = 1 order by \"B\" DESC /* ORDER DESC */";
        QTest::newRow("third click ascends again")
            << "SELECT * FROM T where A = 1 order by \"B\" DESC /* ORDER DESC */\n" << "B"
            << "SELECT * FROM T  where A = 1 order by \"B\" ASC /* ORDER ASC */";
        // The old order on B is replaced, not extended, and its direction does not pass to C.
        QTest::newRow("another column starts ascending")
            << "SELECT * FROM T order by \"B\" ASC /* ORDER ASC */\n" << "C"
            << "SELECT * FROM T  order by \"C\" ASC /* ORDER ASC */";
        // An order on the same column without a direction or the trailing marker is taken out, and
        // nothing is put in its place.
        QTest::newRow("ordered by exactly that name: no order left")
            << "SELECT * FROM T order by \"B\"\n" << "B" << "SELECT * FROM T ";
    }

    void titleSortParsesWhereAndOrder()
    {
        QFETCH(QString, texto);
        QFETCH(QString, campo);
        QTEST(OrdenaPorTituloTexto(texto, campo), "novo");
    }
};

// No widgets are created here, so the variant without a GUI application is enough.
QTEST_GUILESS_MAIN(LookupSearchTest)
#include "lookupsearchtest.moc"
