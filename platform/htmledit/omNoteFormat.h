#pragma once
// Whether a note is HTML or plain text, by one rule for every reader of
// notes (the notes boxes, print, the exports and the text a save stores), so
// that a note prints as the Request page shows it. A note is HTML when it
// holds a tag of an HTML element (in any letter case, anywhere in it), a
// document type or a comment, as the note reader reads them: a stored
// fragment such as "<p>&nbsp;</p>" is HTML. Any other note is plain text,
// shown and printed as it is written, line by line: "Pressure < 20 psi",
// "Press <Enter>".
#include <QString>

namespace omhtml {

bool isNoteHtml(QStringView note);

// A plain-text note as HTML that shows it as written: each line a paragraph
// of its own, its blanks kept.
QString plainNoteHtml(QStringView text);

// The note as HTML: itself when it is HTML, else plainNoteHtml.
QString noteHtml(const QString &note);

// The note's text: the note reader's text of an HTML note
// (omNoteReader.h), a plain-text note as it is.
QString noteText(const QString &note);

}  // namespace omhtml
