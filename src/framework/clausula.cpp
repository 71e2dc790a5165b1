/*
 * Edits SQL statements held as lines and examines the conditions written for them. Two markers,
 * MarcaWhere and MarcaOrderBy, divide a statement: SubstituiCondicao and SubstituiOrdem replace
 * what follows a marker and first wrap a statement that has neither. For filters, CondicaoFiltro
 * joins the criterion with an extra condition, OrdemFiltro builds the order, and ComandoFiltro
 * puts both after the wrapped initial statement. ExaminaCriterio has Simbolos cut a criterion into
 * tokens, checks them against the word and function tables and returns the first refusal, which
 * mensagem turns into text for the user. Nothing here runs SQL; the functions only build or read
 * text.
 */
#include "clausula.h"

#include <toolkit/i18n/mensagens.h>

#include <QSet>

#include <vector>

namespace clausula {

namespace {

QString EnvolveTexto(const QString &texto)
{
    return QStringLiteral("SELECT * FROM (") + texto + QStringLiteral(") X");
}

// A final line break ends the last line and does not open another: "A\r\nB\n" gives A and B, while
// "A\n\n" gives A and an empty line. Empty text gives no lines, where split alone would give one
// empty line.
QStringList Linhas(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(QLatin1Char('\n'))) {
        t.chop(1);
    }
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

// Lines that carry no marker are wrapped, so that conditions and orders are added around the
// caller's statement and never mixed into it.
QStringList ComMarcadores(const QStringList &linhas)
{
    if (UltimaLinhaCom(linhas, MarcaWhere) >= 0 || UltimaLinhaCom(linhas, MarcaOrderBy) >= 0) {
        return linhas;
    }
    // The joined statement becomes a single element of the new list, however many lines it had, so
    // the condition marker lands at index 3 and the order marker at index 4. Callers can rely on
    // at least one marker being present from here on.
    return EnvolveComMarcadores(linhas.join(QLatin1Char('\n')));
}

// Mirrors what ListaVirgulas treats as special: it ends a bare entry at a blank, a control
// character or a comma, so an entry holding one of these, or a quote, must be quoted to come back
// whole.
bool PrecisaAspas(const QString &entrada)
{
    for (const QChar c : entrada) {
        if (c.unicode() <= ' ' || c == QLatin1Char('"') || c == QLatin1Char(',')) {
            return true;
        }
    }
    return false;
}

// Words that change data, schema, session or transaction state. Only a bare word is a
// keyword; the same text in double quotes is a name.
const QSet<QString> &PalavrasProibidas()
{
    // Entries must be in upper case, here and in the tables below: they are compared with the
    // token text that Simbolos has already put in upper case.
    static const QSet<QString> palavras = {
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("MERGE"), QStringLiteral("UPSERT"), QStringLiteral("INTO"),
        QStringLiteral("RETURNING"), QStringLiteral("DROP"), QStringLiteral("CREATE"),
        QStringLiteral("ALTER"), QStringLiteral("TRUNCATE"), QStringLiteral("RENAME"),
        QStringLiteral("GRANT"), QStringLiteral("REVOKE"), QStringLiteral("COMMENT"),
        QStringLiteral("BEGIN"), QStringLiteral("DECLARE"), QStringLiteral("EXECUTE"),
        QStringLiteral("EXEC"), QStringLiteral("CALL"), QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
        QStringLiteral("SET"), QStringLiteral("LOCK"), QStringLiteral("ATTACH"),
        QStringLiteral("DETACH"), QStringLiteral("PRAGMA"), QStringLiteral("VACUUM"),
        QStringLiteral("REINDEX"), QStringLiteral("ANALYZE"),
    };
    return palavras;
}

const QSet<QString> &OperadoresConjunto()
{
    static const QSet<QString> palavras = {QStringLiteral("UNION"), QStringLiteral("INTERSECT"),
                                           QStringLiteral("MINUS"), QStringLiteral("EXCEPT")};
    return palavras;
}

// Words before "(" that open a list or a group, not a call.
const QSet<QString> &PalavrasAntesDeParentese()
{
    static const QSet<QString> palavras = {
        QStringLiteral("IN"),   QStringLiteral("EXISTS"), QStringLiteral("AND"),  QStringLiteral("OR"),
        QStringLiteral("NOT"),  QStringLiteral("ANY"),    QStringLiteral("ALL"),  QStringLiteral("SOME"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"),   QStringLiteral("ELSE"), QStringLiteral("LIKE"),
        QStringLiteral("IS"),   QStringLiteral("CASE"),   QStringLiteral("BETWEEN"), QStringLiteral("ESCAPE"),
        QStringLiteral("PRIOR"),
        // Types, as CAST writes them: CAST(X AS NUMBER(10)).
        QStringLiteral("NUMBER"), QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR"), QStringLiteral("CHAR"),
    };
    return palavras;
}

// The functions a condition over the screen's columns needs; they only compute. Any other
// call is refused: the engine hands unknown names to its own functions, among them the ones
// behind sequences and the host's routines.
const QSet<QString> &FuncoesPermitidas()
{
    // Quoted names before a parenthesis are looked up here as well, so "ABS"(X) passes just as
    // ABS(X) does.
    static const QSet<QString> funcoes = {
        QStringLiteral("ABS"),       QStringLiteral("ADD_MONTHS"), QStringLiteral("ASCII"),
        QStringLiteral("CAST"),      QStringLiteral("CEIL"),       QStringLiteral("CHR"),
        QStringLiteral("COALESCE"),  QStringLiteral("CONCAT"),     QStringLiteral("DECODE"),
        QStringLiteral("EXTRACT"),   QStringLiteral("FLOOR"),      QStringLiteral("GREATEST"),
        QStringLiteral("INITCAP"),   QStringLiteral("INSTR"),      QStringLiteral("LAST_DAY"),
        QStringLiteral("LEAST"),     QStringLiteral("LENGTH"),     QStringLiteral("LOWER"),
        QStringLiteral("LPAD"),      QStringLiteral("LTRIM"),      QStringLiteral("MOD"),
        QStringLiteral("MONTHS_BETWEEN"), QStringLiteral("NEXT_DAY"), QStringLiteral("NULLIF"),
        QStringLiteral("NVL"),       QStringLiteral("NVL2"),       QStringLiteral("POWER"),
        QStringLiteral("REPLACE"),   QStringLiteral("ROUND"),      QStringLiteral("RPAD"),
        QStringLiteral("RTRIM"),     QStringLiteral("SIGN"),       QStringLiteral("SUBSTR"),
        QStringLiteral("TO_CHAR"),   QStringLiteral("TO_DATE"),    QStringLiteral("TO_NUMBER"),
        QStringLiteral("TRIM"),      QStringLiteral("TRUNC"),      QStringLiteral("UPPER"),
    };
    return funcoes;
}

bool Esquema(const QString &nome)
{
    // The first part of a dotted name tells a column from a database object: X.CODIGO passes as
    // alias and column, while KORVA.CODIGO is refused. Quoting does not change this, since quoted
    // names reach here in upper case too.
    static const QSet<QString> esquemas = {
        QStringLiteral("KORVA"),     QStringLiteral("KORVA_MAT"), QStringLiteral("KORVA_FIS"),
        QStringLiteral("KORVA_FIN"), QStringLiteral("KORVA_VEN"), QStringLiteral("KORVA_GER"),
        QStringLiteral("KORVA_PCP"), QStringLiteral("KORVA_RH"),  QStringLiteral("KORVA_MAN"),
        QStringLiteral("SYS"),       QStringLiteral("PUBLIC"),
    };
    return esquemas.contains(nome);
}

// The dialect's character classes: letters beyond ASCII belong to names.
bool InicioDeNome(QChar c)
{
    return (c.unicode() < 0x80 && (c.isLetter() || c == QLatin1Char('_'))) || c.unicode() >= 0x80;
}

// Digits, "$" and "#" may continue a name but not start one, so SQ$1 is one name while 1A is read
// as the number 1 followed by the name A.
bool DentroDeNome(QChar c)
{
    return (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#')))
        || c.unicode() >= 0x80;
}

// Accepts ASCII digits only, unlike QChar::isDigit, which also takes the digits of other scripts.
bool Digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Nome and NomeAspas are kept apart because only a bare word can be a keyword: DELETE is refused
// where "DELETE" is an ordinary column name.
enum class Tipo { Nome, NomeAspas, Numero, Texto, Parametro, Operador };

struct Simbolo {
    Tipo tipo;
    QString texto;  // names and binds in upper case, quoted names without their quotes
    QString escrito;  // as written
    // The type is tested along with the text, so the literal '(' is not taken for a parenthesis
    // and the quoted name "FROM" is not taken for the keyword.
    bool is(const char *op) const { return (tipo == Tipo::Operador || tipo == Tipo::Nome) && texto == QLatin1String(op); }
    bool nome() const { return tipo == Tipo::Nome || tipo == Tipo::NomeAspas; }
};

// The criterion as the engine's dialect reads it; a refusal when it cannot be read or holds a
// comment.
RecusaCriterio Simbolos(const QString &t, std::vector<Simbolo> &saida)
{
    // Each pass reads one token starting at i, and the order of the tests matters: the number test
    // must come before the operators or .5 would lose its dot, and two-character operators must
    // come before single ones.
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Comments are looked for only between tokens, so 'a--b' stays a plain text. A comment let
        // through would swallow whatever is added after the criterion, such as the closing
        // parenthesis from CondicaoFiltro.
        if ((c == QLatin1Char('-') && i + 1 < n && t.at(i + 1) == QLatin1Char('-'))
            || (c == QLatin1Char('/') && i + 1 < n && t.at(i + 1) == QLatin1Char('*'))) {
            return {Recusa::Comentario, t.mid(i, 2)};
        }
        const qsizetype inicio = i;
        if (c == QLatin1Char('\'')) {
            QString valor;
            ++i;
            for (;;) {
                if (i >= n) {
                    return {Recusa::TextoAberto, QStringLiteral("'")};
                }
                if (t.at(i) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text and does not end it:
                    // 'D''AGUA' is a single token whose value is D'AGUA.
                    if (i + 1 < n && t.at(i + 1) == QLatin1Char('\'')) {
                        valor += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                valor += t.at(i++);
            }
            saida.push_back({Tipo::Texto, valor, t.mid(inicio, i - inicio)});
            continue;
        }
        if (c == QLatin1Char('"')) {
            const qsizetype fim = t.indexOf(QLatin1Char('"'), i + 1);
            // An empty quoted name is refused with the same reason as one that is never closed.
            if (fim < 0 || fim == i + 1) {
                return {Recusa::TextoAberto, QStringLiteral("\"")};
            }
            // The engine compares quoted names without regard to case when it resolves them.
            saida.push_back({Tipo::NomeAspas, t.mid(i + 1, fim - i - 1).toUpper(), t.mid(i, fim + 1 - i)});
            i = fim + 1;
            continue;
        }
        if (Digito(c) || (c == QLatin1Char('.') && i + 1 < n && Digito(t.at(i + 1)))) {
            while (i < n && (Digito(t.at(i)) || t.at(i) == QLatin1Char('.'))) {
                ++i;
            }
            if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
                qsizetype k = i + 1;
                if (k < n && (t.at(k) == QLatin1Char('+') || t.at(k) == QLatin1Char('-'))) {
                    ++k;
                }
                // The exponent belongs to the number only when a digit follows it: 1E5 and 1E-5
                // are single tokens, while 1E gives the number 1 and the name E.
                if (k < n && Digito(t.at(k))) {
                    i = k;
                    while (i < n && Digito(t.at(i))) {
                        ++i;
                    }
                }
            }
            saida.push_back({Tipo::Numero, t.mid(inicio, i - inicio), t.mid(inicio, i - inicio)});
            continue;
        }
        if (InicioDeNome(c)) {
            while (i < n && DentroDeNome(t.at(i))) {
                ++i;
            }
            saida.push_back({Tipo::Nome, t.mid(inicio, i - inicio).toUpper(), t.mid(inicio, i - inicio)});
            continue;
        }
        // A colon not followed by a name character falls through to the operators, where only ":="
        // accepts it; otherwise it ends as an invalid character.
        if (c == QLatin1Char(':') && i + 1 < n && DentroDeNome(t.at(i + 1))) {
            ++i;
            while (i < n && DentroDeNome(t.at(i))) {
                ++i;
            }
            saida.push_back({Tipo::Parametro, t.mid(inicio + 1, i - inicio - 1).toUpper(), t.mid(inicio, i - inicio)});
            continue;
        }
        // These have to be tried before the single characters, or "<=" would come out as "<" and
        // "=". Since ".." is a token of its own, A..B is not joined into a dotted name by
        // ExaminaCriterio.
        static const char *const dois[] = {"||", "<>", "!=", "^=", "<=", ">=", "=>", ":=", ".."};
        bool achou = false;
        for (const char *op : dois) {
            if (t.mid(i, 2) == QLatin1String(op)) {
                saida.push_back({Tipo::Operador, QLatin1String(op), QLatin1String(op)});
                i += 2;
                achou = true;
                break;
            }
        }
        if (achou) {
            continue;
        }
        if (QStringLiteral("(),.;+-*/=<>%").contains(c)) {
            saida.push_back({Tipo::Operador, QString(c), QString(c)});
            ++i;
            continue;
        }
        return {Recusa::Caractere, QString(c)};
    }
    return {};
}

// "IN ( SELECT [C.]NUMERO|DATA|CARACTER FROM KORVA.CLAUSULA_IN [C] WHERE [C.]CHAVE = n )",
// starting at the SELECT; the index of the closing parenthesis, or -1.
qsizetype ListaDeChaves(const std::vector<Simbolo> &s, qsizetype i)
{
    // For CODIGO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 7) the SELECT is token 3
    // and the result is 13, the closing parenthesis. The two tokens before the SELECT are checked
    // first, so the same query outside an IN list gives -1.
    const qsizetype n = qsizetype(s.size());
    if (i < 2 || !s[i - 1].is("(") || !s[i - 2].is("IN")) {
        return -1;
    }
    qsizetype k = i + 1;
    auto pula = [&](const char *op) {
        if (k < n && s[k].is(op)) {
            ++k;
            return true;
        }
        return false;
    };
    auto nomeSimples = [&](QString &nome) {
        if (k < n && s[k].tipo == Tipo::Nome) {
            nome = s[k++].texto;
            return true;
        }
        return false;
    };
    QString apelidoColuna;
    QString coluna;
    if (!nomeSimples(coluna)) {
        return -1;
    }
    if (pula(".")) {
        apelidoColuna = coluna;
        if (!nomeSimples(coluna)) {
            return -1;
        }
    }
    if (coluna != QLatin1String("NUMERO") && coluna != QLatin1String("DATA") && coluna != QLatin1String("CARACTER")) {
        return -1;
    }
    QString esquema;
    QString tabela;
    if (!pula("FROM") || !nomeSimples(esquema) || !pula(".") || !nomeSimples(tabela)
        || esquema != QLatin1String("KORVA") || tabela != QLatin1String("CLAUSULA_IN")) {
        return -1;
    }
    QString apelido;
    if (k < n && s[k].tipo == Tipo::Nome && s[k].texto != QLatin1String("WHERE")) {
        apelido = s[k++].texto;
    }
    // Both aliases are empty when neither is written, so this accepts the column and the table
    // with the same alias or both without one, and refuses a mix.
    if (apelidoColuna != apelido || !pula("WHERE")) {
        return -1;
    }
    QString chave;
    if (!nomeSimples(chave)) {
        return -1;
    }
    // With an alias on the table, the key must carry it too: the name just read has to be the
    // alias, and the key's own name follows the dot.
    if (!apelido.isEmpty()) {
        if (chave != apelido || !pula(".") || !nomeSimples(chave)) {
            return -1;
        }
    }
    // The key must be a literal number with the parenthesis right after it, so no further
    // condition can be added to the subquery.
    if (chave != QLatin1String("CHAVE") || !pula("=") || k >= n || s[k].tipo != Tipo::Numero) {
        return -1;
    }
    ++k;
    return k < n && s[k].is(")") ? k : -1;
}

}  // namespace

// Quotes inside the name are doubled so that they do not end it: A"B becomes "A""B".
QString NomeEntreAspas(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Sorts by one column and flips the direction on repetition: a text already ordered by campo with
// SufixoAsc gets SufixoDesc, and any other text, including one ordered by another column, gets
// SufixoAsc.
QStringList OrdenaPorColuna(const QString &texto, const QString &campo)
{
    const QString coluna = NomeEntreAspas(campo);
    const QString direcao = texto.contains(QStringLiteral("ORDER BY ") + coluna + SufixoAsc) ? SufixoDesc : SufixoAsc;
    const qsizetype p = texto.indexOf(MarcaOrderBy);
    // Everything from the first order marker on is dropped, so the old order goes with it. Text
    // without the marker is wrapped instead, which puts the new order outside the statement and
    // clear of any ORDER BY of its own.
    QStringList linhas = p >= 0 ? Linhas(texto.left(p)) : Linhas(EnvolveTexto(texto));
    linhas << MarcaOrderBy << QStringLiteral("ORDER BY ") + coluna + direcao;
    return linhas;
}

// The order marker is added even when campoOrdem is blank, so that SubstituiOrdem and
// SubstituiCondicao later find their place.
QStringList EnvolveComMarcadores(const QString &sql, const QString &campoOrdem)
{
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), MarcaWhere, MarcaOrderBy};
    if (!campoOrdem.trimmed().isEmpty()) {
        linhas << QStringLiteral("ORDER BY ") + NomeEntreAspas(campoOrdem.trimmed());
    }
    return linhas;
}

// Searches from the end because a statement nested inside may have markers of its own, and the
// outer ones come after them. Returns -1 when no line contains the marker.
int UltimaLinhaCom(const QStringList &linhas, const QString &marca)
{
    for (int i = int(linhas.size()) - 1; i >= 0; --i) {
        if (linhas.at(i).contains(marca)) {
            return i;
        }
    }
    return -1;
}

QStringList SubstituiCondicao(const QStringList &linhas, const QString &condicao)
{
    QStringList r = ComMarcadores(linhas);
    int w = UltimaLinhaCom(r, MarcaWhere);
    const int o = UltimaLinhaCom(r, MarcaOrderBy);
    if (w < 0) {
        // Only an order marker: the condition goes just before it.
        w = o;
    } else if (o > w) {
        // The end of the range is exclusive, so the order marker and the lines after it survive.
        r.erase(r.begin() + w, r.begin() + o);
    } else {
        // The condition runs to the end of the statement.
        r.erase(r.begin() + w, r.end());
    }
    r.insert(w, MarcaWhere);
    r.insert(w + 1, condicao);
    return r;
}

// Cuts from the last order marker to the end and writes the new order there; a condition placed
// before that marker is kept. No direction is written, which SQL takes as ascending.
QStringList SubstituiOrdem(const QStringList &linhas, const QString &campo)
{
    QStringList r = ComMarcadores(linhas);
    const int o = UltimaLinhaCom(r, MarcaOrderBy);
    if (o >= 0) {
        r.erase(r.begin() + o, r.end());
    }
    r << MarcaOrderBy << QStringLiteral("ORDER BY ") + NomeEntreAspas(campo);
    return r;
}

// Each part gets its own parentheses because AND binds tighter than OR: ATIVO = 1 with the
// criterion A = 1 OR B = 2 gives (ATIVO = 1) AND (A = 1 OR B = 2). Without them, rows with B = 2
// would pass whatever ATIVO holds. A blank part is left out, and two blank parts give an empty
// string.
QString CondicaoFiltro(const QString &criterio, const QString &condicaoExtra)
{
    const QString c = criterio.trimmed();
    const QString e = condicaoExtra.trimmed();
    if (!c.isEmpty() && !e.isEmpty()) {
        return QStringLiteral("(") + condicaoExtra + QStringLiteral(") AND (") + criterio + QStringLiteral(")");
    }
    if (!c.isEmpty()) {
        return QStringLiteral("(") + criterio + QStringLiteral(")");
    }
    if (!e.isEmpty()) {
        return QStringLiteral("(") + condicaoExtra + QStringLiteral(")");
    }
    return QString();
}

QString OrdemFiltro(const QStringList &entradas)
{
    if (entradas.isEmpty()) {
        return QString();
    }
    QString lista = TextoVirgulas(entradas).trimmed();
    const QString alvo = QStringLiteral(" desc\"");
    // TextoVirgulas quotes an entry such as CODIGO desc as a whole, because of its blank, which
    // would make the direction part of the name. Each pass moves the closing quote in front of the
    // blank, turning "CODIGO desc" into "CODIGO" desc, until no entry is left in the first form.
    for (qsizetype p = lista.indexOf(alvo, 0, Qt::CaseInsensitive); p >= 0;
         p = lista.indexOf(alvo, 0, Qt::CaseInsensitive)) {
        lista.remove(p + alvo.size() - 1, 1);
        lista.insert(p, QLatin1Char('"'));
    }
    return MarcaOrderBy + QStringLiteral(" order by ") + lista;
}

// The alias X is what lets a condition name its columns as X.CODIGO. The order is appended as it
// comes, so it must bring its own ORDER BY, as the result of OrdemFiltro does.
QString ComandoFiltro(const QString &sqlInicial, const QString &condicao, const QString &ordem)
{
    QString r = QStringLiteral("SELECT * FROM ( ") + sqlInicial + QStringLiteral(") X");
    if (!condicao.trimmed().isEmpty()) {
        r += QStringLiteral(" where ") + condicao.trimmed();
    }
    return r + ordem;
}

// The false term lets the database check the whole statement while no row comes back. It relies on
// the parentheses from CondicaoFiltro: in A = 1 OR B = 2 and 1 = 0 the term would cancel only the
// second half.
QString ComandoTesteFiltro(const QString &sqlInicial, const QString &condicao, const QString &ordem)
{
    QString r = QStringLiteral("SELECT * FROM ( ") + sqlInicial + QStringLiteral(") X");
    if (!condicao.trimmed().isEmpty()) {
        r += QStringLiteral(" where ") + condicao.trimmed() + QStringLiteral(" and 1 = 0");
    } else {
        r += QStringLiteral(" where 1 = 0");
    }
    return r + ordem;
}

QString RecusaCriterio::mensagem() const
{
    // Without a default branch, a compiler can warn about a Recusa value that has no case here.
    switch (motivo) {
    case Recusa::Nenhuma:
        return QString();
    case Recusa::TextoAberto:
        return tk::traduzModelo("O critério tem um texto ou nome entre aspas (%1) que não se fecha.", trecho);
    case Recusa::Comentario:
        return tk::traduzModelo("O critério não pode conter comentários (\"%1\").", trecho);
    case Recusa::Caractere:
        return tk::traduzModelo("O critério contém o caractere \"%1\", que não é válido.", trecho);
    case Recusa::Separador:
        return tk::traduzModelo("O critério não pode conter \"%1\": ele é uma condição, não um comando.", trecho);
    case Recusa::Parenteses:
        // ExaminaCriterio passes the offending parenthesis itself as trecho, and that alone
        // selects between the two messages.
        return trecho == QLatin1String(")")
                   ? tk::traduzModelo("O critério fecha um parêntese que não abriu (\")\").")
                   : tk::traduzModelo("O critério abre um parêntese que não fecha (\"(\").");
    case Recusa::Conjunto:
        return tk::traduzModelo("O critério não pode conter \"%1\": ele filtra as linhas da tela e não junta outras consultas.", trecho);
    case Recusa::Subconsulta:
        return tk::traduzModelo("O critério não pode conter consultas (\"%1\"); use condições sobre os campos da tela.", trecho);
    case Recusa::AlteraDados:
        return tk::traduzModelo("O critério não pode conter \"%1\".", trecho);
    case Recusa::Sequencia:
        return tk::traduzModelo("O critério não pode usar sequências (\"%1\").", trecho);
    case Recusa::Rotina:
        return tk::traduzModelo("O critério não pode usar rotinas nem objetos do banco (\"%1\").", trecho);
    case Recusa::Funcao:
        return tk::traduzModelo("O critério não pode usar a função \"%1\".", trecho);
    case Recusa::Parametro:
        return tk::traduzModelo("O critério não pode conter o parâmetro \"%1\", que a tela não fornece.", trecho);
    }
    return QString();
}

// Tokens are read in full first, so an unreadable character near the end is reported before a
// forbidden word near the start. After that the first refusal from left to right wins. A criterion
// without tokens is accepted.
RecusaCriterio ExaminaCriterio(const QString &criterio, const QStringList &parametros)
{
    std::vector<Simbolo> s;
    if (RecusaCriterio r = Simbolos(criterio, s)) {
        return r;
    }
    QSet<QString> fornecidos;
    for (const QString &p : parametros) {
        // Brings the supplied names to the form Simbolos gives to binds, upper case without the
        // colon, so that " :Empresa" matches :empresa in the criterion.
        QString nome = p.trimmed().toUpper();
        if (nome.startsWith(QLatin1Char(':'))) {
            nome.remove(0, 1);
        }
        fornecidos.insert(nome);
    }
    const qsizetype n = qsizetype(s.size());
    int profundidade = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Simbolo &t = s[i];
        if (t.tipo == Tipo::Operador) {
            if (t.texto == QLatin1String(";")) {
                return {Recusa::Separador, t.escrito};
            }
            if (t.texto == QLatin1String("(")) {
                // The depth may not fall below zero at any point, as equal totals are not enough:
                // A = 1) OR (B = 2 is balanced in number, yet it would close the parenthesis that
                // CondicaoFiltro opens.
                ++profundidade;
            } else if (t.texto == QLatin1String(")") && --profundidade < 0) {
                return {Recusa::Parenteses, t.escrito};
            }
            continue;
        }
        if (t.tipo == Tipo::Parametro) {
            if (!fornecidos.contains(t.texto)) {
                return {Recusa::Parametro, t.escrito};
            }
            continue;
        }
        if (!t.nome()) {
            continue;
        }
        // A name with its dotted parts: "X.CODIGO", "KORVA_MAT.SQ_X.NEXTVAL".
        qsizetype fim = i;
        QStringList partes{t.texto};
        QString escrito = t.escrito;
        // Blanks are already gone at this stage, so X . CODIGO is joined just like X.CODIGO.
        while (fim + 2 < n && s[fim + 1].is(".") && s[fim + 2].nome()) {
            partes << s[fim + 2].texto;
            escrito += QLatin1Char('.') + s[fim + 2].escrito;
            fim += 2;
        }
        const bool chamada = fim + 1 < n && s[fim + 1].is("(");
        // Looked for in every part, quoted or not, and ahead of the schema test, so
        // KORVA_MAT.SQ_X.NEXTVAL is reported as a sequence and not as a database object.
        for (const QString &parte : partes) {
            if (parte == QLatin1String("NEXTVAL") || parte == QLatin1String("CURRVAL")) {
                return {Recusa::Sequencia, escrito};
            }
        }
        // A bare keyword stays a keyword before a dot ("DELETE.X" names no alias's column).
        if (partes.size() > 1 && t.tipo == Tipo::Nome) {
            if (OperadoresConjunto().contains(t.texto)) {
                return {Recusa::Conjunto, t.escrito};
            }
            if (t.texto == QLatin1String("SELECT") || t.texto == QLatin1String("WITH") || t.texto == QLatin1String("VALUES")) {
                return {Recusa::Subconsulta, t.escrito};
            }
            if (PalavrasProibidas().contains(t.texto)) {
                return {Recusa::AlteraDados, t.escrito};
            }
        }
        if (partes.size() == 1 && t.tipo == Tipo::Nome) {
            if (OperadoresConjunto().contains(t.texto)) {
                return {Recusa::Conjunto, t.escrito};
            }
            if (t.texto == QLatin1String("SELECT")) {
                const qsizetype fecha = ListaDeChaves(s, i);
                if (fecha < 0) {
                    return {Recusa::Subconsulta, t.escrito};
                }
                // The loop's increment then lands on the closing parenthesis, which has to be
                // visited because the opening one was already counted in profundidade.
                i = fecha - 1;
                continue;
            }
            if (t.texto == QLatin1String("WITH") || t.texto == QLatin1String("VALUES")) {
                return {Recusa::Subconsulta, t.escrito};
            }
            if (PalavrasProibidas().contains(t.texto)) {
                return {Recusa::AlteraDados, t.escrito};
            }
            if (chamada && !PalavrasAntesDeParentese().contains(t.texto) && !FuncoesPermitidas().contains(t.texto)) {
                return {Recusa::Funcao, t.escrito};
            }
        } else if (partes.size() == 1) {
            // A quoted name cannot be a keyword, so before a parenthesis only the function table
            // can admit it.
            if (chamada && !FuncoesPermitidas().contains(t.texto)) {
                return {Recusa::Funcao, t.escrito};
            }
        } else if (chamada || partes.size() > 2 || Esquema(partes.first())) {
            // Dotted names pass only as alias and column: a call, a third part or a known schema
            // in front each lead to refusal.
            return {Recusa::Rotina, escrito};
        }
        // Continues after the last part of the name, so its parts are not examined again as
        // separate words.
        i = fim;
    }
    if (profundidade > 0) {
        return {Recusa::Parenteses, QStringLiteral("(")};
    }
    return {};
}

// Writes the list in the form that ListaVirgulas reads: the entries A and B C become A,"B C", and
// quotes inside a quoted entry are doubled.
QString TextoVirgulas(const QStringList &entradas)
{
    QStringList partes;
    partes.reserve(entradas.size());
    for (const QString &e : entradas) {
        if (PrecisaAspas(e)) {
            QString q = e;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            partes << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            partes << e;
        }
    }
    return partes.join(QLatin1Char(','));
}

// Entries end at commas or blanks, so A B gives two entries just as A,B does. Blank text gives an
// empty list, and A,,B gives an empty entry in the middle.
QStringList ListaVirgulas(const QString &texto)
{
    QStringList r;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    auto pulaBrancos = [&] {
        while (i < n && texto.at(i).unicode() <= ' ') {
            ++i;
        }
    };
    pulaBrancos();
    while (i < n) {
        QString entrada;
        if (texto.at(i) == QLatin1Char('"')) {
            ++i;
            // A quoted entry that is never closed runs to the end of the text and is still kept.
            while (i < n) {
                if (texto.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && texto.at(i + 1) == QLatin1Char('"')) {
                        entrada += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entrada += texto.at(i);
                ++i;
            }
        } else {
            const qsizetype inicio = i;
            // This may read nothing when a comma stands at i; the empty entry is kept and the
            // comma is consumed below, so the outer loop still advances.
            while (i < n && texto.at(i).unicode() > ' ' && texto.at(i) != QLatin1Char(',')) {
                ++i;
            }
            entrada = texto.mid(inicio, i - inicio);
        }
        r << entrada;
        pulaBrancos();
        if (i < n && texto.at(i) == QLatin1Char(',')) {
            ++i;
            // A comma that ends the text leaves one more, empty entry after it: "A," gives A and
            // an empty string.
            if (i == n) {
                r << QString();
            }
            pulaBrancos();
        }
    }
    return r;
}

}  // namespace clausula
