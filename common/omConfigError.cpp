/*
 * Stores the message as UTF-8 in std::runtime_error and decodes it again.
 */
#include "common/omConfigError.h"

omConfigError::omConfigError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString omConfigError::message() const
{
    return QString::fromStdString(what());
}
