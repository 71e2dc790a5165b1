/*
 * Keeps messages as UTF-8, which message() reads back; abort() throws, unlike std::abort().
 */
#include "exceptions.h"

namespace tk {

DatabaseError::DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}

ConvertError::ConvertError(const QString &message) : std::runtime_error(message.toStdString()) {}

void abort()
{
    throw Abort();
}

}  // namespace tk
