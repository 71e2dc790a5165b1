// The hour fields of the detail screen ("__:__" masks) through the built plug-in: an hour that is
// no time of day ("99:99" would schedule the job days later) is refused with the field's own
// message on leaving the field and again at the save, and nothing reaches the database; the last
// minute of the day is stored.
#include "telas.h"

#include <QLineEdit>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

const QString kHoraInvalida = QStringLiteral("não é uma hora válida!");

struct Campo {
    QString page;
    QString edit;
    QString stored;  // the column as "hh:mi"
};

Campo campo(const QString &nome)
{
    if (nome == QLatin1String("edtHoraPrazo")) {
        return {QStringLiteral("Compra/tsComprasGeral/tsFollowUp"), nome, QStringLiteral("HR_EXECUCAO_PRAZO_ENTREGA")};
    }
    // Kept as a fraction of a day.
    return {QStringLiteral("tsRequisicoes"), nome,
            QStringLiteral("TO_CHAR(TRUNC(ROUND(HR_EXECUCAO_RESERVA * 1440) / 60), 'FM00') || ':' || "
                           "TO_CHAR(MOD(ROUND(HR_EXECUCAO_RESERVA * 1440), 60), 'FM00')")};
}

int refusals(const QStringList &boxes)
{
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                          [](const QString &b) { return b.endsWith(kHoraInvalida); }));
}

}  // namespace

class HorasTest : public acceptance::TelaTest {
    Q_OBJECT

private slots:
    void anHourOutsideTheDayIsRefused_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("digits");
        for (const char *edit : {"edtHoraPrazo", "edtHoraExecucaoJobReserva"}) {
            for (const char *digits : {"9999", "2400", "2360"}) {
                QTest::addRow("%s %s", edit, digits) << QString::fromLatin1(edit) << QString::fromLatin1(digits);
            }
        }
    }

    // Refused on leaving the field (the focus comes back to it), refused again at the save with
    // the cursor still in it; the user then gives up and the stored hour is as it was.
    void anHourOutsideTheDayIsRefused()
    {
        QFETCH(QString, edit);
        QFETCH(QString, digits);
        const Campo c = campo(edit);
        const QString before = t->stored(1, c.stored);
        QVERIFY(!before.isEmpty());
        int onLeaving = 0;
        int onSaving = 0;
        bool focusBack = false;
        bool open = false;
        QString during;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, c.page));
            auto *hour = Module::find<QLineEdit>(screen, edit);
            QVERIFY(hour);
            Module::type(hour, digits);
            m->answer(QStringLiteral("OK"));
            Module::key(hour, Qt::Key_Tab);
            onLeaving = refusals(m->takeBoxes());
            Module::settle(screen);
            focusBack = QTest::qWaitFor([hour] { return QApplication::focusWidget() == hour; }, 2000);
            m->answer(QStringLiteral("OK"));
            Module::click(Telas::button(screen, "B_Grava"));
            onSaving = refusals(m->takeBoxes());
            open = screen->isVisible();
            during = t->stored(1, c.stored);
            Module::type(hour, QString());
            m->answer(QStringLiteral("Não"), true);
            Module::click(Telas::button(screen, "B_Sair"));
            m->settleOptional();
        });
        QCOMPARE(onLeaving, 1);
        QVERIFY(focusBack);
        QCOMPARE(onSaving, 1);
        QVERIFY(open);
        QCOMPARE(during, before);
        QCOMPARE(t->stored(1, c.stored), before);
    }

    void theLastMinuteOfTheDayIsStored_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("edtHoraPrazo") << "edtHoraPrazo";
        QTest::newRow("edtHoraExecucaoJobReserva") << "edtHoraExecucaoJobReserva";
    }

    void theLastMinuteOfTheDayIsStored()
    {
        QFETCH(QString, edit);
        const Campo c = campo(edit);
        bool closed = false;
        t->alter(1, [&](QWidget *screen) {
            QVERIFY(Telas::showPage(screen, c.page));
            auto *hour = Module::find<QLineEdit>(screen, edit);
            QVERIFY(hour);
            Module::type(hour, QStringLiteral("2359"));
            Module::key(hour, Qt::Key_Tab);
            // Moving the reservation job's hour asks first.
            m->answer(QStringLiteral("Sim"), true);
            Module::click(Telas::button(screen, "B_Grava"));
            m->settleOptional();
            closed = !screen->isVisible();
        });
        QCOMPARE(refusals(m->takeBoxes()), 0);
        QVERIFY(closed);
        QCOMPARE(t->stored(1, c.stored), QStringLiteral("23:59"));
    }
};

ACCEPTANCE_MAIN(HorasTest)
#include "horastest.moc"
