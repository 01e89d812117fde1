// A report that cannot be made because a request's note is refused (a table
// in a cell one pixel wide, measured over 40 m): its message names the request, and nothing that follows
// blames anything else. A window that could only preview it does not open;
// the designer of a report the user may change opens with the message in
// place of the pages, and its print, export and mail buttons say it again;
// the report manager's mail says why and writes nothing.
#include "tests/reports/manager/ReportsFixture.h"

#include "reports/mail/EmailDialog.h"

#include "platform/report/view/omReportPreview.h"
#include "platform/reportdesigner/omReportDesigner.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>

namespace omtest {
namespace {

const QString kTooTall = QStringLiteral("<html><body><table><tr><td width=1>") + QStringLiteral("a ").repeated(40000) +
                         QStringLiteral("</td></tr></table></body></html>");

class RefusedNoteTest : public ManagerOutputTest {
public:
    void openAs(const QString &access)
    {
        rb->userAccessSetting = [access](const QString &) { return access; };
        rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    }

    // The open report's notes printed as rich text, and the first request's
    // note refused; the request's number.
    QString refuseANote()
    {
        omreport::ReportTemplate &t = rb->ppReport1->definition();
        for (omreport::ReportObject &o : t.band(omreport::BandKind::Detail)->objects)
            if (o.dataField == QLatin1String("NotesText"))
                o.kind = omreport::ObjectKind::RichText;
        const QString first = scalar("select min(RecordNumber) from Requests").toString();
        exec(QStringLiteral("update Requests set NotesText = :p0 where RecordNumber = :p1"), {kTooTall, first});
        messages.shown.clear();
        return first;
    }

    // Every message shown since the last look names the request, and none
    // puts the blame on a folder, a permission or a missing report.
    void expectOnlyTheRefusal(const QString &record, qsizetype count)
    {
        const QStringList said = messages.texts();
        EXPECT_EQ(said.size(), count) << said.join(u'\n').toStdString();
        for (const QString &text : said) {
            EXPECT_TRUE(text.contains(QStringLiteral("(RecordNumber %1)").arg(record))) << text.toStdString();
            for (const char *blame : {"folder", "permission", "firewall", "There is no report"})
                EXPECT_FALSE(text.contains(QLatin1String(blame), Qt::CaseInsensitive)) << text.toStdString();
        }
        messages.shown.clear();
    }

    bool anyDialogWhile(const std::function<void()> &command)
    {
        return whileModal<QDialog>(command, [](QDialog &d) { d.reject(); });
    }
};

TEST_F(RefusedNoteTest, AReadOnlyPreviewDoesNotOpenAndNoEarlierReportStaysInItsPlace)
{
    openAs(QStringLiteral("R"));
    ASSERT_TRUE(rb->RunReport());
    ASSERT_TRUE(rb->ppDesigner1->isVisible()) << messages.texts().join(u'\n').toStdString();

    const QString record = refuseANote();
    ASSERT_TRUE(rb->ppDesigner1->isVisible()) << "the earlier report is still on show";
    EXPECT_FALSE(rb->RunReport());
    expectOnlyTheRefusal(record, 1);
    EXPECT_FALSE(rb->ppDesigner1->isVisible());
}

TEST_F(RefusedNoteTest, ADesignersPreviewHoldsTheMessageAndItsButtonsSayIt)
{
    openAs(QStringLiteral("F"));
    const QString record = refuseANote();
    EXPECT_TRUE(rb->RunReport());
    ASSERT_TRUE(rb->ppDesigner1->isVisible());
    expectOnlyTheRefusal(record, 1);

    omreport::ReportPreview &preview = *rb->ppDesigner1->preview();
    EXPECT_TRUE(preview.failure().contains(QStringLiteral("(RecordNumber %1)").arg(record)));
    const auto *shown = preview.findChild<QLabel *>(QStringLiteral("lblFailure"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), preview.failure());
    EXPECT_EQ(preview.findChild<QLabel *>(QStringLiteral("lblPageCount"))->text(), QStringLiteral(" of 0 "));

    for (const char *button : {"actPrint", "FExportDataButton", "FExportReportButton", "FEmailReportButton"}) {
        SCOPED_TRACE(button);
        QAction *action = preview.findChild<QAction *>(QLatin1String(button));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(anyDialogWhile([action] { action->trigger(); }));
        expectOnlyTheRefusal(record, 1);
    }
    EXPECT_FALSE(QDir(exportsFolder()).exists() && !QDir(exportsFolder()).isEmpty()) << "nothing was written";

    // The note mended, the designer's preview shows the report again.
    exec(QStringLiteral("update Requests set NotesText = 'mended' where RecordNumber = :p0"), {record});
    EXPECT_TRUE(rb->ppDesigner1->refreshPreview());
    EXPECT_TRUE(preview.failure().isEmpty());
    EXPECT_FALSE(shown->isVisible());
    ASSERT_NE(preview.rendered(), nullptr);
    EXPECT_GE(preview.rendered()->pageCount(), 1);
}

TEST_F(RefusedNoteTest, TheManagersMailSaysWhyTheReportCannotBeMadeAndWritesNothing)
{
    openAs(QStringLiteral("F"));
    const QString record = refuseANote();
    EXPECT_FALSE(whileModal<TfrmEmail>([this] { rb->RunEmailDialog(); }, [](TfrmEmail &mail) { mail.close(); }));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.endsWith(QStringLiteral("The report cannot be mailed.")))
        << messages.shown[0].text.toStdString();
    expectOnlyTheRefusal(record, 1);
    EXPECT_TRUE(QDir(exportsFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(rb->ppReport1->deviceType(), QStringLiteral("Screen"));
}

}  // namespace
}  // namespace omtest
