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
#include <toolkit/ui/uilayout.h>

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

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

// Exact class names, as the original compared them: a subclass does not match.
QString ClasseSalva(QObject *objeto)
{
    const QLatin1String classe(objeto->metaObject()->className());
    if (classe == QLatin1String("TSpeedButton")) {
        return QStringLiteral("TSpeedButton");
    }
    if (classe == QLatin1String("QAction") && qobject_cast<QMenu *>(objeto->parent())) {
        return QStringLiteral("TMenuItem");
    }
    if (classe == QLatin1String("tk::DBGrid")) {
        return QStringLiteral("TDBGrid");
    }
    return QString();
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
    for (int i = 0; i < SavedObjectsCount; ++i) {
        TSavedObject &s = SavedObjects[std::size_t(i)];
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        if (!s.SavedObject) {
            continue;
        }
        if (s.SavedClass == QLatin1String("TSpeedButton")) {
            static_cast<TSpeedButton *>(s.SavedObject.data())->setEnabled(s.Enabled);
        } else if (s.SavedClass == QLatin1String("TMenuItem")) {
            static_cast<QAction *>(s.SavedObject.data())->setEnabled(s.Enabled);
        } else if (s.SavedClass == QLatin1String("TDBGrid")) {
            static_cast<tk::DBGrid *>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
        }
    }
    SavedObjectsCount = 0;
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
    MainTable = MTable;
    SaveObjectsNow = false;
    Novo();
    showModal();
    CancelaPendente();
}

void TF_DetailGrid2::AlteraRegistro(tk::Query *&MTable)
{
    MainTable = MTable;
    LeDireitosTela();
    if (!OnShow && !SavedObjects.empty()) {
        OnShow = SavedObjects[0].OnShow;
    }
    SaveObjectsNow = NO_Update;
    Altera();
    showModal();
    CancelaPendente();
}

void TF_DetailGrid2::ConsultaRegistro(tk::Query *&MTable)
{
    MainTable = MTable;
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    struct Reabilita {
        TF_DetailGrid2 *tela;
        ~Reabilita()
        {
            tela->B_Grava->setEnabled(true);
            tela->B_Novo->setEnabled(true);
            tela->Grava1->setEnabled(true);
            tela->Novo1->setEnabled(true);
        }
    } reabilita{this};
    showModal();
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
        throw;
    }
    MainTable->commitUpdates();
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
    const auto componentes = findChildren<QObject *>();
    for (QObject *c : componentes) {
        const QString classe = ClasseSalva(c);
        if (classe.isEmpty() || c == B_Sair || c == Sair1) {
            continue;
        }
        TSavedObject s;
        s.SavedObject = c;
        s.SavedClass = classe;
        if (classe == QLatin1String("TDBGrid")) {
            auto *grade = static_cast<tk::DBGrid *>(c);
            s.ReadOnly = grade->isReadOnly();
            grade->setReadOnly(true);
        } else if (classe == QLatin1String("TMenuItem")) {
            auto *item = static_cast<QAction *>(c);
            s.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else {
            auto *botao = static_cast<TSpeedButton *>(c);
            s.Enabled = botao->isEnabled();
            botao->setEnabled(false);
        }
        SavedObjects.push_back(s);
        ++SavedObjectsCount;
    }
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
    ExecutaOnExit();
    tk::Database *banco = MainTable->database();
    if (banco && !banco->inTransaction()) {
        banco->startTransaction();
    }
    try {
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
        throw;
    }
    MainTable->commitUpdates();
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
    if (!MainTable || NO_Update || !MainTable->cachedUpdates() || !MainTable->isActive()) {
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
