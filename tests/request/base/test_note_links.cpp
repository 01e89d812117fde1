// Links in the notes: addresses open at once, anything else only after the
// user confirms the named target.
#include "tests/support/omRecordingMessages.h"
#include "tests/support/omUrlRecorder.h"

#include "request/base/NoteLinks.h"

#include <gtest/gtest.h>

namespace omtest {

// Web and mail addresses open without a question, and blanks do nothing at all. Other targets, ftp
// included, open only after a Yes.
TEST(NoteLinks, AddressesOpenAndOtherTargetsNeedAYes)
{
    RecordingMessages messages;
    UrlRecorder opened;
    struct Case {
        const char *href;
        QList<omui::Button> answers;
        bool asked;
        bool opens;
    };
    const QList<Case> cases = {
        {"https://example.com/manual", {}, false, true},
        {"http://example.com", {}, false, true},
        {"mailto:help@example.com", {}, false, true},
        {"file:///usr/bin/xterm", {omui::Button::No}, true, false},
        {"/home/ann/run.sh", {omui::Button::No}, true, false},
        {"/home/ann/report.pdf", {omui::Button::Yes}, true, true},
        {"ftp://example.com/x", {}, true, false},  // no answer: the default is No
        {"   ", {}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.href);
        // Both recorders serve all cases, so what the previous case left must go before the call.
        messages.shown.clear();
        messages.answers = c.answers;
        opened.opened.clear();
        EXPECT_EQ(OpenNoteLink(QLatin1String(c.href)), c.opens);
        EXPECT_EQ(opened.opened.size(), c.opens ? 1 : 0);
        // Must stop the test on a mismatch, because the check below reads the first message and
        // the list could be empty.
        ASSERT_EQ(messages.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            // The question has to name the target, so the user sees what a Yes would start.
            EXPECT_TRUE(messages.shown.first().text.contains(QString::fromLatin1(c.href).trimmed()));
        }
    }
}

}  // namespace omtest
