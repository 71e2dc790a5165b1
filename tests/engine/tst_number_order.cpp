// TO_NUMBER over a number column is left out of the translation so the column's index can order a
// large table; rows and their order must stay exactly those of the converting call.
#include "testdb.h"

#include <QStringList>
#include <QtTest>

using korva::db::Value;

class NumberOrderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ordersAsTheConversionWould_data();
    void ordersAsTheConversionWould();

private:
    TestDb db_;
    QStringList rows(const std::string &sql, const std::vector<std::pair<std::string, Value>> &binds = {});
};

QStringList NumberOrderTest::rows(const std::string &sql, const std::vector<std::pair<std::string, Value>> &binds)
{
    QStringList out;
    auto st = db_.session().prepare(sql);
    for (const auto &[name, value] : binds) {
        st->bind(name, value);
    }
    st->execute();
    while (st->fetch()) {
        out << (st->value(0).isNull() ? QStringLiteral("null") : QString::fromStdString(st->value(0).toText()));
    }
    return out;
}

void NumberOrderTest::initTestCase()
{
    // Families and groups whose codes sort otherwise as text (9 < 10 < 100 only as numbers), a
    // material in the barcode list (the picker leaves it out) and barcodes holding digits.
    for (int f : {100, 9, 10}) {
        db_.exec("INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (:F, 'F' || :F)",
                 {{"F", Value::integer(f)}});
        for (int g : {10, 2}) {
            db_.exec("INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (:F, :G, 'G')",
                     {{"F", Value::integer(f)}, {"G", Value::integer(g)}});
        }
    }
    const struct {
        int codigo, familia, grupo;
        const char *barras;
    } materiais[] = {
        {7, 10, 2, "100"}, {3, 100, 2, "9"}, {5, 9, 10, "10"}, {2, 9, 2, nullptr},
        {8, 10, 10, "20"}, {1, 9, 2, "3"},   {6, 100, 10, "11"}, {4, 10, 2, "1"},
    };
    for (const auto &m : materiais) {
        db_.exec("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_BARRAS)"
                 " VALUES (:C, 'M' || :C, :F, :G, :B)",
                 {{"C", Value::integer(m.codigo)},
                  {"F", Value::integer(m.familia)},
                  {"G", Value::integer(m.grupo)},
                  {"B", m.barras ? Value::text(m.barras) : Value()}});
    }
    db_.exec("INSERT INTO KORVA_MAT.MATERIAL_SAIDA_CODBARRAS (ID_MATERIAL_SAIDA_CODBARRAS, CODIGO_EMPRESA,"
             " CODIGO_MATERIAL) VALUES (1, 1, 8)");
}

void NumberOrderTest::ordersAsTheConversionWould_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("familia");  // bound as text, as a typed filter comes
    // The picker's own statement, through the view, every filter off.
    QTest::newRow("picker over the view")
        << "SELECT M.CODIGO_MATERIAL FROM korva_mat.v_material M"
           " WHERE M.CODIGO_FAMILIA = DECODE(:codigo_familia, 0, M.CODIGO_FAMILIA, :codigo_familia)"
           "   AND M.CODIGO_GRUPO = DECODE(:codigo_grupo, 0, M.CODIGO_GRUPO, :codigo_grupo)"
           "   AND M.CODIGO_MATERIAL = DECODE(:codigo_material, 0, M.CODIGO_MATERIAL, :codigo_material)"
           "   AND NOT EXISTS (SELECT 1 FROM korva_mat.material_saida_codbarras S"
           "                    WHERE S.CODIGO_MATERIAL = M.CODIGO_MATERIAL)"
           " ORDER BY TO_NUMBER(M.CODIGO_FAMILIA), TO_NUMBER(M.CODIGO_GRUPO), M.CODIGO_MATERIAL"
        << QStringList{"1", "2", "5", "4", "7", "3", "6"} << "0";
    QTest::newRow("descending, unqualified")
        << "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL"
           " ORDER BY TO_NUMBER(CODIGO_FAMILIA) DESC, TO_NUMBER(CODIGO_GRUPO) DESC, CODIGO_MATERIAL"
        << QStringList{"6", "3", "8", "4", "7", "5", "1", "2"} << QString();
    // A text column still converts: its digits order as numbers, the empty barcode last.
    QTest::newRow("text column converts")
        << "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL M ORDER BY TO_NUMBER(M.CODIGO_BARRAS)"
        << QStringList{"4", "1", "3", "5", "6", "8", "7", "2"} << QString();
    // The same name given to text: still converted, so 9 comes before 10 and 100.
    QTest::newRow("text alias of a number column")
        << "SELECT CODIGO_FAMILIA FROM (SELECT TO_CHAR(CODIGO_FAMILIA) CODIGO_FAMILIA FROM KORVA_MAT.FAMILIA)"
           " ORDER BY TO_NUMBER(CODIGO_FAMILIA)"
        << QStringList{"9", "10", "100"} << QString();
    QTest::newRow("text alias with AS")
        << "SELECT F.CODIGO_GRUPO FROM (SELECT '' || CODIGO_FAMILIA AS CODIGO_GRUPO FROM KORVA_MAT.FAMILIA) F"
           " ORDER BY TO_NUMBER(F.CODIGO_GRUPO) DESC"
        << QStringList{"100", "10", "9"} << QString();
    QTest::newRow("in the select list")
        << "SELECT TO_NUMBER(M.CODIGO_FAMILIA) + 1 FROM KORVA_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = 5"
        << QStringList{"10"} << QString();
    QTest::newRow("compared with a bind holding text")
        << "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE TO_NUMBER(CODIGO_FAMILIA) = :codigo_familia"
           " ORDER BY 1"
        << QStringList{"1", "2", "5"} << "9";
}

void NumberOrderTest::ordersAsTheConversionWould()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, codes);
    QFETCH(QString, familia);
    std::vector<std::pair<std::string, Value>> binds;
    if (!familia.isNull()) {
        binds = {{"CODIGO_FAMILIA", Value::text(familia.toStdString())},
                 {"CODIGO_GRUPO", Value::integer(0)},
                 {"CODIGO_MATERIAL", Value::integer(0)}};
    }
    QCOMPARE(rows(sql.toStdString(), binds), codes);
}

QTEST_GUILESS_MAIN(NumberOrderTest)
#include "tst_number_order.moc"
