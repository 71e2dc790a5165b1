// The host's stored routines: company of the session, rights, permissions, error texts, jobs,
// accounting inconsistencies and account children.
#include "testdb.h"

#include <QtTest>

using korva::db::Error;
using korva::db::Value;

// Calls the host's stored routines on the embedded engine and compares their results, or the rows
// they leave, with fixed answers. Qt Test runs init before each test function and each data row,
// so every case starts on a new TestDb and must insert the rights, accounts or jobs it needs.
// Calls go through db_, with exec for blocks and DML and scalar for a single value. A test
// prepares its own statement where it reads several columns, the column list or a second session.
// Expected failures are told apart by Error::code().
class RoutinesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void companyOfTheSession();
    void rightsComeFromTheUsersRow();
    void companyPermission();
    void errorMessageTranslation_data();
    void errorMessageTranslation();
    void jobsAreCreatedAndDropped();
    void inconsistenciesAreRecordedAndCleared();
    void accountChildren();

private:
    std::unique_ptr<TestDb> db_;
};

void RoutinesTest::init()
{
    db_ = std::make_unique<TestDb>();
}

void RoutinesTest::companyOfTheSession()
{
    // Before any SET_EMPRESA the company is NULL, not 0.
    QVERIFY(db_->scalar("SELECT KORVA.PKG_KORVA.Get_Empresa EMPRESA FROM DUAL").isNull());
    db_->exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", Value::real(12)}});
    QCOMPARE(db_->scalar("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual").toDouble(), 12.0);
    // An adopting session sees the same session state.
    auto adopted = korva::db::Session::adopt(db_->handle());
    // Empty parentheses are accepted too; the queries above call the same function by its bare
    // name.
    auto st = adopted->prepare("SELECT KORVA.PKG_KORVA.GET_EMPRESA() FROM DUAL");
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toDouble(), 12.0);
}

void RoutinesTest::rightsComeFromTheUsersRow()
{
    const char *rights = "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
                         "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL";
    // Without a row for the user the getter gives NULL, which is why the query above wraps each
    // one in NVL.
    QVERIFY(db_->scalar("SELECT korva.pkg_korva.get_NO_INSERT FROM DUAL").isNull());
    // One case per column: an explicit 0, a 1, and a NULL that NVL turns into 0, so the row reads
    // 0, 1, 0.
    db_->exec("INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('KORVA', 0, 1, NULL)");
    auto st = db_->session().prepare(rights);
    st->execute();
    QVERIFY(st->fetch());
    QCOMPARE(st->value(0).toInteger(), 0);
    QCOMPARE(st->value(1).toInteger(), 1);
    QCOMPARE(st->value(2).toInteger(), 0);
    QCOMPARE(QString::fromStdString(st->columns()[1].name), QStringLiteral("NO_UPDATE"));
}

void RoutinesTest::companyPermission()
{
    db_->exec("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 3)");
    // Company 4 is granted, but to another user, so the function has to filter by the session's
    // user and answer 0.
    db_->exec("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('OUTRO', 4)");
    QCOMPARE(db_->scalar("SELECT KORVA.PERMISSAO_EMPRESA(3) FROM DUAL").toInteger(), 1);
    QCOMPARE(db_->scalar("SELECT KORVA.PERMISSAO_EMPRESA(:c) FROM DUAL", {{"c", Value::real(4)}}).toInteger(), 0);
    // A NULL company gives a plain 0, not NULL.
    QCOMPARE(db_->scalar("SELECT KORVA.PERMISSAO_EMPRESA(NULL) FROM DUAL").toInteger(), 0);
}

void RoutinesTest::errorMessageTranslation_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("translated");
    QTest::newRow("known code") << "ORA-00001: unique constraint (X) violated" << "Registro já cadastrado.";
    // The code is found anywhere in the text, and the translation replaces all of it, the leading
    // line included.
    QTest::newRow("code inside a longer text") << "Erro ao gravar:\nORA-00001: unique constraint (X) violated" << "Registro já cadastrado.";
    QTest::newRow("unknown code") << "ORA-00942: table or view does not exist" << "ORA-00942: table or view does not exist";
    // An application error keeps only its own text: the ORA-20001 prefix and the ORA-06512 line
    // after it are dropped.
    QTest::newRow("application error") << "ORA-20001: Saldo insuficiente\nORA-06512: at line 1" << "Saldo insuficiente";
    QTest::newRow("no code at all") << "Falha qualquer" << "Falha qualquer";
}

void RoutinesTest::errorMessageTranslation()
{
    QFETCH(QString, raw);
    QFETCH(QString, translated);
    // Pins the table's content for the cases. The UPDATE needs an ORA-00001 row that the new
    // database already has; the DELETE makes ORA-00942 an unknown code.
    db_->exec("UPDATE KORVA.MENSAGEM_ERRO SET MENSAGEM = 'Registro já cadastrado.' WHERE CODIGO = 'ORA-00001'");
    db_->exec("DELETE FROM KORVA.MENSAGEM_ERRO WHERE CODIGO = 'ORA-00942'");
    const Value v = db_->scalar("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", Value::text(raw.toStdString())}});
    QCOMPARE(QString::fromStdString(v.toText()), translated);
}

void RoutinesTest::jobsAreCreatedAndDropped()
{
    // The date has slashes where its mask has dashes, and still converts. The interval is stored
    // as given, leading space included.
    db_->exec("BEGIN KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:job , to_date( '16/12/2026 07:30:00', 'dd-mm-yyyy hh24:mi:ss'), ' sysdate + 1', :p_what); END;",
              {{"job", Value::real(7)}, {"p_what", Value::text(" begin null; end; ")}});
    QCOMPARE(QString::fromStdString(db_->scalar("SELECT TO_CHAR(NEXT_DATE,'DD/MM/YYYY HH24:MI') FROM DBA_JOBS WHERE JOB = 7").toText()),
             QStringLiteral("16/12/2026 07:30"));
    QCOMPARE(QString::fromStdString(db_->scalar("SELECT INTERVAL FROM DBA_JOBS WHERE JOB = 7").toText()), QStringLiteral(" sysdate + 1"));
    try {
        db_->exec("BEGIN KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(7, SYSDATE, 'x', 'y'); END;");
        QFAIL("a job was created twice");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 1);
    }
    // Without arguments the job gets number 200000, and the drop without arguments removes that
    // same job.
    db_->exec("BEGIN KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO; END;");
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM DBA_JOBS WHERE JOB = 200000").toInteger(), 1);
    db_->exec("BEGIN KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO; END;");
    db_->exec("BEGIN\n  KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:numero_job); \nEND;", {{"numero_job", Value::real(7)}});
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM DBA_JOBS").toInteger(), 0);
    // Job 7 is already gone, so dropping it again must raise an error instead of passing silently.
    try {
        db_->exec("BEGIN KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(7); END;");
        QFAIL("a missing job was dropped");
    } catch (const Error &e) {
        QCOMPARE(e.code(), 23421);
    }
}

void RoutinesTest::inconsistenciesAreRecordedAndCleared()
{
    auto columns = db_->session().prepare("SELECT * FROM KORVA_FIS.INCONSISTENCIA_PENDENTE");
    columns->execute();
    // The column list is available after execute, without fetching a row.
    QVERIFY(!columns->columns().empty());
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").toInteger(), 0);
    db_->exec("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    QCOMPARE(db_->scalar("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").toInteger(), 0);
    // Passes if the block runs at all: exec throws on failure. It mixes a package call with a
    // DELETE that has no FROM.
    db_->exec("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
}

void RoutinesTest::accountChildren()
{
    db_->exec("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO) "
              "VALUES (1, 1, 100, '1', 'Ativo')");
    // Account 2 names account 1 as its parent, so 1 has children and 2 has none. The function
    // takes CODIGO_CONTA_CONTABIL, not the CONTA numbers 100 and 101.
    db_->exec("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, CODIGO_CONTA_CONTABIL_PAI) "
              "VALUES (2, 1, 101, '1.1', 'Caixa', 1)");
    QCOMPARE(db_->scalar("SELECT KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(1) FROM DUAL").toInteger(), 1);
    QCOMPARE(db_->scalar("SELECT KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(2) FROM DUAL").toInteger(), 0);
}

QTEST_GUILESS_MAIN(RoutinesTest)
#include "tst_routines.moc"
