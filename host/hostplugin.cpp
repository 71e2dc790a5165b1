/*
 * Loads a shared library at run time, binds its three exports to typed function pointers and
 * forwards the host's calls to them. The handle marks the library as loaded, and load() begins
 * with unload(), so one object holds one library at a time. Unloading runs LibExit, closes the
 * library and then clears the pointers.
 */
#include "hostplugin.h"

#include <QCoreApplication>
#include <QDir>

#include <dlfcn.h>

#include <stdexcept>

namespace host {

namespace {

template<typename F>
F resolve(void *library, const char *name)
{
    void *symbol = dlsym(library, name);
    if (!symbol) {
        throw std::runtime_error(std::string("export ") + name + " not found: " + dlerror());
    }
    return reinterpret_cast<F>(symbol);
}

}  // namespace

PluginLibrary::~PluginLibrary()
{
    unload();
}

QString PluginLibrary::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libparametros_materiais.so"));
}

void PluginLibrary::load(const QString &path)
{
    unload();
    // RTLD_NOW makes unresolved functions fail here and not at their first call; RTLD_LOCAL keeps
    // the library's symbols from serving libraries loaded later.
    void *library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        throw std::runtime_error(dlerror());
    }
    try {
        dbSync_ = resolve<DBSyncFunction>(library, "DBSync");
        openScreen_ = resolve<ExFParametrosMateriaisFunction>(library, "ex_F_Parametros_Materiais");
        libExit_ = resolve<LibExitFunction>(library, "LibExit");
    } catch (...) {
        dlclose(library);
        throw;
    }
    handle_ = library;
    exited_ = false;
}

void PluginLibrary::dbSync(korva::db::Handle connection)
{
    if (dbSync_) {
        dbSync_(0, uintptr_t(connection), 0);
    }
}

void PluginLibrary::openScreen(bool modal)
{
    if (openScreen_) {
        openScreen_(0, modal ? 1 : 0);
    }
}

void PluginLibrary::libExit()
{
    if (handle_ && !exited_) {
        // Set before the call, so a nested libExit() cannot run LibExit again.
        exited_ = true;
        libExit_();
    }
}

void PluginLibrary::unload()
{
    if (!handle_) {
        return;
    }
    libExit();
    dlclose(handle_);
    exited_ = false;
    handle_ = nullptr;
    dbSync_ = nullptr;
    openScreen_ = nullptr;
    libExit_ = nullptr;
}

}  // namespace host
