#include "toolkit/ui/uidbgrid.h"

#include "toolkit/db/datasource.h"
#include "toolkit/db/query.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tk {

DBGrid::DBGrid(QWidget *parent)
    : Guarded<QTableView>(parent)
    , m_model(new DataSetModel(this))
{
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
        guard([&] { m_model->setCurrentRow(current.row()); });
    }
}

} // namespace tk
