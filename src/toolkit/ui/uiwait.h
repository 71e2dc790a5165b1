#pragma once

#include "toolkit/db/statementrunner.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace tk {

// What the user sees while a statement of the dataset layer runs: the busy cursor once it has
// run for a moment, and past half a second the modal window "F_Aguarde" with "Aguarde…", what is
// being waited for and "Cancelar". Cancelar, Esc and the window's close box ask the engine to
// stop the statement; the window goes when the statement has ended, however it ended.
// A long loop of the client (uiprogress.h) shows the same window with "n de N" under its words.
class WaitWindow : public QDialog
{
    Q_OBJECT

public:
    explicit WaitWindow(RunningStatement &statement, QWidget *parent = nullptr);
    // `cancel` runs once, on the first Cancelar, Esc or close box.
    WaitWindow(const QString &what, std::function<void()> onCancel, QWidget *parent = nullptr);

    void reject() override;  // Esc: cancels, the window stays until the work has ended
    void setProgress(qint64 done, qint64 total);
    // A loop's window while one of its statements runs: a cancel stops that statement too, so
    // the loop ends without waiting for it (and the statement shows no window of its own).
    void followStatement(RunningStatement *statement);
    // The window of the client loop under way, if it is showing; null otherwise.
    static WaitWindow *loopWindow();
    static void setLoopWindow(WaitWindow *window);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cancel();

    std::function<void()> m_onCancel;
    RunningStatement *m_statement = nullptr;
    QLabel *m_what = nullptr;
    QLabel *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The busy cursor starts after the runner's quiet moment; the window this long after the start.
constexpr int kWaitWindowAfterMilliseconds = 500;

// When a loop's window comes: kWaitWindowAfterMilliseconds, or what setWaitWindowDelay() or the
// environment variable KORVA_AGUARDE_MS (the acceptance tests, whose loops run faster than a
// user's) say. A statement's window keeps its own delay: it measures the engine, not a loop.
int waitWindowDelay();
void setWaitWindowDelay(int milliseconds);  // negative: back to the default

// Makes the statement runner show the wait; every screen's construction calls it, so a Qt
// application with widgets has it before any dataset reads. Does nothing without a QApplication.
void installWaitWindow();

} // namespace tk
