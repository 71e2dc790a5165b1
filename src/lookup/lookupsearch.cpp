/*
 * Builds the WHERE line of a word search and applies it to a query. MontaCondicao folds the case
 * of column and text and lets MontaPredicado choose the comparison; the text travels apart from
 * the statement, as the value of the parameter ParametroValor. ContaAchados then tells none, one
 * and several rows apart.
 */
#include "lookupsearch.h"

#include <framework/clausula.h>
#include <toolkit/db/query.h>

#include <korva/db.h>

namespace lookup {

QString Maiusculas(const QString &texto)
{
    return QString::fromStdString(korva::db::upperText(texto.toStdString()));
}

QString Minusculas(const QString &texto)
{
    return QString::fromStdString(korva::db::lowerText(texto.toStdString()));
}

QStringList OperadoresPesquisa2()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

// Callers choose an operator by position, and the order differs from OperadoresPesquisa2: position
// 3 is "Contendo" here but "Finalizado" there.
QStringList OperadoresPesquisa5()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

// For " ana " the value is "%ana%" with "Contendo", "ana%" with "Iniciado" and "%ana" with
// "Finalizado".
Predicado MontaPredicado(const QString &operador, const QString &valor)
{
    const QString v = valor.trimmed();
    const QString bind = QLatin1Char(':') + ParametroValor;
    if (operador == QLatin1String("Contendo")) {
        return {QStringLiteral("LIKE ") + bind, QLatin1Char('%') + v + QLatin1Char('%')};
    }
    if (operador == QLatin1String("Iniciado")) {
        return {QStringLiteral("LIKE ") + bind, v + QLatin1Char('%')};
    }
    if (operador == QLatin1String("Finalizado")) {
        return {QStringLiteral("LIKE ") + bind, QLatin1Char('%') + v};
    }
    // Any other operator enters the SQL as it stands, so it must be one of the comparison signs of
    // the lists.
    return {operador.trimmed() + QLatin1Char(' ') + bind, v};
}

// Column and text must be folded the same way to match: Maiusculas, "Iniciado" and "ana" compare
// Upper(column) with "ANA%".
CondicaoPesquisa MontaCondicao(const QString &campo, ModoCaixa modo, const QString &operador,
                               const QString &texto)
{
    const QString coluna = clausula::NomeEntreAspas(campo);
    QString expressao;
    QString valor;
    switch (modo) {
    case ModoCaixa::Maiusculas:
        expressao = QStringLiteral("Upper(") + coluna + QLatin1Char(')');
        valor = Maiusculas(texto);
        break;
    case ModoCaixa::Minusculas:
        expressao = QStringLiteral("Lower(") + coluna + QLatin1Char(')');
        valor = Minusculas(texto);
        break;
    case ModoCaixa::Identico:
        expressao = coluna;
        valor = texto;
        break;
    }
    const Predicado p = MontaPredicado(operador, valor);
    return {QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + p.comparacao, p.valor};
}

void AplicaCondicao(tk::Query &query, const CondicaoPesquisa &condicao)
{
    query.close();
    query.setSql(clausula::SubstituiCondicao(query.sql(), condicao.linha));
    query.paramByName(ParametroValor).setAsString(condicao.valor);
}

// Moves the cursor to the first record, so a caller's position is lost.
Achados ContaAchados(tk::Query &query)
{
    if (query.isEmpty()) {
        return Achados::Nenhum;
    }
    // Ends where first/next/first would, on the first record, without stepping the grid
    // through the second record and back.
    query.first();
    // Asks for one more row at most, so a large result is not read through just to be counted.
    if (query.fetchedCount() > 1 || query.fetchMore(1) > 0) {
        return Achados::Varios;
    }
    query.next();
    return Achados::Um;
}

}  // namespace lookup
