#pragma once

#include "toolkit/db/statementrunner.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace tk {

// What the user sees while a statement of the dataset layer runs: the busy cursor once it has
// run for a moment, and past half a second the modal window "F_Aguarde" with "Aguarde…", what is
// being waited for and "Cancelar". Cancelar, Esc and the window's close box ask the engine to
// stop the statement; the window goes when the statement has ended, however it ended.
class WaitWindow : public QDialog
{
    Q_OBJECT

public:
    explicit WaitWindow(RunningStatement &statement, QWidget *parent = nullptr);

    void reject() override;  // Esc: cancels, the window stays until the statement has ended

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cancel();

    RunningStatement &m_statement;
    QLabel *m_what = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The busy cursor starts after the runner's quiet moment; the window this long after the start.
constexpr int kWaitWindowAfterMilliseconds = 500;

// Makes the statement runner show the wait; every screen's construction calls it, so a Qt
// application with widgets has it before any dataset reads. Does nothing without a QApplication.
void installWaitWindow();

} // namespace tk
