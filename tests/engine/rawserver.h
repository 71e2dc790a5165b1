// A plain libpq connection to the test cluster, beside the engine: to look at what the server
// holds (its plans, indexes, sessions) or to set something up as the URI's own user.
#pragma once

#include <QString>
#include <QStringList>

#include <libpq-fe.h>

#include <string>

namespace testserver {

struct RawServer {
    PGconn *conn;
    // searchPath: that of the engine's sessions when the statements must resolve as theirs do.
    explicit RawServer(const std::string &uri, bool engineSearchPath = false) : conn(PQconnectdb(uri.c_str()))
    {
        if (engineSearchPath) {
            exec("SET search_path = korva_pg, oracle, pg_catalog, public");
        }
    }
    ~RawServer() { PQfinish(conn); }
    RawServer(const RawServer &) = delete;
    RawServer &operator=(const RawServer &) = delete;

    // Every row's first column, joined by new lines, or "error: ..." when the statement failed.
    // Without a bind the simple protocol, which also takes several statements at once.
    QString exec(const std::string &sql, const char *bind = nullptr)
    {
        PGresult *r = bind ? PQexecParams(conn, sql.c_str(), 1, nullptr, &bind, nullptr, nullptr, 0)
                           : PQexec(conn, sql.c_str());
        const ExecStatusType st = PQresultStatus(r);
        QStringList out;
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            out << QStringLiteral("error: ") + QString::fromUtf8(PQresultErrorMessage(r));
        }
        for (int i = 0; i < PQntuples(r); ++i) {
            out << QString::fromUtf8(PQgetvalue(r, i, 0));
        }
        PQclear(r);
        return out.join('\n');
    }
};

}  // namespace testserver
