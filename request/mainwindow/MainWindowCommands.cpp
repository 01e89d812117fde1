// The main window's commands: mailing the current request and listing its
// recipients, the mail test, the lookup tables and the unit list's columns,
// the preferences, connection-information and About windows, the grid's
// filter and find tools, the work order, help and leaving the program.
#include "request/base/NoteLinks.h"
#include "request/data/RequestDataModule.h"
#include "request/data/RequestNotifier.h"
#include "request/mail/RequestMail.h"
#include "request/mail/SmtpTestWindow.h"
#include "request/mainwindow/AboutWindow.h"
#include "request/mainwindow/ConnectionInfoWindow.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/MainWindowSettingsHost.h"
#include "request/mainwindow/RequestDefaults.h"
#include "request/prefs/LookupListPropertiesDialog.h"
#include "request/prefs/PreferencesWindow.h"
#include "request/workorders/WorkOrderWindow.h"

#include "common/forms/AppInfo.h"
#include "common/forms/TextRoutines.h"
#include "common/omSysUtils.h"

#include "platform/data/omQuery.h"
#include "platform/ui/omMessages.h"

#include <QAction>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

namespace {

// Where the help pages are: settings of the deployment, with the product's
// help site when they are not given.
const char kHelpRootSetting[] = "OM_HELP_ROOT";
// Read through setting() each time an address is built, so it is not cached between help calls.
const char kHelpTopicPrefixSetting[] = "OM_HELP_TOPIC_PREFIX";
const QString kDefaultHelpRoot = QStringLiteral("https://www.orvane.com/help/request/");
const QString kDefaultHelpTopicPrefix = QStringLiteral("https://www.orvane.com/help/request/topics/");

void information(const QString &text)
{
    omui::showMessage(ApplicationTitle, text, omui::Icon::Information);
}

// The non-blank lines of a list, trimmed, each after three blanks.
QStringList indentedLines(const QString &list)
{
    QStringList lines;
    // The outer trim drops blank lines at both ends and the test below drops those in between, so
    // a list of blanks gives no lines, which callers take as no recipients.
    for (const QString &line : DefinitionLines(list.trimmed()))
        if (!line.trimmed().isEmpty())
            lines << QStringLiteral("   ") + line.trimmed();
    return lines;
}

// Reads a deployment setting from the environment. An unset variable and one holding only blanks
// both give the fallback, so a blank value cannot lead to an empty address.
QString setting(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? fallback : value;
}

}  // namespace

// Ties the window's actions to their handlers. It must run once, after the actions exist: Qt keeps
// duplicate connections, so a second run would make one click open or toggle things twice.
void TfrmOpen::buildCommands()
{
    // The handlers take no argument, so the checked flag that the triggered signal carries is
    // dropped.
    const auto on = [this](QAction *action, void (TfrmOpen::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    on(btnPrintRequest, &TfrmOpen::btnPrintRequestClick);
    on(btnPrintList, &TfrmOpen::btnPrintListClick);
    on(btnEmailRequest, &TfrmOpen::btnEmailRequestClick);
    on(btnViewRecipients, &TfrmOpen::btnViewRecipientsClick);
    on(btnEmailTest, &TfrmOpen::btnEmailTestClick);
    on(btnChangeRequester, &TfrmOpen::btnChangeRequesterClick);
    on(btnViewAll, &TfrmOpen::btnViewAllClick);
    on(dxBarButton5, &TfrmOpen::dxBarButton5Click);
    on(btnRefreshLookupLists, &TfrmOpen::btnRefreshLookupListsClick);
    on(btnAppProperties, &TfrmOpen::btnAppPropertiesClick);
    on(btnConnectionInfo, &TfrmOpen::btnConnectionInfoClick);
    on(btnAbout, &TfrmOpen::btnAboutClick);
    on(btnHelp, &TfrmOpen::btnHelpClick);
    on(GetHelp, &TfrmOpen::btnHelpClick);
    on(btnExit, &TfrmOpen::btnExitClick);
    on(btnSearch, &TfrmOpen::btnSearchClick);
    on(btnFilter, &TfrmOpen::btnFilterClick);
    on(btnFind, &TfrmOpen::btnFindClick);
    // The work order is reached both from this action and from the push button connected below;
    // View1DataChanged enables the action, listStatusChange the button.
    on(dxBarButton8, &TfrmOpen::DisplayWorkOrder);
    connect(btnWorkOrder, &QPushButton::clicked, this, &TfrmOpen::DisplayWorkOrder);
}

// ---- mail -------------------------------------------------------------------------

void TfrmOpen::btnEmailRequestClick()
{
    omdata::Query &requests = *DataModule1->sqlRequests;
    if (!View1->currentRecordShown()) {  // none, or one the list's filters leave out
        StopMsg(QStringLiteral("There are no request records in the query."));
        return;
    }
    // The notification is built from the dataset's current row, so half-entered values must be
    // posted or canceled before it goes out.
    if (requests.isEditing()) {
        information(QStringLiteral("Please post or cancel data changes before emailing."));
        return;
    }
    // Only Yes goes on; another answer ends the command with a notice that no email was sent.
    if (omui::showMessage(QStringLiteral("Confirm"),
                          QStringLiteral("About to email the selected request to the standard list of request "
                                         "recipients and any recipients listed for the selected unit?\r\n\r\n"
                                         "Do you wish to proceed?"),
                          omui::Icon::Question, {omui::Button::Yes, omui::Button::No}) != omui::Button::Yes) {
        information(QStringLiteral("Canceled!  No email was sent."));
        return;
    }
    // With the notifications switched off nothing would go out; saying it
    // was sent would be wrong.
    omdata::Query &defaults = *DataModule1->sqlDefaults;
    // The settings query is opened on first need and left open for later readers.
    if (!defaults.active())
        defaults.open();
    if (!RequestMailRecipientsOf(omdata::fieldText(defaults, "EmailRequests")).switchedOn()) {
        information(QStringLiteral("Request emails are switched off in the settings.  No email was sent."));
        return;
    }
    // Success is reported only when SendRequestEmail returns true; on false this method adds no
    // message of its own.
    if (SendRequestEmail(RequestNotificationOf(requests, *DataModule1->sqlUsers)))
        information(QStringLiteral("Email for this request has been sent."));
}

// Builds up to two blocks, the list for all requests and the list of the current request's unit.
// Each needs its switch in EmailRequests and at least one non-blank line; with neither, the text
// is empty and btnViewRecipientsClick shows its own message.
QString TfrmOpen::EmailRecipientListText()
{
    omdata::Query &defaults = *DataModule1->sqlDefaults;
    if (!defaults.active())
        defaults.open();
    const RequestMailRecipients recipients = RequestMailRecipientsOf(omdata::fieldText(defaults, "EmailRequests"));
    QStringList lines;
    if (recipients.requestsList) {
        const QStringList all = indentedLines(omdata::fieldText(defaults, "EmailRequestsTo"));
        // The empty string closes the block: two recipients followed by a unit list read as
        // heading, two indented lines, a blank line and the second heading.
        if (!all.isEmpty())
            lines << QStringLiteral("Email List for all New Requests:") << all << QString();
    }
    omdata::Query &requests = *DataModule1->sqlRequests;
    // 0 stands for no shown request, and only a number above 0 is looked up below.
    const qint64 unit =
        View1->currentRecordShown() ? requests.fieldByName(QStringLiteral("UnitNumber")).asInteger() : 0;
    if (recipients.unitList && unit > 0) {
        omdata::Query &q = *DataModule1->sql1;
        // This query is the data module's, not this method's own, so it is closed before its text
        // is replaced and again once the list has been copied into forUnit.
        q.close();
        q.setSql(QStringLiteral("select EmailList from Units\nwhere Units.RecordNumber=:pUnit"));
        q.paramByName(QStringLiteral("pUnit")).setAsInteger(unit);
        q.open();
        const QStringList forUnit = q.isEmpty() ? QStringList() : indentedLines(omdata::fieldText(q, "EmailList"));
        q.close();
        if (!forUnit.isEmpty())
            lines << QStringLiteral("Email List for selected Unit / Equipment:") << forUnit;
    }
    return lines.join(QStringLiteral("\r\n"));
}

void TfrmOpen::btnViewRecipientsClick()
{
    const QString list = EmailRecipientListText();
    information(list.isEmpty() ? QStringLiteral("There are no emails setup for all requests or for the selected unit.")
                               : list);
}

void TfrmOpen::btnEmailTestClick()
{
    // The help callback lets the test window open its topics through this window's RunHelp.
    ShowSMTPTest(this, *DataModule1->sqlDefaults, [this](const QString &topic) { RunHelp(topic); });
}

// ---- set-up -----------------------------------------------------------------------

void TfrmOpen::btnRefreshLookupListsClick()
{
    SetupTables(*this);
    information(QStringLiteral("Lookup tables have been refreshed."));
}

void TfrmOpen::dxBarButton5Click()
{
    // The users row is moved back to the identified requester before the column dialog opens,
    // because the unit columns are chosen per requester. The list name is the one
    // editUnitPropertiesInitPopup passes when the unit box opens.
    DataModule1->LocateIdentifiedUser();
    SetListProperties(AppInfo, QStringLiteral("SelectUnitsR"));
}

void TfrmOpen::SetListProperties(const TAppInfo &vAppInfo, const QString &fListName)
{
    // Only the unit list is given a dataset; for another list name the dialog gets a null query.
    OpenGridProperties(this, vAppInfo, fListName,
                       fListName == QLatin1String("SelectUnitsR") ? DataModule1->sqlUnits : nullptr,
                       [this](const QString &topic) { RunHelp(topic); });
}

void TfrmOpen::btnAppPropertiesClick()
{
    // The preferences get SetupSpellChecking as a callback, so they can have the notes editor's
    // spelling set up again without knowing the spell checker.
    ShowAppSettings(MainWindowSettingsHost(*this, [this] { SetupSpellChecking(); }));
}

void TfrmOpen::btnConnectionInfoClick()
{
    ShowConnectionInfo(this);
}

void TfrmOpen::btnAboutClick()
{
    ShowAbout(this);
}

// ---- request grid and work order ----------------------------------------------------

void TfrmOpen::btnFilterClick()
{
    View1->showFilterBuilder();
}

void TfrmOpen::btnFindClick()
{
    // This only shows the panel and never hides it; btnSearchClick does both, together with the
    // date range.
    View1->setFindPanelVisible(true);
}

void TfrmOpen::DisplayWorkOrder()
{
    // A request the list leaves out is none.
    omdata::Query &requests = *DataModule1->sqlRequests;
    // With no shown request the work order window gets an invalid QVariant instead of the value of
    // a row the user cannot see.
    ShowWorkOrderInfo(
        View1->currentRecordShown() ? requests.fieldByName(QStringLiteral("WorkOrder")).value() : QVariant(), this);
}

// ---- help and end ---------------------------------------------------------------------

QString TfrmOpen::HelpAddress(const QString &vTopic)
{
    const QString topic = vTopic.trimmed();
    if (topic.isEmpty())
        return setting(kHelpRootSetting, kDefaultHelpRoot);
    // The topic is lower-cased and percent-encoded before the ending is added: " Unit List "
    // becomes "unit%20list.htm" after the prefix. The prefix is used as it stands, so a configured
    // one must bring its own closing slash.
    return setting(kHelpTopicPrefixSetting, kDefaultHelpTopicPrefix) +
           QString::fromLatin1(QUrl::toPercentEncoding(topic.toLower())) + QStringLiteral(".htm");
}

void TfrmOpen::RunHelp(const QString &vTopic)
{
    // The address is the program's own setting: it opens without a question,
    // and when no browser takes it the user gets the address to open by hand.
    const QString address = HelpAddress(vTopic);
    // fromUserInput accepts a configured address without a scheme and adds http to it, where a
    // plain QUrl would treat it as a relative path.
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(address)))
        information(QStringLiteral("The help could not be opened: no web browser started.\r\n"
                                   "Please open this address in a web browser:\r\n") +
                    address);
}

void TfrmOpen::btnHelpClick()
{
    // An empty topic makes HelpAddress return the help root instead of a topic page.
    RunHelp(QString());
}

// Answers "R" whatever setting is asked for; the argument is unnamed because it has no influence.
QString TfrmOpen::UserAccessSetting(const QString &) const
{
    return QStringLiteral("R");
}

void TfrmOpen::btnExitClick()
{
    // Leaving goes through Qt's close event, so a handler that ignores the event keeps the window
    // open.
    close();
}
