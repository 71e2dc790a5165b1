// A fresh host database for one test: the engine's schema (and optionally the demo data) in a
// temporary folder, with a login user and the role password known to the test.
#pragma once

#include "testdb_server.h"

#include <korva/db.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class TestDb {
public:
    static constexpr const char *kUser = "KORVA";
    static constexpr const char *kPassword = "test-login-secret";
    static constexpr const char *kRolePassword = "TESTROLEPASSWORD0123456789ABC";

    explicit TestDb(bool demo = false)
    {
        // The same tests on the server backend (a second ctest entry sets KORVA_TEST_ON_SERVER).
        if (std::getenv("KORVA_TEST_ON_SERVER") && testserver::uri()) {
            server_ = std::make_unique<testserver::Database>(demo, kUser, kPassword, kRolePassword);
            path_ = server_->uri();
            session_ = korva::db::Session::open({path_, kUser, kPassword});
            return;
        }
        path_ = dir_.filePath(QStringLiteral("test.db")).toStdString();
        // A database is created once per process and kind, then copied: creating one hashes two
        // passwords with a function made to be slow.
        if (!QFile::copy(templateFile(demo), qpath())) {
            throw korva::db::Error::ora(1119, "error in creating database file '" + path_ + "'");
        }
        QFile::setPermissions(qpath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        session_ = korva::db::Session::open({path_, kUser, kPassword});
    }

    korva::db::Session &session() { return *session_; }
    std::shared_ptr<korva::db::Session> sessionPtr() { return session_; }
    korva::db::Handle handle() const { return session_->handle(); }
    const std::string &path() const { return path_; }
    QString qpath() const { return QString::fromStdString(path_); }

    std::int64_t exec(const std::string &sql,
                      const std::vector<std::pair<std::string, korva::db::Value>> &binds = {})
    {
        return session_->execute(sql, binds);
    }

    // First column of the first row, or null.
    korva::db::Value scalar(const std::string &sql,
                            const std::vector<std::pair<std::string, korva::db::Value>> &binds = {})
    {
        auto st = session_->prepare(sql);
        for (const auto &[name, value] : binds) {
            st->bind(name, value);
        }
        st->execute();
        return st->fetch() ? st->value(0) : korva::db::Value();
    }

private:
    static QString templateFile(bool demo)
    {
        static QTemporaryDir folder;
        static QString made[2];
        static std::mutex guard;
        const std::lock_guard<std::mutex> lock(guard);
        QString &file = made[demo ? 1 : 0];
        if (file.isEmpty()) {
            const QString path = folder.filePath(demo ? QStringLiteral("demo.db") : QStringLiteral("schema.db"));
            korva::db::CreateOptions o;
            o.demo = demo;
            o.user = kUser;
            o.password = kPassword;
            o.rolePassword = kRolePassword;
            korva::db::createDatabase(path.toStdString(), o);
            file = path;
        }
        return file;
    }

    std::unique_ptr<testserver::Database> server_;  // declared first: dropped after the session closes
    QTemporaryDir dir_;
    std::string path_;
    std::shared_ptr<korva::db::Session> session_;
};

// The Oracle error number a statement fails with (read to its end), 0 when it runs.
inline int failureOf(korva::db::Session &s, const std::string &sql)
{
    try {
        auto st = s.prepare(sql);
        st->execute();
        while (st->isQuery() && st->fetch()) {
        }
        return 0;
    } catch (const korva::db::Error &e) {
        return e.code();
    }
}
