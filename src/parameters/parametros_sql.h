// The statements of the supplies-parameters record (KORVA_MAT.PARAMETRO_MATERIAIS) and of the
// scheduled jobs that follow it, as the list screen and its update object send them. Texts are
// Oracle SQL; the host database, or the embedded engine, reads them unchanged. Values always
// travel as bound parameters; the only numbers spliced into a text are job numbers and company
// codes read from the record itself.
#pragma once

#include <QString>
#include <QStringList>

namespace parametros {

// The 156 table columns, in the order every statement of the record lists them.
const QStringList &colunas();

// Q_Parametros: the table columns with their null replacements, the joined descriptions, only
// companies that exist and that the session user may see, ordered by company.
QStringList selectParametros();

// Upd_Parametros: write a changed, new or deleted row. The modify and delete statements find
// the row only as it was read: its key and every column holding the value read (:OLD_<column>),
// so a row another user changed or deleted in between is left alone (no row touched).
QStringList modifyParametros();
QStringList insertParametros();
QStringList deleteParametros();

// Q_ValidaJob: the reservation-job hour of every other company that generates reservations.
QStringList validaJob();
// Q_AtualizaParametrosReserva: copies one hour to every other reserving company.
QStringList atualizaParametrosReserva();

// Companies with purchasing users: such a company's parameters may not be deleted.
QStringList usuariosCompras();

// ---- scheduled jobs
QStringList jobPrazoExiste(qint64 job);
QStringList jobPrazoDrop(qint64 job);
QStringList maiorJob();
// firstRun: the first run as "dd/mm/yyyy hh:nn:ss".
QStringList jobPrazoCria(const QString &firstRun);
// The job body of a company's delivery-term notification.
QString jobPrazoWhat(const QString &codigoEmpresa);

QStringList jobReservaCompartilhado();
QStringList jobReservaMaiorJob();
QStringList jobReservaDropNaTroca();  // :numero_job
QStringList jobReservaCria();         // :job, :p_nextDate, :p_interval, :p_what
QStringList jobReservaDrop();         // :JOB
QString jobReservaIntervalo(const QString &horaComoTexto);
QString jobReservaWhat();

QStringList jobMonitoramentoExiste();
QStringList monitoramentoOutrasEmpresas();  // :codigo_empresa
QStringList jobMonitoramentoCria();
QStringList jobMonitoramentoDrop();
inline constexpr int kJobMonitoramento = 200000;

// ---- e-mail templates of a new row; placeholders in angle brackets are stored as written.
QString assuntoEMail();
QString mensagemEMail();
QString assuntoWeb();
QString mensagemWeb();
QString assuntoEMailOC();
QString mensagemEMailOC();

}  // namespace parametros
