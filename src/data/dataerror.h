// The module's plain error: a message for the user and nothing else (no database code). The
// shared routines raise it where they replace or add a message of their own.
#pragma once

#include <QString>

#include <stdexcept>

class ModuleError : public std::runtime_error {
public:
    explicit ModuleError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};
