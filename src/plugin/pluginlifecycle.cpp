#include "pluginlifecycle.h"

#include <data/dataerror.h>
#include <data/datamodule.h>
#include <data/dataroutines.h>
#include <errors/errorsdialog.h>
#include <jsonmaps.h>
#include <lookup/lookupsingletons.h>
#include <parameters/parametros_lista.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/format.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiform.h>
#include <toolkit/ui/uiguard.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

#include <cstdio>

namespace plugin {

namespace {

constexpr tk::DateTime kClockTolerance = 0.125;

// The process-wide dialogs the start-up creates, in this order, before the data module. This
// table is the one place that states the order: the start-up runs while the library loads, so
// it must not wait for other objects of the library to register themselves, whose turn to be
// initialised would depend on the order the linker placed them in.
struct Singleton {
    const char *name;
    void (*create)();
    // Clears the global, then destroys the instance.
    void (*destroy)();
    // False: LibExit leaves it; it goes when the library unloads.
    bool destroyedByLibExit;
};

constexpr Singleton kSingletons[] = {
    {"TF_PesquisaGlobal", lookup::CriaPesquisaGlobal, lookup::DestroiPesquisaGlobal, true},
    {"TF_PesquisaGlobal2", lookup::CriaPesquisaGlobal2, lookup::DestroiPesquisaGlobal2, true},
    {"TF_PesquisaGlobal5", lookup::CriaPesquisaGlobal5, lookup::DestroiPesquisaGlobal5, true},
    {"TF_PesquisaGlobal5Report", lookup::CriaPesquisaGlobal5Report, lookup::DestroiPesquisaGlobal5Report, false},
    {"TF_Erro", CriaErro, DestroiErro, true},
};

struct ModuleState {
    QPointer<QObject> application;
    // A Qt application the module created because the host had none; only this one is ours
    // to destroy.
    QApplication *ownApplication = nullptr;
    // Screens shown without waiting; they close by themselves, whatever is left goes at unload.
    QList<QPointer<tk::Form>> modelessScreens;
};

ModuleState &state()
{
    static ModuleState s;
    return s;
}

// A library has no main(): widgets need a Qt application, so the host's is used when there
// is one and a private one is made otherwise.
void toolkitInitialize()
{
    if (QCoreApplication::instance()) {
        return;
    }
    static int argc = 1;
    static char name[] = "parametros_materiais";
    static char *argv[] = {name, nullptr};
    state().ownApplication = new QApplication(argc, argv);
}

// Objects of the module scheduled for deletion must go while the module's code is still
// loaded, not at some later turn of the host's event loop.
void toolkitFinalize()
{
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TDataModule_Library &dataModule()
{
    if (!DataModule_Library) {
        throw ModuleError(QStringLiteral("O módulo de dados não está criado."));
    }
    return *DataModule_Library;
}

// The text of a parameter list ("A=1\nB=2\n") as its lines; a final line break ends the last
// line rather than starting an empty one.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

void destroyDataModule()
{
    TDataModule_Library *module = DataModule_Library;
    DataModule_Library = nullptr;
    delete module;
}

// Everything of the module that lives on Qt, owned by the module's application object, in the
// order that keeps widgets away from datasets closed under them: the screens left open, the
// dialogs, then the data module. Runs when the application object goes: at the library's
// unload, or when the host destroys its Qt application, the object's parent, without LibExit.
void releaseQtObjects()
{
    ModuleState &s = state();
    // What goes now must not repaint or re-enable anything on its way out: the datasets fall
    // silent first, so that closing them reaches no widget.
    if (DataModule_Library) {
        for (tk::Query *query : DataModule_Library->Database1->dataSets()) {
            query->blockSignals(true);
        }
    }
    if (QCoreApplication::closingDown()) {
        // The Qt application is being destroyed: its windows are gone and its widgets can no
        // longer be destroyed. They are left to the process's end; the data module goes.
        destroyDataModule();
        return;
    }
    for (const QPointer<tk::Form> &screen : std::as_const(s.modelessScreens)) {
        if (screen) {
            screen->destroyForm();
        }
    }
    s.modelessScreens.clear();
    for (const Singleton &singleton : kSingletons) {
        singleton.destroy();
    }
    destroyDataModule();
}

}  // namespace

QObject *application()
{
    return state().application;
}

bool clocksAgree(tk::DateTime server, tk::DateTime local)
{
    return !(server - kClockTolerance > local || server + kClockTolerance < local);
}

void startup()
{
    toolkitInitialize();
    auto *app = new QObject(QCoreApplication::instance());
    app->setObjectName(QStringLiteral("Application"));
    state().application = app;
    QObject::connect(app, &QObject::destroyed, [] { releaseQtObjects(); });

    for (const Singleton &singleton : kSingletons) {
        singleton.create();
    }
    // The remaining start-up steps do not depend on the data module; they run even when its
    // creation failed, and that failure is raised afterwards.
    std::exception_ptr failure;
    try {
        DataModule_Library = new TDataModule_Library(app);
    } catch (...) {
        failure = std::current_exception();
    }
    CriaMapasJSON();
    tk::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void dbSync(korva::db::Handle handle)
{
    toolkitInitialize();
    InstalaTratamentoErros();
    TDataModule_Library &module = dataModule();
    tk::Database &database = *module.Database1;

    emit module.connectionAboutToChange();
    // Screens left open come back on whatever connection the hand-over leaves, also when a
    // later step fails (its error is raised all the same).
    try {
        database.close();
        database.adoptHandle(handle);

        const QString sessionParams = LeParametrosSessao();

        database.close();
        database.setParams(linesOf(sessionParams));
        database.adoptHandle(handle);

        // A number the dispatcher has no language for is treated as a missing one: the screens
        // carry texts in its three languages only.
        int language = tk::LanguageDispatcher::Portuguese;
        if (!tk::tryStrToInt(database.paramValue(QStringLiteral("LANGUAGE")), &language)
            || language < 1 || language > tk::LanguageDispatcher::languageCount()) {
            language = tk::LanguageDispatcher::Portuguese;
        }
        module.siLangDispatcher_Main->setActiveLanguage(language);
    } catch (...) {
        if (database.isConnected()) {
            emit module.connectionChanged();
        }
        throw;
    }
    emit module.connectionChanged();
}

void openScreen(std::uintptr_t modalFlag)
{
    const bool modal = (modalFlag & 0xFF) != 0;

    // The screen sets its global itself and creates its detail screen with it.
    tk::FormPtr<TF_Parametros_Materiais> screen = tk::makeForm<TF_Parametros_Materiais>();
    const tk::DateTime server = DataHoraServidor();
    const tk::DateTime local = tk::now();

    if (modal && !clocksAgree(server, local)) {
        tk::messageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                       tk::MsgType::Warning, tk::MsgButtons::Ok);
        return;
    }
    if (modal) {
        screen->showModal();
        return;
    }
    screen->showModeless();
    state().modelessScreens.removeAll(nullptr);
    state().modelessScreens.append(screen.release());
}

void libExit()
{
    for (const Singleton &singleton : kSingletons) {
        if (singleton.destroyedByLibExit) {
            singleton.destroy();
        }
    }
    destroyDataModule();
    toolkitFinalize();
}

void unload()
{
    ModuleState &s = state();
    releaseQtObjects();
    delete s.application.data();
    LiberaMapasJSON();
    toolkitFinalize();
    delete s.ownApplication;
    s.ownApplication = nullptr;
}

void reportFailure(const char *entryPoint, std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const tk::Abort &) {
        return;
    } catch (...) {
    }
    try {
        const QByteArray text = tk::exceptionText(error).toLocal8Bit();
        std::fprintf(stderr, "parametros_materiais: %s: %s\n", entryPoint, text.constData());
        std::fflush(stderr);
    } catch (...) {
        std::fputs("parametros_materiais: failure while reporting a failure\n", stderr);
    }
    tk::handleUncaught(error);
}

}  // namespace plugin
