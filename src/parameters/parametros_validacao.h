// The save-time checks of a company's parameter row, run while the row is posted. The rules run
// in a fixed order; the first that fails shows its message, moves the focus to the control it
// names (when that control can take it) and ends the save silently, leaving the row in edit
// with every copy and normalisation that earlier rules made. Between the checks of the row's
// settings and the checks of the workflow, BRC and DIFAL settings, the scheduled jobs are kept
// in line, so a later refusal rolls their statements back with the save's transaction.
#pragma once

#include <functional>

class QString;

class TF_Parametros_Materiais_Detalhe;

namespace tk {
class Query;
}

namespace parametros {

// `tela` is the detail screen whose controls the rules read (texts not yet passed to their
// columns, captions, focus targets); without it the columns alone are read and nothing is
// focused. `mantemJobs` runs the job maintenance at its place in the sequence.
void ValidaParametros(tk::Query &linha, TF_Parametros_Materiais_Detalhe *tela, const std::function<void()> &mantemJobs);

// The hour fields' refusal, on leaving the field and at the save alike.
inline constexpr const char *kHoraInvalida = "não é uma hora válida!";

// Whether an "hh:mm" text is a time of day (00:00 to 23:59); "99:99" would schedule a job days later.
bool HoraValida(const QString &texto);

}  // namespace parametros
