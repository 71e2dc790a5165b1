#include "detailgrid2.h"

#include "frameworkbar.h"
#include "silang.h"

#include <data/dataroutines.h>

#include <toolkit/db/database.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidbgrid.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uigridview.h>
#include <toolkit/ui/uilayout.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr QSize kBotao(67, 26);
constexpr int kMargem = 6;
constexpr int kEntreLinhas = 3;

QAction *ItemGrade(QMenu *menu, const QString &nome, const QString &caption, const QKeySequence &atalho)
{
    auto *item = new QAction(caption, menu);
    item->setObjectName(nome);
    item->setShortcut(atalho);
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    menu->addAction(item);
    return item;
}

// The kind of writer a control is (see TSavedObject), or empty for what only shows or moves
// around: labels, tab bars, scroll bars, the parts inside a grid, combo or spin box (they
// follow their control), Sair, another window parented to the screen, and a control marked
// with the property "somenteLeitura" (a button that only shows something).
QString Escritor(const QWidget *tela, const QObject *objeto, const QObject *sair, const QObject *sair1)
{
    if (objeto == sair || objeto == sair1 || objeto->property("somenteLeitura").toBool()) {
        return QString();
    }
    if (const auto *acao = qobject_cast<const QAction *>(objeto)) {
        // A toolbar's widget action carries its button's state: the button is the one judged.
        if (acao->isSeparator() || qobject_cast<const QWidgetAction *>(acao)) {
            return QString();
        }
        for (const QObject *p = acao->parent(); p && p != tela; p = p->parent()) {
            const auto *w = qobject_cast<const QWidget *>(p);
            if (w && w->isWindow() && !qobject_cast<const QMenu *>(w)) {
                return QString();
            }
        }
        return QStringLiteral("Acao");
    }
    const auto *w = qobject_cast<const QWidget *>(objeto);
    if (!w || w->window() != tela) {
        return QString();
    }
    for (const QWidget *p = w->parentWidget(); p && p != tela; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QTabBar *>(p)
            || qobject_cast<const QScrollBar *>(p) || dynamic_cast<const tk::GridView *>(p)) {
            return QString();
        }
    }
    if (dynamic_cast<const tk::DBGrid *>(w) || dynamic_cast<const tk::GridView *>(w)) {
        return QStringLiteral("Grade");
    }
    if (qobject_cast<const QAbstractItemView *>(w)) {
        return QStringLiteral("Lista");
    }
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w)) {
        return QStringLiteral("Edicao");
    }
    if (qobject_cast<const QComboBox *>(w)) {
        return QStringLiteral("Escolha");
    }
    if (qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QTabBar *>(w->parentWidget())) {
        return QStringLiteral("Botao");
    }
    return QString();
}

bool LeituraDe(QObject *o)
{
    if (auto *e = qobject_cast<QLineEdit *>(o)) {
        return e->isReadOnly();
    }
    if (auto *e = qobject_cast<QPlainTextEdit *>(o)) {
        return e->isReadOnly();
    }
    if (auto *e = qobject_cast<QTextEdit *>(o)) {
        return e->isReadOnly();
    }
    if (auto *e = qobject_cast<QAbstractSpinBox *>(o)) {
        return e->isReadOnly();
    }
    return false;
}

// Data-aware edits keep their own read-only switch next to the widget's.
void PoeLeitura(QObject *o, bool leitura)
{
    if (auto *e = dynamic_cast<tk::DBEdit *>(o)) {
        e->setReadOnly(leitura);
    } else if (auto *m = dynamic_cast<tk::DBMemo *>(o)) {
        m->setReadOnly(leitura);
    } else if (auto *l = qobject_cast<QLineEdit *>(o)) {
        l->setReadOnly(leitura);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(o)) {
        p->setReadOnly(leitura);
    } else if (auto *t = qobject_cast<QTextEdit *>(o)) {
        t->setReadOnly(leitura);
    } else if (auto *sb = qobject_cast<QAbstractSpinBox *>(o)) {
        sb->setReadOnly(leitura);
    }
}

bool GradeSomenteLeitura(QObject *o)
{
    if (auto *g = dynamic_cast<tk::DBGrid *>(o)) {
        return g->isReadOnly();
    }
    return static_cast<tk::GridView *>(static_cast<QWidget *>(o))->dataModel()->isReadOnly();
}

void PoeGradeSomenteLeitura(QObject *o, bool leitura)
{
    if (auto *g = dynamic_cast<tk::DBGrid *>(o)) {
        g->setReadOnly(leitura);
    } else if (auto *v = dynamic_cast<tk::GridView *>(o)) {
        v->setReadOnly(leitura);
    }
}

// The state a widget's own code asked for, whatever its parents are.
bool HabilitadoProprio(const QWidget *w)
{
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

// Takes the control's state into `s` and switches it off.
void Desliga(TSavedObject &s)
{
    QObject *o = s.SavedObject.data();
    if (s.SavedClass == QLatin1String("Acao")) {
        auto *acao = static_cast<QAction *>(o);
        s.Enabled = acao->isEnabled();
        acao->setEnabled(false);
    } else if (s.SavedClass == QLatin1String("Botao") || s.SavedClass == QLatin1String("Escolha")) {
        auto *w = static_cast<QWidget *>(o);
        s.Enabled = HabilitadoProprio(w);
        w->setEnabled(false);
    } else if (s.SavedClass == QLatin1String("Grade")) {
        s.ReadOnly = GradeSomenteLeitura(o);
        PoeGradeSomenteLeitura(o, true);
    } else if (s.SavedClass == QLatin1String("Edicao")) {
        s.ReadOnly = LeituraDe(o);
        PoeLeitura(o, true);
    } else if (s.SavedClass == QLatin1String("Lista")) {
        auto *v = static_cast<QAbstractItemView *>(o);
        s.EditTriggers = int(v->editTriggers());
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

void Religa(const TSavedObject &s)
{
    QObject *o = s.SavedObject.data();
    if (!o) {
        return;
    }
    if (s.SavedClass == QLatin1String("Acao")) {
        static_cast<QAction *>(o)->setEnabled(s.Enabled);
    } else if (s.SavedClass == QLatin1String("Botao") || s.SavedClass == QLatin1String("Escolha")) {
        static_cast<QWidget *>(o)->setEnabled(s.Enabled);
    } else if (s.SavedClass == QLatin1String("Grade")) {
        PoeGradeSomenteLeitura(o, s.ReadOnly);
    } else if (s.SavedClass == QLatin1String("Edicao")) {
        PoeLeitura(o, s.ReadOnly);
    } else if (s.SavedClass == QLatin1String("Lista")) {
        static_cast<QAbstractItemView *>(o)->setEditTriggers(QAbstractItemView::EditTriggers(s.EditTriggers));
    }
}

// While the read-only mode lasts: a writer the screen's own code turns on (a tab enabling its
// "+" when it is entered, an option making an edit writable) is noted as what the screen wants
// and turned off again; the keys that open a search from an edit, which would fill it, do
// nothing.
class Vigia : public QObject {
public:
    Vigia(TSavedObjects &salvos, QObject *parent)
        : QObject(parent)
        , salvos_(salvos)
    {
        for (std::size_t i = 1; i < salvos_.size(); ++i) {
            QObject *o = salvos_[i].SavedObject.data();
            if (!o) {
                continue;
            }
            indice_.insert(o, i);
            if (auto *acao = qobject_cast<QAction *>(o)) {
                connect(acao, &QAction::enabledChanged, this, [this, acao](bool ligado) {
                    if (aplicando_ || !ligado) {
                        return;
                    }
                    salvos_[indice_.value(acao)].Enabled = true;
                    Reaplica([acao] { acao->setEnabled(false); });
                });
            } else {
                o->installEventFilter(this);
            }
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto it = indice_.constFind(watched);
        if (it == indice_.cend() || aplicando_) {
            return false;
        }
        TSavedObject &s = salvos_[*it];
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::EnabledChange
            && (s.SavedClass == QLatin1String("Botao") || s.SavedClass == QLatin1String("Escolha"))) {
            s.Enabled = HabilitadoProprio(w);
            if (s.Enabled) {
                Reaplica([w] { w->setEnabled(false); });
            }
        } else if (event->type() == QEvent::ReadOnlyChange && s.SavedClass == QLatin1String("Edicao")) {
            s.ReadOnly = LeituraDe(w);
            if (!s.ReadOnly) {
                Reaplica([w] { PoeLeitura(w, true); });
            }
        } else if (event->type() == QEvent::KeyPress && s.SavedClass == QLatin1String("Edicao")) {
            const auto *tecla = static_cast<QKeyEvent *>(event);
            if (tecla->key() == Qt::Key_F3 || tecla->key() == Qt::Key_F4
                || (tecla->key() == Qt::Key_Down && (tecla->modifiers() & Qt::AltModifier))) {
                return true;
            }
        }
        return false;
    }

private:
    void Reaplica(const std::function<void()> &desliga)
    {
        aplicando_ = true;
        desliga();
        aplicando_ = false;
    }

    TSavedObjects &salvos_;
    QHash<QObject *, std::size_t> indice_;
    bool aplicando_ = false;
};

const QString &SemPermissaoIncluir()
{
    static const QString texto = QStringLiteral("Usuário sem permissão para incluir registros.");
    return texto;
}

}  // namespace

TF_DetailGrid2::TF_DetailGrid2(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid2"));
    setKeyPreview(true);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    const BarraFerramentas barra = CriaBarraFerramentas(this);
    Panel_ToolBar = barra.Panel_ToolBar;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;
    B_Novo = CriaBotao(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                       QStringLiteral("Grava e insere um novo registro"), kBotao, [this] { B_NovoClick(); });
    B_Grava = CriaBotao(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                        QStringLiteral("Grava e fecha a tela"), kBotao, [this] { B_GravaClick(); });
    B_Sair = CriaBotao(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                       kBotao, [this] { B_SairClick(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                         [this] { B_NovoClick(); });
    Grava1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), [this] { B_GravaClick(); });
    N1 = CriaSeparador(PopupMenu1, QStringLiteral("N1"));
    Sair1 = CriaItemMenu(PopupMenu1, this, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                         QKeySequence(Qt::Key_Escape), [this] { B_SairClick(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = ItemGrade(PopupMenu2, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                          QKeySequence(Qt::Key_Insert));
    Modifica1 = ItemGrade(PopupMenu2, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                          QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = ItemGrade(PopupMenu2, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                        QKeySequence(Qt::CTRL | Qt::Key_Delete));

    siLang_F_DetailGrid2 = new TsiLang(
        this, {
                  {QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QStringLiteral("&Añade"),
                   QStringLiteral("&Adds")},
                  {QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QStringLiteral("&Borra"),
                   QStringLiteral("&Delete")},
                  {QStringLiteral("Novo1"), QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")},
                  {QStringLiteral("Sair1"), QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")},
              });
    siLang_F_DetailGrid2->setObjectName(QStringLiteral("siLang_F_DetailGrid2"));

    client_ = new QVBoxLayout;
    client_->setContentsMargins(0, 0, 0, 0);
    raiz->addLayout(client_, 1);
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::FormCreate()
{
    // A detail screen holds many rows of fields on a fixed client area, laid out for the
    // original's density; the style's margins and row spacing would push the fuller pages
    // beyond it.
    tk::compactLayouts(this, kMargem, kEntreLinhas);
    OnCommit = [](bool) {};
    OnCancel = [] {};
    OnShow = [this] { FormShow(); };
    SavedObjects.assign(1, TSavedObject{});
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::formShow()
{
    if (OnShow) {
        OnShow();
    }
    // The read-only mode starts once the screen's own opening has set its controls, and does
    // not wait for the window manager to activate the window.
    if (SaveObjectsNow) {
        FormActivate();
    }
}

void TF_DetailGrid2::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->focusPolicy() != Qt::NoFocus
        && FirstTabField->isVisible()) {
        FirstTabField->setFocus();
    }
}

void TF_DetailGrid2::LeDireitosTela()
{
    const Direitos d = LeDireitos();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TF_DetailGrid2::RestauraEstados()
{
    somenteLeitura_ = false;
    delete vigia_;
    vigia_ = nullptr;
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject &s = SavedObjects[std::size_t(i)];
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        Religa(s);
    }
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::DesligaEscritores()
{
    const auto componentes = findChildren<QObject *>();
    for (QObject *c : componentes) {
        const QString classe = Escritor(this, c, B_Sair, Sair1);
        if (classe.isEmpty()) {
            continue;
        }
        TSavedObject s;
        s.SavedObject = c;
        s.SavedClass = classe;
        Desliga(s);
        SavedObjects.push_back(s);
        ++SavedObjectsCount;
    }
    somenteLeitura_ = true;
    vigia_ = new Vigia(SavedObjects, this);
}

void TF_DetailGrid2::VerificaDireitos()
{
    if (somenteLeitura_) {
        tk::messageDlg(QStringLiteral("A tela está aberta somente para consulta: nada foi gravado."), tk::MsgType::Warning,
                       tk::MsgButtons::Ok);
        tk::abort();
    }
    if (NO_Insert && MainTable->state() == tk::DataSetState::Insert) {
        tk::messageDlg(SemPermissaoIncluir(), tk::MsgType::Warning, tk::MsgButtons::Ok);
        tk::abort();
    }
    if (NO_Update && MainTable->state() == tk::DataSetState::Edit) {
        tk::messageDlg(QStringLiteral("Usuário sem permissão para alterar registros."), tk::MsgType::Warning,
                       tk::MsgButtons::Ok);
        tk::abort();
    }
}

void TF_DetailGrid2::CancelaPendente()
{
    if (MainTable && MainTable->isActive() && MainTable->isEditing()) {
        MainTable->cancel();
    }
}

void TF_DetailGrid2::NovoRegistro(tk::Query *&MTable)
{
    LeDireitosTela();
    RestauraEstados();
    if (NO_Insert) {
        tk::messageDlg(SemPermissaoIncluir(), tk::MsgType::Warning, tk::MsgButtons::Ok);
        return;
    }
    MainTable = MTable;
    SaveObjectsNow = false;
    HabilitaNovo();
    Novo();
    showModal();
    CancelaPendente();
}

void TF_DetailGrid2::AlteraRegistro(tk::Query *&MTable)
{
    // Editing an empty set would start a new record instead: a way around the insert right,
    // and never what the user asked for.
    if (!MTable || !MTable->isActive() || MTable->isEmpty()) {
        tk::messageDlg(QStringLiteral("Não há registro para alterar."), tk::MsgType::Information, tk::MsgButtons::Ok);
        return;
    }
    MainTable = MTable;
    LeDireitosTela();
    RestauraEstados();
    if (!OnShow && !SavedObjects.empty()) {
        OnShow = SavedObjects[0].OnShow;
    }
    SaveObjectsNow = NO_Update;
    HabilitaNovo();
    Altera();
    showModal();
    CancelaPendente();
    RestauraEstados();
}

void TF_DetailGrid2::ConsultaRegistro(tk::Query *&MTable)
{
    MainTable = MTable;
    LeDireitosTela();
    RestauraEstados();
    SaveObjectsNow = true;
    HabilitaNovo();
    showModal();
    RestauraEstados();
}

void TF_DetailGrid2::HabilitaNovo()
{
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

void TF_DetailGrid2::ExcluiRegistro(tk::Query *&MTable)
{
    if (tk::messageDlg(QStringLiteral("Deseja excluir registro?"), tk::MsgType::Confirmation, tk::MsgButtons::YesNo)
        != tk::MsgAnswer::Yes) {
        return;
    }
    MainTable = MTable;
    tk::Database *banco = MainTable->database();
    if (banco && !banco->inTransaction()) {
        banco->startTransaction();
    }
    try {
        AntesDeGravar(true);
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        OnCommit(true);
        if (banco && banco->inTransaction()) {
            banco->commit();
        }
    } catch (...) {
        if (banco && banco->inTransaction()) {
            banco->rollback();
        }
        Cancela();
        GravacaoDesfeita();
        throw;
    }
    MainTable->commitUpdates();
    GravacaoConfirmada();
}

void TF_DetailGrid2::FormActivate()
{
    if (!SaveObjectsNow) {
        return;
    }
    raise();
    // Controls still switched off by an earlier read-only opening come back first, so what is
    // saved now is their real state.
    RestauraEstados();
    SavedObjects.assign(1, TSavedObject{});
    SavedObjects[0].OnShow = OnShow;
    OnShow = nullptr;
    SavedObjectsCount = 1;
    DesligaEscritores();
    SaveObjectsNow = false;
}

void TF_DetailGrid2::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid2::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid2::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetailGrid2::Grava()
{
    VerificaDireitos();
    ExecutaOnExit();
    tk::Database *banco = MainTable->database();
    if (banco && !banco->inTransaction()) {
        banco->startTransaction();
    }
    try {
        AntesDeGravar(false);
        if (MainTable->isEditing()) {
            MainTable->post();
        }
        MainTable->applyUpdates();
        OnCommit(false);
        if (banco && banco->inTransaction()) {
            banco->commit();
        }
    } catch (...) {
        if (banco && banco->inTransaction()) {
            banco->rollback();
        }
        // The user corrects the record where it was.
        Altera();
        GravacaoDesfeita();
        throw;
    }
    MainTable->commitUpdates();
    GravacaoConfirmada();
}

void TF_DetailGrid2::RegistraOnExit(tk::DBEdit *edit, std::function<void()> handler)
{
    exitHandlers_[edit] = handler;
    connect(edit, &tk::DBEdit::exited, this, tk::guarded([this, edit] {
        // Leaving an edit because the screen closes, or after the record was cancelled or
        // saved, checks nothing: there is no record in edit to check against.
        if (!isVisible() || (MainTable && !MainTable->isEditing())) {
            return;
        }
        const auto h = exitHandlers_.find(edit);
        if (h != exitHandlers_.end() && h->second) {
            h->second();
        }
    }));
}

void TF_DetailGrid2::ExecutaOnExit()
{
    auto *edit = qobject_cast<tk::DBEdit *>(focusWidget());
    if (!edit) {
        return;
    }
    std::function<void()> handler;
    const auto h = exitHandlers_.find(edit);
    if (h != exitHandlers_.end()) {
        handler = std::move(h->second);
    }
    struct Reata {
        TF_DetailGrid2 *tela;
        tk::DBEdit *edit;
        std::function<void()> &handler;
        ~Reata()
        {
            if (handler) {
                tela->exitHandlers_[edit] = handler;
            }
            if (edit->isEnabled() && edit->isVisible() && edit->focusPolicy() != Qt::NoFocus) {
                edit->setFocus();
            }
        }
    } reata{this, edit, handler};
    {
        // Leaving the edit moves its text into the record; the handler is detached, so it
        // runs only below, where a refusal stops the save.
        QSignalBlocker semSinais(edit);
        edit->clearFocus();
        if (edit->refusedOnLeaving()) {
            // Leaving refused the text (a date that does not exist) and has just said why; the
            // text stays for correction and the save ends without saying it twice.
            tk::abort();
        }
        if (edit->dataSource()) {
            edit->dataSource()->updateData();
        }
    }
    if (handler) {
        handler();
    }
}

void TF_DetailGrid2::B_NovoClick()
{
    if (NO_Insert) {
        tk::messageDlg(SemPermissaoIncluir(), tk::MsgType::Warning, tk::MsgButtons::Ok);
        tk::abort();
    }
    Grava();
    Novo();
    if (OnShow) {
        OnShow();
    }
}

void TF_DetailGrid2::B_GravaClick()
{
    Grava();
    setModalResult(tk::mrOk);
}

void TF_DetailGrid2::B_SairClick()
{
    close();
}

void TF_DetailGrid2::FormClose(bool &canClose)
{
    if (!MainTable || NO_Update || somenteLeitura_ || !MainTable->cachedUpdates() || !MainTable->isActive()) {
        return;
    }
    // Text typed into the edit that still has the focus belongs to the record being judged.
    if (MainTable->isEditing()) {
        for (tk::DataSource *fonte : MainTable->dataSources()) {
            fonte->updateData();
        }
    }
    // What was posted counts as pending; the record being edited or inserted is judged by its values.
    if (!MainTable->updatesPending() && !RegistroAlterado(MainTable)) {
        return;
    }
    switch (tk::messageDlg(QStringLiteral("Dados alterados. Deseja gravar o registro?"), tk::MsgType::Confirmation,
                           tk::MsgButtons::YesNoCancel)) {
    case tk::MsgAnswer::Yes:
        // A failing save keeps the screen open; the error goes on to the error dialog.
        Grava();
        break;
    case tk::MsgAnswer::No: {
        // Declining discards the record without the screen's controls following each step of
        // the discard: a record being inserted is removed and the list's record comes back,
        // and handlers reacting to that (option boxes of a tab) would judge a record that is
        // neither. The controls show the outcome once, in browse.
        MainTable->disableControls();
        try {
            Cancela();
        } catch (...) {
            MainTable->enableControls();
            throw;
        }
        MainTable->enableControls();
        break;
    }
    default:
        canClose = false;
        break;
    }
}
