#pragma once
// Routines for lookup combo boxes.
#include <QString>
#include <QStringList>

// The index of the list column that shows a lookup's name: the first column
// whose field is "Name" for the kind "Units" and "Description" for any other
// kind; 0 when no column has that field. The unit lookup's close-up sets its
// list field index to it, so the box shows the unit name again.
int FindListColumnIndex(const QString &kind, const QStringList &listColumnFields);
