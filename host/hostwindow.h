// The host's main window: a menu that opens the module's screen (modal or not) and chooses
// the language and the company the host hands over at DBSync.
#pragma once

#include "hostplugin.h"

#include <korva/db.h>

#include <QMainWindow>
#include <QString>

#include <memory>

class QActionGroup;
class QLabel;

namespace host {

class HostWindow : public QMainWindow {
    Q_OBJECT

public:
    HostWindow(std::shared_ptr<korva::db::Session> session, QString databasePath, PluginLibrary &plugin,
               int language, int company);

    // Writes the session rows and calls DBSync with the host's connection.
    void synchronise();
    void openScreen(bool modal);

private:
    void buildMenus();
    void updateStatus();

    std::shared_ptr<korva::db::Session> session_;
    QString databasePath_;
    PluginLibrary &plugin_;
    int language_;
    int company_;
    QLabel *status_ = nullptr;
};

}  // namespace host
