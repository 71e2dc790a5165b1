#include "entrygrid2.h"

#include "clausula.h"
#include "filtroglobal.h"
#include "frameworkbar.h"
#include "relatorio.h"

#include <data/datamodule.h>

#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/db/updatesql.h>
#include <toolkit/ui/uibusycursor.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uiguard.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <memory>

namespace {

constexpr QSize kBotao(67, 26);

QStringList Itens(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) {
        r << lista->item(i)->text();
    }
    return r;
}

// Statements compare without regard to letter case or the line break that ends the text.
QString Normaliza(const QString &sql)
{
    QString s = sql.toLower();
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r'))) {
        s.chop(1);
    }
    return s;
}

// What a list's query shows: its statement, its parameters and the record it is on (by its
// first column, the key of the screen's statement).
struct Vista {
    explicit Vista(tk::Query *q)
        : sql(q->sql())
        , parametros(q->params())
        , aberta(q->isActive())
    {
        if (aberta && q->fieldCount() > 0 && !q->isEmpty()) {
            campo = q->field(0)->fieldName();
            chave = q->field(0)->value();
        }
    }

    void restaura(tk::Query *q) const
    {
        q->setSql(sql);
        for (const tk::Param &p : parametros) {
            if (tk::Param *alvo = q->params().findParam(p.name())) {
                alvo->setDataType(p.dataType());
                alvo->setValue(p.value());
            }
        }
        if (!aberta) {
            return;
        }
        q->open();
        if (!chave.isNull()) {
            q->locate(campo, chave);
        }
    }

    QStringList sql;
    tk::Params parametros;
    bool aberta;
    QString campo;
    tk::Variant chave;
};

// The user stopped the statement (Esc or "Cancelar" while it ran).
bool Cancelado(const std::exception_ptr &erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const korva::db::Error &e) {
        return e.code() == 1013;
    } catch (...) {
        return false;
    }
}

// Runs a new statement of a list's query (`muda` sets it and opens it). When it fails, or
// the user cancels it, the list comes back as it was, on the same record; a cancel ends there
// without a word (the user asked for it), any other error goes on to the user. False then.
bool MudaOuVolta(tk::Query *q, const std::function<void()> &muda)
{
    const Vista anterior(q);
    try {
        muda();
        return true;
    } catch (const tk::Abort &) {
        throw;
    } catch (...) {
        const std::exception_ptr erro = std::current_exception();
        try {
            anterior.restaura(q);
        } catch (...) {
            // The first error is the one the user must see; the list stays closed.
            std::rethrow_exception(erro);
        }
        if (Cancelado(erro)) {
            return false;
        }
        std::rethrow_exception(erro);
    }
}

}  // namespace

TF_EntryGrid2::TF_EntryGrid2(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid2"));
    setKeyPreview(true);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    const BarraFerramentas barra = CriaBarraFerramentas(this);
    Panel_ToolBar = barra.Panel_ToolBar;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;

    B_Novo = CriaBotao(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                       QStringLiteral("Cria um novo registro"), kBotao, [this] { B_NovoClick(); });
    B_Altera = CriaBotao(ToolBar1, QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                         QStringLiteral("Altera o registro corrente"), kBotao, [this] { B_AlteraClick(); });
    B_Exclui = CriaBotao(ToolBar1, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                         QStringLiteral("Exclui o registro corrente"), kBotao, [this] { B_ExcluiClick(); });
    ToolButton5 = CriaDivisor(ToolBar1, QStringLiteral("ToolButton5"));
    B_Filtro = CriaBotao(ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                         QStringLiteral("Filtra os dados"), kBotao, [this] { B_FiltroClick(); });
    B_Print = CriaBotao(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                        QStringLiteral("Imprime relatório de conferência"), kBotao, [this] { B_PrintClick(); });
    B_Print->setEnabled(false);
    ToolButton6 = CriaDivisor(ToolBar1, QStringLiteral("ToolButton6"));
    B_Sair = CriaBotao(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                       kBotao, [this] { B_SairClick(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                         [this] { B_NovoClick(); });
    Altera1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                           QKeySequence(Qt::ALT | Qt::Key_Return), [this] { B_AlteraClick(); });
    Exclui1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                           QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { B_ExcluiClick(); });
    N1 = CriaSeparador(PopupMenu1, QStringLiteral("N1"));
    Filtro1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Filtro1"), QStringLiteral("&Filtro"),
                           QKeySequence(Qt::CTRL | Qt::Key_F), [this] { B_FiltroClick(); });
    Imprime1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                            QKeySequence(Qt::CTRL | Qt::Key_P), [this] { B_PrintClick(); });
    N2 = CriaSeparador(PopupMenu1, QStringLiteral("N2"));
    Sair1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                         QKeySequence(Qt::ALT | Qt::Key_F4), [this] { B_SairClick(); });
    N3 = CriaSeparador(PopupMenu1, QStringLiteral("N3"));
    Permisses1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Permisses1"), QStringLiteral("Permissões"),
                              QKeySequence(), nullptr);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    client_ = new QVBoxLayout;
    client_->setContentsMargins(0, 0, 0, 0);
    raiz->addLayout(client_, 1);

    if (DataModule_Library) {
        connect(DataModule_Library, &TDataModule_Library::connectionAboutToChange, this, [this] { ConexaoVaiMudar(); });
        tk::connectGuarded(DataModule_Library, &TDataModule_Library::connectionChanged, this, [this] { ConexaoMudou(); });
    }
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::FormShow()
{
    if (!MainTableFiltro) {
        MainTableFiltro = MainTable;
    }
    SQL_INICIAL_Filtro = MainTableFiltro ? MainTableFiltro->sqlText() : QString();
    // A window shown modally is shown before its own event loop exists: what is pending then
    // (a close among it) would run with no loop to end, leaving the window mapped and never
    // painted. Its loop delivers them once it runs.
    if (!isModal()) {
        QCoreApplication::sendPostedEvents();
    }

    const Direitos d = LeDireitos();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    B_Novo->setEnabled(!NO_Insert);
    // Without the update right the detail screen still opens, read-only.
    B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());

    if (MainTable) {
        MainTable->open();
    }
}

// The host's hand-over closes every dataset of the connection; a list left open would go blank
// and refuse every command. It reads its rows again on the new connection, on the record (by
// its first column, the key of the screen's statement) it was on.
void TF_EntryGrid2::ConexaoVaiMudar()
{
    reabrir_ = MainTable && MainTable->isActive() && isVisible();
    posicao_ = reabrir_ && MainTable->fieldCount() > 0 && !MainTable->isEmpty() ? MainTable->field(0)->value()
                                                                                 : tk::Variant();
}

void TF_EntryGrid2::ConexaoMudou()
{
    if (!reabrir_ || !MainTable) {
        return;
    }
    reabrir_ = false;
    MainTable->open();
    if (!posicao_.isNull()) {
        MainTable->locate(MainTable->field(0)->fieldName(), posicao_);
    }
}

void TF_EntryGrid2::FormDestroy()
{
    if (MainTable) {
        MainTable->close();
    }
}

void TF_EntryGrid2::B_SairClick()
{
    close();
}

// A list screen is a window of its own, not a dialog: Esc that no control took leaves it open
// (QDialog would close it); Sair and Alt+F4 close it.
void TF_EntryGrid2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        return;
    }
    tk::Form::keyPressEvent(event);
}

void TF_EntryGrid2::B_FiltroClick()
{
    Filtra(ULTIMA_CONDICAO_EXTRA, false);
}

void TF_EntryGrid2::AplicaFiltro(const QString &condicaoExtra)
{
    Filtra(condicaoExtra, true);
}

void TF_EntryGrid2::Filtra(const QString &condicaoExtra, bool oculto)
{
    if (!MainTableFiltro) {
        return;
    }
    const QString atual = MainTableFiltro->sqlText();
    std::unique_ptr<TF_FiltroGlobal, tk::FormDeleter> dialogo(new TF_FiltroGlobal);
    dialogo->initialize();
    dialogo->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dialogo->MemoWhere->setPlainText(ULTIMO_CRITERIO_Filtro);
    dialogo->CONDICAO_EXTRA = condicaoExtra;
    dialogo->ListFieldOrderSelect->addItems(clausula::ListaVirgulas(ULTIMO_ORDER_BY_Filtro));

    // Hidden, a criterion that fails its check ends here silently, after the dialog's message.
    const QString novo = dialogo->Filtro(MainTableFiltro, oculto);
    const auto parametros = dialogo->ParametersValues;
    const QString criterio = dialogo->MemoWhere->toPlainText();
    const QString ordem = clausula::TextoVirgulas(Itens(dialogo->ListFieldOrderSelect));
    const QString extra = dialogo->CONDICAO_EXTRA;
    dialogo.reset();

    if (Normaliza(novo) == Normaliza(atual)) {
        return;
    }
    tk::BusyCursor ampulheta;
    // The criterion and order become the list's only once its rows are read: a statement that
    // fails or is cancelled leaves the list, and what the next Filtro starts from, as they were.
    const bool aberto = MudaOuVolta(MainTableFiltro, [&] {
        MainTableFiltro->setSql({novo});
        for (const auto &p : parametros) {
            if (tk::Param *alvo = MainTableFiltro->params().findParam(p[1].toString())) {
                alvo->setDataType(tk::DataType(p[2].toInt()));
                alvo->setValue(p[0]);
            }
        }
        MainTableFiltro->open();
    });
    if (!aberto) {
        return;
    }
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    if (oculto) {
        ULTIMA_CONDICAO_EXTRA = extra;
    }
}

void TF_EntryGrid2::OnCliqueTitulo(tk::Query *query, const QString &fieldName)
{
    if (!query) {
        return;
    }
    tk::BusyCursor ampulheta;
    const QStringList ordenado = clausula::OrdenaPorColuna(query->sqlText(), fieldName);
    if (!MudaOuVolta(query, [&] {
            query->setSql(ordenado);
            query->open();
        })) {
        return;
    }
    for (QObject *dono = query->parent(); dono; dono = dono->parent()) {
        if (auto *tela = qobject_cast<TF_EntryGrid2 *>(dono)) {
            if (tela->MainTableFiltro == query) {
                tela->ULTIMO_ORDER_BY_Filtro = clausula::NomeEntreAspas(fieldName);
            }
            break;
        }
    }
}

void TF_EntryGrid2::OnCliqueTitulo(tk::DBGrid *grid, int column)
{
    tk::DataSetModel *modelo = grid->dataModel();
    OnCliqueTitulo(modelo->dataSet(), modelo->column(column).fieldName);
}

void TF_EntryGrid2::OnCliqueTitulo(tk::GridView *view, int column)
{
    tk::DataSetModel *modelo = view->dataModel();
    OnCliqueTitulo(modelo->dataSet(), modelo->column(column).fieldName);
}

void TF_EntryGrid2::B_PrintClick()
{
    const QString titulo = QStringLiteral("Listagem ") + windowTitle();
    if (Grid) {
        auto relatorio = std::make_unique<TF_Listagem>();
        relatorio->CriaRelatorio(Grid);
        relatorio->QRLabel1->setCaption(titulo);
        relatorio->Preview();
    } else if (cxGridTV || cxGridBandTV) {
        auto relatorio = std::make_unique<TF_Listagem5>();
        relatorio->CriaRelatorio(cxGridTV ? cxGridTV : cxGridBandTV);
        relatorio->QRLabel1->setCaption(titulo);
        relatorio->Preview();
    }
}

void TF_EntryGrid2::AtualizaValueFields(const QString &chave)
{
    if (!MainTable) {
        return;
    }
    tk::UpdateSql *atualizacao = MainTable->updateObject();
    const QStringList modificacao = atualizacao ? atualizacao->modifySql() : QStringList();
    tk::Query temporaria;
    temporaria.setDatabaseName(QStringLiteral("Data_Base"));
    temporaria.setSql({QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" )"),
                       QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :pChaveUnica")});
    try {
        for (int i = 0; i < temporaria.paramCount(); ++i) {
            tk::Param &p = temporaria.params()[i];
            if (p.name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
                const tk::Field *campo = MainTable->fieldByName(chave);
                p.setDataType(campo->dataType());
                p.setValue(campo->value());
            } else if (i < MainTable->paramCount()) {
                const tk::Param &origem = MainTable->params()[i];
                p.setDataType(origem.dataType());
                p.setValue(origem.value());
            }
        }
        temporaria.open();
        if (!temporaria.isEmpty()) {
            // The dummy statement makes the apply a database no-op: the fresh values only
            // land in the cached row.
            if (atualizacao) {
                atualizacao->setModifySql({QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")});
            }
            MainTable->edit();
            const int n = std::min(MainTable->fieldCount(), temporaria.fieldCount());
            for (int i = 0; i < n; ++i) {
                MainTable->field(i)->setValue(temporaria.field(i)->value());
            }
            MainTable->applyUpdates();
            MainTable->commitUpdates();
        }
    } catch (...) {
        if (atualizacao) {
            atualizacao->setModifySql(modificacao);
        }
        throw;
    }
    if (atualizacao) {
        atualizacao->setModifySql(modificacao);
    }
}
