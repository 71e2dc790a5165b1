/* The calling interface of libparametros_materiais.so, for hosts that load it at run time.
 *
 * The host calls, in this order: DBSync once (after writing its session rows into
 * korva.korva_session), ex_F_Parametros_Materiais once per request to open the screen, and
 * LibExit before unloading. All three run on the host's user-interface thread, return nothing
 * and never let an error escape: a failure is shown through the module's error handler.
 * Arguments marked "not read" are accepted for the host's calling order only.
 */
#ifndef PLUGINEXPORTS_H
#define PLUGINEXPORTS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* handle: the host's open database connection (korva::db::Session::handle()). */
typedef void (*DBSyncFunction)(uintptr_t notRead1, uintptr_t handle, uintptr_t notRead3);
/* modal: only the lowest byte counts; 0 shows the screen without waiting. */
typedef void (*ExFParametrosMateriaisFunction)(uintptr_t notRead, uintptr_t modal);
typedef void (*LibExitFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
