#include "parametros_abas.h"

#include "abas_compras.h"
#include "abas_gerais.h"
#include "abas_pedidos_usuarios.h"
#include "parametros_detalhe.h"
#include "parametros_traducoes.h"

#include <framework/silang.h>

namespace parametros {

void MontaAbas(TF_Parametros_Materiais_Detalhe &tela)
{
    // One call per group of tabs, in tab order (tabs land here as they are built).
    MontaAbasGeraisRequisicoes(tela);
    MontaAbasComprasDevolucao(tela);
    MontaAbasPedidosUsuarios(tela);
    // Once every caption exists, the screen's translation component takes the tabs' rows.
    tela.siLang_F_DetailGrid2->acrescenta(TraducoesDetalhe());
}

}  // namespace parametros
