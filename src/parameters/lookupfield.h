// The lookup field of the parameters detail screen: a code edit bound to a column of the row,
// a search button and a description label. Every instance follows the same three steps and
// differs only in its row of an instance table:
//   search  (button, or F3 with any shift keys in the edit): the search dialog over the
//           instance's statement; the chosen code goes into the row and the exit check runs;
//   exit    (leaving the edit, the search, or the save for the focused edit): one of the
//           checks A to F below.
//
//   A  description refresh: nothing for a null code; else the description read by the code,
//      empty when not found, no message.
//   B  lookup with message: empty text clears the listed columns; not found warns, clears them
//      and ends the action silently; found writes the description (and identifier) columns.
//   C  movement-type rule, while the row is edited: the instance's statement reads the code;
//      no row or a listed value that differs gives its error, focus back, silent end.
//   D  restricted existence: the statement with its restriction must find the code; else the
//      error and, when the edit can take the focus, focus back and silent end.
//   E  label layout: an inactive or absent layout is refused; the description is read.
//   F  title species: description and the stored key both read by the code, both empty when
//      the code does not exist.
//
// Statement texts, sources and conditions come from the instance tables, never from what a user
// typed; typed codes travel as bound parameters.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <vector>

class QToolButton;
class TF_DetailGrid2;

namespace tk {
class DBEdit;
class Query;
}  // namespace tk

namespace parametros {

enum class FormaSaida { A, B, C, D, E, F };

// One instance. `empresa` passed to the statement builders is the company shown in the detail
// screen's company box.
struct CampoPesquisa {
    QString edit;    // the code edit's objectName
    QString coluna;  // the code column of the row
    QString botao;   // the search button's objectName
    // The search dialog's statement: the code first, the description second.
    std::function<QString(double empresa)> pesquisa;
    FormaSaida forma = FormaSaida::A;
    QString fonte;      // A, B, E, F: table or view read by the code
    QString chave;      // its key column
    std::function<QString(double empresa)> condicao;  // extra condition, when any
    // Row columns written from the source: (source column, row column). One pair reads with
    // BuscaValorCampo, several with BuscaRegistro.
    QList<QPair<QString, QString>> preenche;
    // B: row columns cleared when the code is not found (the listed ones and, when set, the code).
    bool limpaCodigo = false;
    // C, D: statement reading the movement type by :codigo_tipo_movimentacao.
    QStringList consulta;
    // C: (column of the statement, value) pairs the row must meet, compared as text.
    QList<QPair<QString, QString>> regra;
    QString mensagem;       // not found (B, C, D)
    QString mensagemRegra;  // C: a listed value differs
    // D: a code of 0 clears the description whatever the row's mode.
    bool zeroLimpa = false;
};

// The pattern, bound to the controls of one detail screen and the row of its data set.
class CamposPesquisa : public QObject {
    Q_OBJECT

public:
    // `empresa` gives the company of the company box (0 or less when none is chosen).
    CamposPesquisa(TF_DetailGrid2 *tela, std::function<tk::Query *()> linha, std::function<double()> empresa);

    // Connects the instances whose edits and buttons the screen holds (found by objectName).
    void adiciona(const std::vector<CampoPesquisa> &instancias);

    void pesquisa(const QString &edit);   // search step
    void verifica(const QString &edit);   // exit check

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Ligado {
        CampoPesquisa campo;
        tk::DBEdit *edit = nullptr;
    };
    const Ligado &ligado(const QString &edit) const;
    void saidaA(const Ligado &l);
    void saidaB(const Ligado &l);
    void saidaC(const Ligado &l);
    void saidaD(const Ligado &l);
    void saidaE(const Ligado &l);
    void saidaF(const Ligado &l);
    void limpa(const Ligado &l);
    [[noreturn]] void recusa(const Ligado &l, const QString &mensagem, bool foca);

    TF_DetailGrid2 *tela_;
    std::function<tk::Query *()> linha_;
    std::function<double()> empresa_;
    std::vector<Ligado> ligados_;
};

}  // namespace parametros
