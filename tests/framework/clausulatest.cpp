// The statement rewriting shared by the list screens, the filter dialog and the search
// dialogs: what each rewrite produces from statements with and without markers, and which
// filter criteria are refused before they reach the database.
#include <framework/clausula.h>

#include <QTest>

using namespace clausula;

class ClausulaTest : public QObject {
    Q_OBJECT

private slots:
    void quotedNamesDoubleEmbeddedQuotes();

    void titleClickWrapsOnceAndTogglesDirection();
    void titleClickOnAnotherColumnStartsAscending();
    void titleClickReplacesTheFilterDialogsOrder();

    void searchLinesCarryBothMarkers();
    void conditionReplacesThePreviousOne_data();
    void conditionReplacesThePreviousOne();
    void searchTitleClickKeepsTheCondition();
    void statementsWithoutMarkersAreWrappedFirst();

    void filterCondition_data();
    void filterCondition();
    void filterOrderQuotesOnlyDescendingNames();
    void filterStatementAndItsTest_data();
    void filterStatementAndItsTest();

    void commaTextRoundTrips_data();
    void commaTextRoundTrips();

    void criterionScreening_data();
    void criterionScreening();
};

void ClausulaTest::quotedNamesDoubleEmbeddedQuotes()
{
    QCOMPARE(NomeEntreAspas(QStringLiteral("NOME")), QStringLiteral("\"NOME\""));
    QCOMPARE(NomeEntreAspas(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
}

void ClausulaTest::titleClickWrapsOnceAndTogglesDirection()
{
    const QString inicial = QStringLiteral("select codigo, nome\nfrom t where ativo = 1 order by nome\n");
    const QStringList primeira = OrdenaPorColuna(inicial, QStringLiteral("NOME"));
    QCOMPARE(primeira, (QStringList{QStringLiteral("SELECT * FROM (select codigo, nome"),
                                    QStringLiteral("from t where ativo = 1 order by nome"), QStringLiteral(") X"),
                                    QStringLiteral("/* Clausula ORDER BY */"),
                                    QStringLiteral("ORDER BY \"NOME\" ASC /* ORDER ASC */")}));

    const QString texto1 = primeira.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QStringList segunda = primeira;
    segunda.last() = QStringLiteral("ORDER BY \"NOME\" DESC /* ORDER DESC */");
    QCOMPARE(OrdenaPorColuna(texto1, QStringLiteral("NOME")), segunda);

    const QString texto2 = segunda.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QCOMPARE(OrdenaPorColuna(texto2, QStringLiteral("NOME")), primeira);
}

void ClausulaTest::titleClickOnAnotherColumnStartsAscending()
{
    const QString desc = QStringLiteral("SELECT * FROM (select * from t) X\n/* Clausula ORDER BY */\n"
                                        "ORDER BY \"NOME\" DESC /* ORDER DESC */\n");
    QCOMPARE(OrdenaPorColuna(desc, QStringLiteral("CODIGO")).last(),
             QStringLiteral("ORDER BY \"CODIGO\" ASC /* ORDER ASC */"));
    const QString asc = QStringLiteral("SELECT * FROM (select * from t) X\n/* Clausula ORDER BY */\n"
                                       "ORDER BY \"NOME\" ASC /* ORDER ASC */\n");
    QCOMPARE(OrdenaPorColuna(asc, QStringLiteral("CODIGO")).last(),
             QStringLiteral("ORDER BY \"CODIGO\" ASC /* ORDER ASC */"));
}

void ClausulaTest::titleClickReplacesTheFilterDialogsOrder()
{
    const QString filtrado = ComandoFiltro(QStringLiteral("select * from t"), QStringLiteral("(a = 1)"),
                                           OrdemFiltro({QStringLiteral("NOME desc")}));
    QCOMPARE(OrdenaPorColuna(filtrado + QLatin1Char('\n'), QStringLiteral("CODIGO")),
             (QStringList{QStringLiteral("SELECT * FROM ( select * from t) X where (a = 1)"),
                          QStringLiteral("/* Clausula ORDER BY */"),
                          QStringLiteral("ORDER BY \"CODIGO\" ASC /* ORDER ASC */")}));
}

void ClausulaTest::searchLinesCarryBothMarkers()
{
    QCOMPARE(EnvolveComMarcadores(QStringLiteral("select a from t")),
             (QStringList{QStringLiteral("SELECT * FROM ("), QStringLiteral("select a from t"), QStringLiteral(")"),
                          MarcaWhere, MarcaOrderBy}));
    QCOMPARE(EnvolveComMarcadores(QStringLiteral("select a from t"), QStringLiteral(" A ")).last(),
             QStringLiteral("ORDER BY \"A\""));
}

void ClausulaTest::conditionReplacesThePreviousOne_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QStringList>("esperado");
    const QString sel = QStringLiteral("select a from t");
    const QString novo = QStringLiteral("WHERE Upper(\"A\") LIKE :pValor");
    const QStringList base = EnvolveComMarcadores(sel);
    const QStringList esperado = QStringList{QStringLiteral("SELECT * FROM ("), sel, QStringLiteral(")"), MarcaWhere,
                                             novo, MarcaOrderBy};
    QTest::newRow("first search") << base << esperado;
    QTest::newRow("previous condition") << QStringList{QStringLiteral("SELECT * FROM ("), sel, QStringLiteral(")"),
                                                       MarcaWhere, QStringLiteral("WHERE \"A\" = :old"), MarcaOrderBy}
                                        << esperado;
    QTest::newRow("order kept") << (QStringList(base) << QStringLiteral("ORDER BY \"A\""))
                                << (QStringList(esperado) << QStringLiteral("ORDER BY \"A\""));
    QTest::newRow("condition at the end")
        << QStringList{QStringLiteral("SELECT * FROM ("), sel, QStringLiteral(")"), MarcaWhere,
                       QStringLiteral("WHERE \"A\" = :old")}
        << QStringList{QStringLiteral("SELECT * FROM ("), sel, QStringLiteral(")"), MarcaWhere, novo};
}

void ClausulaTest::conditionReplacesThePreviousOne()
{
    QFETCH(QStringList, linhas);
    QFETCH(QStringList, esperado);
    const QString novo = QStringLiteral("WHERE Upper(\"A\") LIKE :pValor");
    QCOMPARE(SubstituiCondicao(linhas, novo), esperado);
    // Searching twice leaves one condition.
    QCOMPARE(SubstituiCondicao(SubstituiCondicao(linhas, novo), novo), esperado);
}

void ClausulaTest::searchTitleClickKeepsTheCondition()
{
    const QStringList comCondicao = SubstituiCondicao(EnvolveComMarcadores(QStringLiteral("select a, b from t")),
                                                      QStringLiteral("WHERE \"A\" = :pValor"));
    const QStringList ordenado = SubstituiOrdem(comCondicao, QStringLiteral("B"));
    QCOMPARE(ordenado, QStringList(comCondicao) << QStringLiteral("ORDER BY \"B\""));
    QCOMPARE(SubstituiOrdem(ordenado, QStringLiteral("A")), QStringList(comCondicao) << QStringLiteral("ORDER BY \"A\""));
}

void ClausulaTest::statementsWithoutMarkersAreWrappedFirst()
{
    const QStringList semMarcas{QStringLiteral("select a from t"), QStringLiteral("where b = 1")};
    QCOMPARE(SubstituiCondicao(semMarcas, QStringLiteral("WHERE \"A\" = :v")),
             (QStringList{QStringLiteral("SELECT * FROM ("), QStringLiteral("select a from t\nwhere b = 1"),
                          QStringLiteral(")"), MarcaWhere, QStringLiteral("WHERE \"A\" = :v"), MarcaOrderBy}));
    QCOMPARE(SubstituiOrdem(semMarcas, QStringLiteral("A")).mid(3),
             (QStringList{MarcaWhere, MarcaOrderBy, QStringLiteral("ORDER BY \"A\"")}));
}

void ClausulaTest::filterCondition_data()
{
    QTest::addColumn<QString>("criterio");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("both") << "a = 1" << "b = 2" << "(a = 1) AND (b = 2)";
    QTest::newRow("criterion only") << "a = 1" << "  " << "(a = 1)";
    QTest::newRow("extra only") << " \n" << "b = 2" << "(b = 2)";
    QTest::newRow("neither") << "" << "" << "";
}

void ClausulaTest::filterCondition()
{
    QFETCH(QString, criterio);
    QFETCH(QString, extra);
    QFETCH(QString, esperado);
    QCOMPARE(CondicaoFiltro(criterio, extra), esperado);
}

void ClausulaTest::filterOrderQuotesOnlyDescendingNames()
{
    QCOMPARE(OrdemFiltro({}), QString());
    QCOMPARE(OrdemFiltro({QStringLiteral("CODIGO"), QStringLiteral("NOME desc"), QStringLiteral("DATA DESC")}),
             QStringLiteral("/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc,\"DATA\" DESC"));
}

void ClausulaTest::filterStatementAndItsTest_data()
{
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("teste");
    const QString b = QStringLiteral("SELECT * FROM ( select * from t) X");
    QTest::newRow("nothing") << "" << "" << b << b + " where 1 = 0";
    QTest::newRow("condition") << " (a = 1) " << "" << b + " where (a = 1)" << b + " where (a = 1) and 1 = 0";
    QTest::newRow("condition and order") << "(a = 1)" << " order by A" << b + " where (a = 1) order by A"
                                         << b + " where (a = 1) and 1 = 0 order by A";
}

void ClausulaTest::filterStatementAndItsTest()
{
    QFETCH(QString, condicao);
    QFETCH(QString, ordem);
    QFETCH(QString, comando);
    QFETCH(QString, teste);
    QCOMPARE(ComandoFiltro(QStringLiteral("select * from t"), condicao, ordem), comando);
    QCOMPARE(ComandoTesteFiltro(QStringLiteral("select * from t"), condicao, ordem), teste);
}

void ClausulaTest::commaTextRoundTrips_data()
{
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<QString>("texto");
    QTest::newRow("empty") << QStringList() << "";
    QTest::newRow("plain") << QStringList{"A", "B"} << "A,B";
    QTest::newRow("blank inside") << QStringList{"A desc", "B"} << "\"A desc\",B";
    QTest::newRow("quote inside") << QStringList{"A\"B"} << "\"A\"\"B\"";
    QTest::newRow("title-click name") << QStringList{"NOME"} << "NOME";
}

void ClausulaTest::commaTextRoundTrips()
{
    QFETCH(QStringList, entradas);
    QFETCH(QString, texto);
    QCOMPARE(TextoVirgulas(entradas), texto);
    QCOMPARE(ListaVirgulas(texto), entradas);
    // What a title click stores: the quoted name, read back as the bare name.
    QCOMPARE(ListaVirgulas(QStringLiteral("\"NOME\"")), QStringList{QStringLiteral("NOME")});
}

void ClausulaTest::criterionScreening_data()
{
    QTest::addColumn<QString>("criterio");
    QTest::addColumn<QString>("recusa");
    QTest::newRow("plain condition") << "\"NOME\" = 'A' AND CODIGO > 2" << "";
    QTest::newRow("words inside literals") << "OBS like '%delete; drop%'" << "";
    QTest::newRow("quoted identifier") << "\"UPDATE\" = 1" << "";
    QTest::newRow("comment") << "a = 1 /* insert */ and b = 2 -- update\n and c = 3" << "";
    QTest::newRow("identifier containing a word") << "DATA_UPDATE is null and DELETED = 0" << "";
    QTest::newRow("case expression") << "case when a = 1 then 1 else 0 end = 1" << "";
    QTest::newRow("second statement") << "1=1; DELETE FROM KORVA_MAT.T" << ";";
    QTest::newRow("update in lower case") << "a in (select 1 from dual where 0 = (update t set x = 1))" << "UPDATE";
    QTest::newRow("sequence") << "CODIGO = KORVA_MAT.SQ_T.nextval" << "NEXTVAL";
    QTest::newRow("job routine") << "1 = korva.pkg_notificacao.drop_job_notificacao(1)" << "PKG_NOTIFICACAO";
    QTest::newRow("company switch") << "KORVA.PKG_KORVA.SET_EMPRESA(2) is null" << "SET_EMPRESA";
    QTest::newRow("open literal") << "a = 'x" << "'";
    QTest::newRow("open comment") << "a = 1 /* and" << "/*";
    QTest::newRow("line comment at the end") << "a = 1 -- rest" << "--";
    QTest::newRow("anonymous block") << "begin null" << "BEGIN";
}

void ClausulaTest::criterionScreening()
{
    QFETCH(QString, criterio);
    QFETCH(QString, recusa);
    QCOMPARE(CriterioAlteraDados(criterio), recusa);
}

QTEST_GUILESS_MAIN(ClausulaTest)
#include "clausulatest.moc"
