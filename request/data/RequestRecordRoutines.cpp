#include "request/data/RequestRecordRoutines.h"

#include "common/omSysUtils.h"

#include "platform/data/omField.h"
#include "platform/htmledit/omNoteFormat.h"
#include "platform/sys/omClock.h"

bool IsRequiredFieldMissing(omdata::Field &field, bool silent)
{
    // A null reads as an empty text, so one test covers both.
    if (!field.asString().trimmed().isEmpty())
        return false;
    if (!silent)
        StopMsg(field.displayLabel() + QStringLiteral(" is a Required field."));
    return true;
}

QDateTime SetUtcNow()
{
    return omsys::nowUtc();
}

QString HtmlInnerText(const QString &html)
{
    return omhtml::noteText(html);
}
