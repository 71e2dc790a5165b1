// TF_Parametros_Materiais: the list of the companies' supplies parameters, one row per
// company the user may see. It owns the parameter record (Q_Parametros with its update
// object), hands new, alter and delete to its one detail screen, gives a new row its key,
// defaults and e-mail templates, and keeps the scheduled jobs in line when a row is posted.
#pragma once

#include <framework/entrygrid2.h>
#include <toolkit/db/variant.h>

#include <QList>
#include <QPair>
#include <QStringList>

#include <QString>

class TF_Parametros_Materiais_Detalhe;

namespace parametros {
class NovaLinhaDeModelo;
}

namespace tk {
class DataSource;
class DBGrid;
class Query;
class UpdateSql;
}  // namespace tk

class TF_Parametros_Materiais : public TF_EntryGrid2 {
    Q_OBJECT

public:
    explicit TF_Parametros_Materiais(QWidget *parent = nullptr);
    ~TF_Parametros_Materiais() override;

    tk::DBGrid *DBGrid1;
    tk::Query *Q_Parametros;
    tk::DataSource *DS_Parametros;
    tk::UpdateSql *Upd_Parametros;
    tk::Query *Q_ValidaJob;
    tk::Query *Q_AtualizaParametrosReserva;
    TF_Parametros_Materiais_Detalhe *F_Parametros_Materiais_Detalhe = nullptr;
    // While "Copiar" or "Importar" has the detail screen open on its new row: the row's
    // starting values and side lists (copia_parametros.h).
    parametros::NovaLinhaDeModelo *NovaLinhaModelo = nullptr;

    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    void DBGrid1DblClick();

    void Q_ParametrosAfterOpen();
    void Q_ParametrosAfterInsert();
    // The save-time checks of the row; the job steps run last, inside the save's transaction.
    void Q_ParametrosBeforePost();
    void Q_ParametrosAfterPost();

    void SetValorDefaultEMail();
    void SetValorDefaultWeb();
    void SetValorDefaultEMailOC();
    void MantemJobPrazoEntrega(tk::Query &dataSet);
    void MantemJobReserva(tk::Query &dataSet);
    // Reads the rows again after the detail screen closed, on the record it was on. False when
    // that record is no longer among them.
    bool ReleLinhas();

    // ---- the save's transaction (the detail screen calls these around it)
    // A new save begins: nothing remembered from an earlier attempt.
    void IniciaGravacao();
    // The save rolled back: the job columns get back what they held before the job steps ran,
    // so a retry drops and creates the right jobs, and the messages of the steps are dropped.
    void DesfazGravacao();
    // The save was committed: the messages of the steps, once each, and nothing kept.
    QStringList ConfirmaGravacao();

protected:
    void FormCreate() override;
    void FormDestroy() override;

private:
    // The job columns as they were when the job steps of the current save began; empty when
    // they have not run in it.
    QList<QPair<QString, tk::Variant>> camposAntesDosJobs_;
    QStringList mensagensAposGravar_;
};

// The list screen of the current request; each opening replaces it.
extern TF_Parametros_Materiais *F_Parametros_Materiais;
