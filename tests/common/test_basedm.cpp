/*
 * Checks how CreateDataModule brings a data module to life: when the after-create handler runs,
 * whether the base connection opens and how a missing configuration ends the program. Counting
 * modules record the handler calls and destructions, while GlobalRecord and the program variant,
 * both set before the module is created, steer what happens. The last tests cover the server
 * version labels and the date format on their own.
 */
#include "tests/common/omCommonTestSupport.h"

#include "common/omBaseDM.h"
#include "common/omCore.h"

#include "platform/ui/omProgramEnd.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class CountingModule : public TdmOmBase {
public:
    using TdmOmBase::TdmOmBase;
    ~CountingModule() override { ++destroyed; }
    void DataModuleAfterCreate(QObject *sender) override
    {
        // The base handler goes first, so an exception thrown in it would leave this call
        // uncounted.
        TdmOmBase::DataModuleAfterCreate(sender);
        ++afterCreate;
        lastSender = sender;
    }
    int afterCreate = 0;
    QObject *lastSender = nullptr;
    // Static, so it can still be read once a module is gone. It is not set back between tests, so
    // compare it with an earlier value.
    static inline int destroyed = 0;
};

// A module that binds its own OnCreate handler, as the request data module does.
class OwnOnCreateModule : public CountingModule {
public:
    explicit OwnOnCreateModule(QObject *owner = nullptr) : CountingModule(owner)
    {
        // Bound in the constructor, so the handler is already in place when CreateDataModule has
        // the finished object and fires the event.
        OnCreate = [this](QObject *) { ++ownCreate; };
    }
    int ownCreate = 0;
};

}  // namespace

class BaseDM : public omtest::CommonTest {
protected:
    void useSqliteDatabase()
    {
        GlobalRecord.DBDriver = "SQLite3";
        GlobalRecord.DBDriverName = "ODBC";
        GlobalRecord.DBName = writeFile("base.db", QByteArray());
        // Must come after the fields are set, as it builds GlobalRecord.DBConnStr from them.
        BuildConnectionString();
    }
};

TEST_F(BaseDM, AfterCreateFiresOnceBeforeTheCreatorGoesOn)
{
    SetProgramVariant(omProgramVariant::ConfigUtility);
    // A usable database is set up so that the closed connection below is due to the variant and
    // not to missing settings.
    useSqliteDatabase();
    bool earlierEventHandled = false;
    QObject other;
    // Queued before the module exists. The flag is read before the test itself processes events,
    // so it can only be set if CreateDataModule did so.
    QTimer::singleShot(0, &other, [&] { earlierEventHandled = true; });

    std::unique_ptr<CountingModule> module(CreateDataModule<CountingModule>());
    EXPECT_EQ(module->afterCreate, 1);
    EXPECT_EQ(module->lastSender, module.get());
    EXPECT_TRUE(earlierEventHandled);               // waiting events run there too
    EXPECT_FALSE(module->FDConnMain->connected());  // the utility never connects
    EXPECT_EQ(module->objectName(), "dmOmBase");
    EXPECT_EQ(module->FDConnMain->objectName(), "FDConnMain");
    // A handler call still waiting in the queue would run here and raise the count to 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(module->afterCreate, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(BaseDM, OwnOnCreateHandlerLeavesNoAfterCreate)
{
    SetProgramVariant(omProgramVariant::ConfigUtility);
    std::unique_ptr<OwnOnCreateModule> module(CreateDataModule<OwnOnCreateModule>());
    EXPECT_EQ(module->ownCreate, 1);
    // The module's own handler takes the place of the after-create call; the two do not both run.
    EXPECT_EQ(module->afterCreate, 0);
}

TEST_F(BaseDM, RequestClientEndsWithoutAConnectionString)
{
    // Blanks and a tab count as no connection string.
    GlobalRecord.DBConnStr = " \t";
    const int destroyedBefore = CountingModule::destroyed;
    omtest::expectProgramEnd([&] { CreateDataModule<CountingModule>(); }, 0);
    // The end of the program travels as an exception, and the module must be destroyed on the way
    // out because the caller never receives a pointer to it.
    EXPECT_EQ(CountingModule::destroyed, destroyedBefore + 1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Database Configuration Error");
    EXPECT_EQ(messages.shown[0].text, "No database configuration detected. Please contact your system administrator.");
}

TEST_F(BaseDM, RequestClientOpensItsBaseConnection)
{
    useSqliteDatabase();
    std::unique_ptr<CountingModule> module(CreateDataModule<CountingModule>());
    EXPECT_TRUE(module->FDConnMain->connected());
    EXPECT_EQ(module->FDConnMain->connectionString(), GlobalRecord.DBConnStr);
    EXPECT_EQ(module->afterCreate, 1);

    // Not a SQL Server: the facts stay as they were, nothing is thrown.
    module->DoSQLServerVersionInfo();
    EXPECT_TRUE(module->MajorVersion().isEmpty());
    EXPECT_TRUE(module->CompatibilityLevel().isEmpty());
}

TEST_F(BaseDM, FailedBaseConnectionShowsNothing)
{
    // A string that is present but cannot be opened is treated differently from a missing one: the
    // module is kept, its handler still runs, and there is no message and no program end.
    GlobalRecord.DBDriver = "No Such Driver";
    GlobalRecord.DBDriverName = "ODBC";
    BuildConnectionString();
    std::unique_ptr<CountingModule> module(CreateDataModule<CountingModule>());
    EXPECT_FALSE(module->FDConnMain->connected());
    EXPECT_EQ(module->afterCreate, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    module->DoSQLServerVersionInfo();  // not open: no throw
}

TEST(SqlServerVersion, Labels)
{
    // The major number picks the label, except that 10 also needs the minor one: 10.0 is "SQL2008"
    // and 10.50 is "SQL2008 R2". Numbers outside the table and empty text give "unknown".
    const std::pair<const char *, const char *> cases[] = {
        {"8.00.2039", "SQL2000"},        {"9.00.5000", "SQL2005"},    {"10.0.6000.29", "SQL2008"},
        {"10.50.6000.34", "SQL2008 R2"}, {"11.0.7001.0", "SQL2012"},  {"12.0.6024.0", "SQL2014"},
        {"13.0.5026.0", "SQL2016"},      {"14.0.3045.24", "SQL2017"}, {"15.0.2000.5", "SQL2019"},
        {"16.0.1000.6", "SQL2022"},      {"17.0.1", "unknown"},       {"", "unknown"},
    };
    for (const auto &[version, label] : cases)
        EXPECT_EQ(SqlServerMajorVersion(version), label) << version;
}

TEST(IsoFormat, ParsesServiceDates)
{
    // A pattern that did not fit the text would give an invalid QDateTime, which differs from the
    // expected one.
    EXPECT_EQ(QDateTime::fromString("2024-02-29 13:45:10", IsoFormatSettings.LongDateFormat),
              QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
}
