/*
 * Builds the report manager's window and keeps its list of stored reports. The constructor makes
 * the queries, the store, the report, its filters and the designer, and ties them together by
 * callbacks; FormCreate then restores the layout and fills the list. RunSearch is the way the list
 * is reloaded, and it refuses while a row is being edited. The callbacks of sqlReports label the
 * fields, fill in new rows, complete a row before it is posted and stop deletes that name no
 * report. The current report group is shared state: a row posted without a group takes it.
 */
#include "reports/manager/PreviewPlugin.h"
#include "reports/manager/RBuilderWindow.h"
#include "reports/manager/ReportDataDictionary.h"
#include "reports/manager/ReportsLog.h"

#include "common/forms/WindowLayouts.h"
#include "common/omIgnoredError.h"
#include "common/omSysUtils.h"

#include "platform/ui/omCursor.h"
#include "platform/ui/omMessages.h"

#include <QComboBox>

Q_LOGGING_CATEGORY(lcReports, "om.reports")

namespace {

const QString kReports = QStringLiteral("Reports");

}  // namespace

// A QPointer becomes null by itself when the window is destroyed, so users of it must test it
// first.
QPointer<TfrmRBuilder> frmRBuilder;

// The order of creation matters: FStore comes before sqlWork, which is taken from it, and
// ppReport1 before the filters and the designer, which are given a reference to it. The window is
// built last, when the objects above exist.
TfrmRBuilder::TfrmRBuilder(QWidget *parent, omdata::Connection &connection, omdata::Query &users,
                           const QString &bundleFolder)
    : QMainWindow(parent), Users(users), FBundleFolder(bundleFolder), FDataConnection(connection)
{
    setObjectName(QStringLiteral("frmRBuilder"));
    setVisible(false);

    sqlReports = new omdata::Query(&connection, this);
    sqlReports->setObjectName(QStringLiteral("sqlReports"));
    sqlReports->setUpdateTable(kReports);
    sqlReports->setKeyFields(QStringLiteral("RecordNumber"));
    sqlReports->setAutoIncField(QStringLiteral("RecordNumber"));
    sqlReports->setSql(QStringLiteral("select RecordNumber, ReportName, ReportGroup, fdDef,\n"
                                      "HasEmails, EmailList, Converted\n"
                                      "from dbo.Reports\n"
                                      "order by ReportName, ReportGroup"));
    // The callbacks are set before anything opens the query, because the first opening already
    // needs sqlReportsAfterOpen to label the fields.
    sqlReports->afterOpen = [this](omdata::Query &q) { sqlReportsAfterOpen(q); };
    sqlReports->beforeInsert = [this](omdata::Query &q) { sqlReportsBeforeInsert(q); };
    sqlReports->afterInsert = [this](omdata::Query &q) { sqlReportsAfterInsert(q); };
    sqlReports->beforeEdit = [this](omdata::Query &q) { sqlReportsBeforeEdit(q); };
    sqlReports->beforePost = [this](omdata::Query &q) { sqlReportsBeforePost(q); };
    sqlReports->beforeDelete = [this](omdata::Query &q) { sqlReportsBeforeDelete(q); };

    FStore = std::make_unique<ReportStore>(&connection);
    // Borrowed from the store and not made here, so it must not be deleted or used after FStore is
    // gone.
    sqlWork = &FStore->work();
    sqlWork->setObjectName(QStringLiteral("sqlWork"));

    ppDictionary1 = new ReportDataDictionary(&connection, this);

    editReportGroup = new QComboBox(this);
    editReportGroup->setObjectName(QStringLiteral("editReportGroup"));

    // The company data templates print through the pipeline "CompanyInfo".
    sqlCompanyInfo = new omdata::Query(&connection, this);
    sqlCompanyInfo->setObjectName(QStringLiteral("sqlCompanyInfo"));
    // With Springfield, IL and 62701, CityStateZip reads "Springfield, IL  62701" with two spaces
    // before the zip code, FullAddress with one. Under SQL Server's default settings a NULL in one
    // part makes the whole joined text NULL.
    sqlCompanyInfo->setSql(QStringLiteral("select top 1 CompanyName, Address, City, State, Zip, Phone, Fax, Country,\n"
                                          "(City+', '+State+'  '+Zip) As CityStateZip, "
                                          "(Address+', '+City+', '+State+' '+Zip) As FullAddress\n"
                                          "from dbo.Defaults"));
    FCompanyInfo = std::make_unique<omreport::QueryPipeline>(*sqlCompanyInfo);

    ppReport1 = new omreport::Report(this);
    FFilters = std::make_unique<ReportFilters>(*ppReport1);
    ppReport1->setObjectName(QStringLiteral("ppReport1"));
    ppReport1->setConnection(&connection);
    // The report gets a bare pointer; FCompanyInfo keeps the ownership and has to stay alive while
    // the report prints through it.
    ppReport1->addPipeline(QStringLiteral("CompanyInfo"), FCompanyInfo.get());
    // Every preview the engine opens from now on, the designer's own
    // included, carries the export and mail buttons, for as long as the
    // report manager lives.
    TmyPreview::Register(*this);
    // The signal comes from QObject's destructor, when the TfrmRBuilder part is already gone; the
    // lambda therefore captures nothing.
    connect(this, &QObject::destroyed, [] { TmyPreview::Unregister(); });
    ppDesigner1 = new omreport::DesignerWindow(*ppReport1, this);
    ppDesigner1->setObjectName(QStringLiteral("ppDesigner1"));
    ppDesigner1->setSaveHandler([this](const omreport::ReportTemplate &t) { return ppDesigner1CustomSaveDoc(t); });
    connect(ppDesigner1, &omreport::DesignerWindow::closed, this, [this] { ppDesigner1Close(); });
    buildDesignerPages();
    buildWindow();
}

void TfrmRBuilder::FormCreate()
{
    if (Layouts)
        Layouts->restore(this, vAppInfo, FSearchPanels);
    // Set after the layout is restored, so the window starts on the overview page in any case.
    PageControl1->setCurrentWidget(tabOverview);
    RunSearch();
}

// Runs after each opening of the list. A field the query does not have is passed over, and a width
// of 0 leaves the field's display width as it is.
void TfrmRBuilder::defineReportFields()
{
    struct Def {
        const char *name;
        const char *label;
        int width;
    };
    static const Def defs[] = {
        {"ReportName", "Report Name", 40},
        {"ReportGroup", "Report Group", 15},
        {"HasEmails", "Has Emails", 0},
        {"EmailList", "Email List", 0},
    };
    for (const Def &d : defs) {
        if (omdata::Field *f = sqlReports->findField(QLatin1String(d.name))) {
            f->setDisplayLabel(QLatin1String(d.label));
            if (d.width > 0)
                f->setDisplayWidth(d.width);
        }
    }
    // The key is filled as an auto-increment field, so the user neither sees nor edits it.
    if (omdata::Field *f = sqlReports->findField(QStringLiteral("RecordNumber"))) {
        f->setReadOnly(true);
        f->setVisible(false);
    }
}

void TfrmRBuilder::Inform(const QString &text)
{
    omui::showMessage(QStringLiteral("Information"), text, omui::Icon::Information);
}

// Only notes the names and loads nothing; the group noted here is what newRowGroup later gives to
// new rows.
void TfrmRBuilder::setCurrentReport(const QString &name, const QString &group)
{
    CurrentReportName = name;
    CurrentReportGroup = group;
}

// True only when the list was opened anew. A database error is logged and not shown, and
// OpenReport tries again when it finds the list closed.
bool TfrmRBuilder::RunSearch()
{
    PopulateReportGroups();
    // Checked before the close below, which would take the row being edited away. The group box
    // has been refreshed by then even if the search is refused.
    if (refuseWhileListIsEdited())
        return false;
    omui::CursorScope wait(Qt::WaitCursor);
    try {
        sqlReports->close();
        sqlReports->clearSql();
        sqlReports->addSql(QStringLiteral("select RecordNumber, ReportName, ReportGroup, fdDef,"));
        sqlReports->addSql(QStringLiteral("HasEmails, EmailList, Converted"));
        sqlReports->addSql(QStringLiteral("from dbo.Reports"));
        sqlReports->addSql(QStringLiteral("where RecordNumber>0"));
        sqlReports->addSql(QStringLiteral("order by ReportName Asc, ReportGroup Asc"));
        sqlReports->open();
        return true;
    } catch (const std::exception &) {
        LogIgnoredError(lcReports, "Opening the report list");
        return false;
    }
}

// Both spellings mean no particular group. The comparison is case-sensitive, so "all" counts as an
// ordinary group name.
bool TfrmRBuilder::isAllGroup(const QString &group)
{
    return group == QLatin1String("All") || group == QLatin1String("<All>");
}

QString TfrmRBuilder::newRowGroup() const
{
    return isAllGroup(CurrentReportGroup) ? QString() : CurrentReportGroup;
}

// True means that the caller must stop. The data view is shown before the message, so that the
// user can see the row to post or cancel.
bool TfrmRBuilder::refuseWhileListIsEdited()
{
    if (!sqlReports->isEditing())
        return false;
    showDataView();
    StopMsg(QStringLiteral("Please post or cancel edits first."));
    return true;
}

void TfrmRBuilder::PopulateReportGroups()
{
    // The box keeps showing the group it showed, when the list still has it.
    const QString shown = editReportGroup->currentText();
    editReportGroup->clear();
    editReportGroup->addItems(FStore->groups());
    // Filling an empty box selects its first entry, so the choice is set again; a group that is
    // gone gives -1, which leaves nothing selected.
    editReportGroup->setCurrentIndex(editReportGroup->findText(shown));
}

void TfrmRBuilder::sqlReportsAfterOpen(omdata::Query &q)
{
    // Rows arrive with their templates, so nothing more is fetched here.
    // The list opens twice while the program starts (in the window's second
    // construction step and again when it is connected): an empty table is
    // offered the shipped reports once, not once for each opening.
    defineReportFields();
    if (q.isEmpty() && !FInstallationChecked) {
        // Set before the import, so that a reopening of the list during it could not start a
        // second one.
        FInstallationChecked = true;
        importNewInstallation();
    }
}

void TfrmRBuilder::sqlReportsBeforeInsert(omdata::Query &)
{
    showDataView();
}

void TfrmRBuilder::sqlReportsAfterInsert(omdata::Query &q)
{
    q.fieldByName(QStringLiteral("HasEmails")).setAsString(QStringLiteral("N"));
    // OpenReport converts rows marked "N"; a new row is not one of them, though an empty template
    // still sends it there.
    q.fieldByName(QStringLiteral("Converted")).setAsString(QStringLiteral("Y"));
    showDataView();
    focusReportNameEditor();
}

void TfrmRBuilder::sqlReportsBeforeEdit(omdata::Query &q)
{
    // An edit under tag 99 does not bring the data view forward. Code that sets the tag has to
    // take it off again, or later edits by the user will not show the view either.
    if (q.tag() != 99)
        showDataView();
}

void TfrmRBuilder::sqlReportsBeforePost(omdata::Query &q)
{
    if (q.fieldByName(QStringLiteral("ReportName")).asString().isEmpty()) {
        q.cancel();  // the post then stores nothing
        return;
    }
    omdata::Field &group = q.fieldByName(QStringLiteral("ReportGroup"));
    // With the current group "Safety" a row without a group is stored under "Safety"; with "<All>"
    // newRowGroup is empty and the row stays without one.
    if (group.asString().isEmpty() && !newRowGroup().isEmpty())
        group.setAsString(newRowGroup());
    // Worked out anew at each post, so HasEmails follows EmailList whatever was set before; a list
    // of blanks gives "N".
    const bool hasEmails = !q.fieldByName(QStringLiteral("EmailList")).asString().trimmed().isEmpty();
    q.fieldByName(QStringLiteral("HasEmails")).setAsString(hasEmails ? QStringLiteral("Y") : QStringLiteral("N"));
}

void TfrmRBuilder::sqlReportsBeforeDelete(omdata::Query &)
{
    // A group row stands for no single report, so the delete is called off before a record is
    // removed.
    if (focusedRowIsGroup())
        omdata::abortAction();
}

void TfrmRBuilder::dxBarButton5Click()
{
    if (omui::showMessage(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete this report?"),
                          omui::Icon::Question, {omui::Button::Yes, omui::Button::No}) != omui::Button::Yes)
        return;
    try {
        sqlReports->deleteRecord();
    } catch (const std::exception &e) {
        StopMsg(QString::fromStdString(e.what()));
    }
}
