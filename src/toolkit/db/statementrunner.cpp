/*
 * Runs database calls on one worker thread while the main thread waits for their outcome.
 * runStatement() wraps the work in a shared RunningStatement, posts it to the worker's queue, then
 * waits in steps: a short spin, a quiet blocking wait, and at last the installed wait handler. The
 * worker calls run(), which stores the outcome, marks the statement finished and wakes the waiter,
 * and the caller rethrows a stored exception. The statement's mutex guards its stage, cancel flag
 * and error, so cancel() may come while the work executes.
 */
#include "statementrunner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <deque>
#include <thread>

namespace tk {

namespace {

WaitHandler &installedHandler()
{
    static WaitHandler handler;
    return handler;
}

// A count and not a flag: a wait handler may run the event loop, and a nested runStatement() there
// takes it from 1 to 2 and back to 1, leaving the outer wait still marked.
int &waitingDepth()
{
    static int depth = 0;
    return depth;
}

}  // namespace

// The one thread every call runs on: one at a time, in the order they came. A thread per
// statement would cost its start on every rowset a grid reads.
class StatementWorker {
public:
    // Statements already queued still run: loop() returns only once the queue is empty, and join()
    // waits for that.
    ~StatementWorker()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    void post(std::shared_ptr<RunningStatement> statement)
    {
        {
            const std::lock_guard lock(mutex_);
            // The thread starts with the first post. The test is made under the lock so that two
            // posting threads cannot both start one.
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { loop(); });
            }
            queue_.push_back(std::move(statement));
        }
        wake_.notify_one();
    }

private:
    void loop()
    {
        for (;;) {
            // Declared inside the loop so that the worker drops its reference after each round;
            // otherwise an idle worker would keep the last statement and its session alive.
            std::shared_ptr<RunningStatement> next;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // The wait has passed, so an empty queue here means stopping_ is set.
                if (queue_.empty()) {
                    return;
                }
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            // Run without the queue's lock, so post() does not block for the length of a
            // statement.
            next->run();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<RunningStatement>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

namespace {

StatementWorker &worker()
{
    static StatementWorker instance;
    return instance;
}

}  // namespace

RunningStatement::RunningStatement(std::shared_ptr<korva::db::Session> session, QString what,
                                   std::function<void()> work)
    : session_(std::move(session)), what_(std::move(what)), work_(std::move(work))
{
}

void RunningStatement::run()
{
    bool start = false;
    {
        // The cancel check and the move to Running share one lock: an earlier cancel() is seen
        // here, a later one finds Running and interrupts the session.
        const std::lock_guard lock(mutex_);
        start = !cancelled_;
        if (start) {
            stage_ = Stage::Running;
        }
    }
    std::exception_ptr error;
    if (start) {
        try {
            work_();
        } catch (...) {
            error = std::current_exception();
        }
    } else {
        error = std::make_exception_ptr(korva::db::Error::ora(1013, "user requested cancel of current operation"));
    }
    // The work's captures may belong to the waiting caller's frame: gone before it resumes.
    work_ = nullptr;
    // Error and stage change under the same lock, so whoever sees Finished also sees the final
    // error.
    const std::lock_guard lock(mutex_);
    error_ = error;
    stage_ = Stage::Finished;
    ended_.notify_all();
    notifyLocked();
}

// Call with mutex_ held. The queued call keeps the callback from running under that lock, and
// clearing both fields makes each registration fire at most once.
void RunningStatement::notifyLocked()
{
    if (context_ && onFinished_) {
        QMetaObject::invokeMethod(context_, onFinished_, Qt::QueuedConnection);
        context_ = nullptr;
        onFinished_ = nullptr;
    }
}

bool RunningStatement::finished() const
{
    const std::lock_guard lock(mutex_);
    return stage_ == Stage::Finished;
}

bool RunningStatement::waitFor(int milliseconds)
{
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return stage_ == Stage::Finished; });
}

void RunningStatement::cancel()
{
    const std::lock_guard lock(mutex_);
    if (stage_ == Stage::Finished || cancelled_) {
        return;
    }
    cancelled_ = true;
    // A queued statement needs only the flag, which run() reads. While interrupt() runs, the held
    // lock keeps run() from finishing, so the worker cannot have moved on to another statement.
    if (stage_ == Stage::Running && session_) {
        session_->interrupt();
    }
}

std::exception_ptr RunningStatement::error() const
{
    const std::lock_guard lock(mutex_);
    return error_;
}

bool RunningStatement::cancelRequested() const
{
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

void RunningStatement::notifyWhenFinished(QObject *context, std::function<void()> onFinished)
{
    const std::lock_guard lock(mutex_);
    context_ = context;
    onFinished_ = std::move(onFinished);
    // run() has already made its one notification by now, so a late registration must post its
    // own.
    if (stage_ == Stage::Finished) {
        notifyLocked();
    }
}

void RunningStatement::stopNotifying()
{
    const std::lock_guard lock(mutex_);
    context_ = nullptr;
    onFinished_ = nullptr;
}

void setWaitHandler(WaitHandler handler)
{
    installedHandler() = std::move(handler);
}

bool statementRunning()
{
    return waitingDepth() > 0;
}

void runStatement(const std::shared_ptr<korva::db::Session> &session, const QString &what,
                  const std::function<void()> &work, std::weak_ptr<RunningStatement> *running)
{
    const QCoreApplication *app = QCoreApplication::instance();
    // This also covers calls made from the worker itself, which would wait forever for their own
    // thread if they were queued.
    if (!installedHandler() || !app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    auto statement = std::make_shared<RunningStatement>(session, what, work);
    if (running) {
        *running = statement;
    }
    // A guard object, so that the count also drops when the call's exception is rethrown below.
    struct Depth {
        Depth() { ++waitingDepth(); }
        ~Depth() { --waitingDepth(); }
    } depth;
    worker().post(statement);
    // A rowset is read in a few microseconds: looking a little while costs less than being
    // woken up by the worker.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (!statement->finished() && std::chrono::steady_clock::now() < spinUntil) {
        std::this_thread::yield();
    }
    if (!statement->waitFor(kStatementQuietMilliseconds)) {
        // A copy: a handler replaced while it waits (the module unloading) stays alive.
        const WaitHandler handler = installedHandler();
        try {
            handler(*statement);
        } catch (...) {
            // The wait is the handler's only business; the call's own outcome is what counts.
        }
        // The work may refer to this frame, so the function must not return before the call ends,
        // even if the handler threw or came back early.
        while (!statement->waitFor(1000)) {
        }
    }
    if (const std::exception_ptr error = statement->error()) {
        std::rethrow_exception(error);
    }
}

}  // namespace tk
