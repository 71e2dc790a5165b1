// Where the module's folders plug into the start-up, DBSync and the screen export without the
// plug-in's code changing: the process-wide dialogs register as singletons at their place in
// the start-up list, the error dialog registers its handler for uncaught errors, and the
// parameters screen registers the factory that ex_F_Parametros_Materiais calls.
//
// Registration happens while the library loads (static registrar objects) or, in tests,
// before plugin::startup().
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tk {
class Form;
}

namespace plugin {

// Places in the start-up list. The data module always comes last.
enum SingletonPosition {
    PositionPesquisaGlobal = 10,
    PositionPesquisaGlobal2 = 20,
    PositionPesquisaGlobal5 = 30,
    PositionPesquisaGlobal5Report = 40,
    PositionErro = 50,
};

struct Singleton {
    int position = 0;
    QString name;  // class name, for messages
    // Creates the instance, owned by the module's application object, and sets its global.
    std::function<void(QObject *application)> create;
    // Clears the global, then destroys the instance. Empty: the instance goes with the
    // application object when the library unloads (LibExit leaves it alone).
    std::function<void()> destroy;
};

// Entries of equal position keep the order they registered in.
void registerSingleton(Singleton singleton);
const QList<Singleton> &singletons();

// DBSync installs this as the handler of errors that no code catches (the error dialog's
// Translate). Without one, the toolkit's plain message stays in place.
void setUncaughtHandlerInstaller(std::function<void()> install);
const std::function<void()> &uncaughtHandlerInstaller();

// Creates the list screen TF_Parametros_Materiais (with its detail screen) and stores it in
// its global; the caller shows and destroys it.
using ScreenFactory = std::function<tk::Form *()>;
void setScreenFactory(ScreenFactory factory);
const ScreenFactory &screenFactory();

// For tests: forgets every registration.
void clearRegistrations();

// Registers at library load: `static plugin::Registrar registrar{...};` in a module folder.
struct Registrar {
    explicit Registrar(Singleton singleton) { registerSingleton(std::move(singleton)); }
    explicit Registrar(ScreenFactory factory) { setScreenFactory(std::move(factory)); }
};

}  // namespace plugin
