// Message boxes of the detail screen as they reach a real X server's screen. The built plug-in
// is loaded with dlopen as korva-host loads it, the detail screen is opened from the list
// screen's "Altera" and a box is raised from it; from inside the box's own modal loop, once the
// box is exposed, the screen's pixels under it are read back from the root window (what a user
// sees, not QWidget::grab, which renders offscreen and cannot tell a box that never reached the
// screen). Skipped without an X server.
#include "testdb.h"

#include <plugin/pluginexports.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <dlfcn.h>

#include <functional>
#include <memory>

using korva::db::Value;

namespace {

QWidget *visibleWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

bool isUp(QWidget *window)
{
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// Runs `action` on the next modal window `wanted` accepts, from inside that window's modal loop.
// Armed before the call that opens the window; gives up after a bounded number of loop turns.
void onModal(QObject *context, std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> action,
             int turnsLeft = 1000)
{
    QTimer::singleShot(0, context, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && wanted(modal)) {
            action(modal);
        } else if (turnsLeft > 0) {
            onModal(context, wanted, action, turnsLeft - 1);
        }
    });
}

bool isMessageBox(QWidget *w)
{
    return qobject_cast<QMessageBox *>(w) != nullptr;
}

// Discards: "Não" to the closing question, OK to a notice.
void answer(QMessageBox *box)
{
    QAbstractButton *button = box->button(QMessageBox::No);
    if (!button) {
        button = box->button(QMessageBox::Ok);
    }
    if (button) {
        button->click();
    } else {
        box->reject();
    }
}

// What the box showed: its caption, the screen's pixels under it and its own rendering.
struct Seen {
    QString failure;
    QString caption;
    QString text;
    QImage onScreen;
    QImage rendered;
    QRgb windowColour = 0;
};

double share(const QImage &image, const std::function<bool(int x, int y, QRgb)> &counts)
{
    qint64 n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += counts(x, y, image.pixel(x, y)) ? 1 : 0;
        }
    }
    return image.isNull() ? 0.0 : double(n) / (qint64(image.width()) * image.height());
}

}  // namespace

class XPaintTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDb> db;
    void *library = nullptr;
    LibExitFunction libExit = nullptr;

    // From inside the box's loop: waits for the box to be exposed, reads the screen under it
    // and answers it.
    static void look(QMessageBox *box, Seen &seen)
    {
        seen.caption = box->windowTitle();
        seen.text = box->text();
        if (!QTest::qWaitFor([box] { return isUp(box); })) {
            seen.failure = QStringLiteral("the box was never exposed");
            box->reject();
            return;
        }
        const QPoint origin = box->mapToGlobal(QPoint(0, 0));
        seen.onScreen = box->screen()
                            ->grabWindow(0, origin.x(), origin.y(), box->width(), box->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
        seen.rendered = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        seen.windowColour = box->palette().color(QPalette::Window).rgb();
        answer(box);
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server (DISPLAY) and the xcb platform");
        }
        db = std::make_unique<TestDb>(true);
        library = dlopen(KORVA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        auto dbSync = reinterpret_cast<DBSyncFunction>(dlsym(library, "DBSync"));
        auto openScreen = reinterpret_cast<ExFParametrosMateriaisFunction>(dlsym(library, "ex_F_Parametros_Materiais"));
        libExit = reinterpret_cast<LibExitFunction>(dlsym(library, "LibExit"));
        QVERIFY(dbSync && openScreen && libExit);

        int order = 1;
        for (const auto &[name, value] : {std::pair{"DEFAULT COMPANY", "1"}, std::pair{"LANGUAGE", "1"}}) {
            db->exec("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :C, :O)",
                     {{"N", Value::text(std::string("*BDE*") + name)},
                      {"C", Value::text(value)},
                      {"O", Value::integer(order++)}});
        }
        dbSync(0, db->handle(), 0);
        openScreen(0, 0);
        QWidget *list = visibleWindow(QStringLiteral("F_Parametros_Materiais"));
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowExposed(list));
    }

    void cleanupTestCase()
    {
        if (QWidget *list = visibleWindow(QStringLiteral("F_Parametros_Materiais"))) {
            list->close();
        }
        if (library) {
            libExit();
            dlclose(library);
        }
    }

    void boxRaisedFromTheDetailScreenReachesTheScreen_data()
    {
        QTest::addColumn<QString>("field");     // edit typed into first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("trigger");   // key "Escape" or "Tab", or a button's name
        QTest::addColumn<QString>("caption");
        QTest::newRow("closing question (Esc)") << "DBEdit1" << "xpaint" << "Escape" << "Confirmação";
        QTest::newRow("lookup code refused on leaving the field")
            << "edtMotivoInativarInclusao" << "99999" << "Tab" << "Aviso";
        QTest::newRow("save refused (Grava)") << "edtMotivoInativarInclusao" << "99999" << "B_Grava" << "Aviso";
    }
    void boxRaisedFromTheDetailScreenReachesTheScreen()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, trigger);
        QFETCH(QString, caption);

        QWidget *list = visibleWindow(QStringLiteral("F_Parametros_Materiais"));
        QVERIFY(list);
        auto *altera = list->findChild<QAbstractButton *>(QStringLiteral("B_Altera"));
        QVERIFY(altera);

        QObject context;
        Seen seen;
        bool detailSeen = false;
        onModal(
            &context, [](QWidget *w) { return w->objectName() == QLatin1String("F_Parametros_Materiais_Detalhe"); },
            [&](QWidget *detail) {
                detailSeen = true;
                if (!QTest::qWaitFor([detail] { return isUp(detail) && detail->isActiveWindow(); })) {
                    seen.failure = QStringLiteral("the detail screen was never exposed and active");
                } else if (auto *edit = detail->findChild<QLineEdit *>(field); !edit) {
                    seen.failure = QStringLiteral("no edit ") + field;
                } else {
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClicks(edit, typed);
                    onModal(&context, isMessageBox, [&](QWidget *box) { look(static_cast<QMessageBox *>(box), seen); });
                    if (trigger == QLatin1String("Escape")) {
                        QTest::keyClick(edit, Qt::Key_Escape);
                    } else if (trigger == QLatin1String("Tab")) {
                        QTest::keyClick(edit, Qt::Key_Tab);
                    } else if (auto *button = detail->findChild<QAbstractButton *>(trigger)) {
                        button->click();
                    }
                }
                // A refusal keeps the screen open: it is closed without saving.
                if (detail->isVisible()) {
                    onModal(&context, isMessageBox, [](QWidget *box) { answer(static_cast<QMessageBox *>(box)); });
                    detail->close();
                }
                if (detail->isVisible()) {
                    detail->hide();
                }
            });
        altera->click();

        QVERIFY2(detailSeen, "the detail screen did not open");
        QVERIFY2(seen.failure.isEmpty(), qPrintable(seen.failure));
        QCOMPARE(seen.caption, caption);
        QVERIFY(!seen.onScreen.isNull());
        QCOMPARE(seen.onScreen.size(), seen.rendered.size());

        const QRgb background = seen.windowColour;
        const double black = share(seen.onScreen, [](int, int, QRgb p) { return qGray(p) == 0; });
        const double onBackground = share(seen.onScreen, [background](int, int, QRgb p) { return p == background; });
        const QImage &rendered = seen.rendered;
        const double asRendered =
            share(seen.onScreen, [&rendered](int x, int y, QRgb p) { return p == rendered.pixel(x, y); });
        QString figures = QStringLiteral("box \"%1\": black %2, window colour %3, as rendered %4")
                              .arg(seen.text)
                              .arg(black)
                              .arg(onBackground)
                              .arg(asRendered);
        if (asRendered < 0.95) {
            // What the screen showed beside what the box draws, to look at.
            const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
            const QString screenFile = QDir::temp().filePath(QStringLiteral("xpaint-%1-screen.png").arg(name));
            const QString renderedFile = QDir::temp().filePath(QStringLiteral("xpaint-%1-rendered.png").arg(name));
            seen.onScreen.save(screenFile);
            seen.rendered.save(renderedFile);
            figures += QStringLiteral("; pictures: %1, %2").arg(screenFile, renderedFile);
        }
        QVERIFY2(black < 1.0, qPrintable(figures));
        // The box's background is most of it; on the screen it is the palette's window colour.
        QVERIFY2(onBackground > 0.5, qPrintable(figures));
        // And the screen shows what the box draws, not only a background.
        QVERIFY2(asRendered >= 0.95, qPrintable(figures));
    }
};

int main(int argc, char **argv)
{
    // Without an X server to reach the test starts offscreen and skips.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    }
    QApplication app(argc, argv);
    XPaintTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "xpainttest.moc"
