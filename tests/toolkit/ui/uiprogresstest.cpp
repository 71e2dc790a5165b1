// The progress of long client loops: the wait window "F_Aguarde" counting "n de N" once the loop
// has run for the window's delay, and a cancel from it ending the loop where it is. A listing
// report is such a loop: a cancelled one writes no file.
#include "toolkit/db/exceptions.h"
#include "toolkit/report/report.h"
#include "toolkit/ui/uiprogress.h"
#include "toolkit/ui/uiwait.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

QWidget *waitWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("F_Aguarde") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// Watches between the loop's rows, as the loop lets events through: records the counter the
// window showed last and, with `how` ("Cancelar" or "Esc"), cancels at the `after`th look.
class Watcher : public QObject
{
public:
    Watcher(QString how, int after)
        : m_how(std::move(how))
        , m_after(after)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(0);
    }

    QString counter;  // the last "n de N" seen
    std::function<void()> onCancel;

private:
    void look()
    {
        QWidget *window = waitWindow();
        if (!window) {
            return;
        }
        counter = window->findChild<QLabel *>(QStringLiteral("lbProgresso"))->text();
        if (m_how.isEmpty() || ++m_looks != m_after) {
            return;
        }
        if (onCancel) {
            onCancel();
        }
        if (m_how == QLatin1String("Esc")) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
        }
    }

    QString m_how;
    int m_after = 0;
    int m_looks = 0;
    QTimer m_timer;
};

}  // namespace

class ProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { tk::setWaitWindowDelay(0); }
    void cleanup() { tk::setWaitWindowDelay(-1); }

    // A loop of 2,000 rows: left to run, or cancelled at about half by the button or Esc. The
    // loop goes no further than the row where the cancel came, and the window goes with it.
    void loopCountsAndStopsWhereCancelled_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("left to run") << QString();
        QTest::newRow("Cancelar") << QStringLiteral("Cancelar");
        QTest::newRow("Esc") << QStringLiteral("Esc");
    }

    void loopCountsAndStopsWhereCancelled()
    {
        QFETCH(QString, how);
        constexpr int total = 2000;
        Watcher watcher(how, total / 2);
        int rows = 0;
        int rowsAtCancel = -1;
        watcher.onCancel = [&] { rowsAtCancel = rows; };
        bool aborted = false;
        try {
            tk::Progress progress(QStringLiteral("Somando"), total);
            for (int i = 0; i < total; ++i) {
                progress.step(i);
                ++rows;
            }
        } catch (const tk::Abort &) {
            aborted = true;
        }
        QVERIFY(!waitWindow());
        QVERIFY2(watcher.counter.endsWith(QStringLiteral(" de ") + QLocale().toString(total)), qPrintable(watcher.counter));
        if (how.isEmpty()) {
            QVERIFY(!aborted);
            QCOMPARE(rows, total);
        } else {
            QVERIFY(aborted);
            QVERIFY2(rowsAtCancel >= total / 2 - 1 && rowsAtCancel < total, qPrintable(QString::number(rowsAtCancel)));
            // No row begun after the cancel came.
            QCOMPARE(rows, rowsAtCancel);
        }
    }

    // A loop that ends before the delay shows nothing and handles no event on the way.
    void quickLoopShowsNoWindow()
    {
        tk::setWaitWindowDelay(60000);
        bool eventHandled = false;
        // A timer of this function's own: one left pending past its end would write to
        // `eventHandled` after it is gone, in the next test's loop.
        QTimer pending;
        pending.setSingleShot(true);
        connect(&pending, &QTimer::timeout, this, [&] { eventHandled = true; });
        pending.start(0);
        tk::Progress progress(QStringLiteral("Somando"), 500);
        for (int i = 0; i < 500; ++i) {
            progress.step(i);
            QVERIFY(!waitWindow());
        }
        QVERIFY(!eventHandled);
    }

    // A listing over many rows cancelled while it is laid out leaves no PDF behind; let run, the
    // same listing writes its file.
    void cancelledListingWritesNoFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("written");
        QTest::newRow("left to run") << QString() << true;
        QTest::newRow("Cancelar") << QStringLiteral("Cancelar") << false;
    }

    void cancelledListingWritesNoFile()
    {
        QFETCH(QString, how);
        QFETCH(bool, written);
        tk::report::Report report;
        tk::report::Band &detail = report.addBand(tk::report::BandKind::Detail, "DetailBand1", 6);
        detail.addDataText("QRDBText1", "NOME", QRectF(0, 0, 80, 5));
        tk::report::ListPipeline rows;
        for (int i = 0; i < 3000; ++i) {
            rows.append({{QStringLiteral("NOME"), QStringLiteral("Material %1").arg(i)}});
        }
        report.setPipeline(&rows);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("listagem.pdf"));
        Watcher watcher(how, 1500);
        bool aborted = false;
        try {
            report.exportPdf(file);
        } catch (const tk::Abort &) {
            aborted = true;
        }
        QVERIFY2(watcher.counter.endsWith(QStringLiteral(" de ") + QLocale().toString(3000)), qPrintable(watcher.counter));
        QCOMPARE(aborted, !written);
        QCOMPARE(QFileInfo(file).size() > 0, written);
        QVERIFY(!waitWindow());
    }
};

QTEST_MAIN(ProgressTest)

#include "uiprogresstest.moc"
