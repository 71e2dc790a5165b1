// The Spanish and English captions of the supplies-parameters screens, in the rows of the
// screens' translation components. The Portuguese column is the caption each screen is built
// with; captions that read the same in every language, and the texts of message boxes, have
// no row and stay Portuguese.
#pragma once

#include <framework/silang.h>

#include <vector>

namespace parametros {

// TF_Parametros_Materiais: title, toolbar, shortcut menu and grid titles.
std::vector<TsiLang::Traducao> TraducoesLista();

// TF_Parametros_Materiais_Detalhe: title, toolbar and menus, and the ten tabs with their inner
// tabs, groups, captions, radio items and grid titles; added to the base screen's rows.
std::vector<TsiLang::Traducao> TraducoesDetalhe();

}  // namespace parametros
