#include "tests/support/omRecordingMessages.h"

#include "platform/ui/omMessages.h"

#include <gtest/gtest.h>

TEST(Messages, InstalledServiceAnswersAndRecords)
{
    omtest::RecordingMessages rec;
    rec.answers << omui::Button::No;
    EXPECT_EQ(omui::showMessage("Confirm", "Delete?", omui::Icon::Question, {omui::Button::Yes, omui::Button::No}),
              omui::Button::No);
    // Empty queue: the default button, else the first one.
    EXPECT_EQ(omui::showMessage("Confirm", "Again?", omui::Icon::Question, {omui::Button::Yes, omui::Button::No},
                                omui::Button::No),
              omui::Button::No);
    EXPECT_EQ(omui::showMessage("Error", "Bad", omui::Icon::Error), omui::Button::Ok);
    ASSERT_EQ(rec.shown.size(), 3);
    EXPECT_EQ(rec.shown[0].caption, "Confirm");
    EXPECT_EQ(rec.shown[2].icon, omui::Icon::Error);
}
