#pragma once
// The request data module on a fresh SQLite database holding one Defaults
// row, with the message boxes recorded and the temporary folder redirected
// to a folder of the test.
#include "request/data/RequestDataModule.h"
#include "tests/support/omRecordingMessages.h"
#include "tests/support/db/omTestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace omtest {

class CoreTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Files left in the redirected temporary folder.
    QStringList tempFiles() const;

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<omdata::Connection> seed;
    RecordingMessages messages;
    QTemporaryDir temp;
    QByteArray oldTemp;
    TDataModule1 *dm = nullptr;
};

}  // namespace omtest
