#pragma once
// A copy of the demo database, opened once for a suite of data-view tests
// through the SQLite ODBC driver, and the rows a data view gives on it.
#include "tests/support/db/omTestDatabase.h"

#include "platform/data/omConnection.h"
#include "platform/report/data/omDataViewQuery.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace omtest {

template <class Base = ::testing::Test>
class DemoDatabaseViewsTest : public Base {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase(true);
        connection = new omdata::Connection;
        connection->setConnectionString(db->connectionString());
        connection->open();
    }
    static void TearDownTestSuite()
    {
        delete connection;
        delete db;
    }

    // Each row the view gives, as its values joined by "|".
    static QStringList rowsOf(const omreport::DataView &view)
    {
        omreport::DataViewQuery rows(view, connection);
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList values;
            for (int f = 0; f < rows.query().fieldCount(); ++f)
                values << rows.value(r, f).toString();
            out << values.join(u'|');
        }
        return out;
    }

    static inline TestDatabase *db = nullptr;
    static inline omdata::Connection *connection = nullptr;
};

}  // namespace omtest
