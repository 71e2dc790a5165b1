// TF_Global_Form5 and TF_Single_Form5: the base of simple screens that are neither list nor
// detail screens. A white toolbar with a close button, Esc to close, Enter to move between
// fields (in a grid, to the next column).
#pragma once

#include "frameworkbar.h"

#include <toolkit/ui/uiform.h>

class QAction;
class QMenu;
class QToolBar;
class QVBoxLayout;
class QWidget;

class TF_Global_Form5 : public tk::Form {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    QWidget *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QToolBar *ToolBar1;
    QWidget *Panel_Separator_1;

    // The area below the toolbar, for the derived screen's controls.
    QVBoxLayout *clientLayout() const { return client_; }

private:
    QVBoxLayout *client_;
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    TSpeedButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

    virtual void B_SairClick();
    void Sair1Click() { B_SairClick(); }

protected:
    // Derived screens call the base's handlers first.
    virtual void FormCreate();
    virtual void FormShow() {}
    virtual void FormDestroy() {}

    void formCreate() override { FormCreate(); }
    void formShow() override { FormShow(); }
    void formDestroy() override { FormDestroy(); }
    bool formKeyPress(QKeyEvent *event) override;
};
