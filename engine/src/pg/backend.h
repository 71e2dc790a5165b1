// A database server behind a Session. The embedded file keeps its own Connection (the session
// talks to it directly, so the default path pays nothing for the choice); a connection text that
// names a server gets one of these instead.
#pragma once

#include "../translator.h"

#include <korva/db.h>

#include <memory>
#include <string>
#include <vector>

namespace korva::db {

class Backend {
public:
    virtual ~Backend() = default;
    virtual Handle handle() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    virtual std::unique_ptr<Statement> prepare(const std::string &sql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual void setLockTimeout(int milliseconds) = 0;
    virtual void interrupt() = 0;  // any thread, never blocks
    // Lets go of what unfinished queries hold between fetches outside a transaction.
    virtual void releaseIdleReads() = 0;
    virtual std::string user() const = 0;
    virtual void setFault(const std::string &fragment, int code, const std::string &message, int times) = 0;
    virtual void clearFaults() = 0;
    virtual void setClockOffset(double days) = 0;
    virtual double clockOffset() const = 0;
};

namespace pg {

// postgresql:// and postgres:// name a PostgreSQL server; anything else is a database file.
bool isServerUri(const std::string &text);
// The connection text as it may be shown: any password it carries is replaced by "***".
std::string displayUri(const std::string &uri);

std::shared_ptr<Backend> connect(const ConnectSettings &settings);
std::shared_ptr<Backend> find(Handle handle);
void createDatabase(const std::string &uri, const CreateOptions &options);

// An Oracle statement as PostgreSQL text: binds as $n, names folded as the server folds them.
struct Translation {
    std::string sql;
    std::vector<std::string> params;  // $n -> bind name (upper-case)
    sql::Kind kind = sql::Kind::Empty;
    bool usesSequence = false;  // a missing relation may then be a missing sequence
};
Translation translate(const std::string &oracleSql);
// The host's routines as server functions (set-up installs them with the schema), and the
// helper schema's functions for numbers as text and the session's key lists; both replace what
// they define, so an upgrade runs them again.
const char *serverRoutines();
const char *helperFunctions();
// Brings a database set up by an older version to the current set-up (as its owner, the URI's user).
void upgradeDatabase(const std::string &uri);
// What such a database lacks, in the user's words (Portuguese); empty when nothing.
std::vector<std::string> missingUpgrades(Backend &backend);
// A statement of the module's schema files; in DDL Oracle types become PostgreSQL ones. Empty when the
// statement has no place on the server (the embedded engine's own dictionary tables).
std::string translateSchemaStatement(const std::string &oracleSql);

}  // namespace pg
}  // namespace korva::db
