#include "platform/report/layout/omFontTable.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>

namespace omreport {

namespace {

// Qt works a font's ascent, descent and leading out in 32-bit fixed point
// from the size and the font's design units, which overflows in large sizes
// (the ascent of Arial turns negative from about 18000 pixels, and above
// 65535 pixels no font loads at all). Design units stay below 32768, so up
// to this size every font's metrics hold: fonts are measured and drawn at
// most this large and scaled the rest of the way.
constexpr int kLargestFontPixels = 1024;

QFont measuredFont(const FontSpec &spec, int pixels)
{
    QFont f(spec.name);
    f.setPixelSize(pixels);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Latin and similar scripts are then laid out from plain advances (no
    // kerning), which the fast measure below adds up exactly.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Characters whose advance does not depend on their neighbours.
bool plainCharacter(char16_t c)
{
    return (c >= 0x20 && c < 0x300) || (c >= 0x370 && c < 0x483) || (c >= 0x48A && c < 0x530);
}

// The width of a line as QPainter::drawText lays it out (with the fallback
// fonts of other scripts).
qreal shapedWidth(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    return line.naturalTextWidth();
}

QStringList paragraphs(const QString &text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return {text};
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return t.split(u'\n');
}

}  // namespace

int FontTable::add(const FontSpec &spec)
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i]->spec == spec)
            return int(i);
    // One pixel is a micrometre, except in fonts larger than the engine measures.
    const int micrometres = qMax(1, int(std::lround(spec.size * kMicrometresPerPoint)));
    const int pixels = qMin(micrometres, kLargestFontPixels);
    const QFont f = measuredFont(spec, pixels);
    const QFontMetricsF metrics(f);
    m_fonts.push_back(std::unique_ptr<Entry>(
        new Entry{spec, f, metrics, qreal(micrometres) / pixels, metrics.ascent(), metrics.lineSpacing(), {}, {}}));
    return int(m_fonts.size() - 1);
}

DeviceFont FontTable::deviceFont(int id, qreal dotsPerMicrometre, const QPaintDevice *device) const
{
    // Advances come to 1/64 pixel, cut rather than rounded: small fonts are
    // drawn larger and scaled down, so a long line ends where it was measured
    // to a fraction of a dot.
    constexpr int kFewestPixels = 256;
    QFont f = font(id);
    const qreal dots = f.pixelSize() * micrometresPerPixel(id) * dotsPerMicrometre;
    // Fonts larger than the engine measures are drawn at that size and scaled up.
    const int wholeDots = dots >= kLargestFontPixels ? kLargestFontPixels : qMax(kFewestPixels, int(std::lround(dots)));
    f.setPixelSize(wholeDots);
    return {QFont(f, device), dots / wholeDots};
}

qreal FontTable::ascent(int id) const
{
    const Entry &e = *m_fonts[size_t(id)];
    return e.ascent * e.micrometresPerPixel;
}

qreal FontTable::lineHeight(int id) const
{
    const Entry &e = *m_fonts[size_t(id)];
    return e.lineHeight * e.micrometresPerPixel;
}

qreal FontTable::advance(const Entry &e, char16_t c) const
{
    auto it = e.advances.constFind(c);
    if (it == e.advances.constEnd())
        it = e.advances.insert(c, e.metrics.horizontalAdvance(QChar(c)));
    return *it;
}

qreal FontTable::width(int id, const QString &text) const
{
    const Entry &e = *m_fonts[size_t(id)];
    qreal w = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!plainCharacter(u))
            return shapedWidth(e.font, text) * e.micrometresPerPixel;
        w += advance(e, u);
    }
    return w * e.micrometresPerPixel;
}

// Breaks a paragraph of spaces, printable ASCII and Latin letters into lines
// as QTextLayout breaks it (at its line break opportunities; a line's first
// word wider than the line anywhere), from the advances measured once: in
// large fonts QTextLayout loads every glyph again for each paragraph. Gives
// false for any other paragraph, which QTextLayout breaks.
bool FontTable::wrapWords(const Entry &e, const QString &paragraph, qreal lineWidth, QStringList &lines) const
{
    for (QChar c : paragraph)
        if (!((c >= u' ' && c < u'\x7f') || (c >= u'\xc0' && c < u'\u0250')))
            return false;
    const qsizetype n = paragraph.size();
    std::vector<bool> breakBefore(size_t(n) + 1, false);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary())
        breakBefore[size_t(at)] = true;
    // Lengths in 1/64 pixel, as QTextLayout adds them up.
    const auto fixed = [](qreal pixels) { return qint64(std::lround(pixels * 64)); };
    const qint64 width = qMax<qint64>(0, qint64(lineWidth / e.micrometresPerPixel * 64));  // as QTextLine takes it
    const auto units = [&](qsizetype i) { return fixed(advance(e, paragraph.at(i).unicode())); };
    const auto overhang = [&](qsizetype i) {
        const char16_t c = paragraph.at(i).unicode();
        auto it = e.overhangs.constFind(c);
        if (it == e.overhangs.constEnd())
            it = e.overhangs.insert(c, int(qMax<qint64>(0, -fixed(e.metrics.rightBearing(QChar(c))))));
        return qint64(*it);
    };
    // The end of the line from start: whole words, or characters when
    // `anywhere`; the line's width in `used`, and with it the overhang of the
    // character before the first that does not fit (or of the paragraph's
    // last, which is none when it is a blank: a letter's overhang does not
    // count before a blank, at the paragraph's end as within it).
    const auto lineEnd = [&](qsizetype start, bool anywhere, qint64 &used) -> qsizetype {
        qint64 spaces = 0;
        qsizetype lastInk = start;
        bool content = false;
        used = 0;
        for (qsizetype pos = start; pos < n;) {
            while (pos < n && paragraph.at(pos) == u' ')
                spaces += units(pos++);
            if (pos == n)
                break;
            if (spaces > width)  // spaces wider than the line end it
                return pos;
            const qsizetype word = pos;
            qint64 wordWidth = 0;
            do
                wordWidth += units(pos++);
            while (!anywhere && pos < n && paragraph.at(pos) != u' ' && !breakBefore[size_t(pos)]);
            if (content && used + spaces + wordWidth + overhang(pos - 1) > width) {
                used += overhang(word - 1);
                return word;
            }
            used += spaces + wordWidth;
            spaces = 0;
            content = true;
            lastInk = pos;
        }
        if (lastInk > start)
            used += overhang(n - 1);
        return n;
    };
    for (qsizetype start = 0; start < n;) {
        qint64 used = 0;
        qsizetype end = lineEnd(start, false, used);
        if (used > width)  // the line's first word is wider than the line
            end = lineEnd(start, true, used);
        qsizetype last = end;
        while (last > start && paragraph.at(last - 1) == u' ')
            --last;
        lines << paragraph.mid(start, last - start);
        start = end;
    }
    return true;
}

QStringList FontTable::wrap(int id, const QString &text, qreal lineWidth) const
{
    QStringList lines;
    const Entry &e = *m_fonts[size_t(id)];
    for (const QString &paragraph : paragraphs(text)) {
        if (width(id, paragraph) <= lineWidth) {
            lines << paragraph;
            continue;
        }
        if (wrapWords(e, paragraph, lineWidth, lines))
            continue;
        QTextLayout layout(paragraph, font(id));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth / micrometresPerPixel(id));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

QString FontTable::fitLine(int id, const QString &text, qreal lineWidth) const
{
    const QString line = paragraphs(text).first();
    if (width(id, line) <= lineWidth)
        return line;
    qsizetype low = 0, high = line.size();  // low fits, high does not
    while (high - low > 1) {
        const qsizetype mid = (low + high) / 2;
        if (width(id, line.left(mid)) <= lineWidth)
            low = mid;
        else
            high = mid;
    }
    if (low > 0 && line.at(low - 1).isHighSurrogate())
        --low;
    if (low == 0) {  // not even a letter fits: the first is cut by the box, as a line its box cuts below
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, line);
        low = qMax<qsizetype>(letters.toNextBoundary(), 0);
    }
    return line.left(low);
}

}  // namespace omreport
