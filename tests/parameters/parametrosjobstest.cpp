// The scheduled jobs a saved parameter row keeps in line, run as the list screen runs them:
// while the row is posted inside the save's transaction, against the engine's DBA_JOBS.
#include "parametrosfixture.h"

#include <parameters/parametros_jobs.h>
#include <parameters/parametros_sql.h>

#include <toolkit/db/datetime.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/format.h>
#include <toolkit/ui/uitesting.h>

#include <QTest>

using korva::db::Value;
using tk::testing::ScriptedDialogs;

namespace {

// The server's clock for these tests: today at 10:00.
constexpr double kDezHoras = 10.0 / 24.0;

// Shows a day number to the minute. The whole part is the date and the fraction the time, so
// 0.3125 reads as 07:30. In this pattern mm is the month and nn the minutes.
QString dataHora(double dia)
{
    return tk::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), dia);
}

// Gives the date alone. Tests append the hour as text, so an expected run time is not built with
// the same day fractions as the code under test.
QString data(double dia)
{
    return tk::formatDateTime(QStringLiteral("dd/mm/yyyy"), dia);
}

// True only when acao throws E or a type derived from it. Any other exception passes through and
// fails the test under its own message, and false means nothing was thrown.
template<typename E, typename F>
bool falha(F &&acao)
{
    try {
        acao();
    } catch (const E &) {
        return true;
    }
    return false;
}

}  // namespace

// Each test saves a row through grava(), and the hooks set in init() run the job steps inside that
// transaction. The expected job numbers rest on a new job taking the highest number present plus
// one: 41 gives 42, and an empty DBA_JOBS gives 1.
class ParametrosJobsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ParametrosFixture> f;
    std::unique_ptr<ScriptedDialogs> dialogs;
    QStringList mensagens;  // what the monitoring step asked the screen to say
    tk::Query validaJob;
    tk::Query atualizaReserva;
    // Local date as a whole day number, read once per test so that the server clock and the
    // expected dates share one base.
    double hoje = 0;

    // proxima is pasted into the statement as an SQL expression and not bound as a value, so
    // callers can pass SYSDATE or a whole TO_DATE call.
    void job(int numero, const std::string &proxima = "SYSDATE")
    {
        f->db.exec("INSERT INTO DBA_JOBS (JOB, NEXT_DATE, INTERVAL, WHAT) VALUES (" + std::to_string(numero) + ", "
                   + proxima + ", 'SYSDATE + 1', 'BEGIN NULL; END;')");
    }

    // Sorted by number, so a test can compare the complete list and also notice a job that should
    // not be there.
    QList<int> jobs()
    {
        QList<int> numeros;
        auto st = f->db.session().prepare("SELECT JOB FROM DBA_JOBS ORDER BY JOB");
        st->execute();
        while (st->fetch()) {
            numeros << int(st->value(0).toInteger());
        }
        return numeros;
    }

    // Goes through text to the minute, which spares the tests an exact comparison of
    // floating-point day fractions. A null date becomes a marker that no real date can equal.
    QString proximaExecucao(int numero)
    {
        const Value v = f->db.scalar("SELECT NEXT_DATE FROM DBA_JOBS WHERE JOB = " + std::to_string(numero));
        return v.isNull() ? QStringLiteral("<none>") : dataHora(v.toDayNumber());
    }

    QString colunaJob(int numero, const char *coluna)
    {
        return f->texto(std::string("SELECT ") + coluna + " FROM DBA_JOBS WHERE JOB = " + std::to_string(numero));
    }

    // Reads the table itself and not the query's cached row, so it shows what the save wrote or
    // what a rollback left. It expects one parameter row per company.
    QString colunaLinha(int empresa, const char *coluna)
    {
        return f->texto(std::string("SELECT ") + coluna + " FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = "
                        + std::to_string(empresa));
    }

    // The test's rows must be inserted before this call, because open() is what reads them. The
    // row is found by company because the order of insertion says nothing about its place in the
    // list.
    void abre(int empresa)
    {
        f->query.open();
        QVERIFY(f->localiza(empresa));
        f->query.edit();
    }

private slots:
    void init()
    {
        mensagens.clear();
        f = std::make_unique<ParametrosFixture>();
        dialogs = std::make_unique<ScriptedDialogs>();
        hoje = tk::today();
        // The offset is in days, target minus local time. At 14:30 local time it is 10/24 -
        // 14.5/24 = -0.1875, which sets the server back four and a half hours to 10:00.
        f->db.session().setClockOffset(hoje + kDezHoras - korva::db::localNowDayNumber());
        // Both queries are used by the reservation step in beforePost, so they have to be set up
        // before the first save.
        parametros::configuraQueriesJob(validaJob, atualizaReserva);
        // Runs before the row is posted, so a job number or an hour that these steps put in the
        // fields is saved with the same row. An exception here leaves post() and makes grava()
        // roll back.
        f->query.beforePost = [this](tk::Query &q) {
            parametros::MantemJobPrazoEntrega(q, q.fieldByName(QStringLiteral("HR_EXECUCAO_PRAZO_ENTREGA"))->asString());
            parametros::MantemJobReserva(q, validaJob, atualizaReserva);
        };
        // Runs within post(), before applyUpdates() writes the row, so the table still holds this
        // company's earlier value while the step looks at the other companies. The text is only
        // collected here; no dialog may open inside the transaction.
        f->query.afterPost = [this](tk::Query &q) {
            const QString mensagem = parametros::MantemJobMonitoramento(q);
            if (!mensagem.isEmpty()) {
                mensagens << mensagem;
            }
        };
    }

    // validaJob outlives the fixture as a member of the test class, so it is closed while the
    // fixture's connection still exists. The fixture goes last.
    void cleanup()
    {
        validaJob.close();
        dialogs.reset();
        f.reset();
    }

    // ---- delivery-term notification

    void prazo_editing_other_settings_leaves_the_job_alone()
    {
        // A date far from what a rebuilt job would get. Had the step recreated the job for 08:00,
        // the next run would be tomorrow and not in 2030.
        job(7, "TO_DATE('01/01/2030 08:00','DD/MM/YYYY HH24:MI')");
        f->linha(10, 1, "ENVIA_NOTIF_PRAZO_ENTREGA, NUMERO_JOB_PRAZO_ENTREGA, HR_EXECUCAO_PRAZO_ENTREGA", "1, 7, '08:00'");
        abre(1);
        // The job steps run at every post, so this unrelated change still passes through them with
        // the flag on and the hour unchanged.
        f->campo("COMPLEMENTO_TITULO")->setAsString(QStringLiteral("outro"));
        KORVA_TRY(f->grava());
        QCOMPARE(jobs(), QList<int>{7});
        QCOMPARE(proximaExecucao(7), QStringLiteral("01/01/2030 08:00"));
        QCOMPARE(colunaLinha(1, "NUMERO_JOB_PRAZO_ENTREGA"), QStringLiteral("7"));
    }

    void prazo_first_run_is_today_or_tomorrow_at_the_hour_data()
    {
        QTest::addColumn<QString>("hora");
        QTest::addColumn<int>("dias");
        // Measured against the server clock of 10:00: 09:00 has passed and moves to tomorrow,
        // 11:30 is still ahead and stays today.
        QTest::newRow("hour already past: tomorrow") << QStringLiteral("09:00") << 1;
        QTest::newRow("hour still to come: today") << QStringLiteral("11:30") << 0;
    }

    void prazo_first_run_is_today_or_tomorrow_at_the_hour()
    {
        QFETCH(QString, hora);
        QFETCH(int, dias);
        // An existing job makes the next number 42, which shows that the number follows the table
        // and is not a fixed one.
        job(41);
        // Company 3 rather than 1, so that the argument in the job's call below can only come from
        // the row being saved.
        f->linha(10, 3);
        abre(3);
        f->campo("ENVIA_NOTIF_PRAZO_ENTREGA")->setAsString(QStringLiteral("1"));
        f->campo("HR_EXECUCAO_PRAZO_ENTREGA")->setAsString(hora);
        KORVA_TRY(f->grava());
        QCOMPARE(jobs(), (QList<int>{41, 42}));
        QCOMPARE(proximaExecucao(42), data(hoje + dias) + QStringLiteral(" ") + hora);
        // The statement texts are compared to the space, so a change of layout in the job's SQL
        // shows up here too.
        QCOMPARE(colunaJob(42, "INTERVAL"), QStringLiteral(" sysdate + 1"));
        QCOMPARE(colunaJob(42, "WHAT"),
                 QStringLiteral(" begin   korva.set_nls_parameters;     korva_mat.pkg_ordem_compra.notificar_prazo_oc(3);"
                                "    COMMIT;        end;             "));
        QCOMPARE(colunaLinha(3, "NUMERO_JOB_PRAZO_ENTREGA"), QStringLiteral("42"));
        QCOMPARE(colunaLinha(3, "HR_EXECUCAO_PRAZO_ENTREGA"), hora);
    }

    void prazo_changed_hour_drops_the_job_and_creates_one_with_a_new_number()
    {
        job(7);
        // Keeps the highest number at 30 after job 7 is dropped, so the new job becomes 31.
        // Without it the table would be empty and the new number would be 1.
        job(30);
        f->linha(10, 1, "ENVIA_NOTIF_PRAZO_ENTREGA, NUMERO_JOB_PRAZO_ENTREGA, HR_EXECUCAO_PRAZO_ENTREGA", "1, 7, '08:00'");
        abre(1);
        f->campo("HR_EXECUCAO_PRAZO_ENTREGA")->setAsString(QStringLiteral("11:15"));
        KORVA_TRY(f->grava());
        QCOMPARE(jobs(), (QList<int>{30, 31}));
        // 11:15 lies after the server's 10:00, so the replacement job still runs today.
        QCOMPARE(proximaExecucao(31), data(hoje) + QStringLiteral(" 11:15"));
        QCOMPARE(colunaLinha(1, "NUMERO_JOB_PRAZO_ENTREGA"), QStringLiteral("31"));
    }

    void prazo_turned_off_drops_the_job_and_clears_number_and_hour()
    {
        job(7);
        f->linha(10, 1, "ENVIA_NOTIF_PRAZO_ENTREGA, NUMERO_JOB_PRAZO_ENTREGA, HR_EXECUCAO_PRAZO_ENTREGA", "1, 7, '08:00'");
        abre(1);
        f->campo("ENVIA_NOTIF_PRAZO_ENTREGA")->setAsString(QStringLiteral("0"));
        KORVA_TRY(f->grava());
        QVERIFY(jobs().isEmpty());
        // The number has to go with the job; left behind, the row would point to a job that no
        // longer exists.
        QCOMPARE(colunaLinha(1, "NUMERO_JOB_PRAZO_ENTREGA"), QStringLiteral("<null>"));
        QCOMPARE(colunaLinha(1, "HR_EXECUCAO_PRAZO_ENTREGA"), QStringLiteral("<null>"));
    }

    // ---- preventive reservations

    void reserva_first_reserving_company_creates_the_shared_job()
    {
        job(12);
        f->linha(10, 1);
        abre(1);
        f->campo("GERA_RESERVA_PREVENTIVA")->setAsString(QStringLiteral("1"));
        // This hour is a fraction of a day, unlike the delivery-term hour, which is text: 0.3125 x
        // 24 = 7.5, or 07:30.
        f->campo("HR_EXECUCAO_RESERVA")->setAsFloat(0.3125);
        KORVA_TRY(f->grava());
        QCOMPARE(jobs(), (QList<int>{12, 13}));
        // The first run is the next day at the chosen hour, the same moment that the interval
        // expression below yields when evaluated today.
        QCOMPARE(proximaExecucao(13), data(hoje + 1) + QStringLiteral(" 07:30"));
        // The fraction goes into the SQL text with a decimal point, although values on the screen
        // are shown with a comma.
        QCOMPARE(colunaJob(13, "INTERVAL"), QStringLiteral("trunc(SYSDATE) + 1 +  0.3125"));
        QCOMPARE(colunaJob(13, "WHAT"),
                 QStringLiteral(" begin      KORVA_MAN.PKG_PREVENTIVA_EQUIPAMENTO.GERA_REQUISICAO_RESERVADO;     COMMIT;        end;             "));
        QCOMPARE(colunaLinha(1, "NUMERO_JOB_RESERVA"), QStringLiteral("13"));
        // No other company holds a reservation hour, so there is no conflict to ask about.
        QVERIFY(dialogs->messages().isEmpty());
    }

    void reserva_hour_conflict_asks_and_yes_moves_every_company_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void reserva_hour_conflict_asks_and_yes_moves_every_company()
    {
        QFETCH(bool, sim);
        job(50);
        const std::string cols = "GERA_RESERVA_PREVENTIVA, HR_EXECUCAO_RESERVA, NUMERO_JOB_RESERVA";
        // The three companies share job 50 at 0.25, which is 06:00. Changing the hour for one of
        // them therefore concerns all three.
        f->linha(10, 1, cols, "1, 0.25, 50");
        f->linha(11, 2, cols, "1, 0.25, 50");
        f->linha(12, 3, cols, "1, 0.25, 50");
        abre(1);
        f->campo("HR_EXECUCAO_RESERVA")->setAsFloat(0.3125);
        // The answer is queued before the save because the question comes up in the middle of
        // post(), where the test has no control.
        dialogs->answer(sim ? tk::MsgAnswer::Yes : tk::MsgAnswer::No);

        if (!sim) {
            // Answering no raises tk::Abort out of post(). grava() rolls back, makes sure the row
            // is in edit and throws the exception on to here.
            QVERIFY(falha<tk::Abort>([this] { f->grava(); }));
            QCOMPARE(f->query.state(), tk::DataSetState::Edit);
            // The hour the user typed stays in the edited row, while the table keeps the old 0.25
            // for the other companies.
            QCOMPARE(f->campo("HR_EXECUCAO_RESERVA")->asFloat(), 0.3125);
            QCOMPARE(jobs(), QList<int>{50});
            QCOMPARE(f->numero("SELECT HR_EXECUCAO_RESERVA FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 2"), 0.25);
        } else {
            KORVA_TRY(f->grava());
            // The old job went first, so the highest number left is none at all.
            QCOMPARE(jobs(), QList<int>{1});
            // 0.3125 is 07:30, and the recreated shared job starts tomorrow, just like a first
            // one.
            QCOMPARE(proximaExecucao(1), data(hoje + 1) + QStringLiteral(" 07:30"));
            QCOMPARE(colunaLinha(1, "NUMERO_JOB_RESERVA"), QStringLiteral("1"));
            // Companies 2 and 3 were never edited in the query, so their new hour can only come
            // from a statement run by the reservation step.
            QCOMPARE(f->numero("SELECT HR_EXECUCAO_RESERVA FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 2"), 0.3125);
            QCOMPARE(f->numero("SELECT HR_EXECUCAO_RESERVA FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 3"), 0.3125);
        }
        // Checked for both answers: one question for the whole save, not one for each company that
        // shares the job. The hour it names is the old one, 0.25 or 06:00.
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().first().text,
                 QStringLiteral("Atenção! Já existe um outro JOB cadastrado no horário: 06:00  , deseja realmente alterar o horário do JOB?"));
        QCOMPARE(dialogs->messages().first().buttons, tk::MsgButtons::YesNo);
    }

    void reserva_turned_off_drops_the_job_only_in_the_last_company_data()
    {
        QTest::addColumn<bool>("outraReserva");
        QTest::addColumn<QList<int>>("jobsDepois");
        QTest::addColumn<QString>("numeroDepois");
        QTest::newRow("last reserving company") << false << QList<int>{} << QStringLiteral("<null>");
        // The saved row keeps number 50 although its own flag is off, because the job lives on for
        // company 2.
        QTest::newRow("another still reserves") << true << QList<int>{50} << QStringLiteral("50");
    }

    void reserva_turned_off_drops_the_job_only_in_the_last_company()
    {
        QFETCH(bool, outraReserva);
        QFETCH(QList<int>, jobsDepois);
        QFETCH(QString, numeroDepois);
        job(50);
        const std::string cols = "GERA_RESERVA_PREVENTIVA, HR_EXECUCAO_RESERVA, NUMERO_JOB_RESERVA";
        f->linha(10, 1, cols, "1, 0.25, 50");
        // Company 2 either still reserves through job 50 or has its flag off with no hour and no
        // number, which leaves company 1 as the last one.
        f->linha(11, 2, cols, outraReserva ? "1, 0.25, 50" : "0, NULL, NULL");
        abre(1);
        f->campo("GERA_RESERVA_PREVENTIVA")->setAsString(QStringLiteral("0"));
        KORVA_TRY(f->grava());
        QCOMPARE(jobs(), jobsDepois);
        QCOMPARE(colunaLinha(1, "NUMERO_JOB_RESERVA"), numeroDepois);
        QVERIFY(dialogs->messages().isEmpty());
    }

    void reserva_number_of_a_job_already_gone_is_cleared_without_refusing_the_save()
    {
        // DBA_JOBS is empty in this test, so number 50 refers to nothing. The step has to clear it
        // without failing on a job it cannot remove.
        f->linha(10, 1, "GERA_RESERVA_PREVENTIVA, NUMERO_JOB_RESERVA", "0, 50");
        abre(1);
        f->campo("COMPLEMENTO_TITULO")->setAsString(QStringLiteral("x"));
        KORVA_TRY(f->grava());
        QCOMPARE(colunaLinha(1, "NUMERO_JOB_RESERVA"), QStringLiteral("<null>"));
    }

    // ---- purchase monitoring, job 200000

    void monitoramento_after_post_data()
    {
        QTest::addColumn<bool>("jobExiste");
        QTest::addColumn<bool>("outraMonitora");
        QTest::addColumn<int>("monitora");
        QTest::addColumn<bool>("jobDepois");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("on, job missing: created")
            << false << false << 1 << true
            << QStringList{QStringLiteral("Serviço de monitoramento CRIADO com sucesso! (Job 200000)")};
        QTest::newRow("on, job there: nothing") << true << false << 1 << true << QStringList{};
        // Turning it off in one company must leave the job to the other one, so neither a removal
        // nor a message is expected.
        QTest::newRow("off, another company monitors: nothing") << true << true << 0 << true << QStringList{};
        QTest::newRow("off in the last company: dropped")
            << true << false << 0 << false
            << QStringList{QStringLiteral("Serviço de monitoramento EXCLUÍDO com sucesso! (Job 200000)")};
        QTest::newRow("off, job missing: nothing") << false << false << 0 << false << QStringList{};
    }

    void monitoramento_after_post()
    {
        QFETCH(bool, jobExiste);
        QFETCH(bool, outraMonitora);
        QFETCH(int, monitora);
        QFETCH(bool, jobDepois);
        // This local hides the member of the same name; the check at the end uses this->mensagens
        // for what the hook collected.
        QFETCH(QStringList, mensagens);
        if (jobExiste) {
            job(parametros::kJobMonitoramento);
        }
        // The row starts with the opposite of the value set below, so each case is a real change.
        // In the off cases the stored 1 must not count as another company that monitors.
        f->linha(10, 1, "MONITORAR_PROCESSA_COMPRA", monitora ? "0" : "1");
        f->linha(11, 2, "MONITORAR_PROCESSA_COMPRA", outraMonitora ? "1" : "0");
        abre(1);
        f->campo("MONITORAR_PROCESSA_COMPRA")->setAsString(QString::number(monitora));
        KORVA_TRY(f->grava());
        QCOMPARE(jobs().contains(parametros::kJobMonitoramento), jobDepois);
        // Said by the screen once the save is committed, not by the step inside it.
        QCOMPARE(this->mensagens, mensagens);
        QCOMPARE(dialogs->messageTexts(), QStringList());
    }

    void a_failing_job_statement_rolls_the_whole_save_back()
    {
        f->linha(10, 1);
        abre(1);
        f->campo("ENVIA_NOTIF_PRAZO_ENTREGA")->setAsString(QStringLiteral("1"));
        f->campo("HR_EXECUCAO_PRAZO_ENTREGA")->setAsString(QStringLiteral("11:00"));
        f->campo("GERA_RESERVA_PREVENTIVA")->setAsString(QStringLiteral("1"));
        f->campo("HR_EXECUCAO_RESERVA")->setAsFloat(0.5);
        // Makes the statement containing :p_nextDate fail, in the middle of a save that asks for
        // both a delivery-term job and a reservation job.
        f->db.session().setFault(":p_nextDate", 1013, "ORA-01013: user requested cancel of current operation");
        QVERIFY(falha<korva::db::Error>([this] { f->grava(); }));
        // DBA_JOBS takes part in the same transaction, so a job created earlier in the save
        // disappears with the rollback.
        QVERIFY(jobs().isEmpty());
        QCOMPARE(colunaLinha(1, "ENVIA_NOTIF_PRAZO_ENTREGA"), QStringLiteral("<null>"));
        QCOMPARE(f->query.state(), tk::DataSetState::Edit);
        // What the delivery-term step wrote before the failure stays for the next attempt.
        QCOMPARE(f->campo("NUMERO_JOB_PRAZO_ENTREGA")->asFloat(), 1.0);
        QCOMPARE(f->campo("HR_EXECUCAO_PRAZO_ENTREGA")->asString(), QStringLiteral("11:00"));
    }
};

QTEST_MAIN(ParametrosJobsTest)
#include "parametrosjobstest.moc"
