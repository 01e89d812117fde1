/*
 * Turns a value into printed text, reading the display format according to the value's type: as a
 * date-time pattern for dates and times, as a number pattern for numbers. Other types ignore it.
 */
#include "platform/report/layout/omValueFormat.h"

#include "platform/data/omField.h"
#include "platform/data/omNumberValue.h"

#include <QDateTime>
#include <QLocale>

namespace omreport {

namespace {

QString formatNumber(double d, const QString &format)
{
    // The characters after the first point give the decimals: "#,##0.00" has its point at 5 of 8
    // characters, so 8 - 5 - 1 = 2; without a point there are none.
    const qsizetype point = format.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    QLocale c = QLocale::c();
    if (!format.contains(u','))
        c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(d, 'f', decimals);
}

}  // namespace

QString formatValue(const QVariant &value, const QString &displayFormat)
{
    // Null values and raw bytes print blank, whatever the format.
    if (value.isNull() || value.typeId() == QMetaType::QByteArray)
        return QString();
    if (displayFormat.isEmpty())
        return omdata::variantText(value);
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(displayFormat);
    case QMetaType::QDate: return value.toDate().toString(displayFormat);
    case QMetaType::QTime: return value.toTime().toString(displayFormat);
    default: break;
    }
    if (omdata::isNumber(value))
        return formatNumber(value.toDouble(), displayFormat);
    return omdata::variantText(value);
}

}  // namespace omreport
