#include "platform/htmledit/omNoteDisplay.h"

#include "platform/htmledit/omNoteFormat.h"
#include "platform/htmledit/omNoteReader.h"

#include <QImage>
#include <QLocale>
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

// The text of a refused note as the box shows it: at most
// kMaxNoteCharacters (a box lays out all it holds), and where it is cut a
// line saying so and how much more the note holds, which prints and is
// kept with it.
QString shownText(const QString &text)
{
    if (text.size() <= kMaxNoteCharacters)
        return withBreaks(text);
    qsizetype cut = kMaxNoteCharacters;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return withBreaks(QStringView(text).left(cut)) +
           QStringLiteral("\n\n[The note goes on for %1 more characters, not shown here. They are kept with the "
                          "note and they print.]")
               .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(text.size() - cut)));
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
        box->setPlainText(refusedNoteLine() + QStringLiteral("\n\n") + shownText(plain ? html : note.text));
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
