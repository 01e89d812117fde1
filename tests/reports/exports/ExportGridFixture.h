#pragma once
// A grid over a small request table on a temporary SQLite file, with texts
// that need care in every export format, and a folder to export into.
#include "tests/reports/ReportDataFixture.h"
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omRecordingMessages.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace omtest {

class ExportGridTest : public ::testing::Test {
public:
    static QByteArray readBytes(const QString &file) { return ReportDataTest::readBytes(file); }
    static void writeBytes(const QString &file, const QByteArray &bytes) { ReportDataTest::writeBytes(file, bytes); }

protected:
    void SetUp() override;
    QString file(const QString &name) const { return dir.filePath(name); }
    static QString readText(const QString &file);  // UTF-8, without the byte-order mark

    TestDatabase db;
    omdata::Connection conn;
    omdata::Query requests;
    omgrid::GridTableView grid;
    QTemporaryDir dir;
    RecordingMessages messages;
};

}  // namespace omtest
