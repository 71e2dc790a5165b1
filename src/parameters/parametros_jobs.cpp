/*
 * Keeps the scheduled database jobs in agreement with the parameter row being saved. The
 * delivery-term and reservation steps compare old and new values in the row's edit buffer, run
 * their statements at once through short-lived queries, and write the resulting job number back
 * into the row. They must therefore run while the row is still in insert or edit state. The
 * monitoring step only reads the row and reports its outcome as a sentence.
 */
#include "parametros_jobs.h"

#include <toolkit/i18n/mensagens.h>

#include "parametros_registro.h"
#include "parametros_sql.h"

#include <data/dataroutines.h>
#include <toolkit/db/field.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/format.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidialogs.h>

#include <cmath>

namespace parametros {

namespace {

constexpr QLatin1StringView kDatabase("Data_Base");

// A query for one statement, freed by its scope.
class Temporaria : public tk::Query {
public:
    explicit Temporaria(const QStringList &lines)
    {
        setDatabaseName(kDatabase);
        setSql(lines);
    }
};

tk::Field *campo(const tk::Query &q, const char *nome)
{
    return q.fieldByName(QLatin1String(nome));
}

bool temLinha(const QStringList &sql)
{
    Temporaria q(sql);
    q.open();
    return !q.isEmpty();
}

// One more than the highest job number; 1 when there is no job at all.
qint64 proximoJob(const QStringList &sql)
{
    Temporaria q(sql);
    q.open();
    const tk::Field *maior = q.field(0);
    return maior->isNull() ? 1 : qint64(std::llround(maior->asFloat())) + 1;
}

// Rounds a time of day, kept as a fraction of a day, to four decimals, so that two hours differing
// only by floating-point noise compare equal. One step is 8.64 seconds, which still tells minutes
// apart: 08:00 becomes 0.3333 and 08:01 becomes 0.3340.
double arredondada(double hora)
{
    return std::round(hora * 10000.0) / 10000.0;
}

}  // namespace

const QStringList &CamposDosJobs()
{
    // HR_EXECUCAO_RESERVA is absent because the job steps only read it from the row. A step that
    // starts writing another column needs that column here, or a rolled-back save leaves the new
    // value in the buffer.
    static const QStringList campos{QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA"), QStringLiteral("HR_EXECUCAO_PRAZO_ENTREGA"),
                                    QStringLiteral("NUMERO_JOB_RESERVA")};
    return campos;
}

void configuraQueriesJob(tk::Query &validaJob, tk::Query &atualizaParametrosReserva)
{
    validaJob.setDatabaseName(kDatabase);
    validaJob.setSql(parametros::validaJob());
    validaJob.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(tk::DataType::Float);
    validaJob.paramByName(QStringLiteral("TIPO")).setDataType(tk::DataType::String);
    atualizaParametrosReserva.setDatabaseName(kDatabase);
    atualizaParametrosReserva.setSql(parametros::atualizaParametrosReserva());
    atualizaParametrosReserva.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(tk::DataType::Float);
    atualizaParametrosReserva.paramByName(QStringLiteral("HR_EXECUCAO_RESERVA")).setDataType(tk::DataType::Float);
}

void MantemJobPrazoEntrega(tk::Query &parametros, const QString &horaExecucao)
{
    tk::Field *numeroJob = campo(parametros, "NUMERO_JOB_PRAZO_ENTREGA");
    tk::Field *hora = campo(parametros, "HR_EXECUCAO_PRAZO_ENTREGA");
    tk::Field *envia = campo(parametros, "ENVIA_NOTIF_PRAZO_ENTREGA");

    const bool inserindo = parametros.state() == tk::DataSetState::Insert;
    // An edit that touched neither the hour nor the flag leaves the job alone. An insert has no
    // earlier values to compare, so it goes on regardless.
    if (!inserindo && hora->value() == hora->oldValue() && envia->value() == envia->oldValue()) {
        return;
    }

    if (!numeroJob->isNull()) {
        const qint64 job = std::llround(numeroJob->asFloat());
        // The stored number may name a job that is gone. Then nothing is dropped, and the creation
        // below uses the same number again. After a real drop the column is null and a new number
        // is taken.
        if (temLinha(jobPrazoExiste(job))) {
            Temporaria drop(jobPrazoDrop(job));
            drop.execSql();
            numeroJob->clear();
            hora->clear();
        }
    }

    // Tested after the drop, so switching the flag off removes the job and creates none.
    if (!marcado(parametros, QStringLiteral("ENVIA_NOTIF_PRAZO_ENTREGA"))) {
        return;
    }
    const qint64 job = numeroJob->isNull() ? proximoJob(maiorJob()) : std::llround(numeroJob->asFloat());

    const tk::DateTime servidor = DataHoraServidor();
    tk::DateTime primeira = tk::dateOf(servidor) + tk::strToTime(horaExecucao);
    // Dates count in days, so adding 1.0 moves to tomorrow. At a server time of 14:30, an hour of
    // 08:00 has passed and first runs tomorrow, while 20:00 still runs today.
    if (servidor > primeira) {
        primeira += 1.0;
    }

    Temporaria cria(jobPrazoCria(tk::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), primeira)));
    cria.paramByName(QStringLiteral("job")).setAsFloat(double(job));
    cria.paramByName(QStringLiteral("p_what")).setAsString(jobPrazoWhat(campo(parametros, "CODIGO_EMPRESA")->asString()));
    cria.execSql();

    numeroJob->setAsFloat(double(job));
    hora->setAsString(horaExecucao);
}

void MantemJobReserva(tk::Query &parametros, tk::Query &validaJob, tk::Query &atualizaParametrosReserva)
{
    tk::Field *empresa = campo(parametros, "CODIGO_EMPRESA");
    tk::Field *hora = campo(parametros, "HR_EXECUCAO_RESERVA");
    tk::Field *numeroJob = campo(parametros, "NUMERO_JOB_RESERVA");
    const bool gera = marcado(parametros, QStringLiteral("GERA_RESERVA_PREVENTIVA"));
    const bool inserindo = parametros.state() == tk::DataSetState::Insert;
    const bool editando = parametros.state() == tk::DataSetState::Edit;

    double anterior = editando && !hora->oldValue().isNull() ? hora->oldValue().toDouble() : 0.0;

    validaJob.close();
    validaJob.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa->asFloat());
    validaJob.paramByName(QStringLiteral("TIPO")).setAsString(QStringLiteral("R"));
    validaJob.open();
    const bool outrasReservam = !validaJob.isEmpty();
    const tk::Variant horaOutra = validaJob.isEmpty() ? tk::Variant() : validaJob.fieldByName(QStringLiteral("HORARIO_JOB"))->value();
    const bool conflito = outrasReservam && horaOutra != hora->value();

    if (conflito && gera) {
        const QString pergunta =
            tk::traduzModelo("Atenção! Já existe um outro JOB cadastrado no horário: %1  , deseja realmente alterar o horário do JOB?",
                             validaJob.fieldByName(QStringLiteral("DESC_HR_EXECUCAO_JOB"))->asString());
        if (tk::messageDlg(pergunta, tk::MsgType::Confirmation, tk::MsgButtons::YesNo) != tk::MsgAnswer::Yes) {
            tk::abort();
        }
        // From here on the change is measured against the shared hour. A row that keeps its own
        // 08:00 and only switches the reservation on, while the others run at 06:00, would
        // otherwise seem unchanged and the job would stay at 06:00.
        anterior = horaOutra.toDouble();
    }

    qint64 jobCompartilhado = 0;
    bool existe = false;
    {
        Temporaria q(jobReservaCompartilhado());
        q.open();
        if (!q.isEmpty()) {
            existe = true;
            jobCompartilhado = std::llround(q.fieldByName(QStringLiteral("JOB"))->asFloat());
        }
    }

    const bool horaMudou = arredondada(hora->asFloat()) != arredondada(anterior);
    if (existe && gera && (inserindo || (editando && horaMudou))) {
        atualizaParametrosReserva.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa->asFloat());
        atualizaParametrosReserva.paramByName(QStringLiteral("HR_EXECUCAO_RESERVA")).setAsFloat(hora->asFloat());
        atualizaParametrosReserva.execSql();
    }

    // A new hour is applied by dropping the job here and creating it again below. Setting existe
    // to false is what leads to the creation; left true, the method would store the dropped number
    // and return.
    if (editando && horaMudou && jobCompartilhado != 0 && gera) {
        Temporaria drop(jobReservaDropNaTroca());
        drop.paramByName(QStringLiteral("numero_job")).setAsFloat(double(jobCompartilhado));
        drop.execSql();
        numeroJob->clear();
        existe = false;
    }

    const qint64 livre = proximoJob(jobReservaMaiorJob());
    if (gera) {
        numeroJob->setAsFloat(double(existe ? jobCompartilhado : livre));
    }

    if (numeroJob->asFloat() != 0 && gera) {
        if (existe) {
            return;
        }
        Temporaria cria(jobReservaCria());
        cria.paramByName(QStringLiteral("job")).setAsFloat(numeroJob->asFloat());
        // The first run is tomorrow at the row's hour, even if that hour is still to come today:
        // 0.25 gives 06:00 tomorrow.
        cria.paramByName(QStringLiteral("p_nextDate")).setAsDateTime(tk::dateOf(DataHoraServidor()) + 1.0 + hora->asFloat());
        // The hour enters the interval expression as text, so a decimal comma is turned into a
        // point: 0,25 becomes 0.25.
        cria.paramByName(QStringLiteral("p_interval"))
            .setAsString(jobReservaIntervalo(SubstituiTexto(hora->asString(), QStringLiteral(","), QStringLiteral("."))));
        cria.paramByName(QStringLiteral("p_what")).setAsString(jobReservaWhat());
        cria.execSql();
    } else if (!gera && numeroJob->asFloat() != 0 && !outrasReservam) {
        // A number left behind by a job that another company's save already dropped is only
        // cleared: dropping a job that is gone would refuse every later save of this row.
        const qint64 job = std::llround(numeroJob->asFloat());
        // jobPrazoExiste looks a job up by its number alone, so it serves for the reservation job
        // too.
        if (temLinha(jobPrazoExiste(job))) {
            Temporaria drop(jobReservaDrop());
            drop.paramByName(QStringLiteral("JOB")).setAsFloat(double(job));
            drop.execSql();
        }
        numeroJob->clear();
    }
}

QString MantemJobMonitoramento(tk::Query &parametros)
{
    const bool monitora = marcado(parametros, QStringLiteral("MONITORAR_PROCESSA_COMPRA"));
    const bool existe = temLinha(jobMonitoramentoExiste());

    // Two of the four cases lead to a statement: no job with monitoring on creates it, and a job
    // with monitoring off drops it if no other company still monitors. Otherwise comando stays
    // empty, and so does the answer.
    QStringList comando;
    if (!existe && monitora) {
        comando = jobMonitoramentoCria();
    } else if (existe && !monitora) {
        Temporaria outras(monitoramentoOutrasEmpresas());
        outras.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(campo(parametros, "CODIGO_EMPRESA")->asFloat());
        outras.open();
        if (outras.isEmpty()) {
            comando = jobMonitoramentoDrop();
        }
    }
    if (comando.isEmpty()) {
        return QString();
    }
    Temporaria q(comando);
    q.execSql();
    return monitora ? QStringLiteral("Serviço de monitoramento CRIADO com sucesso! (Job 200000)")
                    : QStringLiteral("Serviço de monitoramento EXCLUÍDO com sucesso! (Job 200000)");
}

}  // namespace parametros
