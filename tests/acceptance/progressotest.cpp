// Long loops of the client through the built plug-in: "Selecionar Todos", "Desmarcar Todos" and
// "Inverter Seleção" of the material picker over a family of a few thousand materials show the
// wait window "F_Aguarde" counting "n de N"; Cancelar or Esc there leaves the key list and the
// ticks as they were, and a loop let run writes every row.
//
// The loops here run faster than a user's catalogue; KORVA_AGUARDE_MS brings their window at the
// first row instead of after half a second.
#include "acceptance.h"
#include "telas.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTreeView>

using acceptance::Module;

namespace {

constexpr int kFamilia = 9901;
constexpr int kMateriais = 3000;
const std::string kMarcados = "SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1";

int marcadosNaGrade(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    int n = 0;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex cell = model->index(r, 0, parent);
        n += model->hasChildren(cell) ? marcadosNaGrade(model, cell)
                                      : (cell.data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0);
    }
    return n;
}

// "1.234 de 3.000" as its two numbers, whatever the locale groups them with.
std::pair<int, int> contagem(QWidget *window)
{
    auto *label = Module::find<QLabel>(window, QStringLiteral("lbProgresso"));
    const QStringList parts = label ? label->text().split(QStringLiteral(" de ")) : QStringList();
    if (parts.size() != 2) {
        return {-1, -1};
    }
    const auto numero = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\D"))).toInt(); };
    return {numero(parts[0]), numero(parts[1])};
}

}  // namespace

class ProgressoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Module> m;

    int marcados() { return m->text(kMarcados).toInt(); }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        m->load();
        acceptance::addFamily(*m, kFamilia, kMateriais, [](int i) { return 990000 + i; });
        QVERIFY(m->openList());
    }

    void cleanupTestCase()
    {
        qunsetenv("KORVA_AGUARDE_MS");
        m.reset();
    }

    // In one picker, each action in turn: how it ends ("Cancelar" at about half the rows, "Esc"
    // there, or left to run) and how many rows are ticked afterwards, in the key list and on screen.
    void bulkTickingShowsProgressAndCancelsCleanly()
    {
        struct Passo {
            const char *botao;
            QString fim;
            int depois;
        };
        const QList<Passo> passos = {
            {"b_SelecionarTodos", QStringLiteral("Cancelar"), 0},
            {"b_SelecionarTodos", QString(), kMateriais},
            {"b_InverterSelecao", QStringLiteral("Esc"), kMateriais},
            {"b_DesmarcarTodos", QString(), 0},
        };
        QStringList visto;
        QStringList esperado;
        qputenv("KORVA_AGUARDE_MS", "0");
        acceptance::Telas telas(*m);
        telas.alter(1, [&](QWidget *detail) {
            auto *mais = Module::find<QAbstractButton>(detail, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
            Module::reveal(mais);
            m->when(QStringLiteral("F_PesquisaMaterialFamiliaGrupo"), [&](QWidget *picker) {
                auto *familia = Module::find(picker, QStringLiteral("Edit2"));
                Module::type(familia, QString::number(kFamilia));
                Module::key(familia, Qt::Key_Tab);
                Module::click(Module::find(picker, QStringLiteral("B_Localiza")));
                auto *view = Module::find<QTreeView>(picker, QStringLiteral("view_Materiais"));
                for (const Passo &passo : passos) {
                    int gravadosAoCancelar = -1;
                    int totalNaJanela = -1;
                    m->when(QStringLiteral("F_Aguarde"), [&](QWidget *aguarde) {
                        totalNaJanela = contagem(aguarde).second;
                        if (passo.fim.isEmpty()) {
                            return;
                        }
                        // Looked at between rows, as the loop lets the window's events through:
                        // the cancel comes at about half of them.
                        auto *olho = new QTimer(aguarde);
                        auto olhadas = std::make_shared<int>(0);
                        QObject::connect(olho, &QTimer::timeout, aguarde, [&, aguarde, olho, olhadas] {
                            if (++*olhadas < kMateriais / 2) {
                                return;
                            }
                            olho->stop();
                            // Same session: what the action has written so far, not yet committed.
                            gravadosAoCancelar = marcados();
                            if (passo.fim == QLatin1String("Esc")) {
                                Module::press(aguarde, Qt::Key_Escape);
                            } else {
                                Module::click(Module::find(aguarde, QStringLiteral("B_Cancelar")));
                            }
                        });
                        olho->start(0);
                    });
                    Module::click(Module::find(picker, QLatin1String(passo.botao)));
                    const QString nome = QLatin1String(passo.botao) + QLatin1Char(' ') + passo.fim;
                    visto << nome + QStringLiteral(": %1 gravados, %2 na grade, janela %3")
                                        .arg(marcados())
                                        .arg(marcadosNaGrade(view->model()))
                                        .arg(Module::exists(QStringLiteral("F_Aguarde")) ? QStringLiteral("aberta")
                                                                                        : QStringLiteral("fechada"));
                    esperado << nome + QStringLiteral(": %1 gravados, %1 na grade, janela fechada").arg(passo.depois);
                    QCOMPARE(totalNaJanela, kMateriais);
                    if (!passo.fim.isEmpty()) {
                        // Stopped half-way, with the rows before it written and then undone.
                        QVERIFY2(gravadosAoCancelar != passo.depois && gravadosAoCancelar > 0
                                     && gravadosAoCancelar < kMateriais,
                                 qPrintable(nome + QStringLiteral(": ") + QString::number(gravadosAoCancelar)));
                    }
                }
                Module::press(picker, Qt::Key_Escape);
            });
            Module::click(mais);
        });
        qunsetenv("KORVA_AGUARDE_MS");
        QCOMPARE(acceptance::lines(visto), acceptance::lines(esperado));
        QCOMPARE(m->takeSurprises().join(QStringLiteral("; ")), QString());
        QStringList boxes = m->takeBoxes();
        boxes.removeIf([](const QString &box) { return box.contains(QLatin1String("Dados alterados")); });
        QCOMPARE(boxes.join(QStringLiteral("; ")), QString());
    }
};

ACCEPTANCE_MAIN(ProgressoTest)

#include "progressotest.moc"
