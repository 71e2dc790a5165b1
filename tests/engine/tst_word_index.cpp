// The word index over material names: searches by UPPER(col) LIKE a pattern give exactly the
// rows a full read gives, the index follows every change (also the application role's), and no
// statement reaches the index's own tables.
#include "testdb.h"

#include <QtTest>

#include <sqlite3.h>

#include <cstdlib>

using korva::db::Error;
using korva::db::Session;
using korva::db::Value;

namespace {

constexpr const char *kWords = "KORVA$CTX$KORVA_MAT.MATERIAL_NOME_CTX";

// Material names as people type them: lower case, accents, wildcards and quotes in the text.
const std::vector<std::pair<int, const char *>> kNames = {
    {1, "Parafuso sextavado M8"},     {2, "ARRUELA DE PRESSÃO 1/2\""}, {3, "válvula de retenção"},
    {4, "CHAVE 100% AÇO"},            {5, "FITA_ADESIVA 3M"},          {6, "CABO \"PP\" 2X1,5"},
    {7, "straße"},                    {8, "GRAXA DE LÍTIO"},           {9, "LUVA D'ÁGUA"},
};

constexpr const char *kSearch =
    "SELECT * FROM (SELECT CODIGO_MATERIAL \"Código\", NOME \"Nome\" FROM KORVA_MAT.MATERIAL)\n"
    " WHERE UPPER(\"Nome\") LIKE :P ORDER BY \"Código\"";

void addMaterials(TestDb &db)
{
    db.exec("INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (1, 'DIVERSOS')");
    db.exec("INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME) VALUES (1, 1, 'DIVERSOS')");
    for (const auto &[code, name] : kNames) {
        db.exec("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (:C, :N, 1, 1)",
                {{"C", Value::integer(code)}, {"N", Value::text(name)}});
    }
}

// The rows of the statement; with `mode` set, KORVA_WORD_INDEX for the run.
QList<int> codes(Session &s, const std::string &sql, const Value &pattern, const char *mode = nullptr)
{
    if (mode) {
        qputenv("KORVA_WORD_INDEX", mode);
    }
    auto st = s.prepare(sql);
    if (!st->paramNames().empty()) {
        st->bind("P", pattern);
    }
    st->execute();
    QList<int> r;
    while (st->fetch()) {
        r << int(st->value(0).toInteger());
    }
    qunsetenv("KORVA_WORD_INDEX");
    std::sort(r.begin(), r.end());
    return r;
}

// The rows of a full read: the engine's plain form of the same statement.
QList<int> scanned(Session &s, const std::string &sql, const Value &pattern) { return codes(s, sql, pattern, "off"); }

// The rows through the word index wherever it can serve.
QList<int> indexed(Session &s, const std::string &sql, const Value &pattern) { return codes(s, sql, pattern, "always"); }

// Runs SQLite text on the file with SQLite alone, past the engine.
void raw(const std::string &path, const std::string &sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

int rawCount(const std::string &path, const std::string &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt *st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}


}  // namespace

class WordIndexTest : public QObject {
    Q_OBJECT

private slots:
    void searchesGiveTheScansRows_data();
    void searchesGiveTheScansRows();
    void searchesChooseByHowSoonTheTableFillsAPage();
    void indexFollowsTheApplicationRolesChanges();
    void indexTablesCannotBeNamed_data();
    void indexTablesCannotBeNamed();
    void createAndDropKeepTheIndexInStep();
};

void WordIndexTest::searchesGiveTheScansRows_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariant>("pattern");  // invalid: NULL
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("narrowed");  // the index decides which rows are read

    const QString search = QString::fromUtf8(kSearch);
    auto row = [&](const char *name, const QString &pattern, QList<int> expected, bool narrowed) {
        QTest::newRow(name) << search << QVariant(pattern) << expected << narrowed;
    };
    row("word", "%SEXTAVADO%", {1}, true);
    row("lower-case pattern meets the upper-cased name", "%sextavado%", {}, true);
    row("accented word", "%PRESSÃO%", {2}, true);
    row("accent missing", "%PRESSAO%", {}, true);
    row("two words, in order", "%VÁLVULA%RETENÇÃO%", {3}, true);
    row("two words, wrong order", "%RETENÇÃO%VÁLVULA%", {}, true);
    row("underscore splits the word", "%V_LVULA%", {3}, true);
    row("underscore meets an underscore", "%A_ADE%", {5}, true);
    row("percent meets a percent", "%100%%", {4}, true);
    row("double quotes", "%\"PP\"%", {6}, true);
    row("single quote", "%D'ÁGUA%", {9}, true);
    row("sharp s stays", "%STRAßE%", {7}, true);
    row("sharp s is not SS", "%STRASSE%", {}, true);
    row("three characters, two of two bytes", "%ÇÃO%", {3}, true);
    row("prefix", "GRAXA%", {8}, true);
    row("word not in any name", "%PARAFUSOS%", {}, true);
    row("two characters of two bytes each", "%ÇÃ%", {3}, false);
    row("short word", "%DE%", {2, 3, 5, 8}, false);
    row("short suffix", "%M8", {1}, false);
    row("short pieces", "%D'_G%", {9}, false);
    row("only wildcards", "%", {1, 2, 3, 4, 5, 6, 7, 8, 9}, false);
    QTest::newRow("null pattern") << search << QVariant() << QList<int>{} << false;

    // Where the searched column comes from, and conditions the index cannot answer for.
    auto shape = [&](const char *name, const char *sql, QList<int> expected, bool narrowed) {
        QTest::newRow(name) << QString::fromUtf8(sql) << QVariant(QStringLiteral("%DE %")) << expected << narrowed;
    };
    shape("table, aliased", "SELECT M.CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL M WHERE UPPER(M.NOME) LIKE :P", {2, 3, 8}, true);
    shape("view", "SELECT CODIGO_MATERIAL FROM KORVA_MAT.V_MATERIAL WHERE CODIGO_MATERIAL > 2 AND UPPER(NOME) LIKE :P",
          {3, 8}, true);
    shape("join", "SELECT M.CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL M JOIN KORVA_MAT.MATERIAL N "
                  "ON N.CODIGO_MATERIAL = M.CODIGO_MATERIAL + 1 WHERE UPPER(N.NOME) LIKE :P",
          {1, 2, 7}, true);
    shape("after BETWEEN", "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL BETWEEN 2 AND 3 "
                           "AND UPPER(NOME) LIKE :P",
          {2, 3}, true);
    shape("OR", "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 1 OR UPPER(NOME) LIKE :P",
          {1, 2, 3, 8}, false);
    shape("NOT LIKE", "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE UPPER(NOME) NOT LIKE :P", {1, 4, 5, 6, 7, 9},
          false);
    shape("NOT before", "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE NOT UPPER(NOME) LIKE :P", {1, 4, 5, 6, 7, 9},
          false);
    shape("ESCAPE", "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE UPPER(NOME) LIKE :P ESCAPE '\\'", {2, 3, 8}, false);
    shape("expression", "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE UPPER(NOME || ' ') LIKE :P", {2, 3, 8}, false);
    // A union's column is the first branch's to SQLite; the other branch's rows must survive.
    shape("union", "SELECT C FROM (SELECT CODIGO_MATERIAL C, NOME N FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 1 "
                   "UNION ALL SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL FROM KORVA_MAT.FORNECEDOR) WHERE UPPER(N) LIKE :P",
          {50}, false);
    // The text's own characters 1 and 2 (in literals here) are not the translator's marks
    // around the narrowing: taken as marks, they cut "CODIGO_MATERIAL = 2" out of the condition.
    shape("mark characters in the text", "SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE NOME <> 'a\x01' "
                                         "AND CODIGO_MATERIAL = 2 AND NOME <> '\x02" "b' AND UPPER(NOME) LIKE :P",
          {2}, false);
    QTest::newRow("literal pattern") << QStringLiteral("SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE UPPER(NOME) LIKE '%DE %'")
                                     << QVariant() << QList<int>{2, 3, 8} << true;
}

void WordIndexTest::searchesGiveTheScansRows()
{
    QFETCH(QString, statement);
    QFETCH(QVariant, pattern);
    QFETCH(QList<int>, expected);
    QFETCH(bool, narrowed);
    TestDb db;
    addMaterials(db);
    db.exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (50, 'FERRAGENS DE MINAS')");
    const std::string sql = statement.toStdString();
    const Value value = pattern.isValid() ? Value::text(pattern.toString().toStdString()) : Value();

    QCOMPARE(scanned(db.session(), sql, value), expected);
    QCOMPARE(indexed(db.session(), sql, value), expected);
    QCOMPARE(codes(db.session(), sql, value), expected);

    // With the index emptied behind the engine's back, a narrowed search finds nothing: so the
    // rows above came through the index where the table says they should.
    raw(db.path(), std::string("DELETE FROM \"") + kWords + "\"");
    QCOMPARE(indexed(db.session(), sql, value), narrowed ? QList<int>{} : expected);
}

// A search reads the first page from the table when the word comes soon in the table's order,
// and takes the index when it does not: wherever the word's few rows lie.
void WordIndexTest::searchesChooseByHowSoonTheTableFillsAPage()
{
    TestDb db;
    addMaterials(db);
    Session &s = db.session();
    constexpr int kMany = 30000;
    s.begin();
    auto insert = s.prepare("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO) "
                            "VALUES (:C, :N, 1, 1)");
    for (int code = 100; code < 100 + kMany; ++code) {
        const bool rare = code == 105 || code == 100 + kMany - 3;
        insert->bind("C", Value::integer(code));
        insert->bind("N", Value::text(rare ? "Peça de zircônio " + std::to_string(code) : "Peça comum " + std::to_string(code)));
        insert->execute();
    }
    s.commit();
    const QList<int> rare{105, 100 + kMany - 3};
    QCOMPARE(codes(s, kSearch, Value::text("%ZIRCÔNIO%")), rare);
    QCOMPARE(codes(s, kSearch, Value::text("%COMUM%")).size(), kMany - 2);

    raw(db.path(), std::string("DELETE FROM \"") + kWords + "\"");
    QCOMPARE(codes(s, kSearch, Value::text("%ZIRCÔNIO%")), QList<int>{});  // through the index
    QCOMPARE(codes(s, kSearch, Value::text("%COMUM%")).size(), kMany - 2);  // from the table
}

void WordIndexTest::indexFollowsTheApplicationRolesChanges()
{
    TestDb db;
    addMaterials(db);
    db.exec("CREATE USER JOANA IDENTIFIED BY \"senha da Joana 1\"");
    db.exec("GRANT KORVA_USER TO JOANA");
    auto joana = Session::open({db.path(), "JOANA", "senha da Joana 1"});
    joana->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    const Value rare = Value::text("%ZIRCÔNIO%");

    joana->execute("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO) "
                   "VALUES (20, 'Disco de zircônio', 1, 1)");
    QCOMPARE(indexed(*joana, kSearch, rare), QList<int>{20});
    joana->execute("UPDATE KORVA_MAT.MATERIAL SET NOME = 'Disco de óxido' WHERE CODIGO_MATERIAL = 20");
    QCOMPARE(indexed(*joana, kSearch, rare), QList<int>{});
    QCOMPARE(indexed(*joana, kSearch, Value::text("%ÓXIDO%")), QList<int>{20});
    // A new key moves the entry with the row.
    joana->execute("UPDATE KORVA_MAT.MATERIAL SET CODIGO_MATERIAL = 21, NOME = 'Disco de zircônio' WHERE CODIGO_MATERIAL = 20");
    QCOMPARE(indexed(*joana, kSearch, rare), QList<int>{21});
    // Other columns leave the entry as it is.
    joana->execute("UPDATE KORVA_MAT.MATERIAL SET UNIDADE = 'PC' WHERE CODIGO_MATERIAL = 21");
    QCOMPARE(indexed(*joana, kSearch, rare), QList<int>{21});
    joana->execute("DELETE FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 21");
    QCOMPARE(indexed(*joana, kSearch, rare), QList<int>{});
    // A rolled back change leaves the index as the table.
    joana->begin();
    joana->execute("UPDATE KORVA_MAT.MATERIAL SET NOME = 'Zircônio' WHERE CODIGO_MATERIAL = 1");
    joana->rollback();
    QCOMPARE(indexed(*joana, kSearch, rare), QList<int>{});
    QCOMPARE(indexed(*joana, kSearch, Value::text("%SEXTAVADO%")), QList<int>{1});

    // The index holds one entry per named material, in the engine's upper case.
    QCOMPARE(rawCount(db.path(), std::string("SELECT COUNT(*) FROM \"") + kWords + "\""), int(kNames.size()));
    QCOMPARE(rawCount(db.path(), std::string("SELECT COUNT(*) FROM \"") + kWords + "\" WHERE W = 'VÁLVULA DE RETENÇÃO'"), 1);
}

void WordIndexTest::indexTablesCannotBeNamed_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("read, quoted") << QString::fromUtf8("SELECT * FROM \"KORVA$CTX$KORVA_MAT.MATERIAL_NOME_CTX\"");
    QTest::newRow("read, unquoted") << QStringLiteral("SELECT * FROM korva$ctx$KORVA_MAT.MATERIAL_NOME_CTX_DATA");
    QTest::newRow("read, shadow table") << QStringLiteral("SELECT * FROM \"KORVA$CTX$KORVA_MAT.MATERIAL_NOME_CTX_content\"");
    QTest::newRow("write") << QStringLiteral("INSERT INTO \"KORVA$CTX$KORVA_MAT.MATERIAL_NOME_CTX\" (rowid, W) VALUES (99, 'X')");
    QTest::newRow("delete, shadow table") << QStringLiteral("DELETE FROM \"KORVA$CTX$KORVA_MAT.MATERIAL_NOME_CTX_idx\"");
    QTest::newRow("catalogue") << QStringLiteral("UPDATE KORVA$CTX SET COLUMN_NAME = 'UNIDADE'");
    QTest::newRow("in a subquery")
        << QStringLiteral("SELECT 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM \"KORVA$CTX$KORVA_MAT.MATERIAL_NOME_CTX_config\")");
    QTest::newRow("in a block") << QStringLiteral("BEGIN DELETE FROM \"KORVA$CTX$KORVA_MAT.MATERIAL_NOME_CTX\"; END;");
}

void WordIndexTest::indexTablesCannotBeNamed()
{
    QFETCH(QString, statement);
    TestDb db;
    addMaterials(db);
    db.exec("CREATE USER JOANA IDENTIFIED BY \"senha da Joana 1\"");
    db.exec("GRANT KORVA_USER TO JOANA");
    auto joana = Session::open({db.path(), "JOANA", "senha da Joana 1"});
    joana->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    const std::string sql = statement.toStdString();
    QCOMPARE(failureOf(*joana, sql), 942);
    QCOMPARE(failureOf(db.session(), sql), 942);  // not the administrator either
    QCOMPARE(rawCount(db.path(), std::string("SELECT COUNT(*) FROM \"") + kWords + "\""), int(kNames.size()));
    QCOMPARE(indexed(*joana, kSearch, Value::text("%SEXTAVADO%")), QList<int>{1});
}

void WordIndexTest::createAndDropKeepTheIndexInStep()
{
    TestDb db;
    addMaterials(db);
    Session &s = db.session();
    db.exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (50, 'Ferragens São João')");
    const std::string suppliers = "SELECT CODIGO_FORNECEDOR FROM KORVA_MAT.FORNECEDOR WHERE UPPER(RAZAO_SOCIAL) LIKE :P";
    auto before = s.prepare(kSearch);  // translated and run while the index exists
    before->bind("P", Value::text("%SEXTAVADO%"));
    qputenv("KORVA_WORD_INDEX", "always");
    before->execute();
    QVERIFY(before->fetch());
    before->close();
    qunsetenv("KORVA_WORD_INDEX");

    // Existing rows are indexed when the index is made; new ones by its triggers.
    db.exec("CREATE INDEX KORVA_MAT.FORNECEDOR_RAZAO_CTX ON KORVA_MAT.FORNECEDOR (RAZAO_SOCIAL) INDEXTYPE IS CTXSYS.CONTEXT");
    db.exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (51, 'Joalheria Sul')");
    QCOMPARE(indexed(s, suppliers, Value::text("%JOÃO%")), QList<int>{50});
    QCOMPARE(indexed(s, suppliers, Value::text("%JOA%")), QList<int>{51});
    QCOMPARE(rawCount(db.path(), "SELECT COUNT(*) FROM \"KORVA$CTX$KORVA_MAT.FORNECEDOR_RAZAO_CTX\" WHERE W = 'FERRAGENS SÃO JOÃO'"), 1);

    QCOMPARE(failureOf(s, "CREATE INDEX KORVA_MAT.FORNECEDOR_RAZAO_CTX ON KORVA_MAT.FORNECEDOR (CIDADE) "
                          "INDEXTYPE IS CTXSYS.CONTEXT"),
             955);
    QCOMPARE(failureOf(s, "CREATE INDEX KORVA_MAT.X_CTX ON KORVA_MAT.FORNECEDOR (NADA) INDEXTYPE IS CTXSYS.CONTEXT"), 904);
    QCOMPARE(failureOf(s, "CREATE INDEX KORVA_MAT.X_CTX ON KORVA_MAT.NADA (NOME) INDEXTYPE IS CTXSYS.CONTEXT"), 942);
    QCOMPARE(failureOf(s, "CREATE INDEX KORVA_MAT.X_CTX ON KORVA_MAT.FORNECEDOR (ATIVO) INDEXTYPE IS CTXSYS.CONTEXT"), 29855);
    QCOMPARE(failureOf(s, "CREATE INDEX KORVA_MAT.X_CTX ON KORVA_MAT.FORNECEDOR (CIDADE, UF) INDEXTYPE IS CTXSYS.CONTEXT"),
             29851);
    QCOMPARE(failureOf(s, "CREATE INDEX KORVA_MAT.X_CTX ON KORVA_MAT.FORNECEDOR (CIDADE) INDEXTYPE IS CTXSYS.OUTRO"), 29833);
    QCOMPARE(failureOf(s, "DROP TABLE \"KORVA$CTX$KORVA_MAT.FORNECEDOR_RAZAO_CTX\""), 942);

    // DROP INDEX takes the word table and its triggers; searches read the table again, also
    // the ones prepared before.
    db.exec("DROP INDEX KORVA_MAT.MATERIAL_NOME_CTX");
    QCOMPARE(rawCount(db.path(), "SELECT COUNT(*) FROM sqlite_schema WHERE name LIKE 'KORVA$CTX$KORVA_MAT.MATERIAL%'"), 0);
    before->bind("P", Value::text("%SEXTAVADO%"));
    qputenv("KORVA_WORD_INDEX", "always");
    before->execute();
    qunsetenv("KORVA_WORD_INDEX");
    QVERIFY(before->fetch());
    QCOMPARE(before->value(0).toInteger(), 1);
    QCOMPARE(codes(s, kSearch, Value::text("%RETENÇÃO%")), QList<int>{3});
    db.exec("UPDATE KORVA_MAT.MATERIAL SET NOME = 'Outro' WHERE CODIGO_MATERIAL = 3");
    QCOMPARE(failureOf(s, "DROP INDEX KORVA_MAT.MATERIAL_NOME_CTX"), 1418);

    // DROP TABLE takes the table's word indexes with it.
    db.exec("DROP TABLE KORVA_MAT.FORNECEDOR");
    QCOMPARE(rawCount(db.path(), "SELECT COUNT(*) FROM sqlite_schema WHERE name LIKE 'KORVA$CTX$%'"), 0);
    QCOMPARE(rawCount(db.path(), "SELECT COUNT(*) FROM \"KORVA$CTX\""), 0);

    // A file made before word indexes existed, without their catalogue, searches as always.
    raw(db.path(), "DROP TABLE \"KORVA$CTX\"");
    auto again = Session::open({db.path(), TestDb::kUser, TestDb::kPassword});
    QCOMPARE(codes(*again, kSearch, Value::text("%SEXTAVADO%")), QList<int>{1});
    again->execute("CREATE INDEX KORVA_MAT.MATERIAL_NOME_CTX ON KORVA_MAT.MATERIAL (NOME) INDEXTYPE IS CTXSYS.CONTEXT");
    raw(db.path(), std::string("DELETE FROM \"") + kWords + "\"");
    QCOMPARE(indexed(*again, kSearch, Value::text("%SEXTAVADO%")), QList<int>{});  // the new index serves it
}

QTEST_GUILESS_MAIN(WordIndexTest)
#include "tst_word_index.moc"
