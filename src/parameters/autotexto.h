// The auto-text field of the "Compras" tab: a lookup field whose code is the identifier of a
// message template of the host (KORVA.AUTO_TEXTO), offering and accepting only the templates of
// notification process 2. It has the three parts of every lookup field (code edit, search
// button, description label) but its own search and exit steps:
//   search  (button, or F3 in the edit where the instance has a key step): nothing while the
//           field's controls or the group holding them are disabled; else the edit takes the
//           focus, the search dialog lists the templates, the chosen identifier goes into the
//           row and the exit check runs;
//   exit    G: empty text empties the description; a template that is not found empties it,
//           warns, puts the focus back and ends the action silently; a found one sets its name.
//           The description is the row's description column (filled on reading by the list
//           statement's join), which the label shows.
//           G' (the web process): the same warning, but the exit proceeds.
//
// Several tab groups hold auto-text fields; each builds its rows with CriaCampoAutoTexto and
// hands their table to one CamposAutoTexto of the screen (CamposAutoTexto::daTela).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QBoxLayout;
class QToolButton;
class QWidget;
class TF_DetailGrid2;
class TF_Parametros_Materiais_Detalhe;

namespace tk {
class DataSource;
class DBEdit;
class DBLabel;
class Query;
}  // namespace tk

namespace parametros {

enum class FormaAutoTexto { G, GLinha };

// One instance of the table of auto-text fields.
struct CampoAutoTexto {
    QString edit;       // the code edit's objectName
    QString coluna;     // the identifier column of the row
    QString botao;      // the search button's objectName
    QString rotulo;     // the description label's objectName
    QString descricao;  // the display column the label is bound to
    FormaAutoTexto forma = FormaAutoTexto::G;
    bool teclaF3 = true;  // the two rejected-notification edits have no key step
};

// The search statement: identifier, name and subject of the templates of process 2.
QString SqlAutoTexto();

// The controls of one field, laid out in a row: the caption label "Auto Texto", the code edit,
// the 21 x 21 search button and the navy bold description label, all bound to `fonte`.
struct ControlesAutoTexto {
    tk::DBEdit *edit = nullptr;
    QToolButton *botao = nullptr;
    tk::DBLabel *rotulo = nullptr;
};
ControlesAutoTexto CriaCampoAutoTexto(QWidget *pai, QBoxLayout *layout, tk::DataSource *fonte,
                                      const CampoAutoTexto &campo,
                                      const QString &legenda = QStringLiteral("Auto Texto"));

// The pattern, bound to the controls of one detail screen and its row.
class CamposAutoTexto : public QObject {
    Q_OBJECT

public:
    CamposAutoTexto(TF_DetailGrid2 *tela, std::function<tk::Query *()> linha);

    // The one instance of the parameters detail screen, created on first use.
    static CamposAutoTexto &daTela(TF_Parametros_Materiais_Detalhe &tela);

    // Connects the instances whose controls the screen holds (found by objectName).
    void adiciona(const std::vector<CampoAutoTexto> &instancias);

    void pesquisa(const QString &edit);  // search step
    void verifica(const QString &edit);  // exit check

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Ligado {
        CampoAutoTexto campo;
        tk::DBEdit *edit = nullptr;
        QToolButton *botao = nullptr;
        tk::DBLabel *rotulo = nullptr;
    };
    const Ligado &ligado(const QString &edit) const;

    TF_DetailGrid2 *tela_;
    std::function<tk::Query *()> linha_;
    std::vector<Ligado> ligados_;
};

}  // namespace parametros
