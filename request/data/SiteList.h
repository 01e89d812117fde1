#pragma once
// Site lists: site names separated by "~"; "<All>" or an empty list means no
// limit. Units and requests carry one site name, "<All>" belonging everywhere.
// Names are compared exactly (case matters, blanks belong to the name).
#include <QChar>
#include <QString>
#include <QStringList>

// The condition that limits rows to the sites of a list (and to "<All>"):
// " Site=:pSite0 OR  Site=:pSite1 " with one bound value per term, in order.
// The names never become SQL text. Empty condition and values: no limit.
struct SiteFilter {
    QString condition;
    QStringList values;  // bind to SiteFilterParam(i)
    bool isEmpty() const { return condition.isEmpty(); }
};

QString SiteFilterParam(int index);
SiteFilter BuildSiteFilter(const QString &list, QChar delimiter);

// The list with its names separated by commas, without a comma at the end:
// "North~South~" shows "North,South".
QString SiteListDisplayText(const QString &list);

// True when either list is empty or "<All>", or when the two share a name
// (one trailing "~" of each list is ignored).
bool SitesOverlap(const QString &a, const QString &b);
