// Ending the request data module: its datasets close while their handlers
// can still reach it.
#include "tests/support/request/omRequestFixture.h"

#include "platform/data/omQuery.h"

using omtest::DataModuleTest;

TEST_F(DataModuleTest, DatasetsCloseWhileTheModuleIsWhole)
{
    QObject *module = dm;
    QStringList closed;
    for (omdata::Query *q : {dm->sqlRequests, dm->sqlDefaults}) {
        q->open();
        q->afterClose = [&closed, module](omdata::Query &query) {
            closed << query.objectName() +
                          (qobject_cast<TDataModule1 *>(module) ? QStringLiteral(" whole") : QStringLiteral(" gone"));
        };
    }
    delete dm;
    dm = nullptr;
    EXPECT_EQ(closed, QStringList({QStringLiteral("sqlRequests whole"), QStringLiteral("sqlDefaults whole")}));
}
