// TF_ProcessarContabilizacaoInconsistencia: the accounting inconsistencies the host recorded
// for the session, listed in a grid and printed. Not opened from a menu: the error dialog
// creates it when a database error reports accounting inconsistencies and shows it modally
// when there is at least one row.
#pragma once

#include <framework/singleform5.h>

#include <QString>

#include <memory>

class QAction;
class TSpeedButton;

namespace tk {
class DataSource;
class GridView;
class Query;
namespace report {
class QueryPipeline;
class Report;
}  // namespace report
}  // namespace tk

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QAction *ToolButton1;
    TSpeedButton *B_Imprime;
    // Opened when the screen is created; closing and reopening it refreshes the list.
    tk::Query *Q_Inconsistencia;
    tk::DataSource *DS_Inconsistencia;
    tk::GridView *cxGrid1;
    std::unique_ptr<tk::report::Report> Relatorio;
    std::unique_ptr<tk::report::QueryPipeline> Q_Relatorio;

    // The company and period lines of the report.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Prints through the print dialog.
    void B_ImprimeClick();
    // The report as a PDF file, and its preview window.
    void ExportaPdf(const QString &fileName);
    void Visualiza();

protected:
    void FormCreate() override;
    void retranslate() override;

private:
    void RelatorioBeforePrint();
};
