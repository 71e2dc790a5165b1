#pragma once

#include "toolkit/ui/uidatasetmodel.h"
#include "toolkit/ui/uiguard.h"

#include <QTableView>

namespace tk {

// The plain data grid (TDBGrid): titles, the row indicator, a signal for title clicks,
// read-only mode, and Enter moving to the next column (wrapping from the last to the
// first). The selected row is the dataset's current record, both ways.
class DBGrid : public Guarded<QTableView>
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget *parent = nullptr);

    DataSetModel *dataModel() const { return m_model; }
    void setDataSource(DataSource *source) { m_model->setDataSource(source); }
    DataSource *dataSource() const { return m_model->dataSource(); }
    void setColumns(std::vector<GridColumn> columns);
    // Widens each column without a width of its own to its field's display width or its title,
    // whichever is longer, at the average character width, at most `maxChars` characters; a
    // number as wide as its display format or its declared digits show it. Measures no cell
    // text, so it costs the same however many rows the grid holds. The grid keeps doing so each
    // time its dataset opens again (a search), instead of falling back to the default width.
    void sizeColumnsFromFields(int maxChars = 40);

    bool isReadOnly() const { return m_model->isReadOnly(); }
    void setReadOnly(bool readOnly);
    void setIndicator(bool shown);
    void setTitles(bool shown);
    int selectedColumn() const;
    void setSelectedColumn(int column);

signals:
    void titleClicked(int column, const QString &fieldName);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    DataSetModel *m_model;
    bool m_shown = false;            // between the grid's show event and its hide event
    bool m_geometryPending = false;  // a geometry update was put off while hidden
    int m_fieldChars = 0;            // sizeColumnsFromFields' limit once asked; 0 before
};

} // namespace tk
