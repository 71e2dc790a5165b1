// The module's life inside the host: start-up at library load, the bodies of the three
// exports, and the unload. The exports themselves (pluginexports.cpp) only pass their
// arguments here through atBoundary(), so that no exception reaches the host's C caller.
#pragma once

#include <toolkit/db/datetime.h>

#include <korva/db.h>

#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>

namespace plugin {

// Library load: the toolkit's deferred initialisation, the process-wide dialogs in their
// order, the data module, the bank-slip field mapping and the short date format "dd/mm/yyyy".
void startup();

// DBSync: adopts the host's connection, takes over its session parameters and selects the
// language they name (1 when missing or not an integer).
void dbSync(korva::db::Handle handle);

// ex_F_Parametros_Materiais: only the lowest byte of the flag counts (0 modeless).
void openScreen(std::uintptr_t modalFlag);

// LibExit: the singletons and the data module go; the host's connection stays open.
void libExit();

// Library unload: what is left of the module goes, and a Qt application the module had to
// create itself.
void unload();

// The module's application object: owner of its singletons and screens; a child of the Qt
// application. Null outside startup()..unload().
QObject *application();

// False when the server's clock lies more than 0.125 day (three hours) from the local one.
bool clocksAgree(tk::DateTime server, tk::DateTime local);

// Reports a failure that reached an entry point of the library: the message on standard
// error, then the toolkit's handler of uncaught errors. Never throws.
void reportFailure(const char *entryPoint, std::exception_ptr error) noexcept;

// Runs an entry point's body; the silent abort ends it quietly, any other failure is reported
// and the call returns normally.
template<typename F>
void atBoundary(const char *entryPoint, F &&body) noexcept
{
    try {
        body();
    } catch (...) {
        reportFailure(entryPoint, std::current_exception());
    }
}

}  // namespace plugin
