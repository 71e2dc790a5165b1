// The host's side of the database: its own login on the embedded database (created with the
// demo data on first use) or on a server, the session set-up an ERP does after logging in, and the session
// rows it hands to a module before DBSync.
#pragma once

#include <korva/db.h>

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace host {

// Creates the database file PATH with the demo data when it does not exist (the login and role
// passwords are the settings "password" and "role_password", generated and stored once when
// missing, as korva-sql --init-demo does), then logs in as the setting "user_name" (default
// KORVA), enables the application role and the session's language settings. A PostgreSQL URI
// names a server database that korva-sql --init(-demo) has set up; it is only connected to, and
// one set up by an older version is refused with what it lacks and the upgrade that adds it.
std::shared_ptr<korva::db::Session> openDatabase(const QString &path);

// Makes the company the session's current company.
void setCompany(korva::db::Session &session, int company);

// Replaces the "*BDE*" rows of korva.korva_session by the connection parameters, LANGUAGE and
// DEFAULT COMPANY, numbered in N_VALUE. The password is never among them (nor one inside a
// server URI).
void writeSessionRows(korva::db::Session &session, const QString &databasePath, int language, int company);

// Companies to choose from: code and name, by code.
QList<QPair<int, QString>> companies(korva::db::Session &session);

}  // namespace host
