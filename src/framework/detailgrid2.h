// TF_DetailGrid2: the base of every detail screen, the modal window in which one record of a
// list screen's query is inserted, altered, viewed or deleted. It owns the record's life
// cycle on that shared query: insert or edit, saving through the cached updates inside one
// database transaction (rolled back, and the record back in edit, when anything fails), asking
// before closing with unsaved changes, and a read-only mode for users without the update
// right in which buttons, menu items and grids are switched off and later restored.
#pragma once

#include "frameworkbar.h"

#include <toolkit/ui/uiform.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TsiLang;

namespace tk {
class DBEdit;
class Query;
}  // namespace tk

// The saved state of one control switched off by the read-only mode. Entry 0 stands for the
// screen itself and keeps its show handler.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    // What kind of writer it is, and so how it is switched off: "Botao" (any button, check box
    // or radio button: disabled), "Escolha" (combo box: disabled), "Acao" (menu item and its
    // shortcut: disabled), "Grade" (data grid: read-only), "Edicao" (edit, memo, spin box:
    // read-only), "Lista" (another item view: no editing).
    QString SavedClass;
    // The state the screen itself wants: taken when the mode starts and followed while it lasts
    // (a tab enabling its "+" meanwhile), put back when it ends.
    bool Enabled = false;
    bool ReadOnly = false;
    int EditTriggers = 0;
    std::function<void()> OnShow;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(int key, Qt::KeyboardModifiers shift)> OnKeyDown;
};
// Grows as needed: a screen may have any number of controls that write.
using TSavedObjects = std::vector<TSavedObject>;

class TF_DetailGrid2 : public tk::Form {
    Q_OBJECT

public:
    explicit TF_DetailGrid2(QWidget *parent = nullptr);
    ~TF_DetailGrid2() override;

    // ---- components
    QWidget *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QToolBar *ToolBar1;
    TSpeedButton *B_Novo;
    TSpeedButton *B_Grava;
    TSpeedButton *B_Sair;
    QMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Grava1;
    QAction *N1;
    QAction *Sair1;
    // For the grids of derived screens, which add these items to their grids; no actions here.
    QMenu *PopupMenu2;
    QAction *Adiciona1;
    QAction *Modifica1;
    QAction *Exclui1;
    TsiLang *siLang_F_DetailGrid2;

    // ---- state
    tk::Query *MainTable = nullptr;
    int ButtonResult = 0;
    QWidget *FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called inside the save transaction after the cached updates were applied and before the
    // commit; true when a deletion is committed.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;
    // The screen's show handler (FormShow); the read-only mode takes it away while active.
    std::function<void()> OnShow;

    // ---- entry points of the list screen
    void NovoRegistro(tk::Query *&MTable);
    void AlteraRegistro(tk::Query *&MTable);
    void ExcluiRegistro(tk::Query *&MTable);
    void ConsultaRegistro(tk::Query *&MTable);

    // ---- for derived screens
    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    // Runs the exit handler of the focused data-aware edit before a save, which a click on a
    // toolbar button would not (it does not take the focus).
    void ExecutaOnExit();
    // Connects an exit handler to a data-aware edit. Handlers connected here are the ones
    // ExecutaOnExit knows how to run (and, when they refuse, to stop the save with).
    void RegistraOnExit(tk::DBEdit *edit, std::function<void()> handler);

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();

    // Read-only: opened without the update right or for viewing. Every control that writes is
    // off (buttons, menu items and their shortcuts, grids, edits, check and combo boxes; only
    // Sair stays), a control the screen's own code turns on meanwhile stays off, and nothing is
    // saved; all comes back as the screen wants it when the screen closes.
    bool SomenteLeitura() const { return somenteLeitura_; }

    int savedObjectsCount() const { return SavedObjectsCount; }
    const TSavedObjects &savedObjects() const { return SavedObjects; }
    QVBoxLayout *clientLayout() const { return client_; }

protected:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    // The closing question; canClose false keeps the screen open.
    virtual void FormClose(bool &canClose);

    // Steps of a derived screen around the save's transaction (Grava, ExcluiRegistro): inside it
    // before anything is written (a refusal throws and the transaction is rolled back), after
    // it was rolled back (the record back in edit, or back in the list for a deletion), and
    // after it was committed.
    virtual void AntesDeGravar(bool exclusao) { (void)exclusao; }
    virtual void GravacaoDesfeita() {}
    virtual void GravacaoConfirmada() {}

    void formCreate() override { FormCreate(); }
    void formShow() override;
    void formActivate() override { FormActivate(); }
    void formCloseQuery(bool &canClose) override { FormClose(canClose); }

private:
    void LeDireitosTela();
    void RestauraEstados();
    void DesligaEscritores();
    // Novo (button, menu item, its key) only for users with the insert right.
    void HabilitaNovo();
    // The save refused, with the reason, for a screen in read-only mode or a record the user
    // has no right to insert or change.
    void VerificaDireitos();
    void CancelaPendente();

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    bool somenteLeitura_ = false;
    // Keeps the writers off while the read-only mode lasts; gone when it ends.
    QObject *vigia_ = nullptr;
    std::map<tk::DBEdit *, std::function<void()>> exitHandlers_;
    QVBoxLayout *client_;
};
