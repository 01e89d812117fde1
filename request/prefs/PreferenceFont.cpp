/*
 * Builds a font by starting from the application's font and changing its family, style and size.
 */
#include "request/prefs/PreferenceFont.h"

#include <QGuiApplication>

namespace {

constexpr qreal kStandardPreferenceSize = 8;

}  // namespace

QFont PreferenceFont(const QString &family, int size)
{
    QFont font = QGuiApplication::font();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    if (size > 0) {
        const qreal scale = size / kStandardPreferenceSize;
        // A font set in pixels reports -1 points. Size 10 scales by 10 / 8 = 1.25, so 12 points
        // become 15.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(qRound(font.pixelSize() * scale));
    }
    return font;
}
