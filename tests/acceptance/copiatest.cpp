// "Copiar" on the list screen through the built plug-in: the current company's parameters open
// in the detail screen as a new row for a company chosen in the company box (with Novo's check
// that it has none yet), the save's checks decide, and the side lists come along when the user
// says so. A refused save leaves no row, no side list and no job; an accepted one holds the
// source's values except what belongs to the source company, with jobs of its own.
#include "telas.h"

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

const QString kPergunta = QStringLiteral(
    "Confirmação: Os parâmetros da empresa 1 serão o ponto de partida de um novo cadastro para outra empresa, escolhida na "
    "tela a seguir.\n\nCopiar também as listas da empresa (materiais com leitura de código de barras na saída e faixas de "
    "participantes da cotação)? As linhas da Normativa BRC pertencem aos grupos e já valem para todas as empresas.");
const QString kDistribuidora = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS");

// Columns that do not travel in a copy: the key, the company, the jobs, the e-invoice portal's
// account, and what belongs to the source company.
const QStringList kNaoCopiadas{
    QStringLiteral("ID_PARAMETRO_MATERIAIS"),      QStringLiteral("CODIGO_EMPRESA"),
    QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA"),    QStringLiteral("NUMERO_JOB_RESERVA"),
    QStringLiteral("SENHA_INVOICECARE"),           QStringLiteral("USUARIO_INVOICECARE"),
    QStringLiteral("EMAIL_INVOICECARE"),           QStringLiteral("ALMOXARIFADO_RESERVA"),
    QStringLiteral("ALMOXARIFADO_RECEP_MATERIAL"), QStringLiteral("CODIGO_EMPRESA_LOCAL_TIT"),
    QStringLiteral("CODIGO_EMPRESA_LOCAL_ADTO"),   QStringLiteral("SEQUENCIA_EXPORTACAO_COMPRA"),
};

}  // namespace

class CopiaTest : public acceptance::TelaTest {
    Q_OBJECT



    QString bands(int company)
    {
        return m->rows("SELECT VALOR_INICIAL, VALOR_FINAL, QUANTIDADE_PARTICIPANTE FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE "
                    "WHERE ID_PARAMETRO_MATERIAIS IN (SELECT ID_PARAMETRO_MATERIAIS FROM KORVA_MAT.PARAMETRO_MATERIAIS "
                    "WHERE CODIGO_EMPRESA = " + std::to_string(company) + ") ORDER BY VALOR_INICIAL");
    }

    QString barcodes(int company)
    {
        return m->rows("SELECT CODIGO_MATERIAL, TIPO_CODIGO_BARRA FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = "
                    + std::to_string(company) + " ORDER BY CODIGO_MATERIAL");
    }

    // What a copy may leave behind: rows of any company, bands of any row, barcode rows, jobs.
    QString dump()
    {
        return m->rows("SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS ORDER BY ID_PARAMETRO_MATERIAIS") + "\n--\n"
            + m->rows("SELECT * FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE ORDER BY ID_PARAM_COTACAO_PARTICIPANTE") + "\n--\n"
            + m->rows("SELECT * FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS ORDER BY ID_MATERIAL_SAIDA_CODBARRAS") + "\n--\n"
            + m->rows("SELECT JOB, WHAT FROM DBA_JOBS ORDER BY JOB");
    }

    // "Copiar" on the company's row, answering the question about the lists; `inside` runs in
    // the detail screen.
    void copy(int company, const QString &lists, const std::function<void(QWidget *)> &inside)
    {
        QVERIFY(Telas::select(company));
        m->answer(lists);
        t->detail([] { Module::click(Telas::button(Telas::list(), "B_Copia")); }, inside);
    }

private slots:
    // Company 1 makes receivable titles of its returns with itself as the local company, which a
    // copy leaves empty: the save is refused by its check, and leaving the screen leaves the
    // database as it was (no row, no band, no barcode row, no job). Choosing a
    // company that has parameters already is refused as Novo refuses it.
    void aCopyRefusedAtSaveLeavesNothing()
    {
        const QString before = dump();
        QString shownText;
        QString companyBox;
        QStringList boxesOfDuplicate;
        QStringList boxesOfSave;
        bool stillOpen = false;
        copy(1, QStringLiteral("Sim"), [&](QWidget *screen) {
            shownText = Module::find<QLineEdit>(screen, QStringLiteral("DBEdit1"))->text();
            auto *box = Module::find<QComboBox>(screen, QStringLiteral("DBLookupComboBox1"));
            companyBox = box->isEnabled() ? box->currentText() : QStringLiteral("<disabled>");
            m->answer(QStringLiteral("OK"));
            // Refused: the box goes back to no company.
            Module::pick(box, QStringLiteral("FILIAL SÃO PAULO"));
            boxesOfDuplicate = m->takeBoxes();
            QVERIFY(Module::pick(box, kDistribuidora));
            m->answer(QStringLiteral("OK"));
            Module::click(Telas::button(screen, "B_Grava"));
            boxesOfSave = m->takeBoxes();
            stillOpen = screen->isVisible();
        });
        QCOMPARE(shownText, t->stored(1, QStringLiteral("COMPLEMENTO_TITULO")));
        QCOMPARE(companyBox, QString());
        QCOMPARE(lines(boxesOfDuplicate), kPergunta + "\nErro: Já existe cadastro de Parâmetros Materiais para esta empresa !");
        QCOMPARE(lines(boxesOfSave), QStringLiteral("Erro: Atenção! Ao marcar o campo Gerar Título Receber deve ser "
                                                    "preenchido o campo Empresa Local. Verifique!"));
        QVERIFY(stillOpen);
        QCOMPARE(dump(), before);
    }

    // With the company's reservations and titles off, the copy saves as it came: every column
    // of company 1 on company 4 but those that do not travel (empty there, the jobs its own),
    // and the side lists when "Sim" brought them.
    void aCopyCarriesTheRowAndTheChosenLists_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("listas");
        QTest::newRow("com as listas") << "Sim" << true;
        QTest::newRow("sem as listas") << "Não" << false;
    }

    void aCopyCarriesTheRowAndTheChosenLists()
    {
        QFETCH(QString, resposta);
        QFETCH(bool, listas);
        m->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET GERA_RESERVA_PREVENTIVA = 0, GERAR_TITULO_RECEBER = 0, "
                   "GERA_ADIANTAMENTO_DEVOLUCAO = 0, USUARIO_INVOICECARE = 'korva1', SENHA_INVOICECARE = 'segredo' "
                   "WHERE CODIGO_EMPRESA = 1");
        const QString jobsOfOne = m->rows("SELECT JOB, WHAT FROM DBA_JOBS WHERE WHAT LIKE '%(1)%' ORDER BY JOB");
        bool closed = false;
        copy(1, resposta, [&](QWidget *screen) {
            QVERIFY(Module::pick(Module::find<QComboBox>(screen, QStringLiteral("DBLookupComboBox1")), kDistribuidora));
            m->answer(QStringLiteral("OK"), true);
            Module::click(Telas::button(screen, "B_Grava"));
            m->settleOptional();
            closed = !screen->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(lines(m->parameterRow(4, kNaoCopiadas)), lines(m->parameterRow(1, kNaoCopiadas)));
        for (const QString &c : kNaoCopiadas.mid(4)) {
            QCOMPARE(c + QLatin1Char('=') + t->stored(4, c), c + QStringLiteral("=<null>"));
        }
        // Company 4 sends delivery-term notices as 1 does, through a job of its own.
        QCOMPARE(t->stored(4, QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA")),
                 m->text("SELECT JOB FROM DBA_JOBS WHERE WHAT LIKE '%notificar_prazo_oc(4)%'"));
        QCOMPARE(m->rows("SELECT JOB, WHAT FROM DBA_JOBS WHERE WHAT LIKE '%(1)%' ORDER BY JOB"), jobsOfOne);
        QCOMPARE(bands(4), listas ? bands(1) : QString());
        QCOMPARE(barcodes(4), listas ? barcodes(1) : QString());
        QVERIFY(Telas::select(4));

        // The next row starts from nothing again.
        m->db.exec("DELETE FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE WHERE ID_PARAMETRO_MATERIAIS IN "
                   "(SELECT ID_PARAMETRO_MATERIAIS FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 4)");
        m->db.exec("DELETE FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS WHERE CODIGO_EMPRESA = 4");
        m->db.exec("DELETE FROM DBA_JOBS WHERE WHAT LIKE '%notificar_prazo_oc(4)%'");
        m->db.exec("DELETE FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 4");
    }
};

ACCEPTANCE_MAIN(CopiaTest)
#include "copiatest.moc"
