// The report designer's data dictionary: tables, fields with their data
// type, joins, and the catalogue views it reads on the embedded database.
#include "tests/reports/manager/ReportsFixture.h"
#include "tests/support/omNamedRows.h"

#include "reports/manager/ReportDataDictionary.h"

using namespace omtest;

namespace {

struct TypeCase {
    const char *name;
    const char *sqlType;
    const char *dataType;
};

class DictionaryDataTypeTest : public ::testing::TestWithParam<TypeCase> {};

// The mapping is a static function of the type name alone, so the test needs no database. The
// comparison is exact: VARCHAR in capitals, an empty name and names without a mapping, such as
// bigint, give dtNotKnown, while both spellings sqlvariant and sql_variant give dtVariant.
TEST_P(DictionaryDataTypeTest, MapsTheExactTypeName)
{
    EXPECT_EQ(ReportDataDictionary::sqlFieldsCalcFields(QLatin1String(GetParam().sqlType)),
              QLatin1String(GetParam().dataType));
}

INSTANTIATE_TEST_SUITE_P(
    Types, DictionaryDataTypeTest,
    ::testing::Values(TypeCase{"varchar", "varchar", "dtString"}, TypeCase{"nvarchar", "nvarchar", "dtString"},
                      TypeCase{"char", "char", "dtString"}, TypeCase{"nchar", "nchar", "dtString"},
                      TypeCase{"binary", "binary", "dtString"}, TypeCase{"varbinary", "varbinary", "dtString"},
                      TypeCase{"numeric", "numeric", "dtDouble"}, TypeCase{"float", "float", "dtDouble"},
                      TypeCase{"decimal", "decimal", "dtDouble"}, TypeCase{"real", "real", "dtDouble"},
                      TypeCase{"datetime", "datetime", "dtDatetime"}, TypeCase{"timestamp", "timestamp", "dtDatetime"},
                      TypeCase{"smalldatetime", "smalldatetime", "dtDatetime"},
                      TypeCase{"integer", "integer", "dtInteger"}, TypeCase{"smallint", "smallint", "dtInteger"},
                      TypeCase{"int", "int", "dtInteger"}, TypeCase{"tinyint", "tinyint", "dtInteger"},
                      TypeCase{"money", "money", "dtCurrency"}, TypeCase{"smallmoney", "smallmoney", "dtCurrency"},
                      TypeCase{"ntext", "ntext", "dtMemo"}, TypeCase{"text", "text", "dtMemo"},
                      TypeCase{"image", "image", "dtGraphic"}, TypeCase{"sqlvariant", "sqlvariant", "dtVariant"},
                      TypeCase{"sql variant", "sql_variant", "dtVariant"}, TypeCase{"bit", "bit", "dtNotKnown"},
                      TypeCase{"bigint", "bigint", "dtNotKnown"}, TypeCase{"sysname", "sysname", "dtNotKnown"},
                      TypeCase{"upper case", "VARCHAR", "dtNotKnown"}, TypeCase{"empty", "", "dtNotKnown"}),
    RowName());

// Runs the dictionary on the same fixture database as the report manager tests, but without a
// report manager: createBuilder is not called here and rb stays empty.
class DataDictionaryTest : public ReportsTest {
public:
    void SetUp() override
    {
        ReportsTest::SetUp();
        dictionary = std::make_unique<ReportDataDictionary>(seed.get());
    }
    void TearDown() override
    {
        // The dictionary was given a plain pointer to seed, which belongs to the base fixture, so
        // it goes before that fixture is taken down.
        dictionary.reset();
        ReportsTest::TearDown();
    }

    // Joins both types of a field into one string, for example varchar/dtString, so a single
    // comparison with a list checks names, types, order and duplicates.
    std::vector<std::pair<QString, QString>> typedFields(const QString &table)
    {
        std::vector<std::pair<QString, QString>> out;
        for (const omreport::DictionaryField &f : dictionary->fields(table))
            out.emplace_back(f.fieldName, f.sqlDataType + QLatin1Char('/') + f.dataType);
        return out;
    }

    std::unique_ptr<ReportDataDictionary> dictionary;
};

using Typed = std::vector<std::pair<QString, QString>>;

}  // namespace

TEST_F(DataDictionaryTest, ListsTheTablesAndViewsOfTheDatabaseButNotTheCatalogue)
{
    // The view is created after the dictionary, so tables() cannot rely on what the database held
    // at construction.
    exec(QStringLiteral("create view OpenRequests as select RecordNumber, Status from Requests"));
    QStringList names;
    for (const omreport::DictionaryTable &t : dictionary->tables()) {
        names << t.tableName;
        EXPECT_EQ(t.tableAlias, t.tableName);
    }
    for (const char *table : {"Reports", "ReportJoins", "Requests", "OpenRequests", "Defaults"})
        EXPECT_TRUE(names.contains(QLatin1String(table))) << table;
    // The names beginning with sys belong to the server-style catalogue, and sqlite_sequence is
    // the table in which SQLite keeps its autoincrement counters. They must not be offered as
    // report data.
    for (const char *hidden : {"sysobjects", "syscolumns", "systypes", "sysfiles", "sqlite_sequence"})
        EXPECT_FALSE(names.contains(QLatin1String(hidden))) << hidden;
    // Compares the list with a sorted copy of itself, so the test holds whatever other tables the
    // database has. SQLite treats names that differ only in ASCII letter case as the same, so the
    // sort meets no ties among them.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);

    // Asked for in lower case although created as OpenRequests: the table name is matched without
    // regard to case.
    EXPECT_EQ(typedFields(QStringLiteral("openrequests")),
              (Typed{{"RecordNumber", "int/dtInteger"}, {"Status", "varchar/dtString"}}))
        << "a view's fields take the types of the columns they show";
}

TEST_F(DataDictionaryTest, FieldsOfATableComeOnceEachInNameOrderWithTheirTypes)
{
    // Name order ignores case as well: fdDef stands between EmailList and HasEmails, where an
    // ordering by character code would put it last.
    EXPECT_EQ(typedFields(QStringLiteral("Reports")), (Typed{{"Converted", "varchar/dtString"},
                                                             {"EmailList", "text/dtMemo"},
                                                             {"fdDef", "text/dtMemo"},
                                                             {"HasEmails", "varchar/dtString"},
                                                             {"NewDef", "text/dtMemo"},
                                                             {"RecordNumber", "int/dtInteger"},
                                                             {"ReportGroup", "varchar/dtString"},
                                                             {"ReportName", "varchar/dtString"}}));
    const std::vector<omreport::DictionaryField> fields = dictionary->fields(QStringLiteral("Reports"));
    ASSERT_FALSE(fields.empty());
    const omreport::DictionaryField &f = fields.front();
    EXPECT_EQ(f.tableName, QStringLiteral("Reports"));
    EXPECT_EQ(f.fieldAlias, f.fieldName);
    EXPECT_TRUE(f.selectable && f.searchable && f.sortable);
    EXPECT_FALSE(f.autoSearch || f.mandatory);
    // An unknown table is no error, just a table without fields.
    EXPECT_TRUE(dictionary->fields(QStringLiteral("NoSuchTable")).empty());
}

// The embedded database's catalogue answers as the server's does: each
// column typed with the server's type name, and types that share an xtype
// told apart by xusertype.
TEST_F(DataDictionaryTest, CatalogueViewsTypeEveryColumnAsTheServerWould)
{
    // SQLite keeps the declared type as free text, so the catalogue has to turn it into a server
    // type name. Known names stay and lose their length, nvarchar(40) giving nvarchar. Others are
    // mapped to a near one: integer and mediumint to int, double precision to float, clob to
    // varchar, blob and a column without a type to varbinary.
    exec(QStringLiteral("create table Typed (Id integer primary key, Wide nvarchar(40), Label sysname, "
                        "Stamp timestamp, Flag bit, Amount money, Picture image, Raw blob, Ratio double precision, "
                        "Counter mediumint, Untyped, Notes clob)"));
    // The types bit and sysname keep their own names, but the data type mapping does not cover
    // them, which is why they end in dtNotKnown.
    EXPECT_EQ(typedFields(QStringLiteral("Typed")), (Typed{{"Amount", "money/dtCurrency"},
                                                           {"Counter", "int/dtInteger"},
                                                           {"Flag", "bit/dtNotKnown"},
                                                           {"Id", "int/dtInteger"},
                                                           {"Label", "sysname/dtNotKnown"},
                                                           {"Notes", "varchar/dtString"},
                                                           {"Picture", "image/dtGraphic"},
                                                           {"Ratio", "float/dtDouble"},
                                                           {"Raw", "varbinary/dtString"},
                                                           {"Stamp", "timestamp/dtDatetime"},
                                                           {"Untyped", "varbinary/dtString"},
                                                           {"Wide", "nvarchar/dtString"}}));

    // Joined on xtype, as the server's own catalogue would be, the nvarchar
    // column also matches sysname: the dictionary joins on xusertype.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sysobjects, syscolumns, systypes "
                                    "where sysobjects.id = syscolumns.id and syscolumns.xtype=systypes.xtype "
                                    "and sysobjects.name='Typed' and syscolumns.name='Wide'"))
                  .toInt(),
              2);
}

TEST_F(DataDictionaryTest, JoinsComeFromTheJoinTableInTableOrder)
{
    // Stored in the reverse of the expected order, WoDetail before Requests, so the result shows
    // sorting by TableName1 and not the order of insertion.
    exec(QStringLiteral(
        "insert into ReportJoins (TableName1, FieldNames1, TableName2, FieldNames2, JoinType, Operators) "
        "values ('WoDetail', 'WorkOrder', 'Requests', 'WorkOrder', 'dajtLeftOuter', '=')"));
    exec(QStringLiteral(
        "insert into ReportJoins (TableName1, FieldNames1, TableName2, FieldNames2, JoinType, Operators) "
        "values ('Requests', 'Unit', 'Units', 'RecordNumber', 'dajtInner', '=')"));
    const std::vector<omreport::DictionaryJoin> joins = dictionary->joins();
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(joins[0].tableName1, QStringLiteral("Requests"));
    EXPECT_EQ(joins[0].fieldNames1, QStringLiteral("Unit"));
    EXPECT_EQ(joins[0].tableName2, QStringLiteral("Units"));
    EXPECT_EQ(joins[0].fieldNames2, QStringLiteral("RecordNumber"));
    EXPECT_EQ(joins[0].joinType, QStringLiteral("dajtInner"));
    EXPECT_EQ(joins[0].operators, QStringLiteral("="));
    EXPECT_EQ(joins[1].tableName1, QStringLiteral("WoDetail"));
}

TEST_F(DataDictionaryTest, AnUnreadableCatalogueGivesAnEmptyDictionaryAndReopenSaysWhy)
{
    // Points the join query at a table that does not exist. joins() answers with an empty list
    // instead of throwing, and tables() is not affected.
    dictionary->sqlJoins->setSql(QStringLiteral("select * from dbo.NoSuchJoins"));
    EXPECT_TRUE(dictionary->joins().empty());
    EXPECT_FALSE(dictionary->tables().empty());
    // reopen() is the call that lets the database error out, so a caller who needs the reason has
    // to use it.
    EXPECT_THROW(dictionary->reopen(), omdata::DatabaseError);
}
