#pragma once
// Filter expressions of the form "Form='Main' and Name<>'x' and Level>=2":
// comparisons of a field with a quoted text or a number, joined by "and".
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace omdata {

class FilterText {
public:
    explicit FilterText(const QString &text);  // throws DatabaseError when not understood
    bool matches(const std::function<QVariant(const QString &field)> &valueOf, bool caseInsensitive) const;
    QStringList fieldNames() const;

private:
    struct Condition {
        QString field;
        QString op;
        QVariant literal;
    };
    QList<Condition> m_conditions;
};

// Compares two stored values: numbers as numbers, date-times as date-times,
// anything else as text; a null equals only a null. Result <0, 0, >0.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive);

}  // namespace omdata
