/*
 * Builds the object that owns the module's connection, its language dispatcher, its toolkit
 * translator and its grid style sheets. The constructor fills in the connection's parameters and
 * hooks up a callback, but does not open it. When that callback runs, it enables the role, sets
 * the session's language parameters and selects the company, in that order. SetEmpresa later
 * repeats just the company step on the same database name.
 */
#include "datamodule.h"

#include <toolkit/db/format.h>
#include <toolkit/db/query.h>

#include <korva/db.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The constructor does not set this pointer, so the code that creates the module has to.
TDataModule_Library *DataModule_Library = nullptr;

namespace {

constexpr QLatin1StringView kCompanyStatement("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");

QString settingText(const char *key, const char *fallback = "")
{
    return QString::fromStdString(korva::db::setting(key, fallback));
}

}  // namespace

TDataModule_Library::TDataModule_Library(QObject *parent, const QString &applicationFolder)
    : QObject(parent), applicationFolder_(applicationFolder)
{
    setObjectName(QStringLiteral("DataModule_Library"));

    Database1 = new tk::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setDriverName(QStringLiteral("ORACLE"));
    Database1->setParams(defaultParams());
    // Must be in place before the first open, or the session would start without role, language
    // settings and company.
    Database1->afterConnect = [this](tk::Database &database) { Database1AfterConnect(database); };

    siLangDispatcher_Main = new tk::LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    siLangDispatcher_Main->addCatalog(QStringLiteral(":/i18n/korva"));

    cxLocalizer = new DataLocalizer(this);
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));

    Main_StyleRepository = new GridStyleRepository(this);
    Main_StyleRepository->setObjectName(QStringLiteral("Main_StyleRepository"));
    // The repository is the parent of both sheets: that is how styleSheets() finds them, and it
    // frees them.
    for (int sheet = 0; sheet < 2; ++sheet) {
        new GridStyleSheet(QStringLiteral("Windows Standard"), Main_StyleRepository);
    }

    // Comes last because it uses cxLocalizer. If it raises, the destructor body does not run, but
    // the QObject base still deletes the children made so far.
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    if (DataModule_Library == this) {
        DataModule_Library = nullptr;
    }
    // An adopted handle is only let go of; the host's connection stays open.
    Database1->close();
}

QStringList TDataModule_Library::defaultParams()
{
    return {
        QStringLiteral("SERVER NAME=") + settingText("server_name"),
        // The same default user as korva-sql and korva-host.
        QStringLiteral("USER NAME=") + settingText("user_name", "KORVA"),
        QStringLiteral("PASSWORD=") + settingText("password"),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::DataModuleCreate()
{
    const QString folder =
        applicationFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : applicationFolder_;
    const QString path = QDir(folder).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(path)) {
        return;
    }
    // Language 1 is the file's first section. A file without sections offers just language 0, so
    // the next call raises ModuleError and the translator is never activated.
    cxLocalizer->loadFromFile(path);
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

void TDataModule_Library::Database1AfterConnect(tk::Database &database)
{
    tk::Query query;
    query.setDatabaseName(database.databaseName());

    // The password becomes part of the statement text; OcultaSenha masks what follows IDENTIFIED
    // BY before TF_Erro shows or copies it.
    query.setSql({QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + settingText("role_password")});
    query.execSql();

    query.setSql({QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;")});
    query.execSql();

    double empresa = 1;
    // A missing or non-numeric parameter means company 1, whatever the failed conversion left in
    // the variable.
    if (!tk::tryStrToFloat(database.paramValue(QStringLiteral("DEFAULT COMPANY")), &empresa)) {
        empresa = 1;
    }
    query.setSql({kCompanyStatement});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    query.execSql();
}

// Leaves the DEFAULT COMPANY parameter alone, so Database1AfterConnect goes back to the
// parameter's company on a new connection.
void TDataModule_Library::SetEmpresa(double empresa)
{
    tk::Query query;
    query.setDatabaseName(Database1->databaseName());
    query.setSql({kCompanyStatement});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    query.execSql();
}
