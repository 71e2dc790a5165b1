// TF_FiltroGlobal: the dialog behind the filter button of the list screens. The user composes
// a selection criterion (free SQL, typed or assembled with the operator buttons) and a sort
// order; OK builds the list's initial statement wrapped as a sub-select with both added and
// checks that it runs, and the list screen takes the statement over.
//
// The criterion is the user's SQL by design, so it is held to one condition over the rows of
// the list's own statement: before the check runs it is read as the dialect reads it and
// refused, with the reason, when it could be anything else (clausula::ExaminaCriterio; the
// screen's own extra condition is held to the same rules). It is then put in as one
// parenthesised condition after the screen's own, outside the statement that limits the rows
// to the companies the user may see. The engine refuses a second statement, and the check
// itself runs inside a transaction that is rolled back.
#pragma once

#include <toolkit/db/variant.h>
#include "frameworkbar.h"

#include <toolkit/ui/uiform.h>

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace tk {
class Query;
}

class TF_FiltroGlobal : public tk::Form {
    Q_OBJECT

public:
    explicit TF_FiltroGlobal(QWidget *parent = nullptr);
    ~TF_FiltroGlobal() override;

    // Fills the lists from `MainTable`, then shows the dialog (or, with `Oculto`, runs OK
    // directly). Returns the built statement after OK, else the query's statement unchanged.
    // Hidden, a statement that fails its check shows the filter error and ends silently
    // (tk::Abort).
    QString Filtro(tk::Query *&MainTable, bool Oculto);

    QString ResultCommand;
    // Per parameter of the list query: [0] value, [1] name, [2] data type as an integer.
    std::vector<std::array<tk::Variant, 3>> ParametersValues;
    int ParametersCount = 0;
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QListWidget *ListFieldWhere;
    QPlainTextEdit *MemoWhere;
    QGroupBox *GroupBox1;
    TSpeedButton *SpeedButton1;
    TSpeedButton *SpeedButton2;
    QListWidget *ListFieldOrder;
    QListWidget *ListFieldOrderSelect;
    QPushButton *B_adiciona;
    QPushButton *B_Remove;
    QCheckBox *ckDesc;
    QToolBar *ToolBar1;
    TSpeedButton *B_OK;
    TSpeedButton *B_Cancela;
    tk::Query *Query1;

    // The operator buttons, by their caption ("=", "E", "Contendo", "Período", ...).
    QPushButton *botaoOperador(const QString &caption) const;

    // Behind the buttons.
    void Expressao(const QString &titulo, const QString &operador);
    void ExpressaoLike(int opcao);
    void ExpressaoPeriodo();
    void B_OKClick();
    void B_CancelaClick();
    void B_adicionaClick();
    void B_RemoveClick();
    void SpeedButton1Click();
    void SpeedButton2Click();

private:
    void AcrescentaCriterio(const QString &texto);
    QString CampoSelecionado() const;
    // The value formatted for the selected column's type; aborts after the date message.
    QString FormataValor(const QString &valor) const;
    void TestaComando(const QString &comando);

    tk::Query *MTable = nullptr;
    QString StrWhere;
    std::vector<QPushButton *> operadores_;
};
