#pragma once
// The request client on a fresh SQLite database: its Defaults row, the
// global settings reset, the temporary folder and the user's application
// data redirected to a folder of the test, and doubles for the messages, the
// clock, the host names and the notifier. On top of it the request data
// module, alone on the Defaults row or on the sample rows with a double of
// the main window.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omFakeHost.h"
#include "tests/support/omFixedClock.h"
#include "tests/support/omQtPrinters.h"
#include "tests/support/omRecordingMessages.h"
#include "tests/support/request/omRequestFakes.h"

#include "request/data/RequestDataModule.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace omtest {

// A fresh database holding one Defaults row.
class DatabaseTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The sample rows. Employees: Ann Smith (record 1, site "North", allowed
    // on every computer, two authorizations) and Bob Jones (record 2, site
    // "South~East", on DESK1, full administrator); the unit Boiler 1 at
    // "North", the service Repair, a reference and a priority code.
    void addSampleRows();

    // Runs a statement or reads one value; values bind to :p0, :p1, ...
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Files left in the redirected temporary folder.
    QStringList tempFiles() const;

    QTemporaryDir temp;
    QByteArray oldTemp;
    QByteArray oldDataHome;  // the user's application data go to temp/data as well
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<omdata::Connection> seed;
    FixedClock clock;
    FakeHost host;
    RecordingMessages messages;
    RecordingNotifier notifier;
};

// The request data module on the database with its Defaults row only.
class DataModuleTest : public DatabaseTest {
public:
    void SetUp() override;
    void TearDown() override;

    TDataModule1 *dm = nullptr;

protected:
    // Creates the data module and connects it to the database.
    void createDataModule();
};

// The request data module on the sample rows, with the window double.
class RequestMainTest : public DataModuleTest {
public:
    void SetUp() override;

    // Identifies Ann as the requester and puts the users query on her row.
    void identifyAnn();
    // Opens the request dataset, appends a request and fills it.
    void appendRequest(const std::function<void(omdata::Query &)> &fill);
    void set(const char *field, const QVariant &value);
    QString text(const char *field);

    FakeWindow window;
};

}  // namespace omtest
