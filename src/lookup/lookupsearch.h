// What the search dialogs share besides their layout: the styles of a pick list, the operator
// lists, the case modes and the search condition they put between the statement markers.
//
// A typed search value never becomes part of the statement's text: the condition line refers
// to the bind ":PVALOR" and the value travels as a bound string parameter, so a text such as
// O'Brien or %' OR 1=1 -- is only ever data.
#pragma once

#include <QString>
#include <QStringList>

namespace tk {
class Query;
}

// With or without the search panel.
enum pgStyle { pgSingle, pgWordSearch };

namespace lookup {

// The bind name of the typed value in a search condition line.
inline constexpr QLatin1StringView ParametroValor("PVALOR");

// "&Maiúsculas" compares upper-cased, "Mi&núsculas" lower-cased, "&Idêntico" as typed.
enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// The operator drop-down of TF_PesquisaGlobal2 ("Contendo" first) and of TF_PesquisaGlobal5
// and TF_PesquisaGlobal5Report ("Iniciado" first); DefaultOperator indexes them from 1.
QStringList OperadoresPesquisa2();
QStringList OperadoresPesquisa5();

// A typed text cased as the database cases the column it is compared with (its UPPER and
// LOWER: one letter for one, so "straße" is "STRAßE" on both sides; QString::toUpper would
// give "STRASSE", which no row's UPPER ever equals).
QString Maiusculas(const QString &texto);
QString Minusculas(const QString &texto);

// The comparison part of a search condition and the text bound to ":PVALOR".
struct Predicado {
    QString comparacao;  // "LIKE :PVALOR", "<= :PVALOR", ...
    QString valor;       // the trimmed value, with % where the operator asks for it
};

// "Contendo": LIKE %value%; "Iniciado": LIKE value%; "Finalizado": LIKE %value; any other
// operator ("=", "<", "<=", ">", ">=", "<>") compares with the value itself. The value is
// trimmed first and always compared as a string.
Predicado MontaPredicado(const QString &operador, const QString &valor);

// The condition line for a search on `campo` (a field name of the dialog's query), e.g.
// WHERE Upper("NOME") LIKE :PVALOR, and the value to bind, cased as the mode says.
struct CondicaoPesquisa {
    QString linha;
    QString valor;
};
CondicaoPesquisa MontaCondicao(const QString &campo, ModoCaixa modo, const QString &operador,
                               const QString &texto);

// Replaces the condition between the markers of the query's statement by the search's
// condition line and binds its value. The query is closed (changing its text closes it).
void AplicaCondicao(tk::Query &query, const CondicaoPesquisa &condicao);

// The result of reading at most two rows after a search.
enum class Achados { Nenhum, Um, Varios };
// Counts the rows of an open query as the search dialogs do: from the first row, one step
// forward; the first row is current again afterwards.
Achados ContaAchados(tk::Query &query);

}  // namespace lookup
