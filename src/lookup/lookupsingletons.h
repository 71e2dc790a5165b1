// The search dialogs as process-wide singletons: created at the module's start-up, owned by the
// module's application object, in this order: F_PesquisaGlobal, F_PesquisaGlobal2,
// F_PesquisaGlobal5, F_PesquisaGlobal5Report. LibExit destroys the first three (global cleared
// first, then the dialog); F_PesquisaGlobal5Report goes with its owner when the library
// unloads.
#pragma once

class QObject;

namespace lookup {

// Each creates its dialog (no-op when it exists) and sets its global. The dialog is freed when
// `owner` is destroyed, if nobody destroyed it before.
void CriaPesquisaGlobal(QObject *owner);
void CriaPesquisaGlobal2(QObject *owner);
void CriaPesquisaGlobal5(QObject *owner);
void CriaPesquisaGlobal5Report(QObject *owner);

// Clear the global, then destroy the dialog; nothing when there is none.
void DestroiPesquisaGlobal();
void DestroiPesquisaGlobal2();
void DestroiPesquisaGlobal5();
// Not called by LibExit; for owners that go away and for tests.
void DestroiPesquisaGlobal5Report();

}  // namespace lookup
