// The change history through the built plug-in: a save of the detail screen and an UPDATE made
// with korva-sql both leave one history row per changed column (only those the user changed),
// with the user and the values as the screen shows them. That the module's role cannot write the
// history is the engine's, tested in tests/engine/tst_history.cpp: the host's session here is
// the administrator's.
#include "telas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

class HistoricoTest : public acceptance::TelaTest {
    Q_OBJECT

    // The company's history rows as stored: "COLUNA: anterior -> novo (USUARIO)", oldest first.
    QStringList stored(int company)
    {
        QStringList out;
        auto st = m->db.session().prepare("SELECT COLUNA, NVL(VALOR_ANTERIOR, '-'), NVL(VALOR_NOVO, '-'), USUARIO FROM "
                                          "KORVA_MAT.HIST_PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E ORDER BY ROWID");
        st->bind("E", korva::db::Value::integer(company));
        st->execute();
        while (st->fetch()) {
            out << QStringLiteral("%1: %2 -> %3 (%4)")
                       .arg(QString::fromStdString(st->value(0).toText()), QString::fromStdString(st->value(1).toText()),
                            QString::fromStdString(st->value(2).toText()), QString::fromStdString(st->value(3).toText()));
        }
        return out;
    }

private slots:
    void aSaveAndAKorvaSqlUpdateAreBothRecorded()
    {
        m->db.exec("DELETE FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS");
        t->alter(1, [&](QWidget *screen) {
            Telas::showPage(screen, QStringLiteral("tsGeral"));
            auto *isenta = Module::find<QCheckBox>(screen, QStringLiteral("DBCheckBox2"));
            auto *complemento = Module::find<QLineEdit>(screen, QStringLiteral("DBEdit1"));
            QVERIFY(isenta && complemento && !isenta->isChecked());
            Telas::toggle(isenta);
            Module::focus(complemento);
            complemento->selectAll();
            Module::keys(complemento, QStringLiteral("Ref. Histórico"));
            Module::click(Telas::button(screen, "B_Grava"));
            QVERIFY(!screen->isVisible());
        });
        // Exactly what the user changed, nothing the save wrote unchanged.
        QStringList rows = stored(1);
        rows.sort();
        QCOMPARE(lines(rows), lines({"COMPLEMENTO_TITULO: Ref. Compra de Materiais -> Ref. Histórico (KORVA)",
                                          "ISENTA_IPI: 0 -> 1 (KORVA)"}));

        // Another program: korva-sql.
        QProcess sql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVA_CONFIG"), m->db.qpath() + QStringLiteral(".ini"));
        env.insert(QStringLiteral("KORVA_PASSWORD"), QString::fromLatin1(TestDb::kPassword));
        sql.setProcessEnvironment(env);
        sql.start(QStringLiteral(KORVA_SQL_BIN),
                  {QStringLiteral("--db"), m->db.qpath(), QStringLiteral("--user"), QString::fromLatin1(TestDb::kUser), QStringLiteral("-c"),
                   QStringLiteral("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET ESTOQUE_SEGURANCA = 1500.5 WHERE CODIGO_EMPRESA = 1")});
        QVERIFY(sql.waitForFinished(60000));
        QVERIFY2(sql.exitCode() == 0, sql.readAllStandardError().constData());
        QCOMPARE(stored(1).value(2), QStringLiteral("ESTOQUE_SEGURANCA: 1,50 -> 1.500,50 (KORVA)"));
    }
};

ACCEPTANCE_MAIN(HistoricoTest)
#include "historicotest.moc"
