// The plug-in as the host sees it: a library loaded at run time from the host's own folder,
// three entry points called in the host's order, LibExit before it is unloaded.
#pragma once

#include <plugin/pluginexports.h>

#include <korva/db.h>

#include <QString>

namespace host {

class PluginLibrary {
public:
    PluginLibrary() = default;
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;
    ~PluginLibrary();  // unloads (LibExit first) when still loaded

    // Loads the library and resolves its exports; throws std::runtime_error with the loader's
    // message when either fails.
    void load(const QString &path);
    bool isLoaded() const { return handle_ != nullptr; }

    void dbSync(korva::db::Handle connection);
    void openScreen(bool modal);
    // LibExit, once; unload() calls it when it was not called before.
    void libExit();
    void unload();

    // libparametros_materiais.so beside the running executable.
    static QString defaultPath();

private:
    void *handle_ = nullptr;
    DBSyncFunction dbSync_ = nullptr;
    ExFParametrosMateriaisFunction openScreen_ = nullptr;
    LibExitFunction libExit_ = nullptr;
    bool exited_ = false;
};

}  // namespace host
