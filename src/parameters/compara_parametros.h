// "Comparar" on the list screen: the current row's company against a second company chosen in
// a list of the other rows. A screen lists every parameter whose values differ between the two,
// with its tab, its caption and both values as the detail screen shows them
// (catalogo_parametros.h), and prints it (or saves it as PDF) from the report preview.
//
// Values are compared as the list screen reads the rows (its statement fills a few empty
// columns with the value the screen takes for them), so what differs is what the user would see
// differ on the detail screen; the key and the company itself are not parameters.
#pragma once

#include <framework/singleform5.h>

#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QTableWidget;
class TF_Parametros_Materiais;

namespace parametros {

class CatalogoParametros;

struct Diferenca {
    QString coluna;
    QString aba;
    QString legenda;
    QString valorA;
    QString valorB;
};

// The parameters in which the two companies' rows differ, in the detail screen's order (tab by
// tab, columns without a control last); nothing
// when a company has no row the user may see (deleted meanwhile by another user).
std::optional<std::vector<Diferenca>> Diferencas(const CatalogoParametros &catalogo, qint64 empresaA, qint64 empresaB);

// The list's "Comparar" command and its button (before Sair).
void ComparaEmpresas(TF_Parametros_Materiais &lista);
void MontaComandoComparar(TF_Parametros_Materiais &lista);

}  // namespace parametros

// The second company: the other rows of the list.
class TF_Escolhe_Empresa_Comparacao : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_Escolhe_Empresa_Comparacao(QWidget *parent = nullptr);

    QLabel *lblEscolha;
    QListWidget *lstEmpresas;
    TSpeedButton *B_OK;

    void B_OKClick();
    // The chosen company; 0 when none.
    qint64 EmpresaEscolhida() const;
};

class TF_Compara_Parametros : public TF_Single_Form5 {
    Q_OBJECT

public:
    TF_Compara_Parametros(QWidget *parent, const QString &nomeA, const QString &nomeB,
                          std::vector<parametros::Diferenca> diferencas);

    QLabel *lblEmpresas;
    QTableWidget *grdDiferencas;
    TSpeedButton *B_Imprime;

    void B_ImprimeClick();

private:
    QString nomeA_;
    QString nomeB_;
    std::vector<parametros::Diferenca> diferencas_;
};
