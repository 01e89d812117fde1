#include "tests/support/net/omTestResponders.h"

#include "platform/net/omRestClient.h"

#include <gtest/gtest.h>

using omnet::RestMethod;

namespace {

struct Fixture {
    omtest::HttpResponder server;
    omnet::RestClient client;
    omnet::RestResponse response;
    omnet::RestRequest request;

    Fixture()
    {
        client.setBaseUrl(server.baseUrl());
        request.setClient(&client);
        request.setResponse(&response);
    }
};

}  // namespace

TEST(RestClient, SendsMethodResourceHeadersAndBodyAndReadsTheReply)
{
    Fixture f;
    f.server.setReply("/items", {201, "Created", R"({"id":7})", "application/json"});
    bool afterRan = false;
    f.request.setAfterExecute([&] { afterRan = f.response.statusCode() == 201; });
    f.request.setMethod(RestMethod::Post);
    f.request.setResource("/items");
    f.request.addHeader("x-access-token", "first");
    f.request.addHeader("X-Access-Token", "second");  // replaces, does not repeat
    f.request.setBody(R"({"name":"pump"})", "application/json");
    f.request.execute();

    EXPECT_TRUE(afterRan);
    EXPECT_EQ(f.response.statusCode(), 201);
    EXPECT_EQ(f.response.statusText(), "Created");
    EXPECT_EQ(f.response.content(), R"({"id":7})");
    EXPECT_EQ(f.response.contentType(), "application/json");

    const auto got = f.server.received();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/items");
    EXPECT_EQ(got[0].headers.value("x-access-token"), "second");
    EXPECT_EQ(got[0].body, R"({"name":"pump"})");
}

TEST(RestClient, EveryMethodIsSentByName)
{
    Fixture f;
    f.server.setReply("/m", {204, "No Content", {}, "text/plain"});
    f.request.setResource("/m");
    for (RestMethod m : {RestMethod::Get, RestMethod::Put, RestMethod::Delete, RestMethod::Patch}) {
        f.request.setMethod(m);
        f.request.execute();
        EXPECT_EQ(f.response.statusCode(), 204);
        EXPECT_EQ(f.server.received().last().method, omnet::restMethodName(m).toLatin1());
    }
}

TEST(RestClient, AnErrorStatusIsACompletedExchange)
{
    Fixture f;
    f.request.setMethod(RestMethod::Get);
    f.request.setResource("/missing");
    f.request.execute();
    EXPECT_EQ(f.response.statusCode(), 404);
    EXPECT_EQ(f.response.statusText(), "Not Found");
}

TEST(RestClient, TransportFailuresAndMissingPartsThrow)
{
    omnet::RestClient client;
    omnet::RestResponse response;
    omnet::RestRequest request;
    request.setMethod(RestMethod::Get);
    EXPECT_THROW(request.execute(), omnet::RestError);  // no client
    request.setClient(&client);
    EXPECT_THROW(request.execute(), omnet::RestError);  // no response
    request.setResponse(&response);

    quint16 freePort;
    {
        omtest::HttpResponder closed;
        freePort = closed.port();
    }
    for (const QString &base : {QStringLiteral("http://127.0.0.1:%1").arg(freePort), QStringLiteral("not an address"),
                                QStringLiteral("file:///etc/passwd")}) {
        client.setBaseUrl(base);
        EXPECT_THROW(request.execute(), omnet::RestError) << base.toStdString();
    }
}

TEST(RestClient, AFailureNeverShowsTheLoginOfTheAddress)
{
    quint16 freePort;
    {
        omtest::HttpResponder closed;
        freePort = closed.port();
    }
    struct Case {
        QString base;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("http://admin:s3cret@127.0.0.1:%1").arg(freePort),
         QStringLiteral("GET http://127.0.0.1:%1/util/test: ").arg(freePort)},
        {QStringLiteral("admin:s3cret@127.0.0.1:%1").arg(freePort),
         QStringLiteral("GET 127.0.0.1:%1/util/test: ").arg(freePort)},
        {QStringLiteral("https://token@127.0.0.1:%1").arg(freePort),
         QStringLiteral("GET https://127.0.0.1:%1/util/test: ").arg(freePort)},
    };
    for (const Case &c : cases) {
        omnet::RestClient client;
        omnet::RestResponse response;
        omnet::RestRequest request;
        request.setClient(&client);
        request.setResponse(&response);
        request.setMethod(RestMethod::Get);
        request.setResource(QStringLiteral("/util/test"));
        client.setBaseUrl(c.base);
        try {
            request.execute();
            ADD_FAILURE() << "no failure for " << c.base.toStdString();
        } catch (const omnet::RestError &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith(c.shown)) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("s3cret"))) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("admin"))) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("token"))) << message.toStdString();
        }
    }
}
