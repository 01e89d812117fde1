/*
 * Parses a filter into a list of conditions once, then tests rows against it through a callback
 * that supplies field values. The constructor does all the parsing and throws on text it cannot
 * read, so matches() only compares. Each comparison goes through compareValues(), whose sign the
 * operator then interprets.
 */
#include "platform/data/omFilterText.h"

#include "platform/data/omDatabaseError.h"
#include "platform/data/omNumberValue.h"

#include <QDateTime>
#include <QRegularExpression>

namespace omdata {

int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool aNull = a.isNull(), bNull = b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    // One numeric side is enough: text "10" against the number 9 compares as 10 > 9, while two
    // texts "10" and "9" compare as text, putting "10" first. Text that is no number falls through
    // to the later rules.
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

FilterText::FilterText(const QString &text)
{
    static const QRegularExpression condition(
        QStringLiteral("^\\s*\\[?([A-Za-z_][\\w]*)\\]?\\s*(<>|<=|>=|=|<|>)\\s*(?:'((?:[^']|'')*)'|(-?\\d+(?:\\.\\d+)?))"
                       "\\s*(?:(and)\\b|$)"),
        QRegularExpression::CaseInsensitiveOption);
    QString rest = text;
    // Each pass takes one condition and its "and" off the front. Blank text yields no conditions,
    // so matches() then accepts every row.
    while (!rest.trimmed().isEmpty()) {
        const QRegularExpressionMatch m = condition.match(rest);
        if (!m.hasMatch())
            throw DatabaseError(QStringLiteral("The filter \"%1\" is not understood").arg(text));
        Condition c{m.captured(1), m.captured(2), QVariant()};
        // The capture's position tells the literal kinds apart, since an empty quoted text and an
        // unmatched group both read as empty.
        if (m.capturedStart(3) >= 0)
            c.literal = m.captured(3).replace(QStringLiteral("''"), QStringLiteral("'"));
        else
            c.literal = m.captured(4).toDouble();
        m_conditions << c;
        rest = rest.mid(m.capturedEnd());
        if (m.captured(5).isEmpty() && !rest.trimmed().isEmpty())
            throw DatabaseError(QStringLiteral("The filter \"%1\" is not understood").arg(text));
    }
}

bool FilterText::matches(const std::function<QVariant(const QString &)> &valueOf, bool caseInsensitive) const
{
    for (const Condition &c : m_conditions) {
        const QVariant v = valueOf(c.field);
        if (v.isNull())
            return false;  // a null satisfies no comparison
        const int r = compareValues(v, c.literal, caseInsensitive);
        const bool ok = c.op == u"="    ? r == 0
                        : c.op == u"<>" ? r != 0
                        : c.op == u"<"  ? r < 0
                        : c.op == u"<=" ? r <= 0
                        : c.op == u">"  ? r > 0
                                        : r >= 0;
        if (!ok)
            return false;
    }
    return true;
}

QStringList FilterText::fieldNames() const
{
    // Names come in filter order, and a field used twice appears twice.
    QStringList names;
    for (const Condition &c : m_conditions)
        names << c.field;
    return names;
}

}  // namespace omdata
