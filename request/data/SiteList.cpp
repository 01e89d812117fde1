/*
 * Turns delimited site lists into a bound SQL condition, a display text and an overlap test.
 */
#include "request/data/SiteList.h"

namespace {

bool unlimited(const QString &list)
{
    return list.isEmpty() || list == QLatin1String("<All>");
}

QStringList names(QString list)
{
    if (list.endsWith(QLatin1Char('~')))
        list.chop(1);
    // Splitting an empty text would yield one empty name, so a list of just "~" returns no names
    // and overlaps no limited list.
    if (list.isEmpty())
        return {};
    return list.split(QLatin1Char('~'));
}

}  // namespace

QString SiteFilterParam(int index)
{
    return QStringLiteral("pSite%1").arg(index);
}

SiteFilter BuildSiteFilter(const QString &list, QChar delimiter)
{
    SiteFilter filter;
    if (unlimited(list))
        return filter;
    QString text = list;
    if (text.endsWith(delimiter))
        text.chop(1);
    // Rows marked <All> belong to every site, so <All> joins as the last value: "North~South~"
    // split at "~" gives North, South and <All>, bound to pSite0, pSite1 and pSite2.
    text += delimiter;
    text += QLatin1String("<All>");
    filter.values = text.split(delimiter);
    for (int i = 0; i < filter.values.size(); ++i) {
        // The OR terms carry no brackets, so a caller that joins them to other conditions with AND
        // has to add them.
        filter.condition += QLatin1String(" Site=:") + SiteFilterParam(i);
        filter.condition += (i + 1 < filter.values.size()) ? QLatin1String(" OR ") : QLatin1String(" ");
    }
    return filter;
}

QString SiteListDisplayText(const QString &list)
{
    QString text = list;
    text.replace(QLatin1Char('~'), QLatin1Char(','));
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

bool SitesOverlap(const QString &a, const QString &b)
{
    if (unlimited(a) || unlimited(b))
        return true;
    const QStringList other = names(b);
    for (const QString &site : names(a))
        if (other.contains(site))
            return true;
    return false;
}
