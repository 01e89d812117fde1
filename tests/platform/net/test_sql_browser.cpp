#include "tests/support/net/omTestResponders.h"

#include "platform/net/omSqlBrowser.h"

#include <gtest/gtest.h>

namespace {

QByteArray reply(const QByteArray &text)
{
    QByteArray d;
    d.append(char(0x05));
    d.append(char(text.size() & 0xff));
    d.append(char(text.size() >> 8));
    return d + text;
}

}  // namespace

TEST(SqlBrowser, ParsesDefaultAndNamedInstancesOfOneReply)
{
    const QByteArray text = "ServerName;DBHOST;InstanceName;MSSQLSERVER;IsClustered;No;Version;15.0.2000.5;tcp;1433;;"
                            "ServerName;DBHOST;InstanceName;SQLEXPRESS;IsClustered;No;Version;16.0.1000.6;tcp;50123;;";
    EXPECT_EQ(omnet::SqlBrowser::parseReply(reply(text)), QStringList({"DBHOST", "DBHOST\\SQLEXPRESS"}));
}

TEST(SqlBrowser, RejectsWhatIsNoReply)
{
    EXPECT_TRUE(omnet::SqlBrowser::parseReply({}).isEmpty());
    EXPECT_TRUE(omnet::SqlBrowser::parseReply("\x02").isEmpty());
    EXPECT_TRUE(omnet::SqlBrowser::parseReply(QByteArray::fromHex("040500") + "abcde").isEmpty());
    // a record without a server name is skipped; the declared length bounds the text
    EXPECT_EQ(omnet::SqlBrowser::parseReply(reply("InstanceName;X;;ServerName;B;;") + "ServerName;C;;"),
              QStringList({"B"}));
}

TEST(SqlBrowser, CollectsRepliesFromAHostWithoutDuplicates)
{
    omtest::UdpResponder responder({reply("ServerName;ALPHA;InstanceName;MSSQLSERVER;tcp;1433;;"),
                                    reply("ServerName;alpha;InstanceName;MSSQLSERVER;tcp;1433;;"
                                          "ServerName;ALPHA;InstanceName;REPORTS;tcp;1500;;")});
    omnet::SqlBrowser browser;
    browser.setTarget(QHostAddress::LocalHost, responder.port());
    browser.setCollectMilliseconds(500);
    EXPECT_EQ(browser.discover(), QStringList({"ALPHA", "ALPHA\\REPORTS"}));
    ASSERT_EQ(responder.requests().size(), 1);
    EXPECT_EQ(responder.requests().first(), QByteArray(1, 0x03));
}

TEST(SqlBrowser, NoAnswerGivesAnEmptyList)
{
    omtest::UdpResponder silent({});
    omnet::SqlBrowser browser;
    browser.setTarget(QHostAddress::LocalHost, silent.port());
    browser.setCollectMilliseconds(200);
    EXPECT_TRUE(browser.discover().isEmpty());
}
