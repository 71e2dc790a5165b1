/*
 * Feeds the rows of a data source's query to Qt item views as a table, showing only the rows
 * fetched so far and asking for more as the views need them. The source's signals drive it: each
 * handler compares the query with m_rows, the row count already announced to the views, and then
 * inserts, removes, repaints or resets. reset() rebuilds m_fieldIndex, which maps each column to a
 * field index or -1, and cell reads and writes go through that map. Edits take the opposite path:
 * setData() moves the query to the row, puts the source into edit and writes the field.
 */
#include "toolkit/ui/uidatasetmodel.h"

#include "toolkit/db/database.h"
#include "toolkit/db/datasource.h"
#include "toolkit/db/query.h"
#include "toolkit/db/statementrunner.h"
#include "toolkit/ui/uiguard.h"
#include "toolkit/ui/uiwait.h"

namespace tk {

DataSetModel::DataSetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    installWaitWindow();
}

Query *DataSetModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

// The old connections are dropped before the new source is stored, so a former source can no
// longer change m_rows. A null source is allowed: the closing reset() then leaves the model with
// no rows.
void DataSetModel::setDataSource(DataSource *source)
{
    for (const auto &connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::dataChanged, this, &DataSetModel::reset);
        m_connections << connect(source, &DataSource::rowsFetched, this, &DataSetModel::rowsArrived);
        m_connections << connect(source, &DataSource::rowInserted, this, [this](int row) {
            // The dataset enters the insert state before it reports the new row, and that state
            // change already read the row count again: the row is counted once.
            const Query *query = dataSet();
            // For example, with 5 rows shown, an insert raises fetchedCount() to 6 and the
            // stateChanged handler resets m_rows to 6. When rowInserted follows, 6 >= 6 holds and
            // no second row is added.
            if (query && query->isActive() && m_rows >= query->fetchedCount()) {
                return;
            }
            beginInsertRows({}, row, row);
            ++m_rows;
            endInsertRows();
        });
        m_connections << connect(source, &DataSource::rowRemoved, this, [this](int row) {
            // A row that was never announced to the views must not be removed from them: Qt
            // requires the range given to beginRemoveRows() to exist in the model.
            if (row < 0 || row >= m_rows) {
                return;
            }
            beginRemoveRows({}, row, row);
            --m_rows;
            endRemoveRows();
        });
        m_connections << connect(source, &DataSource::rowChanged, this, [this](int row) {
            if (row >= 0 && row < m_rows) {
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
                // The row header shows the record's state, so it is repainted along with the
                // cells.
                emit headerDataChanged(Qt::Vertical, row, row);
            }
        });
        m_connections << connect(source, &DataSource::recordChanged, this, [this] {
            const Query *query = dataSet();
            const int row = query ? query->currentRow() : -1;
            if (row >= 0 && row < m_rows) {
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            }
        });
        m_connections << connect(source, &DataSource::stateChanged, this, [this] {
            const Query *query = dataSet();
            // A differing row count calls for a full reset. With the count unchanged only the row
            // indicator can be stale, so just the vertical header is repainted.
            if (query && query->isActive() && query->fetchedCount() != m_rows) {
                reset();
                return;
            }
            if (m_rows > 0) {
                emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
            }
        });
        m_connections << connect(source, &DataSource::scrolled, this, [this] {
            const Query *query = dataSet();
            if (query && query->isActive()) {
                // Rows fetched by the move are announced before currentRowChanged, so a receiver
                // can select the new row in a model that already contains it.
                if (query->fetchedCount() > m_rows) {
                    rowsArrived(m_rows, query->fetchedCount() - 1);
                }
                emit currentRowChanged(query->currentRow());
                if (m_rows > 0) {
                    emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
                }
            }
        });
    }
    reset();
}

// An empty list brings back the columns derived from the query. The reset() at the end is needed
// because m_fieldIndex still describes the previous columns.
void DataSetModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
    reset();
}

const std::vector<GridColumn> &DataSetModel::columns() const
{
    return m_columns.empty() ? m_defaultColumns : m_columns;
}

// Throws std::out_of_range for a bad index. Without columns from setColumns() the reference points
// into the derived list, which every reset() rebuilds: changes made there are lost and the
// reference must not be kept.
GridColumn &DataSetModel::column(int index)
{
    return m_columns.empty() ? m_defaultColumns.at(std::size_t(index)) : m_columns.at(std::size_t(index));
}

// The column name must match exactly while the field name ignores case; the first column matching
// either way wins, and -1 means none.
int DataSetModel::columnOf(const QString &name) const
{
    const auto &list = columns();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name || list[i].fieldName.compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

// Returns nullptr for a closed query, a column out of range or a column whose field the query
// lacks. Callers treat that as a column without a field: left aligned, not editable.
Field *DataSetModel::fieldOf(int column) const
{
    const Query *query = dataSet();
    if (!query || !query->isActive() || column < 0 || column >= int(m_fieldIndex.size()) || m_fieldIndex[std::size_t(column)] < 0) {
        return nullptr;
    }
    return query->field(m_fieldIndex[std::size_t(column)]);
}

void DataSetModel::setAlternatingColors(const QColor &even, const QColor &odd)
{
    m_evenColor = even;
    m_oddColor = odd;
}

// Clears first, so the derived columns vanish once explicit ones are set or the query closes.
// Hidden fields still get a column, marked not visible, which keeps the order of the query's
// fields.
void DataSetModel::defaultColumns()
{
    m_defaultColumns.clear();
    const Query *query = dataSet();
    if (!m_columns.empty() || !query || !query->isActive()) {
        return;
    }
    for (Field *field : query->fields()) {
        GridColumn column;
        column.name = field->fieldName();
        column.fieldName = field->fieldName();
        column.visible = field->isVisible();
        m_defaultColumns.push_back(column);
    }
}

void DataSetModel::reset()
{
    beginResetModel();
    // Must run before the loop below, since columns() may return the list it builds.
    defaultColumns();
    m_fieldIndex.clear();
    const Query *query = dataSet();
    // A disabled source counts as closed: no rows, and -1 for every column.
    const bool active = query && query->isActive() && (!m_source || m_source->isEnabled());
    for (const GridColumn &column : columns()) {
        const Field *field = active ? query->findField(column.fieldName) : nullptr;
        m_fieldIndex.push_back(field ? field->index() : -1);
    }
    m_rows = active ? query->fetchedCount() : 0;
    endResetModel();
}

void DataSetModel::rowsArrived(int first, int last)
{
    // Clips away rows already announced, so overlapping reports do no harm. With m_rows at 20, a
    // report of 15 to 39 inserts 20 to 39 and m_rows becomes 40; a report of 0 to 19 inserts
    // nothing.
    first = std::max(first, m_rows);
    if (last < first) {
        return;
    }
    beginInsertRows({}, first, last);
    m_rows = last + 1;
    endInsertRows();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

// The column must lie within m_fieldIndex; data() checks this before calling. The row being edited
// is read from the field itself, the others by row number.
QString DataSetModel::cellText(int row, int column) const
{
    const Query *query = dataSet();
    const int field = m_fieldIndex[std::size_t(column)];
    if (!query || field < 0) {
        return {};
    }
    if (row == query->currentRow() && query->isEditing()) {
        return query->field(field)->displayText();
    }
    return query->displayTextAt(row, field);
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= int(m_fieldIndex.size())) {
        return {};
    }
    const GridColumn &column = columns()[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column.kind == GridColumn::Kind::CheckBox) {
            return {};
        }
        return cellText(index.row(), index.column());
    case Qt::CheckStateRole:
        if (column.kind != GridColumn::Kind::CheckBox) {
            return {};
        }
        // Any text other than checkedValue, including an empty one, shows as unchecked; case is
        // ignored.
        return cellText(index.row(), index.column()).compare(column.checkedValue, Qt::CaseInsensitive) == 0
                   ? Qt::Checked
                   : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        // An alignment of 0 means none was chosen, and the field's type decides: numbers to the
        // right, the rest to the left.
        if (column.alignment) {
            return int(column.alignment);
        }
        const Field *field = fieldOf(index.column());
        const bool number = field && isNumericType(field->dataType());
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        // A row colour function replaces the alternating colours entirely: an invalid colour from
        // it leaves the row without a background instead of falling back to them.
        if (m_rowColor) {
            const QColor color = m_rowColor(index.row());
            return color.isValid() ? QVariant(color) : QVariant();
        }
        if (m_evenColor.isValid()) {
            return index.row() % 2 == 0 ? m_evenColor : m_oddColor;
        }
        return {};
    default:
        return {};
    }
}

void DataSetModel::setCurrentRow(int row)
{
    Query *query = dataSet();
    if (query && query->isActive() && row >= 0 && row != query->currentRow()) {
        // Model rows count from 0 and record numbers from 1, so row 0 is record 1.
        query->setRecNo(row + 1);
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) {
        return false;
    }
    const GridColumn &column = columns()[std::size_t(index.column())];
    QString text;
    if (role == Qt::CheckStateRole && column.kind == GridColumn::Kind::CheckBox) {
        text = value.toInt() == Qt::Checked ? column.checkedValue : column.uncheckedValue;
    } else if (role == Qt::EditRole && column.kind != GridColumn::Kind::CheckBox) {
        text = value.toString();
    } else {
        return false;
    }
    // Set only as the last step, so it stays false when edit() refuses or an exception cuts the
    // write short.
    bool written = false;
    guard([&] {
        // The row has to become current first, because edit() and the field work on the query's
        // current record.
        setCurrentRow(index.row());
        if (!m_source->edit()) {
            return;
        }
        fieldOf(index.column())->setAsString(text);
        if (m_postImmediately) {
            dataSet()->post();
        }
        written = true;
    });
    // Sent even after a failed write, so that the view reads the cell again and shows what the
    // query really holds.
    emit dataChanged(index, index);
    return written;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn &column = columns()[std::size_t(index.column())];
    const Field *field = fieldOf(index.column());
    // Writing needs all of these at once: a writable model, a writable column and an existing
    // field that is not read-only. setData() relies on this when it uses the field without a null
    // check.
    const bool writable = !m_readOnly && !column.readOnly && field && !field->isReadOnly();
    // A button cell is a text cell with a button beside it (the search of its code): the
    // code can be typed, or emptied, as well as chosen.
    if (writable && column.kind == GridColumn::Kind::CheckBox) {
        flags |= Qt::ItemIsUserCheckable;
    } else if (writable) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The row indicator: the current record, marked by its state.
        const Query *query = dataSet();
        if (role != Qt::DisplayRole || !query || section != query->currentRow()) {
            // Other rows get an empty string, so no row numbers appear in the header.
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        }
        switch (query->state()) {
        case DataSetState::Edit:
            return QStringLiteral("I");
        case DataSetState::Insert:
            return QStringLiteral("*");
        default:
            return QStringLiteral("►");
        }
    }
    if (section < 0 || section >= columnCount()) {
        return {};
    }
    const GridColumn &column = columns()[std::size_t(section)];
    if (role == Qt::DisplayRole) {
        // A check box column without a title keeps an empty header; other columns fall back to the
        // field's label, or to the field name when there is no field.
        if (!column.title.isEmpty() || column.kind == GridColumn::Kind::CheckBox) {
            return column.title;
        }
        const Field *field = fieldOf(section);
        return field ? field->displayLabel() : column.fieldName;
    }
    if (role == Qt::TextAlignmentRole) {
        return int(column.titleAlignment);
    }
    return {};
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    const Query *query = dataSet();
    // While a statement runs, the wait window's event loop lays out and paints the grids: they
    // read on once it has ended, not from inside it.
    return !parent.isValid() && query && query->isActive() && !query->isAllFetched() && !query->isBusy()
        && !statementRunning();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    Query *query = dataSet();
    if (parent.isValid() || !query || !query->isActive() || query->isBusy() || statementRunning()) {
        return;
    }
    // The database sets the size of each block; a query without one reads 20 rows at a time.
    const int rowset = query->database() ? query->database()->rowsetSize() : 20;
    guard([&] { query->fetchMore(rowset); });
    // Rows read without a signal (none expected) still reach the views.
    if (query->fetchedCount() > m_rows) {
        rowsArrived(m_rows, query->fetchedCount() - 1);
    }
}

} // namespace tk
