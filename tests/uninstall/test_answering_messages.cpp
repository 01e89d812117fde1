// The message service that answers the boxes of the tests' runs from a file.
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omLogCapture.h"

#include "uninstall/AnsweringMessages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

// The disk fills up part-way through both files: the answers file is never
// left half-written, and neither failure passes unsaid.
TEST(AnsweringMessages, FullDiskKeepsTheAnswersAndIsLogged)
{
    QTemporaryDir dir;
    const QString answers = dir.filePath("answers.txt");
    const QString events = dir.filePath("events.log");
    const QByteArray given = "Yes\nCancel\nNo\nRetry\nIgnore\nAbort\n";
    write(answers, given);
    write(events, "start tool\n");
    TAnsweringMessages messages(answers, events);
    omtest::LogCapture capture;
    omtest::LogCapture::lines.clear();
    omui::Button answer = omui::Button::None;
    {
        omtest::FileSizeLimit full(20);
        answer = messages.show({QStringLiteral("Confirm"),
                                QStringLiteral("Remove the product?\nAll its files go."),
                                omui::Icon::Question,
                                {omui::Button::Yes, omui::Button::No}});
    }
    EXPECT_EQ(answer, omui::Button::Yes);
    EXPECT_EQ(contents(answers), given);
    const QStringList logged = omtest::LogCapture::lines;
    EXPECT_EQ(logged.filter("om.uninstall: The answers file").filter("File too large").size(), 1)
        << logged.join('\n').toStdString();
    EXPECT_EQ(logged.filter("om.uninstall: The event log").filter("File too large").size(), 1)
        << logged.join('\n').toStdString();

    // With room again the next box takes the same answer, as it was never used up.
    EXPECT_EQ(messages.show({QStringLiteral("Confirm"),
                             QStringLiteral("Sure?"),
                             omui::Icon::Question,
                             {omui::Button::Yes, omui::Button::No}}),
              omui::Button::Yes);
    EXPECT_EQ(contents(answers), "Cancel\nNo\nRetry\nIgnore\nAbort\n");
}

}  // namespace
