/*
 * Runs a pick dialog over a select statement supplied by the caller and returns the chosen values
 * as texts. Open wraps abre, which runs the statement once to learn its fields, binds the grid
 * columns and search lists to them, searches through localiza, and shows the dialog only when that
 * search does not find exactly one row. Each search rebuilds the statement from
 * parametrosPesquisa.Sql, so the parameters must stay filled until abre ends. With multiple
 * selection the ticks are edits of the SEL field in the query's rows, which marcaTodos changes in
 * bulk and abre collects after OK.
 */
#include "lookuppesquisaglobal5report.h"

#include <framework/clausula.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uibusycursor.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uiprogress.h>

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <optional>
#include <vector>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// With multiple selection the statement must supply a field of this name, and as its first one:
// abre binds the first field to the tick column, and valorResultado counts the columns after it.
constexpr QLatin1StringView SelecaoCampo("SEL");
constexpr QLatin1StringView ColunaSelecao("grdColunSelecionado");
constexpr QLatin1StringView ColunaAtivo("grdAtivo");

// The grid's custom cell drawing: the colours of each row come from the dialog.
class RowColourDelegate : public QStyledItemDelegate
{
public:
    // The grid is the Qt parent and so owns the delegate. `cores` is called while cells are
    // painted, so whatever it captures must live as long as the grid.
    RowColourDelegate(tk::GridView *grid, std::function<TF_PesquisaGlobal5Report::CoresLinha(int)> cores)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
        , m_cores(std::move(cores))
    {
    }

protected:
    // The base class fills the option first; the colours are laid over it afterwards, or the base
    // call would overwrite them.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int row = m_grid->groupingModel()->sourceRow(index);
        // An index without a source row has no record to ask about and keeps the default look.
        if (row < 0) {
            return;
        }
        const TF_PesquisaGlobal5Report::CoresLinha cores = m_cores(row);
        option->palette.setColor(QPalette::Text, cores.texto);
        // A selected cell draws its text with HighlightedText, so both roles get the colour;
        // otherwise a red row would lose it when selected.
        option->palette.setColor(QPalette::HighlightedText, cores.texto);
        if (cores.fundo.isValid()) {
            option->backgroundBrush = cores.fundo;
            option->palette.setColor(QPalette::Highlight, cores.fundo);
        }
    }

private:
    tk::GridView *m_grid;
    std::function<TF_PesquisaGlobal5Report::CoresLinha(int)> m_cores;
};

QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

QToolButton *panelButton(const QString &name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : LookupForm(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 460);

    addToolDivider();
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), tr("&Localizar"), tr("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Tabela = addToolButton(QStringLiteral("B_Tabela"), tr("&Tabela"));
    B_Tabela->setVisible(false);
    connect(B_Localiza, &QToolButton::clicked, this, tk::guarded([this] { B_LocalizaClick(); }));

    Panel1 = panel(QStringLiteral("Panel1"), this);
    const lookup::SearchPanel search = lookup::SearchPanel::build(Panel1, lookup::OperadoresPesquisa5());
    ComboBox1 = search.ComboBox1;
    ComboBox2 = search.ComboBox2;
    Word_Search = search.Word_Search;
    RadioMaiuscula = search.RadioMaiuscula;
    RadioMinuscula = search.RadioMinuscula;
    RadioIdentico = search.RadioIdentico;
    // The button follows the text, but F3, Enter in the text and the check boxes call
    // B_LocalizaClick directly and so also search with an empty text.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    body()->addWidget(Panel1);

    pnlAtivo = panel(QStringLiteral("pnlAtivo"), this);
    auto *ativoRow = new QHBoxLayout(pnlAtivo);
    ativoRow->setContentsMargins(2, 0, 2, 0);
    chkAtivos = new QCheckBox(tr("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(tr("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativoRow->addWidget(chkAtivos);
    ativoRow->addWidget(chkInativos);
    ativoRow->addStretch(1);
    body()->addWidget(pnlAtivo);
    for (QCheckBox *box : {chkAtivos, chkInativos}) {
        // `clicked` fires for the user's action only, not for setChecked, so abre can set the
        // boxes back without starting a search.
        connect(box, &QCheckBox::clicked, this, tk::guarded([this] { B_LocalizaClick(); }));
    }

    Query = new tk::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->setCachedUpdates(true);
    // No statements: the ticks live in the dataset only and are never written.
    UpdateSQL1 = new tk::UpdateSql(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    Query->setUpdateObject(UpdateSQL1);
    DataSource1 = new tk::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);

    cxGrid1 = new tk::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->view();
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1->setDataSource(DataSource1);
    cxGrid1DBTableView1->setItemDelegate(new RowColourDelegate(cxGrid1, [this](int row) { return coresDaLinha(row); }));
    body()->addWidget(cxGrid1, 1);
    connect(cxGrid1, &tk::GridView::cellDoubleClicked, this,
            tk::guarded([this](int, int sourceRow) { cxGrid1DblClick(sourceRow); }));

    pnlMultiplasSelecao = panel(QStringLiteral("pnlMultiplasSelecao"), this);
    auto *selectionRow = new QHBoxLayout(pnlMultiplasSelecao);
    selectionRow->setContentsMargins(2, 0, 2, 0);
    b_SelecionarTodos = panelButton(QStringLiteral("b_SelecionarTodos"), tr("Selecionar Todos"),
                                    tr("Selecionar Todos"), pnlMultiplasSelecao);
    b_DesmarcarTodos = panelButton(QStringLiteral("b_DesmarcarTodos"), tr("Desmarcar Todos"), tr("Desmarcar Todos"),
                                   pnlMultiplasSelecao);
    b_InverterSelecao = panelButton(QStringLiteral("b_InverterSelecao"), tr("Inverter Seleção"),
                                    tr("Inverter Seleção"), pnlMultiplasSelecao);
    for (QToolButton *button : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) {
        selectionRow->addWidget(button);
    }
    selectionRow->addStretch(1);
    body()->addWidget(pnlMultiplasSelecao);
    connect(b_SelecionarTodos, &QToolButton::clicked, this, tk::guarded([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, tk::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, tk::guarded([this] { b_InverterSelecaoClick(); }));

    PopupMenu1 = addMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), tr("&Localizar"), QKeySequence(Qt::Key_F3),
                             [this] { B_LocalizaClick(); });
    OK1 = addMenuItem(PopupMenu1, QStringLiteral("OK1"), tr("OK"), QKeySequence(Qt::Key_Return),
                      [this] { B_OK->click(); });
    Cancela1 = addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), tr("Cancela"), QKeySequence(Qt::Key_Escape),
                           [this] { B_Cancela->click(); });
    // This menu belongs to Word_Search and gives Return the meaning of a search, while OK1 in the
    // dialog's own menu gives it to B_OK.
    PopupMenu2 = addMenu(Word_Search, QStringLiteral("PopupMenu2"));
    Localizar1 = addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), tr("Localizar"), QKeySequence(Qt::Key_Return),
                             [this] {
                                 // When several rows are found this throws, so the next line is
                                 // skipped and the focus stays in the text. With one row or none
                                 // the focus moves to the grid.
                                 B_LocalizaClick();
                                 cxGrid1DBTableView1->setFocus();
                             });
}

// Every exception of abre, the tk::Abort of a cancelled dialog included, becomes an empty
// optional. That differs from an optional holding an empty list, which means OK was pressed with
// nothing ticked or no row present.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    try {
        result = abre();
    } catch (...) {
        // Failures of a report filter's search are not the user's concern: no answer.
        result.reset();
    }
    // Comes after abre on both paths, so the settings of one call cannot leak into the next even
    // when it failed.
    resetaParametros();
    try {
        Query->close();
    } catch (...) {
        result.reset();
    }
    return result;
}

// Throws tk::Abort when the user cancels. The order matters: the fields must be known before the
// columns are built, and the search lists and m_nomeAtivo must be set before localiza reads them.
QStringList TF_PesquisaGlobal5Report::abre()
{
    TParametrosPesquisa &p = parametrosPesquisa;
    m_multipla = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(m_multipla);

    montaComando();
    // This run serves to read the field names. No search condition is in the statement yet;
    // localiza builds it again with one.
    Query->open();
    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);

    const QStringList campos = Query->fieldNames();
    // The active flag is a field of the result named ATIVO, not any text "ATIVO" of the
    // statement (a column CIDADE_NATIVO, a condition ATIVO = 1 on a joined table): the filter
    // added on a column the result lacks would fail, and the dialog would answer nothing.
    if (p.nomeCampoAtivo.isEmpty() && campos.contains(QStringLiteral("ATIVO"))) {
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    }
    m_nomeAtivo = p.nomeCampoAtivo;
    // Beyond showing the boxes, this switches the filter on: localiza and coresDaLinha take the
    // panel's hidden state as the sign that no flag is in use.
    pnlAtivo->setVisible(!m_nomeAtivo.isEmpty());

    ComboBox1->clear();
    ComboBox1->addItems(campos);
    // Column 0 is the tick column. With multiple selection field 0 (SEL) goes there and the shift
    // is 0; otherwise column 0 stays unbound and field 0 goes to column 1.
    const int deslocamento = m_multipla ? 0 : 1;
    // Counts the data columns without the tick column. Twelve fields need 12 in single mode and 11
    // with multiple selection, where SEL takes column 0; four fields still get the minimum of 9.
    const int colunasDados = std::max<int>(ColunasDados, int(campos.size()) - 1 + deslocamento);
    std::vector<tk::GridColumn> colunas;
    tk::GridColumn selecao;
    selecao.name = ColunaSelecao;
    selecao.kind = tk::GridColumn::Kind::CheckBox;
    selecao.checkedValue = QStringLiteral("1");
    selecao.uncheckedValue = QStringLiteral("0");
    selecao.visible = m_multipla;
    selecao.title = QString();
    colunas.push_back(selecao);
    // The names start at 2 because the tick column is the first, so the column at index 1 is named
    // cxGrid1DBTableView1Column2.
    for (int i = 2; i <= colunasDados + 1; ++i) {
        tk::GridColumn dados;
        dados.name = QStringLiteral("cxGrid1DBTableView1Column%1").arg(i);
        dados.readOnly = true;
        dados.titleAlignment = Qt::AlignCenter;
        colunas.push_back(dados);
    }
    tk::GridColumn ativo;
    ativo.name = ColunaAtivo;
    ativo.fieldName = p.nomeCampoAtivo;
    ativo.readOnly = true;
    ativo.visible = false;

    int posicaoAtivo = -1;
    int posicaoSelecao = -1;
    for (int i = 0; i < campos.size(); ++i) {
        if (!p.nomeCampoAtivo.isEmpty() && campos.at(i).toUpper() == p.nomeCampoAtivo.toUpper()) {
            posicaoAtivo = i;
        }
        if (m_multipla && campos.at(i).toUpper() == SelecaoCampo) {
            posicaoSelecao = i;
        }
        // The size chosen for colunasDados keeps this index in range; `at` would throw otherwise,
        // and Open would answer nothing.
        colunas.at(std::size_t(i + deslocamento)).fieldName = campos.at(i);
    }
    // Both entries go, whichever comes first.
    const QString textoSelecao = posicaoSelecao >= 0 ? ComboBox1->itemText(posicaoSelecao) : QString();
    if (posicaoAtivo >= 0) {
        ComboBox1->removeItem(posicaoAtivo);
    }
    // Taken after the flag's entry is gone but while SEL is still listed, since the loop below
    // counts SEL as column 0 when several rows may be ticked.
    const int n = ComboBox1->count();
    // Hides the columns left over. Single mode with four fields and no flag gives n = 4, so
    // columns 5 to 9 go; SEL plus three fields also gives n = 4, and columns 4 to 9 go.
    for (int column = n + deslocamento; column <= colunasDados; ++column) {
        colunas.at(std::size_t(column)).visible = false;
    }
    // Added last so that the indexes used above, 0 to colunasDados, stay those of the tick and
    // data columns.
    colunas.push_back(ativo);
    cxGrid1->setColumns(std::move(colunas));
    // The grid as a whole must accept edits for the tick boxes to work; the data columns are
    // read-only one by one.
    cxGrid1->setReadOnly(false);

    QHeaderView *header = cxGrid1DBTableView1->header();
    if (n > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        for (int column = 0; column < header->count(); ++column) {
            cxGrid1DBTableView1->resizeColumnToContents(column);
        }
    } else {
        // The data columns share the width; the tick column stays as narrow as its box.
        header->setSectionResizeMode(QHeaderView::Stretch);
        header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    }
    if (posicaoSelecao >= 0) {
        // Found by its text, because removing the flag's entry may have moved it: with the flag at
        // 0 and SEL at 3, SEL is now at 2.
        ComboBox1->removeItem(ComboBox1->findText(textoSelecao, Qt::MatchExactly));
    }
    // Set after both removals, so the position counts only the fields left in the list. For SEL,
    // CODIGO, NOME the default 2 gives index 1, which is NOME.
    ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1);
    ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);
    m_tag = 1;

    // The dialog opens filtered to active rows; one row found is the answer at once.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    const lookup::Achados primeira = localiza();
    bool ok = primeira == lookup::Achados::Um;
    if (!ok) {
        ok = showModal() == tk::mrOk;
    }
    if (!ok) {
        throw tk::Abort();
    }

    QStringList valores;
    if (!m_multipla) {
        // Reads the row the cursor is on. OK over an empty result gives an empty list, not a
        // cancel.
        if (Query->isActive() && !Query->isEmpty()) {
            valores << valorResultado(Query->currentRow());
        }
        return valores;
    }
    Query->checkBrowseMode();
    // A single row is the answer whether ticked or not, which also covers the search that pressed
    // OK by itself.
    if (lookup::ContaAchados(*Query) == lookup::Achados::Um) {
        valores << valorResultado(0);
        return valores;
    }
    // The loop runs up to fetchedCount, so ticked rows not fetched yet would be missed without
    // this.
    Query->fetchAll();
    const tk::Field *sel = Query->fieldByName(SelecaoCampo);
    for (int row = 0; row < Query->fetchedCount(); ++row) {
        const tk::Variant marca = Query->valueAt(row, sel->index());
        if (!marca.isNull() && marca.toString() == QLatin1String("1")) {
            valores << valorResultado(row);
        }
    }
    return valores;
}

QString TF_PesquisaGlobal5Report::valorResultado(int row) const
{
    // Turns the 1-based ResultField into a field index. In single mode 1 gives index 0; with
    // multiple selection 1 gives index 1, since SEL holds index 0.
    const int indice = parametrosPesquisa.ResultField.toInt() - (m_multipla ? 0 : 1);
    if (indice < 0 || indice >= Query->fieldCount()) {
        throw tk::DatabaseError(QStringLiteral("ResultField %1 out of range").arg(parametrosPesquisa.ResultField.toInt()));
    }
    return Query->valueAt(row, indice).toString();
}

// Wrapping the caller's statement as T lets the conditions name its result columns, aliases
// included, whatever joins or WHERE it has inside. The two marker lines are the places where
// localiza puts its condition.
void TF_PesquisaGlobal5Report::montaComando()
{
    Query->close();
    Query->setSql({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
                   clausula::MarcaWhere, clausula::MarcaOrderBy});
}

// Runs the search with the present state of the panel and leaves the query open. Throws tk::Abort,
// with the previous rows untouched, when neither situation box is ticked.
lookup::Achados TF_PesquisaGlobal5Report::localiza()
{
    // isHidden rather than isVisible: abre searches before the dialog is shown, when isVisible is
    // still false for every child.
    const bool filtraAtivo = !pnlAtivo->isHidden();
    if (filtraAtivo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        tk::messageDlg(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), tk::MsgType::Information,
                       tk::MsgButtons::Ok);
        throw tk::Abort();
    }
    // Starts again from the plain statement; otherwise the condition and the AND line of the
    // previous search would still be in it.
    montaComando();
    tk::BusyCursor busy;
    const lookup::SearchPanel search{ComboBox1, ComboBox2, Word_Search, RadioMaiuscula, RadioMinuscula, RadioIdentico};
    const lookup::CondicaoPesquisa condicao = search.condicao();
    QStringList linhas = clausula::SubstituiCondicao(Query->sql(), condicao.linha);
    if (filtraAtivo) {
        // Follows the ORDER BY marker, a comment, so it continues the WHERE condition.
        if (chkAtivos->isChecked() && !chkInativos->isChecked()) {
            linhas << QStringLiteral("AND ") + m_nomeAtivo + QStringLiteral(" = 1");
        } else if (chkInativos->isChecked() && !chkAtivos->isChecked()) {
            linhas << QStringLiteral("AND ") + m_nomeAtivo + QStringLiteral(" = 0");
        } else {
            // Both boxes ticked: no restriction on the flag.
            linhas << QString();
        }
    }
    Query->setSql(linhas);
    // The parameter comes into being with the condition's text, so it can be set only after
    // setSql.
    Query->paramByName(lookup::ParametroValor).setAsString(condicao.valor);
    Query->open();
    return lookup::ContaAchados(*Query);
}

// With no row found it just returns, leaving the dialog open on an empty grid for another try.
void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    const lookup::Achados achados = localiza();
    if (achados == lookup::Achados::Um) {
        B_OK->click();
    } else if (achados == lookup::Achados::Varios) {
        throw tk::Abort();
    }
}

void TF_PesquisaGlobal5Report::cxGrid1DblClick(int sourceRow)
{
    if (!Query->isActive() || Query->isEmpty()) {
        return;
    }
    if (m_multipla) {
        // Grid rows count from 0 and record numbers from 1: row 4 is record 5. The tick must land
        // on the row that was clicked, and rows ticked earlier stay in the answer.
        Query->setRecNo(sourceRow + 1);
        Query->edit();
        Query->fieldByName(SelecaoCampo)->setAsString(QStringLiteral("1"));
        Query->post();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    marcaTodos(Marca::Marcar);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    marcaTodos(Marca::Desmarcar);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    marcaTodos(Marca::Inverter);
}

// Walks all rows and sets each tick, remembering the old values so that a cancel or an error can
// put them back. The cursor returns to the row it was on in either case.
void TF_PesquisaGlobal5Report::marcaTodos(Marca marca)
{
    if (!Query->isActive()) {
        Query->open();
    }
    if (Query->isEmpty()) {
        return;
    }
    Query->checkBrowseMode();
    const int atual = std::max(1, Query->recNo());
    tk::Field *sel = Query->fieldByName(SelecaoCampo);
    Query->disableControls();
    // The destructor turns the controls on again on every way out, the rethrow below included.
    struct Reenables {
        tk::Query *query;
        ~Reenables() { query->enableControls(); }
    } reenables{Query};
    // Indexed by the value of Marca, so the texts must keep the order of that enum.
    static constexpr const char *oQue[] = {QT_TR_NOOP("Marcando os registros"), QT_TR_NOOP("Desmarcando os registros"),
                                         QT_TR_NOOP("Invertendo a seleção")};
    std::vector<tk::Variant> antes;
    std::optional<tk::Progress> progresso;
    try {
        progresso.emplace(tr(oQue[static_cast<int>(marca)]), Query->recordCount());
        for (Query->first(); !Query->eof(); Query->next()) {
            progresso->step(static_cast<qint64>(antes.size()));
            // Stored before the edit, so a row whose edit or post fails is covered by the undo
            // too. The size of the list also serves as the progress position.
            antes.push_back(sel->value());
            QString valor;
            switch (marca) {
            case Marca::Marcar:
                valor = QStringLiteral("1");
                break;
            case Marca::Desmarcar:
                valor = QStringLiteral("0");
                break;
            case Marca::Inverter:
                // Any value but "1" counts as unticked, so a null tick turns into "1".
                valor = sel->asString() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
                break;
            }
            Query->edit();
            sel->setAsString(valor);
            Query->post();
        }
    } catch (...) {
        // Cancelled or failed: every row keeps the tick it had, and the undo runs to its end.
        if (progresso) {
            progresso->finish();
        }
        // Drops an edit left half done before the undo moves through the rows.
        Query->cancel();
        tk::guard([this, sel, &antes] {
            std::size_t i = 0;
            // Stops after the rows visited: if the third row failed, `antes` holds three values
            // and later rows were never changed.
            for (Query->first(); !Query->eof() && i < antes.size(); Query->next(), ++i) {
                if (sel->value() != antes[i]) {
                    Query->edit();
                    sel->setValue(antes[i]);
                    Query->post();
                }
            }
        });
        Query->setRecNo(atual);
        throw;
    }
    Query->setRecNo(atual);
}

// The tests go by precedence: the current row's colours win over the flag's, so an inactive row
// shows red only while it is not current.
TF_PesquisaGlobal5Report::CoresLinha TF_PesquisaGlobal5Report::coresDaLinha(int row) const
{
    if (Query->isActive() && row == Query->currentRow()) {
        return {QColor(10, 36, 106), Qt::white};
    }
    if (pnlAtivo->isHidden()) {
        return {QColor(), Qt::black};
    }
    const tk::Field *ativo = m_nomeAtivo.isEmpty() ? nullptr : Query->findField(m_nomeAtivo);
    // A missing field, a null or any text other than "1" counts as inactive.
    const bool ativa = ativo && Query->displayTextAt(row, ativo->index()) == QLatin1String("1");
    return {QColor(), ativa ? QColor(Qt::black) : QColor(Qt::red)};
}

int TF_PesquisaGlobal5Report::colunaDoCampo(const QString &fieldName) const
{
    const auto &colunas = cxGrid1->dataModel()->columns();
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        // The hidden flag column may be bound to the same field as a data column, so it is passed
        // over and the data column is the one reported.
        if (colunas[i].name != ColunaAtivo && colunas[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

bool TF_PesquisaGlobal5Report::colunaVisivel(int column) const
{
    return !cxGrid1DBTableView1->isColumnHidden(column);
}

void TF_PesquisaGlobal5Report::formShow()
{
    // abre sets m_tag before showing the dialog, so typing replaces the text left in the box.
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        cxGrid1DBTableView1->setFocus();
    }
}
