/*
 * Translates message texts by looking up their Portuguese form in an index built once from the
 * table, and collects those it cannot place. traduzMensagem() tries the exact row first; a text
 * without one is noted unless it comes from the database or mensagemConhecida() recognises it as
 * already translated or as a filled template. The active language is an atomic and the notes have
 * a mutex, so both may be used from several threads.
 */
#include "toolkit/i18n/mensagens.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <atomic>
#include <vector>

namespace tk {

namespace {

// A static inside a function exists from its first use, so the language can also be read while
// other static objects are being built.
std::atomic<int> &idiomaAtivo()
{
    static std::atomic<int> idioma{1};
    return idioma;
}

struct Indice {
    // Portuguese text to row number in the table. Where two rows share a Portuguese text, the
    // later one replaces the earlier.
    QHash<QString, qsizetype> porPortugues;
    // Every cell in any language, for telling a text already translated from an unknown one.
    QHash<QString, bool> qualquerIdioma;
    // Templates as patterns, in every language: a finished text carries its values.
    std::vector<QRegularExpression> modelos;
};

// Built on the first call and only read afterwards; C++ makes other threads wait until the static
// is ready, so no lock is needed.
const Indice &indice()
{
    static const Indice pronto = [] {
        Indice i;
        static const QRegularExpression marcador(QStringLiteral("%[1-9][0-9]?"));
        const std::span<const TextoMensagem> tabela = tabelaMensagens();
        for (qsizetype n = 0; n < qsizetype(tabela.size()); ++n) {
            const TextoMensagem &linha = tabela[std::size_t(n)];
            const QString pt = QString::fromUtf8(linha.portugues);
            i.porPortugues.insert(pt, n);
            for (const char *celula : {linha.portugues, linha.espanhol, linha.ingles}) {
                const QString texto = QString::fromUtf8(celula);
                i.qualquerIdioma.insert(texto, true);
                // Texts without a marker are found by the hash alone; only templates pay for a
                // pattern that has to be tried one by one.
                if (!texto.contains(marcador)) {
                    continue;
                }
                QString padrao;
                qsizetype desde = 0;
                // The fixed parts are escaped and each marker becomes ".*": "Empresa %1: %2"
                // matches "Empresa 3: fechada". The pattern is anchored at both ends, so a longer
                // text that merely contains the template does not match.
                for (auto m = marcador.globalMatch(texto); m.hasNext();) {
                    const QRegularExpressionMatch achado = m.next();
                    padrao += QRegularExpression::escape(texto.mid(desde, achado.capturedStart() - desde));
                    padrao += QStringLiteral(".*");
                    desde = achado.capturedEnd();
                }
                padrao += QRegularExpression::escape(texto.mid(desde));
                i.modelos.emplace_back(QRegularExpression::anchoredPattern(padrao),
                                       QRegularExpression::DotMatchesEverythingOption);
            }
        }
        return i;
    }();
    return pronto;
}

// A conversion error may be raised off the user-interface thread.
struct Anotacoes {
    QMutex trava;
    QStringList textos;
};

Anotacoes &anotacoes()
{
    static Anotacoes a;
    return a;
}

// Oracle's and PL/SQL's texts are the database's: shown as it gives them.
bool textoDoBanco(const QString &texto)
{
    static const QRegularExpression codigo(QStringLiteral("\\b(ORA|PLS)-[0-9]{5}"));
    return texto.contains(codigo);
}

} // namespace

int idiomaMensagens()
{
    return idiomaAtivo().load();
}

void defineIdiomaMensagens(int idioma)
{
    // Any other number leaves the active language as it was.
    if (idioma >= 1 && idioma <= 3) {
        idiomaAtivo().store(idioma);
    }
}

bool mensagemConhecida(const QString &texto)
{
    const Indice &i = indice();
    if (i.qualquerIdioma.contains(texto)) {
        return true;
    }
    for (const QRegularExpression &modelo : i.modelos) {
        if (modelo.match(texto).hasMatch()) {
            return true;
        }
    }
    return false;
}

QString traduzMensagem(const QString &texto)
{
    if (texto.isEmpty()) {
        return texto;
    }
    const Indice &i = indice();
    const auto linha = i.porPortugues.constFind(texto);
    if (linha == i.porPortugues.cend()) {
        // The database check comes first because it is a single pattern, while mensagemConhecida()
        // may have to try every template.
        if (!textoDoBanco(texto) && !mensagemConhecida(texto)) {
            Anotacoes &a = anotacoes();
            const QMutexLocker trava(&a.trava);
            // Each text is noted once, however often it is shown.
            if (!a.textos.contains(texto)) {
                a.textos.append(texto);
            }
        }
        return texto;
    }
    const TextoMensagem &t = tabelaMensagens()[std::size_t(*linha)];
    switch (idiomaMensagens()) {
    case 2:
        return QString::fromUtf8(t.espanhol);
    case 3:
        return QString::fromUtf8(t.ingles);
    default:
        return texto;
    }
}

QStringList mensagensSemTraducao()
{
    Anotacoes &a = anotacoes();
    // The list is copied for the caller while the lock is still held.
    const QMutexLocker trava(&a.trava);
    return a.textos;
}

void esqueceMensagensSemTraducao()
{
    Anotacoes &a = anotacoes();
    const QMutexLocker trava(&a.trava);
    a.textos.clear();
}

} // namespace tk
