// The search dialogs as process-wide singletons, created and destroyed by the module's start-up,
// LibExit and unload (src/plugin), which state their order.
#pragma once

namespace lookup {

// Each creates its dialog (no-op when it exists) and sets its global.
void CriaPesquisaGlobal();
void CriaPesquisaGlobal2();
void CriaPesquisaGlobal5();
void CriaPesquisaGlobal5Report();

// Clear the global, then destroy the dialog; nothing when there is none.
void DestroiPesquisaGlobal();
void DestroiPesquisaGlobal2();
void DestroiPesquisaGlobal5();
// Not called by LibExit: the dialog goes when the library unloads.
void DestroiPesquisaGlobal5Report();

}  // namespace lookup
