// The page layouts of the listing reports and the listings themselves.
//
// TF_Relatorio_Default and TF_Relatorio_Default5 are two page layouts with the company logo,
// a title and a footer (system name, issue date, page number). TF_Listagem and TF_Listagem5
// add a column header and a detail band that CriaRelatorio fills from the columns of a grid.
//
// Positions and sizes are given in the original layout units (screen points at 96 per inch:
// the A4 portrait band is 718 wide, the landscape band 1047) and converted to the report
// engine's millimetres.
#pragma once

#include <toolkit/report/report.h>

#include <QObject>

#include <memory>

namespace tk {
class DBGrid;
class GridView;
class Query;
namespace report {
class QueryPipeline;
}
}  // namespace tk

// Millimetres of a length in layout units, and back.
double MmDeUnidades(double unidades);
double UnidadesDeMm(double mm);

class TF_Relatorio_Default : public QObject {
    Q_OBJECT

public:
    explicit TF_Relatorio_Default(QObject *parent = nullptr);
    ~TF_Relatorio_Default() override;

    tk::report::Report QuickRep1;
    tk::report::Band *QRBand2;   // page header
    tk::report::Image *QRImage1;
    tk::report::Label *QRLabel1;
    tk::report::Line *QRShape1;  // header line
    tk::report::Band *QRBand4;   // page footer
    tk::report::Line *QRShape2;  // footer line
    tk::report::Label *QRLabel4;
    tk::report::Label *QRLabel5;
    tk::report::SysData *QRSysData1;
    tk::report::Label *QRLabel6;
    tk::report::SysData *QRSysData2;

    // 1 once the logo was loaded for this report.
    int QRImage1Tag = 0;
    // Loads the company logo once per report; any failure leaves the image empty.
    void CarregaLogotipo();

    void Preview();

protected:
    // The footer items that the landscape switch moves.
    tk::report::Element *itensRodape_[4];
};

class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT

public:
    explicit TF_Relatorio_Default5(QObject *parent = nullptr);
    ~TF_Relatorio_Default5() override;

    tk::report::Report QuickRep1;
    tk::report::Band *QRBand2;
    tk::report::Image *QRImage1;
    tk::report::Label *QRLabel1;
    tk::report::Line *QRShape2;     // header line
    tk::report::Band *QRBand4;
    tk::report::Line *ShapeRodape;  // footer line
    tk::report::Label *QRLabel4;
    tk::report::Label *QRLabel5;
    tk::report::SysData *QRSysData1;
    tk::report::Label *QRLabel6;
    tk::report::SysData *QRSysData2;

    int QRImage1Tag = 0;
    void CarregaLogotipo();
    void Preview();

protected:
    tk::report::Element *itensRodape_[4];
};

// The listing of a plain grid: its visible columns.
class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT

public:
    explicit TF_Listagem(QObject *parent = nullptr);
    ~TF_Listagem() override;

    tk::report::Band *ColumnHeaderBand1;
    tk::report::Band *DetailBand1;

    void CriaRelatorio(tk::DBGrid *grid);

private:
    std::unique_ptr<tk::report::QueryPipeline> pipeline_;
};

// The listing of a plain grid (all of its columns), a table view (all columns) or a banded
// view (its visible columns). A view with bands is taken as the banded view.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT

public:
    explicit TF_Listagem5(QObject *parent = nullptr);
    ~TF_Listagem5() override;

    tk::report::Band *ColumnHeaderBand1;
    tk::report::Band *DetailBand1;

    void CriaRelatorio(tk::DBGrid *grid);
    void CriaRelatorio(tk::GridView *view);

private:
    std::unique_ptr<tk::report::QueryPipeline> pipeline_;
};
