// The list screen's commands that move a company's parameters: "Copiar" starts a new row for
// another company from the current one, "Exportar" writes the current company's parameters to a
// JSON document and "Importar" starts a new row from such a document. A new row made this way
// goes through the detail screen exactly as one made with Novo (the company box with its check
// that the company has no parameters yet, the save-time validation and the job steps); its side
// lists are written inside the same save, so a refused save leaves nothing behind.
#pragma once

#include "exporta_parametros.h"

#include <toolkit/db/variant.h>

class QWidget;
class TF_Parametros_Materiais;

namespace tk {
class Query;
}

namespace parametros {

// The starting values of the next new row of the list screen, and its side lists.
class NovaLinhaDeModelo {
public:
    // `copia`: the model is another company of this database, whose company-bound columns do
    // not apply to the new company (see PreencheLinha). `comListas`: the side lists come along.
    // `tela`: the detail screen whose controls show the row.
    NovaLinhaDeModelo(ParametrosEmpresa modelo, bool copia, bool comListas, QWidget *tela);

    // From the list's AfterInsert, after the defaults of a new row: the first new row only.
    void PreencheLinha(tk::Query &linha);
    // From the list's AfterPost, inside the save's transaction: the side lists of the row that
    // PreencheLinha filled (a retry after a refused save writes them again, as the refusal took
    // them back).
    void GravaListas(tk::Query &linha);

private:
    ParametrosEmpresa modelo_;
    bool copia_;
    bool comListas_;
    tk::Variant idNovaLinha_;
    QWidget *tela_;
};

void CopiaParaOutraEmpresa(TF_Parametros_Materiais &lista);
void ExportaParametros(TF_Parametros_Materiais &lista);
void ImportaParametros(TF_Parametros_Materiais &lista);

// The three commands on the list screen's toolbar, before Sair.
void MontaComandosTransferencia(TF_Parametros_Materiais &lista);

}  // namespace parametros
