#include "hostdatabase.h"

#include <QFileInfo>

#include <stdexcept>
#include <string>
#include <vector>

namespace host {

std::shared_ptr<korva::db::Session> openDatabase(const QString &path)
{
    const std::string user = korva::db::setting("user_name", "KORVA");
    // A server is never set up behind the user's back: korva-sql --init-demo does it, as the
    // server's administrator, and the settings hold the passwords it was given.
    const bool server = korva::db::isServerConnection(path.toStdString());
    if (!server && !QFileInfo::exists(path)) {
        korva::db::CreateOptions options;
        options.demo = true;
        options.user = user;
        options.password = korva::db::ensureSecretSetting("password", 16);
        options.rolePassword = korva::db::ensureSecretSetting("role_password", 29);
        korva::db::createDatabase(path.toStdString(), options);
    }
    auto session = korva::db::Session::open({path.toStdString(), user, korva::db::setting("password")});
    // A server set up by an older version lacks what the module relies on (its key lists first of
    // all); only its administrator can add it, so say so now rather than fail later on a screen.
    if (server) {
        const std::vector<std::string> missing = korva::db::missingUpgrades(*session);
        if (!missing.empty()) {
            std::string list;
            for (const std::string &what : missing) {
                list += (list.empty() ? "" : "; ") + what;
            }
            throw std::runtime_error("O banco de dados do servidor foi criado por uma versão anterior e precisa ser "
                                     "atualizado pelo administrador que o criou: korva-sql --db "
                                     + korva::db::shownConnection(path.toStdString()) + " --upgrade\nFalta: " + list + ".");
        }
    }
    session->execute("SET ROLE KORVA_USER IDENTIFIED BY " + korva::db::setting("role_password"));
    session->execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    return session;
}

void setCompany(korva::db::Session &session, int company)
{
    session.execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:EMPRESA); END;",
                    {{"EMPRESA", korva::db::Value::integer(company)}});
}

void writeSessionRows(korva::db::Session &session, const QString &databasePath, int language, int company)
{
    const QList<QPair<QString, QString>> rows{
        // The connection text as the user gave it, but never a password it may carry.
        {QStringLiteral("SERVER NAME"), QString::fromStdString(korva::db::shownConnection(databasePath.toStdString()))},
        {QStringLiteral("USER NAME"), QString::fromStdString(session.user())},
        {QStringLiteral("NET PROTOCOL"), QStringLiteral("TNS")},
        {QStringLiteral("OPEN MODE"), QStringLiteral("READ/WRITE")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
        {QStringLiteral("ROWSET SIZE"), QStringLiteral("20")},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company)},
        {QStringLiteral("LANGUAGE"), QString::number(language)},
    };
    session.begin();
    try {
        session.execute("DELETE KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'");
        int order = 1;
        for (const auto &[name, value] : rows) {
            session.execute("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :C_VALUE, :N_VALUE)",
                            {{"NAME", korva::db::Value::text("*BDE*" + name.toStdString())},
                             {"C_VALUE", korva::db::Value::text(value.toStdString())},
                             {"N_VALUE", korva::db::Value::integer(order++)}});
        }
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
}

QList<QPair<int, QString>> companies(korva::db::Session &session)
{
    QList<QPair<int, QString>> list;
    auto statement = session.prepare("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA ORDER BY CODIGO_EMPRESA");
    statement->execute();
    while (statement->fetch()) {
        list.append({int(statement->value(0).toInteger()), QString::fromStdString(statement->value(1).toText())});
    }
    return list;
}

}  // namespace host
