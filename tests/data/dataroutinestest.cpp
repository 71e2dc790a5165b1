// The shared data routines against a small fixture database, reached as "Data_Base" through
// an adopted connection, as the module reaches the host's.
#include "testdb.h"

#include <data/dataerror.h>
#include <data/dataroutines.h>

#include <toolkit/db/database.h>
#include <toolkit/db/datetime.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <cmath>
#include <memory>

using korva::db::Value;

namespace {

// BMP keeps pixels exactly, so a test can compare a colour after the round trip through the
// database. The format is named because a buffer has no file name to derive it from.
QByteArray bitmap(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Copies the bytes, zero bytes included, into the unsigned vector that Value::blob takes. A string
// literal passed in becomes a QByteArray without its terminating zero.
Value blobOf(const QByteArray &bytes)
{
    return Value::blob(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

}  // namespace

// Calls the shared routines as the module does: they find their connection by the name
// "Data_Base", which init registers and binds to the handle of db's session. Tests prepare rows,
// session state and faults through db, call a routine, and check its result or read the tables
// again through db. Because both sides share one session, a company set or a fault armed on db
// takes effect inside the routine.
class DataRoutinesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDb> db;
    // Uses the handle of db's session without owning the TestDb, so it must be released before db.
    std::unique_ptr<tk::Database> database;

    // Returns the stored rows of one key as "number|date|text", joined by semicolons. Null columns
    // come out empty, so the integer 42 reads "42||" and a key without rows gives an empty string.
    // The sort makes the text independent of the order of storage.
    QString clausulaIn(int chave)
    {
        QStringList rows;
        auto st = db->session().prepare(
            "SELECT NUMERO, TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS'), CARACTER FROM KORVA.CLAUSULA_IN "
            "WHERE CHAVE = :CHAVE ORDER BY NUMERO, DATA, CARACTER");
        st->bind("CHAVE", Value::integer(chave));
        st->execute();
        while (st->fetch()) {
            rows << QString::fromStdString(st->value(0).toText() + "|" + st->value(1).toText() + "|"
                                           + st->value(2).toText());
        }
        return rows.join(QLatin1Char(';'));
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDb>();
        // An adopted connection gets no set-up from the module, so the session's formats are set
        // here. recordAsNamedTexts relies on them for its date text.
        db->exec("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
        db->exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Indústria Ávila Ltda')");
        db->exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Serra Gaúcha Alimentos')");
        // Company 3 has a logo that decodes, company 5 below has bytes that do not, and companies
        // 1 and 2 have none; the logo tests depend on these differences.
        db->exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (3, 'Logo S/A', :L)",
                 {{"L", blobOf(bitmap(6, 4, qRgb(0, 128, 0)))}});
        db->exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (5, 'Quebrada', :L)",
                 {{"L", blobOf("not a bitmap")}});
        database = std::make_unique<tk::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->adoptHandle(db->handle());
    }

    void cleanup()
    {
        // The adopting side goes first, while the session behind its handle is still open.
        database.reset();
        db.reset();
    }

    // The accented row needs upper-casing beyond ASCII: "Indústria Ávila" must become "INDÚSTRIA
    // ÁVILA". A positive code without a row gives an empty name, not "<Todas>".
    void companyNameIsUpperCaseOrAllForNonPositiveCodes_data()
    {
        QTest::addColumn<double>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("zero") << 0.0 << QStringLiteral("<Todas>");
        QTest::newRow("negative") << -3.0 << QStringLiteral("<Todas>");
        QTest::newRow("accented name") << 1.0 << QStringLiteral("INDÚSTRIA ÁVILA LTDA");
        QTest::newRow("unknown company") << 99.0 << QString();
    }
    void companyNameIsUpperCaseOrAllForNonPositiveCodes()
    {
        QFETCH(double, code);
        QFETCH(QString, name);
        QCOMPARE(RetornaNomeEmpresa(code), name);
    }

    // Four different causes lead to the same empty result: no logo stored, bytes that are no
    // image, an unknown company, and no company set.
    void logoOfTheCurrentCompanyOrNothing_data()
    {
        QTest::addColumn<int>("company");  // 0: none set on the session
        QTest::addColumn<bool>("loaded");
        QTest::newRow("bitmap") << 3 << true;
        QTest::newRow("no logo") << 1 << false;
        QTest::newRow("not a bitmap") << 5 << false;
        QTest::newRow("no such company") << 42 << false;
        QTest::newRow("no current company") << 0 << false;
    }
    void logoOfTheCurrentCompanyOrNothing()
    {
        QFETCH(int, company);
        QFETCH(bool, loaded);
        // Company 0 skips the call. The session is new for each row, so no company from an earlier
        // row remains set.
        if (company > 0) {
            db->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:E); END;", {{"E", Value::integer(company)}});
        }
        const std::optional<QImage> logo = RetornaLogotipoEmpresa();
        QCOMPARE(logo.has_value(), loaded);
        // The comparison above returns on a mismatch, so the optional is dereferenced only when it
        // holds an image.
        if (loaded) {
            QCOMPARE(logo->size(), QSize(6, 4));
            QCOMPARE(logo->pixelColor(0, 0), QColor(0, 128, 0));
        }
    }

    // Company 3 has a valid logo, so the empty result can come only from the fault. Error 3114
    // stands for a lost connection, and even that must not reach the caller.
    void logoSwallowsDatabaseErrors()
    {
        db->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(3); END;");
        db->session().setFault("LOGOTIPO", 3114, "not connected to ORACLE");
        QVERIFY(!RetornaLogotipoEmpresa().has_value());
    }

    void databaseUserAndCurrentCompany()
    {
        QCOMPARE(RetornaUsuarioBanco(), QStringLiteral("KORVA"));
        db->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(12); END;");
        const tk::Variant company = RetornaEmpresaAtual();
        // The type is checked as well as the value: the company comes back as an integer variant,
        // not as a real number.
        QCOMPARE(company.type(), tk::VarType::Integer);
        QCOMPARE(company.toInt(), 12);
    }

    // A default Variant stands for null, both as a key and as the expected result. A missing row
    // and a null column therefore look the same to the caller.
    void fieldValueByKey_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<tk::Variant>("key");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<tk::Variant>("expected");
        const QString entidade = QStringLiteral("ID_ENTIDADE");
        QTest::newRow("existing row") << "RAZAO_SOCIAL" << tk::Variant(7.0) << QString()
                                      << tk::Variant(QStringLiteral("Transportes Lima"));
        QTest::newRow("key given as text") << "RAZAO_SOCIAL" << tk::Variant(QStringLiteral("7")) << QString()
                                           << tk::Variant(QStringLiteral("Transportes Lima"));
        QTest::newRow("no such key") << "RAZAO_SOCIAL" << tk::Variant(70.0) << QString() << tk::Variant();
        QTest::newRow("null key") << "RAZAO_SOCIAL" << tk::Variant() << QString() << tk::Variant();
        QTest::newRow("column is null") << "FANTASIA" << tk::Variant(7.0) << QString() << tk::Variant();
        QTest::newRow("condition met") << "RAZAO_SOCIAL" << tk::Variant(7.0) << "ATIVA = 1 OR UF = 'SP'"
                                       << tk::Variant(QStringLiteral("Transportes Lima"));
        // Row 8 has ATIVA 0 and UF 'RS', so both halves of the condition are false although the
        // key matches.
        QTest::newRow("condition not met") << "RAZAO_SOCIAL" << tk::Variant(8.0) << "ATIVA = 1 OR UF = 'SP'"
                                           << tk::Variant();
        // A number column comes back as a real number, and a stored 0 must not be taken for null.
        QTest::newRow("number column") << "ATIVA" << tk::Variant(8.0) << QString() << tk::Variant(0.0);
    }
    void fieldValueByKey()
    {
        QFETCH(QString, column);
        QFETCH(tk::Variant, key);
        QFETCH(QString, condition);
        QFETCH(tk::Variant, expected);
        db->exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, RAZAO_SOCIAL, UF, ATIVA) VALUES (7, 'Transportes Lima', 'RS', 1)");
        db->exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, RAZAO_SOCIAL, UF, ATIVA) VALUES (8, 'Inativa', 'RS', 0)");
        const tk::Variant value =
            BuscaValorCampo(QStringLiteral("KORVA_VEN.ENTIDADE"), column, QStringLiteral("ID_ENTIDADE"), key, condition);
        // Null is compared on its own first, so that a mix-up of null with an empty or zero value
        // is reported as such.
        QCOMPARE(value.isNull(), expected.isNull());
        QCOMPARE(value, expected);
    }

    // Joined without parentheses, the filter would read (ID_ENTIDADE = 70 AND ATIVA = 9) OR 1 = 1
    // and return the row with key 7, since AND binds tighter than OR.
    void conditionKeepsItsOwnParentheses()
    {
        // Without the parentheses the OR would match any row, whatever the key.
        db->exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, RAZAO_SOCIAL, ATIVA) VALUES (7, 'Transportes Lima', 1)");
        QVERIFY(BuscaValorCampo(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("RAZAO_SOCIAL"),
                                QStringLiteral("ID_ENTIDADE"), tk::Variant(70.0), QStringLiteral("ATIVA = 9 OR 1 = 1"))
                    .isNull());
    }

    // Error 942 means that the table does not exist. Unlike the logo routine, this one passes the
    // error on, so callers must be ready for it.
    void fieldValueLetsDatabaseErrorsThrough()
    {
        try {
            BuscaValorCampo(QStringLiteral("KORVA.NAO_EXISTE"), QStringLiteral("X"), QStringLiteral("ID"),
                            tk::Variant(1.0));
            QFAIL("no error");
        } catch (const korva::db::Error &e) {
            QCOMPARE(e.code(), 942);
        }
    }

    // The record holds one parameter per requested column, in the order of the column list, with
    // the values turned into text: the number 1 becomes "1", and the date follows the session's
    // format.
    void recordAsNamedTexts()
    {
        db->exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, RAZAO_SOCIAL, UF, ATIVA, DATA_CADASTRO) "
                 "VALUES (7, 'Transportes Lima', 'RS', 1, TO_DATE('15/12/2026','DD/MM/YYYY'))");
        const std::unique_ptr<tk::Params> record =
            BuscaRegistro(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("RAZAO_SOCIAL, FANTASIA, ATIVA, DATA_CADASTRO"),
                          QStringLiteral("ID_ENTIDADE"), tk::Variant(7.0));
        QVERIFY(record);
        QCOMPARE(record->names(), QStringList({"RAZAO_SOCIAL", "FANTASIA", "ATIVA", "DATA_CADASTRO"}));
        QCOMPARE((*record)[0].value(), tk::Variant(QStringLiteral("Transportes Lima")));
        // FANTASIA was never filled. Its null arrives as an empty string of type String, so a
        // caller cannot tell the two apart here.
        QCOMPARE((*record)[1].value().type(), tk::VarType::String);
        QCOMPARE((*record)[1].value().toString(), QString());
        QCOMPARE((*record)[2].value(), tk::Variant(QStringLiteral("1")));
        QCOMPARE((*record)[3].value(), tk::Variant(QStringLiteral("15/12/2026")));
        QCOMPARE((*record)[0].paramType(), tk::ParamType::InputOutput);

        // No matching row gives a null pointer, not an empty record, whether the key is missing or
        // the extra condition fails. Callers have to test the pointer before using it.
        QVERIFY(!BuscaRegistro(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("RAZAO_SOCIAL"),
                               QStringLiteral("ID_ENTIDADE"), tk::Variant(70.0)));
        QVERIFY(!BuscaRegistro(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("RAZAO_SOCIAL"),
                               QStringLiteral("ID_ENTIDADE"), tk::Variant(7.0), QStringLiteral("ATIVA = 0")));
    }

    // Null has two sources, a table without a row and a row whose column is empty; the first and
    // the last check cover one each.
    void configurationValueOrNullWhenThereIsNoRow()
    {
        QVERIFY(BuscaConfiguracao(QStringLiteral("NOME_SISTEMA")).isNull());
        db->exec("INSERT INTO KORVA.CONFIG_KORVA (ID_CONFIG_KORVA, NOME_SISTEMA, CASAS_DECIMAIS_VALOR) VALUES (1, 'Korva', 2)");
        QCOMPARE(BuscaConfiguracao(QStringLiteral("NOME_SISTEMA")), tk::Variant(QStringLiteral("Korva")));
        QCOMPARE(BuscaConfiguracao(QStringLiteral("CASAS_DECIMAIS_VALOR")), tk::Variant(2.0));
        QVERIFY(BuscaConfiguracao(QStringLiteral("SERVIDOR_SMTP")).isNull());
    }

    void serverClockFollowsTheDatabase()
    {
        // The offset is in days, so the database's clock runs 36 hours ahead of the local one. A
        // routine that read the local clock would be 1.5 days off, far beyond the limit of 1.0 /
        // 24, which is one hour.
        db->session().setClockOffset(1.5);
        const tk::DateTime server = DataHoraServidor();
        // A generous margin: this checks where the value comes from, not how fast it comes.
        QVERIFY2(std::abs(server - (tk::now() + 1.5)) < 1.0 / 24, qPrintable(QString::number(server - tk::now())));
    }

    // Both spellings must reach the same sequence: the padded name takes 1000 and the plain one
    // the next value, 1001. Each call uses up a value, so the order of these lines matters.
    void nextSequenceValueFromTheTrimmedName()
    {
        QCOMPARE(ProximoSequencial(QStringLiteral("  KORVA_MAT.SQ_PARAMETRO_MATERIAIS  ")), 1000.0);
        QCOMPARE(ProximoSequencial(QStringLiteral("KORVA_MAT.SQ_PARAMETRO_MATERIAIS")), 1001.0);
    }

    void sequenceFailuresBecomeOneMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lostConnection");
        // The blanks around the name show that the message quotes the trimmed name.
        QTest::newRow("missing sequence") << " KORVA_MAT.SQ_NAO_EXISTE " << false;
        QTest::newRow("lost connection") << "KORVA_MAT.SQ_PARAMETRO_MATERIAIS" << true;
    }
    // The caller gets the same ModuleError for both causes: with a lost connection the message
    // still says that the sequence does not exist, although it does.
    void sequenceFailuresBecomeOneMessage()
    {
        QFETCH(QString, name);
        QFETCH(bool, lostConnection);
        if (lostConnection) {
            db->session().setFault("NEXTVAL", 3114, "not connected to ORACLE");
        }
        try {
            ProximoSequencial(name);
            QFAIL("no error");
        } catch (const ModuleError &e) {
            QCOMPARE(e.message(), QStringLiteral("Sequence ") + name.trimmed() + QStringLiteral(" não existe!"));
        }
    }

    // An action is a small script: steps are separated by colons, the first names the state of the
    // dataset, and the others are FIELD=value assignments. "edit:NOME=Outro:NOME=Item" edits the
    // record, changes the name and then types the stored one back.
    void changedRecord_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("changed");
        QTest::newRow("browsing") << "browse" << false;
        QTest::newRow("edit without changes") << "edit" << false;
        QTest::newRow("edit with a change") << "edit:NOME=Outro" << true;
        // What counts is the difference from the stored value, not the fact that a field was
        // written.
        QTest::newRow("edit typed back to the old value") << "edit:NOME=Outro:NOME=Item" << false;
        // Splitting "NOME=" at the equals sign leaves an empty second part, which is assigned as
        // an empty text.
        QTest::newRow("edit clearing a value") << "edit:NOME=" << true;
        QTest::newRow("insert without values") << "insert" << false;
        QTest::newRow("insert with a value") << "insert:NOME=Novo" << true;
        QTest::newRow("blob written while editing") << "edit:NOTA=texto" << true;
        QTest::newRow("closed dataset") << "close" << false;
    }
    void changedRecord()
    {
        QFETCH(QString, action);
        QFETCH(bool, changed);
        db->exec("CREATE TABLE KORVA_MAT.TST_ITEM (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20), NOTA CLOB)");
        db->exec("INSERT INTO KORVA_MAT.TST_ITEM (ID, NOME, NOTA) VALUES (1, 'Item', 'nota')");
        tk::Query q;
        // Written in lower case while the database is registered as "Data_Base", so the lookup by
        // name has to ignore case.
        q.setDatabaseName(QStringLiteral("data_base"));
        q.setSql({QStringLiteral("SELECT ID, NOME, NOTA FROM KORVA_MAT.TST_ITEM")});
        q.open();
        const QStringList steps = action.split(QLatin1Char(':'));
        // "browse" matches none of the branches and leaves the query as it was opened.
        if (steps[0] == QLatin1String("edit")) {
            q.edit();
        } else if (steps[0] == QLatin1String("insert")) {
            q.append();
        } else if (steps[0] == QLatin1String("close")) {
            q.close();
        }
        for (const QString &step : steps.mid(1)) {
            const QStringList nameValue = step.split(QLatin1Char('='));
            q.fieldByName(nameValue[0])->setAsString(nameValue[1]);
        }
        QCOMPARE(RegistroAlterado(&q), changed);
    }

    // A caller may pass a null dataset; the answer is false and not a crash.
    void noDatasetIsNoChange()
    {
        QVERIFY(!RegistroAlterado(nullptr));
    }

    // The expected rows have the form number|date|text, so each shows that one column is filled
    // and the other two are null. The numeric types share the number column: the real 2.0 is
    // stored and read back as "2".
    void keyListTakesEachValueInTheColumnOfItsType_data()
    {
        QTest::addColumn<tk::Variant>("value");
        QTest::addColumn<QString>("row");
        QTest::newRow("integer") << tk::Variant::integer(42) << "42||";
        QTest::newRow("small integer") << tk::Variant::smallInt(7) << "7||";
        QTest::newRow("byte") << tk::Variant::byte(255) << "255||";
        QTest::newRow("double") << tk::Variant::real(2.0) << "2||";
        QTest::newRow("currency") << tk::Variant::currency(10.0) << "10||";
        QTest::newRow("date") << tk::Variant::dateTime(tk::encodeDate(2026, 12, 15)) << "|15/12/2026 00:00:00|";
        QTest::newRow("text") << tk::Variant::string(QStringLiteral("AB")) << "||AB";
    }
    void keyListTakesEachValueInTheColumnOfItsType()
    {
        QFETCH(tk::Variant, value);
        QFETCH(QString, row);
        AdicionaClausulaIn(10, value);
        QCOMPARE(clausulaIn(10), row);
    }

    // A boolean is refused rather than stored as 0 or 1, and a null is refused rather than stored
    // as an empty row.
    void keyListRefusesOtherTypes_data()
    {
        QTest::addColumn<tk::Variant>("value");
        QTest::newRow("yes/no") << tk::Variant::boolean(true);
        QTest::newRow("null") << tk::Variant();
        QTest::newRow("blob") << tk::Variant::blob("x");
    }
    void keyListRefusesOtherTypes()
    {
        QFETCH(tk::Variant, value);
        try {
            AdicionaClausulaIn(10, value);
            QFAIL("no error");
        } catch (const ModuleError &e) {
            QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
        // The refusal must come before anything is written, so the key still has no rows.
        QCOMPARE(clausulaIn(10), QString());
    }

    // Key 1 gets two rows, to show that all of them go. Key 10 begins with the same digit and must
    // survive, so keys are compared as whole numbers.
    void clearingAKeyListLeavesTheOtherKeys()
    {
        AdicionaClausulaIn(1, tk::Variant::integer(5));
        AdicionaClausulaIn(1, tk::Variant::integer(6));
        AdicionaClausulaIn(10, tk::Variant::string(QStringLiteral("AB")));
        LimpaClausulaIn(1);
        QCOMPARE(clausulaIn(1), QString());
        QCOMPARE(clausulaIn(10), QStringLiteral("||AB"));
    }

    void replaceText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("commas to points") << "1,5,10,25,3,75" << "," << "." << "1.5.10.25.3.75";
        // The search runs from left to right: the first two letters become "b" and the single "a"
        // left over no longer matches, which gives "ba".
        QTest::newRow("no overlapping matches") << "aaa" << "aa" << "b" << "ba";
        // Each "a" becomes "aa" once. Scanning the replacement again would find new matches
        // without end.
        QTest::newRow("replacement not scanned again") << "aa" << "a" << "aa" << "aaaa";
        QTest::newRow("case-sensitive") << "Abc abc" << "abc" << "x" << "Abc x";
        QTest::newRow("not found") << "abc" << "z" << "y" << "abc";
        // An empty search text matches nothing here, so the text comes back unchanged.
        QTest::newRow("empty search") << "abc" << "" << "y" << "abc";
        QTest::newRow("removal") << "a-b-c" << "-" << "" << "abc";
    }
    void replaceText()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(SubstituiTexto(text, search, replacement), result);
    }

    // Neither routine reports an unknown key: 3 and 9 have no row and give 0, just like an
    // inactive one. The layout flag is a real number, the entity flag an integer.
    void activeFlagsOfLayoutsAndEntities()
    {
        db->exec("INSERT INTO KORVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (1, 'Etiqueta', 1)");
        db->exec("INSERT INTO KORVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (2, 'Antiga', 0)");
        db->exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, RAZAO_SOCIAL, ATIVA) VALUES (7, 'Ativa', 1)");
        db->exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, RAZAO_SOCIAL, ATIVA) VALUES (8, 'Inativa', 0)");
        QCOMPARE(LayoutExportacaoAtivo(1), 1.0);
        QCOMPARE(LayoutExportacaoAtivo(2), 0.0);
        QCOMPARE(LayoutExportacaoAtivo(3), 0.0);
        QCOMPARE(EntidadeAtiva(7), 1);
        QCOMPARE(EntidadeAtiva(8), 0);
        QCOMPARE(EntidadeAtiva(9), 0);
    }

    void sessionParametersAreReadInOrderAndConsumed()
    {
        // A null pointer is stored as a database null, since a text value cannot be built from
        // one.
        const auto row = [this](const char *name, const char *value, int order) {
            db->exec("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :C, :O)",
                     {{"N", Value::text(name)}, {"C", value ? Value::text(value) : Value()}, {"O", Value::integer(order)}});
        };
        // The rows go in out of order on purpose: N_VALUE decides the sequence of the lines, not
        // the insertion or the name.
        row("*BDE*LANGUAGE", "2", 3);
        row("*BDE*SERVER NAME", "/srv/korva.db", 1);
        row("*BDE*DEFAULT COMPANY", "12", 2);
        row("*BDE*SCHEMA CACHE DIR", nullptr, 4);
        row("USUARIO_LOGADO", "KORVA", 0);
        // Here the prefix stands inside the name and not at its start, so the row must be neither
        // read nor deleted.
        row("X*BDE*", "sem prefixo", 5);

        // Each line is the name without its prefix, an equals sign, the value and a line break.
        // The null value keeps its line, with nothing after the equals sign.
        QCOMPARE(LeParametrosSessao(), QStringLiteral("SERVER NAME=/srv/korva.db\nDEFAULT COMPANY=12\nLANGUAGE=2\n"
                                                      "SCHEMA CACHE DIR=\n"));
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'").toInteger(), 0);
        // The two rows left are USUARIO_LOGADO and X*BDE*, which do not start with the prefix.
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM KORVA.KORVA_SESSION").toInteger(), 2);

        // Reading removes the parameters, so a second call finds none and returns an empty text.
        // Whoever needs them has to keep the first result.
        QCOMPARE(LeParametrosSessao(), QString());
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM KORVA.KORVA_SESSION").toInteger(), 2);
    }
};

QTEST_GUILESS_MAIN(DataRoutinesTest)
#include "dataroutinestest.moc"
