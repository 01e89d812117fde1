/*
 * Sends REST queries to a local HTTP responder and checks how the answer is parsed, reshaped and
 * put into a dataset, and which errors come out. RestFixture provides the data module and its
 * shared client, which TRESTQuery finds through the global dmOmBase, so a fixture must exist
 * before a query is made. Its run() sets the reply, binds the dataset and executes; what the query
 * throws passes through to failureOf, which turns it into text. PageNumber shows how far an answer
 * got: 0 when untouched, -1 for rows without a page, otherwise the page.
 */
#include "tests/support/net/omTestResponders.h"

#include "config/omConfigDM.h"
#include "config/omRESTQuery.h"

#include "common/omGlobals.h"
#include "common/omProgramVariant.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

using omnet::FieldType;

namespace {

// The data module, the shared client pointed at a local HTTP responder.
struct RestFixture {
    // Declared before the module, so it is destroyed after it: the client never outlives the
    // responder it points to.
    omtest::HttpResponder server;
    std::unique_ptr<TdmOmBase> module;

    RestFixture()
    {
        SetProgramVariant(omProgramVariant::ConfigUtility);
        module.reset(CreateDataModule<TdmOmBase>());
        // The global only points at the module; the fixture owns it.
        dmOmBase = module.get();
        // The blanks are deliberate, to show that the address is trimmed. It is set after the
        // module is created, and the client has it once a TRESTQuery has been made.
        GlobalRecord.OMSrvBaseUrl = "  " + server.baseUrl() + " ";
    }
    // Runs a GET of /data answered with the body, into the dataset (if any).
    void run(TRESTQuery &query, const QByteArray &body, omnet::RestDataSet *dataSet)
    {
        server.setReply("/data", {200, "OK", body, "application/json"});
        query.setDataSet(dataSet);
        query.setResource("/data");
        // A query starts out as Post, so Get has to be chosen explicitly.
        query.setSelectMethod(omnet::RestMethod::Get);
        query.Execute();
    }
};

// Returns the text of the exception the action throws. An action that doesn't throw gives a text
// of its own, so a missing error shows up as a readable mismatch instead of passing.
std::string failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "no failure";
}

omnet::RestDataSet dataSet(const QList<omnet::FieldDef> &fields)
{
    omnet::RestDataSet ds;
    // The name is part of an expected error message, "Created not found in dsItems".
    ds.setName("dsItems");
    for (const auto &f : fields)
        ds.addField(f);
    return ds;
}

}  // namespace

TEST(RestQuery, NeedsTheDataModuleAndAnAddress)
{
    // Cleared before the fixture is built, because the fixture fills the pointer again.
    dmOmBase.clear();
    EXPECT_EQ(failureOf([] { TRESTQuery q; }), "dmOmBase is not created");

    RestFixture f;
    TRESTQuery query;
    EXPECT_EQ(dmOmBase->RESTClient.baseUrl(), f.server.baseUrl());  // trimmed
    EXPECT_EQ(query.RESTClient(), &dmOmBase->RESTClient);
    EXPECT_EQ(query.SelectMethod(), omnet::RestMethod::Post);
    EXPECT_EQ(query.PageNumber(), 0);

    // Blanks alone count as an empty address. The query already exists, so this tests the check in
    // Execute, which fails before a request reaches the responder.
    dmOmBase->RESTClient.setBaseUrl("   ");
    EXPECT_EQ(failureOf([&] { query.Execute(); }), "RESTClient.BaseUrl is Empty.");
    EXPECT_TRUE(f.server.received().isEmpty());
}

// Text that isn't JSON, a lone object, an array with no dataset attached and an empty array end
// without an error. Nothing is added and the page number keeps its 0, but the body can still be
// read as it came.
TEST(RestQuery, AnswersThatAreNoArrayLeaveTheDataSetAlone)
{
    RestFixture f;
    const struct {
        QByteArray body;
        bool attach;
    } cases[] = {{"not json", true}, {R"({"id":1})", true}, {R"([{"id":1}])", false}, {"[]", true}};
    for (const auto &c : cases) {
        TRESTQuery query;
        // Two fields, because a dataset with a single placeholder field gets extra fields from the
        // answer.
        auto ds = dataSet({{"id", FieldType::Integer, 0}, {"name", FieldType::WideString, 20}});
        f.run(query, c.body, c.attach ? &ds : nullptr);
        EXPECT_EQ(ds.rowCount(), 0) << c.body.constData();
        EXPECT_EQ(ds.fieldCount(), 2);
        EXPECT_EQ(query.PageNumber(), 0) << c.body.constData();
        EXPECT_EQ(query.ResponceContent(), QString::fromUtf8(c.body));
    }
}

// Objects become rows by member name, whatever their order in the text. Values of date fields are
// rewritten in the answer itself to one form with milliseconds and Z: "23:59:58.5+02:00" becomes
// "23:59:58.500Z", its offset dropped and not applied.
TEST(RestQuery, ArrayAnswerFillsRowsAndRewritesDates)
{
    RestFixture f;
    TRESTQuery query;
    auto ds = dataSet({{"id", FieldType::Integer, 0}, {"Created", FieldType::DateTime, 0}});
    f.run(query, R"([{"Created":"2024-03-05 06:07:08","id":1},{"id":2,"Created":"2024-12-31T23:59:58.5+02:00"}])", &ds);
    EXPECT_EQ(query.PageNumber(), -1);
    ASSERT_EQ(ds.rowCount(), 2);
    EXPECT_EQ(ds.value(0, "id").toInt(), 1);
    EXPECT_EQ(ds.value(0, "Created").toDateTime().toString("yyyy-MM-dd HH:mm:ss"), "2024-03-05 06:07:08");
    // clock time as written, no zone conversion
    EXPECT_EQ(ds.value(1, "Created").toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz"), "2024-12-31 23:59:58.500");
    // the rewritten member moved to the end of its object
    EXPECT_EQ(QString::fromStdString(query.RESTResponse()->jsonValue().dump()),
              R"([{"id":1,"Created":"2024-03-05T06:07:08.000Z"},{"id":2,"Created":"2024-12-31T23:59:58.500Z"}])");
}

// A paged answer is an array of two arrays, page details first and rows second. The page number is
// taken from the first, here 3, and the content is replaced by the second alone.
TEST(RestQuery, PagedAnswerIsUnwrapped)
{
    RestFixture f;
    TRESTQuery query;
    auto ds = dataSet({{"id", FieldType::Integer, 0}, {"Due", FieldType::Date, 0}});
    f.run(query, R"([[{"page":3,"pages":9}],[{"Due":"2025-01-02","id":7,"zeta":"z"}]])", &ds);
    EXPECT_EQ(query.PageNumber(), 3);
    EXPECT_EQ(query.ResponceContent(), R"([{"id":7,"zeta":"z","Due":"2025-01-02T00:00:00.000Z"}])");
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, "id").toInt(), 7);

    // Details without a "page" member give -1, as an answer without paging does.
    TRESTQuery noPage;
    auto ds2 = dataSet({{"id", FieldType::Integer, 0}, {"x", FieldType::WideString, 5}});
    f.run(noPage, R"([[{"other":1}],[{"id":1}]])", &ds2);
    EXPECT_EQ(noPage.PageNumber(), -1);
}

// The added fields follow the order of the answer, so zeta comes before alpha; a parser that sorts
// its members would fail here. They are text fields, which is why "not a date" is kept without a
// conversion error.
TEST(RestQuery, OnePlaceholderFieldGetsATextFieldPerMemberInOrder)
{
    RestFixture f;
    TRESTQuery query;
    auto ds = dataSet({{"placeholder", FieldType::WideString, 10}});
    f.run(query, R"([{"zeta":"last","alpha":1,"When":"not a date"}])", &ds);
    ASSERT_EQ(ds.fieldCount(), 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(ds.field(i).type, FieldType::WideString);
        EXPECT_EQ(ds.field(i).size, 25);
    }
    EXPECT_EQ(ds.field(1).name, "zeta");
    EXPECT_EQ(ds.field(2).name, "alpha");
    EXPECT_EQ(ds.field(3).name, "When");
    EXPECT_EQ(ds.value(0, "zeta").toString(), "last");
    EXPECT_EQ(ds.value(0, "When").toString(), "not a date");
}

TEST(RestQuery, MalformedAnswersFailWithTheirMessage)
{
    RestFixture f;
    // In order: three inner arrays where two are expected, a date field the object lacks, a date
    // that can't be parsed, and an empty page array whose first element is asked for.
    const struct {
        QByteArray body;
        QList<omnet::FieldDef> fields;
        std::string message;
    } cases[] = {
        {"[[],[],[]]",
         {{"a", FieldType::Integer, 0}, {"b", FieldType::Integer, 0}},
         "Responce JSON array should have 2 Arrays in it"},
        {R"([{"id":1}])",
         {{"id", FieldType::Integer, 0}, {"Created", FieldType::DateTime, 0}},
         "Created not found in dsItems"},
        {R"([{"Created":"yesterday"}])",
         {{"id", FieldType::Integer, 0}, {"Created", FieldType::DateTime, 0}},
         "Date time conversion error. Value:yesterday"},
        {R"([[],[{"id":1}]])",
         {{"a", FieldType::Integer, 0}, {"b", FieldType::Integer, 0}},
         "List index out of bounds (0)"},
    };
    for (const auto &c : cases) {
        TRESTQuery query;
        auto ds = dataSet(c.fields);
        EXPECT_EQ(failureOf([&] { f.run(query, c.body, &ds); }), c.message) << c.body.constData();
    }
}

TEST(RestQuery, JsonAndDateHelpers)
{
    // A bare string is valid JSON by itself, while a member name without quotes is not.
    const struct {
        QString text;
        bool valid;
    } json[] = {{"", false}, {"[1,2", false}, {"{}", true}, {"[1,2]", true}, {"\"text\"", true}, {"{a:1}", false}};
    for (const auto &c : json)
        EXPECT_EQ(IsValidJSON(c.text), c.valid) << c.text.toStdString();

    // A missing time means midnight and missing seconds mean zero. A trailing Z leaves the clock
    // time as written.
    EXPECT_EQ(ISOStrToDateTime("2023-04-09").toString("yyyy-MM-dd HH:mm"), "2023-04-09 00:00");
    EXPECT_EQ(ISOStrToDateTime("2023-04-09 13:14").toString("HH:mm:ss"), "13:14:00");
    EXPECT_EQ(ISOStrToDateTime("2023-04-09T13:14:15Z").toString("HH:mm:ss"), "13:14:15");
    EXPECT_EQ(failureOf([] { ISOStrToDateTime("04/09/2023"); }), "Date time conversion error. Value:04/09/2023");
}
