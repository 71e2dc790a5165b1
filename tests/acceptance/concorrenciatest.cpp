// Two users on one database, through the built plug-in: a list left open and partly read
// blocks nobody, and a save that meets another user's lock waits visibly, then says the record
// is locked, in the user's words, and keeps what was typed.
#include "telas.h"

#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QSignalSpy>

using acceptance::Module;
using acceptance::Telas;

namespace {

// Companies beyond the demo's, so that the list has more rows than one read brings.
constexpr int kFirstExtra = 101;
constexpr int kExtras = 200;

}  // namespace

class ConcorrenciaTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Module> m;
    std::unique_ptr<Telas> t;

    std::shared_ptr<korva::db::Session> otherUser()
    {
        auto other = korva::db::Session::open({m->db.path(), TestDb::kUser, TestDb::kPassword});
        // Whatever this session meets, it does not wait for it.
        other->setLockTimeout(0);
        return other;
    }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        t = std::make_unique<Telas>(*m);
        m->db.session().begin();
        for (int company = kFirstExtra; company < kFirstExtra + kExtras; ++company) {
            const std::vector<std::pair<std::string, korva::db::Value>> binds{{"C", korva::db::Value::integer(company)}};
            m->db.exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:C, 'EMPRESA ' || :C)", binds);
            m->db.exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (ID_PARAMETRO_MATERIAIS, CODIGO_EMPRESA) "
                       "VALUES (900000 + :C, :C)",
                       binds);
            m->db.exec("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', :C)", binds);
        }
        m->db.session().commit();
        m->load();
        QVERIFY(m->openList());
    }

    void cleanupTestCase()
    {
        t.reset();
        m.reset();
    }

    void cleanup()
    {
        m->db.session().setLockTimeout(5000);
        QCOMPARE(m->takeSurprises(), QStringList());
        m->takeBoxes();
    }

    void anIdleListHoldsNoReadAndOthersWriteAtOnce()
    {
        QAbstractItemModel *rows = Telas::grid()->model();
        const int total = m->text("SELECT COUNT(*) FROM KORVA_MAT.PARAMETRO_MATERIAIS "
                                  "WHERE KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1")
                              .toInt();
        QVERIFY2(rows->rowCount() < total, "the list read every row: nothing would hold a read");

        // The list is left alone until its connection lets go of the read.
        QObject *database = qApp->findChild<QObject *>(QStringLiteral("Database1"));
        QVERIFY(database);
        const QMetaObject *meta = database->metaObject();
        QSignalSpy released(database, meta->method(meta->indexOfSignal("idleReadsReleased()")));
        QVERIFY(released.wait(10000));

        const int last = kFirstExtra + kExtras - 1;
        auto other = otherUser();
        other->begin();
        other->execute("UPDATE KORVA_FIS.EMPRESA SET RAZAO_SOCIAL = 'MUDOU ENQUANTO A LISTA ESPERAVA' WHERE CODIGO_EMPRESA = "
                       + std::to_string(last));
        other->commit();

        // Reading on, the list goes past the rows it had and shows the row as stored now.
        Module::focus(Telas::grid());
        Module::key(Telas::grid(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(rows->rowCount(), total);
        const QModelIndex changed = Module::cellWith(rows, 0, QString::number(last));
        QVERIFY(changed.isValid());
        QStringList shown;
        for (int c = 0; c < rows->columnCount(); ++c) {
            shown << rows->index(changed.row(), c).data().toString();
        }
        QVERIFY2(shown.contains(QStringLiteral("MUDOU ENQUANTO A LISTA ESPERAVA")), qPrintable(shown.join(" | ")));
        Module::key(Telas::grid(), Qt::Key_Home, Qt::ControlModifier);
    }

    void aSaveMeetingALockSaysSoAndKeepsTheTyping()
    {
        auto other = otherUser();
        other->begin();
        other->execute("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET COMPLEMENTO_TITULO = 'OUTRO' WHERE CODIGO_EMPRESA = 1");
        // Long enough for the wait to show itself; short for the test.
        m->db.session().setLockTimeout(1500);

        QString shown;
        QString kept;
        bool waitShown = false;
        t->alter(1, [&](QWidget *detail) {
            auto *prefix = Module::find<QLineEdit>(detail, QStringLiteral("DBEdit1"));  // Complemento Título
            QVERIFY(prefix);
            Module::type(prefix, QStringLiteral("ESPERA-1"));
            m->when(QStringLiteral("F_Aguarde"), [&](QWidget *) { waitShown = true; });
            m->when(QStringLiteral("F_Erro"), [&](QWidget *error) {
                shown = Module::find<QPlainTextEdit>(error, QStringLiteral("Memo1"))->toPlainText();
                Module::click(Module::find(error, QStringLiteral("SpeedButton1")));
            });
            Module::click(Module::find(detail, QStringLiteral("B_Grava")));
            QVERIFY(detail->isVisible());
            kept = prefix->text();

            // Once the other user is done, the same typing is saved.
            other->rollback();
            m->answer(QStringLiteral("OK"), true);
            Module::click(Module::find(detail, QStringLiteral("B_Grava")));
            m->settleOptional();
        });
        QVERIFY(waitShown);
        QCOMPARE(shown, m->text("SELECT MENSAGEM FROM KORVA.MENSAGEM_ERRO WHERE CODIGO = 'ORA-00054'"));
        QVERIFY(shown.startsWith(QStringLiteral("Registro bloqueado por outro usuário")));
        QCOMPARE(kept, QStringLiteral("ESPERA-1"));
        QCOMPARE(t->stored(1, QStringLiteral("COMPLEMENTO_TITULO")), QStringLiteral("ESPERA-1"));
    }
};

ACCEPTANCE_MAIN(ConcorrenciaTest)
#include "concorrenciatest.moc"
