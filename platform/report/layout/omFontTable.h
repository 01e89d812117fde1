#pragma once
// The fonts of a report run, measured once and given in micrometres. Every
// device paints with these fonts sized for its own resolution, so lines break
// and align alike on screen, paper and file.
#include "platform/report/model/omReportModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

class QPaintDevice;

#include <memory>
#include <vector>

namespace omreport {

// Micrometres per typographic point.
inline constexpr double kMicrometresPerPoint = 25400.0 / 72.0;

// A font sized for a device. Fonts come in whole pixels, so the text is drawn
// with the painter scaled by `scale` to reach the exact size.
struct DeviceFont {
    QFont font;
    qreal scale = 1;
};

class FontTable {
public:
    // The id of the font (added on first use).
    int add(const FontSpec &spec);

    // The font the text is measured with: a pixel of it is
    // micrometresPerPixel(id) micrometres.
    const QFont &font(int id) const { return m_fonts[size_t(id)]->font; }
    qreal micrometresPerPixel(int id) const { return m_fonts[size_t(id)]->micrometresPerPixel; }
    // The font sized for a device that shows a micrometre as `dotsPerMicrometre`
    // of its dots, ready for a painter on `device`.
    DeviceFont deviceFont(int id, qreal dotsPerMicrometre, const QPaintDevice *device) const;
    QColor color(int id) const { return m_fonts[size_t(id)]->spec.color; }
    qreal ascent(int id) const;                      // µm
    qreal lineHeight(int id) const;                  // ascent + descent + leading, µm
    qreal width(int id, const QString &text) const;  // advance of a line, µm

    // The lines of a text broken to fit the width (at word boundaries, or
    // anywhere in a word longer than a line); explicit line breaks kept.
    QStringList wrap(int id, const QString &text, qreal width) const;
    // One line cut to the width (explicit line breaks end it); its first
    // letter at least, wider than the width or not.
    QString fitLine(int id, const QString &text, qreal width) const;

private:
    struct Entry {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
        qreal micrometresPerPixel = 1;
        qreal ascent = 0, lineHeight = 0;         // pixels
        mutable QHash<char16_t, qreal> advances;  // characters that need no shaping
        // How far each of those reaches past its advance, in 1/64 pixel.
        mutable QHash<char16_t, int> overhangs;
    };
    qreal advance(const Entry &e, char16_t c) const;
    bool wrapWords(const Entry &e, const QString &paragraph, qreal lineWidth, QStringList &lines) const;

    std::vector<std::unique_ptr<Entry>> m_fonts;
};

}  // namespace omreport
