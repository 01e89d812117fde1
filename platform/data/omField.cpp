#include "platform/data/omField.h"

#include "platform/data/omQuery.h"

namespace omdata {

Field::Field(Query *owner, const QString &name) : m_owner(owner), m_name(name) {}

int Field::displayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String: return m_size > 0 ? m_size : 20;
    case FieldType::DateTime: return 18;
    case FieldType::LargeInt: return 15;
    case FieldType::Bit: return 5;
    default: return 10;
    }
}

QVariant Field::value() const { return m_owner->valueOf(m_index); }
bool Field::isNull() const { return value().isNull(); }

QString Field::asString() const
{
    return variantText(value());
}

int Field::asInteger() const { return int(asLargeInt()); }

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toDouble(&ok);
    return ok ? qint64(d) : 0;
}

double Field::asFloat() const
{
    const QVariant v = value();
    bool ok = false;
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    return ok ? d : 0;
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || s.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0
               || s.toLongLong() != 0;
    }
    return v.toBool();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        QDateTime t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        return t.isValid() ? t : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    }
    return v.toDateTime();
}

QString Field::displayText() const
{
    QString text = asString();
    if (onGetText)
        onGetText(*this, text, true);
    return text;
}

bool Field::setValue(const QVariant &v)
{
    return m_owner->assign(*this, v);
}

QString variantText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("MM/dd/yyyy"))
                                        : t.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case QMetaType::Double: case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace omdata
