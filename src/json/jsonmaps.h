#pragma once

#include "jsonmapping.h"

// How the host's bank-slip data maps onto the messages of the bank-slip registration service:
// the title (slip, payer and the beneficiary's account), the print type, the beneficiary, the
// bank account and the collection agreement. The module only keeps these lists alive for the
// host's bank-slip processing; nothing here reads them.
//
// They exist between CriaMapasJSON() at plug-in load and LiberaMapasJSON() at unload and do not
// change in between; outside that span they are null. The module owns them: readers must not
// free them. They are plain pointers on purpose, so that no static destructor of their own can
// run before or after the plug-in's unload routine frees them.
extern TMapaJSON *MapaTitulo;
extern TMapaJSON *MapaImpressao;
extern TMapaJSON *MapaCedente;
extern TMapaJSON *MapaConta;
extern TMapaJSON *MapaConvenio;

// Builds the five lists, in the order declared above. Calling it again replaces the lists and
// frees the previous ones.
void CriaMapasJSON();

// Frees the five lists, in the order declared above, each with all its items, and leaves the
// globals null. Safe to call when nothing was built or after an earlier call.
void LiberaMapasJSON();
