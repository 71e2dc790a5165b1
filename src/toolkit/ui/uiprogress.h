#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

namespace tk {

class BusyCursor;
class WaitWindow;

// A loop of the client over many rows (many statements, or much work of its own) as the user
// sees it: the busy cursor from the start and, once it has run for waitWindowDelay(), the wait
// window "F_Aguarde" with what is being done, "n de N" and Cancelar. The loop calls step() once
// a row; after Cancelar (or Esc) step() throws tk::Abort, so the caller undoes what it did on
// its way out as for any failure and the action ends without a message.
class Progress
{
public:
    Progress(QString what, qint64 total);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // `done` rows of `total` are finished. Throws tk::Abort once the user has cancelled.
    void step(qint64 done);
    // The work that is left cannot be cancelled any more (an undo under way): the window goes.
    void finish();
    bool cancelled() const { return m_cancelled; }

private:
    QString m_what;
    qint64 m_total = 0;
    int m_delay = 0;
    bool m_cancelled = false;
    QElapsedTimer m_started;
    qint64 m_shownAt = -1;  // when the counter last changed on screen
    std::unique_ptr<BusyCursor> m_busy;
    QPointer<WaitWindow> m_window;
};

} // namespace tk
