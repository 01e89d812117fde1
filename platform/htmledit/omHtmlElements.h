#pragma once
// HTML helpers of the notes editor: check boxes shown as ballot-box
// characters, images embedded as data addresses, and the elements around the
// cursor that can carry a background image.
#include <QList>
#include <QString>
#include <QTextCursor>

namespace omhtml {

// The characters that stand for a check box in the document.
inline constexpr char16_t kUnchecked = u'\u2610';
inline constexpr char16_t kChecked = u'\u2611';

// Replaces every <input type="checkbox" ...> of the HTML by a ballot box
// (ticked when the input carries "checked"), since the text engine shows no
// form controls.
QString checkboxesAsText(const QString &html);
// The reverse, for storing: every ballot box becomes an
// <input type="checkbox"> (with "checked" when ticked), so the stored notes
// keep real check boxes for the other programs that read them.
QString checkboxesAsInputs(const QString &html);

// The HTML with each start tag holding one attribute of a name: repeated
// style attributes become one (their declarations in order), any other
// repeated attribute keeps its first value. Qt's HTML export writes a list
// item with a character format of its own with two style attributes, which
// an HTML parser reads as one of them only.
QString withSingleAttributes(const QString &html);

// A data address ("data:image/png;base64,...") holding the image bytes;
// empty when the bytes are not an image this program can read.
QString imageDataAddress(const QByteArray &bytes);

// An element that can hold a background image.
struct BackgroundTarget {
    QString tag;        // "td", "table" or "body"
    int tablePosition;  // a position inside the table (td, table); -1 for body
};
// The innermost element first, ending with the body.
QList<BackgroundTarget> backgroundTargets(const QTextCursor &cursor);
// Sets the element's background image (kept in the document's HTML).
void setBackgroundImage(QTextDocument *document, const BackgroundTarget &target, const QString &address);

}  // namespace omhtml
