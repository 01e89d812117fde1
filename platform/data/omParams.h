#pragma once
// Named parameters (":pName") of an SQL text and their typed values.
#include "platform/data/omConnection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace omdata {

class Param {
public:
    explicit Param(const QString &name) : m_name(name) {}
    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }
    void setValue(const QVariant &v) { m_value = v; }
    void setAsString(const QString &s) { m_value = s; }
    void setAsInteger(qint64 n) { m_value = n; }
    void setAsFloat(double d) { m_value = d; }
    void setAsDateTime(const QDateTime &t) { m_value = t; }
    void clear() { m_value = QVariant(); }

private:
    QString m_name;
    QVariant m_value;
};

// An SQL text with its ":name" markers replaced by "?", and the names in the
// order of the markers (a name used twice appears twice). Markers inside
// quoted literals, quoted names and comments (as the dialect reads them) are
// left alone, as is "::".
struct PositionalSql {
    QString sql;
    QStringList names;
};
PositionalSql toPositional(const QString &sql, Dialect dialect);

// Whether a ":name" marker starts at position i of an SQL text, outside its
// quoted texts and comments: a ":" followed by a letter, digit or "_", after
// neither one of those nor the first ":" of a "::" (colons pair up from the
// first of a row of them, so ":::a" holds the marker ":a").
bool startsMarker(QStringView sql, qsizetype i);

// The distinct parameter names of an SQL text, in order of first use.
QStringList parameterNames(const QString &sql, Dialect dialect);

}  // namespace omdata
