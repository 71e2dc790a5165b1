// The three entry points of the plug-in, and its start-up and unload. Nothing else leaves the
// library (pluginexports.map).
#include "pluginexports.h"

#include "pluginlifecycle.h"

#define PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {

PLUGIN_EXPORT void DBSync(uintptr_t notRead1, uintptr_t handle, uintptr_t notRead3)
{
    plugin::atBoundary("DBSync", [handle] { plugin::dbSync(korva::db::Handle(handle)); });
}

PLUGIN_EXPORT void ex_F_Parametros_Materiais(uintptr_t notRead, uintptr_t modal)
{
    plugin::atBoundary("ex_F_Parametros_Materiais", [modal] { plugin::openScreen(modal); });
}

PLUGIN_EXPORT void LibExit(void)
{
    plugin::atBoundary("LibExit", [] { plugin::libExit(); });
}

}

namespace {

// Static initialisation is the library's load and its static destruction the unload.
struct LibraryLifetime {
    LibraryLifetime() { plugin::atBoundary("start-up", [] { plugin::startup(); }); }
    ~LibraryLifetime() { plugin::atBoundary("unload", [] { plugin::unload(); }); }
};

const LibraryLifetime lifetime;

}  // namespace
