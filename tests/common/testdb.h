// A fresh host database for one test: the engine's schema (and optionally the demo data) in a
// temporary folder, with a login user and the role password known to the test.
#pragma once

#include <korva/db.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>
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
        path_ = dir_.filePath(QStringLiteral("test.db")).toStdString();
        korva::db::CreateOptions o;
        o.demo = demo;
        o.user = kUser;
        o.password = kPassword;
        o.rolePassword = kRolePassword;
        korva::db::createDatabase(path_, o);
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
    QTemporaryDir dir_;
    std::string path_;
    std::shared_ptr<korva::db::Session> session_;
};
