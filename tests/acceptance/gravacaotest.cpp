// The save of the parameter screen with other users on the same database: a row another session
// changed or deleted since the screen read it is not overwritten, a company the user may no
// longer see is not written, a save that fails at any of its statements leaves the database and
// the scheduled jobs as they were (and the screen in edit with the typing), success messages
// come only after the commit, and the material picker's bulk ticking is one transaction.
#include "telas.h"

#include <QTreeView>

using acceptance::lines;
using acceptance::Module;
using acceptance::Telas;

namespace {

const QString kAlterado = QStringLiteral(
    "O registro foi alterado por outro usuário depois de ser aberto nesta tela. Suas alterações não foram gravadas.\n\n"
    "Deseja recarregar o registro? As alterações feitas nesta tela serão perdidas.");
const QString kExcluido = QStringLiteral("O registro foi excluído por outro usuário. Suas alterações não foram gravadas.");
const QString kCriado = QStringLiteral("Serviço de monitoramento CRIADO com sucesso! (Job 200000)");

void closeError(QWidget *error)
{
    Module::click(Module::find(error, QStringLiteral("SpeedButton1")));
}

}  // namespace

class GravacaoTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Module> m;
    std::unique_ptr<Telas> t;
    // Another user at another workstation: a session of its own on the same database file.
    std::shared_ptr<korva::db::Session> outro;

    void outroExecuta(const std::string &sql) { outro->execute(sql); }

    // What a save of the parameter screen may write.
    QString dump()
    {
        return m->rows("SELECT * FROM KORVA_MAT.PARAMETRO_MATERIAIS ORDER BY ID_PARAMETRO_MATERIAIS") + "\n--\n"
            + m->rows("SELECT JOB, NEXT_DATE, INTERVAL, WHAT FROM DBA_JOBS ORDER BY JOB") + "\n--\n"
            + m->rows("SELECT * FROM KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE ORDER BY ID_PARAM_COTACAO_PARTICIPANTE") + "\n--\n"
            + m->rows("SELECT * FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS ORDER BY ID_MATERIAL_SAIDA_CODBARRAS") + "\n--\n"
            + m->rows("SELECT * FROM KORVA.CONFIG_KORVA");
    }

    int count(const std::string &sql) { return m->text("SELECT COUNT(*) " + sql).toInt(); }

    static QLineEdit *edit(QWidget *screen, const char *name)
    {
        return Module::find<QLineEdit>(screen, QLatin1String(name));
    }

    // An hour typed as a user types it into its masked edit, then Tab.
    static void typeHour(QWidget *screen, const QString &page, const char *name, const QString &digits)
    {
        QVERIFY(Telas::showPage(screen, page));
        auto *hour = edit(screen, name);
        QVERIFY(hour);
        Module::type(hour, digits);
        Module::key(hour, Qt::Key_Tab);
    }

private slots:
    void initTestCase()
    {
        m = std::make_unique<Module>();
        t = std::make_unique<Telas>(*m);
        m->load();
        QVERIFY(m->openList());
        outro = korva::db::Session::open({m->db.path(), TestDb::kUser, TestDb::kPassword});
        outro->execute(std::string("SET ROLE KORVA_USER IDENTIFIED BY ") + TestDb::kRolePassword);
    }

    void cleanupTestCase()
    {
        outro.reset();
        t.reset();
        m.reset();
    }

    void cleanup()
    {
        m->db.session().clearFaults();
        QCOMPARE(lines(m->takeSurprises()), QString());
        m->takeBoxes();
    }

    // Two users on company 2: the other one changes "Complemento Título" and commits while this
    // screen is open; this user only ticks "Isenta IPI". The save finds the row changed: nothing
    // of it is written, "Não" keeps the tick on the screen, "Sim" reads the row again (the other
    // user's text appears) and a second save keeps both changes.
    void anotherUsersChangeIsNeitherOverwrittenNorLost()
    {
        QString afterConflict;
        bool tickKept = false;
        bool stillOpen = false;
        QString reloadedText;
        bool tickAfterReload = true;
        bool closedAtLast = false;
        QStringList conflictBoxes;
        t->alter(2, [&](QWidget *screen) {
            outroExecuta("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET COMPLEMENTO_TITULO = 'Texto do outro usuário' "
                         "WHERE CODIGO_EMPRESA = 2");
            auto *isenta = Module::find<QAbstractButton>(screen, QStringLiteral("DBCheckBox2"));
            QVERIFY(isenta && !isenta->isChecked());
            Telas::toggle(isenta);
            QVERIFY(isenta->isChecked());

            m->answer(QStringLiteral("Não"));
            Module::click(Telas::button(screen, "B_Grava"));
            conflictBoxes << m->takeBoxes();
            afterConflict = t->stored(2, QStringLiteral("COMPLEMENTO_TITULO || '/' || ISENTA_IPI"));
            stillOpen = screen->isVisible();
            tickKept = isenta->isChecked();

            m->answer(QStringLiteral("Sim"));
            Module::click(Telas::button(screen, "B_Grava"));
            conflictBoxes << m->takeBoxes();
            reloadedText = edit(screen, "DBEdit1")->text();
            tickAfterReload = isenta->isChecked();

            Telas::toggle(isenta);
            Module::click(Telas::button(screen, "B_Grava"));
            closedAtLast = !screen->isVisible();
        });
        QCOMPARE(lines(conflictBoxes), lines({"Aviso: " + kAlterado, "Aviso: " + kAlterado}));
        QCOMPARE(afterConflict, QStringLiteral("Texto do outro usuário/0"));
        QVERIFY(stillOpen);
        QVERIFY(tickKept);
        QCOMPARE(reloadedText, QStringLiteral("Texto do outro usuário"));
        QVERIFY(!tickAfterReload);
        QVERIFY(closedAtLast);
        QCOMPARE(t->stored(2, QStringLiteral("COMPLEMENTO_TITULO || '/' || ISENTA_IPI")),
                 QStringLiteral("Texto do outro usuário/1"));
    }

    // A barcode type the other user changed after the list was read: choosing another type
    // here is refused as a conflict, the other user's type stays, the list shows it.
    void aBarcodeRowChangedByAnotherUserIsAConflict()
    {
        const std::string type = "SELECT TIPO_CODIGO_BARRA FROM KORVA_MAT.MATERIAL_SAIDA_CODBARRAS "
                                 "WHERE CODIGO_EMPRESA = 1 AND CODIGO_MATERIAL = 30102";
        QCOMPARE(m->text(type), QStringLiteral("1"));
        QString shown;
        t->alter(1, [&](QWidget *screen) {
            outroExecuta("UPDATE KORVA_MAT.MATERIAL_SAIDA_CODBARRAS SET TIPO_CODIGO_BARRA = 0 "
                         "WHERE CODIGO_EMPRESA = 1 AND CODIGO_MATERIAL = 30102");
            auto *grid = Module::find(screen, QStringLiteral("grdMateriaisLeituraCodBarras"));
            Module::reveal(grid);
            auto *view = grid->findChild<QTreeView *>();
            QAbstractItemModel *model = view->model();
            const int typeColumn = Module::columnTitled(model, QStringLiteral("Tipo Código Barras"));
            const QModelIndex row = Module::cellWith(model, Module::columnTitled(model, QStringLiteral("Código")),
                                                     QStringLiteral("30102"));
            QVERIFY(row.isValid());
            const QModelIndex typeCell = row.siblingAtColumn(typeColumn);
            view->scrollTo(typeCell);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(typeCell).center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(typeCell).center());
            auto *choices = view->viewport()->findChild<QComboBox *>();
            QVERIFY(choices);
            m->answer(QStringLiteral("OK"));
            (void)Module::pick(choices, QStringLiteral("Simples"));
            // The grid was read again: the row shows what the database holds.
            const QModelIndex again = Module::cellWith(view->model(), Module::columnTitled(view->model(), QStringLiteral("Código")),
                                                       QStringLiteral("30102"));
            shown = again.siblingAtColumn(typeColumn).data().toString();
        });
        QStringList boxes = m->takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QStringLiteral("alterado ou excluído por outro usuário")), qPrintable(boxes.first()));
        QCOMPARE(m->text(type), QStringLiteral("0"));
        QCOMPARE(shown, QStringLiteral("Simples"));
    }

    // The same for a deletion from the list: the row the list still shows is not deleted once
    // the company is no longer the user's.
    void aCompanyNoLongerPermittedIsNotDeleted()
    {
        const QString before = dump();
        QVERIFY(Telas::select(2));
        outroExecuta("DELETE FROM KORVA.PERMISSAO_EMPRESA_USUARIO WHERE USUARIO = 'KORVA' AND CODIGO_EMPRESA = 2");
        m->answer(QStringLiteral("Sim"));
        m->answer(QStringLiteral("OK"));
        Module::click(Telas::button(Telas::list(), "B_Exclui"));
        outroExecuta("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 2)");
        const QStringList boxes = m->takeBoxes();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.last(), QStringLiteral("Erro: Usuário sem permissão para a empresa 2. O registro não foi excluído."));
        QCOMPARE(dump(), before);
        QVERIFY(Telas::select(2));
    }

    // The user's right to the company is taken away while the screen is open: the save is
    // refused with the reason, nothing is written and the screen stays in edit.
    void aCompanyNoLongerPermittedIsNotWritten()
    {
        const QString before = dump();
        bool stillOpen = false;
        QStringList boxes;
        t->alter(2, [&](QWidget *screen) {
            outroExecuta("DELETE FROM KORVA.PERMISSAO_EMPRESA_USUARIO WHERE USUARIO = 'KORVA' AND CODIGO_EMPRESA = 2");
            Module::type(edit(screen, "DBEdit1"), QStringLiteral("Sem permissão"));
            m->answer(QStringLiteral("OK"));
            Module::click(Telas::button(screen, "B_Grava"));
            boxes = m->takeBoxes();
            stillOpen = screen->isVisible();
        });
        QCOMPARE(lines(boxes), QStringLiteral("Erro: Usuário sem permissão para a empresa 2. As alterações não foram gravadas."));
        QVERIFY(stillOpen);
        QCOMPARE(dump(), before);
        // Given back: the list shows the company again once it reads its rows (after a screen closes).
        outroExecuta("INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 2)");
        QVERIFY(!Telas::select(2));
        t->alter(1, [](QWidget *) {});
        QVERIFY(Telas::select(2));
    }

    // The other user deletes the row while this screen is open: the save says so and writes
    // nothing back; the screen stays with the typing, and once left the list no longer shows
    // the company.
    void aRowDeletedByAnotherUserIsNotWrittenBack()
    {
        bool stillOpen = false;
        QString typed;
        QStringList boxes;
        t->alter(2, [&](QWidget *screen) {
            outroExecuta("DELETE FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 2");
            Module::type(edit(screen, "DBEdit1"), QStringLiteral("Digitado"));
            m->answer(QStringLiteral("OK"));
            Module::click(Telas::button(screen, "B_Grava"));
            boxes = m->takeBoxes();
            stillOpen = screen->isVisible();
            typed = edit(screen, "DBEdit1")->text();
        });
        QCOMPARE(lines(boxes), "Aviso: " + kExcluido);
        QVERIFY(stillOpen);
        QCOMPARE(typed, QStringLiteral("Digitado"));
        QCOMPARE(count("FROM KORVA_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = 2"), 0);
        QVERIFY(!Telas::select(2));
    }

    // Company 1 moves its delivery-term hour (job 101 dropped, another created) and, with
    // monitoring on and job 200000 missing, creates the monitoring job; the row's UPDATE then
    // fails. Nothing of the jobs remains, no success is announced, and the job number on the
    // screen is 101 again, so the retry drops 101 and leaves one job for the company, and the
    // success is said once, after the commit.
    void aFailedSaveLeavesTheJobsAndAnnouncesNothing()
    {
        outroExecuta("DELETE FROM DBA_JOBS WHERE JOB = 200000");
        const QString jobsBefore = m->rows("SELECT JOB, WHAT FROM DBA_JOBS ORDER BY JOB");
        QCOMPARE(t->stored(1, QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA")), QStringLiteral("101"));
        QString jobsAfterFailure;
        QStringList boxesOfFailure;
        QString numberShown;
        QStringList boxesOfRetry;
        bool closed = false;
        t->alter(1, [&](QWidget *screen) {
            typeHour(screen, QStringLiteral("Compra/tsComprasGeral/tsFollowUp"), "edtHoraPrazo", QStringLiteral("0930"));
            m->db.session().setFault("PORTA_IMPRESSAO_ETIQUETAS = :PORTA_IMPRESSAO_ETIQUETAS", 3113,
                                     "end-of-file on communication channel");
            m->when(QStringLiteral("F_Erro"), closeError);
            Module::click(Telas::button(screen, "B_Grava"));
            boxesOfFailure = m->takeBoxes();
            jobsAfterFailure = m->rows("SELECT JOB, WHAT FROM DBA_JOBS ORDER BY JOB");
            numberShown = Module::find<QLabel>(screen, QStringLiteral("DBText59"))->text();

            m->db.session().clearFaults();
            m->answer(QStringLiteral("OK"));
            Module::click(Telas::button(screen, "B_Grava"));
            boxesOfRetry = m->takeBoxes();
            closed = !screen->isVisible();
        });
        QCOMPARE(lines(boxesOfFailure), QString());
        QCOMPARE(jobsAfterFailure, jobsBefore);
        QCOMPARE(numberShown, QStringLiteral("101"));
        QVERIFY(closed);
        QCOMPARE(lines(boxesOfRetry), "Informação: " + kCriado);
        QCOMPARE(count("FROM DBA_JOBS WHERE JOB = 101"), 0);
        QCOMPARE(count("FROM DBA_JOBS WHERE WHAT LIKE '%notificar_prazo_oc(1)%'"), 1);
        QCOMPARE(count("FROM DBA_JOBS WHERE JOB = 200000"), 1);
        QCOMPARE(t->stored(1, QStringLiteral("HR_EXECUCAO_PRAZO_ENTREGA")), QStringLiteral("09:30"));
        QCOMPARE(t->stored(1, QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA")),
                 m->text("SELECT JOB FROM DBA_JOBS WHERE WHAT LIKE '%notificar_prazo_oc(1)%'"));
    }

    // Each statement of a full save of company 1 (its delivery-term hour and its reservation
    // hour moved, the monitoring job to be created, the numeric ranges of the configuration
    // row changed) fails in turn: the database is as before,
    // the screen is still in edit with what was typed, and once the fault is gone the same
    // save goes through, leaving one job of each kind.
    void everyStatementOfASaveCanFailWithoutATrace_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::newRow("company permission") << "PERMISSAO_EMPRESA(:CODIGO_EMPRESA) PERMITIDA";
        QTest::newRow("rule: label layout active") << "FROM korva_ven.layout_exp";
        QTest::newRow("rule: entity active") << "FROM KORVA_VEN.ENTIDADE";
        QTest::newRow("delivery job: exists") << "SELECT 1 QTDE";
        QTest::newRow("delivery job: drop") << "DROP_JOB_NOTIFICACAO(%JOB%)";
        QTest::newRow("highest job number") << "SELECT max(JOB) maior_job";
        QTest::newRow("delivery job: create") << "CRIAR_JOB_NOTIFICACAO(:job ,     to_date(";
        QTest::newRow("reservation: other companies' hour") << "HORARIO_JOB";
        QTest::newRow("reservation: shared job") << "WHERE JOB =   P.NUMERO_JOB_RESERVA";
        QTest::newRow("reservation: hour to the other companies") << "SET HR_EXECUCAO_RESERVA = :HR_EXECUCAO_RESERVA";
        QTest::newRow("reservation job: drop") << "DROP_JOB_NOTIFICACAO(:numero_job)";
        QTest::newRow("reservation job: create") << "CRIAR_JOB_NOTIFICACAO(:job , :p_nextDate";
        QTest::newRow("rule after the jobs: inactivation reason") << "FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL";
        QTest::newRow("rule after the jobs: DIFAL account") << "SELECT POSSUI_CENTRO_CUSTO, CODIGO_CONTA_CONTABIL";
        QTest::newRow("monitoring job: exists") << "WHERE JOB = 200000";
        QTest::newRow("monitoring job: create") << "CRIAR_JOB_NOTIFICACAO; END";
        QTest::newRow("row update") << "PORTA_IMPRESSAO_ETIQUETAS = :PORTA_IMPRESSAO_ETIQUETAS";
        QTest::newRow("numeric ranges (configuration row)") << "UPDATE KORVA.CONFIG_KORVA";
    }
    void everyStatementOfASaveCanFailWithoutATrace()
    {
        QFETCH(QString, fragment);
        static int round = 0;
        ++round;
        // Hours of their own in every round, so each save moves both jobs.
        const QString delivery = QStringLiteral("%1:15").arg(5 + round, 2, 10, QLatin1Char('0'));
        const QString reservation = QStringLiteral("%1:45").arg(5 + round, 2, 10, QLatin1Char('0'));
        const QString text = QStringLiteral("Rodada %1").arg(round);
        const QString rangeEnd = QString::number(999900 + round);
        // Another reserving company at another hour would ask first; that question is not
        // what this test is about.
        outroExecuta("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET GERA_RESERVA_PREVENTIVA = 0 WHERE CODIGO_EMPRESA <> 1");
        outroExecuta("DELETE FROM DBA_JOBS WHERE JOB = 200000");
        fragment.replace(QStringLiteral("%JOB%"), t->stored(1, QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA")));
        const QString jobShown = t->stored(1, QStringLiteral("NUMERO_JOB_PRAZO_ENTREGA"));
        const QString before = dump();

        QString afterFailure;
        bool inEdit = false;
        QStringList typed;
        QString numberShown;
        QStringList boxesOfFailure;
        QStringList boxesOfRetry;
        bool closed = false;
        t->alter(1, [&](QWidget *screen) {
            Module::type(edit(screen, "DBEdit1"), text);
            Module::type(edit(screen, "edtServFim"), rangeEnd);
            typeHour(screen, QStringLiteral("Compra/tsComprasGeral/tsFollowUp"), "edtHoraPrazo", QString(delivery).remove(':'));
            typeHour(screen, QStringLiteral("tsRequisicoes"), "edtHoraExecucaoJobReserva", QString(reservation).remove(':'));
            m->db.session().setFault(fragment.toStdString(), 3113, "end-of-file on communication channel");
            m->when(QStringLiteral("F_Erro"), closeError);
            Module::click(Telas::button(screen, "B_Grava"));
            boxesOfFailure = m->takeBoxes();
            afterFailure = dump();
            inEdit = screen->isVisible();
            typed << edit(screen, "DBEdit1")->text() << edit(screen, "edtHoraPrazo")->text()
                  << edit(screen, "edtHoraExecucaoJobReserva")->text() << edit(screen, "edtServFim")->text();
            numberShown = Module::find<QLabel>(screen, QStringLiteral("DBText59"))->text();

            m->db.session().clearFaults();
            m->answer(QStringLiteral("OK"));
            Module::click(Telas::button(screen, "B_Grava"));
            boxesOfRetry = m->takeBoxes();
            closed = !screen->isVisible();
        });
        QCOMPARE(afterFailure, before);
        QCOMPARE(lines(boxesOfFailure), QString());
        QVERIFY(inEdit);
        QCOMPARE(typed, QStringList({text, delivery, reservation, rangeEnd}));
        QCOMPARE(numberShown, jobShown);
        QVERIFY(closed);
        QCOMPARE(lines(boxesOfRetry), "Informação: " + kCriado);
        QCOMPARE(t->stored(1, QStringLiteral("COMPLEMENTO_TITULO || ' ' || HR_EXECUCAO_PRAZO_ENTREGA")), text + " " + delivery);
        QCOMPARE(m->text("SELECT FAIXA_NUMERICA_SERVICO_FIM FROM KORVA.CONFIG_KORVA"), rangeEnd);
        QCOMPARE(count("FROM DBA_JOBS WHERE WHAT LIKE '%notificar_prazo_oc(1)%'"), 1);
        QCOMPARE(count("FROM DBA_JOBS WHERE WHAT LIKE '%GERA_REQUISICAO_RESERVADO%'"), 1);
        QCOMPARE(t->stored(1, QStringLiteral("NUMERO_JOB_RESERVA")),
                 m->text("SELECT JOB FROM DBA_JOBS WHERE WHAT LIKE '%GERA_REQUISICAO_RESERVADO%'"));
    }

    // "Inverter Seleção" over every material of the picker, failing at the one material whose
    // tick the user had taken out: the removals before it are not kept, the ticks are as they
    // were, and the same action without the fault goes through.
    void bulkTickingIsOneTransaction()
    {
        const std::string ticked = "FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1";
        int all = 0;
        int afterFailure = -1;
        int ticksAfterFailure = -1;
        int afterRetry = -1;
        int ticksAfterRetry = -1;
        t->alter(1, [&](QWidget *screen) {
            auto *plus = Module::find<QAbstractButton>(screen, QStringLiteral("btnIncluiMaterialLeituraCodBarrasObrigatorio"));
            Module::reveal(plus);
            m->when(QStringLiteral("F_PesquisaMaterialFamiliaGrupo"), [&](QWidget *picker) {
                Module::click(Module::find(picker, QStringLiteral("B_Localiza")));
                auto *view = Module::find<QTreeView>(picker, QStringLiteral("view_Materiais"));
                QAbstractItemModel *model = view->model();
                const auto tickedRows = [model] {
                    int n = 0;
                    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
                        for (int r = 0; r < model->rowCount(parent); ++r) {
                            const QModelIndex cell = model->index(r, 0, parent);
                            n += cell.data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
                            walk(cell);
                        }
                    };
                    walk({});
                    return n;
                };
                Module::click(Module::find(picker, QStringLiteral("b_SelecionarTodos")));
                all = count(ticked);
                // The user takes one late material out again (a removal of its own).
                view->expandAll();
                const QModelIndex last = Module::cellWith(model, 1, m->text("SELECT MAX(NUMERO) " + ticked));
                QVERIFY(last.isValid());
                const QModelIndex tick = last.siblingAtColumn(0);
                view->scrollTo(tick);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(tick).center());
                QCOMPARE(count(ticked), all - 1);

                m->db.session().setFault("INSERT INTO KORVA.CLAUSULA_IN", 3113, "end-of-file on communication channel");
                m->when(QStringLiteral("F_Erro"), closeError);
                Module::click(Module::find(picker, QStringLiteral("b_InverterSelecao")));
                afterFailure = count(ticked);
                ticksAfterFailure = tickedRows();

                m->db.session().clearFaults();
                Module::click(Module::find(picker, QStringLiteral("b_InverterSelecao")));
                afterRetry = count(ticked);
                ticksAfterRetry = tickedRows();
                Module::press(picker, Qt::Key_Escape);
            });
            Module::click(plus);
        });
        QVERIFY(all > 100);
        QCOMPARE(afterFailure, all - 1);
        QCOMPARE(ticksAfterFailure, all - 1);
        QCOMPARE(afterRetry, 1);
        QCOMPARE(ticksAfterRetry, 1);
    }
};

ACCEPTANCE_MAIN(GravacaoTest)

#include "gravacaotest.moc"
