// The error dialog's place in the module's life: created at start-up after the search dialogs,
// installed as the handler of uncaught errors at DBSync, destroyed at LibExit.
#include "errorsdialog.h"

#include <plugin/pluginregistry.h>

#include <QObject>

namespace {

void criaErro(QObject *application)
{
    auto *dialog = new TF_Erro;
    dialog->initialize();
    F_Erro = dialog;
    // A window cannot be the child of a plain object; it follows the application object's end
    // instead, for the unload that comes without LibExit.
    QObject::connect(application, &QObject::destroyed, dialog, [dialog] { dialog->destroyForm(); });
}

void destroiErro()
{
    TF_Erro *dialog = F_Erro;
    F_Erro = nullptr;
    if (dialog) {
        dialog->destroyForm();
    }
}

struct RegistroErro {
    RegistroErro()
    {
        plugin::registerSingleton({plugin::PositionErro, QStringLiteral("TF_Erro"), criaErro, destroiErro});
        plugin::setUncaughtHandlerInstaller(InstalaTratamentoErros);
    }
};

const RegistroErro registro;

}  // namespace
