// Exceptions of the dataset layer.
//
// Database errors of the engine travel unchanged as korva::db::Error (the error dialog reads
// their Oracle code); the types here are the toolkit's own.
#pragma once

#include <QString>

#include <stdexcept>

namespace tk {

// The silent abort: ends the current user action. The dispatcher of the user interface
// swallows it without a message; a before-post handler that throws it cancels the post and
// leaves the record in its edit or insert state with the user's values.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// A misuse of a dataset, a field or a database component ("Q_Parametros: Field 'X' not
// found", "Dataset not in edit or insert mode", "Field 'X' must have a value").
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A cached record that another user changed or deleted after it was read: its UPDATE or
// DELETE found no row as read, so nothing of it was written.
class RecordConflictError : public DatabaseError {
public:
    explicit RecordConflictError(const QString &message) : DatabaseError(message) {}
};

// A value that cannot be read as the type asked for, in words a user can act on ("'abc' não
// é um valor numérico válido.", "Não foi possível converter um valor do tipo (Blob) para o tipo
// (Double).").
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Throws tk::Abort; reads better at call sites of handlers that refuse something.
[[noreturn]] void abort();

}  // namespace tk
