// Statement rewriting around the two marker comments that every screen of the framework
// relies on: "/* Clausula WHERE */" marks where a search condition goes and
// "/* Clausula ORDER BY */" where the sort order goes. A statement without the markers is
// wrapped as a sub-select first, so the caller's own WHERE and ORDER BY stay untouched inside.
//
// Used by the list screens (title-click sort), the filter dialog and the search dialogs.
// Everything here is text manipulation without a database; values typed by users never pass
// through these functions (they travel as bound parameters), except the filter criterion,
// which is SQL by design and is screened by ExaminaCriterio() before it runs.
#pragma once

#include <QString>
#include <QStringList>

namespace clausula {

inline constexpr QLatin1StringView MarcaWhere("/* Clausula WHERE */");
inline constexpr QLatin1StringView MarcaOrderBy("/* Clausula ORDER BY */");
inline constexpr QLatin1StringView SufixoAsc(" ASC /* ORDER ASC */");
inline constexpr QLatin1StringView SufixoDesc(" DESC /* ORDER DESC */");

// The column name as a quoted identifier: enclosed in double quotes, embedded quotes doubled.
QString NomeEntreAspas(const QString &nome);

// ---- statement text (lines joined, each ended by a line break), as the list screens keep it

// The list screens' title-click sort. `texto` is the query's statement text; `campo` the
// clicked column's field name. The text is cut just before the ORDER BY marker (dropping any
// earlier order) or, without the marker, wrapped as "SELECT * FROM (" + texto + ") X"; then
// the marker line and "ORDER BY "quoted" ASC|DESC ..." are appended. The direction toggles:
// descending when the text already sorts ascending by exactly that column, else ascending.
// Returns the new statement as lines.
QStringList OrdenaPorColuna(const QString &texto, const QString &campo);

// ---- statement lines, as the search dialogs keep them

// The lines a search dialog starts from: "SELECT * FROM (", the caller's statement, ")",
// the WHERE marker, the ORDER BY marker, and "ORDER BY "quoted"" when `campoOrdem` is set.
QStringList EnvolveComMarcadores(const QString &sql, const QString &campoOrdem = QString());

// Index of the last line containing the marker, or -1.
int UltimaLinhaCom(const QStringList &linhas, const QString &marca);

// Replaces the condition between the markers by `condicao` (a whole line, e.g.
// "WHERE Upper("NOME") LIKE :pValor"): the WHERE marker and whatever follows it up to the
// ORDER BY marker are dropped and the marker plus the new line are put back in their place.
// Lines without markers are wrapped first.
QStringList SubstituiCondicao(const QStringList &linhas, const QString &condicao);

// Drops everything from the last ORDER BY marker on and appends the marker and
// "ORDER BY "quoted"" (always ascending: the search dialogs' title click). The condition
// stays. Lines without markers are wrapped first.
QStringList SubstituiOrdem(const QStringList &linhas, const QString &campo);

// ---- the filter dialog's statement

// "(" extra ") AND (" criterio ")", "(" extra ")", "(" criterio ")" or empty, after trimming:
// the screen's own condition first, the user's criterion as one parenthesised condition.
QString CondicaoFiltro(const QString &criterio, const QString &condicaoExtra);

// The sort entries of the filter dialog ("NOME" or "NOME desc") as the order text:
// the ORDER BY marker, " order by " and the list, where a descending entry reads as the
// quoted name followed by desc. Empty when there are no entries.
QString OrdemFiltro(const QStringList &entradas);

// The statement the filter hands back: "SELECT * FROM ( " sqlInicial ") X", then
// " where " condicao when there is one, then the order text.
QString ComandoFiltro(const QString &sqlInicial, const QString &condicao, const QString &ordem);

// The same statement made to return no rows, for checking that it runs:
// " where " condicao " and 1 = 0" (or " where 1 = 0").
QString ComandoTesteFiltro(const QString &sqlInicial, const QString &condicao, const QString &ordem);

// ---- screening the filter criterion

// Why a criterion was refused.
enum class Recusa {
    Nenhuma,
    TextoAberto,  // a literal or quoted name left open
    Comentario,   // "--" or "/*"
    Caractere,    // a character the dialect does not know
    Separador,    // ";"
    Parenteses,   // ")" without its "(", or "(" never closed
    Conjunto,     // UNION, INTERSECT, MINUS, EXCEPT
    Subconsulta,  // SELECT (other than a key list of KORVA.CLAUSULA_IN), WITH, VALUES
    AlteraDados,  // a word that changes data, schema, session or transaction
    Sequencia,    // NEXTVAL, CURRVAL
    Rotina,       // a name of the database (schema.object, schema.package.routine) or a dotted call
    Funcao,       // a function outside the ones a condition needs
    Parametro,    // a bind variable the screen does not supply
};

struct RecusaCriterio {
    Recusa motivo = Recusa::Nenhuma;
    QString trecho;  // what was refused, as the user wrote it
    explicit operator bool() const { return motivo != Recusa::Nenhuma; }
    // The refusal in Portuguese, naming what was refused.
    QString mensagem() const;
};

// The criterion is SQL typed by the user, and it becomes one condition of the screen's own
// statement: "(" criterion ")" next to the screen's condition, over the rows the screen's
// statement already limited to what the user may see. So it is read as the dialect reads it
// (literals, quoted names, binds, operators) and must stay one boolean condition over those
// rows: parentheses balanced, nothing that ends the condition or the statement, adds rows
// from elsewhere, writes, moves a sequence or calls the database's routines; functions only
// from the ones a condition needs; binds only those the screen supplies (`parametros`, with or
// without the colon); a sub-select only in the key-list form the screens write themselves
// ("IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1)"). A quoted name is a name: it
// never acts as a keyword, but "NEXTVAL" in quotes is still the sequence's pseudo-column.
// Returns the first refusal in the text's order, or Recusa::Nenhuma.
RecusaCriterio ExaminaCriterio(const QString &criterio, const QStringList &parametros = {});

// Texts in the comma-separated form of the original platform's string lists: an entry holding
// a blank, a comma, a double quote or a control character is enclosed in double quotes (inner
// quotes doubled). TextoVirgulas joins, ListaVirgulas splits (blanks outside quotes separate
// entries too, as the original did).
QString TextoVirgulas(const QStringList &entradas);
QStringList ListaVirgulas(const QString &texto);

}  // namespace clausula
