#include "platform/htmledit/omNoteDisplay.h"

#include "platform/htmledit/omNoteFormat.h"
#include "platform/htmledit/omNoteReader.h"

#include <QImage>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QVariant>

namespace omhtml {

namespace {

// Kept on the box while it shows a note the note reader rebuilt or refused:
// the note as given, the box's HTML right after showing it, and (for a
// refused note) whether the box was read-only before.
constexpr char kStoredNote[] = "omhtml_storedNote";
constexpr char kShownHtml[] = "omhtml_shownHtml";
constexpr char kReadOnlyBefore[] = "omhtml_readOnlyBefore";

// The line above the text of a refused note.
QString refusedNoteLine()
{
    return QStringLiteral("This note's formatting is too complex to show; its text is shown instead.");
}

// What the box shows for a picture it may not read: a grey square, so that
// the box never loads a file or an address a note names, nor more pictures
// than a note may show.
QImage unreadPicturePlaceholder()
{
    QImage square(16, 16, QImage::Format_RGB32);
    square.fill(QColor(0xd0, 0xd0, 0xd0));
    return square;
}

}  // namespace

void holdUnreadPictures(QTextDocument *document, const QStringList &sources)
{
    // The document keeps these across setHtml and looks them up before it
    // would load anything.
    for (const QString &source : sources)
        document->addResource(QTextDocument::ImageResource, QUrl(source), unreadPicturePlaceholder());
}

void showNoteHtml(QTextEdit *box, const QString &html, const QString &stored)
{
    if (const QVariant readOnly = box->property(kReadOnlyBefore); readOnly.isValid())
        box->setReadOnly(readOnly.toBool());
    box->setProperty(kReadOnlyBefore, QVariant());
    box->setProperty(kStoredNote, QVariant());
    box->setProperty(kShownHtml, QVariant());

    // The box is given the note as the note reader rebuilds it, or the text
    // of a note it refuses; a plain-text note shows as it is written.
    const bool plain = !isNoteHtml(html);
    const ReadNote note = readNote(plain ? plainNoteHtml(html) : html);
    if (note.excess != NoteExcess::None) {
        box->setProperty(kReadOnlyBefore, box->isReadOnly());
        box->setReadOnly(true);
        box->setPlainText(refusedNoteLine() + QStringLiteral("\n\n") + withBreaks(note.text));
    } else {
        holdUnreadPictures(box->document(), note.unreadPictures);
        box->setHtml(note.html);
        if (!note.rebuilt && !plain)
            return;  // the box shows the note as it is
    }
    box->setProperty(kStoredNote, stored);
    box->setProperty(kShownHtml, box->toHtml());
}

std::optional<QString> storedNoteShown(const QTextEdit *box)
{
    const QVariant stored = box->property(kStoredNote);
    if (!stored.isValid() || box->toHtml() != box->property(kShownHtml).toString())
        return std::nullopt;
    return stored.toString();
}

bool showsRefusedNote(const QTextEdit *box)
{
    return box->property(kReadOnlyBefore).isValid();
}

}  // namespace omhtml
