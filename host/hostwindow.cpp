/*
 * Builds the host's main window and passes the chosen language and company on to the module.
 * Picking either in a menu stores its number and runs synchronise(), which writes the choices to
 * the database, calls DBSync with the session's handle and refreshes the status line. The
 * constructor only displays the initial choices, so its caller runs synchronise() to hand them
 * over.
 */
#include "hostwindow.h"

#include "hostdatabase.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include <exception>

namespace host {

namespace {

struct LanguageChoice {
    int number;
    const char *caption;
};

// The numbers run from 1 without gaps, in array order, because updateStatus() uses number - 1 as
// the index: language 2 reads kLanguages[1], "Español".
constexpr LanguageChoice kLanguages[] = {{1, "Português"}, {2, "Español"}, {3, "English"}};

}  // namespace

HostWindow::HostWindow(std::shared_ptr<korva::db::Session> session, QString databasePath, PluginLibrary &plugin,
                       int language, int company)
    : session_(std::move(session)), databasePath_(std::move(databasePath)), plugin_(plugin), language_(language),
      company_(company)
{
    setObjectName(QStringLiteral("F_Host"));
    setWindowTitle(QStringLiteral("Korva ERP"));
    resize(640, 360);
    status_ = new QLabel(this);
    statusBar()->addWidget(status_);
    auto *hint = new QLabel(QStringLiteral("Módulo Suprimentos: menu Módulo"), this);
    hint->setAlignment(Qt::AlignCenter);
    setCentralWidget(hint);
    buildMenus();
    updateStatus();
}

void HostWindow::buildMenus()
{
    QMenu *module = menuBar()->addMenu(QStringLiteral("&Módulo"));
    QAction *modal = module->addAction(QStringLiteral("Parâmetros do Módulo Suprimentos (&modal)"));
    connect(modal, &QAction::triggered, this, [this] { openScreen(true); });
    QAction *modeless = module->addAction(QStringLiteral("Parâmetros do Módulo Suprimentos (&não modal)"));
    connect(modeless, &QAction::triggered, this, [this] { openScreen(false); });
    module->addSeparator();
    QAction *quit = module->addAction(QStringLiteral("&Sair"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *languages = menuBar()->addMenu(QStringLiteral("&Idioma"));
    auto *languageGroup = new QActionGroup(this);
    for (const LanguageChoice &choice : kLanguages) {
        QAction *action = languages->addAction(QString::fromUtf8(choice.caption));
        action->setCheckable(true);
        action->setChecked(choice.number == language_);
        languageGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, number = choice.number] {
            language_ = number;
            synchronise();
        });
    }

    QMenu *companyMenu = menuBar()->addMenu(QStringLiteral("&Empresa"));
    auto *companyGroup = new QActionGroup(this);
    // The list is read once, while the window is built. A company_ that is not in it leaves every
    // entry unchecked.
    for (const auto &[code, name] : companies(*session_)) {
        QAction *action = companyMenu->addAction(QStringLiteral("%1 - %2").arg(code).arg(name));
        action->setCheckable(true);
        action->setChecked(code == company_);
        companyGroup->addAction(action);
        // The code is copied into the lambda, which runs long after the loop variable is gone.
        connect(action, &QAction::triggered, this, [this, code = code] {
            company_ = code;
            synchronise();
        });
    }
}

void HostWindow::updateStatus()
{
    // The clamp only protects the array index: a language_ of 7 is shown as "English" but is still
    // written to the session rows as 7.
    status_->setText(QStringLiteral("Banco: %1   Empresa: %2   Idioma: %3")
                         .arg(QString::fromStdString(korva::db::shownConnection(databasePath_.toStdString())))
                         .arg(company_)
                         .arg(QString::fromUtf8(kLanguages[std::clamp(language_, 1, 3) - 1].caption)));
}

void HostWindow::synchronise()
{
    // The rows have to be in place before DBSync is called. When writing fails, the module is not
    // called and the status line keeps its former text.
    try {
        setCompany(*session_, company_);
        writeSessionRows(*session_, databasePath_, language_, company_);
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
        return;
    }
    plugin_.dbSync(session_->handle());
    updateStatus();
}

void HostWindow::openScreen(bool modal)
{
    plugin_.openScreen(modal);
}

}  // namespace host
