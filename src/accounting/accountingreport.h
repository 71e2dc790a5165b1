// The layout of the accounting inconsistency report: A4 portrait, a header with the title, the
// company and period lines and the column titles, one detail band per inconsistency that grows
// with the complete error text, and a footer with the system's name, issue date and page.
#pragma once

namespace tk::report {
class Report;
}

// Builds the bands of `relatorio` (which must have none yet). The company and period lines are
// the labels "pplbEmpresa" and "pplbPeriodo", empty until the caller fills them before printing.
void MontaRelatorioInconsistencia(tk::report::Report &relatorio);
