#include "pluginlifecycle.h"

#include "pluginregistry.h"

#include <data/dataerror.h>
#include <data/datamodule.h>
#include <data/dataroutines.h>
#include <jsonmaps.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/format.h>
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

    for (const Singleton &singleton : singletons()) {
        if (singleton.create) {
            singleton.create(app);
        }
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
    if (const auto &install = uncaughtHandlerInstaller()) {
        install();
    }
    TDataModule_Library &module = dataModule();
    tk::Database &database = *module.Database1;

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
}

void openScreen(std::uintptr_t modalFlag)
{
    const bool modal = (modalFlag & 0xFF) != 0;

    tk::FormPtr<tk::Form> screen;
    if (const ScreenFactory &create = screenFactory()) {
        screen.reset(create());
    }
    const tk::DateTime server = DataHoraServidor();
    const tk::DateTime local = tk::now();

    if (modal && !clocksAgree(server, local)) {
        tk::messageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                       tk::MsgType::Warning, tk::MsgButtons::Ok);
        return;
    }
    if (!screen) {
        throw ModuleError(QStringLiteral("A tela \"Parâmetros do Módulo Suprimentos\" não está disponível nesta versão do módulo."));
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
    for (const Singleton &singleton : singletons()) {
        if (singleton.destroy) {
            singleton.destroy();
        }
    }
    destroyDataModule();
    toolkitFinalize();
}

void unload()
{
    ModuleState &s = state();
    for (const QPointer<tk::Form> &screen : std::as_const(s.modelessScreens)) {
        if (screen) {
            screen->destroyForm();
        }
    }
    s.modelessScreens.clear();
    destroyDataModule();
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
