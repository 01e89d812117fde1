#pragma once
#include <QString>

#include <stdexcept>

class QSqlError;

namespace omdata {

// Every failure of the data layer: connecting, preparing, executing, posting.
class DatabaseError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
    explicit DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The text of a statement's failure: the driver's words and the database's.
QString errorText(const QSqlError &e);

}  // namespace omdata
