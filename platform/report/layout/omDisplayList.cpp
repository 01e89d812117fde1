/*
 * Picks the text by variable kind and prints both numbers exactly as passed, without shifting
 * them.
 */
#include "platform/report/layout/omDisplayList.h"

namespace omreport {

QString pageVariableText(SystemVariable variable, int pageNumber, int pageCount)
{
    switch (variable) {
    case SystemVariable::PageNumber: return QString::number(pageNumber);
    case SystemVariable::PageCount: return QString::number(pageCount);
    // Takes every other variable too, not just PageNofM: 2 and 5 give "Page 2 of 5".
    default: return QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount);
    }
}

}  // namespace omreport
