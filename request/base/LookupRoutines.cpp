/*
 * Finds a lookup's name column by field name; for "Units", the fields Code and Name give 1.
 */
#include "request/base/LookupRoutines.h"

int FindListColumnIndex(const QString &kind, const QStringList &listColumnFields)
{
    const QString field = kind == QStringLiteral("Units") ? QStringLiteral("Name") : QStringLiteral("Description");
    const qsizetype index = listColumnFields.indexOf(field);
    return index < 0 ? 0 : int(index);
}
