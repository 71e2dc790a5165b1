#include "toolkit/ui/uiwait.h"

#include "toolkit/ui/uibusycursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// The runner's wait handler: it runs past the runner's quiet moment, on the main thread.
// How long a statement inside a loop runs before the loop's window follows it: a loop's statements
// are mostly quick, and each should not pay for an event loop.
constexpr int kLoopStatementQuietMilliseconds = 50;

void waitVisibly(RunningStatement &statement)
{
    BusyCursor busy;
    // Inside a client loop that shows its window already: that window waits for the statement,
    // so the user sees one window, and its Cancelar stops both.
    if (QPointer<WaitWindow> outer = WaitWindow::loopWindow()) {
        if (statement.waitFor(kLoopStatementQuietMilliseconds)) {
            return;
        }
        outer->followStatement(&statement);
        QEventLoop loop;
        statement.notifyWhenFinished(&loop, [&loop] { loop.quit(); });
        loop.exec();
        statement.stopNotifying();
        if (outer) {
            outer->followStatement(nullptr);
        }
        return;
    }
    // Until the window comes the application handles no event: whatever the user does waits,
    // and nothing can start another statement.
    if (statement.waitFor(kWaitWindowAfterMilliseconds - kStatementQuietMilliseconds)) {
        return;
    }
    // The arrow with the hourglass: the window's button can be clicked.
    QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    QWidget *over = QApplication::activeModalWidget();
    if (!over) {
        over = QApplication::activeWindow();
    }
    QPointer<WaitWindow> window = new WaitWindow(statement, over);
    QEventLoop loop;
    statement.notifyWhenFinished(&loop, [&loop] { loop.quit(); });
    window->show();
    loop.exec();
    statement.stopNotifying();
    delete window.data();
}

} // namespace

WaitWindow::WaitWindow(RunningStatement &statement, QWidget *parent)
    : WaitWindow(statement.what(), [&statement] { statement.cancel(); }, parent)
{
}

WaitWindow::WaitWindow(const QString &what, std::function<void()> onCancel, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("F_Aguarde"));
    setWindowTitle(QStringLiteral("Aguarde"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *title = new QLabel(QStringLiteral("Aguarde…"), this);
    title->setObjectName(QStringLiteral("lbAguarde"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_what = new QLabel(what + QStringLiteral("…"), this);
    m_what->setObjectName(QStringLiteral("lbOperacao"));
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("lbProgresso"));
    m_progress->hide();
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("B_Cancelar"));
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_what);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    setMinimumWidth(280);
}

void WaitWindow::setProgress(qint64 done, qint64 total)
{
    m_progress->setText(total < 0 ? QLocale().toString(done)
                                  : QStringLiteral("%1 de %2").arg(QLocale().toString(done), QLocale().toString(total)));
    m_progress->show();
}

void WaitWindow::followStatement(RunningStatement *statement)
{
    m_statement = statement;
    // Cancelled already: the loop stops at its next row, and this statement need not finish.
    if (m_statement && !m_cancel->isEnabled()) {
        m_statement->cancel();
    }
}

namespace {

QPointer<WaitWindow> &currentLoopWindow()
{
    static QPointer<WaitWindow> window;
    return window;
}

}  // namespace

WaitWindow *WaitWindow::loopWindow()
{
    WaitWindow *window = currentLoopWindow();
    return window && window->isVisible() ? window : nullptr;
}

void WaitWindow::setLoopWindow(WaitWindow *window)
{
    currentLoopWindow() = window;
}

void WaitWindow::cancel()
{
    if (!m_cancel->isEnabled()) {
        return;
    }
    if (m_onCancel) {
        m_onCancel();
    }
    if (m_statement) {
        m_statement->cancel();
    }
    m_cancel->setEnabled(false);
    m_what->setText(QStringLiteral("Cancelando…"));
}

void WaitWindow::reject()
{
    cancel();
}

void WaitWindow::closeEvent(QCloseEvent *event)
{
    // The window goes with the statement, not before it.
    event->ignore();
    cancel();
}

namespace {

int &delayOverride()
{
    static int delay = -1;
    return delay;
}

}  // namespace

int waitWindowDelay()
{
    if (delayOverride() >= 0) {
        return delayOverride();
    }
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("KORVA_AGUARDE_MS", &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : kWaitWindowAfterMilliseconds;
}

void setWaitWindowDelay(int milliseconds)
{
    delayOverride() = milliseconds;
}

void installWaitWindow()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        setWaitHandler(waitVisibly);
    }
}

} // namespace tk
