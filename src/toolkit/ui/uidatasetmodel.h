#pragma once

#include "toolkit/db/datasource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace tk {

class Field;
class Query;

// One column of a grid over a dataset.
struct GridColumn
{
    enum class Kind { Text, CheckBox, DropDown, Button };

    QString name;       // the component's name, e.g. "grdColunSelecionado"
    QString fieldName;
    QString title;      // the field's display label when empty
    Kind kind = Kind::Text;
    bool visible = true;
    bool readOnly = false;
    int width = 0;      // pixels; 0 lets the grid choose
    Qt::Alignment alignment;          // default: numbers right, others left
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    QStringList pickList; // drop-down cells
    int band = -1;        // index of the band over the column (banded views)
};

// Table model over a dataset's rows, fetched on demand: the model holds as many rows as the
// dataset has read and asks it for one more rowset when a view scrolls to the end. Columns
// are the given ones, or every field of the dataset when none were given.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(QObject *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    Query *dataSet() const;

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const;
    GridColumn &column(int index);
    int columnOf(const QString &name) const;
    Field *fieldOf(int column) const;

    // Cell edits (ticks, drop-down choices) are posted at once when set (the default).
    void setPostImmediately(bool post) { m_postImmediately = post; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Row background: a function of the row, else the alternating colours when set.
    void setRowColor(std::function<QColor(int row)> color) { m_rowColor = std::move(color); }
    void setAlternatingColors(const QColor &even, const QColor &odd);

    // Moves the dataset to a row (0-based).
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // The dataset's current record moved to this row.
    void currentRowChanged(int row);

private:
    void reset();
    void rowsArrived(int first, int last);
    QString cellText(int row, int column) const;
    void defaultColumns();

    QPointer<DataSource> m_source;
    std::vector<GridColumn> m_columns;
    std::vector<GridColumn> m_defaultColumns;
    std::vector<int> m_fieldIndex;
    QList<QMetaObject::Connection> m_connections;
    int m_rows = 0;
    bool m_postImmediately = true;
    bool m_readOnly = false;
    std::function<QColor(int)> m_rowColor;
    QColor m_evenColor;
    QColor m_oddColor;
};

} // namespace tk
