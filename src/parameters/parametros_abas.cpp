#include "parametros_abas.h"

#include "parametros_detalhe.h"

namespace parametros {

void MontaAbas(TF_Parametros_Materiais_Detalhe &tela)
{
    // One call per group of tabs, in tab order (tabs land here as they are built).
    static_cast<void>(tela);
}

}  // namespace parametros
