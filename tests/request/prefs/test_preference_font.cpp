// Fonts of the preferences scale from the desktop's standard size.
#include "request/prefs/PreferenceFont.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// The result is the desktop's point size times the stored size over eight: with a 10 point
// desktop, 10 gives 12.5 and 7 gives 8.75. A size of 0 gives the desktop size unscaled.
TEST(PreferenceFont, SizesCountFromEightAsTheDesktopsStandardSize)
{
    const QFont desktop = QGuiApplication::font();
    QFont boldDesktop = desktop;
    // Ten points and bold, so that neither an unscaled size nor an inherited weight could go
    // unnoticed.
    boldDesktop.setPointSizeF(10);
    boldDesktop.setBold(true);
    QGuiApplication::setFont(boldDesktop);
    const struct {
        const char *name;
        const char *family;
        int size;
        QString shownFamily;
        qreal points;
    } cases[] = {
        {"the default size is the desktop's", "Courier", 8, QFont(QStringLiteral("Courier")).family(), 10},
        {"larger by the same ratio", "Courier", 10, QFont(QStringLiteral("Courier")).family(), 12.5},
        {"smaller", "Courier", 7, QFont(QStringLiteral("Courier")).family(), 8.75},
        {"no size: the desktop's", "Courier", 0, QFont(QStringLiteral("Courier")).family(), 10},
        {"no family: the desktop's", "", 8, boldDesktop.family(), 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QFont f = PreferenceFont(QLatin1String(c.family), c.size);
        EXPECT_EQ(f.family(), c.shownFamily);
        EXPECT_DOUBLE_EQ(f.pointSizeF(), c.points);
        EXPECT_FALSE(f.bold()) << "plain";
    }
    // The application font is global to the process, so later tests need the old one back.
    QGuiApplication::setFont(desktop);
}
