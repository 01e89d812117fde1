/*
 * Recognises notes stored as HTML and converts them by loading each into a text document of its
 * own and writing it out again, after check boxes and pictures have been dealt with in the source.
 */
#include "reports/HtmlNoteRichText.h"

#include "platform/htmledit/omHtmlElements.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// A picture whose address is not embedded in the note is left out: printing
// a note never reads files or the network.
QString withEmbeddedPicturesOnly(const QString &html)
{
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression embedded(QStringLiteral("\\bsrc\\s*=\\s*[\"']?\\s*data:"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    // Copies the stretches between dropped tags. A kept picture does not move last, so its tag is
    // copied along with the next stretch.
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured().contains(embedded))
            continue;
        out += QStringView(html).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

}  // namespace

bool IsHtmlNote(const QString &value)
{
    const QString start = value.trimmed();
    if (start.startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive))
        return true;
    // The closing bracket is part of the match, so "<html lang=...>" does not count.
    for (const char *tag : {"<html>", "<style>", "<body>"})
        if (start.startsWith(QLatin1String(tag)))
            return true;
    return false;
}

QString HtmlNoteToRichText(const QString &html, const QString &fontName, int fontSize)
{
    QTextDocument document;
    QFont font(fontName);
    font.setPointSize(fontSize > 0 ? fontSize : 10);
    document.setDefaultFont(font);
    // Both replacements work on the HTML source, so they must come before the document parses it.
    document.setHtml(withEmbeddedPicturesOnly(omhtml::checkboxesAsText(html)));
    return document.toHtml();
}
