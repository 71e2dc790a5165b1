#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace tk::report {

// All lengths of the engine are millimetres. Element geometry is relative to the band's
// top-left corner, which lies on the left page margin.

enum class Alignment { Left, Center, Right };
enum class Orientation { Portrait, Landscape };
enum class BandKind { Title, PageHeader, ColumnHeader, Detail, PageFooter, Summary };
enum class SysDataKind { Date, DateTime, PageNumber, PageCount };

// The rows a report walks through for its detail band. The engine reads every field that a
// data element of the detail band names, as display text, once per row.
class DataPipeline
{
public:
    virtual ~DataPipeline() = default;
    virtual void first() = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    virtual QString text(const QString &fieldName) const = 0;
    // How many rows first() went to, for the progress of a long listing; -1 when unknown.
    virtual qint64 rowCount() { return -1; }
};

// Rows held in memory: field name -> text.
class ListPipeline : public DataPipeline
{
public:
    ListPipeline() = default;
    explicit ListPipeline(std::vector<std::map<QString, QString>> rows);
    void append(std::map<QString, QString> row);
    void first() override { m_current = 0; }
    bool eof() const override { return m_current >= m_rows.size(); }
    void next() override { ++m_current; }
    QString text(const QString &fieldName) const override;
    qint64 rowCount() override { return qint64(m_rows.size()); }

private:
    std::vector<std::map<QString, QString>> m_rows;
    std::size_t m_current = 0;
};

struct PageContext
{
    int pageNumber = 1;
    int pageCount = 1;
    QDateTime printedAt;
    // Values of the detail row being printed (empty outside the detail band).
    const std::map<QString, QString> *row = nullptr;
};

class Element
{
public:
    explicit Element(QString name, const QRectF &geometry);
    virtual ~Element() = default;

    QString name() const { return m_name; }
    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &geometry) { m_geometry = geometry; }
    double left() const { return m_geometry.left(); }
    double right() const { return m_geometry.right(); }
    void moveBy(double dx, double dy = 0) { m_geometry.translate(dx, dy); }

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment) { m_alignment = alignment; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    // Transparent elements leave the band's colour showing through.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    QColor background() const { return m_background; }
    void setBackground(const QColor &color) { m_background = color; }

    // Text the element prints on the given page (empty for images and lines).
    virtual QString text(const PageContext &context) const { return {}; }
    // Whether the element grows downwards with its text.
    virtual bool stretches() const { return false; }
    virtual void paint(QPainter &painter, const QRectF &deviceRect, const PageContext &context) const;

    int textFlags() const;

private:
    QString m_name;
    QRectF m_geometry;
    QFont m_font;
    Alignment m_alignment = Alignment::Left;
    bool m_enabled = true;
    QColor m_textColor = Qt::black;
    bool m_transparent = true;
    QColor m_background = Qt::white;
};

class Label : public Element
{
public:
    Label(QString name, QString caption, const QRectF &geometry);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    bool wordWrap() const { return m_wordWrap; }
    QString text(const PageContext &) const override { return m_caption; }
    bool stretches() const override { return m_wordWrap; }

private:
    QString m_caption;
    bool m_wordWrap = false;
};

// Prints a field of the report's pipeline. A stretching data text wraps its words and makes
// its band as tall as the text needs.
class DataText : public Element
{
public:
    DataText(QString name, QString fieldName, const QRectF &geometry);
    QString fieldName() const { return m_fieldName; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    bool stretches() const override { return m_stretch; }
    QString text(const PageContext &context) const override;

private:
    QString m_fieldName;
    bool m_stretch = false;
};

class SysData : public Element
{
public:
    SysData(QString name, SysDataKind kind, const QRectF &geometry);
    SysDataKind kind() const { return m_kind; }
    // Printed before the value, as in "Página: 3" when the prefix is "Página: ".
    void setPrefix(const QString &prefix) { m_prefix = prefix; }
    void setDateFormat(const QString &format) { m_dateFormat = format; }
    QString text(const PageContext &context) const override;

private:
    SysDataKind m_kind;
    QString m_prefix;
    QString m_dateFormat;
};

class Image : public Element
{
public:
    Image(QString name, const QRectF &geometry);
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    // Stretched images fill the element; others keep their aspect ratio.
    void setStretch(bool stretch) { m_stretch = stretch; }
    void paint(QPainter &painter, const QRectF &deviceRect, const PageContext &context) const override;

private:
    QImage m_image;
    bool m_stretch = true;
};

// A line along the top edge of its geometry (horizontal) or along its left edge (vertical).
class Line : public Element
{
public:
    enum class Direction { Horizontal, Vertical };
    Line(QString name, Direction direction, const QRectF &geometry);
    void setPenWidth(double millimetres) { m_penWidth = millimetres; }
    double penWidth() const { return m_penWidth; }
    Direction direction() const { return m_direction; }
    void paint(QPainter &painter, const QRectF &deviceRect, const PageContext &context) const override;

private:
    Direction m_direction;
    double m_penWidth = 0.3;
};

class Band
{
public:
    Band(BandKind kind, QString name, double height);

    BandKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    QColor color() const { return m_color; }
    // An invalid colour leaves the band unpainted.
    void setColor(const QColor &color) { m_color = color; }
    bool hasFrame() const { return m_frame; }
    void setFrame(bool frame) { m_frame = frame; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    Label &addLabel(const QString &name, const QString &caption, const QRectF &geometry);
    DataText &addDataText(const QString &name, const QString &fieldName, const QRectF &geometry);
    SysData &addSysData(const QString &name, SysDataKind kind, const QRectF &geometry);
    Image &addImage(const QString &name, const QRectF &geometry);
    Line &addLine(const QString &name, Line::Direction direction, const QRectF &geometry);
    void remove(const Element *element);

    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }
    Element *element(const QString &name) const;
    // Right edge of the rightmost element, 0 for an empty band.
    double rightmostEdge() const;

private:
    template<typename T>
    T &add(std::unique_ptr<T> element);

    BandKind m_kind;
    QString m_name;
    double m_height;
    QColor m_color;
    bool m_frame = false;
    bool m_enabled = true;
    std::vector<std::unique_ptr<Element>> m_elements;
};

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // A4 is 210 x 297 mm; landscape swaps the two.
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &margins) { m_margins = margins; }
    double pageWidth() const;
    double pageHeight() const;
    // Width between the left and right margins: the width of every band.
    double bandWidth() const;

    // Window title of the preview.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool print) { m_printIfEmpty = print; }

    Band &addBand(BandKind kind, const QString &name, double height);
    // The first band of the kind, or nullptr.
    Band *band(BandKind kind) const;
    Band *band(const QString &name) const;
    Element *element(const QString &name) const;
    const std::vector<std::unique_ptr<Band>> &bands() const { return m_bands; }

    // Not owned; may be null for a report without detail rows.
    void setPipeline(DataPipeline *pipeline) { m_pipeline = pipeline; }
    DataPipeline *pipeline() const { return m_pipeline; }

    // Runs before every output (PDF, print, each preview repaint), before the rows are read.
    void setBeforePrint(std::function<void(Report &)> handler) { m_beforePrint = std::move(handler); }
    // Fixes the date and time printed by the date elements; by default the moment of output.
    void setPrintDateTime(const QDateTime &when) { m_fixedPrintTime = when; }

    // Paints the whole report onto a paged device; returns the number of pages.
    int render(QPagedPaintDevice &device);
    // Writes the report to a PDF file; false when the file could not be written.
    bool exportPdf(const QString &fileName);
    // Asks for a file name (the report's title by default) and writes the PDF there; false when
    // the user cancelled or the file could not be written (the user is told then).
    bool savePdfWithDialog(QWidget *parent = nullptr);
    void print(QPrinter &printer);
    // Shows the print preview through the toolkit's modal runner, over most of the screen and
    // titled with the report's title, with a "Salvar PDF" command on its toolbar.
    void preview(QWidget *parent = nullptr);
    // Asks for a printer with the print dialog and prints; false when the user cancelled.
    bool printWithDialog(QWidget *parent = nullptr);

private:
    struct Placement;
    std::vector<std::vector<Placement>> layout(QPagedPaintDevice &device, const QDateTime &printedAt);
    double bandHeight(const Band &band, const PageContext &context, QPaintDevice &device) const;
    void paintBand(QPainter &painter, const Band &band, double top, double height, const PageContext &context,
                   double dpi) const;

    Orientation m_orientation = Orientation::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    QString m_title;
    bool m_printIfEmpty = true;
    std::vector<std::unique_ptr<Band>> m_bands;
    DataPipeline *m_pipeline = nullptr;
    std::function<void(Report &)> m_beforePrint;
    QDateTime m_fixedPrintTime;
    // While a preview is open the pages are laid out once for its page layout: the preview asks
    // again for every change of its own and for printing from it, and the rows have not changed.
    struct LaidOut;
    std::unique_ptr<LaidOut> m_laidOut;
    bool m_keepLayout = false;
};

} // namespace tk::report
