/*
 * Lays bands of elements out on A4 pages in millimetres and paints them on a printer, a PDF or the
 * preview. Every output ends in render(), which first has layout() read the rows and give each
 * band its place, then has paintBand() turn the millimetres into device pixels and let the
 * elements draw themselves. As the layout is complete before painting begins, the page count is
 * known on page one. The footer is not part of the layout; render() adds it to each page. Elements
 * get their values from a PageContext, and only the preview keeps a layout from one render() to
 * the next.
 */
#include "toolkit/report/report.h"

#include "toolkit/i18n/mensagens.h"

#include "toolkit/ui/uidialogs.h"
#include "toolkit/ui/uiguard.h"
#include "toolkit/ui/uiprogress.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <set>

namespace tk::report {

namespace {

// Portrait sizes in millimetres; pageWidth() and pageHeight() swap them for landscape. They have
// to agree with the paper size set in pageLayout().
constexpr double A4Width = 210.0;
constexpr double A4Height = 297.0;

// An inch is 25.4 mm, so the 210 mm of a portrait page are about 2480 pixels at 300 dpi.
double toDevice(double millimetres, double dpi)
{
    return millimetres * dpi / 25.4;
}

// The way back from toDevice(), needed because text is measured in pixels while the layout counts
// in millimetres.
double toMillimetres(double pixels, double dpi)
{
    return pixels * 25.4 / dpi;
}

QFont defaultFont()
{
    QFont font;
    font.setPointSizeF(9);
    return font;
}

// The margins are zero because the report adds its own to every coordinate; margins set here would
// shift the content a second time.
QPageLayout pageLayout(Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

ListPipeline::ListPipeline(std::vector<std::map<QString, QString>> rows)
    : m_rows(std::move(rows))
{
}

void ListPipeline::append(std::map<QString, QString> row)
{
    m_rows.push_back(std::move(row));
}

QString ListPipeline::text(const QString &fieldName) const
{
    // Keeps the index below within the rows. Past the end and for an unknown field the answer is
    // the same empty text.
    if (eof()) {
        return {};
    }
    const auto &row = m_rows[m_current];
    const auto it = row.find(fieldName);
    return it == row.end() ? QString() : it->second;
}

Element::Element(QString name, const QRectF &geometry)
    : m_name(std::move(name))
    , m_geometry(geometry)
    , m_font(defaultFont())
{
}

// Used both to measure in bandHeight() and to draw in paint(), so that text breaks into the same
// lines in both. Only stretching elements wrap, as only they can make the band taller.
int Element::textFlags() const
{
    int flags = Qt::AlignTop;
    switch (m_alignment) {
    case Alignment::Left:
        flags |= Qt::AlignLeft;
        break;
    case Alignment::Center:
        flags |= Qt::AlignHCenter;
        break;
    case Alignment::Right:
        flags |= Qt::AlignRight;
        break;
    }
    if (stretches()) {
        flags |= Qt::TextWordWrap;
    }
    return flags;
}

// Changes the painter's font and pen without putting them back; paintBand() saves and restores the
// painter around each element. The text is asked for here, at paint time, when the page numbers
// are final.
void Element::paint(QPainter &painter, const QRectF &deviceRect, const PageContext &context) const
{
    if (!m_transparent) {
        painter.fillRect(deviceRect, m_background);
    }
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    painter.drawText(deviceRect, textFlags(), text(context));
}

Label::Label(QString name, QString caption, const QRectF &geometry)
    : Element(std::move(name), geometry)
    , m_caption(std::move(caption))
{
}

DataText::DataText(QString name, QString fieldName, const QRectF &geometry)
    : Element(std::move(name), geometry)
    , m_fieldName(std::move(fieldName))
{
}

QString DataText::text(const PageContext &context) const
{
    // Bands painted without a row, such as the title or the footer, show a data text as empty.
    if (!context.row) {
        return {};
    }
    const auto it = context.row->find(m_fieldName);
    return it == context.row->end() ? QString() : it->second;
}

SysData::SysData(QString name, SysDataKind kind, const QRectF &geometry)
    : Element(std::move(name), geometry)
    , m_kind(kind)
{
}

// The time is the one fixed for the whole layout, so every page shows the same. The prefix goes
// directly before the value: "Page " on the third page gives "Page 3".
QString SysData::text(const PageContext &context) const
{
    switch (m_kind) {
    case SysDataKind::Date:
        return m_prefix + context.printedAt.toString(m_dateFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : m_dateFormat);
    case SysDataKind::DateTime:
        return m_prefix
               + context.printedAt.toString(m_dateFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : m_dateFormat);
    case SysDataKind::PageNumber:
        return m_prefix + QString::number(context.pageNumber);
    case SysDataKind::PageCount:
        return m_prefix + QString::number(context.pageCount);
    }
    return {};
}

Image::Image(QString name, const QRectF &geometry)
    : Element(std::move(name), geometry)
{
}

void Image::paint(QPainter &painter, const QRectF &deviceRect, const PageContext &) const
{
    if (m_image.isNull()) {
        return;
    }
    // Stretching fills the whole rectangle, even if that distorts the picture.
    if (m_stretch) {
        painter.drawImage(deviceRect, m_image);
        return;
    }
    // Fits the picture inside the rectangle from its top left corner, shrinking or enlarging it:
    // 400 x 200 pixels in a square of 100 are drawn as 100 x 50.
    QSizeF size = m_image.size();
    size.scale(deviceRect.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(deviceRect.topLeft(), size), m_image);
}

Line::Line(QString name, Direction direction, const QRectF &geometry)
    : Element(std::move(name), geometry)
    , m_direction(direction)
{
}

// Follows the top or the left edge of the rectangle, so the other dimension of the geometry has no
// effect.
void Line::paint(QPainter &painter, const QRectF &deviceRect, const PageContext &) const
{
    const double dpi = painter.device()->logicalDpiX();
    QPen pen(textColor());
    // At least one pixel, so that a thin line does not fade on a coarse device: 0.1 mm at 96 dpi
    // would be 0.38 pixels.
    pen.setWidthF(std::max(1.0, toDevice(m_penWidth, dpi)));
    painter.setPen(pen);
    if (m_direction == Direction::Horizontal) {
        painter.drawLine(deviceRect.topLeft(), deviceRect.topRight());
    } else {
        painter.drawLine(deviceRect.topLeft(), deviceRect.bottomLeft());
    }
}

Band::Band(BandKind kind, QString name, double height)
    : m_kind(kind)
    , m_name(std::move(name))
    , m_height(height)
{
}

template<typename T>
T &Band::add(std::unique_ptr<T> element)
{
    // Taken before the move, which leaves the pointer empty. The vector holds pointers, so the
    // reference stays valid when more elements are added, until remove() deletes this one.
    T &ref = *element;
    m_elements.push_back(std::move(element));
    return ref;
}

Label &Band::addLabel(const QString &name, const QString &caption, const QRectF &geometry)
{
    return add(std::make_unique<Label>(name, caption, geometry));
}

DataText &Band::addDataText(const QString &name, const QString &fieldName, const QRectF &geometry)
{
    return add(std::make_unique<DataText>(name, fieldName, geometry));
}

SysData &Band::addSysData(const QString &name, SysDataKind kind, const QRectF &geometry)
{
    return add(std::make_unique<SysData>(name, kind, geometry));
}

Image &Band::addImage(const QString &name, const QRectF &geometry)
{
    return add(std::make_unique<Image>(name, geometry));
}

Line &Band::addLine(const QString &name, Line::Direction direction, const QRectF &geometry)
{
    return add(std::make_unique<Line>(name, direction, geometry));
}

// Deletes the element, so references handed out by the add functions end here. A pointer that is
// not in this band changes nothing.
void Band::remove(const Element *element)
{
    std::erase_if(m_elements, [element](const auto &candidate) { return candidate.get() == element; });
}

Element *Band::element(const QString &name) const
{
    for (const auto &element : m_elements) {
        if (element->name() == name) {
            return element.get();
        }
    }
    return nullptr;
}

// In millimetres; disabled elements count as well, and a band without elements gives 0.
double Band::rightmostEdge() const
{
    double edge = 0;
    for (const auto &element : m_elements) {
        edge = std::max(edge, element->right());
    }
    return edge;
}

// One band at its place on a page, with top and height in millimetres from the upper edge of the
// paper. The row is a copy because the pipeline has moved on by the time of painting. The band is
// only pointed to and belongs to the report.
struct Report::Placement
{
    const Band *band = nullptr;
    double top = 0;
    double height = 0;
    std::map<QString, QString> row;
    bool hasRow = false;
};

// A finished layout together with what it depends on. Text is measured for one device, so render()
// reuses it only for the same page layout and dpi; the print time stays with it.
struct Report::LaidOut {
    QPageLayout pageLayout;
    double dpi = 0;
    QDateTime printedAt;
    std::vector<std::vector<Placement>> pages;
};

// Defined here, where LaidOut is complete, as deleting the one held by the report requires.
Report::Report() = default;
Report::~Report() = default;

double Report::pageWidth() const
{
    return m_orientation == Orientation::Portrait ? A4Width : A4Height;
}

double Report::pageHeight() const
{
    return m_orientation == Orientation::Portrait ? A4Height : A4Width;
}

// Portrait with side margins of 10 mm each leaves 190 mm, landscape 277 mm.
double Report::bandWidth() const
{
    return pageWidth() - m_margins.left() - m_margins.right();
}

// The order of adding does not decide where a band is printed; layout() and render() look bands up
// by kind. The returned reference stays valid when further bands are added.
Band &Report::addBand(BandKind kind, const QString &name, double height)
{
    m_bands.push_back(std::make_unique<Band>(kind, name, height));
    return *m_bands.back();
}

// The first band of the kind is the one found, and so the one that is printed.
Band *Report::band(BandKind kind) const
{
    for (const auto &band : m_bands) {
        if (band->kind() == kind) {
            return band.get();
        }
    }
    return nullptr;
}

Band *Report::band(const QString &name) const
{
    for (const auto &band : m_bands) {
        if (band->name() == name) {
            return band.get();
        }
    }
    return nullptr;
}

Element *Report::element(const QString &name) const
{
    for (const auto &band : m_bands) {
        if (Element *found = band->element(name)) {
            return found;
        }
    }
    return nullptr;
}

// The height in millimetres the band needs for this context, never less than its set height. Only
// enabled, stretching elements can raise it.
double Report::bandHeight(const Band &band, const PageContext &context, QPaintDevice &device) const
{
    double height = band.height();
    for (const auto &element : band.elements()) {
        if (!element->isEnabled() || !element->stretches()) {
            continue;
        }
        // Measured on the output device: a point size maps to different pixels per device.
        const QRectF geometry = element->geometry();
        const QFontMetricsF metrics(element->font(), &device);
        const double dpi = device.logicalDpiY();
        // The width limits the text while the height is practically endless, so the result is the
        // full height of the wrapped text.
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, toDevice(geometry.width(), device.logicalDpiX()), 1e7),
                                                   element->textFlags(), element->text(context));
        // Half a millimetre stays free below the text. An element 1 mm from the top whose text
        // measures 60 pixels at 300 dpi needs 1 + 5.08 + 0.5 = 6.58 mm, so a band of 5 mm grows to
        // that.
        height = std::max(height, geometry.top() + toMillimetres(needed.height(), dpi) + 0.5);
    }
    return height;
}

// Distributes the bands over pages, from the top down in millimetres, without painting. An empty
// result means there is nothing to print.
std::vector<std::vector<Report::Placement>> Report::layout(QPagedPaintDevice &device, const QDateTime &printedAt)
{
    std::vector<std::vector<Placement>> pages;

    // A disabled band is treated like a missing one and takes no space.
    auto enabled = [this](BandKind kind) -> const Band * {
        const Band *found = band(kind);
        return found && found->isEnabled() ? found : nullptr;
    };
    const Band *title = enabled(BandKind::Title);
    const Band *pageHeader = enabled(BandKind::PageHeader);
    const Band *columnHeader = enabled(BandKind::ColumnHeader);
    const Band *detail = enabled(BandKind::Detail);
    const Band *summary = enabled(BandKind::Summary);
    const Band *pageFooter = enabled(BandKind::PageFooter);

    // The lowest point rows and summary may reach. Portrait with a bottom margin of 10 mm and a
    // footer of 8 mm gives 297 - 10 - 8 = 279, exactly where render() puts the footer.
    const double limit = pageHeight() - m_margins.bottom() - (pageFooter ? pageFooter->height() : 0);
    double y = 0;
    // True once a detail row is on the page; headers and title do not count.
    bool pageHasContent = false;
    PageContext context;
    context.printedAt = printedAt;

    // Puts a band at the current position and moves the position below it. Needs a page in the
    // list, so startPage() has to run first.
    auto place = [&](const Band *band, double height, const std::map<QString, QString> *row) {
        Placement placement;
        placement.band = band;
        placement.top = y;
        placement.height = height;
        if (row) {
            placement.row = *row;
            placement.hasRow = true;
        }
        pages.back().push_back(std::move(placement));
        y += height;
    };
    auto startPage = [&]() {
        pages.emplace_back();
        y = m_margins.top();
        pageHasContent = false;
        if (pageHeader) {
            place(pageHeader, bandHeight(*pageHeader, context, device), nullptr);
        }
        // The title comes once, between the page header and the column header of the first page.
        if (title && pages.size() == 1) {
            place(title, bandHeight(*title, context, device), nullptr);
        }
        if (columnHeader) {
            place(columnHeader, bandHeight(*columnHeader, context, device), nullptr);
        }
    };

    // Only fields that some data text shows are read from the pipeline, which keeps the row copies
    // small.
    std::set<QString> fields;
    for (const auto &band : m_bands) {
        for (const auto &element : band->elements()) {
            if (const auto *data = dynamic_cast<const DataText *>(element.get())) {
                fields.insert(data->fieldName());
            }
        }
    }

    bool anyRow = false;
    startPage();
    if (detail && m_pipeline) {
        m_pipeline->first();
        // A cancel ends the layout before anything is painted: no half report, no half file.
        Progress progress(QObject::tr("Montando o relatório"), m_pipeline->rowCount());
        qint64 done = 0;
        for (; !m_pipeline->eof(); m_pipeline->next()) {
            progress.step(done++);
            std::map<QString, QString> row;
            for (const QString &field : fields) {
                row[field] = m_pipeline->text(field);
            }
            context.row = &row;
            // Measured before it is placed, so that a row moves to the next page whole and is
            // never split.
            const double height = bandHeight(*detail, context, device);
            // With a limit of 279, a row of 6 mm at 275 would end at 281 and opens a new page; one
            // ending exactly at 279 still fits. A row too tall for any page stays on a page that
            // has no rows yet, since moving it would only leave a page of headers behind.
            if (y + height > limit && pageHasContent) {
                startPage();
            }
            place(detail, height, &row);
            pageHasContent = true;
            anyRow = true;
        }
        // The row it pointed to ended with the loop, and the summary is measured next.
        context.row = nullptr;
    }
    // The first page with its headers already exists here. Without rows it is dropped, unless the
    // report is meant to print even when empty.
    if (!anyRow && !m_printIfEmpty) {
        return {};
    }
    if (summary) {
        const double height = bandHeight(*summary, context, device);
        // The summary follows the last row directly and moves to a page of its own, with headers,
        // when it does not fit.
        if (y + height > limit && pageHasContent) {
            startPage();
        }
        place(summary, height, nullptr);
    }
    return pages;
}

// Paints from back to front: band colour, frame, then the elements in the order they were added,
// so later ones cover earlier ones. Element positions count from the band's top left corner, which
// lies at the left margin.
void Report::paintBand(QPainter &painter, const Band &band, double top, double height, const PageContext &context,
                       double dpi) const
{
    const double left = m_margins.left();
    const QRectF bandRect(toDevice(left, dpi), toDevice(top, dpi), toDevice(bandWidth(), dpi), toDevice(height, dpi));
    if (band.color().isValid()) {
        painter.fillRect(bandRect, band.color());
    }
    if (band.hasFrame()) {
        // 0.2 mm are about 2.4 pixels at 300 dpi; at 96 dpi they would be 0.76, so one pixel is
        // used.
        painter.setPen(QPen(Qt::black, std::max(1.0, toDevice(0.2, dpi))));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bandRect);
    }
    for (const auto &element : band.elements()) {
        if (!element->isEnabled()) {
            continue;
        }
        QRectF geometry = element->geometry();
        if (element->stretches()) {
            // A stretching element reaches down to the bottom of the band, so neighbours end
            // level: in a band grown to 12 mm, one that starts at 2 mm becomes 10 mm high.
            geometry.setHeight(std::max(geometry.height(), height - geometry.top()));
        }
        const QRectF deviceRect(toDevice(left + geometry.left(), dpi), toDevice(top + geometry.top(), dpi),
                                toDevice(geometry.width(), dpi), toDevice(geometry.height(), dpi));
        // Keeps an element's pen and font from carrying over to the next one.
        painter.save();
        element->paint(painter, deviceRect, context);
        painter.restore();
    }
}

// Lays the report out if needed, paints it and returns the number of pages, 0 when there is
// nothing to print.
int Report::render(QPagedPaintDevice &device)
{
    // Runs on every call, also when a kept layout is reused, and before the orientation is read.
    if (m_beforePrint) {
        m_beforePrint(*this);
    }
    // The report's own A4 layout replaces whatever a dialog has set on the device. It comes before
    // the comparison below, which uses the layout the device really took.
    device.setPageLayout(pageLayout(m_orientation));
    const double dpi = device.logicalDpiY();
    // Outside the preview a new layout is made each time. Within it, saving a PDF at another
    // resolution than the preview's makes a new layout too, because the text is measured again for
    // that device.
    if (!m_laidOut || !m_keepLayout || !m_laidOut->pageLayout.isEquivalentTo(device.pageLayout()) || m_laidOut->dpi != dpi) {
        // Built aside and stored only when complete: if layout() is cancelled by an exception, the
        // previous layout remains.
        auto laidOut = std::make_unique<LaidOut>();
        laidOut->pageLayout = device.pageLayout();
        laidOut->dpi = dpi;
        laidOut->printedAt = m_fixedPrintTime.isValid() ? m_fixedPrintTime : QDateTime::currentDateTime();
        laidOut->pages = layout(device, laidOut->printedAt);
        m_laidOut = std::move(laidOut);
    }
    const QDateTime printedAt = m_laidOut->printedAt;
    const auto &pages = m_laidOut->pages;

    // Opens the device even when there are no pages, so an empty report exported as PDF still
    // creates its file.
    QPainter painter(&device);
    if (pages.empty()) {
        return 0;
    }
    const Band *footerBand = band(BandKind::PageFooter);
    const int pageCount = int(pages.size());
    for (int index = 0; index < pageCount; ++index) {
        // The painter has already opened the first page; only the following ones are asked for.
        if (index > 0) {
            device.newPage();
        }
        PageContext context;
        context.pageNumber = index + 1;
        context.pageCount = pageCount;
        context.printedAt = printedAt;
        for (const Placement &placement : pages[std::size_t(index)]) {
            context.row = placement.hasRow ? &placement.row : nullptr;
            paintBand(painter, *placement.band, placement.top, placement.height, context, dpi);
        }
        context.row = nullptr;
        // Painted at its fixed place above the bottom margin, with its set height, which is the
        // space layout() kept free.
        if (footerBand && footerBand->isEnabled()) {
            const double top = pageHeight() - m_margins.bottom() - footerBand->height();
            paintBand(painter, *footerBand, top, footerBand->height(), context, dpi);
        }
    }
    return pageCount;
}

bool Report::exportPdf(const QString &fileName)
{
    {
        // The inner block ends the writer, and with it the file, before the size is read below.
        QPdfWriter writer(fileName);
        // Has to be set before render(), which takes the dpi for measuring and painting from the
        // writer.
        writer.setResolution(300);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Korva"));
        render(writer);
    }
    // A folder that cannot be written to leaves no file, or an empty one.
    return QFileInfo(fileName).size() > 0;
}

// False both when the user cancels and when the file could not be written; only the second case
// shows a message.
bool Report::savePdfWithDialog(QWidget *parent)
{
    QFileDialog dialog(parent, QObject::tr("Salvar PDF"));
    // Qt's own dialog, so that it runs through the toolkit's modal runner like every other.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QObject::tr("Documentos PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Characters that Windows does not accept in file names become underscores: the title "Vendas
    // A/B" suggests "Vendas A_B.pdf". A report without a title gets a general name.
    QString name = m_title.trimmed();
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile((name.isEmpty() ? QObject::tr("Relatório") : name) + QStringLiteral(".pdf"));
    if (tk::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    const QString fileName = dialog.selectedFiles().constFirst();
    if (!exportPdf(fileName)) {
        tk::messageDlg(tk::traduzModelo("Não foi possível gravar o arquivo \"%1\". Verifique se a pasta existe e se "
                                        "há permissão para gravar nela.",
                                        QDir::toNativeSeparators(fileName)),
                       tk::MsgType::Error, tk::MsgButtons::Ok);
        return false;
    }
    return true;
}

void Report::print(QPrinter &printer)
{
    // Puts the origin at the corner of the paper instead of the printable area, as the report's
    // coordinates already include the margins.
    printer.setFullPage(true);
    if (!m_title.isEmpty()) {
        printer.setDocName(m_title);
    }
    render(printer);
}

// Shows the report in a modal dialog that asks for the pages through paintRequested, each time
// leading to print(). The handlers may use the report and the dialog directly because both exist
// until runModal() returns.
void Report::preview(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(m_orientation));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(m_title);
    // Most of the screen, centred. The dialog's own size shows little more than its toolbar,
    // and a maximized state asked before the window shows is not honoured by every window manager.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a screen with 1920 x 1080 available, the dialog takes 1728 x 972.
        const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
        dialog.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter *target) {
        tk::guard([&] { print(*target); });
    });
    // Saving as PDF straight from the preview, besides printing to a file from the print dialog.
    if (auto *toolbar = dialog.findChild<QToolBar *>()) {
        // The toolbar belongs to Qt's dialog and is searched for by type; if none is found, the
        // preview works without this button.
        toolbar->addSeparator();
        QAction *savePdf = toolbar->addAction(QObject::tr("Salvar PDF"));
        savePdf->setObjectName(QStringLiteral("SalvarPdf"));
        savePdf->setToolTip(QObject::tr("Salva o relatório em um arquivo PDF"));
        if (QWidget *button = toolbar->widgetForAction(savePdf)) {
            button->setObjectName(QStringLiteral("B_SalvarPdf"));
        }
        QObject::connect(savePdf, &QAction::triggered, &dialog, [this, &dialog] {
            tk::guard([&] { savePdfWithDialog(&dialog); });
        });
    }
    // Repeated paint requests then reuse one layout instead of reading all rows again.
    m_keepLayout = true;
    // Drops the layout and its row copies when the preview ends, also through an exception, so the
    // next output reads current data.
    struct Forget {
        Report &report;
        ~Forget()
        {
            report.m_keepLayout = false;
            report.m_laidOut.reset();
        }
    } forget{*this};
    tk::runModal(dialog);
}

// Returns false when the user cancels. True means the report was handed to the printer, not that
// paper came out.
bool Report::printWithDialog(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(m_orientation));
    QPrintDialog dialog(&printer, parent);
    if (tk::runModal(dialog) != QDialog::Accepted) {
        return false;
    }
    print(printer);
    return true;
}

} // namespace tk::report
