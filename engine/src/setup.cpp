#include "setup.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace korva::db {

namespace {

void addScripts(std::vector<SetupScript> &out, const QString &folder)
{
    const QDir dir(QStringLiteral(":/korva/") + folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            throw Error::ora(600, "internal error code, arguments: [missing script " + f.fileName().toStdString() + "]");
        }
        out.push_back({name.toStdString(), f.readAll().toStdString()});
    }
}

}  // namespace

std::vector<SetupScript> setupScripts(bool demo)
{
    std::vector<SetupScript> scripts;
    addScripts(scripts, QStringLiteral("schema"));
    if (demo) {
        addScripts(scripts, QStringLiteral("demo"));
    }
    return scripts;
}

Error inScript(const Error &e, const std::string &file, const std::string &statement)
{
    return Error(e.code(), std::string(e.what()) + "\n(" + file + ": " + statement.substr(0, 300) + ")", statement);
}

}  // namespace korva::db
