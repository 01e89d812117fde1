#pragma once
// Rewrites a template saved with the older data-view and picture classes
// into the form the report engine runs: line by line, the first matching
// rule replaces every occurrence of its text in the line.
#include <QString>

QString ConvertReportStrings(const QString &vDefinition);
