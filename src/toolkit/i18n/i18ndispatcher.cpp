/*
 * Keeps the application's installed translators and the message table on one language. Changes go
 * through setActiveLanguage(), which drops the old translators, loads one per catalog, passes the
 * language on to the message table and lets the windows react before it signals. addCatalog() runs
 * it again when a catalog arrives late, and the destructor goes back to Portuguese.
 */
#include "toolkit/i18n/i18ndispatcher.h"

#include "toolkit/i18n/mensagens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

namespace tk {

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
}

LanguageDispatcher::~LanguageDispatcher()
{
    removeTranslators();
    // As its translators go, so does its language for messages.
    if (m_active != Portuguese) {
        defineIdiomaMensagens(Portuguese);
    }
}

QString LanguageDispatcher::languageName(int language)
{
    switch (language) {
    case Portuguese:
        return QStringLiteral("Portuguese");
    case Spanish:
        return QStringLiteral("Spanish");
    case English:
        return QStringLiteral("English");
    default:
        return {};
    }
}

QString LanguageDispatcher::languageCode(int language)
{
    switch (language) {
    case Portuguese:
        return QStringLiteral("pt");
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return {};
    }
}

// A prefix already listed is ignored. When another language than Portuguese is active, selecting
// it again loads the new catalog at once; the language stays the same, so activeLanguageChanged is
// not emitted.
void LanguageDispatcher::addCatalog(const QString &pathPrefix)
{
    if (m_catalogs.contains(pathPrefix)) {
        return;
    }
    m_catalogs.append(pathPrefix);
    if (m_active != Portuguese) {
        setActiveLanguage(m_active);
    }
}

// The application holds bare pointers to the translators, so each is taken out of it before
// clear() deletes them.
void LanguageDispatcher::removeTranslators()
{
    for (const auto &translator : m_installed) {
        QCoreApplication::removeTranslator(translator.get());
    }
    m_installed.clear();
}

bool LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > languageCount()) {
        return false;
    }
    removeTranslators();
    if (language != Portuguese) {
        const QString suffix = QLatin1Char('_') + languageCode(language) + QStringLiteral(".qm");
        for (const QString &prefix : std::as_const(m_catalogs)) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(prefix + suffix)) {
                // The application does not take ownership, so m_installed keeps the translator
                // alive. Qt asks the latest installed first: where two catalogs translate a text,
                // the later one wins.
                QCoreApplication::installTranslator(translator.get());
                m_installed.push_back(std::move(translator));
            }
        }
    }
    const bool changed = language != m_active;
    // Set before the events are delivered, so a window that rebuilds its messages in its
    // LanguageChange handler already gets the new language.
    m_active = language;
    defineIdiomaMensagens(language);
    // QApplication posts the LanguageChange to each top-level window; deliver them now so
    // every screen shows the new language when this call returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    if (changed) {
        emit activeLanguageChanged(language);
    }
    return true;
}

} // namespace tk
