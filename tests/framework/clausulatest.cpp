// The statement rewriting shared by the list screens, the filter dialog and the search
// dialogs: what each rewrite produces from statements with and without markers, and which
// filter criteria are refused before they reach the database.
#include <framework/clausula.h>

#include <QTest>

using namespace clausula;

// These tests work on text alone and touch no database. A slot with a `_data` companion runs once
// per row of that table. Comparisons are exact, so a changed blank, line split or marker text
// fails here, and the rewrites depend on finding those markers again in their own output.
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
    // A plain name only gains the surrounding quotes.
    QCOMPARE(NomeEntreAspas(QStringLiteral("NOME")), QStringLiteral("\"NOME\""));
    // The inner quote is doubled before the outer pair goes on: A"B has three characters and
    // becomes the six of "A""B". Without the doubling, the name would end at its own quote.
    QCOMPARE(NomeEntreAspas(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
}

void ClausulaTest::titleClickWrapsOnceAndTogglesDirection()
{
    // The statement has its own order by and a trailing line break. The old order must end up
    // inside the parentheses, where the outer ORDER BY overrides it, and the line break must not
    // leave an empty last line.
    const QString inicial = QStringLiteral("select codigo, nome\nfrom t where ativo = 1 order by nome\n");
    const QStringList primeira = OrdenaPorColuna(inicial, QStringLiteral("NOME"));
    // The opening text joins the first line of the statement, so its two lines stay two lines. The
    // marker has a line of its own, and the direction is repeated in a comment at the end of the
    // ORDER BY line.
    QCOMPARE(primeira, (QStringList{QStringLiteral("SELECT * FROM (select codigo, nome"),
                                    QStringLiteral("from t where ativo = 1 order by nome"), QStringLiteral(") X"),
                                    QStringLiteral("/* Clausula ORDER BY */"),
                                    QStringLiteral("ORDER BY \"NOME\" ASC /* ORDER ASC */")}));

    // The list is turned back into text with a line break after each line, so that the second
    // click starts from exactly what the first one produced.
    const QString texto1 = primeira.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QStringList segunda = primeira;
    segunda.last() = QStringLiteral("ORDER BY \"NOME\" DESC /* ORDER DESC */");
    // Same column again: only the last line may differ. A second SELECT * FROM ( around the
    // statement would mean the marker was not recognised.
    QCOMPARE(OrdenaPorColuna(texto1, QStringLiteral("NOME")), segunda);

    const QString texto2 = segunda.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // The third click must give the first result again, so any number of clicks alternates between
    // two statements of the same length.
    QCOMPARE(OrdenaPorColuna(texto2, QStringLiteral("NOME")), primeira);
}

void ClausulaTest::titleClickOnAnotherColumnStartsAscending()
{
    // Descending on NOME, then a click on CODIGO. A rewrite that carried the old direction over to
    // the new column would give DESC here.
    const QString desc = QStringLiteral("SELECT * FROM (select * from t) X\n/* Clausula ORDER BY */\n"
                                        "ORDER BY \"NOME\" DESC /* ORDER DESC */\n");
    QCOMPARE(OrdenaPorColuna(desc, QStringLiteral("CODIGO")).last(),
             QStringLiteral("ORDER BY \"CODIGO\" ASC /* ORDER ASC */"));
    // The ascending start is needed as well: a rewrite that toggled without comparing column names
    // would give ASC in the case above and pass, but gives DESC here.
    const QString asc = QStringLiteral("SELECT * FROM (select * from t) X\n/* Clausula ORDER BY */\n"
                                       "ORDER BY \"NOME\" ASC /* ORDER ASC */\n");
    QCOMPARE(OrdenaPorColuna(asc, QStringLiteral("CODIGO")).last(),
             QStringLiteral("ORDER BY \"CODIGO\" ASC /* ORDER ASC */"));
}

void ClausulaTest::titleClickReplacesTheFilterDialogsOrder()
{
    // The filter puts the condition, the marker and its order on one line, unlike the title click,
    // which gives the marker its own line. The rewrite therefore has to find the marker in the
    // middle of a line.
    const QString filtrado = ComandoFiltro(QStringLiteral("select * from t"), QStringLiteral("(a = 1)"),
                                           OrdemFiltro({QStringLiteral("NOME desc")}));
    // What stood before the marker is kept, condition included and without the blank that preceded
    // the marker. The filter's order by "NOME" desc is gone, and the statement is not wrapped a
    // second time.
    QCOMPARE(OrdenaPorColuna(filtrado + QLatin1Char('\n'), QStringLiteral("CODIGO")),
             (QStringList{QStringLiteral("SELECT * FROM ( select * from t) X where (a = 1)"),
                          QStringLiteral("/* Clausula ORDER BY */"),
                          QStringLiteral("ORDER BY \"CODIGO\" ASC /* ORDER ASC */")}));
}

void ClausulaTest::searchLinesCarryBothMarkers()
{
    // Without a column the list ends at the order marker, with nothing below it. Both markers are
    // present from the start, so later replacements have a fixed place to write to.
    QCOMPARE(EnvolveComMarcadores(QStringLiteral("select a from t")),
             (QStringList{QStringLiteral("SELECT * FROM ("), QStringLiteral("select a from t"), QStringLiteral(")"),
                          MarcaWhere, MarcaOrderBy}));
    // The column name is trimmed before it is quoted. " A " quoted as it stands would name a
    // different column.
    QCOMPARE(EnvolveComMarcadores(QStringLiteral("select a from t"), QStringLiteral(" A ")).last(),
             QStringLiteral("ORDER BY \"A\""));
}

// Each row gives a marked statement and the lines expected once the condition is replaced. The
// expected condition text is repeated in the test body, and the two must stay identical.
void ClausulaTest::conditionReplacesThePreviousOne_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QStringList>("esperado");
    const QString sel = QStringLiteral("select a from t");
    const QString novo = QStringLiteral("WHERE Upper(\"A\") LIKE :pValor");
    // The markers are there but no condition yet, so the new one has to be inserted between them
    // instead of replacing a line.
    const QStringList base = EnvolveComMarcadores(sel);
    const QStringList esperado = QStringList{QStringLiteral("SELECT * FROM ("), sel, QStringLiteral(")"), MarcaWhere,
                                             novo, MarcaOrderBy};
    QTest::newRow("first search") << base << esperado;
    QTest::newRow("previous condition") << QStringList{QStringLiteral("SELECT * FROM ("), sel, QStringLiteral(")"),
                                                       MarcaWhere, QStringLiteral("WHERE \"A\" = :old"), MarcaOrderBy}
                                        << esperado;
    // The order line belongs to the second marker and must survive a new search. Both lists are
    // copied before the line is appended, because the originals are const and serve the other rows
    // too.
    QTest::newRow("order kept") << (QStringList(base) << QStringLiteral("ORDER BY \"A\""))
                                << (QStringList(esperado) << QStringLiteral("ORDER BY \"A\""));
    // With no order marker to stop at, the old condition runs to the end of the list. The result
    // has no order marker either: one is not added to a statement that already carries the
    // condition marker.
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
    // The bind name differs between the old condition (:old) and the new one (:pValor), so a
    // leftover line would show up in the comparison.
    QCOMPARE(SubstituiCondicao(linhas, novo), esperado);
    // Searching twice leaves one condition.
    QCOMPARE(SubstituiCondicao(SubstituiCondicao(linhas, novo), novo), esperado);
}

void ClausulaTest::searchTitleClickKeepsTheCondition()
{
    // The same sequence as a search followed by title clicks: wrap, set the condition, then order.
    // Each step reads the markers left by the step before.
    const QStringList comCondicao = SubstituiCondicao(EnvolveComMarcadores(QStringLiteral("select a, b from t")),
                                                      QStringLiteral("WHERE \"A\" = :pValor"));
    const QStringList ordenado = SubstituiOrdem(comCondicao, QStringLiteral("B"));
    // The order line goes after the last marker, and the lines before it, the condition among
    // them, stay as they were.
    QCOMPARE(ordenado, QStringList(comCondicao) << QStringLiteral("ORDER BY \"B\""));
    // The second order replaces the first. Appending it would leave two ORDER BY lines in one
    // statement.
    QCOMPARE(SubstituiOrdem(ordenado, QStringLiteral("A")), QStringList(comCondicao) << QStringLiteral("ORDER BY \"A\""));
}

void ClausulaTest::statementsWithoutMarkersAreWrappedFirst()
{
    // The inner where is part of the user's statement and must not be taken for the replaceable
    // condition, since no marker precedes it.
    const QStringList semMarcas{QStringLiteral("select a from t"), QStringLiteral("where b = 1")};
    // Wrapping joins the original lines into a single entry with a line break inside, so the list
    // has six entries and not seven. The order marker is written although only a condition was
    // asked for.
    QCOMPARE(SubstituiCondicao(semMarcas, QStringLiteral("WHERE \"A\" = :v")),
             (QStringList{QStringLiteral("SELECT * FROM ("), QStringLiteral("select a from t\nwhere b = 1"),
                          QStringLiteral(")"), MarcaWhere, QStringLiteral("WHERE \"A\" = :v"), MarcaOrderBy}));
    // The three wrapping entries, opening, statement and closing parenthesis, are skipped. What
    // remains shows that the condition marker is kept even with no condition under it.
    QCOMPARE(SubstituiOrdem(semMarcas, QStringLiteral("A")).mid(3),
             (QStringList{MarcaWhere, MarcaOrderBy, QStringLiteral("ORDER BY \"A\"")}));
}

// Each side gets its own parentheses, so an OR inside one cannot change how the other is combined:
// b = 2 with a = 1 OR c = 3 has to stay (b = 2) AND (a = 1 OR c = 3).
void ClausulaTest::filterCondition_data()
{
    QTest::addColumn<QString>("criterio");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("esperado");
    // The screen's own condition first; the criterion stays one parenthesised condition.
    QTest::newRow("both") << "a = 1" << "b = 2" << "(b = 2) AND (a = 1)";
    // A side made of blanks counts as absent. Taken literally it would give (  ) AND (a = 1),
    // which is not valid SQL.
    QTest::newRow("criterion only") << "a = 1" << "  " << "(a = 1)";
    // A line break counts as blank too.
    QTest::newRow("extra only") << " \n" << "b = 2" << "(b = 2)";
    // Nothing on either side gives an empty text and not a pair of parentheses; an empty condition
    // makes the statement builder leave out the where.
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
    // An empty list gives no marker and no order by, so nothing is left dangling at the end of the
    // statement.
    QCOMPARE(OrdemFiltro({}), QString());
    // A plain entry passes through unchanged. For an entry with a direction only the name is
    // quoted and the direction keeps the user's case: NOME desc becomes "NOME" desc. Quoting the
    // whole entry would turn it into a column called NOME desc.
    QCOMPARE(OrdemFiltro({QStringLiteral("CODIGO"), QStringLiteral("NOME desc"), QStringLiteral("DATA DESC")}),
             QStringLiteral("/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc,\"DATA\" DESC"));
}

// Each row holds the statement to run and its test form. The test form adds 1 = 0, which no row
// meets, so the database can check the text without returning data.
void ClausulaTest::filterStatementAndItsTest_data()
{
    QTest::addColumn<QString>("condicao");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("teste");
    const QString b = QStringLiteral("SELECT * FROM ( select * from t) X");
    // With no condition the test form has to bring its own where.
    QTest::newRow("nothing") << "" << "" << b << b + " where 1 = 0";
    // Blanks around the condition are trimmed, and 1 = 0 is joined with and to the where already
    // there.
    QTest::newRow("condition") << " (a = 1) " << "" << b + " where (a = 1)" << b + " where (a = 1) and 1 = 0";
    // The added test goes before the order by, because SQL does not take a condition after it.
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

// Each row is checked in both directions, so the text column has to be exactly what the writer
// produces, not merely something the reader accepts.
void ClausulaTest::commaTextRoundTrips_data()
{
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<QString>("texto");
    // No entries and an empty text must correspond. A plain split of an empty string at the comma
    // would give one empty entry.
    QTest::newRow("empty") << QStringList() << "";
    QTest::newRow("plain") << QStringList{"A", "B"} << "A,B";
    // Quotes are added only where an entry needs them: the blank in A desc calls for them, B stays
    // bare.
    QTest::newRow("blank inside") << QStringList{"A desc", "B"} << "\"A desc\",B";
    // A quote inside an entry is doubled and the entry is quoted, so the reader can tell it from
    // the closing quote.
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

// Each row gives a criterion, the expected reason and the piece of text blamed for it. Accepted
// rows carry an empty piece. The reason is held as an int and compared with the enum through a
// cast.
void ClausulaTest::criterionScreening_data()
{
    QTest::addColumn<QString>("criterio");
    QTest::addColumn<int>("motivo");
    QTest::addColumn<QString>("trecho");
    const int aceito = int(Recusa::Nenhuma);

    // What the filter builder writes, and ordinary conditions a user types.
    QTest::newRow("builder: comparison") << " \"CODIGO_EMPRESA\" = 3" << aceito << "";
    QTest::newRow("builder: like and parentheses") << " (  \"RAZAO_SOCIAL\" like '%FILIAL%'  OR  \"CODIGO_EMPRESA\" <= 2 ) "
                                                   << aceito << "";
    QTest::newRow("builder: period of dates")
        << " \"DATA\" BETWEEN TO_DATE('01/01/2024','DD-MM-YYYY') AND TO_DATE('31/12/2024','DD-MM-YYYY')" << aceito << "";
    // Known functions may be nested, and case ... end is accepted as an ordinary expression.
    QTest::newRow("functions and case") << "NVL(UPPER(SUBSTR(X.NOME, 1, 3)), '-') <> 'ABC' and case when a = 1 then 1 else 0 end = 1"
                                        << aceito << "";
    // The FROM inside EXTRACT is part of the function's syntax and must not be taken for a
    // sub-select.
    QTest::newRow("cast and extract") << "CAST(CODIGO AS NUMBER(10)) > 2 AND EXTRACT(YEAR FROM DATA) = 2024" << aceito << "";
    QTest::newRow("in list, not, is null") << "CODIGO NOT IN (1, 2, 3) AND OBS IS NOT NULL" << aceito << "";
    // The content of a literal is data: neither the separator nor the keywords in it count.
    QTest::newRow("strings holding ; and keywords") << "OBS like '%delete; drop UNION select nextval%'" << aceito << "";
    // Quotes make these words column names. The exemption does not reach NEXTVAL and CURRVAL,
    // which are refused further down even when quoted.
    QTest::newRow("quoted name that reads as a keyword") << "\"UPDATE\" = 1 and \"UNION\" = 2" << aceito << "";
    // Keywords are compared as whole words; searching for them as substrings would refuse
    // DATA_UPDATE because of its ending.
    QTest::newRow("names containing keywords") << "DATA_UPDATE is null and DELETED = 0 and SELECTED = 1" << aceito << "";
    // The one sub-select among the accepted rows: NUMERO from KORVA.CLAUSULA_IN, restricted by
    // CHAVE to a number. The alias is optional and case does not matter, as the next row shows.
    QTest::newRow("key list of the screens") << "CODIGO IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 10)"
                                             << aceito << "";
    QTest::newRow("key list without alias") << "CODIGO IN (select numero from korva.clausula_in where chave = 1)" << aceito << "";
    // Accepted because the test body passes :EMPRESA as a supplied bind; the last row has the same
    // form with a name that is not passed.
    QTest::newRow("bind the screen supplies") << "CODIGO_EMPRESA = :EMPRESA" << aceito << "";

    // Out of the condition.
    QTest::newRow("closes the condition and adds rows")
        << "1=0) UNION ALL SELECT * FROM (SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 5) Y WHERE (1=1"
        << int(Recusa::Parenteses) << ")";
    // The blamed piece is the parenthesis without a partner: the opening one here, the closing one
    // in the row above. A final count of the two kinds would not catch a criterion that closes
    // first and reopens later.
    QTest::newRow("parenthesis left open") << "(a = 1 or b = 2" << int(Recusa::Parenteses) << "(";
    // The parentheses balance and a union is present, yet the reason is the sub-select, because
    // select is met first.
    QTest::newRow("union inside balanced parentheses") << "a in (select 1 from dual union select 2 from dual)"
                                                       << int(Recusa::Subconsulta) << "select";
    // The blamed piece keeps the case the user typed, hence union here and MINUS in the next row.
    QTest::newRow("set operator") << "a = 1 union all b = 2" << int(Recusa::Conjunto) << "union";
    QTest::newRow("minus") << "a = 1 MINUS b" << int(Recusa::Conjunto) << "MINUS";
    QTest::newRow("intersect") << "a = 1 intersect b" << int(Recusa::Conjunto) << "intersect";
    QTest::newRow("except") << "a = 1 EXCEPT b" << int(Recusa::Conjunto) << "EXCEPT";
    QTest::newRow("exists over another table") << "EXISTS (SELECT 1 FROM KORVA.SENHA_USUARIO)" << int(Recusa::Subconsulta)
                                               << "SELECT";
    QTest::newRow("scalar sub-select") << "(select max(codigo) from korva_fis.empresa) > 1" << int(Recusa::Subconsulta)
                                       << "select";
    // The same shape as the accepted key list with another table, so the table name is part of the
    // test.
    QTest::newRow("key list of another table") << "CODIGO IN (SELECT NUMERO FROM KORVA.OUTRA WHERE CHAVE = 1)"
                                               << int(Recusa::Subconsulta) << "SELECT";
    // The right table is not enough. With OR 1 = 1 the list would return the keys of every CHAVE,
    // so nothing may follow the comparison with the number.
    QTest::newRow("key list with more conditions") << "CODIGO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 OR 1 = 1)"
                                                   << int(Recusa::Subconsulta) << "SELECT";
    // VALUES produces rows without the word SELECT and is refused as a sub-select.
    QTest::newRow("values") << "a IN (VALUES (1))" << int(Recusa::Subconsulta) << "VALUES";
    QTest::newRow("second statement") << "1=1; DELETE FROM KORVA_MAT.T" << int(Recusa::Separador) << ";";
    // The filter adds a closing parenthesis after the criterion; a line comment would swallow it
    // along with whatever follows on that line.
    QTest::newRow("line comment") << "a = 1 -- and b = 2" << int(Recusa::Comentario) << "--";
    QTest::newRow("block comment") << "a = 1 /* x */" << int(Recusa::Comentario) << "/*";
    // An unclosed literal would take in the text appended after the criterion, in the same way as
    // a comment.
    QTest::newRow("open literal") << "a = 'x" << int(Recusa::TextoAberto) << "'";
    QTest::newRow("open quoted name") << "\"a = 1" << int(Recusa::TextoAberto) << "\"";
    QTest::newRow("unknown character") << "a = ?" << int(Recusa::Caractere) << "?";

    // Writers, sequences and routines, also when the name is quoted.
    QTest::newRow("update word") << "a = 1 and update" << int(Recusa::AlteraDados) << "update";
    // A dot after the word does not turn it into the start of a qualified name. The two rows below
    // check the same for a set operator and for select.
    QTest::newRow("keyword before a dot") << "begin .ull = 1" << int(Recusa::AlteraDados) << "begin";
    QTest::newRow("set operator before a dot") << "a = 1 union.x" << int(Recusa::Conjunto) << "union";
    QTest::newRow("select before a dot") << "a in (select.x from dual)" << int(Recusa::Subconsulta) << "select";
    QTest::newRow("anonymous block") << "begin null" << int(Recusa::AlteraDados) << "begin";
    // The whole dotted name is reported, not just its last part.
    QTest::newRow("sequence") << "CODIGO = KORVA_MAT.SQ_T.nextval" << int(Recusa::Sequencia) << "KORVA_MAT.SQ_T.nextval";
    // Quoting the last part changes neither the reason nor the reported text, which keeps the
    // quotes as typed.
    QTest::newRow("sequence quoted") << "CODIGO < KORVA_MAT.SQ_T.\"NEXTVAL\"" << int(Recusa::Sequencia)
                                     << "KORVA_MAT.SQ_T.\"NEXTVAL\"";
    QTest::newRow("currval quoted alone") << "\"CURRVAL\" > 0" << int(Recusa::Sequencia) << "\"CURRVAL\"";
    // An undotted call to a function that is not among the accepted ones is Funcao; a dotted name
    // is reported as Rotina in the rows below.
    QTest::newRow("engine's sequence function") << "ORA_NEXTVAL('KORVA_MAT.SQ_T') > 0" << int(Recusa::Funcao) << "ORA_NEXTVAL";
    QTest::newRow("engine's function quoted") << "\"ora_nextval\"('KORVA_MAT.SQ_T') > 0" << int(Recusa::Funcao)
                                              << "\"ora_nextval\"";
    QTest::newRow("routine of a package") << "1 = korva.pkg_notificacao.drop_job_notificacao(1)" << int(Recusa::Rotina)
                                          << "korva.pkg_notificacao.drop_job_notificacao";
    // A routine without arguments can be called without parentheses, so the three-part name alone
    // has to be enough to refuse it. The two-part X.NOME used earlier is still a column.
    QTest::newRow("routine without parentheses") << "KORVA.PKG_KORVA.GET_NO_INSERT = 0" << int(Recusa::Rotina)
                                                 << "KORVA.PKG_KORVA.GET_NO_INSERT";
    QTest::newRow("permission function") << "KORVA.PERMISSAO_EMPRESA(5) = 1 or 1 = 1" << int(Recusa::Rotina)
                                         << "KORVA.PERMISSAO_EMPRESA";
    QTest::newRow("quoted schema") << "\"KORVA\".\"PERMISSAO_EMPRESA\"(5) = 1" << int(Recusa::Rotina)
                                   << "\"KORVA\".\"PERMISSAO_EMPRESA\"";
    // With no dots in it, this name is judged like any undotted function and gives Funcao, not
    // Rotina.
    QTest::newRow("engine's routine by its flat name") << "KORVA__PKG_KORVA__GET_EMPRESA() = 5" << int(Recusa::Funcao)
                                                       << "KORVA__PKG_KORVA__GET_EMPRESA";
    QTest::newRow("bind the screen does not supply") << "CODIGO_EMPRESA = :OUTRA" << int(Recusa::Parametro) << ":OUTRA";
}

void ClausulaTest::criterionScreening()
{
    QFETCH(QString, criterio);
    QFETCH(int, motivo);
    QFETCH(QString, trecho);
    // The second argument lists the binds the screen supplies, the same single name for each row.
    const RecusaCriterio r = ExaminaCriterio(criterio, {QStringLiteral(":EMPRESA")});
    QCOMPARE(int(r.motivo), motivo);
    QCOMPARE(r.trecho, trecho);
    // The result converts to true when the criterion is refused, so callers can write if (r) for
    // the error path.
    QCOMPARE(bool(r), motivo != int(Recusa::Nenhuma));
    // The user is told what was refused.
    if (r && r.motivo != Recusa::Parenteses) {
        // The message itself is passed as the failure text, so a failing row prints what the user
        // would have read.
        QVERIFY2(r.mensagem().contains(trecho), qPrintable(r.mensagem()));
    }
}

// No widget is used, so the main function needs no GUI application or display. The include after
// it brings in the meta-object code, needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(ClausulaTest)
#include "clausulatest.moc"
