/*
 * Keeps one process-wide handler for exceptions that escape a user action: handleUncaught() runs
 * it, or shows a plain message box while none is set, and logs a failure of either.
 */
#include "toolkit/ui/uiguard.h"

#include "toolkit/ui/uidialogs.h"

#include <QDebug>

namespace tk {

namespace {

void defaultHandler(std::exception_ptr error)
{
    messageDlg(exceptionText(error), MsgType::Error, MsgButtons::Ok);
}

UncaughtHandler &installedHandler()
{
    static UncaughtHandler handler;
    return handler;
}

} // namespace

UncaughtHandler setUncaughtHandler(UncaughtHandler handler)
{
    // The move leaves the stored function unspecified, so the assignment below must follow even
    // when the new handler is empty.
    UncaughtHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

QString exceptionText(std::exception_ptr error)
{
    try {
        // Rethrowing lets the catch clauses sort the exception by type; the pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const std::exception &known) {
        return QString::fromUtf8(known.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

void handleUncaught(std::exception_ptr error) noexcept
{
    try {
        if (installedHandler()) {
            installedHandler()(error);
        } else {
            defaultHandler(error);
        }
    } catch (const Abort &) {
        // A handler may end its own work silently, as any action may.
    } catch (...) {
        qWarning() << "tk: the handler of an uncaught exception failed:" << exceptionText(std::current_exception())
                   << "while handling:" << exceptionText(error);
    }
}

} // namespace tk
