/*
 * Checks that ShowFormModal holds the caller until a modal window closes, and that
 * FindListColumnIndex picks a column by the kind of list. The modal call runs its own event loop,
 * so a zero timer is queued before each one to look at the window and close it; without the timer
 * the call would not return.
 */
#include "request/base/FormRoutines.h"
#include "request/base/LookupRoutines.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

TEST(FormRoutines, ShowFormModalWaitsForTheWindowToClose)
{
    ShowFormModal(nullptr, true);  // nothing to show

    QDialog dialog;
    bool visibleWhileWaiting = false;
    QTimer::singleShot(0, &dialog, [&] {
        visibleWhileWaiting = dialog.isVisible();
        dialog.accept();
    });
    ShowFormModal(&dialog, true);
    EXPECT_TRUE(visibleWhileWaiting);
    EXPECT_FALSE(dialog.isVisible());

    QWidget window;
    QTimer::singleShot(0, &window, [&] {
        visibleWhileWaiting = window.isVisible() && window.isModal();
        window.close();
    });
    ShowFormModal(&window, true);
    EXPECT_TRUE(visibleWhileWaiting);
    EXPECT_FALSE(window.isModal());  // its own modality comes back

    QWidget modeless;
    ShowFormModal(&modeless, false);
    EXPECT_TRUE(modeless.isVisible());
}

TEST(LookupRoutines, FindListColumnIndex)
{
    const QStringList unitColumns{"RecordNumber", "Unit", "Name", "Description"};
    EXPECT_EQ(FindListColumnIndex("Units", unitColumns), 2);
    EXPECT_EQ(FindListColumnIndex("Services", unitColumns), 3);
    // The kind Units looks for Name and does not fall back to Description: without Name the result
    // is 0.
    EXPECT_EQ(FindListColumnIndex("Units", {"RecordNumber", "Description"}), 0);
    EXPECT_EQ(FindListColumnIndex("Units", {}), 0);
    EXPECT_EQ(FindListColumnIndex("units", unitColumns), 3);  // the kind is compared exactly
}
