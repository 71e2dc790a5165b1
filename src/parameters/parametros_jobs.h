// The scheduled database jobs that follow the saved parameters: the delivery-term notification
// job of each company, the preventive-reservation job shared by every reserving company, and
// the purchase-monitoring job 200000 shared by every monitoring company.
//
// All three run while the row is posted, inside the save's transaction, so a failure of a
// later step rolls their statements back with the row. The columns they change in the edit
// buffer are listed by CamposDosJobs(), for the screen to put back when the save rolls back.
#pragma once

#include <QString>
#include <QStringList>

namespace tk {
class Query;
}

namespace parametros {

// The columns of the row that the job steps write in the edit buffer.
const QStringList &CamposDosJobs();

// Statement and parameter types of the list screen's Q_ValidaJob and
// Q_AtualizaParametrosReserva, both on "Data_Base".
void configuraQueriesJob(tk::Query &validaJob, tk::Query &atualizaParametrosReserva);

// While the row is posted. Acts on an insert, or on an edit that changed the notification flag
// or its hour: drops the company's job, and when the flag is on creates it again at
// `horaExecucao` ("hh:mm", the detail screen's hour edit), today or tomorrow, whichever comes
// first.
void MantemJobPrazoEntrega(tk::Query &parametros, const QString &horaExecucao);

// While the row is posted. Keeps the one reservation job in line with the row: asks before
// moving the hour of a job that other companies share (No ends the save silently), copies the
// hour to them, re-creates the job at a new hour, and drops it when the last reserving
// company stops.
void MantemJobReserva(tk::Query &parametros, tk::Query &validaJob, tk::Query &atualizaParametrosReserva);

// After the row is posted: creates job 200000 when monitoring is on and the job is missing,
// drops it when monitoring is off here and in every other company. Returns the sentence that
// tells the user which it did (empty when neither), for the screen to show once the save is
// committed: a save that still fails afterwards has created or dropped nothing.
QString MantemJobMonitoramento(tk::Query &parametros);

}  // namespace parametros
