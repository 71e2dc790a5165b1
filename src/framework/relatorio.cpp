/*
 * Lays out printed reports: a page header with logo and title, a footer with date and page number,
 * and listings whose columns are taken from a grid on screen. The two base constructors build
 * header and footer, and the listing constructors then move those items and add the column header
 * and detail bands. CriaRelatorio connects the grid's query to the report and adds the columns one
 * by one, turning the page landscape when they need it; Preview comes after that. Positions are
 * written in layout units of 1/96 inch and converted to the millimetres the report works in. The
 * logo is loaded only when printing begins.
 */
#include "relatorio.h"

#include <data/dataroutines.h>

#include <toolkit/db/datasource.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/report/reportquerypipeline.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uigridview.h>

#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QTreeView>

#include <algorithm>
#include <cmath>

using namespace tk::report;

namespace {

constexpr QLatin1StringView kSistema("KORVA - Sistemas Corporativos");
// In layout units: 328 * 25.4 / 96 moves the footer items right by about 86.8 mm when the page
// turns landscape.
constexpr double kDeslocamentoPaisagem = 328;

// Takes layout units and gives millimetres. Values that come back from the report, such as
// bandWidth() or right(), are already millimetres and must go through UnidadesDeMm before they are
// used here.
QRectF Ret(double left, double top, double width, double height)
{
    return QRectF(MmDeUnidades(left), MmDeUnidades(top), MmDeUnidades(width), MmDeUnidades(height));
}

void PreparaPagina(Report &r)
{
    r.setOrientation(Orientation::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
}

// Footer items shared by both layouts: positions of "Emissão:", the date, "Página:" and the
// page number.
struct Rodape {
    Label *sistema;
    Label *emissao;
    SysData *data;
    Label *pagina;
    SysData *numero;
};

// The width in layout units a text takes in the font, with a little room for the printer's
// rounding.
double LarguraTexto(const QFont &fonte, const QString &texto)
{
    // Layout units are pixels at 96 dots per inch.
    QImage medida(1, 1, QImage::Format_Mono);
    // 96 / 0.0254 rounds to 3780 dots per metre. Measuring on an image of that resolution gives
    // widths in layout units whatever the resolution of the user's screen.
    medida.setDotsPerMeterX(qRound(96 / 0.0254));
    medida.setDotsPerMeterY(qRound(96 / 0.0254));
    // A text measuring 110 units gives 115.5 with the 5% margin, 116 rounded up, and 118 with the
    // 2 spare units.
    return std::ceil(QFontMetricsF(fonte, &medida).horizontalAdvance(texto) * 1.05) + 2;
}

Rodape CriaRodape(Band &band, const QString &sistema, double xEmissao, double xData)
{
    Rodape f{};
    f.sistema = &band.addLabel(QStringLiteral("QRLabel4"), sistema, Ret(0, 10, 300, 17));
    f.emissao = &band.addLabel(QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"), Ret(xEmissao, 10, 56, 17));
    f.data = &band.addSysData(QStringLiteral("QRSysData1"), SysDataKind::DateTime, Ret(xData, 10, 120, 17));
    // The date and time whole ("15/12/2026 08:22:45"), however wide the font draws digits.
    QRectF data = f.data->geometry();
    // The date grows only to the right, towards "Página:" at 624, so callers run AfastaData once
    // the footer array is filled.
    data.setWidth(std::max(data.width(), MmDeUnidades(LarguraTexto(f.data->font(), QStringLiteral("00/00/0000 00:00:00")))));
    f.data->setGeometry(data);
    f.pagina = &band.addLabel(QStringLiteral("QRLabel6"), QStringLiteral("Página:"), Ret(624, 10, 50, 17));
    f.numero = &band.addSysData(QStringLiteral("QRSysData2"), SysDataKind::PageNumber, Ret(676, 10, 42, 17));
    f.numero->setAlignment(Alignment::Right);
    return f;
}

// Keeps "Emissão:" and the date clear of "Página:" (items 0, 1 and 2 of the footer): a date
// as wide as the font draws it may need the pair to move left.
void AfastaData(Element *const rodape[4])
{
    // Keeps at least 4 units between the date and "Página:". A date starting at 496 and 130 wide
    // ends at 626, so sobra is 626 + 4 - 624 = 6 and the pair moves left by 6; at the standard 120
    // it is -4 and nothing moves.
    const double sobra = rodape[1]->right() + MmDeUnidades(4) - rodape[2]->left();
    if (sobra > 0) {
        rodape[0]->moveBy(-sobra);
        rodape[1]->moveBy(-sobra);
    }
}

void CarregaLogo(Image *imagem, int &tag)
{
    // A disabled image leaves the tag at 0, so the logo can still load on a later print if the
    // image is enabled by then.
    if (!imagem->isEnabled() || tag != 0) {
        return;
    }
    // Set before the attempt, so a failed load is not tried again for this report object.
    tag = 1;
    try {
        const std::optional<QImage> logo = RetornaLogotipoEmpresa();
        imagem->setImage(logo ? *logo : QImage());
    } catch (...) {
        // Without a logo the report still prints.
        imagem->setImage(QImage());
    }
}

// Right is tested before centre, and a value with neither flag, zero included, gives left.
Alignment DeQt(Qt::Alignment a)
{
    if (a & Qt::AlignRight) {
        return Alignment::Right;
    }
    if (a & Qt::AlignHCenter) {
        return Alignment::Center;
    }
    return Alignment::Left;
}

bool Numerico(tk::DataType t)
{
    switch (t) {
    case tk::DataType::SmallInt:
    case tk::DataType::Integer:
    case tk::DataType::Word:
    case tk::DataType::Float:
    case tk::DataType::Currency:
    case tk::DataType::BCD:
    case tk::DataType::AutoInc:
        return true;
    default:
        return false;
    }
}

// The width a column prints with. A hidden section reports no width, but the column keeps its
// own, and the listings that take hidden columns print them at that width.
int LarguraColuna(const QHeaderView *cabecalho, const tk::GridColumn &coluna, int i)
{
    if (!cabecalho->isSectionHidden(i)) {
        return cabecalho->sectionSize(i);
    }
    // A stored width of 0 or less counts as unset and falls back to the header's default section
    // size.
    return coluna.width > 0 ? coluna.width : cabecalho->defaultSectionSize();
}

// One column of a listing: a title on the column header and a data text on the detail band,
// side by side with 10 units between columns. A column that passes the portrait band turns
// the page landscape (once) and moves the footer items; one that still does not fit is left
// out.
void AdicionaColuna(Report &r, Band &cabecalho, Band &detalhe, Element *const rodape[4], const QString &titulo,
                    const QString &campo, double largura, Alignment alinhaTitulo, Alignment alinhaDado)
{
    // The first column starts at 1; each later one starts 10 units after the rightmost title. A
    // first column 80 wide ends at 81, so the second starts at 91.
    const double esquerda = cabecalho.elements().empty() ? 1 : UnidadesDeMm(cabecalho.rightmostEdge()) + 10;
    // The number comes from the titles already on the band, so a column that was left out does not
    // use one up and the names stay consecutive.
    const int n = int(cabecalho.elements().size()) + 1;
    Label &rotulo = cabecalho.addLabel(QStringLiteral("QRLabel_Col%1").arg(n), titulo,
                                       Ret(esquerda, 2, largura, 14));
    QFont negrito = rotulo.font();
    negrito.setBold(true);
    rotulo.setFont(negrito);
    rotulo.setTransparent(true);
    rotulo.setAlignment(alinhaTitulo);
    DataText &texto = detalhe.addDataText(QStringLiteral("QRDBText_Col%1").arg(n), campo, Ret(esquerda, 1, largura, 12));
    texto.setAlignment(alinhaDado);

    // The half unit of tolerance keeps rounding in the unit conversions from pushing out a column
    // that just fits.
    auto passa = [&] { return UnidadesDeMm(texto.right()) > UnidadesDeMm(r.bandWidth()) + 0.5; };
    if (passa() && r.orientation() == Orientation::Portrait) {
        // Must be read before the orientation changes, because bandWidth() then gives the
        // landscape width.
        const double retrato = r.bandWidth();
        r.setOrientation(Orientation::Landscape);
        for (int i = 0; i < 4; ++i) {
            rodape[i]->moveBy(MmDeUnidades(kDeslocamentoPaisagem));
        }
        // What reached the portrait band's right edge (the title, justified to it, and the
        // lines across the band) reaches the landscape band's.
        const double acrescimo = r.bandWidth() - retrato;
        for (const auto &faixa : r.bands()) {
            for (const auto &item : faixa->elements()) {
                // The four footer items were moved above, so they are skipped; the page number
                // ends at 718 units and could otherwise be widened as well. Both sides are
                // millimetres here, so this 0.5 is a wider tolerance than the half unit in
                // `passa`.
                if (std::find(rodape, rodape + 4, item.get()) == rodape + 4 && std::abs(item->right() - retrato) < 0.5) {
                    QRectF g = item->geometry();
                    g.setWidth(g.width() + acrescimo);
                    item->setGeometry(g);
                }
            }
        }
    }
    // Measured again, against the landscape width if the page has just turned. Title and data go
    // together, so neither prints without the other, and the callers go on to the next column,
    // which may be narrow enough to fit. The page stays landscape even when the column that turned
    // it is dropped.
    if (passa()) {
        detalhe.remove(&texto);
        cabecalho.remove(&rotulo);
    }
}

}  // namespace

// 96 units make one inch, 25.4 mm. UnidadesDeMm is the exact inverse, and the two must change
// together.
double MmDeUnidades(double unidades)
{
    return unidades * 25.4 / 96.0;
}

double UnidadesDeMm(double mm)
{
    return mm * 96.0 / 25.4;
}

// ---- TF_Relatorio_Default

TF_Relatorio_Default::TF_Relatorio_Default(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("F_Relatorio_Default"));
    // Orientation and margins come first because `largura`, read from the band width below, sets
    // the title and the lines across the page.
    PreparaPagina(QuickRep1);
    QuickRep1.setPrintIfEmpty(false);
    const double largura = UnidadesDeMm(QuickRep1.bandWidth());

    QRBand2 = &QuickRep1.addBand(BandKind::PageHeader, QStringLiteral("QRBand2"), MmDeUnidades(56));
    QRImage1 = &QRBand2->addImage(QStringLiteral("QRImage1"), Ret(2, 2, 146, 47));
    QRImage1->setStretch(true);
    // Runs from 160 to the band's right edge. AdicionaColuna recognises items to stretch by that
    // edge, so a title ending short of it would stay behind on a landscape page.
    QRLabel1 = &QRBand2->addLabel(QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"),
                                  Ret(160, 12, largura - 160, 26));
    QFont titulo = QRLabel1->font();
    titulo.setPointSize(14);
    QRLabel1->setFont(titulo);
    QRLabel1->setAlignment(Alignment::Right);
    QRShape1 = &QRBand2->addLine(QStringLiteral("QRShape1"), Line::Direction::Horizontal, Ret(0, 51, largura, 1));

    QRBand4 = &QuickRep1.addBand(BandKind::PageFooter, QStringLiteral("QRBand4"), MmDeUnidades(34));
    QRShape2 = &QRBand4->addLine(QStringLiteral("QRShape2"), Line::Direction::Horizontal, Ret(0, 2, largura, 1));
    const Rodape f = CriaRodape(*QRBand4, kSistema, 435, 496);
    QRLabel4 = f.sistema;
    QRLabel5 = f.emissao;
    QRSysData1 = f.data;
    QRLabel6 = f.pagina;
    QRSysData2 = f.numero;
    // The order is fixed: AfastaData reads 0 and 1 as the label and date to move and 2 as the item
    // to keep clear of, and AdicionaColuna shifts all four.
    itensRodape_[0] = QRLabel5;
    itensRodape_[1] = QRSysData1;
    itensRodape_[2] = QRLabel6;
    itensRodape_[3] = QRSysData2;
    AfastaData(itensRodape_);

    // Loading waits until printing, so building a report does not fetch the logo, and derived
    // constructors can still resize the image first.
    QuickRep1.setBeforePrint([this](Report &) { CarregaLogotipo(); });
}

TF_Relatorio_Default::~TF_Relatorio_Default() = default;

void TF_Relatorio_Default::CarregaLogotipo()
{
    CarregaLogo(QRImage1, QRImage1Tag);
}

void TF_Relatorio_Default::Preview()
{
    // The preview window is named after the report.
    if (QuickRep1.title().isEmpty()) {
        // Filled only while empty, so a caption changed after the first preview does not rename
        // the report.
        QuickRep1.setTitle(QRLabel1->caption());
    }
    QuickRep1.preview();
}

// ---- TF_Relatorio_Default5

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    PreparaPagina(QuickRep1);
    // Unlike TF_Relatorio_Default, this layout is set to print without rows, and its title is
    // fixed here, so Preview does not take it from the caption.
    QuickRep1.setPrintIfEmpty(true);
    QuickRep1.setTitle(QStringLiteral("Visualização"));
    const double largura = UnidadesDeMm(QuickRep1.bandWidth());

    QRBand2 = &QuickRep1.addBand(BandKind::PageHeader, QStringLiteral("QRBand2"), MmDeUnidades(56));
    QRImage1 = &QRBand2->addImage(QStringLiteral("QRImage1"), Ret(4, 2, 145, 47));
    QRImage1->setStretch(true);
    QRLabel1 = &QRBand2->addLabel(QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"),
                                  Ret(160, 12, largura - 160, 26));
    QFont titulo = QRLabel1->font();
    titulo.setPointSize(14);
    QRLabel1->setFont(titulo);
    QRLabel1->setAlignment(Alignment::Right);
    QRShape2 = &QRBand2->addLine(QStringLiteral("QRShape2"), Line::Direction::Horizontal, Ret(0, 51, largura, 1));

    QRBand4 = &QuickRep1.addBand(BandKind::PageFooter, QStringLiteral("QRBand4"), MmDeUnidades(33));
    ShapeRodape = &QRBand4->addLine(QStringLiteral("ShapeRodape"), Line::Direction::Horizontal, Ret(0, 2, largura, 1));
    const Rodape f = CriaRodape(*QRBand4, QLatin1Char(' ') + kSistema, 435, 496);
    QRLabel4 = f.sistema;
    QRLabel5 = f.emissao;
    QRSysData1 = f.data;
    QRLabel6 = f.pagina;
    QRSysData2 = f.numero;
    itensRodape_[0] = QRLabel5;
    itensRodape_[1] = QRSysData1;
    itensRodape_[2] = QRLabel6;
    itensRodape_[3] = QRSysData2;
    AfastaData(itensRodape_);

    // The original loaded the logo from the report's and the header band's before-print
    // handlers; the tag makes the second one a no-op, so one handler does both.
    QuickRep1.setBeforePrint([this](Report &) { CarregaLogotipo(); });
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::CarregaLogotipo()
{
    CarregaLogo(QRImage1, QRImage1Tag);
}

void TF_Relatorio_Default5::Preview()
{
    QuickRep1.preview();
}

// ---- TF_Listagem

TF_Listagem::TF_Listagem(QObject *parent) : TF_Relatorio_Default(parent)
{
    setObjectName(QStringLiteral("F_Listagem"));
    QRBand2->setHeight(MmDeUnidades(49));
    QRImage1->setGeometry(Ret(2, 2, 146, 41));
    QRShape1->setEnabled(false);
    QRShape2->setEnabled(false);
    // The base constructor may already have moved the label and date left for a wide date. Going
    // back to the nominal positions, widths kept, lets AfastaData work out the shift once from a
    // known start.
    const double posicoes[4] = {435, 496, 624, 676};
    for (int i = 0; i < 4; ++i) {
        QRectF g = itensRodape_[i]->geometry();
        g.moveLeft(MmDeUnidades(posicoes[i]));
        itensRodape_[i]->setGeometry(g);
    }
    AfastaData(itensRodape_);

    ColumnHeaderBand1 = &QuickRep1.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), MmDeUnidades(18));
    ColumnHeaderBand1->setColor(QColor(0xC0, 0xC0, 0xC0));
    ColumnHeaderBand1->setFrame(true);
    DetailBand1 = &QuickRep1.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), MmDeUnidades(14));
    DetailBand1->setColor(Qt::white);
}

TF_Listagem::~TF_Listagem() = default;

void TF_Listagem::CriaRelatorio(tk::DBGrid *grid)
{
    tk::Query *dados = grid && grid->dataSource() ? grid->dataSource()->dataSet() : nullptr;
    // Without a grid, data source or query the report keeps its empty column bands and the caller
    // is not told.
    if (!dados) {
        return;
    }
    // The report is given a plain pointer, so this object must own the pipeline for as long as the
    // report uses it. The query itself belongs to the grid's data source and must outlive the
    // printing. Call this once per report object: a second call would add the columns again after
    // the existing ones.
    pipeline_ = std::make_unique<QueryPipeline>(*dados);
    QuickRep1.setPipeline(pipeline_.get());
    tk::DataSetModel *modelo = grid->dataModel();
    for (int i = 0; i < modelo->columnCount(); ++i) {
        if (grid->isColumnHidden(i)) {
            continue;
        }
        const tk::GridColumn &coluna = modelo->column(i);
        Qt::Alignment alinhamento = coluna.alignment;
        // The column's own alignment wins, then what the model reports for the first row, then the
        // field type. Without a usable first row the model's value converts to 0, which leads on
        // to the type.
        if (!alinhamento) {
            alinhamento = Qt::Alignment(modelo->data(modelo->index(0, i), Qt::TextAlignmentRole).toInt());
            if (!alinhamento) {
                const tk::Field *f = modelo->fieldOf(i);
                alinhamento = f && Numerico(f->dataType()) ? Qt::AlignRight : Qt::AlignLeft;
            }
        }
        // Screen pixels are taken as layout units, so a column 96 pixels wide prints 25.4 mm wide.
        // The title follows its own alignment, which may differ from that of the data.
        AdicionaColuna(QuickRep1, *ColumnHeaderBand1, *DetailBand1, itensRodape_,
                       modelo->headerData(i, Qt::Horizontal).toString(), coluna.fieldName, grid->columnWidth(i),
                       DeQt(coluna.titleAlignment), DeQt(alinhamento));
    }
}

// ---- TF_Listagem5

TF_Listagem5::TF_Listagem5(QObject *parent) : TF_Relatorio_Default5(parent)
{
    setObjectName(QStringLiteral("F_Listagem5"));
    QRBand2->setHeight(MmDeUnidades(66));
    QRectF titulo = QRLabel1->geometry();
    // The title moves to the foot of the taller header: 40 plus its height of 26 fills the 66
    // units exactly.
    titulo.moveTop(MmDeUnidades(40));
    QRLabel1->setGeometry(titulo);
    QRImage1->setGeometry(Ret(4, 2, 145, 61));
    QRShape2->setEnabled(false);
    ShapeRodape->setEnabled(false);
    // Only the label and date move; "Página:" and its number keep their base positions. From 451
    // the date can be 169 units wide before AfastaData has to shift the pair.
    const double posicoes[2] = {393, 451};
    for (int i = 0; i < 2; ++i) {
        QRectF g = itensRodape_[i]->geometry();
        g.moveLeft(MmDeUnidades(posicoes[i]));
        itensRodape_[i]->setGeometry(g);
    }
    AfastaData(itensRodape_);

    ColumnHeaderBand1 = &QuickRep1.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), MmDeUnidades(20));
    ColumnHeaderBand1->setColor(QColor(0xC0, 0xC0, 0xC0));
    DetailBand1 = &QuickRep1.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), MmDeUnidades(17));
    DetailBand1->setColor(Qt::white);
}

TF_Listagem5::~TF_Listagem5() = default;

void TF_Listagem5::CriaRelatorio(tk::DBGrid *grid)
{
    tk::Query *dados = grid && grid->dataSource() ? grid->dataSource()->dataSet() : nullptr;
    if (!dados) {
        return;
    }
    pipeline_ = std::make_unique<QueryPipeline>(*dados);
    QuickRep1.setPipeline(pipeline_.get());
    tk::DataSetModel *modelo = grid->dataModel();
    // Hidden columns are printed too, unlike in TF_Listagem, which is why the width comes from
    // LarguraColuna. Title and data share one alignment, chosen by field type alone; a column
    // without a field goes left.
    for (int i = 0; i < modelo->columnCount(); ++i) {
        const tk::Field *f = modelo->fieldOf(i);
        const Alignment a = f && Numerico(f->dataType()) ? Alignment::Right : Alignment::Left;
        AdicionaColuna(QuickRep1, *ColumnHeaderBand1, *DetailBand1, itensRodape_,
                       modelo->headerData(i, Qt::Horizontal).toString(), modelo->column(i).fieldName,
                       LarguraColuna(grid->horizontalHeader(), modelo->column(i), i), a, a);
    }
}

void TF_Listagem5::CriaRelatorio(tk::GridView *view)
{
    tk::Query *dados = view && view->dataSource() ? view->dataSource()->dataSet() : nullptr;
    if (!dados) {
        return;
    }
    pipeline_ = std::make_unique<QueryPipeline>(*dados);
    QuickRep1.setPipeline(pipeline_.get());
    const bool bandas = !view->bands().empty();
    tk::DataSetModel *modelo = view->dataModel();
    for (int i = 0; i < modelo->columnCount(); ++i) {
        const tk::GridColumn &coluna = modelo->column(i);
        // Columns are skipped for being hidden only when the view has bands; without bands every
        // column is offered to the report, hidden or not.
        if (bandas && (!coluna.visible || view->view()->isColumnHidden(i))) {
            continue;
        }
        const tk::Field *f = modelo->fieldOf(i);
        // Text and date-time columns are right-aligned here along with the numbers, unlike in the
        // DBGrid listing above. Other types, and columns without a field, go left.
        const bool direita = f
            && (Numerico(f->dataType()) || f->dataType() == tk::DataType::String
                || f->dataType() == tk::DataType::DateTime);
        const Alignment a = direita ? Alignment::Right : Alignment::Left;
        AdicionaColuna(QuickRep1, *ColumnHeaderBand1, *DetailBand1, itensRodape_,
                       modelo->headerData(i, Qt::Horizontal).toString(), coluna.fieldName,
                       LarguraColuna(view->view()->header(), coluna, i), a, a);
    }
}
