// The preview plug-in: every preview the engine opens while the report
// manager lives starts its tool bar with the export and mail buttons, and
// each button reaches its dialog with the report the preview shows.
#include "tests/reports/manager/ReportsFixture.h"
#include "tests/support/omExceptionHook.h"

#include "reports/exports/ExportReport.h"
#include "reports/exports/ExportReportDocument.h"
#include "reports/manager/PreviewPlugin.h"

#include "platform/report/view/omReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QToolBar>

namespace omtest {
namespace {

// Gives the object names of the first count buttons on the tool bar, or fewer if the bar has
// fewer. Asking for one more than expected also shows what follows them.
QStringList leadingActions(const omreport::ReportPreview &preview, int count)
{
    QStringList names;
    for (QAction *a : preview.toolBar()->actions()) {
        // Separators are passed over without counting, so they do not use up a place.
        if (a->isSeparator())
            continue;
        if (names.size() == count)
            break;
        names << a->objectName();
    }
    return names;
}

// Holds a preview built by hand on ppReport1 while the report manager rb exists, which is enough
// for the plug-in to add its buttons. Tests trigger those buttons by object name and look at the
// dialog or message that follows.
class PreviewPlugInTest : public ManagerOutputTest {
public:
    void SetUp() override
    {
        ManagerOutputTest::SetUp();
        preview = std::make_unique<omreport::ReportPreview>();
        // The preview gets both the finished run and the report it came from; the dialogs later
        // propose names based on that report.
        preview->setReport(rb->ppReport1->run(), rb->ppReport1);
        preview->show();
    }
    void TearDown() override
    {
        // The preview was given rb's report, so it goes before the base fixture is torn down.
        preview.reset();
        ManagerOutputTest::TearDown();
    }
    QAction *button(const char *name) const { return preview->findChild<QAction *>(QLatin1String(name)); }

    std::unique_ptr<omreport::ReportPreview> preview;
};

TEST_F(PreviewPlugInTest, ItsThreeButtonsComeFirstWithTheirHintsAndImages)
{
    // The fourth name, actPrint, belongs to the preview itself, so the list shows that the three
    // added buttons stand before its own.
    EXPECT_EQ(leadingActions(*preview, 4),
              (QStringList{"FExportDataButton", "FExportReportButton", "FEmailReportButton", "actPrint"}));
    const struct {
        const char *name, *hint;
    } buttons[] = {{"FExportDataButton", "Export Report Data"},
                   {"FExportReportButton", "Export Report Document"},
                   {"FEmailReportButton", "Email Directly"}};
    for (const auto &b : buttons) {
        QAction *a = button(b.name);
        ASSERT_NE(a, nullptr) << b.name;
        EXPECT_EQ(a->toolTip(), QLatin1String(b.hint));
        EXPECT_FALSE(a->icon().isNull()) << b.name;
        EXPECT_TRUE(a->isVisible()) << b.name;
    }
    // The plug-in's object is a child of the preview window, so it is deleted along with it.
    EXPECT_NE(preview->findChild<TmyPreview *>(QStringLiteral("myPreview")), nullptr);
}

TEST_F(PreviewPlugInTest, EveryPreviewTheEngineOpensHasThemUntilTheManagerGoes)
{
    // Printing to the screen makes the engine open a preview of its own, in contrast to the one
    // the fixture built.
    rb->ppReport1->setDeviceType(QStringLiteral("Screen"));
    rb->ppReport1->print();
    QList<omreport::ReportPreview *> windows;
    // The engine's window is searched for among the top-level widgets, leaving out the fixture's,
    // so exactly one should remain.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<omreport::ReportPreview *>(w); p && p != preview.get())
            windows << p;
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(leadingActions(*windows[0], 1), QStringList{QStringLiteral("FExportDataButton")});
    delete windows[0];

    // The preview goes first because it still refers to a report of rb. The plain preview is
    // created after both are gone and therefore starts with actPrint.
    preview.reset();
    rb.reset();  // the report manager goes: so does the plug-in
    omreport::ReportPreview plain;
    EXPECT_EQ(leadingActions(plain, 1), QStringList{QStringLiteral("actPrint")});
}

TEST_F(PreviewPlugInTest, TheExportButtonsOpenTheirDialogsOnThePreviewedReport)
{
    ASSERT_TRUE(QDir().mkpath(exportsFolder()));
    QString documentName;
    // The first lambda opens the dialog and the second works on it while it is modal. The second
    // must close it, or the trigger would not return.
    EXPECT_TRUE(whileModal<TfrmExportReportDocument>([&] { button("FExportReportButton")->trigger(); },
                                                     [&](TfrmExportReportDocument &dlg) {
                                                         documentName = dlg.fileNameEdit()->text();
                                                         dlg.reject();
                                                     }));
    EXPECT_EQ(documentName, exportsFolder() + QStringLiteral("/Requests List.pdf"));

    TfrmExportReport *kept = nullptr;
    // Round 0 is offered "Requests List.xlsx", picks format 3 and writes rows0.txt. Round 1 is
    // offered "Requests List.txt": the format is remembered, while the typed name gives way to the
    // report's.
    for (int showing = 0; showing < 2; ++showing) {
        QString dataName;
        EXPECT_TRUE(whileModal<TfrmExportReport>([&] { button("FExportDataButton")->trigger(); },
                                                 [&](TfrmExportReport &dlg) {
                                                     dataName = dlg.fileNameEdit()->text();
                                                     // Keeps the address from the first round; the second
                                                     // must meet the same object.
                                                     if (showing == 0)
                                                         kept = &dlg;
                                                     EXPECT_EQ(&dlg, kept) << "one dialog, kept between showings";
                                                     dlg.setFormatIndex(3);
                                                     dlg.fileNameEdit()->setText(
                                                         exportsFolder() + QStringLiteral("/rows%1.txt").arg(showing));
                                                     dlg.btrnOkClick();
                                                 }));
        // a new name each time, in the format chosen last
        EXPECT_EQ(dataName, exportsFolder() + (showing == 0 ? QStringLiteral("/Requests List.xlsx")
                                                            : QStringLiteral("/Requests List.txt")));
    }
    // The row is plain text with a tab between the values, and & and < are written as they are,
    // not as entities.
    EXPECT_TRUE(readBytes(exportsFolder() + QStringLiteral("/rows1.txt")).contains("Ann & <Bob>\t03/14/2024"));
}

TEST_F(PreviewPlugInTest, AFailedMailExportShowsItsMessageAndLeavesThePreviewOpen)
{
    // A file takes the place of the folder, so nothing can be written inside it and the export
    // fails without any change of access rights.
    writeBytes(exportsFolder(), "a file where the export folder belongs");
    button("FEmailReportButton")->trigger();
    ASSERT_EQ(messages.shown.size(), 1);
    // Compares the beginning alone, since the rest of the text is the detail of the failure.
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Error writing to the export folder: ")));
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(PreviewPlugInTest, AnyOtherFailureOfAButtonReachesTheProgramsErrorHook)
{
    // Declared before the hook, which captures it by reference, so it is destroyed after the hook.
    QStringList reached;
    ExceptionHook hook([&](const std::exception &e) { reached << QString::fromUtf8(e.what()); });
    // Closed before its SQL is replaced, so the dialog has to open the query again and meets the
    // missing table.
    dm->sqlDefaults->close();
    dm->sqlDefaults->setSql(QStringLiteral("select * from NoSuchTable"));  // the dialog cannot read its folder
    button("FExportDataButton")->trigger();
    // One click gives one report to the hook, and the preview stays open after it.
    EXPECT_EQ(reached.size(), 1);
    EXPECT_TRUE(preview->isVisible());
}

}  // namespace
}  // namespace omtest
