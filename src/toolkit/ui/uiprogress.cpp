#include "toolkit/ui/uiprogress.h"

#include "toolkit/db/exceptions.h"
#include "toolkit/ui/uibusycursor.h"
#include "toolkit/ui/uiwait.h"

#include <QApplication>

namespace tk {

namespace {

// The counter is redrawn this often: often enough to be seen moving, rarely enough that painting
// costs nothing next to the work.
constexpr qint64 kRedrawMilliseconds = 50;

} // namespace

Progress::Progress(QString what, qint64 total)
    : m_what(std::move(what))
    , m_total(total)
    , m_delay(waitWindowDelay())
{
    m_started.start();
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_busy = std::make_unique<BusyCursor>();
    }
}

Progress::~Progress()
{
    finish();
}

void Progress::step(qint64 done)
{
    if (!m_busy) {
        return;
    }
    if (!m_window && !m_cancelled && m_started.elapsed() >= m_delay) {
        // The arrow with the hourglass: the window's button can be clicked.
        QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
        QWidget *over = QApplication::activeModalWidget();
        if (!over) {
            over = QApplication::activeWindow();
        }
        m_window = new WaitWindow(m_what, [this] { m_cancelled = true; }, over);
        m_window->setProgress(done, m_total);
        m_shownAt = m_started.elapsed();
        m_window->show();
        WaitWindow::setLoopWindow(m_window);
    }
    if (m_window) {
        const qint64 now = m_started.elapsed();
        if (now - m_shownAt >= kRedrawMilliseconds) {
            m_window->setProgress(done, m_total);
            m_shownAt = now;
        }
        // Every row while the window is up, so that Cancelar stops the loop where it is.
        QCoreApplication::processEvents();
    }
    if (m_cancelled) {
        finish();
        throw Abort();
    }
}

void Progress::finish()
{
    if (!m_window) {
        return;
    }
    if (WaitWindow::loopWindow() == m_window) {
        WaitWindow::setLoopWindow(nullptr);
    }
    delete m_window.data();
    m_window = nullptr;
    // What is left of the action (an undo) cannot be cancelled: the plain hourglass again.
    QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

} // namespace tk
