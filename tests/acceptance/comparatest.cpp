// "Comparar" through the built plug-in: the current row against a company chosen among the other
// rows lists exactly the columns in which the two stored rows differ (the expected set read here
// from the rows themselves, column by column), each by its tab and caption with both values as
// the detail screen shows them; the listing of the comparison is saved as a PDF.
#include "telas.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <map>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

class ComparaTest : public acceptance::TelaTest {
    Q_OBJECT

    // The company's stored row, column -> value as text ("<null>" for null).
    std::map<QString, QString> row(int company)
    {
        std::map<QString, QString> out;
        auto st = m->db.session().prepare("SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E");
        st->bind("E", korva::db::Value::integer(company));
        st->execute();
        if (st->fetch()) {
            for (int i = 0; i < int(st->columns().size()); ++i) {
                const korva::db::Value v = st->value(i);
                out[QString::fromStdString(st->columns()[std::size_t(i)].name).toUpper()] =
                    v.isNull() ? QStringLiteral("<null>") : QString::fromStdString(v.toText());
            }
        }
        return out;
    }

    // What the comparison screen shows, one line per row: "COLUMN | tab | caption | A | B".
    static QStringList shown(QTableWidget *grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells{grid->item(r, 0)->data(Qt::UserRole).toString()};
            for (int c = 0; c < grid->columnCount(); ++c) {
                cells << grid->item(r, c)->text();
            }
            out << cells.join(QStringLiteral(" | "));
        }
        return out;
    }

private slots:
    void listsExactlyTheDifferingColumnsAndSavesThemAsPdf()
    {
        // Besides what the demo rows hold apart: a flag, a radio group and a text with a quote.
        m->db.exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET ISENTA_IPI = 1, FATO_GERADOR_VENCIMENTO_DIFAL = 'P', "
                   "COMPLEMENTO_TITULO = 'Ref. d''Ávila' WHERE CODIGO_EMPRESA = 2");
        const auto a = row(1);
        const auto b = row(2);
        QVERIFY(!a.empty() && a.size() == b.size());
        QStringList expected;
        for (const auto &[column, value] : a) {
            if (column != QLatin1String("ID_PARAMETRO_MATERIAIS") && column != QLatin1String("CODIGO_EMPRESA")
                && b.at(column) != value) {
                expected << column;
            }
        }
        expected.sort();
        QVERIFY(expected.contains(QStringLiteral("ISENTA_IPI")));

        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("comparacao.pdf"));
        QStringList choices;
        QStringList rows;
        QStringList titles;
        QString summary;
        m->when(QStringLiteral("F_Escolhe_Empresa_Comparacao"), [&](QWidget *w) {
            auto *list = Module::find<QListWidget>(w, QStringLiteral("lstEmpresas"));
            QVERIFY(list);
            for (int i = 0; i < list->count(); ++i) {
                choices << list->item(i)->text();
            }
            const QList<QListWidgetItem *> two = list->findItems(QStringLiteral("(02) "), Qt::MatchStartsWith);
            QCOMPARE(two.size(), 1);
            list->scrollToItem(two.first());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(two.first()).center());
            Module::click(Telas::button(w, "B_OK"));
        });
        m->when(QStringLiteral("F_Compara_Parametros"), [&](QWidget *w) {
            auto *grid = Module::find<QTableWidget>(w, QStringLiteral("grdDiferencas"));
            QVERIFY(grid);
            rows = shown(grid);
            for (int c = 0; c < grid->columnCount(); ++c) {
                titles << grid->horizontalHeaderItem(c)->text();
            }
            summary = Module::find<QLabel>(w, QStringLiteral("lblEmpresas"))->text();
            m->when(QStringLiteral("QPrintPreviewDialog"), [&](QWidget *preview) {
                auto *save = preview->findChild<QToolButton *>(QStringLiteral("B_SalvarPdf"));
                QVERIFY(save);
                m->when(QStringLiteral("QFileDialog"), [&](QWidget *dialog) {
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    Module::focus(name);
                    name->setText(pdf);
                    Module::key(name, Qt::Key_Return);
                });
                Module::click(save);
                static_cast<QDialog *>(preview)->reject();
            });
            Module::click(Telas::button(w, "B_Imprime"));
            Module::click(Telas::button(w, "B_Sair"));
        });
        QVERIFY(Telas::select(1));
        Module::click(Telas::button(Telas::list(), "B_Compara"));
        QCOMPARE(lines(m->takeSurprises()), QString());
        QCOMPARE(lines(m->takeBoxes()), QString());

        // The other rows of the list, the current one left out.
        QCOMPARE(choices.size(), Telas::grid()->model()->rowCount() - 1);
        QVERIFY(!choices.filter(QStringLiteral("(01) ")).size());

        QStringList columns;
        for (const QString &r : rows) {
            columns << r.section(QStringLiteral(" | "), 0, 0);
        }
        columns.sort();
        QCOMPARE(lines(columns), lines(expected));
        QCOMPARE(titles.mid(0, 2), (QStringList{QStringLiteral("Aba"), QStringLiteral("Configuração")}));
        QVERIFY2(titles.value(2).startsWith(QStringLiteral("(01) ")) && titles.value(3).startsWith(QStringLiteral("(02) ")),
                 qPrintable(titles.join(QLatin1Char(','))));
        QVERIFY2(summary.contains(QString::number(expected.size())), qPrintable(summary));
        // Shown as the screen shows them: a check box's Sim/Não, a radio group's item, text as typed.
        for (const QString &line : {QStringLiteral("ISENTA_IPI | Geral | Isenta IPI | Não | Sim"),
                                    QStringLiteral("FATO_GERADOR_VENCIMENTO_DIFAL | DIFAL | Fato Gerador Vencimento | "
                                                   "Competência | Data Pagamento"),
                                    QStringLiteral("COMPLEMENTO_TITULO | Geral | Complemento Título | Ref. Compra de Materiais | "
                                                   "Ref. d'Ávila")}) {
            QVERIFY2(rows.contains(line), qPrintable(line + QStringLiteral("\n--- shown:\n") + lines(rows)));
        }

        // The PDF holds the comparison: its title and a differing setting with both values.
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (!pdftotext.isEmpty()) {
            QProcess text;
            text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(30000));
            const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
            QVERIFY2(printed.contains(QStringLiteral("Comparação de Parâmetros entre Empresas")), qPrintable(printed));
            QVERIFY2(printed.contains(QStringLiteral("Fato Gerador Vencimento")), qPrintable(printed));
            QVERIFY2(printed.contains(QStringLiteral("Data Pagamento")), qPrintable(printed));
        }
    }
};

ACCEPTANCE_MAIN(ComparaTest)
#include "comparatest.moc"
