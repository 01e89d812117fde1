/*
 * Builds an SQL condition and its parameter values together: values[i] belongs to the parameter
 * named by SiteFilterParam(i). An unlimited list leaves both empty.
 */
#include "SiteList.h"

QString SiteFilterParam(int index)
{
    return QStringLiteral("pSite%1").arg(index);
}

SiteFilter BuildSiteFilter(const QString &list, QChar delimiter)
{
    SiteFilter filter;
    if (list.isEmpty() || list == QLatin1String("<All>"))
        return filter;
    QString text = list;
    if (text.endsWith(delimiter))
        text.chop(1);
    // Rows marked "<All>" must match too: "North~South~" gives the values North, South, <All> and
    // the parameters pSite0 to pSite2.
    text += delimiter;
    text += QLatin1String("<All>");
    filter.values = text.split(delimiter);
    for (int i = 0; i < filter.values.size(); ++i) {
        filter.condition += QLatin1String(" Site=:") + SiteFilterParam(i);
        filter.condition += (i + 1 < filter.values.size()) ? QLatin1String(" OR ") : QLatin1String(" ");
    }
    return filter;
}
