// korva-host: a stand-in for the host ERP that loads the supplies-parameters plug-in.
//
//   korva-host --db PATH|URI [--language N] [--company N] [--modal|--modeless] [--screenshot FILE]
//
// Opens (creating it with the demo data when missing) the embedded database, or connects to the
// PostgreSQL server a postgresql:// URI names (set up beforehand by korva-sql), writes the
// session rows, loads libparametros_materiais.so from its own folder, calls DBSync and offers
// the module's screen from its menu. --modal/--modeless open the screen at once; --screenshot
// saves the first window the module shows and exits.
#include "hostdatabase.h"
#include "hostplugin.h"
#include "hostwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <exception>

namespace {

// Waits, on the event loop, for the module to show a window (its screen, or a message box in
// its place), saves a picture of it and closes it.
class ScreenshotTaker : public QObject {
public:
    ScreenshotTaker(QWidget *hostWindow, QString file) : hostWindow_(hostWindow), file_(std::move(file))
    {
        timer_.setInterval(100);
        connect(&timer_, &QTimer::timeout, this, &ScreenshotTaker::poll);
    }

    void start() { timer_.start(); }
    bool saved() const { return saved_; }
    bool finished() const { return finished_; }

private:
    static constexpr int kMaxTicks = 300;

    QWidget *moduleWindow() const
    {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            return modal;
        }
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            const Qt::WindowType type = window->windowType();
            if (window != hostWindow_ && window->isVisible() && type != Qt::Popup && type != Qt::ToolTip) {
                return window;
            }
        }
        return nullptr;
    }

    void poll()
    {
        ++ticks_;
        QWidget *window = moduleWindow();
        if (!window) {
            seen_ = nullptr;
            if (ticks_ >= kMaxTicks) {
                std::fputs("korva-host: the module showed no window\n", stderr);
                finish();
            }
            return;
        }
        // One more turn of the loop after it appeared, so that it is laid out and painted.
        if (seen_ != window) {
            seen_ = window;
            return;
        }
        saved_ = window->grab().save(file_);
        if (!saved_) {
            std::fprintf(stderr, "korva-host: cannot write %s\n", qPrintable(file_));
        }
        if (auto *dialog = qobject_cast<QDialog *>(window)) {
            dialog->reject();
        } else {
            window->close();
        }
        finish();
    }

    void finish()
    {
        timer_.stop();
        finished_ = true;
        QCoreApplication::exit(saved_ ? 0 : 1);
    }

    QWidget *hostWindow_;
    QString file_;
    QTimer timer_;
    QPointer<QWidget> seen_;
    int ticks_ = 0;
    bool saved_ = false;
    bool finished_ = false;
};

int positiveOption(const QCommandLineParser &parser, const QString &name, int fallback, bool *ok)
{
    if (!parser.isSet(name)) {
        return fallback;
    }
    const int value = parser.value(name).toInt(ok);
    *ok = *ok && value > 0;
    return value;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host stand-in that loads the supplies-parameters module."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("Embedded database file (created with the demo data when missing), or the "
                                                     "postgresql:// URI of a server database set up by korva-sql --init-demo."),
                      QStringLiteral("PATH|URI")});
    parser.addOption({QStringLiteral("language"), QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("company"), QStringLiteral("Current company."), QStringLiteral("N"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("modal"), QStringLiteral("Open the screen modally at start.")});
    parser.addOption({QStringLiteral("modeless"), QStringLiteral("Open the screen without waiting at start.")});
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Save the first window the module shows to FILE and exit."), QStringLiteral("FILE")});
    parser.process(app);

    bool languageOk = true;
    bool companyOk = true;
    const int language = positiveOption(parser, QStringLiteral("language"), 1, &languageOk);
    const int company = positiveOption(parser, QStringLiteral("company"), 1, &companyOk);
    const bool modal = parser.isSet(QStringLiteral("modal"));
    const bool modeless = parser.isSet(QStringLiteral("modeless"));
    if (!parser.isSet(QStringLiteral("db")) || !languageOk || !companyOk || (modal && modeless)) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    const QString databasePath = parser.value(QStringLiteral("db"));
    const QString screenshot = parser.value(QStringLiteral("screenshot"));

    std::shared_ptr<korva::db::Session> session;
    host::PluginLibrary plugin;
    try {
        session = host::openDatabase(databasePath);
        host::setCompany(*session, company);
        plugin.load(host::PluginLibrary::defaultPath());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "korva-host: %s\n", e.what());
        return 1;
    }

    int status = 0;
    {
        host::HostWindow window(session, databasePath, plugin, language, company);
        window.synchronise();
        window.show();

        ScreenshotTaker taker(&window, screenshot);
        const bool openAtStart = modal || modeless || !screenshot.isEmpty();
        if (openAtStart) {
            QTimer::singleShot(0, &window, [&] {
                if (!screenshot.isEmpty()) {
                    taker.start();
                }
                window.openScreen(!modeless);
            });
        }
        status = app.exec();
    }
    plugin.unload();
    session->close();
    return status;
}
