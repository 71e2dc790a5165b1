// Oracle behaviour that the host's statements rely on, one documented construct per row: the
// statement and the result Oracle gives for it.
#include "testdb.h"

#include <QtTest>

#include <cstdlib>

using korva::db::Error;
using korva::db::Value;
using korva::db::ValueType;

namespace {

// The same table runs on the PostgreSQL backend (engine_conformance_pg); what that backend does
// not do yet is skipped there with the reason.
bool onServer() { return std::getenv("KORVA_TEST_ON_SERVER") && std::getenv("KORVA_PG_URI"); }

}  // namespace

// Runs SQL through a TestDb and compares what comes back with fixed Oracle answers: a value as
// text, an error code, column headings or value types. The slots ending in _data fill a table of
// rows, and QtTest then calls the slot of the same name once per row. Slots run in the order
// declared here and most share one database and session, so the tables that expect the default
// number format must stay ahead of the test that calls SET_NLS_PARAMETERS. Tests that count whole
// tables or create one per row open a TestDb of their own.
class ConformanceTest : public QObject {
    Q_OBJECT

private slots:
    void statementGivesOraclesResult_data();
    void statementGivesOraclesResult();
    void statementFailsWithOraclesError_data();
    void statementFailsWithOraclesError();
    void malformedSelectListIsRefused_data();
    void malformedSelectListIsRefused();
    void calledNamesAreOnlyNames();
    void columnsAreHeadedAsOracleHeadsThem();
    void datesComeBackTypedAsDates();
    void ordersPutNullsWhereOracleDoes();
    void textIntoDateColumnFollowsTheSessionFormat();
    void numbersFollowTheSessionDecimalCharacter();
    void numberColumnsKeepTheirPrecisionAndScale_data();
    void numberColumnsKeepTheirPrecisionAndScale();

private:
    // Built once with the test object and never reset between slots or rows. Tables, rows and
    // session settings left by one test are still there for the next, so new tests need table
    // names and CHAVE values that are not taken yet.
    TestDb db_;
};

// Results are compared as text, so a row about a number also pins how that number is written: 21/7
// must read 3, with no decimal part.
void ConformanceTest::statementGivesOraclesResult_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");  // text form; "<null>" for NULL

    QTest::newRow("concatenation treats NULL as empty") << "SELECT 'a' || NULL || 'b' FROM DUAL" << "ab";
    QTest::newRow("concatenation of nulls is null") << "SELECT NULL || NULL FROM DUAL" << "<null>";
    QTest::newRow("empty string is null") << "SELECT NVL('', 'vazio') FROM DUAL" << "vazio";
    QTest::newRow("empty string IS NULL") << "SELECT CASE WHEN '' IS NULL THEN 1 ELSE 0 END FROM DUAL" << "1";
    QTest::newRow("length of empty is null") << "SELECT LENGTH('') FROM DUAL" << "<null>";
    QTest::newRow("division is not integer") << "SELECT 10/4 FROM DUAL" << "2.5";
    QTest::newRow("whole division result") << "SELECT 21/7 FROM DUAL" << "3";
    QTest::newRow("multiplication before concatenation") << "SELECT 'x' || 2 * 3 FROM DUAL" << "x6";
    // Addition and concatenation have the same precedence and group from the left: (1 + 2) || 3
    // gives 33. Were the concatenation done first, 1 + 23 would give 24.
    QTest::newRow("addition left to right with concatenation") << "SELECT 1 + 2 || 3 FROM DUAL" << "33";
    QTest::newRow("number text drops leading zero") << "SELECT TO_CHAR(0.5) FROM DUAL" << ".5";
    // The mask reserves one place in front of the digits for the sign. It is blank for a positive
    // number and holds the minus for a negative one, and FM removes the blank.
    QTest::newRow("TO_CHAR 09 keeps a sign blank") << "SELECT TO_CHAR(5,'09') FROM DUAL" << " 05";
    QTest::newRow("TO_CHAR 09 negative") << "SELECT TO_CHAR(-5,'09') FROM DUAL" << "-05";
    QTest::newRow("TO_CHAR FM drops blanks") << "SELECT TO_CHAR(5,'FM09') FROM DUAL" << "05";
    QTest::newRow("TO_CHAR groups and decimals") << "SELECT TO_CHAR(1234.5,'9,999.99') FROM DUAL" << " 1,234.50";
    // A number too wide for its mask is not cut. The whole field is filled with hashes, here two
    // digit places plus the sign place, which makes three.
    QTest::newRow("TO_CHAR overflow gives hashes") << "SELECT TO_CHAR(123,'99') FROM DUAL" << "###";
    QTest::newRow("TO_CHAR date") << "SELECT TO_CHAR(TO_DATE('15/12/2026 14:30:05','DD/MM/YYYY HH24:MI:SS'),'YYYY-MM-DD HH24:MI:SS') FROM DUAL" << "2026-12-15 14:30:05";
    QTest::newRow("TO_CHAR month name") << "SELECT TO_CHAR(TO_DATE('15/03/2026','DD/MM/YYYY'),'DD-MON-YYYY') FROM DUAL" << "15-MAR-2026";
    QTest::newRow("TRUNC date to the day") << "SELECT TO_CHAR(TRUNC(TO_DATE('15/12/2026 14:30','DD/MM/YYYY HH24:MI')),'DD/MM/YYYY HH24:MI:SS') FROM DUAL" << "15/12/2026 00:00:00";
    QTest::newRow("TRUNC date to the month") << "SELECT TO_CHAR(TRUNC(TO_DATE('15/12/2026','DD/MM/YYYY'),'MM'),'DD/MM/YYYY') FROM DUAL" << "01/12/2026";
    QTest::newRow("date plus days") << "SELECT TO_CHAR(TO_DATE('31/01/2026','DD/MM/YYYY') + 1,'DD/MM/YYYY') FROM DUAL" << "01/02/2026";
    // A number added to a date counts days, so 0.3125 of a day is 7.5 hours, or 07:30.
    QTest::newRow("date plus day fraction") << "SELECT TO_CHAR(TO_DATE('31/01/2026','DD/MM/YYYY') + 0.3125,'HH24:MI') FROM DUAL" << "07:30";
    QTest::newRow("date minus date in days") << "SELECT TO_DATE('03/01/2026','DD/MM/YYYY') - TO_DATE('01/01/2026','DD/MM/YYYY') FROM DUAL" << "2";
    // N'' is NULL like '', so NVL takes the second literal. The last N stands alone without a
    // quote and is the column's alias, not the start of another national literal.
    QTest::newRow("national text literal, empty and named") << "SELECT NVL(N'', N'Ação') || N'x' N FROM DUAL" << "Açãox";
    // No row can match CHAVE = -1 here, yet the right join keeps the single row of DUAL, so
    // exactly one result comes back. The aliases DIAS, B and D must all be recognised as names for
    // that.
    QTest::newRow("named aliases of an item and a schema's table") << "SELECT TO_DATE('03/01/2026','DD/MM/YYYY') - TO_DATE('01/01/2026','DD/MM/YYYY') DIAS FROM KORVA.CLAUSULA_IN B RIGHT JOIN DUAL D ON B.CHAVE = -1" << "2";
    QTest::newRow("ADD_MONTHS keeps month end") << "SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2026','DD/MM/YYYY'),1),'DD/MM/YYYY') FROM DUAL" << "28/02/2026";
    QTest::newRow("LAST_DAY of leap February") << "SELECT TO_CHAR(LAST_DAY(TO_DATE('10/02/2024','DD/MM/YYYY')),'DD') FROM DUAL" << "29";
    QTest::newRow("DECODE matches NULL with NULL") << "SELECT DECODE(NULL, NULL, 'igual', 'diferente') FROM DUAL" << "igual";
    QTest::newRow("DECODE pairs and default") << "SELECT DECODE(3, 1, 'um', 2, 'dois', 'outro') FROM DUAL" << "outro";
    QTest::newRow("NVL2") << "SELECT NVL2(NULL, 'a', 'b') FROM DUAL" << "b";
    QTest::newRow("SUBSTR position 0 is 1") << "SELECT SUBSTR('ABCDEF', 0, 2) FROM DUAL" << "AB";
    QTest::newRow("SUBSTR from the end") << "SELECT SUBSTR('ABCDEF', -3) FROM DUAL" << "DEF";
    QTest::newRow("SUBSTR past the end is null") << "SELECT SUBSTR('ABC', 5) FROM DUAL" << "<null>";
    // Positions count characters, not bytes: ç and ã take two bytes each in UTF-8, so counting
    // bytes would return ç alone.
    QTest::newRow("SUBSTR counts characters") << "SELECT SUBSTR('ação', 2, 2) FROM DUAL" << "çã";
    QTest::newRow("UPPER of accented letters") << "SELECT UPPER('ação') FROM DUAL" << "AÇÃO";
    QTest::newRow("LOWER of accented letters") << "SELECT LOWER('ÁGUA') FROM DUAL" << "água";
    // One letter for one: ß has no one-letter capital, whatever else the text holds.
    QTest::newRow("UPPER keeps ß") << "SELECT UPPER('straße') FROM DUAL" << "STRAßE";
    QTest::newRow("UPPER keeps ß beside letters outside Latin-1") << "SELECT UPPER('straße ő') FROM DUAL" << "STRAßE Ő";
    QTest::newRow("UPPER keeps a ligature one letter") << "SELECT UPPER('ﬁo') FROM DUAL" << "ﬁO";
    QTest::newRow("LIKE is case-sensitive") << "SELECT CASE WHEN 'abc' LIKE 'A%' THEN 1 ELSE 0 END FROM DUAL" << "0";
    // The doubled backslashes are C++ escapes. The SQL itself reads LIKE '50\%' ESCAPE '\', so the
    // percent sign is matched literally.
    QTest::newRow("LIKE with escape") << "SELECT CASE WHEN '50%' LIKE '50\\%' ESCAPE '\\' THEN 1 ELSE 0 END FROM DUAL" << "1";
    // This row and the next belong together. Compared as text, '10' would sort before '9' and give
    // 0 here. SQLite left to itself ranks any text above any number, which would pass this row but
    // give 1 for '1' > 9 in the next one.
    QTest::newRow("text meets number as number") << "SELECT CASE WHEN '10' > 9 THEN 1 ELSE 0 END FROM DUAL" << "1";
    QTest::newRow("text meets number, not text order") << "SELECT CASE WHEN '1' > 9 THEN 1 ELSE 0 END FROM DUAL" << "0";
    QTest::newRow("NULL never equals NULL") << "SELECT COUNT(*) FROM DUAL WHERE NULL = NULL" << "0";
    QTest::newRow("TRUNC number") << "SELECT TRUNC(15.79, 1) FROM DUAL" << "15.7";
    QTest::newRow("ROUND half away from zero") << "SELECT ROUND(-2.5) FROM DUAL" << "-3";
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1. The expected 1.01 comes from rounding the decimal digits.
    QTest::newRow("ROUND decimals") << "SELECT ROUND(1.005, 2) FROM DUAL" << "1.01";
    // The quotient is cut toward zero: -7 / 3 gives -2, and -7 - (-2 * 3) leaves -1.
    QTest::newRow("MOD keeps the dividend's sign") << "SELECT MOD(-7, 3) FROM DUAL" << "-1";
    // The search starts at position 3 and finds OR at 5 and then at 14. The answer is the second
    // one, counted from the start of the text and not from where the search began.
    QTest::newRow("INSTR occurrence") << "SELECT INSTR('CORPORATE FLOOR','OR', 3, 2) FROM DUAL" << "14";
    QTest::newRow("LPAD") << "SELECT LPAD('7', 3, '0') FROM DUAL" << "007";
    QTest::newRow("REPLACE without replacement removes") << "SELECT REPLACE('a,b,c', ',') FROM DUAL" << "abc";
    QTest::newRow("TRIM") << "SELECT TRIM('  x  ') FROM DUAL" << "x";
    QTest::newRow("GREATEST") << "SELECT GREATEST(1, 3, 2) FROM DUAL" << "3";
    QTest::newRow("GREATEST with NULL") << "SELECT GREATEST(1, NULL) FROM DUAL" << "<null>";
    // The bare word is the function and the quoted one is only a heading; both must be told apart
    // in the same select item.
    QTest::newRow("USER without parentheses") << "select user \"USER\" from dual" << TestDb::kUser;
    QTest::newRow("MINUS") << "SELECT COUNT(*) FROM (SELECT 1 X FROM DUAL MINUS SELECT 1 X FROM DUAL)" << "0";
    // The newline in the literal ends the trailing comment. Without it FROM DUAL would belong to
    // the comment.
    QTest::newRow("comments and hints") << "SELECT /*+ FIRST_ROWS */ 1 -- trailing\nFROM DUAL" << "1";
    QTest::newRow("DATE literal") << "SELECT TO_CHAR(DATE '2026-02-28', 'DD/MM/YYYY') FROM DUAL" << "28/02/2026";
    // NVL makes this row pass for a routine that returns NULL as well as for one that returns 0.
    // What it pins is that a name of three parts without parentheses is called as a function.
    QTest::newRow("host routine without parentheses") << "SELECT NVL(korva.pkg_korva.get_NO_INSERT, 0) FROM DUAL" << "0";
    QTest::newRow("converts a day fraction to hours") << "SELECT KORVA.CONVERTE_NUMERO_EM_HORAS(0.3125) FROM DUAL" << "07:30";
}

// NULL is tested before the value is turned into text, so a NULL result is told apart from every
// ordinary text. An Error is caught to show its message as the failure of this row.
void ConformanceTest::statementGivesOraclesResult()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    try {
        const Value v = db_.scalar(statement.toStdString());
        QCOMPARE(v.isNull() ? QStringLiteral("<null>") : QString::fromStdString(v.toText()), expected);
    } catch (const Error &e) {
        QFAIL(e.what());
    }
}

void ConformanceTest::statementFailsWithOraclesError_data()
{
    QTest::addColumn<QString>("statement");
    // Plain numbers without the zeros Oracle prints, since a leading zero would make a C++ literal
    // octal. ORA-00942 is written 942.
    QTest::addColumn<int>("code");

    QTest::newRow("text that is no number") << "SELECT 1 FROM DUAL WHERE 'abc' = 1" << 1722;
    // Holds only while the session still has the point as its decimal character. After
    // SET_NLS_PARAMETERS such a text converts.
    QTest::newRow("TO_NUMBER of decimal comma") << "SELECT TO_NUMBER('12,5') FROM DUAL" << 1722;
    QTest::newRow("division by zero") << "SELECT 1/0 FROM DUAL" << 1476;
    QTest::newRow("unknown table") << "SELECT * FROM KORVA.NAO_EXISTE" << 942;
    QTest::newRow("unknown column") << "SELECT NAO_EXISTE FROM DUAL" << 904;
    QTest::newRow("unknown routine") << "SELECT KORVA.NAO_EXISTE(1) FROM DUAL" << 904;
    QTest::newRow("missing sequence") << "SELECT KORVA_MAT.SQ_NAO_EXISTE.NEXTVAL FROM DUAL" << 2289;
    QTest::newRow("syntax error") << "SELECT FROM WHERE" << 933;
    // The DELETE behind the semicolon must not run either; the test's closing count of DUAL would
    // show it.
    QTest::newRow("second statement") << "SELECT 1 FROM DUAL; DELETE FROM DUAL" << 911;
    QTest::newRow("invalid month") << "SELECT TO_DATE('15/13/2026','DD/MM/YYYY') FROM DUAL" << 1843;
    QTest::newRow("unterminated string") << "SELECT 'abc FROM DUAL" << 1756;
    QTest::newRow("not all variables bound") << "SELECT :X FROM DUAL" << 1008;
}

void ConformanceTest::statementFailsWithOraclesError()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    try {
        db_.scalar(statement.toStdString());
        QFAIL("statement ran");
    } catch (const Error &e) {
        QCOMPARE(e.code(), code);
        // The code is padded to five digits, so 942 must appear at the start of the message as
        // ORA-00942 followed by a colon and a blank.
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("ORA-%1: ").arg(code, 5, 10, QLatin1Char('0'))), e.what());
    }
    // The connection must stay usable after the error, and DUAL must still hold its single row.
    QCOMPARE(db_.scalar("SELECT COUNT(*) FROM DUAL").toInteger(), 1);
}

// A select list that runs into WHERE or GROUP BY, or an item followed by anything but a name as
// if it were its alias, is Oracle's ORA-00923 (ORA-00933 for a table's alias): not a statement
// whose column headings end up behind the clauses or after a second alias.
void ConformanceTest::malformedSelectListIsRefused_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");

    QTest::newRow("no FROM before WHERE") << "SELECT 1 WHERE 1 = 1" << 923;
    QTest::newRow("sub-select without FROM") << "SELECT (SELECT 1 + 1 WHERE 1 = 1) FROM DUAL" << 923;
    QTest::newRow("sub-select without FROM before GROUP BY") << "SELECT DUMMY FROM DUAL WHERE DUMMY IN (SELECT 'X' GROUP BY 1)" << 923;
    // If this were accepted it would store the row (1, 2), which the test looks for after each
    // statement.
    QTest::newRow("insert of a select without FROM") << "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) SELECT 1, 2 WHERE 1 = 1" << 923;
    QTest::newRow("text literal as alias") << "SELECT DUMMY || 'a' 'b' FROM DUAL" << 923;
    QTest::newRow("keyword as alias") << "SELECT DUMMY ASC FROM DUAL" << 923;
    // The missing blank before SYSDATE is deliberate: the word directly follows the closing
    // parenthesis and must still be read as a separate word.
    QTest::newRow("SYSDATE as alias") << "SELECT TO_DATE('03/01/2026','DD/MM/YYYY') - TO_DATE('01/01/2026','DD/MM/YYYY')SYSDATE FROM DUAL" << 923;
    QTest::newRow("USER after AS") << "SELECT DUMMY AS USER FROM DUAL" << 923;
    QTest::newRow("two aliases") << "SELECT DUMMY A B FROM DUAL" << 923;
    QTest::newRow("keyword before a name") << "SELECT END X FROM DUAL" << 923;
    QTest::newRow("AS before two names") << "SELECT 1 AS A B FROM DUAL" << 923;
    QTest::newRow("text alias of a table") << "SELECT DUMMY FROM DUAL 'B'" << 933;
    QTest::newRow("text alias of a schema's table") << "SELECT 1 FROM KORVA.CLAUSULA_IN 'B'" << 933;
    // The quote follows the last non-ASCII letter directly, so the name has to end at the right
    // byte for the literal behind it to be seen as an alias.
    QTest::newRow("text alias of a name with non-ASCII bytes") << "SELECT 1 FROM KORVA.CLAUSULA_INÇÃ'B'" << 933;
    QTest::newRow("SYSDATE as a joined table's alias") << "SELECT 1 FROM DUAL D JOIN DUAL SYSDATE ON 1 = 1" << 933;
}

void ConformanceTest::malformedSelectListIsRefused()
{
    if (onServer()) {
        QSKIP("the server's translation leaves a missing FROM to the server");
    }
    QFETCH(QString, statement);
    QFETCH(int, code);
    // Refused by the translation itself: SQLite is never handed a text it would misread or
    // refuse for a reason of its own.
    try {
        const auto t = korva::db::translateForTest(statement.toStdString());
        QFAIL(qPrintable("translated into " + QString::fromStdString(t.sql)));
    } catch (const Error &e) {
        QVERIFY2(e.code() == code, e.what());
    }
    // The same statement again by the ordinary path, which must report the same code as the
    // translation alone.
    try {
        db_.scalar(statement.toStdString());
        QFAIL("statement ran");
    } catch (const Error &e) {
        QVERIFY2(e.code() == code, e.what());
    }
    // Meaningful only while no other test on the shared database stores CHAVE 1 with NUMERO 2.
    QCOMPARE(db_.scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO = 2").toInteger(), 0);
}

// A called name reaches SQLite as written, so only a plain one is a function: a quoted name
// holding SQL, or one with '#' (a bind to SQLite), is Oracle's ORA-00904.
void ConformanceTest::calledNamesAreOnlyNames()
{
    if (onServer()) {
        QSKIP("the server's translation has its own function names");
    }
    for (const char *statement : {"SELECT \"1) FROM DUAL UNION SELECT DUMMY FROM DUAL --\"(1) FROM DUAL",
                                  "SELECT SU#BSTR('ABC', 5) FROM DUAL"}) {
        try {
            db_.scalar(statement);
            QFAIL(statement);
        } catch (const Error &e) {
            QVERIFY2(e.code() == 904, e.what());
        }
    }
    // The counterpart of the refusals above: quotes alone do not disqualify a name, and a plain
    // one inside them still finds its function.
    QCOMPARE(QString::fromStdString(db_.scalar("SELECT \"UPPER\"('a') FROM DUAL").toText()), QStringLiteral("A"));
}

// An item without an alias is headed by its own text in capitals with the blanks removed, a column
// by its name without the table alias. An unquoted alias is raised to capitals, while a quoted one
// keeps its case.
void ConformanceTest::columnsAreHeadedAsOracleHeadsThem()
{
    auto st = db_.session().prepare("select dummy, 1 + 1, nvl(null, 2), dummy apelido, SYSDATE \"Data\", d.dummy from dual d");
    st->execute();
    QStringList names;
    for (const auto &c : st->columns()) {
        names << QString::fromStdString(c.name);
    }
    QCOMPARE(names, (QStringList{"DUMMY", "1+1", "NVL(NULL,2)", "APELIDO", "Data", "DUMMY"}));
}

void ConformanceTest::datesComeBackTypedAsDates()
{
    auto st = db_.session().prepare("SELECT SYSDATE \"Data\", TO_DATE('01/02/2026','DD/MM/YYYY') D, 5 N, 'x' T FROM DUAL");
    st->execute();
    // Column types are checked before the first fetch, so they have to be known without looking at
    // a row's value.
    QCOMPARE(st->columns()[0].type, ValueType::Date);
    QCOMPARE(st->columns()[1].type, ValueType::Date);
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).type(), ValueType::Date);
    // The clock moves on between the statement and this check, so up to one minute of difference
    // is allowed: 1/1440 of a day.
    QVERIFY(std::abs(st->value(0).toDayNumber() - korva::db::localNowDayNumber()) < 1.0 / 1440);
    QCOMPARE(st->value(1).toDayNumber(), korva::db::dayNumberFromCivil({2026, 2, 1, 0, 0, 0}));
    QCOMPARE(st->value(2).toDouble(), 5.0);
    QCOMPARE(st->value(3).type(), ValueType::Text);
}

// SQLite sorts NULL as the smallest value, which would put it at the opposite end in both
// directions. The rows go in as 2, NULL, 1, so neither expected order can come from the insertion
// order.
void ConformanceTest::ordersPutNullsWhereOracleDoes()
{
    db_.exec("CREATE TABLE KORVA.T_ORDEM (N NUMBER)");
    db_.exec("INSERT INTO KORVA.T_ORDEM (N) VALUES (2)");
    db_.exec("INSERT INTO KORVA.T_ORDEM (N) VALUES (NULL)");
    db_.exec("INSERT INTO KORVA.T_ORDEM (N) VALUES (1)");
    auto order = [&](const std::string &sql) {
        QStringList out;
        auto st = db_.session().prepare(sql);
        st->execute();
        while (st->fetch()) {
            out << (st->value(0).isNull() ? QStringLiteral("null") : QString::fromStdString(st->value(0).toText()));
        }
        return out;
    };
    QCOMPARE(order("SELECT N FROM KORVA.T_ORDEM ORDER BY N"), (QStringList{"1", "2", "null"}));
    QCOMPARE(order("SELECT N FROM KORVA.T_ORDEM ORDER BY N DESC"), (QStringList{"null", "2", "1"}));
}

void ConformanceTest::textIntoDateColumnFollowsTheSessionFormat()
{
    // This changes the shared session and is not undone, so later statements on db_ read and write
    // numbers with a decimal comma.
    db_.exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    // Day 25 cannot be a month, so the stored date proves that the text was read day first.
    db_.exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, DATA) VALUES (:C, :D)",
             {{"C", Value::integer(7)}, {"D", Value::text("25/12/2026")}});
    QCOMPARE(QString::fromStdString(db_.scalar("SELECT TO_CHAR(DATA, 'YYYY-MM-DD') FROM KORVA.CLAUSULA_IN WHERE CHAVE = 7").toText()),
             QStringLiteral("2026-12-25"));
    try {
        db_.exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, DATA) VALUES (8, '2026/99/99')");
        QFAIL("a text that is no date was stored");
    } catch (const Error &e) {
        // Any code from 1800 to 1899 passes: the test asks for a date conversion error without
        // fixing which one.
        QVERIFY2(e.code() >= 1800 && e.code() < 1900, e.what());
    }
    QCOMPARE(db_.scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 8").toInteger(), 0);
}

// Uses its own database because the final check counts every row of CLAUSULA_IN, and the shared
// one already holds the row with CHAVE 7.
void ConformanceTest::numbersFollowTheSessionDecimalCharacter()
{
    // NLS_NUMERIC_CHARACTERS ',.' as the host's SET_NLS_PARAMETERS sets them.
    TestDb db;
    db.exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    QCOMPARE(db.scalar("SELECT TO_NUMBER('2,5') FROM DUAL").toDouble(), 2.5);
    QCOMPARE(QString::fromStdString(db.scalar("SELECT TO_CHAR(2.5) FROM DUAL").toText()), QStringLiteral("2,5"));
    QCOMPARE(QString::fromStdString(db.scalar("SELECT 'x' || 2.5 FROM DUAL").toText()), QStringLiteral("x2,5"));
    db.exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :v)", {{"v", Value::text("2,5")}});
    QCOMPARE(db.scalar("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1").toDouble(), 2.5);
    // Inside a transaction, beside a text bind that stays as typed, and in a query's condition.
    db.session().begin();
    db.exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (3, :n, :t)",
            {{"n", Value::text("-0,75")}, {"t", Value::text("1,5")}});
    db.session().commit();
    QCOMPARE(db.scalar("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 3").toDouble(), -0.75);
    QCOMPARE(QString::fromStdString(db.scalar("SELECT CARACTER FROM KORVA.CLAUSULA_IN WHERE CHAVE = 3").toText()),
             QStringLiteral("1,5"));
    auto st = db.session().prepare("SELECT CHAVE FROM KORVA.CLAUSULA_IN WHERE NUMERO = :v");
    st->bind("v", Value::text("2,5"));
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 1);
    // The query was fetched only once and not to its end. Destroying it closes that read before
    // the table is written again.
    st.reset();
    db.exec("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 3");
    try {
        db.exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 'dois')");
        QFAIL("a text that is no number was stored in a number column");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 1722);
    }
    // Only the row with CHAVE 1 is left: 3 was deleted above and 2 was refused.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN").toInteger(), 1);
}

// A value is rounded to the scale first and checked against the precision afterwards. In
// NUMBER(4), 9999.4 becomes 9999 and fits, while -9999.6 becomes -10000 and is refused.
void ConformanceTest::numberColumnsKeepTheirPrecisionAndScale_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("written");   // a number, or 'text' written as text
    QTest::addColumn<QString>("expected");  // the stored value's text, or ORA-nnnnn

    QTest::newRow("NUMBER(4) refuses 1e308") << "N4" << "1e308" << "ORA-01438";
    QTest::newRow("NUMBER(4) largest") << "N4" << "9999" << "9999";
    QTest::newRow("NUMBER(4) one past") << "N4" << "10000" << "ORA-01438";
    QTest::newRow("NUMBER(4) rounds to whole") << "N4" << "9999.4" << "9999";
    QTest::newRow("NUMBER(4) rounds past the limit") << "N4" << "-9999.6" << "ORA-01438";
    QTest::newRow("NUMBER(4) rounds half away from zero") << "N4" << "-2.5" << "-3";
    QTest::newRow("NUMBER(5,2) rounds to the scale") << "N52" << "123.456" << "123.46";
    QTest::newRow("NUMBER(5,2) on the decimal value") << "N52" << "1.005" << "1.01";
    QTest::newRow("NUMBER(5,2) too many whole digits") << "N52" << "12345.678" << "ORA-01438";
    QTest::newRow("NUMBER(5,2) whole number past the limit") << "N52" << "1000" << "ORA-01438";
    // Two of the five digits are decimals, which leaves three for the whole part. Rounding gives
    // 1000.00, which needs four.
    QTest::newRow("NUMBER(5,2) rounds up to the limit") << "N52" << "999.995" << "ORA-01438";
    QTest::newRow("NUMBER(5,2) from text") << "N52" << "'12.345'" << "12.35";
    QTest::newRow("NUMBER(5,2) text that is no number") << "N52" << "'12,5'" << "ORA-01722";
    // A negative scale rounds to the left of the point, here to tens, and the three digits are
    // counted from there. The largest value is therefore 9990: -9994 fits as -9990, but 12345 does
    // not.
    QTest::newRow("NUMBER(3,-1) rounds to tens") << "N3M1" << "125" << "130";
    QTest::newRow("NUMBER(3,-1) negative") << "N3M1" << "-9994" << "-9990";
    QTest::newRow("NUMBER(3,-1) too large") << "N3M1" << "12345" << "ORA-01438";
    QTest::newRow("NUMBER without precision takes any value") << "NP" << "1e308" << "1E+308";
    QTest::newRow("NUMBER without precision keeps decimals") << "NP" << "12345.678" << "12345.678";
}

// Every way a value reaches a column: INSERT ... VALUES, INSERT ... SELECT, UPDATE ... SET and a
// PL/SQL block. A refused value leaves the row as it was.
void ConformanceTest::numberColumnsKeepTheirPrecisionAndScale()
{
    QFETCH(QString, column);
    QFETCH(QString, written);
    QFETCH(QString, expected);
    // A fresh database for each row, since each one creates the same table.
    TestDb db;
    db.exec("CREATE TABLE KORVA_MAT.T_DIGITOS (ID NUMBER NOT NULL, N4 NUMBER(4), N52 NUMBER(5, 2), "
            "N3M1 NUMBER(3, -1), NP NUMBER)");
    // A quoted entry loses its quotes and is bound as text, so the column has to convert it.
    // Anything else is bound as a double, so 1.005 arrives as the nearest binary value and must
    // still be stored as 1.01.
    const Value v = written.startsWith('\'') ? Value::text(written.mid(1, written.size() - 2).toStdString())
                                             : Value::real(written.toDouble());
    // A bind can stand for a value but not for a column, so the name is built into the statement
    // text.
    const std::string c = column.toStdString();
    const std::vector<std::pair<QString, std::string>> paths = {
        {"insert values", "INSERT INTO KORVA_MAT.T_DIGITOS (ID, " + c + ") VALUES (:ID, :V)"},
        {"insert select", "INSERT INTO KORVA_MAT.T_DIGITOS (ID, " + c + ") SELECT :ID, :V FROM DUAL"},
        {"update", "UPDATE KORVA_MAT.T_DIGITOS SET " + c + " = :V WHERE ID = :ID"},
        {"block", "BEGIN UPDATE KORVA_MAT.T_DIGITOS SET " + c + " = :V WHERE ID = :ID; END;"},
    };
    int id = 0;
    for (const auto &[path, statement] : paths) {
        ++id;
        // The two updating paths need a row to change. It starts at 0, which is also what must
        // remain when the new value is refused.
        if (!statement.starts_with("INSERT")) {
            db.exec("INSERT INTO KORVA_MAT.T_DIGITOS (ID, " + c + ") VALUES (:ID, 0)", {{"ID", Value::integer(id)}});
        }
        QString stored;
        try {
            db.exec(statement, {{"ID", Value::integer(id)}, {"V", v}});
            stored = QString::fromStdString(
                db.scalar("SELECT " + c + " FROM KORVA_MAT.T_DIGITOS WHERE ID = :ID", {{"ID", Value::integer(id)}}).toText());
        } catch (const Error &e) {
            stored = QString::fromStdString(e.what()).left(9);
            // MAX returns one row even when nothing matches, so a missing row reads as none
            // instead of leaving no result. A refused INSERT must give none, a refused update the
            // 0 written before.
            const Value left = db.scalar("SELECT NVL(TO_CHAR(MAX(" + c + ")), 'none') FROM KORVA_MAT.T_DIGITOS WHERE ID = :ID",
                                         {{"ID", Value::integer(id)}});
            QCOMPARE(QString::fromStdString(left.toText()), statement.starts_with("INSERT") ? "none" : "0");
        }
        // All four paths run within one data row, so the message names the path that differed.
        QVERIFY2(stored == expected, qPrintable(path + ": " + stored));
    }
}

// The test class is declared in this source file and not in a header, so the code moc generates
// for it is included right below.
QTEST_GUILESS_MAIN(ConformanceTest)
#include "tst_conformance.moc"
