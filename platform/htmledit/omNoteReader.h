#pragma once
// A note's HTML read once, by an HTML parser that reads it as browsers do
// (gumbo), and rebuilt from the parsed tree under an allow-list into the HTML
// that Qt is given: only the elements, attributes and CSS properties notes
// use, every number finite and within bounds (omNoteStyle.h), only pictures
// held in the note (data: addresses), runs without a place to break and the
// whole text bounded, and the note refused beyond the limits of
// omNoteLimits.h. Linear in the note's length; needs nothing of Qt's text
// engine, so the text of a note is read here too.
#include "platform/htmledit/omNoteLimits.h"

#include <QString>
#include <QStringList>

namespace omhtml {

struct ReadNote {
    // The note rebuilt for Qt's reader; empty when the note is refused.
    QString html;
    // The note's text as a reader sees it, all of it: paragraphs, cells,
    // items and line breaks on lines of their own, list items after their
    // numbers or bullets, blanks run together as HTML shows them.
    QString text;
    NoteExcess excess = NoteExcess::None;
    // True when Qt reads the note differently from the HTML given: an
    // element, attribute, style or picture dropped or bounded, places to
    // break added, or the note refused.
    bool rebuilt = false;
    // The pictures of `html` that no reader of the note may load, by their
    // sources as written there: those the note links to rather than holds (a
    // file or an address: a note is outside input and may name any file),
    // and those it holds beyond its first kMaxPictures. They stay in the
    // note, so that editing it keeps them.
    QStringList unreadPictures;
};

ReadNote readNote(const QString &html);
// ReadNote::text alone, without rebuilding the HTML.
QString readNoteText(const QString &html);

// A place to break a line that shows nothing (a zero-width space).
inline constexpr QChar kBreak = QChar(0x200B);

// The text with a kBreak after every kMaxUnbrokenRun characters that hold no
// place to break; `run` is the length of the run the text goes on, and
// becomes the length of the run it ends in.
QString withBreaks(QStringView text, int &run);
QString withBreaks(QStringView text);

}  // namespace omhtml
