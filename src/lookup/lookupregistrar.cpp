// The search dialogs join the plug-in's start-up list and LibExit at their places.
#include "lookupsingletons.h"

#include <plugin/pluginregistry.h>

namespace {

const plugin::Registrar pesquisaGlobal{plugin::Singleton{plugin::PositionPesquisaGlobal,
                                                         QStringLiteral("TF_PesquisaGlobal"),
                                                         lookup::CriaPesquisaGlobal, lookup::DestroiPesquisaGlobal}};
const plugin::Registrar pesquisaGlobal2{plugin::Singleton{plugin::PositionPesquisaGlobal2,
                                                          QStringLiteral("TF_PesquisaGlobal2"),
                                                          lookup::CriaPesquisaGlobal2, lookup::DestroiPesquisaGlobal2}};
const plugin::Registrar pesquisaGlobal5{plugin::Singleton{plugin::PositionPesquisaGlobal5,
                                                          QStringLiteral("TF_PesquisaGlobal5"),
                                                          lookup::CriaPesquisaGlobal5, lookup::DestroiPesquisaGlobal5}};
// Not destroyed by LibExit: it goes with the application object when the library unloads.
const plugin::Registrar pesquisaGlobal5Report{plugin::Singleton{plugin::PositionPesquisaGlobal5Report,
                                                                QStringLiteral("TF_PesquisaGlobal5Report"),
                                                                lookup::CriaPesquisaGlobal5Report, {}}};

}  // namespace
