// Captions read through the widgets' own API, compared with what they must read in each
// language while the dispatcher walks through the languages.
#pragma once

#include <toolkit/i18n/i18ndispatcher.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct Amostra {
    QString nome;
    std::function<QString()> le;
    QStringList esperado;  // Portuguese, Spanish, English: the dispatcher's order
};

// Each language in turn, then Portuguese again and once more English, so every sample must
// read its text of the language whatever language came before. Returns the differences.
inline QStringList confere(const std::vector<Amostra> &amostras, tk::LanguageDispatcher &idiomas)
{
    using tk::LanguageDispatcher;
    QStringList diferencas;
    for (int idioma : {LanguageDispatcher::Spanish, LanguageDispatcher::English, LanguageDispatcher::Portuguese,
                       LanguageDispatcher::English}) {
        idiomas.setActiveLanguage(idioma);
        for (const Amostra &a : amostras) {
            const QString lido = a.le();
            const QString esperado = a.esperado.at(idioma - 1);
            if (lido != esperado) {
                diferencas << QStringLiteral("%1 in %2: \"%3\", expected \"%4\"")
                                  .arg(a.nome, LanguageDispatcher::languageName(idioma), lido, esperado);
            }
        }
    }
    return diferencas;
}
