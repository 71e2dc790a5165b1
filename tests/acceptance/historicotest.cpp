// The change history through the built plug-in: a save of the detail screen and an UPDATE made
// with korva-sql both leave one history row per changed column (only those the user changed),
// with the user and the values as the screen shows them. That the module's role cannot write the
// history is the engine's, tested in tests/engine/tst_history.cpp: the host's session here is
// the administrator's. The detail screen's "Histórico" window shows one company's rows, newest
// first, each column by its caption and tab.
#include "telas.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>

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

    // "Histórico" on the detail screen: the company's changes only, newest first, each column by
    // its caption and tab and its values as the screen shows them (a check box's Sim/Não, a
    // radio group's item); a column the screen has no control for by its own name, under "—". A
    // click on a title sorts by that column, as on every list screen.
    void theHistoryScreenShowsTheCompanysChangesByCaptionNewestFirst()
    {
        // Rows as the recording leaves them (flags as 0/1, a radio group's value), written here so
        // that their moments are the test's: the screen shows what is recorded, whatever recorded it.
        m->db.exec("DELETE FROM KORVA_MAT.HIST_PARAMETRO_MATERIAIS");
        const char *changes[][4] = {
            {"ISENTA_IPI", "0", "1", "08:00"},
            {"FATO_GERADOR_VENCIMENTO_DIFAL", "C", "P", "09:00"},
            {"SEQUENCIA_EXPORTACAO_COMPRA", "41", "42", "10:00"},
        };
        for (int company : {1, 2}) {
            for (const auto &[column, before, after, when] : changes) {
                m->db.exec("INSERT INTO KORVA_MAT.HIST_PARAMETRO_MATERIAIS (CODIGO_EMPRESA, COLUNA, VALOR_ANTERIOR, "
                           "VALOR_NOVO, USUARIO, DATA_HORA) VALUES (:E, :C, :A, :N, :U, TO_DATE(:D, 'DD/MM/YYYY HH24:MI'))",
                           {{"E", korva::db::Value::integer(company)},
                            {"C", korva::db::Value::text(column)},
                            {"A", korva::db::Value::text(before)},
                            {"N", korva::db::Value::text(after)},
                            {"U", korva::db::Value::text(company == 1 ? "KORVA" : "OUTRO")},
                            {"D", korva::db::Value::text(std::string(company == 1 ? "01" : "02") + "/03/2026 " + when)}});
            }
        }

        QStringList rows;
        QStringList titles;
        QStringList byCaption;
        bool shown = false;
        const auto read = [](QAbstractItemView *grid) {
            QStringList out;
            QAbstractItemModel *model = grid->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < model->columnCount(); ++c) {
                    cells << model->index(r, c).data().toString();
                }
                out << cells.join(QStringLiteral(" | "));
            }
            return out;
        };
        t->alter(1, [&](QWidget *screen) {
            m->when(QStringLiteral("F_Historico_Parametros"), [&](QWidget *w) {
                shown = QTest::qWaitForWindowExposed(w);
                auto *grid = Module::find<QTableView>(w, QStringLiteral("DBGrid1"));
                QVERIFY(grid);
                for (int c = 0; c < grid->model()->columnCount(); ++c) {
                    titles << grid->model()->headerData(c, Qt::Horizontal).toString();
                }
                rows = read(grid);
                QHeaderView *header = grid->horizontalHeader();
                const int caption = titles.indexOf(QStringLiteral("Configuração"));
                QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(header->sectionViewportPosition(caption) + header->sectionSize(caption) / 2,
                                         header->height() / 2));
                for (const QString &row : read(grid)) {
                    byCaption << row.section(QStringLiteral(" | "), 2, 2);
                }
                Module::click(Telas::button(w, "B_Sair"));
            });
            Module::click(Telas::button(screen, "B_Historico"));
            QVERIFY(screen->isVisible());
        });
        QVERIFY(shown);
        QCOMPARE(titles, (QStringList{QStringLiteral("Data/Hora"), QStringLiteral("Aba"), QStringLiteral("Configuração"),
                                      QStringLiteral("Valor Anterior"), QStringLiteral("Valor Novo"), QStringLiteral("Usuário")}));
        QCOMPARE(lines(rows),
                 lines({QStringLiteral("01/03/2026 10:00:00 | — | SEQUENCIA_EXPORTACAO_COMPRA | 41 | 42 | KORVA"),
                        QStringLiteral("01/03/2026 09:00:00 | DIFAL | Fato Gerador Vencimento | Competência | Data Pagamento | KORVA"),
                        QStringLiteral("01/03/2026 08:00:00 | Geral | Isenta IPI | Não | Sim | KORVA")}));
        QStringList sorted = byCaption;
        sorted.sort();
        QCOMPARE(byCaption, sorted);
        QCOMPARE(byCaption.size(), 3);
    }
};

ACCEPTANCE_MAIN(HistoricoTest)
#include "historicotest.moc"
