// Site lists: the SQL condition, the display text, the overlap test, and the
// lookups they limit.
#include "tests/support/request/omRequestFixture.h"

#include "request/data/LookupSiteFilters.h"
#include "request/data/SiteList.h"

#include "common/forms/AppInfo.h"

#include "platform/data/omQuery.h"

namespace omtest {
namespace {

// Follows a list of site names, separated by a tilde, from its parsing to the rows a requester
// gets to see. The first tests call the plain functions for the filter, the display text, the
// overlap and the code type with tables of cases. LookupFilterTest then fills the lookup tables
// with rows limited to different sites and reads them through the data module. Its tests identify
// an employee before they open a lookup, since the sites of that employee decide the rows.
TEST(SiteLists, RoutinesOverOneTableOfLists)
{
    struct Case {
        QString list;
        QStringList filterValues;  // bound in order; empty: no condition
        QString display;
    };
    // A filter also binds <All>, so rows open to every site pass along with the named ones:
    // North~South Yard gives three values, North, South Yard and <All>. A separator at the end
    // adds no further name, and the quote in O'Hare needs no doubling because it is a bound value.
    const QList<Case> cases{
        {"", {}, ""},
        {"<All>", {}, "<All>"},
        {"North", {"North", "<All>"}, "North"},
        {"North~", {"North", "<All>"}, "North"},
        {"North~South Yard", {"North", "South Yard", "<All>"}, "North,South Yard"},
        {"O'Hare~", {"O'Hare", "<All>"}, "O'Hare"},
        {"~", {"", "<All>"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        const SiteFilter filter = BuildSiteFilter(c.list, QLatin1Char('~'));
        EXPECT_EQ(filter.values, c.filterValues);
        if (!c.filterValues.isEmpty()) {
            QStringList terms;
            for (int i = 0; i < c.filterValues.size(); ++i)
                terms << QStringLiteral(" Site=:") + SiteFilterParam(i);
            // The comparison is exact, blanks included: each term starts with a blank and the join
            // adds its own, so two values give two blanks after OR.
            EXPECT_EQ(filter.condition, terms.join(QStringLiteral(" OR ")) + QLatin1Char(' '));
            EXPECT_FALSE(filter.condition.contains(QLatin1Char('\''))) << "names are bound, never SQL text";
        }
        EXPECT_EQ(SiteListDisplayText(c.list), c.display);
    }

    struct Overlap {
        const char *a, *b;
        bool overlap;
    };
    // Names are compared whole and by case: South Yard does not meet South, nor North north. One
    // shared name is enough, as C in A~B~C and x~C.
    const Overlap overlaps[] = {
        {"", "North", true},       {"North", "", true},    {"<All>", "South", true},  {"South", "<All>", true},
        {"North~", "North", true}, {"A~B~C", "x~C", true}, {"North", "north", false}, {"South Yard", "South", false},
        {"North", "South", false}, {"~", "North", false},  {"~", "~", false},         {"~", "<All>", true},
    };
    for (const Overlap &o : overlaps)
        EXPECT_EQ(SitesOverlap(QLatin1String(o.a), QLatin1String(o.b)), o.overlap) << o.a << " / " << o.b;
}

TEST(SiteLists, CodeTypeRule)
{
    int asked = 0;
    // Builds the callback that supplies the right level. Counting its calls shows whether the rule
    // asked for the level at all; with the manage option off it must decide without asking.
    const auto level = [&asked](const char *l) {
        return [&asked, l] {
            ++asked;
            return QString::fromLatin1(l);
        };
    };
    EXPECT_TRUE(CodeTypeAccepted("Priority - Requests", "Priority - Requests", false, level("N")));
    EXPECT_FALSE(CodeTypeAccepted("ZSystem", "Priority - Requests", false, level("F")));
    EXPECT_EQ(asked, 0);
    // With the option on, ZSystem codes are accepted for level F or W but not for R. The level
    // does not open every type: the reference type is still refused with F.
    EXPECT_TRUE(CodeTypeAccepted("ZSystem", "Priority - Requests", true, level("F")));
    EXPECT_TRUE(CodeTypeAccepted("ZSystem", "Priority - Requests", true, level("W")));
    EXPECT_FALSE(CodeTypeAccepted("ZSystem", "Priority - Requests", true, level("R")));
    EXPECT_FALSE(CodeTypeAccepted("Reference - Work Orders", "Priority - Requests", true, level("F")));
}

class LookupFilterTest : public DataModuleTest {
public:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        exec(QStringLiteral(
            "insert into Employees (RecordNumber, Login, RequesterName, Requester, RequesterSite, RequesterComputer, "
            "FullAdministrator) values "
            "(1, 'ann', 'Ann', 'Y', 'North~East~', '<All>', 'N'), (2, 'bob', 'Bob', 'Y', 'South', '<All>', 'N'), "
            "(3, 'cy', 'Cy', 'Y', '<All>', '<All>', 'N'), (4, 'di', 'Di', 'Y', null, '<All>', 'N')"));
        exec(QStringLiteral("insert into EmployeeAuthorizations (EmployeeRecord, Category, Item, Setting) values "
                            "(1, 'Administration', 'Codes', 'W')"));
        exec(QStringLiteral(
            "insert into CostCenters (Code, SiteLimitCostCenter) values "
            "('C-N', 'North'), ('C-S', 'South'), ('C-ALL', '<All>'), ('C-NONE', null), ('C-n', 'north')"));
        exec(QStringLiteral("insert into Services (Service, RequestsAvailable, SiteLimitService) values "
                            "('S-E', 'Y', 'West~East'), ('S-S', 'Y', 'South~')"));
        exec(QStringLiteral("insert into Codes (CodeType, Code, SiteLimitCodes) values "
                            "('Reference - Work Orders', 'R-N', 'North'), ('Reference - Work Orders', 'R-S', 'South'), "
                            "('Priority - Requests', 'P-ALL', ''), ('ZSystem', 'Z', '<All>')"));
    }

    void identify(double employee)
    {
        // The number is set and sqlUsers reopened before LocateIdentifiedUser looks for the
        // employee. A failed ASSERT_TRUE leaves just this helper; the calling test goes on.
        AppInfo.Employee = employee;
        dm->sqlUsers->close();
        dm->sqlUsers->open();
        ASSERT_TRUE(dm->LocateIdentifiedUser());
    }

    QStringList rows(omdata::Query &q, const char *column)
    {
        // Reopening runs the lookup for the employee identified last; shown() alone could still
        // list the rows of an earlier one.
        q.close();
        q.open();
        return shown(q, column);
    }

    // The rows as the lookup holds them now, without reopening it.
    QStringList shown(omdata::Query &q, const char *column)
    {
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.fieldByName(QLatin1String(column)).asString();
        values.sort();
        return values;
    }
};

TEST_F(LookupFilterTest, LookupsShowTheRowsOfTheRequestersSites)
{
    identify(1);
    // Employee 1 has North~East~. C-N matches by name, C-ALL and the null limit of C-NONE are open
    // to this employee, while C-S and the small-letter north of C-n drop out. S-E gets in through
    // its second site, East.
    EXPECT_EQ(rows(*dm->sqlCostCenters, "Code"), QStringList({"C-ALL", "C-N", "C-NONE"}));
    EXPECT_EQ(rows(*dm->sqlServices, "Service"), QStringList({"S-E"}));
    EXPECT_EQ(rows(*dm->sqlRequesters, "RequesterName"), QStringList({"Ann", "Cy", "Di"}));
    EXPECT_EQ(rows(*dm->sqlCodes, "Code"), QStringList({"R-N"}));

    identify(3);  // "<All>" sees every row
    EXPECT_EQ(rows(*dm->sqlCostCenters, "Code").size(), 5);
    EXPECT_EQ(rows(*dm->sqlRequesters, "RequesterName").size(), 4);
}

TEST_F(LookupFilterTest, CodeTypeSwitchingReopensTheCodesOnlyOnAChange)
{
    identify(1);  // sites North and East, code management "W"
    omdata::Query &codes = *dm->sqlCodes;
    codes.open();
    EXPECT_EQ(shown(codes, "Code"), QStringList({"R-N"}));

    dm->SetCodesIncludeManageOption(QStringLiteral("Priority - Requests"), false);
    EXPECT_EQ(shown(codes, "Code"), QStringList({"P-ALL"}));

    // The same choice again does not reopen: a code added meanwhile stays unseen.
    exec(QStringLiteral(
        "insert into Codes (CodeType, Code, SiteLimitCodes) values ('Priority - Requests', 'P-E', 'East')"));
    dm->SetCodesIncludeManageOption(QStringLiteral("Priority - Requests"), false);
    EXPECT_EQ(shown(codes, "Code"), QStringList({"P-ALL"}));

    // A change of the flag alone reopens the codes too: the query now finds P-E, visible through
    // East, and adds Z because of the W right.
    dm->SetCodesIncludeManageOption(QStringLiteral("Priority - Requests"), true);
    EXPECT_EQ(shown(codes, "Code"), QStringList({"P-ALL", "P-E", "Z"}));
    dm->SetCodesIncludeManageOption(QStringLiteral("Reference - Work Orders"), false);
    EXPECT_EQ(shown(codes, "Code"), QStringList({"R-N"}));

    // The next switch differs from the last choice in its flag, so it reopens the codes and they
    // follow the sites of employee 2. Z stays out although its limit is <All>, as this employee
    // has no right to Codes.
    identify(2);  // South, no right to manage codes
    dm->SetCodesIncludeManageOption(QStringLiteral("Reference - Work Orders"), true);
    EXPECT_EQ(shown(codes, "Code"), QStringList({"R-S"}));
}

TEST_F(LookupFilterTest, NormalPriorityCountsOnlyWhenTheRequestersPriorityBoxOffersIt)
{
    const struct {
        const char *type, *site;
        bool normal;
    } cases[] = {
        {"Priority - Requests", "East~", true},
        {"Priority - Requests", "", true},
        {"Priority - Requests", "South", false},
        {"Reference - Work Orders", "North", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.site);
        // Each pass starts without the Normal row of the one before, which could otherwise make a
        // later case true.
        exec(QStringLiteral("delete from Codes where Code='Normal'"));
        exec(QStringLiteral("insert into Codes (CodeType, Code, SiteLimitCodes) values (:p0, 'Normal', :p1)"),
             {QString::fromLatin1(c.type), QString::fromLatin1(c.site)});
        identify(1);
        // Normal counts when it is a priority code the requester can see: East~ overlaps
        // North~East~, South does not. The checks that follow make sure the shared codes lookup is
        // back on the reference type.
        dm->ProcessCodes();
        EXPECT_EQ(dm->DefaultReqPriorityToNormal(), c.normal);
        EXPECT_EQ(dm->CodeType(), QStringLiteral("Reference - Work Orders"));
        const bool reference = QLatin1String(c.type) == QLatin1String("Reference - Work Orders");
        EXPECT_EQ(shown(*dm->sqlCodes, "Code"), reference ? QStringList({"Normal", "R-N"}) : QStringList({"R-N"}))
            << "afterwards the lookup shows the reference codes again";
    }
}

TEST_F(LookupFilterTest, SiteColumnsShowCommas)
{
    // Employee 3 sees every site; employee 1 could not locate S-S, which is limited to South.
    identify(3);
    omdata::Query &requesters = *dm->sqlRequesters;
    requesters.open();
    ASSERT_TRUE(requesters.locate(QStringLiteral("RequesterName"), QStringLiteral("Ann")));
    // The stored text is North~East~; the display text turns the inner separator into a comma and
    // drops the last one.
    EXPECT_EQ(requesters.fieldByName(QStringLiteral("RequesterSite")).displayText(), QStringLiteral("North,East"));
    omdata::Query &services = *dm->sqlServices;
    services.open();
    ASSERT_TRUE(services.locate(QStringLiteral("Service"), QStringLiteral("S-S")));
    EXPECT_EQ(services.fieldByName(QStringLiteral("SiteLimitService")).displayText(), QStringLiteral("South"));
}

}  // namespace
}  // namespace omtest
