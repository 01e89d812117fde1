#pragma once
// Local date-times that keep the date and time they are made of. The local
// clock skips the times of its change as it springs forward (00:00 to 01:00
// on a day it goes from 00:00 straight to 01:00), and Qt makes such a local
// time an invalid QDateTime, which shows nothing, sorts nowhere and compares
// equal to any other invalid one. A stored date-time is the text of a wall
// clock and may still name one of those times.
#include <QDateTime>

namespace omdata {

// The local date-time of a date and a time of day. A time the local clock
// skipped is that date and time at the offset in force before the clock
// changed: it stands for the instant the clock reached when it moved on
// (00:30 of a day skipping 00:00 to 01:00 is the instant of 01:30), sorts and
// compares by that instant, and its date(), time() and texts are the ones
// given, so it is shown and stored back as it was read. An invalid date or
// time gives the invalid date-time Qt makes of it.
QDateTime localDateTime(QDate date, QTime time);

// localDateTime of the date at 00:00, where Qt's startOfDay() gives the first
// time the clock shows that day: a search from a day on takes the stored
// times of its skipped first hour too.
QDateTime localStartOfDay(QDate date);

// The date-time a text names in a form of QDateTime::fromString with a time
// of day ("MM/dd/yyyy h:mm:ss AP"), read as the local clock reads it: a time
// the clock skipped as localDateTime makes it, where Qt reads none. Invalid
// when the text is not in the form. The one reader of date-times stored or
// shown as text.
QDateTime readLocalDateTime(const QString &text, const QString &form);
// The same for ISO 8601 as Qt::ISODateWithMs reads it: a text that names
// its offset (Z, +05:00) is read at that offset, and a date alone
// (yyyy-MM-dd) is the start of that day as localStartOfDay gives it.
QDateTime readLocalIsoDateTime(const QString &text);

// A date-time of the local clock: local time, or a time the clock skipped
// made by localDateTime.
bool isLocalDateTime(const QDateTime &t);

// Two stored values are the same: both null, or of the same value; two
// date-times besides with the same date and time, as a value of the same
// instant on another clock shows and stores another text.
bool sameValue(const QVariant &a, const QVariant &b);

}  // namespace omdata
