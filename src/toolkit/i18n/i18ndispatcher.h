#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace tk {

// Switches the user-interface language of every live window at once. Portuguese is the
// language of the source texts, so language 1 needs no translator: selecting it only removes
// the others. Each catalog is a path prefix such as ":/i18n/korva"; for Spanish the dispatcher
// loads ":/i18n/korva_es.qm", for English ":/i18n/korva_en.qm". A text that a catalog does not
// translate keeps its Portuguese source.
class LanguageDispatcher : public QObject
{
    Q_OBJECT

public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    static int languageCount() { return 3; }
    // "Portuguese", "Spanish", "English", in the dispatcher's order (1-based).
    static QString languageName(int language);
    // File suffix of a language's catalogs: "pt", "es", "en".
    static QString languageCode(int language);

    void addCatalog(const QString &pathPrefix);
    QStringList catalogs() const { return m_catalogs; }

    int activeLanguage() const { return m_active; }
    // Installs the translators of `language` and removes the previous ones; every window
    // receives its LanguageChange before this returns. A number outside 1..3 changes nothing
    // and returns false. Catalogs without a file for the language are skipped.
    bool setActiveLanguage(int language);

signals:
    void activeLanguageChanged(int language);

private:
    void removeTranslators();

    QStringList m_catalogs;
    std::vector<std::unique_ptr<QTranslator>> m_installed;
    int m_active = Portuguese;
};

} // namespace tk
