// "Exportar" and "Importar" on the list screen through the built plug-in, with the files chosen
// in the file dialogs: a company's parameters written to a JSON document and read back into the
// database after its row and side lists were gone give the same row (every column that travels,
// decimals, a date with its seconds, nulls as nulls), the same side lists and the same BRC lines;
// the password of the e-invoice portal never reaches the file. A document of another schema
// version, malformed JSON, another document or a value of the wrong kind is refused with its
// message and nothing is written.
#include "telas.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

// Columns that stay in their database: the key, the job numbers and the portal's password.
const QStringList kLocais{QStringLiteral("ID_PARAMETRO_MATERIAIS"), QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA"),
                          QStringLiteral("NUMERO_JOB_RESERVA"), QStringLiteral("SENHA_INVOICECARE")};

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

}  // namespace

class ExportaTest : public acceptance::TelaTest {
    Q_OBJECT

    QTemporaryDir dir;



    QString lists(int company)
    {
        const std::string c = std::to_string(company);
        return m->rows("SELECT VALOR_INICIAL, VALOR_FINAL, QUANTIDADE_PARTICIPANTE FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE "
                    "WHERE ID_PARAMETRO_MATERIAIS IN (SELECT ID_PARAMETRO_MATERIAIS FROM KORVA_MAT.PARAMETRO_MATERIAIS "
                    "WHERE CODIGO_EMPRESA = " + c + ") ORDER BY VALOR_INICIAL")
            + "\n--\n"
            + m->rows("SELECT CODIGO_MATERIAL, TIPO_CODIGO_BARRA FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = " + c
                   + " ORDER BY CODIGO_MATERIAL")
            + "\n--\n" + m->rows("SELECT CODIGO_FAMILIA, CODIGO_GRUPO, SEQUENCIAL_LINHA FROM KORVA_MAT.GRUPO ORDER BY 1, 2");
    }

    QString dump()
    {
        return m->rows("SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS ORDER BY ID_PARAMETRO_MATERIAIS") + "\n--\n"
            + m->rows("SELECT * FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE ORDER BY ID_PARAM_COTACAO_PARTICIPANTE") + "\n--\n"
            + m->rows("SELECT * FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS ORDER BY ID_MATERIAL_SAIDA_CODBARRAS") + "\n--\n"
            + m->rows("SELECT CODIGO_FAMILIA, CODIGO_GRUPO, SEQUENCIAL_LINHA FROM KORVA_MAT.GRUPO ORDER BY 1, 2") + "\n--\n"
            + m->rows("SELECT JOB, WHAT FROM DBA_JOBS ORDER BY JOB");
    }

    // The next file dialog gets this path typed into its name box.
    void chooseFile(const QString &path)
    {
        m->when(QStringLiteral("QFileDialog"), [path](QWidget *dialog) {
            // The whole path at once: typed key by key, the completion list would take the Enter.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            Module::focus(name);
            name->setText(path);
            Module::key(name, Qt::Key_Return);
        });
    }

    // "Exportar" of the company's row into `path`; the boxes it showed.
    QStringList exportTo(int company, const QString &path)
    {
        if (!Telas::select(company)) {
            return {QStringLiteral("company not in the list")};
        }
        chooseFile(path);
        m->answer(QStringLiteral("OK"));
        Module::click(Telas::button(Telas::list(), "B_Exporta"));
        return m->takeBoxes();
    }

private slots:
    void aRoundTripGivesTheSameRowAndLists()
    {
        // Values that lose something on a careless way through text: decimals, a date with its
        // seconds, a large number, an empty text (null), and a line break inside a text.
        // The row is one the screen keeps as it is when saved: a percentage with its automatic
        // discount on, and the barcode block flag at the value the screen gives it while the
        // barcode reading is off.
        m->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET DESCONTO_AUTOMATICO_CUSTO = 1, PERCENTUAL_DESCONTO_CUSTO = 12.34, "
                   "BLOQUEAR_REQUISI_ERRO_LEITURA = 0, "
                   "ESTOQUE_SEGURANCA = 1234567890.05, VALOR_TOLERANCIA_PRAZO_PAGTO = 0.5, "
                   "DATA_INICIO_TRANSFERENCIAS = TO_DATE('05/03/2024 14:15:16', 'DD/MM/YYYY HH24:MI:SS'), "
                   "COMPLEMENTO_TITULO = '', OBS_SOLICITACAO_AUTOMATICA = 'linha 1' || CHR(10) || 'linha \"2\"', "
                   "USUARIO_INVOICECARE = 'agro', SENHA_INVOICECARE = 'senha-que-nao-sai', "
                   // The demo's company 3 names an inactive label layout and an inactive employee,
                   // which any save of it refuses.
                   "ID_LAYOUT_ETQ_MATERIAL = NULL, USUARIO_SOLICITACAO_AUTOMATICA = NULL WHERE CODIGO_EMPRESA = 3");
        m->db.exec("INSERT INTO KORVA_MAT.MATERIAL_SAIDA_CODBARRAS (ID_MATERIAL_SAIDA_CODBARRAS, CODIGO_EMPRESA, "
                   "CODIGO_MATERIAL, TIPO_CODIGO_BARRA) VALUES (901, 3, 30101, 1)");
        m->db.exec("INSERT INTO KORVA_MAT.MATERIAL_SAIDA_CODBARRAS (ID_MATERIAL_SAIDA_CODBARRAS, CODIGO_EMPRESA, "
                   "CODIGO_MATERIAL, TIPO_CODIGO_BARRA) VALUES (902, 3, 30103, NULL)");
        const QStringList rowBefore = m->parameterRow(3, kLocais);
        const QString listsBefore = lists(3);
        QVERIFY(listsBefore.contains(QStringLiteral("30103|<null>")));

        const QString file = dir.filePath(QStringLiteral("empresa3.json"));
        QCOMPARE(lines(exportTo(3, file)),
                 QStringLiteral("Informação: Parâmetros da empresa 3 exportados para \"%1\".").arg(file));
        const QByteArray document = read(file);
        QVERIFY(document.contains("\"PERCENTUAL_DESCONTO_CUSTO\": 12.34"));
        QVERIFY(document.contains("\"DATA_INICIO_TRANSFERENCIAS\": \"2024-03-05T14:15:16\""));
        QVERIFY(!document.contains("senha-que-nao-sai"));

        // Gone from the database, and the BRC lines of the company's groups changed meanwhile.
        m->db.exec("DELETE FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS = "
                   "(SELECT ID_PARAMETRO_MATERIAIS FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 3)");
        m->db.exec("DELETE FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = 3");
        m->db.exec("DELETE FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 3");
        m->db.exec("UPDATE KORVA_MAT.GRUPO SET SEQUENCIAL_LINHA = NULL WHERE CODIGO_FAMILIA = 7");
        QVERIFY(lists(3) != listsBefore);

        bool closed = false;
        chooseFile(file);
        t->detail([] { Module::click(Telas::button(Telas::list(), "B_Importa")); },
                  [&](QWidget *screen) {
                      QVERIFY(Module::pick(Module::find<QComboBox>(screen, QStringLiteral("DBLookupComboBox1")),
                                           QStringLiteral("AGROPECUÁRIA")));
                      m->answer(QStringLiteral("OK"), true);
                      Module::click(Telas::button(screen, "B_Grava"));
                      m->settleOptional();
                      closed = !screen->isVisible();

                  });
        QCOMPARE(lines(m->takeBoxes()), QString());
        QVERIFY(closed);
        QCOMPARE(m->parameterRow(3, kLocais), rowBefore);
        QCOMPARE(t->stored(3, QStringLiteral("SENHA_INVOICECARE")), QStringLiteral("<null>"));
        QCOMPARE(lists(3), listsBefore);
        QVERIFY(Telas::select(3));
    }

    void refusedDocumentsWriteNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("outra versão") << "version"
                                      << "O arquivo foi exportado de uma base com outra versão do cadastro de parâmetros "
                                         "(versão \"0123456789abcdef\"; esta base usa a versão \"%1\").";
        QTest::newRow("JSON malformado") << "truncated"
                                         << "O arquivo não é um documento JSON válido (";
        QTest::newRow("outro documento") << "other"
                                         << "O arquivo não é uma exportação de Parâmetros do Módulo Suprimentos.";
        QTest::newRow("valor de outro tipo") << "kind"
                                             << "Valor inválido no arquivo para a coluna PERCENTUAL_DESCONTO_CUSTO: um "
                                                "número era esperado.";
        QTest::newRow("material inexistente") << "material"
                                              << "O material 99999 da lista de leitura de código de barras não existe "
                                                 "nesta base.";
    }

    void refusedDocumentsWriteNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        const QString good = dir.filePath(QStringLiteral("empresa1.json"));
        // An existing file would bring the dialog's question whether to replace it.
        QFile::remove(good);
        QCOMPARE(exportTo(1, good).size(), 1);
        QByteArray document = read(good);
        const QRegularExpression versao(QStringLiteral("\"versao_esquema\": \"([0-9a-f]+)\""));
        const QString current = versao.match(QString::fromUtf8(document)).captured(1);
        QVERIFY(!current.isEmpty());
        if (what == QLatin1String("version")) {
            document.replace(current.toUtf8(), "0123456789abcdef");
        } else if (what == QLatin1String("truncated")) {
            document.truncate(document.size() / 2);
            document = document.trimmed();
        } else if (what == QLatin1String("other")) {
            document = "{\"documento\": \"Pedido de compra\", \"versao_esquema\": \"" + current.toUtf8() + "\"}";
        } else if (what == QLatin1String("kind")) {
            document.replace("\"PERCENTUAL_DESCONTO_CUSTO\": 9.25", "\"PERCENTUAL_DESCONTO_CUSTO\": \"9,25\"");
        } else if (what == QLatin1String("material")) {
            document.replace("\"CODIGO_MATERIAL\": 30101", "\"CODIGO_MATERIAL\": 99999");
        }
        const QString bad = dir.filePath(QStringLiteral("recusado.json"));
        write(bad, document);

        const QString before = dump();
        chooseFile(bad);
        m->answer(QStringLiteral("OK"));
        Module::click(Telas::button(Telas::list(), "B_Importa"));
        const QStringList boxes = m->takeBoxes();
        QCOMPARE(boxes.size(), 1);
        const QString expected = QString(message).replace(QStringLiteral("%1"), current);
        if (what == QLatin1String("truncated")) {
            // Qt's own words for where the text broke off, then the same ending.
            QVERIFY2(boxes.constFirst().startsWith(QStringLiteral("Erro: ") + expected), qPrintable(boxes.constFirst()));
            QVERIFY2(boxes.constFirst().endsWith(QStringLiteral(").\n\nNada foi importado do arquivo \"%1\".").arg(bad)),
                     qPrintable(boxes.constFirst()));
        } else {
            QCOMPARE(boxes.constFirst(), QStringLiteral("Erro: %1\n\nNada foi importado do arquivo \"%2\".").arg(expected, bad));
        }
        QCOMPARE(dump(), before);
    }
};

ACCEPTANCE_MAIN(ExportaTest)
#include "exportatest.moc"
