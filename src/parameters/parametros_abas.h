// The tabs of the detail screen. Each group of tabs adds its controls to its pages, its lookup
// fields to CamposPesquisa and its steps to the frame's plug points; MontaAbas runs them in
// tab order once the frame is built.
#pragma once

class TF_Parametros_Materiais_Detalhe;

namespace parametros {

void MontaAbas(TF_Parametros_Materiais_Detalhe &tela);

}  // namespace parametros
