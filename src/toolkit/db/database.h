// The database component: one connection of the process, found by its database name
// ("Data_Base") without regard to letter case. It either opens its own connection from its
// parameter list (and then runs its after-connect handler) or adopts an open connection of
// the host by handle (no login, no after-connect, and never closes that connection).
#pragma once

#include <korva/db.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;

namespace tk {

class Query;

class Database : public QObject {
    Q_OBJECT

public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;  // closes its datasets and its own connection

    // The process-wide registry: the first registered database of that name, any letter
    // case, or nullptr.
    static Database *find(const QString &databaseName);
    static QList<Database *> databases();

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &name);  // only while not connected
    QString driverName() const { return driverName_; }
    void setDriverName(const QString &name) { driverName_ = name; }

    // Connection parameters as "NAME=value" lines. SERVER NAME is the database file, USER NAME
    // and PASSWORD the login; "ROWSET SIZE" is the number of rows a query reads per round.
    QStringList params() const { return params_; }
    void setParams(const QStringList &lines) { params_ = lines; }
    // Value of the first line whose name matches (any case, blanks around the name ignored);
    // empty when there is none.
    QString paramValue(const QString &name) const;
    void setParamValue(const QString &name, const QString &value);
    int rowsetSize() const;  // ROWSET SIZE, 20 when missing or not a positive number

    // Runs after this component opened its own connection; a throw ends the connection
    // attempt (the connection is closed again and the error propagates).
    std::function<void(Database &)> afterConnect;

    // Opens an own connection from the parameters (korva::db::Error ORA-01017 when refused).
    // Does nothing when already connected.
    void open();
    // Closes every dataset opened on this database, then lets go of the connection: an own
    // connection is closed, an adopted one only released.
    void close();
    // Closes the present connection (as close()) and makes the component connected on the
    // connection that `handle` names. No login, no after-connect.
    void adoptHandle(korva::db::Handle handle);
    bool isConnected() const;
    bool isAdopted() const { return session_ && !session_->ownsConnection(); }
    korva::db::Handle handle() const;  // 0 when not connected

    // Throws tk::DatabaseError when not connected.
    korva::db::Session &session() const;
    std::shared_ptr<korva::db::Session> sessionPtr() const { return session_; }

    // Explicit transactions; outside them every statement commits on its own.
    void startTransaction();
    void commit();
    // Queries that have not read all their rows yet go on reading after a rollback.
    void rollback();
    bool inTransaction() const;

    // Datasets currently open on this database.
    QList<Query *> dataSets() const;

    // A dataset that has not read all its rows holds the engine's read transaction. Once the
    // application has been idle for this long after its last read, the connection lets go of
    // such reads (each dataset resumes on its next read), so a screen left open blocks nobody.
    static constexpr int kIdleReleaseMilliseconds = 1000;
    // Restarts the idle wait; the datasets call it after each read that leaves rows unread.
    void scheduleIdleRelease();
    // Lets go of the reads now when no statement runs and no transaction is open.
    void releaseIdleReads();

signals:
    void connectedChanged(bool connected);
    // The connection let go of the reads of partially read datasets.
    void idleReadsReleased();

private:
    friend class Query;
    void attach(Query *query);
    void detach(Query *query);
    void release();
    std::shared_ptr<korva::db::Session> connectedSession() const;

    QString databaseName_;
    QString driverName_;
    QStringList params_;
    std::shared_ptr<korva::db::Session> session_;
    QList<Query *> dataSets_;
    QTimer *idleTimer_ = nullptr;
};

}  // namespace tk
