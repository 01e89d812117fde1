#pragma once
// A fault in a data view or its criteria that stops a report run; the text
// is for the user.
#include <QString>

#include <stdexcept>

namespace omreport {

class DataViewError : public std::runtime_error {
public:
    explicit DataViewError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace omreport
