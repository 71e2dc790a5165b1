/*
 * Reads translations from a UTF-8 text file and serves them to Qt as a translator while active.
 * Each [section] of the file becomes a language, and each key=text line below it an entry whose
 * key is the context, a slash and the source text. Index 0 is a "Default" language without
 * entries, so choosing it leaves texts to Qt's other translators or to the source. The loader and
 * setLanguageIndex() check the index against the list, which translate() relies on.
 */
#include "datalocalizer.h"

#include "dataerror.h"

#include <toolkit/i18n/mensagens.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

// Scans left to right and consumes a doubled backslash as a pair, so \\n gives a backslash and an
// n, not a line break. Unknown escapes and a lone backslash at the end are kept as they are.
QString unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

DataLocalizer::DataLocalizer(QObject *parent) : QTranslator(parent)
{
    languages_.push_back({QStringLiteral("Default"), {}});
}

DataLocalizer::~DataLocalizer()
{
    setActive(false);
}

void DataLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw ModuleError(tk::traduzModelo("Não foi possível ler o arquivo \"%1\": %2", path, file.errorString()));
    }
    // Filled apart from languages_, so a read error throws with the previous translations still in
    // place.
    std::vector<Language> loaded;
    loaded.push_back({QStringLiteral("Default"), {}});
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            loaded.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        // The first equals sign splits the line: A/b=c=d gives the key A/b and the text c=d. Lines
        // without one, or with nothing before it, are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Entries before the first section have no language to belong to.
        if (eq <= 0 || loaded.size() < 2) {
            continue;
        }
        // Trimmed before unescaping, so an escaped line break or tab at either end of the text
        // survives while plain spaces are dropped.
        loaded.back().texts.insert(line.left(eq).trimmed(), unescape(line.mid(eq + 1).trimmed()));
    }
    if (in.status() != QTextStream::Ok || file.error() != QFileDevice::NoError) {
        throw ModuleError(tk::traduzModelo("Não foi possível ler o arquivo \"%1\": %2", path, file.errorString()));
    }
    languages_ = std::move(loaded);
    // With index 3 selected, a file of two sections leaves only indexes 0 to 2, and the choice
    // falls back to "Default".
    if (languageIndex_ >= int(languages_.size())) {
        languageIndex_ = 0;
    }
}

QStringList DataLocalizer::languages() const
{
    QStringList names;
    for (const Language &language : languages_) {
        names << language.name;
    }
    return names;
}

void DataLocalizer::setLanguageIndex(int index)
{
    if (index < 0 || index >= int(languages_.size())) {
        throw ModuleError(tk::traduzModelo("Idioma %1 não existe no arquivo de tradução.", QString::number(index)));
    }
    languageIndex_ = index;
}

void DataLocalizer::setActive(bool active)
{
    // Without this check, activating twice would put the translator in Qt's list twice.
    if (active == active_) {
        return;
    }
    active_ = active;
    if (active) {
        QCoreApplication::installTranslator(this);
    } else {
        QCoreApplication::removeTranslator(this);
    }
}

QString DataLocalizer::translate(const char *context, const char *sourceText, const char *disambiguation,
                                 int n) const
{
    const Language &language = languages_.at(std::size_t(languageIndex_));
    if (language.texts.isEmpty() || !context || !sourceText) {
        return {};
    }
    // An unknown key gives a null string, on which Qt asks the next translator. The disambiguation
    // and the count n play no part, so singular and plural share one text.
    return language.texts.value(QString::fromUtf8(context) + QLatin1Char('/') + QString::fromUtf8(sourceText));
}

bool DataLocalizer::isEmpty() const
{
    return languages_.at(std::size_t(languageIndex_)).texts.isEmpty();
}
