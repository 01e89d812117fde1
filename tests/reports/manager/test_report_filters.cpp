// The filters of a report on the requests of a test database: values that
// stand for no filter, criteria changed or added per field and the rows the
// report then prints, the summary the "Params" labels show, the clearing of
// an earlier run's filters, grouping items, detail filters and date ranges.
#include "tests/support/report/omReportSamples.h"
#include "tests/support/request/omRequestFixture.h"

#include "reports/manager/ReportFilters.h"

#include "platform/report/data/omDataViewQuery.h"

using namespace omtest;
using omreport::CriteriaKind;
using omreport::CriteriaOperator;
using omreport::Criterion;

namespace {

// "Requests List" over three requests (Ann & <Bob>, Zoë, Carl), its title
// holding a "Params" label.
class ReportFiltersTest : public DatabaseTest {
public:
    // The base class sets up first, because seed is dereferenced right after it. The label joins
    // the definition only after setDefinition() has put the template in place, so it belongs to
    // the report that runs and its caption can show what the filters wrote.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        addSampleRequests(*seed);
        report.setConnection(seed.get());
        report.setDefinition(requestsListTemplate());
        omreport::ReportObject params =
            object(omreport::ObjectKind::Label, QStringLiteral("lblParams"), 0, 10000, 150000, 5000);
        params.caption = QStringLiteral("Params");
        report.definition().band(omreport::BandKind::Title)->objects.push_back(params);
    }

    // Gives the live list of the first data view, not a copy: tests push into it directly and
    // ReportFilters changes the same entries.
    std::vector<Criterion> &criteria() { return report.definition().dataViews.front().criteria; }
    // Returns the first criterion whose field is spelled exactly so, or null when there is none.
    // The pointer points into the vector, so it holds only until the next criterion is added or
    // removed.
    const Criterion *criterion(const char *field)
    {
        for (const Criterion &c : criteria())
            if (c.field == QLatin1String(field))
                return &c;
        return nullptr;
    }
    // The requesters of the rows the report prints.
    QStringList printed()
    {
        // Starting over before each run lets criteria changed since the last call take effect, so
        // a test can call printed() again after every filter.
        report.reset();
        report.run();
        omdata::Query &rows = report.mainRows()->query();
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next())
            out << rows.fieldByName(QStringLiteral("Requester")).asString();
        return out;
    }
    // Stays empty both when the label has no caption and when no object is called lblParams, so an
    // empty result proves a cleared label only because SetUp() added one.
    QString paramsCaption()
    {
        QString caption;
        report.definition().forEachObject([&caption](const omreport::ReportObject &o) {
            if (o.name == QLatin1String("lblParams"))
                caption = o.caption;
        });
        return caption;
    }

    // Declared before filters, which is built with a reference to it: members are constructed in
    // this order and destroyed in reverse.
    omreport::Report report;
    ReportFilters filters{report};
};

TEST_F(ReportFiltersTest, ScreensValuesAndChangesOrAddsCriteria)
{
    struct Refused {
        QString value;
        TppSearchOperatorType op;
    };
    // Seven values that must not filter. "x<All>y" shows that the marker counts inside other text
    // too, and "5" with soBetween lacks the second bound, which a range carries after a comma.
    for (const Refused &r :
         {Refused{"ALL", soEqual}, Refused{"all", soEqual}, Refused{"x<All>y", soEqual}, Refused{"", soEqual},
          Refused{"  ", soLike}, Refused{"%", soEqual}, Refused{"5", soBetween}})
        EXPECT_FALSE(filters.filter(QString(), QStringLiteral("Status"), r.op, r.value, QString()))
            << r.value.toStdString();
    // A refused value must leave no trace, neither a criterion nor an entry in the summary.
    EXPECT_TRUE(criteria().empty());
    EXPECT_TRUE(filters.params().isEmpty());

    // soBlank tests the field itself, so a missing value is accepted here.
    EXPECT_TRUE(filters.filter(QString(), QStringLiteral("Priority"), soBlank, QString(), QString()));
    EXPECT_EQ(criterion("Priority")->op, CriteriaOperator::Blank);

    EXPECT_TRUE(filters.filter(QString(), QStringLiteral("Status"), soEqual, QStringLiteral("Submitted"), QString()));
    // Naming the table, and spelling table and field in another case, still reaches the criterion
    // that the call before made without a table name.
    EXPECT_TRUE(filters.filter(QStringLiteral("requests"), QStringLiteral("STATUS"), soEqual,
                               QStringLiteral("Assigned"), QString()));
    EXPECT_EQ(criteria().size(), 2u) << "the same operator changes the criterion";
    EXPECT_EQ(criterion("Status")->value, QStringLiteral("Assigned"));
    EXPECT_TRUE(filters.filter(QString(), QStringLiteral("Status"), soLike, QStringLiteral("Ass"), QString()));
    EXPECT_EQ(criteria().size(), 3u) << "another operator adds a criterion";
    // The summary grows with each accepted call, even one that only changed a criterion: four
    // calls give four entries but three criteria. Each entry spells the field as it was passed,
    // hence both "Status" and "STATUS".
    EXPECT_EQ(filters.params(), QStringLiteral("Priority: , Status: Submitted, STATUS: Assigned, Status: Ass"));
}

TEST_F(ReportFiltersTest, TheReportPrintsTheRowsTheFiltersLeave)
{
    EXPECT_EQ(printed().size(), 3);
    filters.filter(QString(), QStringLiteral("Requester"), soEqual, QStringLiteral("Carl"), QString());
    EXPECT_EQ(printed(), QStringList{"Carl"});
    // Had the first value stayed beside this one, no requester could equal both and nothing would
    // print.
    filters.filter(QString(), QStringLiteral("Requester"), soEqual, QStringLiteral("Ann & <Bob>"), QString());
    EXPECT_EQ(printed(), QStringList{"Ann & <Bob>"}) << "the second value replaces the first";
    filters.filter(QString(), QStringLiteral("NotesText"), soLike, QStringLiteral("%Door%"), QString());
    EXPECT_TRUE(printed().isEmpty()) << "filters of two fields both apply";

    // Clearing takes back both effects of a filter: the criteria, so all three rows print again,
    // and the caption of the label.
    EXPECT_TRUE(filters.clear());
    EXPECT_EQ(printed().size(), 3);
    EXPECT_EQ(paramsCaption(), QString());
}

TEST_F(ReportFiltersTest, SummaryNamesDatesAndSkipsWhatItHolds)
{
    // Pushed straight into the data view, this criterion stands for one that belongs to the
    // report. A filter on the same field then returns false and neither changes it nor adds a
    // second.
    Criterion plain;
    plain.field = QStringLiteral("Site");
    plain.value = QStringLiteral("North");
    criteria().push_back(plain);
    EXPECT_FALSE(filters.filter(QString(), QStringLiteral("Site"), soEqual, QStringLiteral("South"), QString()));
    EXPECT_EQ(criteria().size(), 1u);
    EXPECT_EQ(criterion("Site")->value, QStringLiteral("North")) << "a plain criterion keeps its value";

    const QString range = QStringLiteral("03/01/2024,03/31/2024");
    filters.filter(QString(), QStringLiteral("Dated"), soBetween, range, QString());
    // The same range a second time adds nothing to the summary, which names the field "Date" and
    // writes the comma between the bounds as a hyphen.
    filters.filter(QString(), QStringLiteral("Dated"), soBetween, range, QString());
    EXPECT_EQ(filters.params(), QStringLiteral("Date: 03/01/2024-03/31/2024"));
    // The last argument is the text for the summary: "Top" appears in place of "High", and
    // "noshow" keeps the Service filter out. The soNotEqual filter on UnitName is not named
    // either.
    filters.filter(QString(), QStringLiteral("Priority"), soEqual, QStringLiteral("High"), QStringLiteral("Top"));
    filters.filter(QString(), QStringLiteral("UnitName"), soNotEqual, QStringLiteral("Fan"), QString());
    filters.filter(QString(), QStringLiteral("Service"), soEqual, QStringLiteral("HVAC"), QStringLiteral("noshow"));
    EXPECT_EQ(filters.params(), QStringLiteral("Date: 03/01/2024-03/31/2024,Priority: Top"));
}

TEST_F(ReportFiltersTest, ClearKeepsPlainCriteriaAndNotItems)
{
    Criterion plain;
    plain.field = QStringLiteral("Site");
    criteria().push_back(plain);
    filters.filter(QString(), QStringLiteral("Status"), soEqual, QStringLiteral("Submitted"), QString());
    // The type is read without regard to case. Four of the five are known and "sideways" adds
    // nothing, so with Site and Status the list holds 1 + 1 + 4 = 6 entries.
    for (const char *type : {"begin", "OR", "Not", "END", "sideways"})
        filters.addGroupingItem(QStringLiteral("Requests"), QLatin1String(type));
    filters.setLabelCaption(QStringLiteral("Params"), QStringLiteral("Status: Submitted"));
    ASSERT_EQ(criteria().size(), 6u);
    EXPECT_TRUE(filters.clear());
    // Of the six, Status and the begin, OR and END items go. Site stays because filter() did not
    // make it, and the Not item stays although addGroupingItem() added it.
    ASSERT_EQ(criteria().size(), 2u);
    EXPECT_EQ(criteria()[0].field, QStringLiteral("Site"));
    EXPECT_EQ(criteria()[1].kind, CriteriaKind::Not);
    EXPECT_TRUE(filters.params().isEmpty());

    filters.filter(QString(), QStringLiteral("Status"), soEqual, QStringLiteral("Submitted"), QString());
    filters.addGroupingItem(QStringLiteral("Requests"), QStringLiteral("OR"));
    // clearAll() is narrower than clear() with grouping items: from Site, Not, Status and Or it
    // removes Status alone, so the Or item survives.
    EXPECT_TRUE(filters.clearAll());
    ASSERT_EQ(criteria().size(), 3u) << "only the auto-search criteria go";
    EXPECT_EQ(criteria()[2].kind, CriteriaKind::Or);

    // Returns true even when no table matches, so the result does not tell whether something was
    // removed. With the exact description the criteria all go, the report's own Site included.
    EXPECT_TRUE(filters.clearTable(QStringLiteral("requests")));
    EXPECT_EQ(criteria().size(), 3u) << "the description must match exactly";
    EXPECT_TRUE(filters.clearTable(QStringLiteral("Requests")));
    EXPECT_TRUE(criteria().empty());
}

TEST_F(ReportFiltersTest, DetailFiltersTakeTheirOperatorAsTextAndAreFoundAgain)
{
    struct Case {
        const char *condition;
        bool added;
        CriteriaOperator op;
    };
    // The operator's name works with or without its "so" prefix, and an unknown name adds no
    // criterion.
    for (const Case &c : {Case{"soSideways", false, {}}, Case{"NotEqual", true, CriteriaOperator::NotEqual},
                          Case{"soLike", true, CriteriaOperator::Like}}) {
        criteria().clear();
        filters.addDetail(QStringLiteral("Requests"), QStringLiteral("Requester"), QLatin1String(c.condition),
                          QStringLiteral("Carl"));
        ASSERT_EQ(criteria().size(), c.added ? 1u : 0u) << c.condition;
        if (c.added) {
            EXPECT_EQ(criteria()[0].op, c.op) << c.condition;
            // This mark is what clearAll() goes by, so detail filters are cleared like the others.
            EXPECT_TRUE(criteria()[0].autoSearch);
        }
    }
    // Looks for the criterion the last case left behind. exists() ignores case in table and field,
    // while verify() takes the field alone and exactly as spelled.
    EXPECT_TRUE(filters.exists(QStringLiteral("REQUESTS"), QStringLiteral("requester")));
    EXPECT_FALSE(filters.exists(QStringLiteral("Units"), QStringLiteral("Requester")));
    EXPECT_TRUE(filters.verify(QStringLiteral("Requester")));
    EXPECT_FALSE(filters.verify(QStringLiteral("requester"))) << "the field compares with case";

    // With a main pipeline that names no data view, both calls return false although the criterion
    // is still in the list.
    report.definition().mainPipeline = QStringLiteral("Elsewhere");
    EXPECT_FALSE(filters.exists(QStringLiteral("Requests"), QStringLiteral("Requester"))) << "no main query";
    EXPECT_FALSE(filters.filter(QString(), QStringLiteral("Status"), soEqual, QStringLiteral("Submitted"), QString()));
}

TEST_F(ReportFiltersTest, SetLabelCaptionRelabelsEveryObjectThatHasACaption)
{
    using omreport::ObjectKind;
    struct Case {
        ObjectKind kind;
        bool relabelled;
    };
    const Case cases[] = {{ObjectKind::Label, true},     {ObjectKind::Memo, true},   {ObjectKind::RichText, true},
                          {ObjectKind::DataText, false}, {ObjectKind::Image, false}, {ObjectKind::Calc, false}};
    std::vector<omreport::ReportObject> &objects = report.definition().bands.front().objects;
    // The band may already hold objects, so the added ones are found by their offset from here. An
    // index stays right when push_back moves the vector's storage, which a pointer would not.
    const size_t first = objects.size();
    for (const Case &c : cases) {
        omreport::ReportObject o;
        o.kind = c.kind;
        // The kind's number is appended, so no object is called exactly "Params" and the caption
        // has to reach names that merely contain it.
        o.name = QStringLiteral("Params%1").arg(int(c.kind));
        objects.push_back(o);
    }
    filters.setLabelCaption(QStringLiteral("Params"), QStringLiteral("Status: Replies"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(objects[first + i].caption == QLatin1String("Status: Replies"), cases[i].relabelled)
            << objects[first + i].name.toStdString();
    // The caption set this way also becomes the summary that params() returns.
    EXPECT_EQ(filters.params(), QStringLiteral("Status: Replies"));
}

TEST(ConvertToDateTime, SpansWholeDaysOrLeavesTheTextAlone)
{
    struct Case {
        const char *in;
        const char *out;
    };
    // The first bound moves to midnight and the second to the last second of its day. One-digit
    // months and a space after the comma are accepted. Text that is not two dates comes back
    // unchanged, as "soon,later" and the single date show.
    for (const Case &c : {Case{"03/01/2024,03/31/2024", "03/01/2024 12:00:00 AM,03/31/2024 11:59:59 PM"},
                          Case{"3/1/2024, 3/2/2024", "03/01/2024 12:00:00 AM,03/02/2024 11:59:59 PM"},
                          Case{"soon,later", "soon,later"}, Case{"03/01/2024", "03/01/2024"}, Case{"", ""}})
        EXPECT_EQ(ReportFilters::convertToDateTime(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

}  // namespace
