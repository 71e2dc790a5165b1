/*
 * Offers a pick list that keeps ROWID columns out of sight and confirms itself when a search finds
 * a single row. Open passes the caller's statement to abre; preparaListas sets up the column
 * choice, and a hook on the query hides ROWID after each opening. A search applies the condition,
 * counts the rows found and then either presses OK, aborts or simply returns.
 */
#include "lookuppesquisaglobal5.h"

#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uibusycursor.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {

bool isRowid(const QString &name)
{
    return name.toUpper() == QLatin1String("ROWID");
}

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : ColumnSearchForm(lookup::OperadoresPesquisa5(), tr("&Localizar"), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    addToolDivider();
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), tr("&Localizar"), tr("Localiza um registro"));
    B_Localiza->setEnabled(false);
    connect(B_Localiza, &QToolButton::clicked, this, tk::guarded([this] { B_LocalizaClick(); }));
    // Keeps the button enabled only while there is text. The Return shortcut below calls the
    // handler directly, so it also runs with an empty box.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });

    PopupMenu2 = addMenu(Word_Search, QStringLiteral("PopupMenu2"));
    Localizar1 = addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), tr("Localizar"), QKeySequence(Qt::Key_Return),
                             [this] {
                                 B_LocalizaClick();
                                 DBGrid1->setFocus();
                             });
    carryMenu(this, PopupMenu1);

    // Hooked to the query instead of called once, since every search or re-sort that reopens it
    // needs the column hidden again.
    Query->afterOpen = [this](tk::Query &) { escondeRowid(); };
}

tk::Variant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const QString &OrderField)
{
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

// With ROWID, CODIGO, NOME and defaultField 2, index 1 selects CODIGO; removing entry 0 then
// leaves CODIGO selected at index 0. Removing first would have selected NOME. Without a ROWID
// entry the list stays complete.
void TF_PesquisaGlobal5::preparaListas(int defaultField)
{
    int rowid = -1;
    for (int i = ComboBox1->count() - 1; i >= 0; --i) {
        if (isRowid(ComboBox1->itemText(i))) {
            rowid = i;
            break;
        }
    }
    // The default column is chosen among all columns, before the ROWID entry goes.
    ComboBox1->setCurrentIndex(defaultField - 1);
    if (rowid >= 0) {
        ComboBox1->removeItem(rowid);
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    // Declared outside the block so the result outlives the busy cursor, which is gone before OK
    // is pressed.
    lookup::Achados achados = lookup::Achados::Nenhum;
    {
        tk::BusyCursor busy;
        aplicaPesquisa();
        achados = lookup::ContaAchados(*Query);
    }
    if (achados == lookup::Achados::Varios) {
        // Leaves the dialog open on the rows found. Coming from the shortcut, this also skips the
        // move to the grid, so focus stays in the search box for narrowing the text.
        throw tk::Abort();
    }
    if (achados == lookup::Achados::Um) {
        // Takes the same path as the user pressing OK, so Open returns the single row as a normal
        // choice.
        B_OK->click();
    }
}

void TF_PesquisaGlobal5::formShow()
{
    if (m_tag == 1) {
        Word_Search->setFocus();
        // Selecting nothing still moves the cursor and updates the input method.
        if (!Word_Search->text().isEmpty()) {
            Word_Search->selectAll();
        }
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::escondeRowid()
{
    for (tk::Field *field : Query->fields()) {
        if (isRowid(field->fieldName())) {
            field->setVisible(false);
            // Hidden, not removed, so the positions of the other columns do not shift.
            DBGrid1->setColumnHidden(field->index(), true);
        }
    }
}
