// The conversation log file: written whole, or the old one stays.
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omFixedClock.h"

#include "platform/mail/omMailLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(MailLog, ASaveThatDoesNotFitKeepsTheOldLogAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("conversation.log");
    const omtest::FixedClock clock(QDateTime(QDate(2027, 3, 9), QTime(14, 5, 7, 250)));
    ommail::ConversationLog first;
    first.add(ommail::ConversationLog::Kind::FromServer, "220 ready");
    QString error;
    ASSERT_TRUE(first.save(path, &error)) << error.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    ASSERT_TRUE(before.endsWith("14:05:07.250 S: 220 ready\n")) << before.toStdString();

    ommail::ConversationLog longer;
    for (int i = 0; i < 2000; ++i)
        longer.add(ommail::ConversationLog::Kind::FromServer, "250 fine");
    {
        omtest::FileSizeLimit full(before.size());
        EXPECT_FALSE(longer.save(path, &error));
    }
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"conversation.log"});
}
