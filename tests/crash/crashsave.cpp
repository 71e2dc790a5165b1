// A host that saves company 1's parameters over and over, for the crash-safety script: it logs in
// as korva-host does (settings, role, session rows), loads the built plug-in with the host's own
// loader and, in the detail screen, writes generation g into three columns at once (the text
// "Complemento Título" = "G<g>", "Isenta IPI" = g % 2 and the consumption start day = 1 + g % 28),
// then Grava. "SAVED <g>" is printed once the screen closed after the save. Killed at any moment,
// the stored row must hold one whole generation.
//
// Usage: crashsave DATABASE FIRST_GENERATION
#include "telas.h"

#include <hostdatabase.h>
#include <hostplugin.h>

#include <QCheckBox>
#include <QPushButton>
#include <QMessageBox>

#include <cstdio>

using acceptance::Module;
using acceptance::Telas;

namespace {

// Any message box is reported and answered with its default button, so that the loop never
// stops in front of one.
class Boxes : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                std::fprintf(stderr, "box: %s\n", qPrintable(box->text()));
                QPointer<QMessageBox> guard(box);
                QTimer::singleShot(0, box, [guard] {
                    if (guard) {
                        QAbstractButton *b = guard->defaultButton() ? static_cast<QAbstractButton *>(guard->defaultButton())
                                                                    : guard->buttons().value(0);
                        if (b) {
                            b->click();
                        }
                    }
                });
            }
        }
        return false;
    }
};

bool saveGeneration(QWidget *screen, int g)
{
    if (!Telas::showPage(screen, QStringLiteral("tsGeral"))) {
        return false;
    }
    auto *text = Module::find(screen, QStringLiteral("DBEdit1"));
    auto *check = Module::find<QAbstractButton>(screen, QStringLiteral("DBCheckBox2"));
    auto *date = Module::find(screen, QStringLiteral("dtePeriodoConsumoInicial"));
    if (!text || !check || !date) {
        return false;
    }
    Module::type(text, QStringLiteral("G%1").arg(g));
    if (check->isChecked() != (g % 2 == 1)) {
        Telas::toggle(check);
    }
    Module::type(date, QStringLiteral("%1/01/2024").arg(1 + g % 28, 2, 10, QLatin1Char('0')));
    Module::click(Module::find(screen, QStringLiteral("B_Grava")));
    return !screen->isVisible();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: crashsave DATABASE FIRST_GENERATION\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    int g = QString::fromLocal8Bit(argv[2]).toInt();
    Boxes boxes;
    app.installEventFilter(&boxes);
    try {
        auto session = host::openDatabase(path);
        host::setCompany(*session, 1);
        host::writeSessionRows(*session, path, 1, 1);
        host::PluginLibrary plugin;
        plugin.load(QStringLiteral(KORVA_PLUGIN_PATH));
        plugin.dbSync(session->handle());
        plugin.openScreen(false);
        QWidget *list = Module::window(acceptance::kLista);
        if (!list) {
            std::fprintf(stderr, "the list did not open\n");
            return 1;
        }
        Module::settle(list);
        for (;; ++g) {
            if (!Telas::select(1)) {
                std::fprintf(stderr, "company 1 is not in the list\n");
                return 1;
            }
            bool saved = false;
            QTimer::singleShot(0, [g, &saved] {
                QWidget *screen = nullptr;
                (void)QTest::qWaitFor([&screen] { return (screen = Module::window(acceptance::kDetalhe)) != nullptr; }, 5000);
                if (screen) {
                    Module::settle(screen);
                    saved = saveGeneration(screen, g);
                    if (screen->isVisible()) {
                        screen->close();
                    }
                }
            });
            Module::click(Telas::button(list, "B_Altera"));
            if (!saved) {
                std::fprintf(stderr, "generation %d was not saved\n", g);
                return 1;
            }
            std::printf("SAVED %d\n", g);
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
