#include "clausula.h"

#include <QSet>

namespace clausula {

namespace {

QString EnvolveTexto(const QString &texto)
{
    return QStringLiteral("SELECT * FROM (") + texto + QStringLiteral(") X");
}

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
    return EnvolveComMarcadores(linhas.join(QLatin1Char('\n')));
}

bool PrecisaAspas(const QString &entrada)
{
    for (const QChar c : entrada) {
        if (c.unicode() <= ' ' || c == QLatin1Char('"') || c == QLatin1Char(',')) {
            return true;
        }
    }
    return false;
}

// Words that change data, schema, session or transaction state, and the host routines that do
// the same when called from an expression.
const QSet<QString> &PalavrasProibidas()
{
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
        QStringLiteral("REINDEX"), QStringLiteral("ANALYZE"), QStringLiteral("NEXTVAL"),
        QStringLiteral("LOAD_EXTENSION"), QStringLiteral("SET_EMPRESA"),
        QStringLiteral("SET_NLS_PARAMETERS"), QStringLiteral("CRIAR_JOB_NOTIFICACAO"),
        QStringLiteral("DROP_JOB_NOTIFICACAO"), QStringLiteral("GRAVA_INCONSISTENCIA"),
        QStringLiteral("ZERA_INCONSISTENCIA"), QStringLiteral("PKG_NOTIFICACAO"),
    };
    return palavras;
}

bool InicioDePalavra(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool DentroDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

}  // namespace

QString NomeEntreAspas(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QStringList OrdenaPorColuna(const QString &texto, const QString &campo)
{
    const QString coluna = NomeEntreAspas(campo);
    const QString direcao = texto.contains(QStringLiteral("ORDER BY ") + coluna + SufixoAsc) ? SufixoDesc : SufixoAsc;
    const qsizetype p = texto.indexOf(MarcaOrderBy);
    QStringList linhas = p >= 0 ? Linhas(texto.left(p)) : Linhas(EnvolveTexto(texto));
    linhas << MarcaOrderBy << QStringLiteral("ORDER BY ") + coluna + direcao;
    return linhas;
}

QStringList EnvolveComMarcadores(const QString &sql, const QString &campoOrdem)
{
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), MarcaWhere, MarcaOrderBy};
    if (!campoOrdem.trimmed().isEmpty()) {
        linhas << QStringLiteral("ORDER BY ") + NomeEntreAspas(campoOrdem.trimmed());
    }
    return linhas;
}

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
        r.erase(r.begin() + w, r.begin() + o);
    } else {
        // The condition runs to the end of the statement.
        r.erase(r.begin() + w, r.end());
    }
    r.insert(w, MarcaWhere);
    r.insert(w + 1, condicao);
    return r;
}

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

QString CondicaoFiltro(const QString &criterio, const QString &condicaoExtra)
{
    const QString c = criterio.trimmed();
    const QString e = condicaoExtra.trimmed();
    if (!c.isEmpty() && !e.isEmpty()) {
        return QStringLiteral("(") + criterio + QStringLiteral(") AND (") + condicaoExtra + QStringLiteral(")");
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
    for (qsizetype p = lista.indexOf(alvo, 0, Qt::CaseInsensitive); p >= 0;
         p = lista.indexOf(alvo, 0, Qt::CaseInsensitive)) {
        lista.remove(p + alvo.size() - 1, 1);
        lista.insert(p, QLatin1Char('"'));
    }
    return MarcaOrderBy + QStringLiteral(" order by ") + lista;
}

QString ComandoFiltro(const QString &sqlInicial, const QString &condicao, const QString &ordem)
{
    QString r = QStringLiteral("SELECT * FROM ( ") + sqlInicial + QStringLiteral(") X");
    if (!condicao.trimmed().isEmpty()) {
        r += QStringLiteral(" where ") + condicao.trimmed();
    }
    return r + ordem;
}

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

QString CriterioAlteraDados(const QString &criterio)
{
    const QString &t = criterio;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted identifier; a doubled quote stays inside. One left open
            // would swallow the text that the dialog appends after the criterion.
            qsizetype j = i + 1;
            bool fechado = false;
            while (j < n) {
                if (t.at(j) == c) {
                    if (j + 1 < n && t.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    fechado = true;
                    break;
                }
                ++j;
            }
            if (!fechado) {
                return QString(c);
            }
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && t.at(i + 1) == QLatin1Char('-')) {
            const qsizetype fim = t.indexOf(QLatin1Char('\n'), i);
            if (fim < 0) {
                return QStringLiteral("--");
            }
            i = fim + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && t.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = t.indexOf(QLatin1String("*/"), i + 2);
            if (fim < 0) {
                return QStringLiteral("/*");
            }
            i = fim + 2;
        } else if (c == QLatin1Char(';')) {
            return QStringLiteral(";");
        } else if (InicioDePalavra(c)) {
            qsizetype j = i + 1;
            while (j < n && DentroDePalavra(t.at(j))) {
                ++j;
            }
            const QString palavra = t.mid(i, j - i).toUpper();
            if (PalavrasProibidas().contains(palavra)) {
                return palavra;
            }
            i = j;
        } else {
            ++i;
        }
    }
    return QString();
}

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
            while (i < n && texto.at(i).unicode() > ' ' && texto.at(i) != QLatin1Char(',')) {
                ++i;
            }
            entrada = texto.mid(inicio, i - inicio);
        }
        r << entrada;
        pulaBrancos();
        if (i < n && texto.at(i) == QLatin1Char(',')) {
            ++i;
            if (i == n) {
                r << QString();
            }
            pulaBrancos();
        }
    }
    return r;
}

}  // namespace clausula
