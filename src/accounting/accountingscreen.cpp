/*
 * Lists the recorded accounting inconsistencies in a read-only grid and prints them. A single
 * query feeds the grid through a data source and the report through a pipeline, so both draw on
 * the same rows. The constructor wires these parts together, FormCreate() opens the query and
 * prepares the company and period texts, and a callback copies those texts into the report before
 * it prints. Printing, PDF export and preview share the one report object.
 */
#include "accountingscreen.h"

#include "accountingreport.h"

#include <data/dataroutines.h>
#include <framework/frameworkbar.h>
#include <framework/silang.h>

#include <toolkit/db/datasource.h>
#include <toolkit/db/format.h>
#include <toolkit/db/query.h>
#include <toolkit/report/report.h>
#include <toolkit/report/reportquerypipeline.h>
#include <toolkit/ui/uigridview.h>

#include <QAction>
#include <QVBoxLayout>
#include <QToolBar>

namespace {

// Grid columns: component name, field, caption, width in pixels.
struct ColunaGrade {
    const char *nome;
    const char *campo;
    const char *titulo;
    int largura;
};

// DESCRICAO is the shortened text the query computes, while the report prints the full
// DESCRICAO_ERRO. The component name of the first entry is repeated in retranslate() for the
// footer count, so the two must stay equal.
constexpr ColunaGrade kColunasGrade[] = {
    {"cxGrid1DBTableView1CODIGO_EMPRESA", "CODIGO_EMPRESA", QT_TR_NOOP("Empresa"), 70},
    {"cxGrid1DBTableView1DATA", "DATA", QT_TR_NOOP("Data"), 85},
    {"cxGrid1DBTableView1CHAVE", "CHAVE", QT_TR_NOOP("Chave"), 85},
    {"cxGrid1DBTableView1ESPECIE", "ESPECIE", QT_TR_NOOP("Espécie"), 150},
    {"cxGrid1DBTableView1DOCUMENTO", "DOCUMENTO", QT_TR_NOOP("Documento"), 120},
    {"cxGrid1DBTableView1DESCRICAO", "DESCRICAO", QT_TR_NOOP("Descrição"), 520},
};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    // The TsiLang table below lists the window title under this same name.
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    // Long error texts read better on a wide screen: unlike the other simple screens, this one
    // can be maximised.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1000, 480);

    ToolButton1 = CriaDivisor(ToolBar1, QStringLiteral("ToolButton1"));
    // Created without caption or hint; retranslate() sets both.
    B_Imprime = CriaBotao(ToolBar1, QStringLiteral("B_Imprime"), QString(), QString(), QSize(70, 26),
                          [this] { B_ImprimeClick(); });

    Q_Inconsistencia = new tk::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // i.* brings the complete descricao_erro for the report, and the extra column cuts it to its
    // first 250 characters for the grid: of a 900-character error the grid receives characters 1
    // to 250. There is no filter, so every row the table shows to this session is listed.
    Q_Inconsistencia->setSql({
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("         i.especie"),
    });

    DS_Inconsistencia = new tk::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    cxGrid1 = new tk::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->view()->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1->setReadOnly(true);
    cxGrid1->setDataSource(DS_Inconsistencia);
    clientLayout()->addWidget(cxGrid1);

    // The report and its pipeline are held by unique_ptr, the query by its Qt parent. Members are
    // destroyed before QObject deletes its children, so the pipeline is gone before the query it
    // was built on.
    Relatorio = std::make_unique<tk::report::Report>();
    Q_Relatorio = std::make_unique<tk::report::QueryPipeline>(*Q_Inconsistencia);
    MontaRelatorioInconsistencia(*Relatorio);
    // Only a raw pointer is passed; the screen remains the owner of the pipeline.
    Relatorio->setPipeline(Q_Relatorio.get());
    Relatorio->setBeforePrint([this](tk::report::Report &) { RelatorioBeforePrint(); });

    // Must come after the button and the grid are created, as it sets texts on both. Called from a
    // constructor, it runs this class's version and not one from a derived class.
    retranslate();
    (new TsiLang(this, {
                           {QStringLiteral("F_ProcessarContabilizacaoInconsistencia"),
                            QStringLiteral("Inconsistências Contábeis"), QStringLiteral("Inconsistencias Contables"),
                            QStringLiteral("Accounting Inconsistencies")},
                           {QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Imprime"),
                            QStringLiteral("&Print")},
                           {QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("&Salir"),
                            QStringLiteral("E&xit")},
                           {QStringLiteral("cxGrid1.CODIGO_EMPRESA"), QStringLiteral("Empresa"),
                            QStringLiteral("Empresa"), QStringLiteral("Company")},
                           {QStringLiteral("cxGrid1.DATA"), QStringLiteral("Data"), QStringLiteral("Fecha"),
                            QStringLiteral("Date")},
                           {QStringLiteral("cxGrid1.CHAVE"), QStringLiteral("Chave"), QStringLiteral("Clave"),
                            QStringLiteral("Key")},
                           {QStringLiteral("cxGrid1.ESPECIE"), QStringLiteral("Espécie"), QStringLiteral("Especie"),
                            QStringLiteral("Type")},
                           {QStringLiteral("cxGrid1.DOCUMENTO"), QStringLiteral("Documento"),
                            QStringLiteral("Documento"), QStringLiteral("Document")},
                           {QStringLiteral("cxGrid1.DESCRICAO"), QStringLiteral("Descrição"),
                            QStringLiteral("Descripción"), QStringLiteral("Description")},
                       }))
        ->setObjectName(QStringLiteral("siLang_F_ProcessarContabilizacaoInconsistencia"));
}

// Defined here because the header only forward-declares Report and QueryPipeline, and unique_ptr
// needs the complete types to delete them.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::retranslate()
{
    TF_Single_Form5::retranslate();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));

    // The titles are part of the column definitions, so a change of language builds the whole set
    // again from kColunasGrade.
    std::vector<tk::GridColumn> colunas;
    for (const ColunaGrade &coluna : kColunasGrade) {
        tk::GridColumn grade;
        grade.name = QString::fromLatin1(coluna.nome);
        grade.fieldName = QString::fromLatin1(coluna.campo);
        grade.title = tr(coluna.titulo);
        grade.width = coluna.largura;
        grade.titleAlignment = Qt::AlignCenter;
        colunas.push_back(grade);
    }
    cxGrid1->setColumns(std::move(colunas));
    // Set after the columns, because it refers to one of them by its component name.
    cxGrid1->setFooterCount(QStringLiteral("cxGrid1DBTableView1CODIGO_EMPRESA"), QStringLiteral("Total:,0"));
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    Q_Inconsistencia->open();
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresaAtual().toDouble());
    // Both ends of the period are the server's current date, taken once when the screen is
    // created: a screen left open past midnight still prints the earlier day. The period is
    // heading text only and does not limit the rows.
    const QString hoje = tk::dateToStr(DataHoraServidor());
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // The casts rely on MontaRelatorioInconsistencia() adding both elements with addLabel() under
    // exactly these names; another kind of element there would make them invalid.
    static_cast<tk::report::Label *>(Relatorio->element(QStringLiteral("pplbEmpresa")))->setCaption(sEmpresaContabil);
    static_cast<tk::report::Label *>(Relatorio->element(QStringLiteral("pplbPeriodo")))->setCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    Relatorio->printWithDialog(this);
}

void TF_ProcessarContabilizacaoInconsistencia::ExportaPdf(const QString &fileName)
{
    Relatorio->exportPdf(fileName);
}

void TF_ProcessarContabilizacaoInconsistencia::Visualiza()
{
    Relatorio->preview(this);
}
