/*
 * Checks what a caller of the message service gets back in three set-ups: a recording service, no
 * boxes installed, and real Qt message boxes. In the first two no window opens, so the calls
 * return at once and the tests look at the answers and at what was recorded or logged. The real
 * boxes block their caller, so a timer queued beforehand reads the box and clicks a button from
 * within its event loop. The service and the override cursor are shared by the whole process, so
 * the Qt test puts both back before it compares anything.
 */
#include "tests/support/omLogCapture.h"
#include "tests/support/omRecordingMessages.h"

#include "platform/ui/omCursor.h"
#include "platform/ui/omMessageBoxes.h"
#include "platform/ui/omMessages.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Messages, InstalledServiceAnswersAndRecords)
{
    // Never passed to showMessage: constructing it is enough for the calls below to reach it.
    omtest::RecordingMessages rec;
    rec.answers << omui::Button::No;
    EXPECT_EQ(omui::showMessage("Confirm", "Delete?", omui::Icon::Question, {omui::Button::Yes, omui::Button::No}),
              omui::Button::No);
    // Empty queue: the default button, else the first one.
    EXPECT_EQ(omui::showMessage("Confirm", "Again?", omui::Icon::Question, {omui::Button::Yes, omui::Button::No},
                                omui::Button::No),
              omui::Button::No);
    // With neither buttons nor a default given, the answer is Ok.
    EXPECT_EQ(omui::showMessage("Error", "Bad", omui::Icon::Error), omui::Button::Ok);
    // Stops the test here if an entry is missing, since the lines below index into the list.
    ASSERT_EQ(rec.shown.size(), 3);
    EXPECT_EQ(rec.shown[0].caption, "Confirm");
    EXPECT_EQ(rec.shown[2].icon, omui::Icon::Error);
}

// A program that installed no boxes (the command-line tools) waits on no
// box: each message is logged and gets the answer of a box just confirmed.
TEST(Messages, WithoutBoxesEachMessageIsLoggedAndGetsItsDefaultAnswer)
{
    using omui::Button;
    omtest::LogCapture log;
    // The lines are static, so they may still hold what an earlier test logged.
    omtest::LogCapture::lines.clear();
    EXPECT_EQ(omui::showMessage("Error", "Disk full", omui::Icon::Error), Button::Ok);
    EXPECT_EQ(omui::showMessage("Confirm", "Delete?", omui::Icon::Question, {Button::Yes, Button::No}), Button::Yes);
    EXPECT_EQ(omui::showMessage("Confirm", "Again?", omui::Icon::Question, {Button::Yes, Button::No}, Button::No),
              Button::No);
    // Even an empty button list gets an answer, Ok, so a caller need not handle that case.
    EXPECT_EQ(omui::showMessage("Note", "Nothing to ask", omui::Icon::None, {}), Button::Ok);
    EXPECT_EQ(omtest::LogCapture::lines, (QStringList{"om.ui: Error: Disk full", "om.ui: Confirm: Delete?",
                                                      "om.ui: Confirm: Again?", "om.ui: Note: Nothing to ask"}));
}

namespace {

// What the modal box on screen showed; the box is then answered with a click.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::CursorShape cursor = Qt::BitmapCursor;  // Bitmap: no cursor of the program's own
};

// Notes the next box into seen and answers it.
void answerNextBox(SeenBox &seen, QMessageBox::StandardButton click)
{
    // Holds seen by reference, so it must live until the timer fires; callers therefore show the
    // box right after this call, in the same scope. The answer is copied.
    QTimer::singleShot(0, [&seen, click] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is up";
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // The box hands out its default as a button pointer; this turns it back into the enum
        // value that the tests compare.
        seen.defaultButton = box->standardButton(box->defaultButton());
        // Qt returns null when no override cursor is set, and the field then keeps its Bitmap
        // mark.
        if (const QCursor *cursor = QGuiApplication::overrideCursor())
            seen.cursor = cursor->shape();
        // The click must name a button the box has, as button() returns null for others. Clicking
        // ends the modal loop and lets show() return.
        box->button(click)->click();
    });
}

}  // namespace

TEST(MessageBoxes, ShowTheRequestAsAQtBoxAndAnswerTheButtonClicked)
{
    omui::installMessageBoxes();
    // Gives both boxes a wait cursor to start from; the second request's last field, true, asks
    // for the arrow over it.
    omui::showWaitCursor();

    using omui::Button;
    SeenBox question;
    answerNextBox(question, QMessageBox::Yes);
    EXPECT_EQ(
        omui::messages().show(
            {"Confirm", "Delete the request?", omui::Icon::Question, {Button::Yes, Button::No}, Button::No, false}),
        Button::Yes);
    SeenBox error;
    answerNextBox(error, QMessageBox::Ok);
    EXPECT_EQ(omui::messages().show({"Error", "Disk full", omui::Icon::Error, {Button::Ok}, Button::None, true}),
              Button::Ok);
    // Read before restoreCursor(), which takes the wait cursor off and would leave no override
    // cursor to look at.
    const Qt::CursorShape after = QGuiApplication::overrideCursor()->shape();
    omui::restoreCursor();
    // Takes the boxes out again, so that a later test does not open a real box and wait for a
    // click.
    omui::setMessageService(nullptr);

    EXPECT_EQ(question.title, "Confirm");
    EXPECT_EQ(question.text, "Delete the request?");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    EXPECT_EQ(question.cursor, Qt::WaitCursor) << "a box that does not ask for the arrow leaves the cursor";
    EXPECT_EQ(error.title, "Error");
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, QMessageBox::Ok);
    // The request named no default button (None), yet the box's only button becomes the default.
    EXPECT_EQ(error.defaultButton, QMessageBox::Ok);
    EXPECT_EQ(error.cursor, Qt::ArrowCursor) << "the arrow over the wait cursor while the box is up";
    EXPECT_EQ(after, Qt::WaitCursor) << "and the wait cursor back after it";
}
