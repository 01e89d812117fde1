#include "platform/htmledit/omNoteDisplay.h"

#include "platform/htmledit/omNoteBounds.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace omhtml {

namespace {

// Kept on the box while it shows a note bounded or refused: the note as
// given, the box's HTML right after showing it, and (for a refused note)
// whether the box was read-only before.
constexpr char kStoredNote[] = "omhtml_storedNote";
constexpr char kShownHtml[] = "omhtml_shownHtml";
constexpr char kReadOnlyBefore[] = "omhtml_readOnlyBefore";

// The line above the text of a refused note.
QString refusedNoteLine()
{
    return QStringLiteral("This note's formatting is too complex to show; its text is shown instead.");
}

}  // namespace

void showNoteHtml(QTextEdit *box, const QString &html, const QString &stored)
{
    if (const QVariant readOnly = box->property(kReadOnlyBefore); readOnly.isValid())
        box->setReadOnly(readOnly.toBool());
    box->setProperty(kReadOnlyBefore, QVariant());
    box->setProperty(kStoredNote, QVariant());
    box->setProperty(kShownHtml, QVariant());

    // Read into a document that is never laid out, where the bounds are
    // checked; the box lays out only what passes them. HTML nested too deep
    // for Qt to read at once is read without its elements, for its text.
    QTextDocument parsed;
    parsed.setDefaultFont(box->document()->defaultFont());
    parsed.setDefaultStyleSheet(box->document()->defaultStyleSheet());
    NoteExcess excess = markupExcess(html);
    if (excess == NoteExcess::None) {
        parsed.setHtml(html);
        excess = noteExcess(parsed);
    } else {
        parsed.setHtml(flattenedHtml(html));
    }
    if (excess != NoteExcess::None) {
        box->setProperty(kReadOnlyBefore, box->isReadOnly());
        box->setReadOnly(true);
        const QString text = parsed.toPlainText()
                                 .remove(QChar::ObjectReplacementCharacter)
                                 .replace(QChar::LineSeparator, QLatin1Char('\n'))
                                 .trimmed();
        box->setPlainText(refusedNoteLine() + QStringLiteral("\n\n") + text);
    } else if (clampNote(parsed)) {
        box->setHtml(parsed.toHtml());
    } else {
        box->setHtml(html);
        return;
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
