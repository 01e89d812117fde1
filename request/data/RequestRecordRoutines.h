#pragma once
// Field checks and time stamps that the request data module's save uses.
#include <QDateTime>
#include <QString>

namespace omdata {
class Field;
}

// True when the field holds no value: an all-blank text or a null. Unless
// silent, an error box names the field by its display label.
bool IsRequiredFieldMissing(omdata::Field &field, bool silent);

// The current time in UTC, the form of the insert and update stamps.
QDateTime SetUtcNow();

// The text of a note: an HTML note without its markup, as the note reader
// reads it, all of it; a plain-text note as it is (platform/htmledit/
// omNoteFormat.h).
QString HtmlInnerText(const QString &html);
