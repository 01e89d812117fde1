/*
 * Builds the typed values that stand after '=' in a template and compares them. Each factory sets
 * the type tag and the field that goes with it, leaving the unrelated fields at their defaults,
 * and equality checks the tags before that one field.
 */
#include "platform/report/model/omTemplateNode.h"

namespace omreport {

TemplateValue TemplateValue::ofInteger(qint64 n)
{
    TemplateValue v;
    v.type = Type::Integer;
    v.integer = n;
    v.text = QString::number(n);
    return v;
}

TemplateValue TemplateValue::ofNumber(double d)
{
    TemplateValue v;
    v.type = Type::Number;
    v.number = d;
    return v;
}

TemplateValue TemplateValue::ofBoolean(bool b)
{
    TemplateValue v;
    v.type = Type::Boolean;
    v.boolean = b;
    return v;
}

TemplateValue TemplateValue::ofIdentifier(const QString &name)
{
    TemplateValue v;
    v.type = Type::Identifier;
    v.text = name;
    return v;
}

TemplateValue TemplateValue::ofString(const QString &s)
{
    TemplateValue v;
    v.type = Type::String;
    v.text = s;
    return v;
}

TemplateValue TemplateValue::ofBinary(const QByteArray &data)
{
    TemplateValue v;
    v.type = Type::Binary;
    v.bytes = data;
    return v;
}

bool TemplateValue::operator==(const TemplateValue &o) const
{
    if (type != o.type)
        return false;
    switch (type) {
    case Type::Integer: return integer == o.integer;
    // The text as written takes no part, so 1.50 and 1.5 read from a template are equal.
    case Type::Number: return number == o.number;
    case Type::Boolean: return boolean == o.boolean;
    case Type::Binary: return bytes == o.bytes;
    case Type::Identifier:
    case Type::String: return text == o.text;
    }
    return false;
}

}  // namespace omreport
