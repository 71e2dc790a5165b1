#pragma once

#include "toolkit/ui/uidatasetmodel.h"
#include "toolkit/ui/uiguard.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <QWidget>

#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;

namespace tk {

class Query;

// Ctrl+End and Ctrl+Home in a grid over the query: the last record (every row read) and the
// first, as the original grids move the dataset. True when the key was one of them (then
// taken, even without an open query); the grid follows the query's current record.
bool goesToAnEnd(QKeyEvent *event, Query *query);

// Rows of a dataset model grouped by the values of some columns, as a tree: one level per
// grouping column, the data rows as leaves. Groups are runs of equal values, so the dataset
// must be ordered by the grouping columns; rows fetched later join the last group or open
// new ones without rebuilding the tree.
class GroupingModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit GroupingModel(DataSetModel *source, QObject *parent = nullptr);
    ~GroupingModel() override;

    // Columns of the source model, outermost first; captions shown before the group's value.
    void setGroupColumns(const QList<int> &columns, const QStringList &captions);
    QList<int> groupColumns() const { return m_groupColumns; }
    // The column whose cell of a group row gives the group's text ("Família: 3 - FERRAMENTAS"):
    // the first column the view shows, which need not be the model's first.
    void setCaptionColumn(int column);
    int captionColumn() const { return m_captionColumn; }
    bool isGroup(const QModelIndex &index) const;
    // Source row of a leaf, -1 for a group.
    int sourceRow(const QModelIndex &index) const;
    QModelIndex indexOfSourceRow(int row, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Node;
    void rebuild();
    void append(int first, int last);
    QModelIndex indexOf(const Node *node) const;
    Node *nodeOf(const QModelIndex &index) const;

    DataSetModel *m_source;
    QList<int> m_groupColumns;
    QStringList m_captions;
    int m_captionColumn = 0;
    std::unique_ptr<Node> m_root;
    std::vector<Node *> m_leafOfRow;
    bool m_resetting = false;  // building the whole tree inside a reset: no insertions announced
};

// A band over some adjacent columns of a banded view.
struct GridBand
{
    QString caption;
    int firstColumn = 0;
    int columnCount = 1;
};

// The table view (the original's grid table view, plain or banded): columns of a dataset,
// optional grouping by columns with expand and collapse all, bands, check-box columns with
// their ticked and unticked values, drop-down cells (a choice is written at once) and button
// cells (typed into, or filled by their button), row colours, a footer with a row count, and
// the text "Carregando dados, aguarde..." while the grid is locked. Rows are read on demand as
// the view scrolls; Ctrl+End reads them all and goes to the last, Ctrl+Home to the first.
class GridView : public Guarded<QWidget>
{
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_model->dataSource(); }
    void setColumns(std::vector<GridColumn> columns);
    DataSetModel *dataModel() const { return m_model; }
    GroupingModel *groupingModel() const { return m_grouping; }
    QTreeView *view() const { return m_view; }

    // Groups rows by these columns (component names or field names), outermost first; the
    // grouping columns are hidden.
    void setGroupColumns(const QStringList &columns);
    void expandAll();
    void collapseAll();

    void setBands(const std::vector<GridBand> &bands);
    const std::vector<GridBand> &bands() const { return m_bands; }

    void setReadOnly(bool readOnly) { m_model->setReadOnly(readOnly); }
    void setRowColor(std::function<QColor(int row)> color) { m_model->setRowColor(std::move(color)); }
    void setAlternatingColors(const QColor &even, const QColor &odd) { m_model->setAlternatingColors(even, odd); }

    // A footer under the column showing the number of rows, in the original's number format
    // ("Total:,0" shows "Total:1.234"). Counting reads every row of the dataset.
    void setFooterCount(const QString &column, const QString &format);
    QString footerText() const;
    void updateFooter();

    // While locked the grid shows "Carregando dados, aguarde..." instead of its rows.
    void beginUpdate();
    void endUpdate();
    bool isLocked() const { return m_lockCount > 0; }
    QString lockedText() const;

signals:
    void buttonClicked(int column, int sourceRow);
    void cellDoubleClicked(int column, int sourceRow);
    void titleClicked(int column);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fetchWhileVisible();
    bool endOnScreen() const;
    void applyColumns();
    void followFirstColumn();
    void layoutBands();

    DataSetModel *m_model;
    GroupingModel *m_grouping;
    QTreeView *m_view;
    QWidget *m_bandHeader;
    QLabel *m_footer;
    QLabel *m_lockOverlay;
    std::vector<GridBand> m_bands;
    QString m_footerColumn;
    QString m_footerFormat;
    int m_lockCount = 0;
    bool m_fetching = false;
};

} // namespace tk
