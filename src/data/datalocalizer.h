// The localizer of the toolkit's own texts (Qt's standard buttons, context menus and dialogs),
// loaded from an ini file of translations:
//
//     [Português (Brasil)]
//     QPlatformTheme/Cancel=Cancelar
//     QLineEdit/&Copy=&Copiar
//
// Each section is a language; each key is Qt's translation context, a slash and the source
// text; the value is the translated text ("\n" and "\t" stand for a line break and a tab).
// Language 0 is the toolkit's built-in texts; the file's sections follow as 1, 2, ...
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <vector>

class DataLocalizer : public QTranslator {
    Q_OBJECT

public:
    explicit DataLocalizer(QObject *parent = nullptr);
    ~DataLocalizer() override;

    // Replaces the languages by those of the file. A file that cannot be read raises
    // ModuleError with the reason.
    void loadFromFile(const QString &path);
    // "Default" followed by the section names of the loaded file.
    QStringList languages() const;
    int languageIndex() const { return languageIndex_; }
    // An index outside languages() raises ModuleError.
    void setLanguageIndex(int index);

    bool isActive() const { return active_; }
    // Installs the translator in the application (or removes it).
    void setActive(bool active);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    struct Language {
        QString name;
        QHash<QString, QString> texts;  // "context/source" -> translation
    };

    std::vector<Language> languages_;
    int languageIndex_ = 0;
    bool active_ = false;
};
