/*
 * Builds a WHERE criterion and a sort order for a list's query, from buttons or typed text, and
 * returns the new statement as text without touching that query. A caller sets SQL_MAINTABLE,
 * CONDICAO_EXTRA, the criterion memo and the chosen sort fields first, then calls Filtro, which
 * captures the query's parameters and fills the field lists. The operator buttons append pieces to
 * the memo. B_OKClick screens the conditions, composes ResultCommand and has TestaComando run a
 * test statement with the captured parameters; refusals and failures leave through tk::abort, so
 * Filtro hands out ResultCommand only after a successful test.
 */
#include "filtroglobal.h"

#include "clausula.h"
#include "frameworkbar.h"

#include <toolkit/db/database.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/i18n/mensagens.h>
#include <toolkit/ui/uidialogs.h>

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The reason follows the heading on the same box.
QString erroFiltro(const QString &motivo)
{
    return tk::traduzModelo("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r%1", motivo);
}

// Shared by Expressao and ExpressaoPeriodo. The static text is built on the first call and lives
// on, so the returned reference stays valid.
const QString &selecioneCampo()
{
    static const QString texto = QStringLiteral("Selecione um campo disponível!");
    return texto;
}

// The constructor picks a button's action from the first of titulo, texto and like that is set, in
// that order. A row with none of them becomes the period button, so a new row must fill exactly
// one unless it means a period.
struct Operador {
    const char *caption;
    const char *hint;
    const char *titulo;  // comparison: the input box's caption
    const char *texto;   // fixed text appended
    int like;            // pattern kind, 0 for none
};

// One row per operator button, in the order of the group box.
const Operador kOperadores[] = {
    {"=", "Igual", "Valor igual a", nullptr, 0},
    {"<>", "Diferente", "Diferente de", nullptr, 0},
    {"<", "Menor", "Menor que", nullptr, 0},
    {">", "Maior", "Maior que", nullptr, 0},
    {"<=", "Menor ou Igual", "Menor ou igual a", nullptr, 0},
    {">=", "Maior ou Igual", "Maior ou igual a", nullptr, 0},
    {"E", "", nullptr, " AND ", 0},
    {"OU", "", nullptr, " OR ", 0},
    {"(", "Abre Parênteses", nullptr, " ( ", 0},
    {")", "Fecha Parênteses", nullptr, " ) ", 0},
    {"Iniciado por", "", nullptr, nullptr, 1},
    {"Contendo", "", nullptr, nullptr, 2},
    {"Finalizado por", "", nullptr, nullptr, 3},
    {"Período", "", nullptr, nullptr, 0},
};

// Makes an SQL string literal: quotes inside the value are doubled so that they do not end it. For
// example D'Oeste becomes 'D''Oeste'.
QString Literal(const QString &valor)
{
    QString v = valor;
    v.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The value starts empty and only the text is handed back; Expressao and ExpressaoLike take an
// empty answer as nothing to add.
QString TextoEntrada(const QString &caption)
{
    QString valor;
    tk::inputQuery(caption, QString(), valor);
    return valor;
}

// Keeps the row order, which for the chosen sort fields is the order handed on to build the sort.
QStringList Itens(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) {
        r << lista->item(i)->text();
    }
    return r;
}

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setWindowTitle(QStringLiteral("Filtro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 6);

    const BarraFerramentas barra = CriaBarraFerramentas(this);
    ToolBar1 = barra.ToolBar1;
    B_OK = CriaBotao(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(), QSize(67, 26),
                     [this] { B_OKClick(); });
    B_Cancela = CriaBotao(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(), QSize(67, 26),
                          [this] { B_CancelaClick(); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *grade1 = new QGridLayout(TabSheet1);
    grade1->addWidget(new QLabel(QStringLiteral("Campos disponíveis"), TabSheet1), 0, 0);
    grade1->addWidget(new QLabel(QStringLiteral("Critério"), TabSheet1), 0, 1);
    ListFieldWhere = new QListWidget(TabSheet1);
    ListFieldWhere->setObjectName(QStringLiteral("ListFieldWhere"));
    // With sorting on, the list places items itself; the order in which fields are added does not
    // matter.
    ListFieldWhere->setSortingEnabled(true);
    grade1->addWidget(ListFieldWhere, 1, 0);
    MemoWhere = new QPlainTextEdit(TabSheet1);
    MemoWhere->setObjectName(QStringLiteral("MemoWhere"));
    grade1->addWidget(MemoWhere, 1, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Operadores"), TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grade2 = new QGridLayout(GroupBox1);
    // Position of the button in kOperadores: it gives the object name, counted from 1, and the
    // place in the grid. Reordering the table therefore renames and moves the buttons.
    int n = 0;
    for (const Operador &op : kOperadores) {
        auto *b = new QPushButton(QString::fromUtf8(op.caption), GroupBox1);
        b->setObjectName(QStringLiteral("btnOperador%1").arg(n + 1));
        b->setToolTip(QString::fromUtf8(op.hint));
        // A push button in a dialog is auto-default unless told otherwise, and Enter could then
        // press an operator by accident.
        b->setAutoDefault(false);
        // The first ten buttons fill two columns row by row, the rest go down a third column. So n
        // = 7 lands in row 3, column 1, and n = 12 in row 2, column 2.
        const int coluna = n < 10 ? n % 2 : 2;
        const int linha = n < 10 ? n / 2 : n - 10;
        grade2->addWidget(b, linha, coluna);
        operadores_.push_back(b);
        // The lambdas capture copies of the texts or the pattern kind, because these locals are
        // gone by the time a button is clicked.
        std::function<void()> acao;
        if (op.titulo) {
            const QString titulo = QString::fromUtf8(op.titulo);
            const QString operador = QString::fromUtf8(op.caption);
            acao = [this, titulo, operador] { Expressao(titulo, operador); };
        } else if (op.texto) {
            const QString texto = QString::fromUtf8(op.texto);
            acao = [this, texto] { AcrescentaCriterio(texto); };
        } else if (op.like) {
            const int kind = op.like;
            acao = [this, kind] { ExpressaoLike(kind); };
        } else {
            acao = [this] { ExpressaoPeriodo(); };
        }
        connect(b, &QPushButton::clicked, this, tk::guarded(acao));
        ++n;
    }
    grade1->addWidget(GroupBox1, 1, 2);
    auto *acoes = new QHBoxLayout;
    SpeedButton1 = new TSpeedButton(TabSheet1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&Limpar"));
    connect(SpeedButton1, &QToolButton::clicked, this, tk::guarded([this] { SpeedButton1Click(); }));
    SpeedButton2 = new TSpeedButton(TabSheet1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("&Restaurar"));
    connect(SpeedButton2, &QToolButton::clicked, this, tk::guarded([this] { SpeedButton2Click(); }));
    acoes->addWidget(SpeedButton1);
    acoes->addWidget(SpeedButton2);
    acoes->addStretch(1);
    grade1->addLayout(acoes, 2, 1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Critério de Seleção"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *grade3 = new QGridLayout(TabSheet2);
    grade3->addWidget(new QLabel(QStringLiteral("Campos disponíveis"), TabSheet2), 0, 0);
    grade3->addWidget(new QLabel(QStringLiteral("Classificar por"), TabSheet2), 0, 2);
    ListFieldOrder = new QListWidget(TabSheet2);
    ListFieldOrder->setObjectName(QStringLiteral("ListFieldOrder"));
    // Sorted, so a field that B_RemoveClick gives back returns to its alphabetical place.
    ListFieldOrder->setSortingEnabled(true);
    grade3->addWidget(ListFieldOrder, 1, 0);
    auto *meio = new QVBoxLayout;
    B_adiciona = new QPushButton(QStringLiteral("&Adiciona >>"), TabSheet2);
    B_adiciona->setObjectName(QStringLiteral("B_adiciona"));
    B_adiciona->setAutoDefault(false);
    B_Remove = new QPushButton(QStringLiteral("<< &Remove"), TabSheet2);
    B_Remove->setObjectName(QStringLiteral("B_Remove"));
    B_Remove->setAutoDefault(false);
    ckDesc = new QCheckBox(QStringLiteral("Decrescente"), TabSheet2);
    ckDesc->setObjectName(QStringLiteral("ckDesc"));
    meio->addStretch(1);
    meio->addWidget(B_adiciona);
    meio->addWidget(B_Remove);
    meio->addWidget(ckDesc);
    meio->addStretch(1);
    grade3->addLayout(meio, 1, 1);
    // Left unsorted on purpose of its meaning: the rows stand in the order the user chose them,
    // and that order is the priority of the sort.
    ListFieldOrderSelect = new QListWidget(TabSheet2);
    ListFieldOrderSelect->setObjectName(QStringLiteral("ListFieldOrderSelect"));
    grade3->addWidget(ListFieldOrderSelect, 1, 2);
    PageControl1->addTab(TabSheet2, QStringLiteral("Classificação"));
    PageControl1->setCurrentIndex(0);

    connect(B_adiciona, &QPushButton::clicked, this, tk::guarded([this] { B_adicionaClick(); }));
    connect(B_Remove, &QPushButton::clicked, this, tk::guarded([this] { B_RemoveClick(); }));
    connect(ListFieldOrder, &QListWidget::itemDoubleClicked, this, tk::guarded([this] { B_adicionaClick(); }));
    connect(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this, tk::guarded([this] { B_RemoveClick(); }));

    // Used only by TestaComando, so that testing a criterion never disturbs the list's own query.
    Query1 = new tk::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setDatabaseName(QStringLiteral("Data_Base"));

    setFixedSize(640, 400);
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

// Finds an operator button by its exact caption, such as "<=" or "Contendo"; null when no button
// has it.
QPushButton *TF_FiltroGlobal::botaoOperador(const QString &caption) const
{
    for (QPushButton *b : operadores_) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

// Oculto true applies what the caller has already put in the dialog without showing it. MainTable
// must not be null, since its parameters and fields are read at once. The criterion and the chosen
// sort fields must be set before the call, because they are read here.
QString TF_FiltroGlobal::Filtro(tk::Query *&MainTable, bool Oculto)
{
    MTable = MainTable;
    ParametersValues.clear();
    ParametersCount = MTable->paramCount();
    for (const tk::Param &p : MTable->params()) {
        // Each entry holds value, name and data type, in this order. TestaComando, B_OKClick and
        // the list screen read them by index, so the order must not change.
        ParametersValues.push_back({p.value(), tk::Variant(p.name()), tk::Variant(int(p.dataType()))});
    }

    const QStringList campos = MTable->fieldNames();
    ListFieldWhere->clear();
    ListFieldWhere->addItems(campos);
    const QStringList escolhidos = Itens(ListFieldOrderSelect);
    ListFieldOrder->clear();
    for (const QString &campo : campos) {
        // A field already chosen for the sort, ascending or with " desc" after it, is not offered
        // again. With "NOME desc" chosen, NOME is left out here.
        if (!escolhidos.contains(campo) && !escolhidos.contains(campo + QStringLiteral(" desc"))) {
            ListFieldOrder->addItem(campo);
        }
    }
    // The criterion as it was on opening, which SpeedButton2Click puts back.
    StrWhere = MemoWhere->toPlainText();

    if (Oculto) {
        // Called directly, with no modal loop. When the criterion is refused or its test fails,
        // tk::abort leaves through here and the return below is not reached.
        B_OKClick();
        return ResultCommand;
    }
    if (showModal() == tk::mrOk) {
        return ResultCommand;
    }
    // On cancel the query's current statement goes back, so a caller that compares the two, as the
    // list screen does, finds nothing to change.
    return MTable->sqlText();
}

void TF_FiltroGlobal::AcrescentaCriterio(const QString &texto)
{
    MemoWhere->setPlainText(MemoWhere->toPlainText() + texto);
}

// A list's current item may be one that is not selected, so both are checked. An empty result
// means no field is chosen.
QString TF_FiltroGlobal::CampoSelecionado() const
{
    const QListWidgetItem *item = ListFieldWhere->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Writes the value as SQL according to the class of the selected field: text is quoted, a date
// becomes TO_DATE, and anything else, an unknown field included, is returned as typed.
QString TF_FiltroGlobal::FormataValor(const QString &valor) const
{
    const tk::Field *campo = MTable ? MTable->findField(CampoSelecionado()) : nullptr;
    const QString classe = campo ? campo->className() : QString();
    if (classe == QLatin1String("TStringField")) {
        // A quote the user types stays part of the value.
        return Literal(valor);
    }
    if (classe == QLatin1String("TDateTimeField")) {
        // The four-digit year is tried first. Qt reads a two-digit year as 19xx, so years below
        // 1950 move up a century: 5/3/24 is read as 1924 and becomes
        // TO_DATE('05/03/2024','DD-MM-YYYY'), while 5/3/87 stays 1987.
        QDate data = QDate::fromString(valor.trimmed(), QStringLiteral("d/M/yyyy"));
        if (!data.isValid()) {
            data = QDate::fromString(valor.trimmed(), QStringLiteral("d/M/yy"));
            if (data.isValid() && data.year() < 1950) {
                data = data.addYears(100);
            }
        }
        if (!data.isValid()) {
            tk::messageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), tk::MsgType::Error,
                           tk::MsgButtons::Ok);
            // Leaves by exception, before the caller has appended anything, so the criterion stays
            // as it was.
            tk::abort();
        }
        return QStringLiteral("TO_DATE('") + data.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral("','DD-MM-YYYY')");
    }
    return valor;
}

// Appends field, operator and value to the criterion. The value is asked for first, and only then
// is a missing field reported.
void TF_FiltroGlobal::Expressao(const QString &titulo, const QString &operador)
{
    const QString valor = TextoEntrada(titulo);
    const QString campo = CampoSelecionado();
    if (campo.isEmpty()) {
        tk::messageDlg(selecioneCampo(), tk::MsgType::Error, tk::MsgButtons::Ok);
        return;
    }
    if (valor.isEmpty()) {
        return;
    }
    // The leading blank keeps this piece apart from what the memo already holds; joining
    // conditions with AND or OR is left to the user's own buttons.
    AcrescentaCriterio(QLatin1Char(' ') + clausula::NomeEntreAspas(campo) + QLatin1Char(' ') + operador.trimmed()
                       + QLatin1Char(' ') + FormataValor(valor));
}

// opcao is the like value of the operator table and must be 1, 2 or 3, as it indexes titulos after
// subtracting one. Unlike Expressao, this checks the field before asking for a value, and reports
// a missing one by throwing.
void TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const QString campo = CampoSelecionado();
    if (campo.isEmpty()) {
        throw std::runtime_error("Nenhum campo foi selecionado !");
    }
    static const char *const titulos[] = {"Iniciado por", "Contendo", "Finalizado por"};
    const QString resposta = TextoEntrada(QString::fromUtf8(titulos[opcao - 1]));
    if (resposta.isEmpty()) {
        return;
    }
    // Blanks around the answer are dropped before the wildcards go on. With "rio" the patterns are
    // rio%, %rio% and %rio for options 1, 2 and 3.
    const QString valor = resposta.trimmed();
    QString padrao;
    switch (opcao) {
    case 1:
        padrao = valor + QLatin1Char('%');
        break;
    case 2:
        padrao = QLatin1Char('%') + valor + QLatin1Char('%');
        break;
    default:
        padrao = QLatin1Char('%') + valor;
        break;
    }
    AcrescentaCriterio(QLatin1Char(' ') + clausula::NomeEntreAspas(campo) + QStringLiteral(" like ") + Literal(padrao));
}

void TF_FiltroGlobal::ExpressaoPeriodo()
{
    const QString campo = CampoSelecionado();
    if (campo.isEmpty()) {
        tk::messageDlg(selecioneCampo(), tk::MsgType::Error, tk::MsgButtons::Ok);
        return;
    }
    // Both values are asked before either is judged: a bad first date is reported after the
    // user has answered both boxes.
    const QString respostaInicial = TextoEntrada(QStringLiteral("Valor Inicial"));
    const QString respostaFinal = TextoEntrada(QStringLiteral("Valor Final"));
    // For a date field a bad or empty answer aborts here, so the memo gets either the whole
    // BETWEEN or nothing.
    const QString inicial = FormataValor(respostaInicial);
    const QString final = FormataValor(respostaFinal);
    AcrescentaCriterio(QLatin1Char(' ') + clausula::NomeEntreAspas(campo) + QStringLiteral(" BETWEEN ") + inicial
                       + QStringLiteral(" AND ") + final);
}

// Moves the selected field to the end of the sort order, also on a double click. The " desc" added
// here is the mark that Filtro and B_RemoveClick look for, so the three must agree on it.
void TF_FiltroGlobal::B_adicionaClick()
{
    QListWidgetItem *item = ListFieldOrder->currentItem();
    if (!item || !item->isSelected()) {
        return;
    }
    ListFieldOrderSelect->addItem(item->text() + (ckDesc->isChecked() ? QStringLiteral(" desc") : QString()));
    // takeItem removes the row but leaves the item to the caller, hence the delete. It comes last
    // because item's text is still needed above.
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
}

void TF_FiltroGlobal::B_RemoveClick()
{
    QListWidgetItem *item = ListFieldOrderSelect->currentItem();
    if (!item || !item->isSelected()) {
        return;
    }
    QString campo = item->text();
    if (campo.endsWith(QStringLiteral(" desc"))) {
        // Five is the length of " desc", blank included: "NOME desc" goes back to the available
        // fields as NOME.
        campo.chop(5);
    }
    ListFieldOrder->addItem(campo);
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
}

void TF_FiltroGlobal::SpeedButton1Click()
{
    MemoWhere->clear();
}

void TF_FiltroGlobal::SpeedButton2Click()
{
    MemoWhere->setPlainText(StrWhere);
}

// Ends the modal loop without mrOk, so Filtro ignores ResultCommand and returns the query's
// current statement.
void TF_FiltroGlobal::B_CancelaClick()
{
    setModalResult(tk::mrCancel);
}

// Opens the given statement to let the database judge it, and lets any error through to B_OKClick,
// which turns it into a message.
void TF_FiltroGlobal::TestaComando(const QString &comando)
{
    Query1->close();
    Query1->setSql({comando});
    // The values are filled in after setSql, because they are looked up by name among the new
    // statement's parameters. A captured parameter that the statement does not use is skipped.
    for (const auto &p : ParametersValues) {
        if (tk::Param *alvo = Query1->params().findParam(p[1].toString())) {
            alvo->setValue(p[0]);
            alvo->setDataType(tk::DataType(p[2].toInt()));
        }
    }
    // The check never leaves anything behind: it runs in a transaction of its own that is
    // rolled back, whatever happens. Inside a transaction someone else started, the screening
    // of the criterion and the engine's one-statement rule are what hold.
    Query1->setActive(false);
    tk::Database *banco = tk::Database::find(Query1->databaseName());
    // True only when no transaction is open yet. Otherwise the rollbacks below would undo work
    // that belongs to someone else.
    const bool propria = banco && banco->isConnected() && !banco->inTransaction();
    if (propria) {
        banco->startTransaction();
    }
    try {
        Query1->open();
        Query1->close();
    } catch (...) {
        // The query is closed before the rollback, on this path as on the normal one, and the
        // error is then passed on unchanged.
        Query1->close();
        if (propria && banco->inTransaction()) {
            banco->rollback();
        }
        throw;
    }
    if (propria && banco->inTransaction()) {
        banco->rollback();
    }
}

// Screens the conditions, composes the statement, tests it and only then accepts the dialog. Each
// failure ends in tk::abort, so a visible dialog is not accepted and the user can correct the
// criterion.
void TF_FiltroGlobal::B_OKClick()
{
    // The screen's extra condition is held to the same rules as the user's criterion, each on
    // its own: neither may reach past its own parentheses.
    QStringList fornecidos;
    // The names of the parameters the list's query already has; the check of each condition
    // receives them.
    for (const auto &p : ParametersValues) {
        fornecidos << p[1].toString();
    }
    const QString criterio = MemoWhere->toPlainText();
    for (const QString &condicao : {criterio, CONDICAO_EXTRA}) {
        if (const clausula::RecusaCriterio recusa = clausula::ExaminaCriterio(condicao, fornecidos)) {
            tk::messageDlg(erroFiltro(recusa.mensagem()), tk::MsgType::Error, tk::MsgButtons::Ok);
            tk::abort();
        }
    }
    const QString condicao = clausula::CondicaoFiltro(criterio, CONDICAO_EXTRA);
    const QString ordem = clausula::OrdemFiltro(Itens(ListFieldOrderSelect));
    // Set before the test, yet Filtro returns it only if the test passes. The statement run below
    // is a separate one, built from the same three parts.
    ResultCommand = clausula::ComandoFiltro(SQL_MAINTABLE, condicao, ordem);
    try {
        TestaComando(clausula::ComandoTesteFiltro(SQL_MAINTABLE, condicao, ordem));
    } catch (const tk::Abort &) {
        // tk::Abort goes on untouched; this handler stands first so that the general ones below
        // cannot report it as a filter error.
        throw;
    } catch (const korva::db::Error &e) {
        // Stopped by the user: the dialog stays, with the criterion, and says nothing.
        if (e.code() == 1013) {
            tk::abort();
        }
        tk::messageDlg(erroFiltro(QString::fromUtf8(e.what())), tk::MsgType::Error, tk::MsgButtons::Ok);
        tk::abort();
    } catch (const std::exception &e) {
        tk::messageDlg(erroFiltro(QString::fromUtf8(e.what())), tk::MsgType::Error, tk::MsgButtons::Ok);
        tk::abort();
    }
    // In hidden use there is no modal loop to end, and Filtro returns ResultCommand straight after
    // this call.
    if (isVisible()) {
        setModalResult(tk::mrOk);
    }
}
