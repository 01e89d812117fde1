#pragma once
// The syntax tree of a template text: blocks with an optional name, their
// "Key = value" lines and their child blocks, each with the line it came from.
#include <QByteArray>
#include <QString>

#include <vector>

namespace omreport {

struct TemplateValue {
    enum class Type { Integer, Number, Boolean, Identifier, String, Binary };
    Type type = Type::String;
    QString text;      // the identifier, the string, or the number as written
    QByteArray bytes;  // binary data
    qint64 integer = 0;
    double number = 0;
    bool boolean = false;

    static TemplateValue ofInteger(qint64 n);
    static TemplateValue ofNumber(double d);
    static TemplateValue ofBoolean(bool b);
    static TemplateValue ofIdentifier(const QString &name);
    static TemplateValue ofString(const QString &s);
    static TemplateValue ofBinary(const QByteArray &data);
    bool operator==(const TemplateValue &o) const;
};

struct TemplateProperty {
    QString key;
    TemplateValue value;
    int line = 0;
    bool operator==(const TemplateProperty &o) const { return key == o.key && value == o.value; }
};

struct TemplateNode {
    QString kind;  // "band", "label", ...; empty for the root
    QString name;
    bool hasName = false;
    int line = 0;
    std::vector<TemplateProperty> properties;
    std::vector<TemplateNode> children;

    bool operator==(const TemplateNode &o) const
    {
        return kind == o.kind && name == o.name && hasName == o.hasName && properties == o.properties &&
               children == o.children;
    }
};

}  // namespace omreport
