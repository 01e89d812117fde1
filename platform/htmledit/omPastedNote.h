#pragma once
// What is pasted or dropped into a note, as HTML for the note reader: HTML
// as it is, a picture (its bytes, or a picture file dropped) held in the
// note as a data: picture, plain text as a plain-text note shows
// (omNoteFormat.h). Each is bounded in bytes before anything reads it
// (omNoteLimits.h): nothing of it reaches Qt but what the note reader
// rebuilds from it.
#include <QString>

class QMimeData;

namespace omhtml {

struct PastedNote {
    QString html;     // for the note reader; empty when nothing can be pasted
    QString refusal;  // why it is refused before it is read, as "it is ..."
};

// `richText`: HTML is taken as HTML (else as its text).
PastedNote pastedNote(const QMimeData &data, bool richText);

// Whether the data holds a picture pastedNote takes: picture bytes, or
// picture files.
bool holdsPicture(const QMimeData &data);

}  // namespace omhtml
