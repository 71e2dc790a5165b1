/*
 * Drives the list screen: it builds the parameter query and grid, hands new, alter and delete to
 * the detail screen, and reads the rows again after new and alter. The query's events carry the
 * save: the row is validated and two job steps run before the post, while a template's lists and
 * the monitoring job follow it. Two private members hold state across one save, the earlier job
 * columns and the messages to show. IniciaGravacao clears them at the start, then ConfirmaGravacao
 * follows a commit or DesfazGravacao a rollback.
 */
#include "parametros_lista.h"

#include "compara_parametros.h"
#include "copia_parametros.h"
#include "parametros_detalhe.h"
#include "parametros_jobs.h"
#include "parametros_registro.h"
#include "parametros_sql.h"
#include "parametros_traducoes.h"
#include "parametros_validacao.h"

#include <data/dataroutines.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QVBoxLayout>

#include <utility>

TF_Parametros_Materiais *F_Parametros_Materiais = nullptr;

TF_Parametros_Materiais::TF_Parametros_Materiais(QWidget *parent)
    : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_Parametros_Materiais"));
    setWindowTitle(QStringLiteral("Parâmetros do Módulo Suprimentos"));
    // Wide enough for every command of the toolbar, Sair included, without its overflow menu.
    resize(720, 420);

    Upd_Parametros = new tk::UpdateSql(this);
    Upd_Parametros->setObjectName(QStringLiteral("Upd_Parametros"));
    Q_Parametros = new tk::Query(this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    parametros::configuraParametros(*Q_Parametros, *Upd_Parametros);
    DS_Parametros = new tk::DataSource(this);
    DS_Parametros->setObjectName(QStringLiteral("DS_Parametros"));
    DS_Parametros->setDataSet(Q_Parametros);

    Q_ValidaJob = new tk::Query(this);
    Q_ValidaJob->setObjectName(QStringLiteral("Q_ValidaJob"));
    Q_AtualizaParametrosReserva = new tk::Query(this);
    Q_AtualizaParametrosReserva->setObjectName(QStringLiteral("Q_AtualizaParametrosReserva"));
    parametros::configuraQueriesJob(*Q_ValidaJob, *Q_AtualizaParametrosReserva);

    // Hooked up before the query is opened, since the display formats are applied from afterOpen
    // and a new row gets its key from afterInsert.
    Q_Parametros->afterOpen = [this](tk::Query &) { Q_ParametrosAfterOpen(); };
    Q_Parametros->afterInsert = [this](tk::Query &) { Q_ParametrosAfterInsert(); };
    Q_Parametros->beforePost = [this](tk::Query &) { Q_ParametrosBeforePost(); };
    Q_Parametros->afterPost = [this](tk::Query &) { Q_ParametrosAfterPost(); };

    DBGrid1 = new tk::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Parametros);
    DBGrid1->setReadOnly(true);
    tk::GridColumn empresa;
    empresa.fieldName = QStringLiteral("CODIGO_EMPRESA");
    empresa.title = QStringLiteral("Empresa");
    empresa.titleAlignment = Qt::AlignCenter;
    tk::GridColumn razao;
    razao.fieldName = QStringLiteral("RAZAO_SOCIAL");
    razao.title = QStringLiteral("Razão Social");
    razao.titleAlignment = Qt::AlignCenter;
    razao.width = 520;
    DBGrid1->setColumns({empresa, razao});
    clientLayout()->addWidget(DBGrid1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, tk::guarded([this] { DBGrid1DblClick(); }));
    connect(DBGrid1, &tk::DBGrid::titleClicked, this,
            tk::guarded([this](int column) { OnCliqueTitulo(DBGrid1, column); }));

    B_Print->setEnabled(true);
    ToolButton5->setVisible(false);
    ToolButton6->setVisible(false);
    parametros::MontaComandosTransferencia(*this);
    parametros::MontaComandoComparar(*this);

    (new TsiLang(this, parametros::TraducoesLista()))->setObjectName(QStringLiteral("siLang_F_Parametros_Materiais"));
}

TF_Parametros_Materiais::~TF_Parametros_Materiais()
{
    // A newer list may already have taken over the global pointer. Only the instance it still
    // points to resets it, so closing an old screen does not disconnect the new one.
    if (F_Parametros_Materiais == this) {
        F_Parametros_Materiais = nullptr;
    }
}

void TF_Parametros_Materiais::FormCreate()
{
    TF_EntryGrid2::FormCreate();
    F_Parametros_Materiais = this;
    MainTable = Q_Parametros;
    F_Parametros_Materiais_Detalhe = new TF_Parametros_Materiais_Detalhe(this);
    F_Parametros_Materiais_Detalhe->initialize();
}

void TF_Parametros_Materiais::FormDestroy()
{
    TF_EntryGrid2::FormDestroy();
    if (F_Parametros_Materiais_Detalhe) {
        F_Parametros_Materiais_Detalhe->destroyForm();
        F_Parametros_Materiais_Detalhe = nullptr;
    }
}

void TF_Parametros_Materiais::B_NovoClick()
{
    F_Parametros_Materiais_Detalhe->NovoRegistro(MainTable);
    ReleLinhas();
}

void TF_Parametros_Materiais::B_AlteraClick()
{
    TF_EntryGrid2::B_AlteraClick();
    F_Parametros_Materiais_Detalhe->AlteraRegistro(MainTable);
    ReleLinhas();
}

bool TF_Parametros_Materiais::ReleLinhas()
{
    // A save may change other companies' rows as well (the hour of the reservation job is
    // shared by them all): the list reads its rows again, or a later change of one of them
    // would be made on, and save back, what the list remembered.
    if (!Q_Parametros->isActive() || Q_Parametros->isEditing() || Q_Parametros->updatesPending()) {
        // Closing now would throw away an open edit or updates not yet applied, so the rows stay
        // as they were read.
        return true;
    }
    // The key is taken before the close, because the position is lost with it. An empty list gives
    // a null key; then there is nothing to find and the answer is true.
    const tk::Variant atual =
        Q_Parametros->isEmpty() ? tk::Variant() : Q_Parametros->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->value();
    Q_Parametros->close();
    Q_Parametros->open();
    return atual.isNull() || Q_Parametros->locate(QStringLiteral("ID_PARAMETRO_MATERIAIS"), atual);
}

void TF_Parametros_Materiais::IniciaGravacao()
{
    camposAntesDosJobs_.clear();
    mensagensAposGravar_.clear();
}

// Undoes the job steps in the edit buffer. If a save dropped job 41 and stored 58 for the one it
// created, the rollback brings 41 back in the database, so the row must say 41 again. With 58 left
// in it, a retry would look for a job that does not exist and leave 41 running.
void TF_Parametros_Materiais::DesfazGravacao()
{
    const auto campos = std::exchange(camposAntesDosJobs_, {});
    mensagensAposGravar_.clear();
    // Without an open edit there is no buffer to restore. The remembered values are gone either
    // way, since the exchange above emptied the list.
    if (!Q_Parametros->isEditing()) {
        return;
    }
    for (const auto &[nome, valor] : campos) {
        tk::Field *campo = Q_Parametros->fieldByName(nome);
        if (campo->value() != valor) {
            campo->setValue(valor);
        }
    }
}

QStringList TF_Parametros_Materiais::ConfirmaGravacao()
{
    camposAntesDosJobs_.clear();
    return std::exchange(mensagensAposGravar_, {});
}

void TF_Parametros_Materiais::B_ExcluiClick()
{
    TF_EntryGrid2::B_ExcluiClick();
    {
        // One row from usuariosCompras is enough to warn and stop before the delete is attempted.
        // The block frees the query before the delete starts.
        tk::Query usuarios(this);
        usuarios.setDatabaseName(QStringLiteral("Data_Base"));
        usuarios.setSql(parametros::usuariosCompras());
        usuarios.paramByName(QStringLiteral("codigo_empresa"))
            .setAsFloat(Q_Parametros->fieldByName(QStringLiteral("codigo_empresa"))->asFloat());
        usuarios.open();
        if (!usuarios.isEmpty()) {
            tk::messageDlg(QStringLiteral("Não foi possível excluir! O Parâmetro desta empresa possui itens!\r"
                                          "Por favor, verifique na aba compras, sub-aba Usuários."),
                           tk::MsgType::Warning, tk::MsgButtons::Ok);
            tk::abort();
        }
    }
    // Only a record conflict is caught here; other exceptions go on to the caller without the list
    // being read again.
    try {
        F_Parametros_Materiais_Detalhe->ExcluiRegistro(MainTable);
    } catch (const tk::RecordConflictError &) {
        // Changed or deleted by another user since the list read it: the list shows what is
        // there now, and the user decides again.
        ReleLinhas();
        tk::messageDlg(QStringLiteral("O registro foi alterado ou excluído por outro usuário depois de ser lido nesta "
                                      "tela. A exclusão não foi feita.\n\nA lista foi lida novamente."),
                       tk::MsgType::Warning, tk::MsgButtons::Ok);
        tk::abort();
    }
}

void TF_Parametros_Materiais::B_PrintClick()
{
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick();
}

void TF_Parametros_Materiais::DBGrid1DblClick()
{
    B_AlteraClick();
}

// Runs again when ReleLinhas reopens the query, so the formats are in place after a reread as
// well.
void TF_Parametros_Materiais::Q_ParametrosAfterOpen()
{
    parametros::formatosExibicao(*Q_Parametros);
}

// Fills a new row in a fixed order: key, defaults, e-mail and web texts, then the template when
// one is set. The template comes last so that its values win; moved earlier, they would be
// overwritten wherever a default writes the same column.
void TF_Parametros_Materiais::Q_ParametrosAfterInsert()
{
    Q_Parametros->fieldByName(QStringLiteral("id_parametro_materiais"))
        ->setAsFloat(ProximoSequencial(QLatin1String(parametros::kSequencia)));
    parametros::valoresPadrao(*Q_Parametros);
    SetValorDefaultEMail();
    SetValorDefaultWeb();
    SetValorDefaultEMailOC();
    if (NovaLinhaModelo) {
        NovaLinhaModelo->PreencheLinha(*Q_Parametros);
    }
}

void TF_Parametros_Materiais::Q_ParametrosBeforePost()
{
    // The job steps are handed over as a function for ValidaParametros to run. The job columns are
    // copied first thing inside it, before either step can change them, and the list is cleared so
    // that a second post in one save does not add the same columns twice.
    parametros::ValidaParametros(*Q_Parametros, F_Parametros_Materiais_Detalhe, [this] {
        camposAntesDosJobs_.clear();
        for (const QString &nome : parametros::CamposDosJobs()) {
            camposAntesDosJobs_.append({nome, Q_Parametros->fieldByName(nome)->value()});
        }
        MantemJobPrazoEntrega(*Q_Parametros);
        MantemJobReserva(*Q_Parametros);
    });
}

void TF_Parametros_Materiais::Q_ParametrosAfterPost()
{
    if (NovaLinhaModelo) {
        NovaLinhaModelo->GravaListas(*Q_Parametros);
    }
    // The sentence is kept and not shown here: the save can still roll back, and then
    // DesfazGravacao discards it along with the work it reports.
    const QString mensagem = parametros::MantemJobMonitoramento(*Q_Parametros);
    if (!mensagem.isEmpty()) {
        mensagensAposGravar_ << mensagem;
    }
}

void TF_Parametros_Materiais::SetValorDefaultEMail()
{
    parametros::SetValorDefaultEMail(*Q_Parametros);
}

void TF_Parametros_Materiais::SetValorDefaultWeb()
{
    parametros::SetValorDefaultWeb(*Q_Parametros);
}

void TF_Parametros_Materiais::SetValorDefaultEMailOC()
{
    parametros::SetValorDefaultEMailOC(*Q_Parametros);
}

void TF_Parametros_Materiais::MantemJobPrazoEntrega(tk::Query &dataSet)
{
    // The hour comes from the detail screen's editor and not from the row, because the job step
    // itself clears and rewrites that column.
    parametros::MantemJobPrazoEntrega(dataSet, F_Parametros_Materiais_Detalhe->HoraExecucaoPrazoEntrega());
}

void TF_Parametros_Materiais::MantemJobReserva(tk::Query &dataSet)
{
    parametros::MantemJobReserva(dataSet, *Q_ValidaJob, *Q_AtualizaParametrosReserva);
}
