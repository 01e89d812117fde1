/*
 * Collects a document in buffers and joins them into RTF at the end. Texts and pictures become
 * absolutely placed frames, lines and shapes become drawing objects, and both gather per page
 * until newPage or finish moves them into the body. Fonts and colours get their table index on
 * first use, so the header with those tables can be written only after the last page. Positions
 * come in as µm and go out as twips, line widths as EMU. finish also ends the current page, so it
 * is called once, last.
 */
#include "platform/report/devices/omRtfWriter.h"

#include <cmath>

namespace omreport {

namespace {

// An inch is 25400 µm and 914400 EMU, the unit of lineWidth: 914400 / 25400 = 36.
constexpr int kEmuPerMicrometre = 36;

int twips(int micrometres)
{
    // 1440 twips make an inch, so 10000 µm give 566.93, rounded to 567.
    return int(std::lround(micrometres * 1440.0 / 25400.0));
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

// Colours of drawing shapes: blue, green, red in one number.
QByteArray shapeColour(const QColor &c)
{
    // Red 16, green 32, blue 48 give 16 + 8192 + 3145728 = 3153936.
    return number(qint64(c.red()) + c.green() * 256 + qint64(c.blue()) * 65536);
}

QByteArray property(const char *name, const QByteArray &value)
{
    return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
}

int shapeType(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::RoundRect: return 2;
    case ShapeKind::Ellipse: return 3;
    default: return 1;
    }
}

QByteArray frame(const QRect &r)
{
    // posx and posy count from the page's edges (phpg, pvpg). Sizes stay at 1 twip or more because
    // 0 would mean automatic.
    return "\\pard\\plain\\pvpg\\phpg\\posx" + number(twips(r.left())) + "\\posy" + number(twips(r.top())) + "\\absw" +
           number(qMax(1, twips(r.width()))) + "\\absh" + number(qMax(1, twips(r.height()))) +
           "\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0\\sb0\\sa0";
}

}  // namespace

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // RTF takes signed 16-bit numbers, so U+20AC is written as 8364 but U+FFFD as -3. A
        // character outside the basic plane goes out as its two surrogates.
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            continue;
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else {
            // In a group of its own, so that readers which skip the
            // replacement character as a whole word keep what follows.
            out += "{\\u" + number(qint16(u)) + "?}";
        }
    }
    return out;
}

RtfWriter::RtfWriter(int pageWidth, int pageHeight) : m_pageWidth(pageWidth), m_pageHeight(pageHeight) {}

int RtfWriter::fontIndex(const QString &family)
{
    qsizetype i = m_fonts.indexOf(family);
    if (i < 0) {
        m_fonts << family;
        i = m_fonts.size() - 1;
    }
    return int(i);
}

int RtfWriter::colourIndex(const QColor &colour)
{
    const QRgb rgb = colour.isValid() ? colour.rgb() : qRgb(0, 0, 0);
    qsizetype i = m_colours.indexOf(rgb);
    if (i < 0) {
        m_colours << rgb;
        i = m_colours.size() - 1;
    }
    return int(i) + 1;  // 0 is the reader's automatic colour
}

void RtfWriter::addText(const QRect &box, const QString &text, const TextStyle &style, Alignment alignment)
{
    QByteArray &f = m_frames;
    f += '{' + frame(box);
    f += alignment == Alignment::Right ? "\\qr" : alignment == Alignment::Center ? "\\qc" : "\\ql";
    f += "\\f" + number(fontIndex(style.family)) + "\\fs" + number(qRound(style.points * 2)) + "\\cf" +
         number(colourIndex(style.color));
    if (style.bold)
        f += "\\b";
    if (style.italic)
        f += "\\i";
    if (style.underline)
        f += "\\ul";
    if (style.strikeOut)
        f += "\\strike";
    // The space ends the last control word; without it a text starting with a letter or digit
    // would be read as part of that word.
    f += ' ' + rtfText(text) + "\\par}\n";
}

void RtfWriter::addLine(const QPoint &from, const QPoint &to, const QColor &color, int penWidth)
{
    const QRect box = QRect(from, to).normalized();
    QByteArray s = "{\\shp{\\*\\shpinst\\shpleft" + number(twips(box.left())) + "\\shptop" + number(twips(box.top())) +
                   "\\shpright" + number(twips(box.right())) + "\\shpbottom" + number(twips(box.bottom())) +
                   "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" +
                   number(m_shapeCount++);
    s += property("shapeType", "20");
    // The normalised box no longer tells which diagonal was meant. From (0, 10) to (20, 0) the
    // product is -200, so the line is flipped to rise. qint64 keeps the product of two long
    // distances from overflowing.
    if ((to.x() - from.x()) * qint64(to.y() - from.y()) < 0)
        s += property("fFlipV", "1");
    s +=
        property("lineColor", shapeColour(color)) + property("lineWidth", number(qint64(penWidth) * kEmuPerMicrometre));
    s += "}}\n";
    m_shapes += s;
}

void RtfWriter::addShape(const QRect &rect, ShapeKind shape, const QColor &pen, int penWidth, const QColor &fill)
{
    // Right and bottom are left + width and top + height, since QRect's own right() and bottom()
    // are one less. The shpz number rises through the whole document, so later shapes lie over
    // earlier ones.
    QByteArray s = "{\\shp{\\*\\shpinst\\shpleft" + number(twips(rect.left())) + "\\shptop" +
                   number(twips(rect.top())) + "\\shpright" + number(twips(rect.left() + rect.width())) +
                   "\\shpbottom" + number(twips(rect.top() + rect.height())) +
                   "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" +
                   number(m_shapeCount++);
    s += property("shapeType", number(shapeType(shape)));
    // Written even when off, because readers fill and outline a shape by default.
    s += property("fFilled", fill.isValid() ? "1" : "0");
    if (fill.isValid())
        s += property("fillColor", shapeColour(fill));
    const bool outlined = pen.isValid() && penWidth > 0;
    s += property("fLine", outlined ? "1" : "0");
    if (outlined)
        s += property("lineColor", shapeColour(pen)) +
             property("lineWidth", number(qint64(penWidth) * kEmuPerMicrometre));
    s += "}}\n";
    m_shapes += s;
}

void RtfWriter::addPicture(const QRect &rect, const QByteArray &encoded, const QByteArray &format, const QSize &pixels)
{
    m_frames += '{' + frame(rect) + "{\\pict" + (format == "jpeg" ? "\\jpegblip" : "\\pngblip") + "\\picw" +
                number(pixels.width()) + "\\pich" + number(pixels.height()) + "\\picwgoal" + number(twips(rect.width())) +
                "\\pichgoal" + number(twips(rect.height())) + '\n';
    const QByteArray hex = encoded.toHex();
    // 128 digits a line are 64 bytes: a picture of 100 bytes gives lines of 128 and 72 digits.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        m_frames += hex.mid(i, 128) + '\n';
    m_frames += "}\\par}\n";
}

void RtfWriter::flushPage()
{
    // The page's one paragraph in the text flow holds its break and anchors
    // its drawing shapes; the frames follow it on the page.
    m_body += "{\\pard\\plain\\sb0\\sa0\\fs2";
    if (m_page > 0)
        m_body += "\\page";
    m_body += ' ' + m_shapes + "\\par}\n" + m_frames;
    m_shapes.clear();
    m_frames.clear();
}

void RtfWriter::newPage()
{
    flushPage();
    // Raised after the flush, because flushPage reads it to tell whether the page being written is
    // the first.
    ++m_page;
}

QByteArray RtfWriter::finish()
{
    flushPage();
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    // deff0 names font 0 as the default, so a document without text still gets one entry.
    const QStringList fonts = m_fonts.isEmpty() ? QStringList{QStringLiteral("Arial")} : m_fonts;
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + number(i) + "\\fnil\\fcharset0 " + rtfText(fonts[i]) + ";}";
    out += "}\n{\\colortbl;";
    for (QRgb c : std::as_const(m_colours))
        out += "\\red" + number(qRed(c)) + "\\green" + number(qGreen(c)) + "\\blue" + number(qBlue(c)) + ';';
    out += "}\n\\paperw" + number(twips(m_pageWidth)) + "\\paperh" + number(twips(m_pageHeight)) +
           "\\margl0\\margr0\\margt0\\margb0\\viewkind1\n";
    out += m_body;
    out += "}\n";
    return out;
}

}  // namespace omreport
