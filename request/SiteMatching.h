#pragma once
// Comparing and showing site lists (names separated by "~"; "<All>" or an
// empty list means no limit). The SQL condition that limits units and
// requests to a list's sites is BuildSiteFilter (SiteList.h).
#include <QString>

// The list with its names separated by commas, without a comma at the end:
// "North~South~" shows "North,South".
QString SiteListDisplayText(const QString &list);

// True when either list is empty or "<All>", or when the two share a name
// (exact, case-sensitive; one trailing "~" of each list is ignored).
bool SitesOverlap(const QString &a, const QString &b);
