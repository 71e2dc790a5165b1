/*
 * Keeps one session and the list of queries attached to it. Opening logs in from the parameter
 * lines and adopting takes over a handle, but both end in the same session pointer, so
 * transactions and closing work alike afterwards. Closing goes in a fixed order: the queries, the
 * session, then the signal. Commits and rollbacks also start a one-shot timer that lets go of
 * partly read queries once things are quiet.
 */
#include "database.h"

#include "exceptions.h"
#include "query.h"
#include "statementrunner.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace tk {

namespace {

// Raw pointers without ownership: the constructor adds each object and the destructor takes it
// out.
QList<Database *> &registry()
{
    static QList<Database *> list;
    return list;
}

}  // namespace

Database::Database(QObject *parent) : QObject(parent)
{
    registry().append(this);
}

Database::~Database()
{
    // Leaves the registry before closing, so code that runs during the close can no longer reach
    // this object through find().
    registry().removeAll(this);
    try {
        close();
    } catch (...) {
        // Closing an own connection while the process tears down; nothing left to report to.
        session_.reset();
    }
}

Database *Database::find(const QString &databaseName)
{
    // Components without a name are registered too, and an empty name would match the first of
    // them.
    if (databaseName.isEmpty()) {
        return nullptr;
    }
    for (Database *db : registry()) {
        if (db->databaseName_.compare(databaseName, Qt::CaseInsensitive) == 0) {
            return db;
        }
    }
    return nullptr;
}

QList<Database *> Database::databases()
{
    return registry();
}

void Database::setDatabaseName(const QString &name)
{
    if (isConnected()) {
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    }
    databaseName_ = name;
}

QString Database::paramValue(const QString &name) const
{
    for (const QString &line : params_) {
        // Only the first '=' splits the line, so a value may contain more of them: "A=b=c" yields
        // "b=c". Blanks in the value are kept.
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq < 0) {
            continue;
        }
        if (line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            return line.mid(eq + 1);
        }
    }
    return {};
}

void Database::setParamValue(const QString &name, const QString &value)
{
    for (QString &line : params_) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq >= 0 && line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            // Keeps the name as it was written: setting "a" to "2" on the line "A =1" gives "A
            // =2".
            line = line.left(eq + 1) + value;
            return;
        }
    }
    params_ << name + QLatin1Char('=') + value;
}

int Database::rowsetSize() const
{
    bool ok = false;
    const int n = paramValue(QStringLiteral("ROWSET SIZE")).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 20;
}

void Database::open()
{
    if (isConnected()) {
        return;
    }
    korva::db::ConnectSettings settings;
    settings.path = paramValue(QStringLiteral("SERVER NAME")).toStdString();
    settings.user = paramValue(QStringLiteral("USER NAME")).toStdString();
    settings.password = paramValue(QStringLiteral("PASSWORD")).toStdString();
    session_ = korva::db::Session::open(settings);
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // Uses release() rather than close() because connectedChanged(true) has not gone out
            // yet, so listeners see neither signal for a failed attempt.
            release();
            throw;
        }
    }
    emit connectedChanged(true);
}

void Database::release()
{
    if (!session_) {
        return;
    }
    // The member is emptied before the session closes, so isConnected() is already false during
    // the close and stays so if it throws. The local pointer keeps the session alive until then.
    std::shared_ptr<korva::db::Session> session = std::move(session_);
    session_.reset();
    if (session->isOpen()) {
        session->close();
    }
}

void Database::close()
{
    // Loops over a copy, since detach() removes entries from dataSets_.
    const QList<Query *> open = dataSets_;
    for (Query *q : open) {
        q->close();
    }
    // Read before release() empties the session; closing a component that is not connected emits
    // nothing.
    const bool was = isConnected();
    release();
    if (was) {
        emit connectedChanged(false);
    }
}

void Database::adoptHandle(korva::db::Handle handle)
{
    // The old session is gone before the new handle is tried, so if adopt() throws the component
    // stays disconnected.
    close();
    session_ = korva::db::Session::adopt(handle);
    emit connectedChanged(true);
}

bool Database::isConnected() const
{
    return session_ && session_->isOpen();
}

korva::db::Handle Database::handle() const
{
    return isConnected() ? session_->handle() : 0;
}

korva::db::Session &Database::session() const
{
    if (!isConnected()) {
        throw DatabaseError(QStringLiteral("Database '%1' is not connected").arg(databaseName_));
    }
    return *session_;
}

std::shared_ptr<korva::db::Session> Database::connectedSession() const
{
    session();  // throws when not connected
    return session_;
}

void Database::startTransaction()
{
    // The local shared pointer keeps the session alive through the statement, even if the
    // component lets go of it meanwhile.
    const std::shared_ptr<korva::db::Session> s = connectedSession();
    runStatement(s, QStringLiteral("Iniciando a transação"), [&s] { s->begin(); });
}

void Database::commit()
{
    const std::shared_ptr<korva::db::Session> s = connectedSession();
    runStatement(s, QStringLiteral("Gravando"), [&s] { s->commit(); });
    // releaseIdleReads() gives up inside a transaction without restarting the timer, so the end of
    // the transaction has to start it.
    scheduleIdleRelease();
}

void Database::rollback()
{
    const std::shared_ptr<korva::db::Session> s = connectedSession();
    runStatement(s, QStringLiteral("Desfazendo as alterações"), [&s] { s->rollback(); });
    scheduleIdleRelease();
}

bool Database::inTransaction() const
{
    return isConnected() && session_->inTransaction();
}

QList<Query *> Database::dataSets() const
{
    return dataSets_;
}

void Database::scheduleIdleRelease()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // A QTimer must be started from the thread it lives in, so a call from another thread is
    // dropped, not queued.
    if (!app || QThread::currentThread() != app->thread() || QThread::currentThread() != thread()) {
        return;
    }
    if (!idleTimer_) {
        idleTimer_ = new QTimer(this);
        idleTimer_->setSingleShot(true);
        idleTimer_->setInterval(kIdleReleaseMilliseconds);
        connect(idleTimer_, &QTimer::timeout, this, [this] {
            try {
                releaseIdleReads();
            } catch (const std::exception &) {
                // Letting go is an optimisation; a failure leaves the reads as they were.
            }
        });
    }
    // Starting a running timer begins the wait anew: calls at 0 and 600 ms give one timeout, at
    // about 1600 ms.
    idleTimer_->start();
}

void Database::releaseIdleReads()
{
    if (!isConnected()) {
        return;
    }
    if (statementRunning()) {
        // The wait window's event loop is idle, the application is not.
        scheduleIdleRelease();
        return;
    }
    // One open query with unread rows is enough to go on. With none there is nothing to let go of,
    // and the timer stays off until the next call to scheduleIdleRelease().
    const bool partial = std::any_of(dataSets_.begin(), dataSets_.end(),
                                     [](const Query *q) { return q->isActive() && !q->isAllFetched(); });
    // Inside a transaction the reads belong to it; its commit or rollback schedules again.
    if (!partial || session_->inTransaction()) {
        return;
    }
    session_->releaseIdleReads();
    emit idleReadsReleased();
}

void Database::attach(Query *query)
{
    if (!dataSets_.contains(query)) {
        dataSets_.append(query);
    }
}

void Database::detach(Query *query)
{
    dataSets_.removeAll(query);
}

}  // namespace tk
