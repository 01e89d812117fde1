/*
 * Decides by one scan whether a note is HTML, and gives the note as HTML or as text on that
 * decision. noteHtml and noteText both ask isNoteHtml first, so the two agree on each note; only
 * then is plain text wrapped in paragraphs, or HTML handed to the note reader.
 */
#include "platform/htmledit/omNoteFormat.h"

#include "platform/htmledit/omNoteReader.h"

#include <gumbo.h>

namespace omhtml {

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether a tag of an element the parser knows starts at `at` (a '<'): its
// name, then a blank, '/' or '>', as an HTML parser reads a tag.
bool isElementTag(QStringView note, qsizetype at)
{
    qsizetype start = at + 1;
    if (start < note.size() && note[start] == u'/')
        ++start;
    if (start >= note.size() || !isAsciiLetter(note[start]))
        return false;
    constexpr qsizetype kLongestName = 16;  // "blockquote", "figcaption"
    qsizetype end = start;
    // The scan may take one character past the limit, so a name of 17 characters is seen as too
    // long rather than cut to 16 and looked up.
    while (end < note.size() && end - start <= kLongestName && (isAsciiLetter(note[end]) || note[end].isDigit()))
        ++end;
    if (end >= note.size() || end - start > kLongestName ||
        !(isHtmlSpace(note[end]) || note[end] == u'/' || note[end] == u'>'))
        return false;
    // "<Enter>" has the shape of a tag but names no known element, so it stays plain text.
    const QByteArray name = note.mid(start, end - start).toLatin1().toLower();
    return gumbo_tagn_enum(name.constData(), unsigned(name.size())) != GUMBO_TAG_UNKNOWN;
}

}  // namespace

bool isNoteHtml(QStringView note)
{
    for (qsizetype at = note.indexOf(u'<'); at >= 0; at = note.indexOf(u'<', at + 1)) {
        const QStringView rest = note.mid(at + 1);
        if (rest.startsWith(QLatin1String("!--")) || rest.startsWith(QLatin1String("!doctype"), Qt::CaseInsensitive) ||
            isElementTag(note, at))
            return true;
    }
    return false;
}

QString plainNoteHtml(QStringView text)
{
    QString html;
    html.reserve(text.size() + text.size() / 8 + 64);
    qsizetype start = 0;
    // The test is <= so that empty text still gives one empty paragraph, and "a\n" gives "a" and
    // an empty one.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (end == start)  // an empty line, as Qt writes one
            html += QStringLiteral("<p style=\"margin:0; -qt-paragraph-type:empty\"><br /></p>");
        else
            html += QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">") +
                    text.mid(start, end - start).toString().toHtmlEscaped() + QStringLiteral("</p>");
        // A "\r\n" pair ends one line, not two.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return html;
}

QString noteHtml(const QString &note)
{
    return isNoteHtml(note) ? note : plainNoteHtml(note);
}

QString noteText(const QString &note)
{
    return isNoteHtml(note) ? readNoteText(note) : note;
}

}  // namespace omhtml
