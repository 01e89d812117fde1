/*
 * Covers the small helpers for version texts, GUID and padding work, message boxes and the logging
 * of ignored errors. The version tests replace the program file's version through an override and
 * take it away at the end; the message tests read what the fixture recorded.
 */
#include "tests/common/omCommonTestSupport.h"
#include "tests/support/omLogCapture.h"

#include "common/omIgnoredError.h"
#include "common/omSysUtils.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <stdexcept>

using omtest::CommonTest;
using SysUtils = CommonTest;

TEST_F(SysUtils, VersionTextsFromTheProgramFile)
{
    omsys::setProgramFileVersionOverride(omsys::FileVersion{23, 4, 9, 120});
    EXPECT_EQ(ExeVersionText2(), "23.4");
    EXPECT_EQ(ExeVersionText3(), "23.4.9");
    EXPECT_EQ(ExeVersionText4(), "23.4.9.120");
    // The argument 2 is the number of zeros put before each part, not a total width.
    EXPECT_EQ(ExeDBVersionText(2), "0023.004.009.00120");

    // An empty FileVersion optional stands for a program file without a version, whereas the plain
    // nullopt further down removes the override. The two are not interchangeable.
    omsys::setProgramFileVersionOverride(std::optional<omsys::FileVersion>());  // no version at all
    EXPECT_EQ(ExeVersionText4(), "0.0.0.0");
    quint16 a = 7, b = 7, c = 7, d = 7;
    GetExeFileVersion(a, b, c, d);
    // Four times 7 is 28, so without a version the function leaves its output arguments alone.
    EXPECT_EQ(a + b + c + d, 28);  // outputs untouched

    omsys::setProgramFileVersionOverride(std::nullopt);  // the build's own version
    const omsys::FileVersion built = omsys::builtVersion();
    EXPECT_EQ(ExeVersionText4(), omsys::fileVersionText());
    EXPECT_EQ(ExeVersionText2(), QString("%1.%2").arg(built.major).arg(built.minor));
    EXPECT_FALSE(omsys::copyrightText().isEmpty());
}

TEST_F(SysUtils, TextHelpers)
{
    // Only 32 digits without dashes are converted. A text that already has dashes keeps its lower
    // case, and a short or empty one comes back as it is.
    EXPECT_EQ(StrToGUID("0123456789abcdef0123456789abcdef"), "01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(StrToGUID("01234567-89ab-cdef-0123-456789abcdef"), "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(StrToGUID("abc"), "abc");
    EXPECT_EQ(StrToGUID(""), "");

    EXPECT_TRUE(IsEmptyStr(" \t \r\n"));
    EXPECT_TRUE(IsEmptyStr(""));
    EXPECT_FALSE(IsEmptyStr(" x "));
    // Control characters are trimmed at the ends like blanks; the space inside stays.
    EXPECT_EQ(TrimText("\t a b \x01"), "a b");

    EXPECT_EQ(PadLeftWith("23", '0', 2), "0023");
    EXPECT_EQ(PadLeftWith("120", '0', 2), "00120");
    EXPECT_EQ(PadLeftWith("x", '0', 0), "x");
}

TEST_F(SysUtils, MessageBoxes)
{
    StopMsg("Bad thing");
    InfoMsg("Caption", "Careful");

    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].caption, "Error");
    EXPECT_EQ(messages.shown[0].text, "Bad thing");
    EXPECT_EQ(messages.shown[0].icon, omui::Icon::Error);
    EXPECT_EQ(messages.shown[0].buttons, QList<omui::Button>{omui::Button::Ok});
    EXPECT_TRUE(messages.shown[0].arrowCursor) << "the error box shows the arrow over a wait cursor";
    EXPECT_EQ(messages.shown[1].caption, "Caption");
    EXPECT_EQ(messages.shown[1].icon, omui::Icon::Warning);
    EXPECT_FALSE(messages.shown[1].arrowCursor);
}

namespace {

Q_LOGGING_CATEGORY(lcIgnoredTest, "om.test.ignored")

struct Unlisted {};

}  // namespace

TEST(IgnoredError, TheErrorBeingHandledIsLoggedToTheGivenCategory)
{
    omtest::LogCapture capture;
    // The captured lines are static and outlive a capture object, so leftovers from earlier tests
    // must go first.
    omtest::LogCapture::lines.clear();
    try {
        throw std::runtime_error("Disk full");
    } catch (...) {
        // The call receives no exception object; it finds the error being handled by itself and so
        // has to stand inside a catch block.
        LogIgnoredError(lcIgnoredTest, "Writing the cache");
    }
    try {
        throw Unlisted{};
    } catch (...) {
        // Unlisted does not derive from std::exception and has no message, so the log line uses a
        // fixed wording.
        LogIgnoredError(lcIgnoredTest, "Reading the cache");
    }
    EXPECT_EQ(omtest::LogCapture::lines,
              (QStringList{"om.test.ignored: Writing the cache failed and was ignored: Disk full",
                           "om.test.ignored: Reading the cache failed and was ignored: an error of no known kind"}));
}
