#pragma once
// A failure of the report engine that its caller shows: the text is for the
// user. Template, data view and device faults derive from it.
#include <QString>

#include <stdexcept>

namespace omreport {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace omreport
