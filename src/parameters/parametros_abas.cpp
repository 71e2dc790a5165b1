#include "parametros_abas.h"

#include "abas_compras.h"
#include "abas_gerais.h"
#include "abas_pedidos_usuarios.h"
#include "parametros_detalhe.h"

namespace parametros {

void MontaAbas(TF_Parametros_Materiais_Detalhe &tela)
{
    // One call per group of tabs, in tab order (tabs land here as they are built).
    MontaAbasGeraisRequisicoes(tela);
    MontaAbasComprasDevolucao(tela);
    MontaAbasPedidosUsuarios(tela);
}

}  // namespace parametros
