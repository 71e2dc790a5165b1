// TDataModule_Library: the module's one data module. It holds the single database connection
// every query of the module runs on ("Data_Base"), sets up a connection it opens by itself
// (application role, language settings, current company), carries the language dispatcher of
// the screens and the localizer of the toolkit's own texts.
//
// Connection settings (server, user, password) and the application role's password are
// settings (korva::db::setting: "server_name", "user_name", "password", "role_password"),
// never built in and never logged.
#pragma once

#include "datalocalizer.h"

#include <toolkit/db/database.h>
#include <toolkit/i18n/i18ndispatcher.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// A named look for data grids ("Windows Standard"), kept in a repository the host's grids
// share.
class GridStyleSheet : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption CONSTANT)

public:
    GridStyleSheet(const QString &caption, QObject *parent) : QObject(parent), caption_(caption) {}
    QString caption() const { return caption_; }

private:
    QString caption_;
};

class GridStyleRepository : public QObject {
    Q_OBJECT

public:
    explicit GridStyleRepository(QObject *parent = nullptr) : QObject(parent) {}
    QList<GridStyleSheet *> styleSheets() const { return findChildren<GridStyleSheet *>(Qt::FindDirectChildrenOnly); }
};

class TDataModule_Library : public QObject {
    Q_OBJECT
    // Read-only views for the host side and tests, which reach the module only through Qt's
    // object tree (the plug-in exports nothing but its three entry points).
    Q_PROPERTY(int activeLanguage READ activeLanguage)
    Q_PROPERTY(QStringList databaseParams READ databaseParams)
    Q_PROPERTY(bool databaseConnected READ databaseConnected)
    Q_PROPERTY(bool databaseAdopted READ databaseAdopted)
    Q_PROPERTY(bool localizerActive READ localizerActive)

public:
    // applicationFolder: where "traducaodevexpress.ini" is looked for; empty for the folder of
    // the process's executable. Runs DataModuleCreate(); an unreadable localizer file raises.
    explicit TDataModule_Library(QObject *parent = nullptr, const QString &applicationFolder = QString());
    ~TDataModule_Library() override;

    tk::Database *Database1;
    tk::LanguageDispatcher *siLangDispatcher_Main;
    DataLocalizer *cxLocalizer;
    // Two style sheets, both "Windows Standard"; no screen of this module applies them.
    GridStyleRepository *Main_StyleRepository;

    // The parameter list a connection of its own starts from.
    static QStringList defaultParams();

    // Makes the code the current company of the database session.
    void SetEmpresa(double empresa);

    int activeLanguage() const { return siLangDispatcher_Main->activeLanguage(); }

signals:
    // Around the host's hand-over of its connection (DBSync): before the datasets are closed,
    // and once the connection is adopted again with the new session parameters and language.
    // A screen left open across it reopens what it showed.
    void connectionAboutToChange();
    void connectionChanged();

public:
    QStringList databaseParams() const { return Database1->params(); }
    bool databaseConnected() const { return Database1->isConnected(); }
    bool databaseAdopted() const { return Database1->isAdopted(); }
    bool localizerActive() const { return cxLocalizer->isActive(); }

private:
    void DataModuleCreate();
    void Database1AfterConnect(tk::Database &database);

    QString applicationFolder_;
};

// The data module singleton; null before the module's start-up and after LibExit.
extern TDataModule_Library *DataModule_Library;
