/*
 * Runs a modal pick list over a statement already placed in the query, and re-sorts a query-backed
 * grid when a title is clicked. Open binds the search pattern, opens the query, shows the dialog
 * and, after OK, copies the chosen row into Results, which GetResults reads once the query is
 * closed. Searching only rebinds the parameter and reopens, while a title click rewrites the
 * statement text itself. Both work on the same query, so the re-sort carries the bound values over
 * to the new text.
 */
#include "lookuppesquisaglobal.h"

#include <framework/clausula.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/params.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uibusycursor.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : SearchGridForm(tr("&Pesquisar"), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    B_Pesquisa = addToolButton(QStringLiteral("B_Pesquisa"), tr("&Pesquisar"));
    connect(B_Pesquisa, &QToolButton::clicked, this, tk::guarded([this] { B_PesquisaClick(); }));

    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(2, 2, 2, 2);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    row->addWidget(Word_Search, 1);
    Label1 = new QLabel(tr("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    row->addWidget(Label1);
    auto *modes = new QButtonGroup(Panel1);
    RadioConteudo = new QRadioButton(tr("Conteúdo"), Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioIniciado = new QRadioButton(tr("Iniciado por"), Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioIniciado->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado = new QRadioButton(tr("Finalizado por"), Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    RadioFinalizado->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    for (QRadioButton *radio : {RadioConteudo, RadioIniciado, RadioFinalizado}) {
        modes->addButton(radio);
        row->addWidget(radio);
    }
    // Set only here: Open empties the typed text but leaves the mode alone, so a mode the user
    // picked still holds at the next Open of the same dialog.
    RadioConteudo->setChecked(true);

    PopupMenu2 = addMenu(Panel1, QStringLiteral("PopupMenu2"));
    Pesquisar2 = addMenuItem(PopupMenu2, QStringLiteral("Pesquisar2"), tr("&Localizar"), QKeySequence(Qt::Key_Return),
                             [this] {
                                 // Going through the button's click keeps the guarded handler in
                                 // the path, and a disabled button does nothing.
                                 B_Pesquisa->click();
                                 DBGrid1->setFocus();
                             });
}

tk::Variant TF_PesquisaGlobal::Open()
{
    // Closes the query on every way out, including cancel and an exception from open. The row
    // therefore has to be read before Open returns.
    struct ClosesQuery {
        tk::Query &query;
        ~ClosesQuery() { query.close(); }
    } closes{*Query};

    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    B_Pesquisa->setVisible(WordSearch);
    if (WordSearch) {
        // The box was just cleared, so the first opening binds "%%" in the Conteúdo mode and a
        // single "%" in the other two. It must come before open, which runs with the values bound
        // at that moment.
        atribuiParametro();
    }
    Query->close();
    Query->open();
    DBGrid1->sizeColumnsFromFields();

    if (showModal() != tk::mrOk) {
        return {};
    }
    // Built aside and assigned in one go, so a failure while reading a column leaves the earlier
    // Results whole. A cancelled dialog has returned above and also leaves them untouched.
    QList<tk::Variant> results;
    for (int column = 1; column <= Query->fieldCount(); ++column) {
        results.append(valorColuna(column));
    }
    Results = results;
    return valorColuna(ResultField);
}

// Reads the saved copy, not the query, so it works after Open has closed it. Until a first OK the
// list is empty and every index raises.
tk::Variant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > Results.size()) {
        throw tk::DatabaseError(QStringLiteral("GetResults: index %1 out of range").arg(index));
    }
    return Results.at(index - 1);
}

// Typing " abc " binds "%ABC%", "ABC%" or "%ABC" for the modes Conteúdo, Iniciado por and
// Finalizado por. A % typed by the user stays in the pattern.
void TF_PesquisaGlobal::atribuiParametro()
{
    const QString valor = lookup::Maiusculas(Word_Search->text()).trimmed();
    QString padrao;
    if (RadioIniciado->isChecked()) {
        padrao = valor + QLatin1Char('%');
    } else if (RadioFinalizado->isChecked()) {
        padrao = QLatin1Char('%') + valor;
    } else {
        padrao = QLatin1Char('%') + valor + QLatin1Char('%');
    }
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(padrao);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    tk::BusyCursor busy;
    atribuiParametro();
    // The new pattern takes effect only through a fresh opening, hence close and open after the
    // parameter is set.
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::formShow()
{
    if (WordSearch) {
        Word_Search->setFocus();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal::tituloClicado(int column, const QString &fieldName)
{
    // The name is not needed: OrdenaPorTitulo finds it from the column through the grid's model.
    Q_UNUSED(fieldName)
    OrdenaPorTitulo(DBGrid1, column);
}

// Cuts the text into base, condition and order, then joins the base, the condition and a new
// order. With "select A from T where B = 1 order by A", w is 16 and o is 28, giving "select A from
// T ", "B = 1 " and "A".
QString OrdenaPorTituloTexto(const QString &texto, const QString &campo)
{
    // Drops one closing line break, so that it does not end up inside the condition or the order.
    const auto semQuebraFinal = [](QString s) {
        if (s.endsWith(QLatin1Char('\n'))) {
            s.chop(1);
        }
        return s;
    };
    const QString palavraWhere = QStringLiteral("where ");
    const QString palavraOrder = QStringLiteral("order by ");
    const qsizetype w = texto.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    const qsizetype o = texto.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);

    QString base = texto;
    QString condicao;
    QString ordem;
    if (w >= 0 && o < 0) {
        condicao = semQuebraFinal(texto.mid(w + palavraWhere.size()));
        base = texto.left(w);
    } else if (o >= 0 && w < 0) {
        ordem = semQuebraFinal(texto.mid(o + palavraOrder.size()));
        base = texto.left(o);
    } else if (w >= 0 && o >= 0) {
        const qsizetype inicio = w + palavraWhere.size();
        condicao = texto.mid(inicio, std::max<qsizetype>(0, o - inicio));
        ordem = semQuebraFinal(texto.mid(o + palavraOrder.size()));
        base = texto.left(w);
    }

    QString novo = base;
    // A blank condition must not leave a bare "where" in the statement.
    if (!condicao.trimmed().isEmpty()) {
        novo += QStringLiteral(" where ") + condicao.trimmed();
    }
    const QString coluna = clausula::NomeEntreAspas(campo);
    // Recognises ascending order only in the exact spelling this function writes, case included.
    // That is what makes a second click on the same title turn to descending and a third back to
    // ascending.
    const QString direcao = texto.contains(QStringLiteral(" order by ") + coluna + clausula::SufixoAsc)
                                ? clausula::SufixoDesc
                                : clausula::SufixoAsc;
    if (ordem != coluna) {
        novo += QStringLiteral(" order by ") + coluna + direcao;
    }
    return novo;
}

void OrdenaPorTitulo(tk::DBGrid *grid, int column)
{
    tk::BusyCursor busy;
    tk::Query *query = grid ? grid->dataModel()->dataSet() : nullptr;
    if (!query) {
        return;
    }
    const tk::Field *field = grid->dataModel()->fieldOf(column);
    // A column without a field in the dataset falls back to the name kept in the grid's column
    // list.
    const QString campo = field ? field->fieldName() : grid->dataModel()->columns().at(std::size_t(column)).fieldName;
    const QStringList antigo = query->sql();
    // A copy, taken before setSql replaces the statement, because the values are needed both for
    // the new text and for going back to the old one.
    const tk::Params parametros = query->params();

    query->setSql({OrdenaPorTituloTexto(query->sqlText(), campo)});
    // Matched by name, and a parameter that the new text lacks is skipped.
    for (const tk::Param &p : parametros) {
        if (tk::Param *novo = query->params().findParam(p.name())) {
            *novo = p;
        }
    }
    try {
        query->close();
        query->open();
    } catch (const std::exception &) {
        tk::messageDlg(QObject::tr("Erro no filtro!"), tk::MsgType::Error, tk::MsgButtons::Ok);
        query->setSql(antigo);
        for (const tk::Param &p : parametros) {
            if (tk::Param *velho = query->params().findParam(p.name())) {
                *velho = p;
            }
        }
        // The old statement is opened again so the grid shows rows as before. Abort then stops the
        // caller's action, the message having been shown already; if this reopening fails, its own
        // error goes out instead.
        query->close();
        query->open();
        throw tk::Abort();
    }
}
