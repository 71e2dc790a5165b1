// TF_PesquisaMaterialFamiliaGrupo ("Pesquisa Material"): picks any number of materials,
// narrowed by family, group and material code, among those not yet in the list of materials
// whose exit needs a barcode reading. The picked codes are not returned: they travel through
// key list 1 of KORVA.CLAUSULA_IN, kept in step with every tick, and the caller reads them
// after OK. Created by the caller for one use.
#pragma once

#include "lookupform.h"

#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class QFrame;

namespace tk {
class DataSource;
class Field;
class GridView;
class Query;
class UpdateSql;
}

class TF_PesquisaMaterialFamiliaGrupo : public lookup::LookupForm
{
    Q_OBJECT

public:
    explicit TF_PesquisaMaterialFamiliaGrupo(QWidget *parent = nullptr);

    // Creates the dialog, shows it modally and frees it: true when the user pressed OK.
    static bool Executa(QWidget *parent = nullptr);

    QToolButton *B_Localiza;
    QFrame *pnlTop;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QLabel *Label11;
    QLabel *Label12;
    QLabel *Label15;
    tk::GridView *grd_Materiais;
    tk::Query *Q_Material;
    tk::DataSource *DS_Material;
    tk::UpdateSql *Upd_Material;
    QFrame *pnlBottom;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    QToolButton *b_Expandir;
    QToolButton *b_Retrair;

    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void B_LocalizaClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void b_ExpandirClick();
    void b_RetrairClick();

    // The number in a code box; 0 when it cannot be read as one.
    static double codigo(const QLineEdit *edit);

protected:
    void formShow() override;
    bool formKeyPress(QKeyEvent *event) override;

private:
    enum class Marca { Marcar, Desmarcar, Inverter };

    void marcaTodos(Marca marca);
    // Keeps key list 1 in step with a tick that changed in the dataset.
    void Q_MaterialAfterPost();

    // A tick changed by the present edit, handled once the edit is posted.
    bool m_marcaAlterada = false;
    // Ticks being put back after a failed action: nothing is written for them.
    bool m_restaurando = false;
};
