#pragma once
// A field's value as a report prints it, with an optional display format:
// a Qt date-time format for dates, "0.00" or "#,##0.00" for numbers.
#include <QString>
#include <QVariant>

namespace omreport {

QString formatValue(const QVariant &value, const QString &displayFormat);

}  // namespace omreport
