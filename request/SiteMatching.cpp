/*
 * Compares two site lists by splitting them into names, after an unlimited list on either side has
 * settled the answer. The display text is made from the raw list without splitting.
 */
#include "SiteMatching.h"

#include <QStringList>

namespace {

bool unlimited(const QString &list)
{
    return list.isEmpty() || list == QLatin1String("<All>");
}

QStringList names(QString list)
{
    if (list.endsWith(QLatin1Char('~')))
        list.chop(1);
    // Splitting an empty string would yield one empty name, and two lists holding just "~" would
    // then overlap.
    if (list.isEmpty())
        return {};
    return list.split(QLatin1Char('~'));
}

}  // namespace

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
