#include "toolkit/ui/uigridview.h"

#include "toolkit/db/format.h"
#include "toolkit/db/datasource.h"
#include "toolkit/db/query.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace tk {

// ---- GroupingModel

struct GroupingModel::Node
{
    Node *parent = nullptr;
    int row = 0;
    int sourceRow = -1;
    QString value;
    int level = -1;
    std::vector<std::unique_ptr<Node>> children;
};

GroupingModel::GroupingModel(DataSetModel *source, QObject *parent)
    : QAbstractItemModel(parent)
    , m_source(source)
    , m_root(std::make_unique<Node>())
{
    connect(source, &QAbstractItemModel::modelReset, this, &GroupingModel::rebuild);
    connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (first == int(m_leafOfRow.size())) {
            append(first, last);
        } else {
            rebuild();
        }
    });
    connect(source, &QAbstractItemModel::rowsRemoved, this, &GroupingModel::rebuild);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                for (int row = topLeft.row(); row <= bottomRight.row() && row < int(m_leafOfRow.size()); ++row) {
                    emit dataChanged(indexOfSourceRow(row, topLeft.column()),
                                     indexOfSourceRow(row, bottomRight.column()), roles);
                }
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    rebuild();
}

GroupingModel::~GroupingModel() = default;

void GroupingModel::setGroupColumns(const QList<int> &columns, const QStringList &captions)
{
    m_groupColumns = columns;
    m_captions = captions;
    rebuild();
}

void GroupingModel::setCaptionColumn(int column)
{
    if (column == m_captionColumn) {
        return;
    }
    m_captionColumn = column;
    std::function<void(const Node *)> groupsOf = [&](const Node *node) {
        for (const auto &child : node->children) {
            if (child->sourceRow < 0) {
                const QModelIndex group = indexOf(child.get());
                emit dataChanged(group, group.siblingAtColumn(columnCount() - 1));
                groupsOf(child.get());
            }
        }
    };
    groupsOf(m_root.get());
}

void GroupingModel::rebuild()
{
    // The whole tree is built inside the reset: views see it once, and whatever they do on the
    // reset (counting, reading on) finds the tree complete and only appends to it.
    beginResetModel();
    m_root = std::make_unique<Node>();
    m_leafOfRow.clear();
    m_resetting = true;
    append(0, m_source->rowCount() - 1);
    m_resetting = false;
    endResetModel();
}

void GroupingModel::append(int first, int last)
{
    if (last < first) {
        return;
    }
    // Rows arrive in order, so of the nodes already shown only the open chain (the root and the
    // last group of each level) gains children. Those are gathered apart and announced as one
    // insertion per chain node, whatever the number of rows; groups opened by these rows take
    // their rows before they are announced with them.
    struct Open
    {
        Node *node;
        std::vector<std::unique_ptr<Node>> added;
    };
    std::vector<Open> chain;
    for (Node *node = m_root.get();;) {
        chain.push_back({node, {}});
        if (node->children.empty() || node->children.back()->sourceRow >= 0) {
            break;
        }
        node = node->children.back().get();
    }
    const auto adopt = [&](Node *parent, std::unique_ptr<Node> child) -> Node * {
        child->parent = parent;
        Node *raw = child.get();
        for (Open &open : chain) {
            if (open.node == parent) {
                raw->row = int(parent->children.size() + open.added.size());
                open.added.push_back(std::move(child));
                return raw;
            }
        }
        raw->row = int(parent->children.size());
        parent->children.push_back(std::move(child));
        return raw;
    };
    const auto lastChildOf = [&](Node *parent) -> Node * {
        for (Open &open : chain) {
            if (open.node == parent && !open.added.empty()) {
                return open.added.back().get();
            }
        }
        return parent->children.empty() ? nullptr : parent->children.back().get();
    };
    m_leafOfRow.reserve(std::size_t(last + 1));
    for (int row = first; row <= last; ++row) {
        Node *parent = m_root.get();
        for (int level = 0; level < m_groupColumns.size(); ++level) {
            const QString value = m_source->data(m_source->index(row, m_groupColumns.at(level))).toString();
            Node *lastChild = lastChildOf(parent);
            if (lastChild && lastChild->sourceRow < 0 && lastChild->value == value) {
                parent = lastChild;
                continue;
            }
            auto group = std::make_unique<Node>();
            group->value = value;
            group->level = level;
            parent = adopt(parent, std::move(group));
        }
        auto leaf = std::make_unique<Node>();
        leaf->sourceRow = row;
        m_leafOfRow.push_back(adopt(parent, std::move(leaf)));
    }
    for (auto open = chain.rbegin(); open != chain.rend(); ++open) {
        if (open->added.empty()) {
            continue;
        }
        Node *node = open->node;
        const int from = int(node->children.size());
        if (!m_resetting) {
            beginInsertRows(indexOf(node), from, from + int(open->added.size()) - 1);
        }
        for (auto &child : open->added) {
            node->children.push_back(std::move(child));
        }
        if (!m_resetting) {
            endInsertRows();
        }
    }
}

QModelIndex GroupingModel::indexOf(const Node *node) const
{
    if (!node || node == m_root.get()) {
        return {};
    }
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

GroupingModel::Node *GroupingModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

bool GroupingModel::isGroup(const QModelIndex &index) const
{
    return index.isValid() && nodeOf(index)->sourceRow < 0;
}

int GroupingModel::sourceRow(const QModelIndex &index) const
{
    return index.isValid() ? nodeOf(index)->sourceRow : -1;
}

QModelIndex GroupingModel::indexOfSourceRow(int row, int column) const
{
    if (row < 0 || row >= int(m_leafOfRow.size())) {
        return {};
    }
    const Node *leaf = m_leafOfRow[std::size_t(row)];
    return createIndex(leaf->row, column, const_cast<Node *>(leaf));
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (parent.column() > 0 || row < 0 || row >= int(node->children.size()) || column < 0
        || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column, node->children[std::size_t(row)].get());
}

QModelIndex GroupingModel::parent(const QModelIndex &child) const
{
    if (!child.isValid()) {
        return {};
    }
    return indexOf(nodeOf(child)->parent);
}

int GroupingModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0) {
        return 0;
    }
    return int(nodeOf(parent)->children.size());
}

int GroupingModel::columnCount(const QModelIndex &) const
{
    return m_source->columnCount();
}

QVariant GroupingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const Node *node = nodeOf(index);
    if (node->sourceRow >= 0) {
        return m_source->data(m_source->index(node->sourceRow, index.column()), role);
    }
    if (index.column() != m_captionColumn) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        const QString caption = node->level < m_captions.size() ? m_captions.at(node->level) : QString();
        return caption.isEmpty() ? node->value : caption + QStringLiteral(": ") + node->value;
    }
    if (role == Qt::FontRole) {
        QFont font = QApplication::font();
        font.setBold(true);
        return font;
    }
    return {};
}

bool GroupingModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = sourceRow(index);
    return row >= 0 && m_source->setData(m_source->index(row, index.column()), value, role);
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex &index) const
{
    const int row = sourceRow(index);
    if (row < 0) {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    return m_source->flags(m_source->index(row, index.column()));
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source->headerData(section, orientation, role);
}

bool GroupingModel::canFetchMore(const QModelIndex &) const
{
    // A tree view asks its root for more whenever the root's last row is on screen, which a
    // single open group always is; the grid view reads on from its scroll bar instead.
    return false;
}

void GroupingModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid()) {
        m_source->fetchMore({});
    }
}

// ---- cells

namespace {

// Drop-down editors for pick-list columns and the small button of button columns.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(GridView *grid, DataSetModel *model)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
        , m_model(model)
    {
    }

    std::function<void(int column, const QModelIndex &index)> onButton;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const GridColumn *column = columnOf(index);
        if (column && column->kind == GridColumn::Kind::DropDown) {
            auto *combo = new QComboBox(parent);
            combo->addItems(column->pickList);
            // The choice is written (and so posted) as soon as it is made, not when the editor
            // closes: a user who picks a type and goes on elsewhere has it stored.
            connect(combo, &QComboBox::activated, combo,
                    [this, combo] { emit const_cast<CellDelegate *>(this)->commitData(combo); });
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const GridColumn *column = columnOf(index);
        const bool groupRow = !(index.flags() & Qt::ItemIsSelectable);
        if (!column || groupRow
            || (column->kind != GridColumn::Kind::Button && column->kind != GridColumn::Kind::DropDown)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem textOption = option;
        textOption.rect.setRight(option.rect.right() - buttonWidth(option));
        QStyledItemDelegate::paint(painter, textOption, index);
        QStyleOptionButton button;
        button.rect = buttonRect(option);
        button.text = column->kind == GridColumn::Kind::Button ? QStringLiteral("...") : QStringLiteral("▾");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        const GridColumn *column = columnOf(index);
        const bool groupRow = !(index.flags() & Qt::ItemIsSelectable);
        if (column && column->kind == GridColumn::Kind::Button && !groupRow
            && event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (buttonRect(option).contains(mouse->position().toPoint()) && onButton) {
                onButton(index.column(), index);
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    const GridColumn *columnOf(const QModelIndex &index) const
    {
        if (!index.isValid() || index.column() >= int(m_model->columns().size())) {
            return nullptr;
        }
        return &m_model->columns()[std::size_t(index.column())];
    }
    static int buttonWidth(const QStyleOptionViewItem &option) { return std::min(18, option.rect.width() / 2); }
    static QRect buttonRect(const QStyleOptionViewItem &option)
    {
        return QRect(option.rect.right() - buttonWidth(option) + 1, option.rect.top(), buttonWidth(option),
                     option.rect.height());
    }

    GridView *m_grid;
    DataSetModel *m_model;
};

// Band captions painted over the column sections they span.
class BandHeader : public QWidget
{
public:
    BandHeader(QTreeView *view, const std::vector<GridBand> &bands, QWidget *parent)
        : QWidget(parent)
        , m_view(view)
        , m_bands(bands)
    {
        setFixedHeight(fontMetrics().height() + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QHeaderView *header = m_view->header();
        const int offset = m_view->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        for (const GridBand &band : m_bands) {
            int left = -1;
            int right = -1;
            for (int column = band.firstColumn; column < band.firstColumn + band.columnCount; ++column) {
                if (header->isSectionHidden(column)) {
                    continue;
                }
                const int x = header->sectionViewportPosition(column);
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x + header->sectionSize(column));
            }
            if (left < 0) {
                continue;
            }
            const QRect rect(offset + left, 0, right - left - 1, height() - 1);
            painter.fillRect(rect, palette().button());
            painter.setPen(palette().mid().color());
            painter.drawRect(rect);
            painter.setPen(palette().buttonText().color());
            painter.drawText(rect, Qt::AlignCenter, band.caption);
        }
    }

private:
    QTreeView *m_view;
    const std::vector<GridBand> &m_bands;
};

// The tree of a grid view. A group row is drawn as one caption across the row from the first
// column shown, where the tree's branches are drawn too: QTreeView spans a row only from the
// model's first column, which a grid often hides (an ID), and then draws nothing at all.
// Ctrl+End and Ctrl+Home go to the dataset's last and first records, not only to the last of
// the rows read so far.
class GridTree : public QTreeView
{
public:
    GridTree(GroupingModel *groups, DataSetModel *rows, QWidget *parent)
        : QTreeView(parent)
        , m_groups(groups)
        , m_rows(rows)
    {
    }

    // Reads one rowset more, when there is more to read.
    std::function<void()> readOn;

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = m_groups->captionColumn();
        if (!m_groups->isGroup(index) || isColumnHidden(column)) {
            QTreeView::drawRow(painter, option, index);
            return;
        }
        int depth = 0;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
            ++depth;
        }
        const int branches = indentation() * (depth + (rootIsDecorated() ? 1 : 0));
        const int left = columnViewportPosition(column);
        const int right = header()->length() - header()->offset();
        const QRect row(left, option.rect.y(), right - left, option.rect.height());

        QStyleOptionViewItem cell = option;
        cell.rect = row;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, painter, this);
        if (branches > 0) {
            drawBranches(painter, QRect(row.left(), row.top(), branches, row.height()), index);
        }
        const QModelIndex caption = index.siblingAtColumn(column);
        cell.rect = row.adjusted(branches, 0, 0, 0);
        cell.viewItemPosition = QStyleOptionViewItem::OnlyOne;
        itemDelegateForIndex(caption)->paint(painter, cell, caption);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (goesToAnEnd(event, m_rows->dataSet())) {
            scrollTo(currentIndex());
            return;
        }
        // The tree asks for more rows only as its scroll bar moves, which it never does while the
        // rows read so far fit the window: moving down from the last rows reads on first.
        const bool down = event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown
                          || (event->key() == Qt::Key_End && !(event->modifiers() & Qt::ControlModifier));
        if (down && readOn) {
            executeDelayedItemsLayout();
            readOn();
        }
        QTreeView::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (event->angleDelta().y() < 0 && readOn) {
            executeDelayedItemsLayout();
            readOn();
        }
        QTreeView::wheelEvent(event);
    }

private:

    GroupingModel *m_groups;
    DataSetModel *m_rows;
};

} // namespace

bool goesToAnEnd(QKeyEvent *event, Query *query)
{
    const bool control = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (!control || (event->key() != Qt::Key_End && event->key() != Qt::Key_Home)) {
        return false;
    }
    event->accept();
    if (query && query->isActive()) {
        guard([&] {
            if (event->key() == Qt::Key_End) {
                query->last();
            } else {
                query->first();
            }
        });
    }
    return true;
}

// ---- GridView

GridView::GridView(QWidget *parent)
    : Guarded<QWidget>(parent)
    , m_model(new DataSetModel(this))
    , m_grouping(new GroupingModel(m_model, this))
    , m_view(new GridTree(m_grouping, m_model, this))
    , m_footer(new QLabel(this))
    , m_lockOverlay(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bandHeader = new BandHeader(m_view, m_bands, this);
    m_bandHeader->hide();
    layout->addWidget(m_bandHeader);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    m_footer->hide();
    m_footer->setFrameShape(QFrame::StyledPanel);

    static_cast<GridTree *>(m_view)->readOn = [this] { fetchWhileVisible(); };
    m_view->setModel(m_grouping);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setItemsExpandable(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    m_view->header()->setSectionsClickable(true);
    m_view->header()->setStretchLastSection(false);

    auto *delegate = new CellDelegate(this, m_model);
    delegate->onButton = [this](int column, const QModelIndex &index) {
        guard([&] {
            const int row = m_grouping->sourceRow(index);
            m_model->setCurrentRow(row);
            emit buttonClicked(column, row);
        });
    };
    m_view->setItemDelegate(delegate);

    m_lockOverlay->setObjectName(QStringLiteral("lockedText"));
    m_lockOverlay->setText(lockedText());
    m_lockOverlay->setAlignment(Qt::AlignCenter);
    m_lockOverlay->setAutoFillBackground(true);
    m_lockOverlay->setFrameShape(QFrame::Box);
    m_lockOverlay->hide();

    connect(m_view->header(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
        emit titleClicked(section);
    }));
    connect(m_view, &QTreeView::doubleClicked, this, guarded([this](const QModelIndex &index) {
        const int row = m_grouping->sourceRow(index);
        if (row >= 0) {
            emit cellDoubleClicked(index.column(), row);
        } else if (index.column() != 0) {
            // QTreeView opens and closes a group on a double click in the model's first column
            // only; the caption may lie in another.
            const QModelIndex group = index.siblingAtColumn(0);
            m_view->setExpanded(group, !m_view->isExpanded(group));
        }
    }));
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex &current) {
                const int row = m_grouping->sourceRow(current);
                if (row >= 0) {
                    m_model->setCurrentRow(row);
                }
            }));
    connect(m_model, &DataSetModel::currentRowChanged, this, [this](int row) {
        const QModelIndex index = m_grouping->indexOfSourceRow(row);
        if (index.isValid() && m_grouping->sourceRow(m_view->currentIndex()) != row) {
            m_view->setCurrentIndex(index);
        }
    });
    connect(m_grouping, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        // A new tree opens with every group expanded, in one layout of the view.
        if (!m_grouping->groupColumns().isEmpty()) {
            m_view->expandAll();
        }
        updateFooter();
        // Read again, the dataset holds one rowset; when that does not fill the window no
        // scroll bar changes to ask for more. Asked once the view has taken in the new rows.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible()) {
                    m_view->doItemsLayout();
                    fetchWhileVisible();
                }
            },
            Qt::QueuedConnection);
    });
    connect(m_grouping, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                // New groups open expanded, as the grid shows its groups; groups the user closed
                // stay closed as their rows arrive.
                for (int row = first; row <= last; ++row) {
                    const QModelIndex child = m_grouping->index(row, 0, parent);
                    if (m_grouping->isGroup(child)) {
                        m_view->expandRecursively(child);
                    }
                }
            });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == m_view->verticalScrollBar()->maximum()) {
            fetchWhileVisible();
        }
    });
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fetchWhileVisible(); });
    connect(m_view->header(), &QHeaderView::sectionResized, m_bandHeader, qOverload<>(&QWidget::update));
    connect(m_view->header(), &QHeaderView::sectionMoved, this, [this] { followFirstColumn(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_bandHeader, qOverload<>(&QWidget::update));
}

void GridView::fetchWhileVisible()
{
    // One rowset more while the last row is on screen: the window fills, or the user has
    // scrolled to the end.
    // The scroll bar's range does not change while the rows still fit the window, so no signal
    // of it asks again: the view is laid out after each rowset and read on until it is filled.
    // Where the last row lies is asked of the view itself: the scroll bar's range follows the
    // layout only later.
    if (m_fetching || !isVisible()) {
        return;
    }
    m_fetching = true;
    while (m_model->canFetchMore({}) && endOnScreen()) {
        const int before = m_model->rowCount();
        m_model->fetchMore({});
        if (m_model->rowCount() == before) {
            break;
        }
        m_view->doItemsLayout();
    }
    m_fetching = false;
}

bool GridView::endOnScreen() const
{
    // The last row shown: the last of the last group, unless that group is closed.
    QModelIndex last;
    for (QModelIndex parent; m_grouping->rowCount(parent) > 0;) {
        last = m_grouping->index(m_grouping->rowCount(parent) - 1, m_grouping->captionColumn(), parent);
        if (!m_grouping->isGroup(last) || !m_view->isExpanded(last.siblingAtColumn(0))) {
            break;
        }
        parent = last.siblingAtColumn(0);
    }
    if (!last.isValid()) {
        return true;
    }
    const QRect rect = m_view->visualRect(last);
    return !rect.isValid() || rect.top() < m_view->viewport()->height();
}

void GridView::showEvent(QShowEvent *event)
{
    Guarded<QWidget>::showEvent(event);
    fetchWhileVisible();
}

void GridView::setDataSource(DataSource *source)
{
    m_model->setDataSource(source);
}

void GridView::setColumns(std::vector<GridColumn> columns)
{
    m_model->setColumns(std::move(columns));
    applyColumns();
}

void GridView::setGroupColumns(const QStringList &columns)
{
    QList<int> indexes;
    QStringList captions;
    for (const QString &name : columns) {
        const int column = m_model->columnOf(name);
        if (column >= 0) {
            indexes.append(column);
            captions.append(m_model->headerData(column, Qt::Horizontal).toString());
        }
    }
    m_view->setRootIsDecorated(!indexes.isEmpty());
    m_grouping->setGroupColumns(indexes, captions);
    applyColumns();
    expandAll();
}

void GridView::expandAll()
{
    m_view->expandAll();
}

void GridView::collapseAll()
{
    m_view->collapseAll();
}

void GridView::setBands(const std::vector<GridBand> &bands)
{
    m_bands = bands;
    m_bandHeader->setVisible(!m_bands.empty());
    m_bandHeader->update();
}

void GridView::applyColumns()
{
    const auto &columns = m_model->columns();
    const QList<int> grouped = m_grouping->groupColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_view->setColumnHidden(int(i), !columns[i].visible || grouped.contains(int(i)));
        if (columns[i].width > 0) {
            m_view->setColumnWidth(int(i), columns[i].width);
        }
    }
    followFirstColumn();
    m_bandHeader->update();
}

void GridView::followFirstColumn()
{
    // The tree's branches and the group captions go in the first column shown (the view draws
    // each group row across the whole width from there).
    const QHeaderView *header = m_view->header();
    int first = -1;
    for (int visual = 0; visual < header->count() && first < 0; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!m_view->isColumnHidden(logical)) {
            first = logical;
        }
    }
    first = std::max(first, 0);
    m_view->setTreePosition(first);
    m_grouping->setCaptionColumn(first);
    // The rows' indentation lies inside that column. A column without a width of its own gets
    // room for it beside its default width (a width given to the column already counts it).
    const auto &columns = m_model->columns();
    if (!m_grouping->groupColumns().isEmpty() && first < int(columns.size())
        && columns[std::size_t(first)].width <= 0) {
        const int levels = int(m_grouping->groupColumns().size()) + (m_view->rootIsDecorated() ? 1 : 0);
        m_view->setColumnWidth(first, header->defaultSectionSize() + levels * m_view->indentation());
    }
    m_view->viewport()->update();
}

void GridView::setFooterCount(const QString &column, const QString &format)
{
    m_footerColumn = column;
    m_footerFormat = format;
    m_footer->setVisible(!column.isEmpty());
    updateFooter();
}

QString GridView::footerText() const
{
    return m_footer->text();
}

void GridView::updateFooter()
{
    if (m_footerColumn.isEmpty()) {
        return;
    }
    Query *query = m_model->dataSet();
    const int count = query && query->isActive() ? query->recordCount() : 0;
    // Text before the number pattern is copied as it is: "Total:,0" -> "Total:" and ",0".
    int patternStart = 0;
    while (patternStart < m_footerFormat.size()
           && !QStringLiteral("0#,.").contains(m_footerFormat.at(patternStart))) {
        ++patternStart;
    }
    const QString text = m_footerFormat.left(patternStart) + formatFloat(m_footerFormat.mid(patternStart), count);
    m_footer->setText(text);
    // The count sits under its column.
    const int column = m_model->columnOf(m_footerColumn);
    const int x = column >= 0 ? m_view->header()->sectionViewportPosition(column) : 0;
    m_footer->setContentsMargins(std::max(0, x) + m_view->frameWidth(), 2, 2, 2);
}

QString GridView::lockedText() const
{
    return tr("Carregando dados, aguarde...");
}

void GridView::beginUpdate()
{
    if (m_lockCount++ == 0) {
        m_view->setUpdatesEnabled(false);
        m_lockOverlay->setText(lockedText());
        m_lockOverlay->setGeometry(m_view->geometry());
        m_lockOverlay->show();
        m_lockOverlay->raise();
    }
}

void GridView::endUpdate()
{
    if (m_lockCount > 0 && --m_lockCount == 0) {
        m_lockOverlay->hide();
        m_view->setUpdatesEnabled(true);
        applyColumns();
        updateFooter();
    }
}

void GridView::resizeEvent(QResizeEvent *event)
{
    Guarded<QWidget>::resizeEvent(event);
    m_lockOverlay->setGeometry(m_view->geometry());
}

} // namespace tk
