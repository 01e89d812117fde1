/*
 * Rewrites notes HTML with text patterns and sets background images on the document itself. The
 * functions that replace tags copy the stretches between matches unchanged, with last marking the
 * end of what has been written. withSingleAttributes picks out the start tags that carry
 * attributes and singleAttributeTag merges the repeated ones. backgroundTargets offers the places
 * a cursor allows and setBackgroundImage takes one of them; the target holds a plain position, so
 * an edit between the two calls can make it point elsewhere.
 */
#include "platform/htmledit/omHtmlElements.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace omhtml {

QString checkboxesAsText(const QString &html)
{
    static const QRegularExpression input(QStringLiteral("<input\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression checkbox(QStringLiteral("\\btype\\s*=\\s*[\"']?checkbox\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The space required in front keeps an attribute such as data-checked from counting as a tick.
    static const QRegularExpression checked(QStringLiteral("\\schecked\\b"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    for (auto it = input.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString tag = m.captured();
        // Other inputs are skipped without moving last, so they are copied along with the text
        // that follows them.
        if (!tag.contains(checkbox))
            continue;
        out += QStringView(html).mid(last, m.capturedStart() - last);
        out += QChar(tag.contains(checked) ? kChecked : kUnchecked);
        last = m.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

QString checkboxesAsInputs(const QString &html)
{
    QString out;
    out.reserve(html.size());
    // Ballot characters are replaced wherever they came from, so one typed by hand also becomes an
    // input.
    for (const QChar c : html) {
        if (c == QChar(kUnchecked))
            out += QStringLiteral("<input type=\"checkbox\">");
        else if (c == QChar(kChecked))
            out += QStringLiteral("<input type=\"checkbox\" checked>");
        else
            out += c;
    }
    return out;
}

namespace {

struct Attribute {
    QString name;
    QString value;  // as written: quoted, unquoted or empty (no value)
};

QString unquoted(const QString &value)
{
    // The length test keeps a single quote character from being taken as both the opening and the
    // closing one.
    const bool quoted = value.size() >= 2 &&
                        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                        value.back() == value.front();
    return quoted ? value.mid(1, value.size() - 2) : value;
}

// One start tag rebuilt with its repeated attributes merged; the tag as it
// was when it repeats none.
QString singleAttributeTag(const QString &tag, const QString &name, const QString &attributes, const QString &close)
{
    // Captures a name and, if there is one, its value with the quotes still on; an attribute
    // without a value leaves the second capture empty.
    static const QRegularExpression attribute(
        QStringLiteral("([^\\s=/>]+)(?:\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s\"'>]+))?"));
    QList<Attribute> kept;
    bool repeated = false;
    for (auto it = attribute.globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = m.captured(1).toLower();
        // Names are compared in lower case but written back as first spelled, in the place of the
        // first one.
        const auto same =
            std::find_if(kept.begin(), kept.end(), [&key](const Attribute &a) { return a.name.toLower() == key; });
        if (same == kept.end()) {
            kept.append({m.captured(1), m.captured(2)});
            continue;
        }
        repeated = true;
        if (key != QLatin1String("style"))
            continue;
        // style="color:red" followed by STYLE='margin:0' becomes style="color:red; margin:0". The
        // semicolon is added only where missing, and the order is kept because in CSS a later
        // declaration overrides an earlier one.
        QString declarations = unquoted(same->value).trimmed();
        if (!declarations.isEmpty() && !declarations.endsWith(QLatin1Char(';')))
            declarations += QLatin1Char(';');
        declarations += QLatin1Char(' ') + unquoted(m.captured(2)).trimmed();
        // The merged value is wrapped in double quotes, so double quotes inside it, as around a
        // font name, become single ones.
        same->value =
            QLatin1Char('"') + declarations.trimmed().replace(QLatin1Char('"'), QLatin1Char('\'')) + QLatin1Char('"');
    }
    if (!repeated)
        return tag;
    QString out = QLatin1Char('<') + name;
    for (const Attribute &a : kept)
        out += QLatin1Char(' ') + a.name + (a.value.isEmpty() ? QString() : QLatin1Char('=') + a.value);
    return out + close;
}

}  // namespace

QString withSingleAttributes(const QString &html)
{
    // A letter must follow the bracket, which leaves out end tags and comments. The attribute part
    // matches as little as it can, so trailing spaces and a slash fall into the third capture and
    // are put back as the tag's end.
    static const QRegularExpression startTag(QStringLiteral("<([A-Za-z][A-Za-z0-9]*)(\\s[^<>]*?)?(\\s*/?>)"));
    QString out;
    qsizetype last = 0;
    for (auto it = startTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(2) == 0)
            continue;
        out += QStringView(html).mid(last, m.capturedStart() - last);
        out += singleAttributeTag(m.captured(), m.captured(1), m.captured(2), m.captured(3));
        last = m.capturedEnd();
    }
    out += QStringView(html).mid(last);
    return out;
}

QString imageDataAddress(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    // The picture is decoded in full just to prove that it can be read; a valid header with broken
    // data behind it gives an empty address.
    if (format.isEmpty() || reader.read().isNull())
        return QString();
    // The reader's format names differ from the MIME names for jpg and svg; others, such as png,
    // are used as they are. The bytes themselves are encoded unchanged.
    const QByteArray mime = format == "jpg" ? QByteArray("jpeg") : format == "svg" ? QByteArray("svg+xml") : format;
    return QStringLiteral("data:image/%1;base64,%2")
        .arg(QString::fromLatin1(mime), QString::fromLatin1(bytes.toBase64()));
}

QList<BackgroundTarget> backgroundTargets(const QTextCursor &cursor)
{
    QList<BackgroundTarget> out;
    if (cursor.currentTable()) {
        // Both table targets carry the same position; the tag alone tells whether the cell or the
        // whole table is meant.
        out.append({QStringLiteral("td"), cursor.position()});
        out.append({QStringLiteral("table"), cursor.position()});
    }
    out.append({QStringLiteral("body"), -1});
    return out;
}

void setBackgroundImage(QTextDocument *document, const BackgroundTarget &target, const QString &address)
{
    QTextCursor c(document);
    if (target.tablePosition < 0) {
        // Frame, table and cell formats are values: changing the copy does nothing until it is set
        // back.
        QTextFrameFormat f = document->rootFrame()->frameFormat();
        f.setProperty(QTextFormat::BackgroundImageUrl, address);
        document->rootFrame()->setFrameFormat(f);
        return;
    }
    c.setPosition(target.tablePosition);
    QTextTable *table = c.currentTable();
    // A position that is no longer inside a table changes nothing.
    if (!table)
        return;
    if (target.tag == QLatin1String("table")) {
        QTextTableFormat f = table->format();
        f.setProperty(QTextFormat::BackgroundImageUrl, address);
        table->setFormat(f);
    } else {
        QTextTableCell cell = table->cellAt(c);
        QTextCharFormat f = cell.format();
        f.setProperty(QTextFormat::BackgroundImageUrl, address);
        cell.setFormat(f);
    }
}

}  // namespace omhtml
