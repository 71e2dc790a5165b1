#include "toolkit/ui/uidbgrid.h"

#include "toolkit/db/datasource.h"
#include "toolkit/db/field.h"
#include "toolkit/db/query.h"
#include "toolkit/ui/uigridview.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

namespace tk {

namespace {

// QHeaderView measures the text of every section (up to two hundred) for its size hint each
// time the sections change, which a grid does on every open of its dataset. The row indicator
// has a fixed width, and single-line titles are as tall whatever they say, so neither needs it.
class GridHeader : public QHeaderView
{
public:
    GridHeader(Qt::Orientation orientation, QWidget *parent)
        : QHeaderView(orientation, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        if (orientation() == Qt::Vertical) {
            if (minimumWidth() == maximumWidth()) {
                return {minimumWidth(), defaultSectionSize()};
            }
            return QHeaderView::sizeHint();
        }
        if (!singleLineTitles()) {
            return QHeaderView::sizeHint();
        }
        if (!m_titleHint.isValid()) {
            m_titleHint = QHeaderView::sizeHint();
        }
        return m_titleHint;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            m_titleHint = QSize();
        }
        QHeaderView::changeEvent(event);
    }

private:
    bool singleLineTitles() const
    {
        const QAbstractItemModel *titles = model();
        if (!titles) {
            return false;
        }
        const int count = titles->columnCount(rootIndex());
        if (count == 0) {
            return false;
        }
        for (int section = 0; section < count; ++section) {
            if (titles->headerData(section, Qt::Horizontal).toString().contains(QLatin1Char('\n'))) {
                return false;
            }
        }
        return true;
    }

    mutable QSize m_titleHint;
};

// The characters a field's values take at most. A number is measured as its display format
// writes it, or from its declared digits with the thousands separators, the decimal comma and
// the sign; a plain NUMBER has only the field's default width to go by.
int widestText(const Field &field)
{
    int chars = field.displayWidth();
    if (!isNumericType(field.dataType())) {
        return chars;
    }
    chars = std::max(chars, int(field.displayFormat().size()));
    if (field.precision() > 0) {
        const int decimals = std::max(field.scale(), 0);
        const int integers = std::max(field.precision() - decimals, 1);
        chars = std::max(chars, integers + (integers - 1) / 3 + (decimals > 0 ? decimals + 1 : 0) + 1);
    }
    return chars;
}

} // namespace

DBGrid::DBGrid(QWidget *parent)
    : Guarded<QTableView>(parent)
    , m_model(new DataSetModel(this))
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
        emit titleClicked(section, m_model->columns().at(std::size_t(section)).fieldName);
    }));
    connect(m_model, &DataSetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && currentIndex().row() != row) {
            const int column = std::max(0, currentIndex().column());
            QTableView::setCurrentIndex(m_model->index(row, column));
        }
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const auto &columns = m_model->columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            setColumnHidden(int(i), !columns[i].visible);
            if (columns[i].width > 0) {
                setColumnWidth(int(i), columns[i].width);
            }
        }
        if (m_fieldChars > 0) {
            sizeColumnsFromFields(m_fieldChars);
        }
        const Query *query = m_model->dataSet();
        if (query && query->currentRow() >= 0) {
            QTableView::setCurrentIndex(m_model->index(query->currentRow(), 0));
        }
    });
}

void DBGrid::setColumns(std::vector<GridColumn> columns)
{
    m_model->setColumns(std::move(columns));
}

void DBGrid::sizeColumnsFromFields(int maxChars)
{
    m_fieldChars = maxChars;
    const int cellChar = fontMetrics().averageCharWidth();
    QHeaderView *header = horizontalHeader();
    // Titles are few: measured as drawn, in bold as the current column's is.
    QFont titleFont = header->font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const int titleChar = titleMetrics.averageCharWidth();
    // Room for the cell's and the title's margins, and the sort arrow the title may show.
    const int cellPadding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    const int titlePadding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header)
                             + style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const auto &columns = m_model->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int section = int(i);
        if (columns[i].width > 0 || isColumnHidden(section)) {
            continue;
        }
        const Field *field = m_model->fieldOf(section);
        const int chars = std::min(maxChars, field ? widestText(*field) : 0);
        const QString title = m_model->headerData(section, Qt::Horizontal).toString();
        const int titleWidth = std::min(titleMetrics.horizontalAdvance(title), maxChars * titleChar);
        const int width = std::max(chars * cellChar + cellPadding, titleWidth + titlePadding);
        if (columnWidth(section) != width) {
            setColumnWidth(section, width);
        }
    }
}

void DBGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void DBGrid::setIndicator(bool shown)
{
    verticalHeader()->setVisible(shown);
}

void DBGrid::setTitles(bool shown)
{
    horizontalHeader()->setVisible(shown);
}

int DBGrid::selectedColumn() const
{
    return currentIndex().column();
}

void DBGrid::setSelectedColumn(int column)
{
    const int row = std::max(0, currentIndex().row());
    QTableView::setCurrentIndex(m_model->index(row, column));
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    // QTableView's Ctrl+End only reaches the last row read so far (one rowset further a press).
    if (goesToAnEnd(event, m_model->dataSet())) {
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        // The next visible column, wrapping from the last to the first.
        const int count = m_model->columnCount();
        int column = currentIndex().column();
        for (int step = 0; step < count; ++step) {
            column = (column + 1) % count;
            if (!isColumnHidden(column)) {
                break;
            }
        }
        setSelectedColumn(column);
        event->accept();
        return;
    }
    Guarded<QTableView>::keyPressEvent(event);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Guarded<QTableView>::currentChanged(current, previous);
    if (current.isValid() && current.row() != previous.row()) {
        const bool moved = guard([&] { m_model->setCurrentRow(current.row()); });
        // A refused move (the record being edited could not be saved) leaves the dataset where
        // it was: the grid goes back there, unless the refusal already put it there itself.
        const Query *query = m_model->dataSet();
        if (!moved && query && query->isActive() && query->currentRow() >= 0
            && currentIndex().row() != query->currentRow()) {
            QTableView::setCurrentIndex(m_model->index(query->currentRow(), std::max(0, currentIndex().column())));
        }
    }
}

// A hidden grid has no geometry to keep up, yet a dialog's grid is reopened and shown again and
// again: every open resets its model, and every show resends resize and show events to the
// grid and to both headers, each of which lays the whole view out (scroll bars, margins,
// headers). Until the grid's own show event those layouts are put off and done once there.
void DBGrid::updateGeometries()
{
    if (!m_shown) {
        m_geometryPending = true;
        return;
    }
    m_geometryPending = false;
    Guarded<QTableView>::updateGeometries();
}

void DBGrid::showEvent(QShowEvent *event)
{
    m_shown = true;
    if (m_geometryPending) {
        updateGeometries();
    }
    Guarded<QTableView>::showEvent(event);
}

void DBGrid::hideEvent(QHideEvent *event)
{
    m_shown = false;
    Guarded<QTableView>::hideEvent(event);
}

} // namespace tk
