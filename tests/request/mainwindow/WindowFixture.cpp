#include "tests/request/mainwindow/WindowFixture.h"

#include "reports/manager/RBuilderExchange.h"
#include "request/data/RequestDataModule.h"
#include "request/mainwindow/SelectRequesterDialog.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include <QLabel>

namespace omtest {

void WindowTest::SetUp()
{
    DatabaseTest::SetUp();
    addSampleRows();
    storeShippedReports();
    flagFile = flagDir.filePath(QStringLiteral("ErrorCheckOQ.txt"));
    qputenv("OM_ERROR_CHECK_FILE", flagFile.toUtf8());
    host.user = QStringLiteral("Ann Smith");
}

void WindowTest::TearDown()
{
    SetRequesterDialogAnswer(nullptr);
    delete window;
    delete DataModule1.data();
    qunsetenv("OM_ERROR_CHECK_FILE");
    DatabaseTest::TearDown();
}

void WindowTest::start()
{
    window = new TfrmOpen;
    window->StartWithSettings();
}

void WindowTest::restart()
{
    delete window;
    delete DataModule1.data();
    AppInfo = TAppInfo();
    GlobalRecord.UserFullName.clear();
    start();
}

void WindowTest::storeShippedReports()
{
    for (const ExchangeReport &r : exchangeReports(readExchangeLines(QStringLiteral(REPORT_BUNDLE)), QString()))
        exec("insert into Reports (ReportName, ReportGroup, fdDef, NewDef, Converted, HasEmails) "
             "values (:p0, :p1, :p2, :p3, 'Y', 'N')",
             {r.name, r.group, r.definition, r.definition});
}

QStringList WindowTest::statusPanels() const
{
    QStringList texts;
    for (QLabel *panel : window->StatusPanels)
        texts << panel->text();
    return texts;
}

}  // namespace omtest
