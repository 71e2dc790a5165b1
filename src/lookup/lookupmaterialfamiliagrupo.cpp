/*
 * Lets the user narrow materials down by family, group and code and tick them in a grouped grid.
 * The ticks are the real result: they are kept in the database as key list 1, while Executa()
 * returns only whether OK was pressed. B_LocalizaClick() clears that list and opens Q_Material
 * with the filters; each posted tick then reaches Q_MaterialAfterPost(), which adds or deletes the
 * material's entry. marcaTodos() posts every row the same way inside one transaction.
 * m_marcaAlterada and m_restaurando tell the post handler which posts have to be written.
 */
#include "lookupmaterialfamiliagrupo.h"

#include "lookuppesquisaglobal.h"
#include "lookuppesquisaglobal2.h"

#include <data/dataroutines.h>
#include <toolkit/db/database.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uibusycursor.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uiguard.h>
#include <toolkit/ui/uiprogress.h>

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Captions shown in place of a name when a code box is empty or 0, which means that the filter is
// not applied.
constexpr QLatin1StringView Todas("< Todas >");
constexpr QLatin1StringView Todos("< Todos >");

// A code box: whole numbers only; leaving it runs its exit handler.
class CodeEdit : public tk::Guarded<QLineEdit>
{
public:
    explicit CodeEdit(const QString &name, QWidget *parent)
        : tk::Guarded<QLineEdit>(parent)
    {
        setObjectName(name);
        // Zero digits are allowed so that an empty box is valid input. Signs and decimal points
        // cannot be typed, so the conditions built from a box get a plain number.
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
        setMaximumWidth(90);
    }

    // Set by the form after construction; while it is empty, leaving the box does nothing more
    // than in any line edit.
    std::function<void()> onExit;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // The line edit finishes its own focus handling first, because the handler may move the
        // focus on to another box.
        QLineEdit::focusOutEvent(event);
        // Another window taking the activation (a search dialog, a message) is no exit.
        const bool leftTheWindow =
            event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
        // When a search dialog opens over the box, the handler is skipped; the button's click
        // method calls the exit method itself once a value is chosen. The guard is there because
        // the handler queries the database and Qt does not support exceptions leaving an event
        // handler.
        if (onExit && !leftTheWindow) {
            tk::guard(onExit);
        }
    }
};

QToolButton *lookupButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    // Clicking the button does not take the focus from the box, so it does not by itself run the
    // box's exit handler.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton *bottomButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    return button;
}

// The material code as its number text, for the conditions the lookups add to their statements.
QString codigoTexto(double codigo)
{
    // Fixed notation without decimals is needed: by default QString::number() would turn 1234567
    // into 1.23457e+06, which is no use as a code in a condition or a box.
    return QString::number(codigo, 'f', 0);
}

}  // namespace

// Builds the filters, the query and the grid, but opens nothing: the grid stays empty until
// B_LocalizaClick() runs. OK and Cancel already exist from LookupForm and only get other captions
// here.
TF_PesquisaMaterialFamiliaGrupo::TF_PesquisaMaterialFamiliaGrupo(QWidget *parent)
    : LookupForm(parent)
{
    setObjectName(QStringLiteral("F_PesquisaMaterialFamiliaGrupo"));
    setWindowTitle(tr("Pesquisa Material"));
    resize(620, 520);
    B_OK->setText(tr("&Ok"));
    B_Cancela->setText(tr("&Cancelar"));
    addToolDivider();
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), tr("&Localiza"));
    connect(B_Localiza, &QToolButton::clicked, this, tk::guarded([this] { B_LocalizaClick(); }));

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *filters = new QGridLayout(pnlTop);
    filters->setContentsMargins(2, 2, 2, 2);
    auto addFilter = [&](int row, const QString &caption, CodeEdit *edit, QToolButton *button, QLabel *name) {
        auto *label = new QLabel(caption, pnlTop);
        label->setBuddy(edit);
        filters->addWidget(label, row, 0);
        filters->addWidget(edit, row, 1);
        filters->addWidget(button, row, 2);
        filters->addWidget(name, row, 3);
    };
    // Qt's default tab order follows creation, so the boxes are created as family, group,
    // material, although their names are numbered otherwise.
    auto *edit2 = new CodeEdit(QStringLiteral("Edit2"), pnlTop);
    auto *edit3 = new CodeEdit(QStringLiteral("Edit3"), pnlTop);
    auto *edit1 = new CodeEdit(QStringLiteral("Edit1"), pnlTop);
    // CodeEdit is local to this source, so the members cannot have that type; the locals are kept
    // to reach onExit further down.
    Edit1 = edit1;
    Edit2 = edit2;
    Edit3 = edit3;
    SpeedButton1 = lookupButton(QStringLiteral("SpeedButton1"), pnlTop);
    SpeedButton2 = lookupButton(QStringLiteral("SpeedButton2"), pnlTop);
    SpeedButton3 = lookupButton(QStringLiteral("SpeedButton3"), pnlTop);
    Label11 = new QLabel(Todas, pnlTop);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label12 = new QLabel(QString(), pnlTop);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label15 = new QLabel(Todos, pnlTop);
    Label15->setObjectName(QStringLiteral("Label15"));
    addFilter(0, tr("Família"), edit2, SpeedButton2, Label11);
    addFilter(1, tr("Grupo"), edit3, SpeedButton3, Label12);
    addFilter(2, tr("Material"), edit1, SpeedButton1, Label15);
    filters->setColumnStretch(3, 1);
    // A group is looked up within its family, so the group box stays off until Edit2Exit() finds a
    // family code.
    Edit3->setEnabled(false);
    SpeedButton3->setEnabled(false);
    body()->addWidget(pnlTop);

    edit1->onExit = [this] { Edit1Exit(); };
    edit2->onExit = [this] { Edit2Exit(); };
    edit3->onExit = [this] { Edit3Exit(); };
    // A changed filter empties the grid until the next search; the ticks made so far stay in
    // the key list.
    for (QLineEdit *edit : {Edit1, Edit2, Edit3}) {
        connect(edit, &QLineEdit::textChanged, this, tk::guarded([this] { Q_Material->close(); }));
    }
    connect(SpeedButton1, &QToolButton::clicked, this, tk::guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, tk::guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, tk::guarded([this] { SpeedButton3Click(); }));

    Q_Material = new tk::Query(this);
    Q_Material->setObjectName(QStringLiteral("Q_Material"));
    Q_Material->setDatabaseName(QStringLiteral("data_base"));
    // SELECIONA is a constant in the select, not a stored column, so a tick has nowhere to go in
    // the view. Rows are edited in the query's cache only, and Q_MaterialAfterPost() stores the
    // tick itself.
    Q_Material->setCachedUpdates(true);
    Upd_Material = new tk::UpdateSql(this);
    Upd_Material->setObjectName(QStringLiteral("Upd_Material"));
    Q_Material->setUpdateObject(Upd_Material);
    // A parameter of 0 makes DECODE return the column, so the condition compares the column with
    // itself and lets all non-null codes through. With family 12, group 0 and material 0, the list
    // is every group and material of family 12. Materials that have a row in
    // material_saida_codbarras are left out. TO_NUMBER makes family 2 come before family 10, which
    // a text order would reverse.
    Q_Material->setSql({
        QStringLiteral("SELECT 0 SELECIONA,"),
        QStringLiteral("       M.CODIGO_MATERIAL,"),
        QStringLiteral("       M.NOME,"),
        QStringLiteral("       M.CODIGO_FAMILIA,"),
        QStringLiteral("       M.CODIGO_FAMILIA || ' - ' || M.NOME_FAMILIA FAMILIA,"),
        QStringLiteral("       M.CODIGO_GRUPO,"),
        QStringLiteral("       M.CODIGO_GRUPO || ' - ' || M.NOME_GRUPO GRUPO"),
        QStringLiteral("  FROM korva_mat.v_material M"),
        QStringLiteral(" WHERE M.CODIGO_FAMILIA = DECODE(:codigo_familia, 0, M.CODIGO_FAMILIA, :codigo_familia)"),
        QStringLiteral("   AND M.CODIGO_GRUPO = DECODE(:codigo_grupo, 0, M.CODIGO_GRUPO, :codigo_grupo)"),
        QStringLiteral("   AND M.CODIGO_MATERIAL = DECODE(:codigo_material, 0, M.CODIGO_MATERIAL, :codigo_material)"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1"),
        QStringLiteral("                     FROM korva_mat.material_saida_codbarras S"),
        QStringLiteral("                    WHERE S.CODIGO_MATERIAL = M.CODIGO_MATERIAL)"),
        QStringLiteral(" ORDER BY TO_NUMBER(M.CODIGO_FAMILIA), TO_NUMBER(M.CODIGO_GRUPO), M.CODIGO_MATERIAL"),
    });
    // The check is attached at each opening, to the field of that opening. It runs before the new
    // value is stored, so the old and new values can still be compared, and it leaves the answer
    // in m_marcaAlterada for the post that follows.
    Q_Material->afterOpen = [this](tk::Query &query) {
        query.fieldByName(QStringLiteral("SELECIONA"))->onValidate = [this](tk::Field &field, const tk::Variant &novo) {
            m_marcaAlterada = field.value() != novo;
        };
    };
    Q_Material->afterPost = [this](tk::Query &) { Q_MaterialAfterPost(); };
    // An abandoned edit must not leave the flag set, or the next post could write a tick that did
    // not change.
    Q_Material->afterCancel = [this](tk::Query &) { m_marcaAlterada = false; };
    DS_Material = new tk::DataSource(this);
    DS_Material->setObjectName(QStringLiteral("DS_Material"));
    DS_Material->setDataSet(Q_Material);

    grd_Materiais = new tk::GridView(this);
    grd_Materiais->setObjectName(QStringLiteral("grd_Materiais"));
    grd_Materiais->view()->setObjectName(QStringLiteral("view_Materiais"));
    grd_Materiais->setDataSource(DS_Material);
    // Only the first column can be edited. The last two exist for the grouping and take their text
    // from the combined code and name columns of the select.
    std::vector<tk::GridColumn> columns(5);
    columns[0].name = QStringLiteral("view_MateriaisSELECIONA");
    columns[0].fieldName = QStringLiteral("SELECIONA");
    columns[0].kind = tk::GridColumn::Kind::CheckBox;
    // These texts go with the values tested elsewhere: Q_MaterialAfterPost() and the inversion in
    // marcaTodos() both take 1 as ticked.
    columns[0].checkedValue = QStringLiteral("1");
    columns[0].uncheckedValue = QStringLiteral("0");
    // The tick lies beside the rows' indentation: a step for each of the two group levels and
    // one for the top level's expand mark, which the grid's tree draws too.
    QStyleOptionButton tick;
    tick.initFrom(grd_Materiais->view());
    // For example, an indentation of 20, an indicator 13 wide and a focus margin of 2 give 3 * 20
    // + 13 + 2 * 2 + 4 = 81 pixels.
    columns[0].width = 3 * grd_Materiais->view()->indentation()
                       + style()->subElementRect(QStyle::SE_CheckBoxIndicator, &tick, grd_Materiais->view()).width()
                       + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grd_Materiais->view()) + 4;
    columns[1].name = QStringLiteral("view_MateriaisCODIGO_MATERIAL");
    columns[1].fieldName = QStringLiteral("CODIGO_MATERIAL");
    columns[1].title = tr("Código");
    columns[1].readOnly = true;
    columns[1].width = 90;
    columns[2].name = QStringLiteral("view_MateriaisNOME");
    columns[2].fieldName = QStringLiteral("NOME");
    columns[2].title = tr("Material");
    columns[2].readOnly = true;
    columns[2].width = 380;
    columns[3].name = QStringLiteral("view_MateriaisFAMILIA");
    columns[3].fieldName = QStringLiteral("FAMILIA");
    columns[3].title = tr("Família");
    columns[3].readOnly = true;
    columns[4].name = QStringLiteral("view_MateriaisGRUPO");
    columns[4].fieldName = QStringLiteral("GRUPO");
    columns[4].title = tr("Grupo");
    columns[4].readOnly = true;
    grd_Materiais->setColumns(std::move(columns));
    // Family is the outer level and group the inner one. The width of the tick column counts on
    // exactly two levels, so a change here needs a change there.
    grd_Materiais->setGroupColumns({QStringLiteral("FAMILIA"), QStringLiteral("GRUPO")});
    grd_Materiais->setAlternatingColors(Qt::white, QColor(0xEE, 0xEE, 0xEE));
    grd_Materiais->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Materiais->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    body()->addWidget(grd_Materiais, 1);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(2, 0, 2, 0);
    b_SelecionarTodos = bottomButton(QStringLiteral("b_SelecionarTodos"), tr("Selecionar Todos"), pnlBottom);
    b_DesmarcarTodos = bottomButton(QStringLiteral("b_DesmarcarTodos"), tr("Desmarcar Todos"), pnlBottom);
    b_InverterSelecao = bottomButton(QStringLiteral("b_InverterSelecao"), tr("Inverter Seleção"), pnlBottom);
    b_Expandir = bottomButton(QStringLiteral("b_Expandir"), tr("Expandir Ítens"), pnlBottom);
    b_Retrair = bottomButton(QStringLiteral("b_Retrair"), tr("Retrair Ítens"), pnlBottom);
    for (QToolButton *button : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, b_Expandir, b_Retrair}) {
        bottom->addWidget(button);
    }
    bottom->addStretch(1);
    body()->addWidget(pnlBottom);
    connect(b_SelecionarTodos, &QToolButton::clicked, this, tk::guarded([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, tk::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, tk::guarded([this] { b_InverterSelecaoClick(); }));
    connect(b_Expandir, &QToolButton::clicked, this, tk::guarded([this] { b_ExpandirClick(); }));
    connect(b_Retrair, &QToolButton::clicked, this, tk::guarded([this] { b_RetrairClick(); }));
}

// True means OK. The ticks are not part of the return value; they stay in key list 1 after the
// form is gone, and cancelling does not clear them here.
bool TF_PesquisaMaterialFamiliaGrupo::Executa(QWidget *parent)
{
    auto form = tk::makeForm<TF_PesquisaMaterialFamiliaGrupo>(parent);
    return form->showModal() == tk::mrOk;
}

// An empty or unreadable box gives 0, the value the query and the exit handlers take as no filter.
// Leading zeros vanish, so 007 is 7, and ten digits fit a double exactly.
double TF_PesquisaMaterialFamiliaGrupo::codigo(const QLineEdit *edit)
{
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    return ok ? value : 0;
}

void TF_PesquisaMaterialFamiliaGrupo::formShow()
{
    // Ticks from an earlier run would otherwise count as part of this one.
    LimpaClausulaIn(1);
}

bool TF_PesquisaMaterialFamiliaGrupo::formKeyPress(QKeyEvent *event)
{
    // F3 opens the search that belongs to the focused box. Elsewhere, or with a modifier key held,
    // it takes the usual way through the carried menus.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        QWidget *focus = focusWidget();
        QToolButton *button = focus == Edit1   ? SpeedButton1
                              : focus == Edit2 ? SpeedButton2
                              : focus == Edit3 ? SpeedButton3
                                               : nullptr;
        if (button) {
            button->click();
            return true;
        }
    }
    return LookupForm::formKeyPress(event);
}

// Runs when the focus leaves the family box and again from SpeedButton2Click(), since setting the
// text from code is no exit. It shows the family's name and opens or closes the group filter.
void TF_PesquisaMaterialFamiliaGrupo::Edit2Exit()
{
    const double familia = codigo(Edit2);
    if (familia != 0) {
        Label11->setText(BuscaValorCampo(QStringLiteral("KORVA_MAT.Familia"), QStringLiteral("Nome"),
                                         QStringLiteral("Codigo_Familia"), familia)
                             .toString());
        // The box has to be enabled before setFocus() below, as a disabled widget cannot take the
        // focus.
        Edit3->setEnabled(true);
        SpeedButton3->setEnabled(true);
        Label12->clear();
        Edit3->setFocus();
    } else {
        Label11->setText(Todas);
        Edit3->setEnabled(false);
        SpeedButton3->setEnabled(false);
        Label12->setText(Todos);
    }
}

void TF_PesquisaMaterialFamiliaGrupo::Edit3Exit()
{
    const double grupo = codigo(Edit3);
    if (grupo != 0) {
        // The family goes along as an extra condition because the group code is looked up inside
        // it: group 3 with family 12 adds "codigo_familia = 12".
        Label12->setText(BuscaValorCampo(QStringLiteral("KORVA_MAT.Grupo"), QStringLiteral("Nome"),
                                         QStringLiteral("Codigo_Grupo"), grupo,
                                         QStringLiteral("codigo_familia = ") + codigoTexto(codigo(Edit2)))
                             .toString());
    } else {
        Label12->setText(Todos);
    }
}

// The name is looked up under the same family and group as the other boxes, so it comes from a
// material those filters allow. A group counts only together with a family: 12 and 3 give "
// CODIGO_FAMILIA = 12 AND CODIGO_GRUPO = 3", while a group alone adds nothing.
void TF_PesquisaMaterialFamiliaGrupo::Edit1Exit()
{
    const double material = codigo(Edit1);
    if (material == 0) {
        Label15->setText(Todos);
        return;
    }
    QString condicao;
    if (codigo(Edit2) != 0) {
        condicao = QStringLiteral(" CODIGO_FAMILIA = ") + codigoTexto(codigo(Edit2));
        if (codigo(Edit3) != 0) {
            condicao += QStringLiteral(" AND CODIGO_GRUPO = ") + codigoTexto(codigo(Edit3));
        }
    }
    Label15->setText(BuscaValorCampo(QStringLiteral("KORVA_MAT.Material"), QStringLiteral("Nome"),
                                     QStringLiteral("Codigo_Material"), material, condicao)
                         .toString());
}

void TF_PesquisaMaterialFamiliaGrupo::SpeedButton2Click()
{
    // Moving the focus first lets a box that was being edited run its exit handler before the
    // search opens.
    Edit2->setFocus();
    // F_PesquisaGlobal is shared with other callers, this form's group search among them, so the
    // statement, the result column and the panel setting are all given anew before each Open().
    F_PesquisaGlobal->Query->clearSql();
    F_PesquisaGlobal->Query->setSql({QStringLiteral("SELECT Nome \"Descrição\", CODIGO_Familia \"Código\""),
                                     QStringLiteral("  FROM KORVA_MAT.Familia"),
                                     QStringLiteral(" WHERE nome like :wordsearch ")});
    // The second column is the code; the first is the name shown for searching.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const tk::Variant escolhido = F_PesquisaGlobal->Open();
    // Null means nothing was chosen, and the box keeps its text. Otherwise the exit method is
    // called directly, because setText() does not make the box lose the focus. A changed text also
    // closes Q_Material through textChanged.
    if (!escolhido.isNull()) {
        Edit2->setText(codigoTexto(escolhido.toDouble()));
        Edit2Exit();
    }
}

// Works as the family search does, with the family code added to the statement, so only groups of
// that family are offered.
void TF_PesquisaMaterialFamiliaGrupo::SpeedButton3Click()
{
    Edit3->setFocus();
    F_PesquisaGlobal->Query->clearSql();
    F_PesquisaGlobal->Query->setSql({QStringLiteral("SELECT Nome \"Descrição\", CODIGO_grupo \"Código\""),
                                     QStringLiteral("  FROM KORVA_MAT.grupo"),
                                     QStringLiteral(" WHERE nome like :wordsearch "),
                                     QStringLiteral(" and codigo_familia = ") + codigoTexto(codigo(Edit2))});
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const tk::Variant escolhido = F_PesquisaGlobal->Open();
    if (!escolhido.isNull()) {
        Edit3->setText(codigoTexto(escolhido.toDouble()));
        Edit3Exit();
    }
}

void TF_PesquisaMaterialFamiliaGrupo::SpeedButton1Click()
{
    Edit1->setFocus();
    // The statement grows as one string, so each added condition starts with a space. The code is
    // the first column here, unlike in the family and group searches, hence the result column 1
    // passed to Open().
    QString sql = QStringLiteral("SELECT CODIGO_MATERIAL \"Código\", NOME \"Material\" FROM KORVA_MAT.MATERIAL");
    // A group narrows the list only inside its family, as the group box itself.
    if (codigo(Edit2) != 0) {
        sql += QStringLiteral(" WHERE CODIGO_FAMILIA = ") + codigoTexto(codigo(Edit2));
        if (codigo(Edit3) != 0) {
            sql += QStringLiteral(" AND CODIGO_GRUPO = ") + codigoTexto(codigo(Edit3));
        }
    }
    const tk::Variant escolhido = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    if (!escolhido.isNull()) {
        Edit1->setText(codigoTexto(escolhido.toDouble()));
        Edit1Exit();
    }
}

// Starts a new search from the three boxes. A blank box is passed as 0 and does not restrict the
// rows.
void TF_PesquisaMaterialFamiliaGrupo::B_LocalizaClick()
{
    tk::BusyCursor busy;
    // The rows about to be opened all start unticked, so the key list is emptied as well;
    // otherwise it would keep materials that the grid shows without a tick, or not at all.
    LimpaClausulaIn(1);
    Q_Material->close();
    Q_Material->paramByName(QStringLiteral("codigo_familia")).setAsFloat(codigo(Edit2));
    Q_Material->paramByName(QStringLiteral("codigo_grupo")).setAsFloat(codigo(Edit3));
    Q_Material->paramByName(QStringLiteral("codigo_material")).setAsFloat(codigo(Edit1));
    Q_Material->open();
    if (!Q_Material->isEmpty()) {
        // Stepping once past the first row tells whether it is the only one: with one row next()
        // reaches the end, with two it does not. first() then returns to the row before it is
        // edited.
        Q_Material->first();
        Q_Material->next();
        const bool umSo = Q_Material->eof();
        Q_Material->first();
        if (umSo) {
            // A single hit is ticked for the user. It goes through edit and post, not straight
            // into the key list, so that the grid and the list both get it by the usual path.
            Q_Material->edit();
            Q_Material->fieldByName(QStringLiteral("SELECIONA"))->setAsFloat(1);
            Q_Material->post();
        }
    }
    grd_Materiais->beginUpdate();
    grd_Materiais->expandAll();
    grd_Materiais->endUpdate();
}

void TF_PesquisaMaterialFamiliaGrupo::Q_MaterialAfterPost()
{
    // Posts that left the tick as it was need no write, and those made while marcaTodos() undoes
    // its work must not write, since the database has already been dealt with. The flag is cleared
    // on each path, so the next post starts from a known state.
    if (!m_marcaAlterada || m_restaurando) {
        m_marcaAlterada = false;
        return;
    }
    m_marcaAlterada = false;
    const tk::Variant material = Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL"))->value();
    const tk::Variant marca = Q_Material->fieldByName(QStringLiteral("SELECIONA"))->value();
    if (!marca.isNull() && marca.toDouble() == 1) {
        AdicionaClausulaIn(1, material);
        return;
    }
    // A query of its own does the delete, so Q_Material keeps its rows and position. A tick of 0
    // or null ends here, and deleting a material that is not in the list changes nothing.
    tk::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 and NUMERO = :CODIGO_MATERIAL")});
    q.paramByName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(material.toDouble());
    q.execSql();
}

void TF_PesquisaMaterialFamiliaGrupo::b_SelecionarTodosClick()
{
    marcaTodos(Marca::Marcar);
}

void TF_PesquisaMaterialFamiliaGrupo::b_DesmarcarTodosClick()
{
    marcaTodos(Marca::Desmarcar);
}

void TF_PesquisaMaterialFamiliaGrupo::b_InverterSelecaoClick()
{
    marcaTodos(Marca::Inverter);
}

// Sets, clears or inverts the tick of every row found, by editing and posting each one so that
// Q_MaterialAfterPost() keeps the key list in step. If a row fails or the user cancels, both the
// database and the ticks are taken back and the exception goes on to the caller. Without an open
// query it does nothing.
void TF_PesquisaMaterialFamiliaGrupo::marcaTodos(Marca marca)
{
    if (!Q_Material->isActive()) {
        return;
    }
    // Holds back the grid and the query's controls during the loop, then returns to the row the
    // user was on. As a destructor it does so on success and on failure alike.
    struct Suspends {
        TF_PesquisaMaterialFamiliaGrupo *form;
        int linha = 0;
        Suspends(TF_PesquisaMaterialFamiliaGrupo *f) : form(f)
        {
            form->grd_Materiais->beginUpdate();
            form->Q_Material->disableControls();
        }
        ~Suspends()
        {
            // The destructor can run while an exception is already on its way, and a second one
            // leaving it would end the program. The row is restored before the controls come back,
            // so the grid does not follow the move.
            tk::guard([this] {
                if (form->Q_Material->isActive() && !form->Q_Material->isEmpty()) {
                    form->Q_Material->checkBrowseMode();
                    // linha counts from 0 and record numbers from 1: a saved row 4 is record 5.
                    form->Q_Material->setRecNo(linha + 1);
                }
            });
            form->Q_Material->enableControls();
            form->grd_Materiais->endUpdate();
        }
    } suspends(this);

    // An edit still pending is settled before the position is read. This comes before the
    // transaction starts, so a tick posted at this point is not part of what a rollback below
    // takes back.
    Q_Material->checkBrowseMode();
    // A negative position, when there is no current row, is saved as the first row.
    suspends.linha = std::max(0, Q_Material->currentRow());
    tk::Field *sel = Q_Material->fieldByName(QStringLiteral("SELECIONA"));
    // One transaction for the whole action: tens of thousands of rows are one write to the
    // disk, not one each, and an action that fails half-way leaves nothing of it behind.
    tk::Database *banco = Q_Material->database();
    // If a transaction is already running, its owner decides on commit and rollback, and this
    // method leaves both alone.
    const bool transacaoPropria = banco && !banco->inTransaction();
    if (transacaoPropria) {
        banco->startTransaction();
    }
    // The old ticks in row order, needed for the undo. Its size is also the number of rows handled
    // so far, which the progress display uses.
    std::vector<tk::Variant> antes;
    // The texts are picked by the numeric value of `marca`, so their order must follow that of the
    // Marca enumeration.
    static constexpr const char *oQue[] = {QT_TR_NOOP("Marcando os materiais"), QT_TR_NOOP("Desmarcando os materiais"),
                                         QT_TR_NOOP("Invertendo a seleção")};
    // Optional because it is created inside the try block, yet the catch block has to reach it,
    // and it may not exist there if its creation failed.
    std::optional<tk::Progress> progresso;
    try {
        progresso.emplace(tr(oQue[static_cast<int>(marca)]), Q_Material->recordCount());
        for (Q_Material->first(); !Q_Material->eof(); Q_Material->next()) {
            // The step comes before the row is recorded or edited, so an exception raised here
            // leaves this row out of the undo, as it should be.
            progresso->step(static_cast<qint64>(antes.size()));
            antes.push_back(sel->value());
            double valor = 0;
            switch (marca) {
            case Marca::Marcar:
                valor = 1;
                break;
            case Marca::Desmarcar:
                valor = 0;
                break;
            case Marca::Inverter:
                // A null tick counts as unticked and becomes 1.
                valor = (!sel->isNull() && sel->asFloat() == 1) ? 0 : 1;
                break;
            }
            // Rows that already have the wanted value are posted too, but their tick does not
            // change, so nothing is written for them. Marking rows with 1, 0 and 1 adds only the
            // second material, and the list gets no duplicates.
            Q_Material->edit();
            sel->setAsFloat(valor);
            Q_Material->post();
        }
        // The commit is inside the try block so that a failing commit also puts the ticks back.
        if (transacaoPropria) {
            banco->commit();
        }
    } catch (...) {
        // Cancelled or failed, the undo runs to its end.
        if (progresso) {
            progresso->finish();
        }
        // The transaction is checked again because it may have ended already, for instance during
        // a failed commit.
        if (transacaoPropria && banco->inTransaction()) {
            banco->rollback();
        }
        // The ticks go back to what the database holds again, without writing them.
        Q_Material->cancel();
        // From here on Q_MaterialAfterPost() ignores posts. The flag must be off again before the
        // exception leaves, or later ticks by the user would not be stored.
        m_restaurando = true;
        // The guard keeps an error during the undo from replacing the original one and from
        // skipping the reset of m_restaurando.
        tk::guard([this, sel, &antes] {
            std::size_t i = 0;
            // The rows come in the same order as in the first pass, so index i is the same row.
            // With a failure on the fifth row, antes holds five values and the loop stops after
            // that row.
            for (Q_Material->first(); !Q_Material->eof() && i < antes.size(); Q_Material->next(), ++i) {
                if (sel->value() != antes[i]) {
                    Q_Material->edit();
                    sel->setValue(antes[i]);
                    Q_Material->post();
                }
            }
        });
        m_restaurando = false;
        // Passes on the original exception; the destructor of `suspends` then restores the row and
        // the grid on the way out.
        throw;
    }
}

// Expanding, like collapsing below, changes only what the grid shows; ticks and key list stay as
// they are.
void TF_PesquisaMaterialFamiliaGrupo::b_ExpandirClick()
{
    grd_Materiais->expandAll();
}

void TF_PesquisaMaterialFamiliaGrupo::b_RetrairClick()
{
    grd_Materiais->collapseAll();
}
