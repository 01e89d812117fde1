#pragma once
// A note shown in a text box as the note reader rebuilds it (omNoteReader.h),
// so that no stored note can stall the window that shows it: the box is
// given only what the reader's allow-list keeps, within its bounds, and a
// note the reader refuses (tables nested too deep or too large, lists too
// long, elements nested too deep) is shown as its text, read-only, under a
// line saying why. A note of plain text (omNoteFormat.h) shows as it is
// written. Showing a note never changes it: while the box still shows a note
// as it was given, the note is the one given.
#include <QString>
#include <QStringList>

#include <optional>

class QTextDocument;
class QTextEdit;

namespace omhtml {

// Gives the document a grey square for each picture of a note it may not
// read (ReadNote::unreadPictures), which it takes before it would load one.
void holdUnreadPictures(QTextDocument *document, const QStringList &sources);

// Shows `html` in the box; `stored` is the note as its owner keeps it (the
// same HTML, or the HTML before the editor's own changes for showing).
void showNoteHtml(QTextEdit *box, const QString &html, const QString &stored);

// The note as given to showNoteHtml while the box shows it rebuilt or
// refused and unchanged; nothing when the box shows the note as it is or
// the note was changed since.
std::optional<QString> storedNoteShown(const QTextEdit *box);

// True while the box shows a refused note's text (it is read-only then).
bool showsRefusedNote(const QTextEdit *box);

}  // namespace omhtml
