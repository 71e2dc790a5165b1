/*
 * Runs a search dialog over a caller's SQL statement and returns one column of the row picked.
 * abre() wraps the statement, opens it into the grid, sets up the search panel and shows the
 * dialog modally. While it is shown, aplicaPesquisa() and tituloClicado() change the SQL of that
 * same query and reopen it, so both need abre() to have prepared the statement first. The result
 * is read from the current row while the query is still open, and the query is closed as abre()
 * returns.
 */
#include "lookupgridform.h"

#include <framework/clausula.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uibusycursor.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace lookup {

namespace {

// Closes the dialog's query however an Open ends.
class ClosesQuery
{
public:
    // Only a reference is held, so the query must outlive this object. The query is closed on a
    // normal return and equally when an exception passes through.
    explicit ClosesQuery(tk::Query &query) : m_query(query) {}
    ~ClosesQuery() { m_query.close(); }
    ClosesQuery(const ClosesQuery &) = delete;
    ClosesQuery &operator=(const ClosesQuery &) = delete;

private:
    tk::Query &m_query;
};

}  // namespace

QuietQuery::QuietQuery(tk::Query &query) : m_query(query)
{
    m_query.disableControls();
}

// Running in the destructor, this also reconnects the controls when open() throws; otherwise the
// grid would stay cut off from the query.
QuietQuery::~QuietQuery()
{
    m_query.enableControls();
}

// Sets up everything but the statement and the contents of Panel1, which derived forms supply. The
// menu lambda calls the pure virtual pesquisa(), which is fine because it runs on a key or click,
// after the derived object is complete.
SearchGridForm::SearchGridForm(const QString &pesquisarCaption, QWidget *parent)
    : LookupForm(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(560, 420);

    B_Tabela = addToolButton(QStringLiteral("B_Tabela"), tr("&Tabela"));
    B_Tabela->setVisible(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    body()->addWidget(Panel1);

    Query = new tk::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new tk::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);

    DBGrid1 = new tk::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setTitles(true);
    DBGrid1->setIndicator(true);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    body()->addWidget(DBGrid1, 1);

    // Going through the button gives a double click the same path as OK, and click() does nothing
    // while the button is disabled.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, tk::guarded([this] { B_OK->click(); }));
    connect(DBGrid1, &tk::DBGrid::titleClicked, this,
            tk::guarded([this](int column, const QString &fieldName) { tituloClicado(column, fieldName); }));

    // The grid carries this menu, so F3, Return and Escape act through it while the focus is on
    // the grid or inside it. Other controls need carryMenu() or a menu of their own.
    PopupMenu1 = addMenu(DBGrid1, QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), pesquisarCaption, QKeySequence(Qt::Key_F3),
                             [this] { pesquisa(); });
    OK1 = addMenuItem(PopupMenu1, QStringLiteral("OK1"), tr("OK"), QKeySequence(Qt::Key_Return),
                      [this] { B_OK->click(); });
    Cancela1 = addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), tr("Cancela"), QKeySequence(Qt::Key_Escape),
                           [this] { B_Cancela->click(); });
}

tk::Variant SearchGridForm::valorColuna(int column) const
{
    // Columns count from 1 and fields from 0: column 2 reads field(1), while 0 or fieldCount() + 1
    // gives null. A closed or empty query gives null too.
    if (!Query->isActive() || Query->isEmpty() || column < 1 || column > Query->fieldCount()) {
        return {};
    }
    return Query->field(column - 1)->value();
}

// The controls belong to `panel`; the returned struct holds plain pointers and can be copied
// freely. No signals are connected here, so reacting to Enter or a changed choice is up to the
// form.
SearchPanel SearchPanel::build(QFrame *panel, const QStringList &operadores)
{
    SearchPanel p;
    // The field, the operator and the text on one row, the case modes under them: on one row
    // with the modes, the text box of a dialog of the usual width was left a few characters.
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    auto *row = new QHBoxLayout;
    rows->addLayout(row);
    p.ComboBox1 = new QComboBox(panel);
    p.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    p.ComboBox1->setMinimumWidth(130);
    row->addWidget(p.ComboBox1);
    p.ComboBox2 = new QComboBox(panel);
    p.ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    p.ComboBox2->addItems(operadores);
    row->addWidget(p.ComboBox2);
    p.Word_Search = new QLineEdit(panel);
    p.Word_Search->setObjectName(QStringLiteral("Word_Search"));
    row->addWidget(p.Word_Search, 1);

    auto *modeRow = new QHBoxLayout;
    rows->addLayout(modeRow);
    auto *modes = new QButtonGroup(panel);
    p.RadioMaiuscula = new QRadioButton(QObject::tr("&Maiúsculas"), panel);
    p.RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    p.RadioMinuscula = new QRadioButton(QObject::tr("Mi&núsculas"), panel);
    p.RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    p.RadioIdentico = new QRadioButton(QObject::tr("&Idêntico"), panel);
    p.RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    for (QRadioButton *radio : {p.RadioMaiuscula, p.RadioMinuscula, p.RadioIdentico}) {
        modes->addButton(radio);
        modeRow->addWidget(radio);
    }
    modeRow->addStretch(1);
    p.RadioMaiuscula->setChecked(true);
    return p;
}

ModoCaixa SearchPanel::modoCaixa() const
{
    if (RadioMinuscula->isChecked()) {
        return ModoCaixa::Minusculas;
    }
    if (RadioIdentico->isChecked()) {
        return ModoCaixa::Identico;
    }
    // Upper case is the answer whenever neither of the other two buttons is on.
    return ModoCaixa::Maiusculas;
}

CondicaoPesquisa SearchPanel::condicao() const
{
    return MontaCondicao(ComboBox1->currentText(), modoCaixa(), ComboBox2->currentText(), Word_Search->text());
}

// The panel's pointers are copied into the form's own members. PopupMenu2 and Localizar1 stay null
// until a derived form creates them.
ColumnSearchForm::ColumnSearchForm(const QStringList &operadores, const QString &pesquisarCaption,
                                   QWidget *parent)
    : SearchGridForm(pesquisarCaption, parent)
{
    const SearchPanel panel = SearchPanel::build(Panel1, operadores);
    ComboBox1 = panel.ComboBox1;
    ComboBox2 = panel.ComboBox2;
    Word_Search = panel.Word_Search;
    RadioMaiuscula = panel.RadioMaiuscula;
    RadioMinuscula = panel.RadioMinuscula;
    RadioIdentico = panel.RadioIdentico;
    PopupMenu2 = nullptr;
    Localizar1 = nullptr;
}

ModoCaixa ColumnSearchForm::modoCaixa() const
{
    // The struct is filled by position, so this order must match its declaration. Two swapped
    // radio buttons would still compile and give the wrong case mode.
    return SearchPanel{ComboBox1, ComboBox2, Word_Search, RadioMaiuscula, RadioMinuscula, RadioIdentico}.modoCaixa();
}

CondicaoPesquisa ColumnSearchForm::condicao() const
{
    return SearchPanel{ComboBox1, ComboBox2, Word_Search, RadioMaiuscula, RadioMinuscula, RadioIdentico}.condicao();
}

// resultField, defaultField and defaultOperator all count from 1. Null comes back on cancel, but
// also when the chosen row holds null in the result column, so a caller cannot tell the two apart.
tk::Variant ColumnSearchForm::abre(const QString &sql, int resultField, int defaultField, int defaultOperator,
                                   pgStyle style, const QString &orderField)
{
    // Declared first so that it is destroyed last, after the return value has been read from the
    // open query.
    ClosesQuery closes(*Query);
    {
        // The inner block ends before the columns are sized, so the grid is connected to the newly
        // opened query again by then.
        QuietQuery quiet(*Query);
        Query->close();
        Query->setSql(clausula::EnvolveComMarcadores(sql, orderField));
        Query->open();
    }
    DBGrid1->sizeColumnsFromFields();

    if (style == pgWordSearch) {
        botaoPesquisa()->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        const QStringList campos = Query->fieldNames();
        // Reopened over the same statement, the list is already right and is kept as it is.
        bool mesmaLista = ComboBox1->count() == campos.size();
        // If preparaListas() took an entry out last time, the counts differ, say 3 items against 4
        // fields, and the full list is restored before it runs again.
        for (int i = 0; mesmaLista && i < campos.size(); ++i) {
            mesmaLista = ComboBox1->itemText(i) == campos[i];
        }
        if (!mesmaLista) {
            ComboBox1->clear();
            ComboBox1->addItems(campos);
        }
        // The position refers to the full field list, so it is set before preparaListas() may
        // shorten it. A defaultField of 2 selects index 1; 0 gives -1, no selection.
        ComboBox1->setCurrentIndex(defaultField - 1);
        ComboBox2->setCurrentIndex(defaultOperator - 1);
        preparaListas(defaultField);
        m_tag = 1;
    } else {
        botaoPesquisa()->setVisible(false);
        Panel1->setVisible(false);
        // Hiding the panel is not enough: the F3 item must be disabled too, or shortcutAction()
        // would still run a search from the grid.
        Pesquisar1->setEnabled(false);
        m_tag = 0;
    }

    if (showModal() == tk::mrOk) {
        return valorColuna(resultField);
    }
    return {};
}

void ColumnSearchForm::aplicaPesquisa()
{
    {
        QuietQuery quiet(*Query);
        // The condition is taken from the panel at each call, so the search follows what is
        // selected and typed at that moment.
        AplicaCondicao(*Query, condicao());
        Query->open();
    }
    DBGrid1->sizeColumnsFromFields();
}

void ColumnSearchForm::tituloClicado(int column, const QString &fieldName)
{
    Q_UNUSED(column)
    tk::BusyCursor busy;
    {
        QuietQuery quiet(*Query);
        // The new order is put into the query's present SQL rather than the caller's statement, so
        // the sorting builds on the text as earlier searches left it. The clicked column's number
        // plays no part; its field name does.
        Query->setSql(clausula::SubstituiOrdem(Query->sql(), fieldName));
        Query->open();
    }
    DBGrid1->sizeColumnsFromFields();
}

}  // namespace lookup
