/*
 * Tests the plain DBGrid and the GridView, with its table, grouped and banded forms, against a
 * real query on a test database. A fixture fills a table and chains database, query and data
 * source; a case attaches a grid to the source and opens the query. Rows then arrive in rowsets of
 * 20 as the grid asks for them, so many cases compare the rows read so far with the rows in the
 * table. Grid and dataset also drive each other: selecting a row moves the record, and moving the
 * record selects the row.
 */
#include "testdb.h"
#include "toolkit/db/database.h"
#include "toolkit/db/datasource.h"
#include "toolkit/db/exceptions.h"
#include "toolkit/db/query.h"
#include "toolkit/ui/uidbgrid.h"
#include "toolkit/ui/uigridview.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace tk;

namespace {

// A table of materials grouped by family: `rows` rows, 500 to a family, and a tick column.
struct GridFixture
{
    explicit GridFixture(int rows)
    {
        db.exec("CREATE TABLE KORVA_MAT.TESTE_GRADE (CODIGO NUMBER, FAMILIA VARCHAR2(20), NOME VARCHAR2(40), "
                "SELECIONA NUMBER)");
        // All inserts share one transaction, which spares a commit for each row; one case asks for
        // 100000 rows.
        db.session().begin();
        auto insert = db.session().prepare(
            "INSERT INTO KORVA_MAT.TESTE_GRADE (CODIGO, FAMILIA, NOME, SELECIONA) VALUES (:c, :f, :n, :s)");
        for (int i = 1; i <= rows; ++i) {
            insert->bind("c", korva::db::Value::real(i));
            // Integer division puts 500 rows in a family: codes 1 to 500 give "Família 1" and 501
            // starts "Família 2". With 1200 rows there are three families, the last one holding
            // 200.
            insert->bind("f", korva::db::Value::text("Família " + std::to_string((i - 1) / 500 + 1)));
            insert->bind("n", korva::db::Value::text("Material " + std::to_string(i)));
            // Every third code is ticked: 3, 6, 9 and so on. Counted from zero, the first ticked
            // row is row 2.
            insert->bind("s", korva::db::Value::real(i % 3 == 0 ? 1 : 0));
            insert->execute();
        }
        db.session().commit();
        database.setDatabaseName("Data_Base");
        database.adoptHandle(db.handle());
        // The query is tied to the database by this name, so both must use the same one. The query
        // is left closed; each case opens it when its grid is ready.
        query.setDatabaseName("Data_Base");
        query.setSql({"SELECT CODIGO, FAMILIA, NOME, SELECIONA FROM KORVA_MAT.TESTE_GRADE ORDER BY CODIGO"});
        source.setDataSet(&query);
    }

    static std::vector<GridColumn> columns()
    {
        GridColumn tick;
        tick.name = "view_MateriaisSELECIONA";
        tick.fieldName = "SELECIONA";
        tick.kind = GridColumn::Kind::CheckBox;
        GridColumn code;
        code.name = "CODIGO";
        code.fieldName = "CODIGO";
        code.title = "Código";
        GridColumn family;
        family.name = "FAMILIA";
        family.fieldName = "FAMILIA";
        family.title = "Família";
        GridColumn name;
        name.name = "NOME";
        name.fieldName = "NOME";
        name.title = "Material";
        name.kind = GridColumn::Kind::Button;
        // This order differs from the SELECT list: the tick column comes first here, so the code
        // is column 1. In a grid without set columns the fields keep the query's order and the
        // code is column 0.
        return {tick, code, family, name};
    }

    // Members are destroyed in reverse order, so the data source, query and database go before the
    // connection they work on.
    TestDb db;
    tk::Database database;
    tk::Query query;
    tk::DataSource source;
};

// Gives back the item view to send keys and scrolling to, while `owner` receives the widget to
// size and show. For the plain grid both are the same object; otherwise the view lives inside the
// owner and must not be used after it.
QAbstractItemView *makeGrid(const QString &kind, GridFixture &f, std::unique_ptr<QWidget> &owner)
{
    if (kind == "plain") {
        auto *grid = new DBGrid;
        grid->setDataSource(&f.source);
        owner.reset(grid);
        return grid;
    }
    auto *view = new GridView;
    view->setDataSource(&f.source);
    view->setColumns(GridFixture::columns());
    if (kind == "grouped") {
        view->setGroupColumns({"FAMILIA"});
    }
    if (kind == "banded") {
        view->setBands({{"Material", 1, 3}});
    }
    owner.reset(view);
    return view->view();
}

// Materials grouped by family and group, given as runs "family/group*count" in their order
// ("A/x*3 A/y*25"), in a grid showing a row count under the code.
struct GroupedList
{
    explicit GroupedList(const QString &runs)
    {
        db.exec("CREATE TABLE KORVA_MAT.TESTE_LISTA (CODIGO NUMBER, FAMILIA VARCHAR2(20), GRUPO VARCHAR2(20), "
                "NOME VARCHAR2(40))");
        auto insert = db.session().prepare(
            "INSERT INTO KORVA_MAT.TESTE_LISTA (CODIGO, FAMILIA, GRUPO, NOME) VALUES (:c, :f, :g, :n)");
        // For "A/y*25" the part before the star splits into family "A" and group "y", and the part
        // after it is the number of rows. Skipping empty parts makes an empty string mean a table
        // without rows.
        for (const QString &run : runs.split(' ', Qt::SkipEmptyParts)) {
            const QStringList where = run.section('*', 0, 0).split('/');
            for (int i = 0; i < run.section('*', 1).toInt(); ++i) {
                ++rows;
                // Codes keep counting across the runs, so ordering by CODIGO returns the rows in
                // the order of the runs.
                insert->bind("c", korva::db::Value::real(rows));
                insert->bind("f", korva::db::Value::text(where.at(0).toStdString()));
                insert->bind("g", korva::db::Value::text(where.at(1).toStdString()));
                insert->bind("n", korva::db::Value::text("Material " + std::to_string(rows)));
                insert->execute();
            }
        }
        database.setDatabaseName("Data_Base");
        database.adoptHandle(db.handle());
        query.setDatabaseName("Data_Base");
        query.setSql({"SELECT CODIGO, FAMILIA, GRUPO, NOME FROM KORVA_MAT.TESTE_LISTA ORDER BY CODIGO"});
        source.setDataSet(&query);
        view.setDataSource(&source);
        std::vector<GridColumn> columns(4);
        const char *names[] = {"CODIGO", "FAMILIA", "GRUPO", "NOME"};
        const char *titles[] = {"Código", "Família", "Grupo", "Material"};
        for (std::size_t i = 0; i < columns.size(); ++i) {
            columns[i].name = names[i];
            columns[i].fieldName = names[i];
            columns[i].title = titles[i];
        }
        view.setColumns(columns);
        // The first name is the outer level: families at the top, groups inside them, rows at the
        // bottom.
        view.setGroupColumns({"FAMILIA", "GRUPO"});
    }

    // The tree as text: "Família: A [Grupo: x (3), Grupo: y (25)]", a "-" after a closed
    // group, with a check that every row shows exactly once and in order.
    QString tree() const
    {
        const GroupingModel *model = view.groupingModel();
        // The source row expected next. It runs on through the whole walk, across groups, so a row
        // missing, doubled or out of place is noticed wherever it stands.
        int next = 0;
        std::function<QString(const QModelIndex &)> describe = [&](const QModelIndex &parent) {
            QStringList parts;
            int leaves = 0;
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex child = model->index(r, 0, parent);
                if (!model->isGroup(child)) {
                    // A row in its place counts 1 and a misplaced one 1000, so an ordering error
                    // shows up in the printed count: three rows with one misplaced give 1002.
                    leaves += model->sourceRow(child) == next ? 1 : 1000;
                    ++next;
                    continue;
                }
                // A group's text is read from the caption column, the one column of the group row
                // that carries it.
                const QString text = model->data(child.siblingAtColumn(model->captionColumn())).toString()
                                     + (view.view()->isExpanded(child) ? "" : "-");
                const int rowsBelow = model->rowCount(child);
                // The first child decides the brackets: square ones around nested groups, round
                // ones around a count of rows.
                const bool hasGroups = rowsBelow > 0 && model->isGroup(model->index(0, 0, child));
                parts << (hasGroups ? text + " [" + describe(child) + "]"
                                    : text + " (" + describe(child) + ")");
            }
            // Without any group the count itself is the text, so an empty list reads "0".
            return parts.isEmpty() ? QString::number(leaves) : parts.join(", ");
        };
        const QString text = describe({});
        // If the walk met more or fewer rows than were inserted, the number it met is appended and
        // the comparison fails.
        return next == rows ? text : text + " / rows " + QString::number(next);
    }

    // The view is declared last and so destroyed first, while the data source, query and
    // connection it uses still exist.
    TestDb db;
    tk::Database database;
    tk::Query query;
    tk::DataSource source;
    GridView view;
    int rows = 0;
};

} // namespace

class UiGridsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachGridKindFetchesOnDemand_data();
    void eachGridKindFetchesOnDemand();
    void plainGridShowsTitlesIndicatorAndMovesWithEnter();
    void gridReopenedWhileHiddenIsLaidOutWhenShown();
    void resetColumnsShowWhatTheyNoLongerHide();
    void refusedMoveKeepsTheGridOnTheEditedRecord();
    void checkBoxColumnWritesTickedAndUntickedValues();
    void groupsExpandAndCollapse();
    void footerCountsRowsWithItsFormat();
    void lockedGridShowsTheLoadingText();
    void buttonCellsAndRowColours();
    void buttonCellsAreTypedIntoToo();
    void dropDownChoiceIsPostedAtOnce();
    void groupCaptionsShowInTheFirstColumnShown();
    void reopenedViewReadsWhatFillsTheWindowAgain();
    void ctrlEndAndHomeGoToTheLastAndFirstRecord_data();
    void ctrlEndAndHomeGoToTheLastAndFirstRecord();
    void groupedListCaptionsExpansionAndCount_data();
    void groupedListCaptionsExpansionAndCount();
    void aGroupClosedStaysClosedAsItsRowsArrive();
    void movingDownFromTheLastRowReadReadsOn_data();
    void movingDownFromTheLastRowReadReadsOn();
};

// The strings are the ones makeGrid tests for. "table" matches none of its branches and so gives a
// GridView with neither groups nor bands.
void UiGridsTest::eachGridKindFetchesOnDemand_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("plain grid") << "plain";
    QTest::newRow("table view") << "table";
    QTest::newRow("grouped view") << "grouped";
    QTest::newRow("banded view") << "banded";
}

void UiGridsTest::eachGridKindFetchesOnDemand()
{
    QFETCH(QString, kind);
    GridFixture f(100000);
    f.query.open();
    // Opening the query alone reads one rowset, which is 20 rows. The limits below are multiples
    // of it: 60 is three rowsets, and the 40 allowed for scrolling is two more.
    QCOMPARE(f.query.rowsReadFromEngine(), 20);

    std::unique_ptr<QWidget> owner;
    QAbstractItemView *view = makeGrid(kind, f, owner);
    owner->resize(600, 400);
    owner->show();
    QCoreApplication::processEvents();

    // Opening reads what fills the window: a few rowsets, not the table.
    const auto opened = f.query.rowsReadFromEngine();
    QVERIFY2(opened <= 60, qPrintable(QString::number(opened)));
    QVERIFY(!f.query.isAllFetched());

    // Scrolling to the end reads on, one rowset at a time.
    view->scrollToBottom();
    QCoreApplication::processEvents();
    const auto scrolled = f.query.rowsReadFromEngine();
    QVERIFY2(scrolled > opened && scrolled <= opened + 40, qPrintable(QString::number(scrolled)));
}

// A hidden grid puts its layout off until it is shown: whatever its dataset did meanwhile, the
// shown grid must have its titles above the rows and scroll bars that fit the rows it holds.
void UiGridsTest::gridReopenedWhileHiddenIsLaidOutWhenShown()
{
    GridFixture f(30);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DBGrid(&window);
    layout->addWidget(grid);
    grid->setDataSource(&f.source);
    window.resize(400, 200);

    const auto laidOut = [&](int columns, bool scrolls) {
        QCoreApplication::processEvents();
        QCOMPARE(grid->horizontalHeader()->count(), columns);
        QVERIFY(grid->horizontalHeader()->height() > 0);
        // QRect::bottom() is the last pixel row inside the header, so the viewport starts exactly
        // one below it, with neither gap nor overlap.
        QCOMPARE(grid->viewport()->geometry().top(), grid->horizontalHeader()->geometry().bottom() + 1);
        QCOMPARE(grid->verticalScrollBar()->maximum() > 0, scrolls);
        // A last column still at position 0 would mean that the sections had not been laid out
        // side by side.
        QVERIFY(grid->columnViewportPosition(columns - 1) > 0);
    };

    f.query.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No columns were set, so the grid shows the four fields of the query. 30 rows don't fit into
    // a window 200 pixels high, hence the scroll bar.
    laidOut(4, true);

    // Reopened over fewer columns and rows while the window is hidden.
    window.hide();
    f.query.close();
    // Three rows fit the window, so a scroll range kept from the 30 rows would be caught.
    f.query.setSql({"SELECT CODIGO, NOME FROM KORVA_MAT.TESTE_GRADE WHERE CODIGO <= 3 ORDER BY CODIGO"});
    f.query.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    laidOut(2, false);

    // Shown, the grid follows its dataset at once.
    f.query.close();
    f.query.setSql({"SELECT CODIGO, FAMILIA, NOME FROM KORVA_MAT.TESTE_GRADE ORDER BY CODIGO"});
    f.query.open();
    laidOut(3, true);
}

void UiGridsTest::resetColumnsShowWhatTheyNoLongerHide()
{
    GridFixture f(5);
    DBGrid grid;
    grid.setDataSource(&f.source);
    auto columns = GridFixture::columns();
    // Index 2 is FAMILIA in the column list; NOME at index 3 stays visible as the counterpart.
    columns[2].visible = false;
    grid.setColumns(columns);
    f.query.open();
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.isColumnHidden(2));
    QVERIFY(!grid.isColumnHidden(3));

    // Reopening keeps the hidden column hidden; new columns show it again.
    f.query.close();
    f.query.open();
    QVERIFY(grid.isColumnHidden(2));
    columns[2].visible = true;
    columns[3].visible = false;
    // The query is open and the grid on screen, so the new flags must act at once and in both
    // directions: 2 appears and 3 goes.
    grid.setColumns(columns);
    QVERIFY(!grid.isColumnHidden(2));
    QVERIFY(grid.isColumnHidden(3));
}

void UiGridsTest::refusedMoveKeepsTheGridOnTheEditedRecord()
{
    GridFixture f(5);
    DBGrid grid;
    grid.setDataSource(&f.source);
    f.query.open();
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    f.query.edit();
    f.query.fieldByName("NOME")->setAsString("Alterado");
    // Leaving an edited record posts it first. The abort in beforePost stops that post, and with
    // it the move to another record.
    f.query.beforePost = [](Query &) { tk::abort(); };

    // Row 3 and column 2 are asked for. The row is refused, so the grid must return to row 0 where
    // the dataset still is, while the column change needs no post and stays.
    grid.setCurrentIndex(grid.model()->index(3, 2));
    QCOMPARE(f.query.currentRow(), 0);
    QVERIFY(f.query.isEditing());
    QCOMPARE(grid.currentIndex().row(), 0);
    QCOMPARE(grid.currentIndex().column(), 2);

    // Once the record can be saved, the grid moves with the dataset again.
    f.query.beforePost = nullptr;
    // The same request now posts the edit and reaches row 3, so the refusal left nothing behind
    // that blocks later moves.
    grid.setCurrentIndex(grid.model()->index(3, 2));
    QCOMPARE(f.query.currentRow(), 3);
    QCOMPARE(grid.currentIndex().row(), 3);
}

void UiGridsTest::plainGridShowsTitlesIndicatorAndMovesWithEnter()
{
    GridFixture f(30);
    DBGrid grid;
    grid.setDataSource(&f.source);
    grid.setReadOnly(true);
    QStringList clicked;
    connect(&grid, &DBGrid::titleClicked, &grid, [&](int, const QString &field) { clicked << field; });
    f.query.open();
    grid.resize(500, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowActive(&grid));

    auto *model = grid.dataModel();
    // Without set columns the titles are the field names, in the order of the SELECT list.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("CODIGO"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("NOME"));
    QCOMPARE(model->data(model->index(1, 2)).toString(), QString("Material 2"));
    // The vertical header marks the current record, so the arrow must move along with the dataset;
    // it is found at row 5 further down.
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QString("►"));
    QCOMPARE(model->data(model->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));

    // Selecting a row moves the record; moving the record selects the row.
    grid.setCurrentIndex(model->index(4, 0));
    // recNo() counts from 1 and model rows from 0, so row 4 is record 5.
    QCOMPARE(f.query.recNo(), 5);
    f.query.next();
    QCOMPARE(grid.currentIndex().row(), 5);
    QCOMPARE(model->headerData(5, Qt::Vertical).toString(), QString("►"));

    grid.setFocus();
    grid.setSelectedColumn(2);
    // In this read-only grid Enter moves one column to the right. From column 2 of four it reaches
    // 3, and the next press wraps round to 0.
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(grid.selectedColumn(), 3);
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(grid.selectedColumn(), 0);

    // The section position is its left edge; five pixels further in, the click lands on the title
    // of column 2, which is NOME here.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    QCOMPARE(clicked, QStringList{"NOME"});
}

void UiGridsTest::checkBoxColumnWritesTickedAndUntickedValues()
{
    GridFixture f(10);
    GridView view;
    view.setDataSource(&f.source);
    std::vector<GridColumn> columns = GridFixture::columns();
    // These are the values written for a ticked and an unticked box, and they match the 1 and 0
    // stored by the fixture.
    columns[0].checkedValue = "1";
    columns[0].uncheckedValue = "0";
    view.setColumns(columns);
    f.query.open();
    auto *model = view.dataModel();

    // Row 2 holds code 3, a multiple of three and therefore ticked; row 0 holds code 1 and is not.
    QCOMPARE(model->data(model->index(2, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);

    QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(f.query.recNo(), 1);
    QCOMPARE(f.query.state(), DataSetState::Browse); // posted at once
    QCOMPARE(f.query.fieldByName("SELECIONA")->asFloat(), 1.0);
    // Ticking a row that isn't current moves the dataset there first, which is why the field read
    // next is that of record 3.
    QVERIFY(model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(f.query.fieldByName("SELECIONA")->asFloat(), 0.0);
    QCOMPARE(model->data(model->index(2, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    view.setReadOnly(true);
    QVERIFY(!model->setData(model->index(3, 0), Qt::Checked, Qt::CheckStateRole));
}

void UiGridsTest::groupsExpandAndCollapse()
{
    GridFixture f(1200);
    f.query.setSql({"SELECT CODIGO, FAMILIA, NOME, SELECIONA FROM KORVA_MAT.TESTE_GRADE ORDER BY CODIGO"});
    GridView view;
    view.setDataSource(&f.source);
    view.setColumns(GridFixture::columns());
    view.setGroupColumns({"FAMILIA"});
    f.query.open();
    // Groups are built from the rows read so far. After one rowset there would be a single family
    // of 20 rows instead of 500, 500 and 200.
    f.query.fetchAll();
    auto *groups = view.groupingModel();

    QCOMPARE(groups->rowCount(), 3);
    const QModelIndex first = groups->index(0, 0);
    QVERIFY(groups->isGroup(first));
    QCOMPARE(groups->data(first).toString(), QString("Família: Família 1"));
    QCOMPARE(groups->rowCount(first), 500);
    QCOMPARE(groups->rowCount(groups->index(2, 0)), 200);
    // Rows inside a group keep the column numbers of the grid, so 3 is still NOME.
    QCOMPARE(groups->data(groups->index(0, 3, first)).toString(), QString("Material 1"));
    // The grouped field is hidden as a column, because its value already stands in the group
    // caption.
    QVERIFY(view.view()->isColumnHidden(2));

    view.expandAll();
    QVERIFY(view.view()->isExpanded(first));
    view.collapseAll();
    QVERIFY(!view.view()->isExpanded(first));
    QVERIFY(!view.view()->isExpanded(groups->index(2, 0)));
    view.expandAll();
    QVERIFY(view.view()->isExpanded(groups->index(2, 0)));
}

void UiGridsTest::footerCountsRowsWithItsFormat()
{
    GridFixture f(1234);
    GridView view;
    view.setDataSource(&f.source);
    view.setColumns(GridFixture::columns());
    // The text before the comma-zero pattern is kept and the count is grouped by thousands with a
    // point, so 1234 gives "Total:1.234". The full count is due right after open(), although
    // opening alone reads 20 rows.
    view.setFooterCount("CODIGO", "Total:,0");
    f.query.open();
    QCOMPARE(view.footerText(), QString("Total:1.234"));
    f.query.close();
    QCOMPARE(view.footerText(), QString("Total:0"));
}

void UiGridsTest::lockedGridShowsTheLoadingText()
{
    GridFixture f(5);
    GridView view;
    view.setDataSource(&f.source);
    view.resize(400, 300);
    view.show();
    auto *overlay = view.findChild<QLabel *>("lockedText");
    QVERIFY(overlay);
    QVERIFY(!overlay->isVisible());

    view.beginUpdate();
    // Locks nest: with two beginUpdate() calls, the first endUpdate() must leave the text showing,
    // and only the second takes it away.
    view.beginUpdate();
    f.query.open();
    QVERIFY(view.isLocked());
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->text(), QString("Carregando dados, aguarde..."));
    view.endUpdate();
    QVERIFY(overlay->isVisible());
    view.endUpdate();
    QVERIFY(!overlay->isVisible());
    QCOMPARE(view.dataModel()->rowCount(), 5);
}

void UiGridsTest::buttonCellsAndRowColours()
{
    GridFixture f(6);
    GridView view;
    view.setDataSource(&f.source);
    std::vector<GridColumn> columns = GridFixture::columns();
    columns[2].kind = GridColumn::Kind::DropDown;
    columns[2].pickList = QStringList{"Família 1", "Família 2"};
    view.setColumns(columns);
    view.setAlternatingColors(Qt::white, QColor(240, 240, 240));
    f.query.open();
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));

    auto *model = view.dataModel();
    QCOMPARE(model->data(model->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    // An invalid QColor means no colour for the row. Row 2, white until now, then has no
    // background at all, so a row colour function replaces the alternating colours instead of
    // adding to them.
    view.setRowColor([](int row) { return row == 3 ? QColor(Qt::red) : QColor(); });
    QCOMPARE(model->data(model->index(3, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!model->data(model->index(2, 1), Qt::BackgroundRole).isValid());

    QList<QPair<int, int>> pressed;
    connect(&view, &GridView::buttonClicked, &view, [&](int column, int row) { pressed.append({column, row}); });
    // The tree shows the grouping model, so its cells must be addressed with indexes of that
    // model. Without groups the row numbers of both models agree.
    const QRect cell = view.view()->visualRect(view.groupingModel()->index(2, 3));
    // Four pixels from the right edge is where the cell has its button. The click reports column 3
    // and row 2 and also makes that row current, which is record 3.
    QTest::mouseClick(view.view()->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    QCOMPARE(pressed, (QList<QPair<int, int>>{{3, 2}}));
    QCOMPARE(f.query.recNo(), 3);

    // A drop-down cell edits with a list of its choices.
    const QModelIndex familyCell = view.groupingModel()->index(0, 2);
    view.view()->setCurrentIndex(familyCell);
    view.view()->edit(familyCell);
    auto *combo = view.view()->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    combo->setCurrentIndex(1);
    // Going to another row closes the editor and writes the choice. The dataset then stands on
    // record 2, which is still in "Família 1"; first() goes back to the changed record.
    view.view()->setCurrentIndex(view.groupingModel()->index(1, 1));
    QCOMPARE(f.query.fieldByName("FAMILIA")->asString(), QString("Família 1"));
    f.query.first();
    QCOMPARE(f.query.fieldByName("FAMILIA")->asString(), QString("Família 2"));
}

void UiGridsTest::buttonCellsAreTypedIntoToo()
{
    GridFixture f(6);
    GridView view;
    view.setDataSource(&f.source);
    view.setColumns(GridFixture::columns());
    f.query.open();
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QTreeView *tree = view.view();
    const QModelIndex cell = view.groupingModel()->index(1, 3);

    // A double click on the text opens an editor; what is typed there is written.
    const QRect rect = tree->visualRect(cell);
    // Ten pixels from the left edge is on the text, away from the button at the right. The single
    // click comes first, as it does when a user double-clicks.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    // The new editor takes the keyboard focus, which is how it is found here.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Outro material");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once it has closed.
    QVERIFY(QTest::qWaitFor([&] { return f.query.fieldByName("NOME")->asString() == "Outro material"; }, 2000));
    QCOMPARE(f.query.recNo(), 2);
    // Browse means that the text was posted when the editor closed, without a move to another row.
    QCOMPARE(f.query.state(), DataSetState::Browse);

    // Read-only, the cell takes no text (its button still answers, for the screen to refuse).
    std::vector<GridColumn> columns = GridFixture::columns();
    columns[3].readOnly = true;
    view.setColumns(columns);
    QVERIFY(!(view.groupingModel()->flags(view.groupingModel()->index(1, 3)) & Qt::ItemIsEditable));
}

void UiGridsTest::dropDownChoiceIsPostedAtOnce()
{
    GridFixture f(6);
    GridView view;
    view.setDataSource(&f.source);
    std::vector<GridColumn> columns = GridFixture::columns();
    columns[2].kind = GridColumn::Kind::DropDown;
    columns[2].pickList = QStringList{"Família 1", "Família 2"};
    view.setColumns(columns);
    f.query.open();
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));

    const QModelIndex cell = view.groupingModel()->index(2, 2);
    view.view()->setCurrentIndex(cell);
    view.view()->edit(cell);
    auto *combo = view.view()->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    // Chosen from the list as a user does; the editor is still open afterwards.
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    // The list pops up in a window of its own, and it can be clicked only once that window is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex second = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    QVERIFY(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
    QCOMPARE(f.query.recNo(), 3);
    // The dataset is already back in Browse although no other cell was chosen, so picking an entry
    // posts by itself.
    QCOMPARE(f.query.state(), DataSetState::Browse);
    QCOMPARE(f.query.fieldByName("FAMILIA")->asString(), QString("Família 2"));
}

void UiGridsTest::groupCaptionsShowInTheFirstColumnShown()
{
    GridFixture f(1200);
    GridView view;
    view.setDataSource(&f.source);
    // The first column hidden, as a grid hides its ID.
    std::vector<GridColumn> columns = GridFixture::columns();
    columns[0].visible = false;
    // A width set by hand must survive the grouping: it is compared with 60 again below, after the
    // group row has been drawn.
    columns[1].width = 60;
    view.setColumns(columns);
    view.setGroupColumns({"FAMILIA"});
    f.query.open();
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    auto *groups = view.groupingModel();
    QTreeView *tree = view.view();

    const QModelIndex first = groups->index(0, 0);
    QVERIFY(groups->isGroup(first));
    // Column 0 is hidden, so the caption moves to column 1; left in the hidden column it would
    // never be seen.
    QCOMPARE(groups->data(first.siblingAtColumn(1)).toString(), QString("Família: Família 1"));
    // The tree position is the column in which QTreeView draws its branches and expand marks, and
    // it has to follow the caption.
    QCOMPARE(tree->treePosition(), 1);

    // The caption reaches the screen: the group row holds the text's dark pixels, across
    // more than the first column shown ("Código" is narrower than the caption). A column
    // without a width of its own is widened for the rows' indentation instead.
    const QImage shot = tree->viewport()->grab().toImage();
    const QRect row = tree->visualRect(first.siblingAtColumn(1));
    const int codeEnd = tree->columnViewportPosition(1) + tree->columnWidth(1);
    int dark = 0;
    int darkBeyond = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // A grey value below 100 counts as text. Those to the right of codeEnd prove that the
            // caption is drawn on past its own narrow column.
            if (qGray(shot.pixel(x, y)) < 100) {
                ++dark;
                darkBeyond += x > codeEnd ? 1 : 0;
            }
        }
    }
    QVERIFY2(dark > 0, "the group row is blank");
    QVERIFY2(darkBeyond > 0, "the caption is cut at the first column shown");

    QCOMPARE(tree->columnWidth(1), 60);

    // A column moved to the front takes the captions along, and room for the indentation.
    tree->header()->moveSection(tree->header()->visualIndex(3), 0);
    QCOMPARE(groups->data(first.siblingAtColumn(3)).toString(), QString("Família: Família 1"));
    // The caption shows in one column at a time, so the previous one must be empty again.
    QCOMPARE(groups->data(first.siblingAtColumn(1)).toString(), QString());
    // With one grouping column the rows stand on the second level of the tree, hence two
    // indentation steps on top of the default width. Unlike column 1, this one has no width of its
    // own to keep.
    QCOMPARE(tree->columnWidth(3), tree->header()->defaultSectionSize() + 2 * tree->indentation());

    // A double click on the caption closes the group and opens it again (every row read: rows
    // that arrive in a group open it).
    f.query.fetchAll();
    QVERIFY(tree->isExpanded(first));
    const QPoint caption = tree->visualRect(first.siblingAtColumn(3)).center();
    // The first pair of calls makes up a full double click and closes the group; the further
    // double click opens it again.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, caption);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, caption);
    QVERIFY(!tree->isExpanded(first));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, caption);
    QVERIFY(tree->isExpanded(first));
}

void UiGridsTest::reopenedViewReadsWhatFillsTheWindowAgain()
{
    // Fewer rows than the window holds: no scroll bar moves to ask for the rows past the first
    // rowset when the dataset is read again (as a screen does after writing a row).
    GridFixture f(30);
    GridView view;
    view.setDataSource(&f.source);
    view.setColumns(GridFixture::columns());
    f.query.open();
    view.resize(600, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(QTest::qWaitFor([&] { return view.dataModel()->rowCount() == 30; }, 2000));

    f.query.close();
    f.query.open();
    // Right after reopening only the first rowset is there. The other 10 rows must arrive through
    // the event loop without any scrolling, hence the wait that follows.
    QCOMPARE(view.dataModel()->rowCount(), 20);
    QVERIFY(QTest::qWaitFor([&] { return view.dataModel()->rowCount() == 30; }, 2000));
}

void UiGridsTest::ctrlEndAndHomeGoToTheLastAndFirstRecord_data()
{
    eachGridKindFetchesOnDemand_data();
}

void UiGridsTest::ctrlEndAndHomeGoToTheLastAndFirstRecord()
{
    QFETCH(QString, kind);
    GridFixture f(1200);
    f.query.open();
    std::unique_ptr<QWidget> owner;
    QAbstractItemView *view = makeGrid(kind, f, owner);
    owner->resize(600, 400);
    owner->show();
    QVERIFY(QTest::qWaitForWindowActive(owner.get()));
    view->setFocus();
    // Makes sure that there is something left to read, so that Ctrl+End really has to fetch the
    // rest.
    QVERIFY(!f.query.isAllFetched());

    // The plain grid shows every field (CODIGO first); the views lead with the tick column.
    const int code = kind == "plain" ? 0 : 1;
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(f.query.isAllFetched());
    QCOMPARE(f.query.recNo(), 1200);
    // The current column depends on the kind of grid, so the code is read from the same row at its
    // known column.
    const QModelIndex last = view->currentIndex().siblingAtColumn(code);
    QCOMPARE(last.data().toString(), QString("1200"));
    QVERIFY(view->viewport()->rect().intersects(view->visualRect(last)));

    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.query.recNo(), 1);
    QCOMPARE(view->currentIndex().siblingAtColumn(code).data().toString(), QString("1"));
}

void UiGridsTest::groupedListCaptionsExpansionAndCount_data()
{
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("read");  // "count": the footer reads all; "rowsets": one at a time
    QTest::addColumn<QString>("tree");
    QTest::newRow("one rowset") << "A/x*3 A/y*2 B/x*1" << "count"
                                << "Família: A [Grupo: x (3), Grupo: y (2)], Família: B [Grupo: x (1)]";
    QTest::newRow("a group across rowsets, counted")
        << "A/x*5 A/y*50 B/z*7" << "count" << "Família: A [Grupo: x (5), Grupo: y (50)], Família: B [Grupo: z (7)]";
    QTest::newRow("a group across rowsets, read one by one")
        << "A/x*5 A/y*50 B/z*7" << "rowsets" << "Família: A [Grupo: x (5), Grupo: y (50)], Família: B [Grupo: z (7)]";
    // A/x fills the first rowset of 20 exactly, so B starts as the first row of the second one and
    // C of the third. A group has to be opened there without a preceding row in the same rowset.
    QTest::newRow("a new family at a rowset's first row")
        << "A/x*20 B/x*20 C/y*1" << "rowsets"
        << "Família: A [Grupo: x (20)], Família: B [Grupo: x (20)], Família: C [Grupo: y (1)]";
    // Groups follow neighbouring rows, not equal values: the 10 rows of A/x that come after A/y
    // form a third group instead of joining the first 15.
    QTest::newRow("the same group again after another") << "A/x*15 A/y*10 A/x*10" << "count"
                                                       << "Família: A [Grupo: x (15), Grupo: y (10), Grupo: x (10)]";
    QTest::newRow("no rows") << "" << "count" << "0";
}

void UiGridsTest::groupedListCaptionsExpansionAndCount()
{
    QFETCH(QString, runs);
    QFETCH(QString, read);
    QFETCH(QString, tree);
    GroupedList list(runs);
    if (read == "count") {
        // A footer count needs every row, so with it set the query is fully read on opening.
        // Without it the loop below does the reading.
        list.view.setFooterCount("CODIGO", "0");
    }
    list.query.open();
    // Each round adds one rowset, so a group such as the 50 rows of A/y grows over several steps.
    // In the "count" rows the loop is not entered.
    while (read == "rowsets" && list.view.dataModel()->canFetchMore({})) {
        list.view.dataModel()->fetchMore({});
    }
    QVERIFY(list.query.isAllFetched());
    QCOMPARE(list.tree(), tree);
    if (read == "count") {
        QCOMPARE(list.view.footerText(), QString::number(list.rows));
    }

    // Opened again, the list is built anew, not added to the old one.
    list.query.close();
    list.query.open();
    list.query.fetchAll();
    // Groups left over from the first opening would show up here as doubled captions or a wrong
    // number of rows.
    QCOMPARE(list.tree(), tree);
}

void UiGridsTest::aGroupClosedStaysClosedAsItsRowsArrive()
{
    GroupedList list("A/x*30 B/y*30");
    list.query.open();
    // Opening reads 20 rows, all from A/x, so family A with its group x is all the tree holds so
    // far.
    const QModelIndex a = list.view.groupingModel()->index(0, 0);
    list.view.view()->collapse(a.model()->index(0, 0, a));
    // The last 10 rows of A/x and the whole of B arrive now. Group x must keep its closed mark
    // while its count grows to 30; B, which is new, comes in open.
    list.query.fetchAll();
    QCOMPARE(list.tree(), QString("Família: A [Grupo: x- (30)], Família: B [Grupo: y (30)]"));
}

void UiGridsTest::movingDownFromTheLastRowReadReadsOn_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("Down") << "Down";
    QTest::newRow("PgDn") << "PgDn";
    QTest::newRow("wheel") << "wheel";
}

void UiGridsTest::movingDownFromTheLastRowReadReadsOn()
{
    QFETCH(QString, move);
    // A window taller than many rowsets: the grid reads until its last row read lies below the
    // window's bottom, although the scroll bar may not have followed yet.
    GroupedList list("A/x*25 B/y*500");
    list.view.resize(600, 3000);
    list.query.open();
    list.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    QTreeView *tree = list.view.view();
    GroupingModel *groups = list.view.groupingModel();
    const int before = list.view.dataModel()->rowCount();
    QVERIFY(!list.query.isAllFetched());
    // The last row read must reach the lower edge of the viewport or lie below it, which shows
    // that the view went on reading until the window was full.
    QVERIFY2(tree->visualRect(groups->indexOfSourceRow(before - 1)).bottom() >= tree->viewport()->height(),
             qPrintable(QString::number(before)));

    // From the last row read, moving down reads on.
    tree->setFocus();
    // Source rows count from 0, so the last one read is before - 1, and row `before` is the first
    // that must still be fetched.
    tree->setCurrentIndex(groups->indexOfSourceRow(before - 1));
    tree->scrollTo(tree->currentIndex());
    if (move == "Down") {
        QTest::keyClick(tree, Qt::Key_Down);
        // One press moves exactly one row, onto the first row of the new rowset. Page Down may go
        // further, so only a lower bound is checked for it.
        QCOMPARE(groups->sourceRow(tree->currentIndex()), before);
    } else if (move == "PgDn") {
        QTest::keyClick(tree, Qt::Key_PageDown);
        QVERIFY(groups->sourceRow(tree->currentIndex()) >= before);
    } else {
        const QPoint at = tree->viewport()->rect().center();
        // A vertical angle of -120 is one notch of a common mouse wheel, turned downwards. No key
        // is pressed and the current row stays out of it, so the wheel alone must cause the
        // reading.
        QWheelEvent wheel(at, tree->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(tree->viewport(), &wheel);
    }
    QVERIFY(list.view.dataModel()->rowCount() > before);
}

QTEST_MAIN(UiGridsTest)
#include "uigridstest.moc"
