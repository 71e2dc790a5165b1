// Fresh databases on the PostgreSQL server named by KORVA_PG_URI (the test script's throwaway
// cluster): the module's schema (and optionally the demo) is set up once per process in a
// template database, which each test copies under a name of its own and drops afterwards.
#pragma once

#include <korva/db.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace testserver {

inline const char *uri() { return std::getenv("KORVA_PG_URI"); }

// The URI with its database name replaced.
inline std::string withDatabase(const std::string &uri, const std::string &name)
{
    const size_t scheme = uri.find("://");
    const size_t slash = uri.find('/', scheme + 3);
    const size_t query = uri.find('?', scheme + 3);
    if (slash == std::string::npos || (query != std::string::npos && slash > query)) {
        const size_t at = query == std::string::npos ? uri.size() : query;
        return uri.substr(0, at) + "/" + name + uri.substr(at);
    }
    const size_t end = query == std::string::npos ? uri.size() : query;
    return uri.substr(0, slash + 1) + name + uri.substr(end);
}

// A session of the URI's own user (allowed to create databases and roles).
inline std::shared_ptr<korva::db::Session> admin()
{
    return korva::db::Session::open({uri(), "", ""});
}

inline std::string uniqueName(const char *kind)
{
    static std::atomic<int> counter{0};
    return std::string("korva_") + kind + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

// Name of the template database of this process holding the schema (and demo).
inline std::string templateDatabase(bool demo, const char *user, const char *password, const char *rolePassword)
{
    static std::mutex guard;
    static std::string made[2];
    const std::lock_guard<std::mutex> lock(guard);
    std::string &name = made[demo ? 1 : 0];
    if (name.empty()) {
        const std::string n = uniqueName(demo ? "demo" : "schema");
        admin()->execute("CREATE DATABASE " + n);
        korva::db::CreateOptions o;
        o.demo = demo;
        o.user = user;
        o.password = password;
        o.rolePassword = rolePassword;
        korva::db::createDatabase(withDatabase(uri(), n), o);
        name = n;
    }
    return name;
}

// A database copied from the template; dropped with the object.
class Database {
public:
    Database(bool demo, const char *user, const char *password, const char *rolePassword)
        : name_(uniqueName("t"))
    {
        const std::string tpl = templateDatabase(demo, user, password, rolePassword);
        admin()->execute("CREATE DATABASE " + name_ + " TEMPLATE " + tpl);
        uri_ = withDatabase(testserver::uri(), name_);
    }
    ~Database()
    {
        try {
            admin()->execute("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const korva::db::Error &) {
            // The cluster is thrown away with everything in it anyway.
        }
    }
    const std::string &uri() const { return uri_; }

private:
    std::string name_;
    std::string uri_;
};

}  // namespace testserver
