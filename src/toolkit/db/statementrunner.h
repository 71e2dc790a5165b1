// Every engine call of the dataset layer (a query's open and each further rowset, execSql, each
// statement of an apply, begin/commit/rollback) runs through runStatement(). The call runs on one
// long-lived worker thread while the calling thread waits for it: first for a moment without
// handling any event, so that the common fast statement behaves exactly as a synchronous call;
// past that moment the wait handler that the user interface installed takes over (busy cursor,
// then a window that can cancel the statement through Session::interrupt()).
//
// Without an installed wait handler, or off the application's main thread, the call simply runs
// on the calling thread. Exceptions of the call reach the caller unchanged.
#pragma once

#include <korva/db.h>

#include <QObject>
#include <QString>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace tk {

// How long the caller waits as if the call were synchronous before the wait handler takes over.
constexpr int kStatementQuietMilliseconds = 100;

// One call handed to the worker, as the wait handler and the dataset that started it see it.
class RunningStatement {
public:
    RunningStatement(std::shared_ptr<korva::db::Session> session, QString what, std::function<void()> work);

    // What is being waited for, in words for the wait window ("Lendo os registros").
    const QString &what() const { return what_; }
    bool finished() const;
    // Blocks the calling thread without handling events; true once the call has ended.
    bool waitFor(int milliseconds);
    // Asks the engine to stop: a running statement fails with ORA-01013, a call the worker has
    // not started yet fails the same way without running. Does nothing once the call ended.
    void cancel();
    bool cancelRequested() const;
    // Runs `onFinished` in `context`'s thread once the call has ended (at once, queued, when it
    // already has). The caller must keep `context` alive until the call ended or stopNotifying().
    void notifyWhenFinished(QObject *context, std::function<void()> onFinished);
    void stopNotifying();
    // What the call threw; null while it runs or when it succeeded.
    std::exception_ptr error() const;

private:
    friend class StatementWorker;
    enum class Stage { Queued, Running, Finished };

    void run();
    void notifyLocked();

    std::shared_ptr<korva::db::Session> session_;
    QString what_;
    std::function<void()> work_;
    std::exception_ptr error_;

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    Stage stage_ = Stage::Queued;
    bool cancelled_ = false;
    QObject *context_ = nullptr;
    std::function<void()> onFinished_;

};

// The user interface's part of a wait: called on the main thread once a call has run past its
// first moment; returns when statement.finished() (it must not return earlier).
using WaitHandler = std::function<void(RunningStatement &statement)>;
void setWaitHandler(WaitHandler handler);

// Runs `work` (engine calls on `session` only: it must not touch objects of the calling thread)
// and rethrows what it threw. `running`, when given, holds the call while it runs, for a
// cancel from elsewhere (a dataset closed while its statement runs).
void runStatement(const std::shared_ptr<korva::db::Session> &session, const QString &what,
                  const std::function<void()> &work, std::weak_ptr<RunningStatement> *running = nullptr);

// True while the main thread waits for a call: the event loop may then run (the wait window),
// and whatever it triggers must not start reading rows of its own.
bool statementRunning();

}  // namespace tk
