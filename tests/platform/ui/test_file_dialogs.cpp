// The file-dialog service: the Qt dialog it shows for each kind of request,
// and what it answers when the user accepts or cancels.
#include "tests/support/omNamedRows.h"

#include "platform/ui/omFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One row drives one run: the request goes in, and the dialog's modes and the returned path are
// checked against it. In answer, an empty string and nullptr differ: empty expects the folder
// itself, nullptr expects an empty result.
struct DialogRow {
    const char *name;
    omui::FileDialogKind kind;
    const char *start;  // in the test's folder; empty: the folder itself
    bool accept;
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
    const char *answer;  // in the test's folder; nullptr: no answer
};

class QtFileDialog : public ::testing::TestWithParam<DialogRow> {};

TEST_P(QtFileDialog, ShowsTheRequestAndAnswersTheChoice)
{
    const DialogRow &row = GetParam();
    QTemporaryDir dir;
    QFile existing(dir.filePath("notes.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // Reads the first character of name, so it must not be given nullptr; the answer is checked
    // for that before it gets here.
    const auto inDir = [&](const char *name) { return *name ? dir.filePath(QLatin1String(name)) : dir.path(); };

    QWidget window;
    omui::FileDialogRequest request{row.kind,
                                    QStringLiteral("Pick"),
                                    inDir(row.start),
                                    {QStringLiteral("Text (*.txt)"), QStringLiteral("All (*)")},
                                    QStringLiteral("txt")};
    if (row.kind == omui::FileDialogKind::Folder)
        request.filters.clear();
    // Set from inside the timer's lambda. Without it, a choose() that returned without showing a
    // dialog could pass the cancelled row.
    bool seen = false;
    // Queued before choose() is called, because that call blocks until the dialog closes; the
    // timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // Finding the dialog among the window's children also checks that it was given the window
        // as its parent.
        auto *d = window.findChild<QFileDialog *>();
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(QApplication::activeModalWidget(), d);
        EXPECT_EQ(d->windowTitle(), "Pick");
        EXPECT_EQ(d->acceptMode(), row.acceptMode);
        EXPECT_EQ(d->fileMode(), row.fileMode);
        // Canonical paths resolve symbolic links, so a temporary folder reached through a link
        // still compares equal.
        EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        if (row.kind == omui::FileDialogKind::Folder) {
            EXPECT_TRUE(d->testOption(QFileDialog::ShowDirsOnly));
        } else {
            EXPECT_EQ(d->nameFilters(), request.filters);
            EXPECT_EQ(d->defaultSuffix(), "txt");
        }
        // QFileDialog declares accept() protected; through the public virtual of QDialog the call
        // still reaches the override.
        QDialog *dialog = d;  // accept() checks the choice as the dialog's own button does
        if (row.accept)
            dialog->accept();
        else
            dialog->reject();
    });
    const QString chosen = omui::fileDialogs().choose(&window, request);
    EXPECT_TRUE(seen);
    // Cleaning both sides drops differences such as a trailing slash. A cancelled dialog must give
    // an empty string.
    EXPECT_EQ(QDir::cleanPath(chosen), row.answer ? QDir::cleanPath(inDir(row.answer)) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QtFileDialog,
    ::testing::Values(DialogRow{"open an existing file", omui::FileDialogKind::Open, "notes.txt", true,
                                QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "notes.txt"},
                      DialogRow{"open cancelled", omui::FileDialogKind::Open, "", false, QFileDialog::AcceptOpen,
                                QFileDialog::ExistingFile, nullptr},
                      DialogRow{"save under the proposed name", omui::FileDialogKind::Save, "new.txt", true,
                                QFileDialog::AcceptSave, QFileDialog::AnyFile, "new.txt"},
                      DialogRow{"choose the start folder", omui::FileDialogKind::Folder, "", true,
                                QFileDialog::AcceptOpen, QFileDialog::Directory, ""}),
    omtest::RowName());

}  // namespace
