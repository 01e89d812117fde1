// Which requester uses the program: identification at start-up by computer
// and login, and "Change Requester".
#include "request/base/UserIdentityNames.h"
#include "request/data/RequestDataModule.h"
#include "request/data/RequestStatus.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/MainWindowLog.h"
#include "request/mainwindow/RequestDefaults.h"
#include "request/mainwindow/SelectRequesterDialog.h"
#include "request/mainwindow/SplashWindow.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"
#include "common/omIgnoredError.h"

#include "platform/ui/omMessages.h"
#include "platform/ui/omProgramEnd.h"

#include <QListWidget>

#include <memory>

// Identifies the requester and keeps the name in GlobalRecord, with site, location and default
// status in the window's fields, where the search and the status list read them. GetExtInfo takes
// a single matching users row directly, tries the Windows login among several, and falls back to
// the selection dialog. Changing the requester later uses the same dialog, then moves the users
// query before the lookups and the request list are rebuilt from it.
void TfrmOpen::GetExtInfo()
{
    GlobalRecord.UserFullName.clear();
    vSite.clear();
    vLocation.clear();
    vStatus = RequestStatus::Replies;
    QString computer;
    // A failed read leaves the name empty, and identification goes on with the rows meant for all
    // computers.
    try {
        computer = GetLocalComputerName();
    } catch (const std::exception &) {
        LogIgnoredError(lcMainWindow, "Reading the computer name");
    }
    Diagnostic(QStringLiteral("Computer Name: ") + computer);

    omdata::Query &users = *DataModule1->sqlUsers;
    users.close();
    users.clearSql();
    // The shared lines supply the select part only; the conditions and the order are appended
    // here.
    for (const QString &line : TDataModule1::UsersQueryLines())
        users.addSql(line);
    users.addSql(QStringLiteral("where Requester='Y'"));
    if (!computer.isEmpty()) {
        users.addSql(QStringLiteral("and (RequesterComputer=:pComputer or RequesterComputer='<All>')"));
        users.paramByName(QStringLiteral("pComputer")).setAsString(computer);
    } else {
        users.addSql(QStringLiteral("and RequesterComputer='<All>'"));
    }
    users.addSql(QStringLiteral("order by RequesterName"));

    Diagnostic(QStringLiteral("Opening User Info."));
    users.open();
    Diagnostic(QStringLiteral("User Records Found: ") + QString::number(users.recordCount()));

    if (users.isEmpty()) {
        omui::showMessage(ApplicationTitle, QStringLiteral("There are no requesters setup for this computer."),
                          omui::Icon::Information);
    } else if (users.recordCount() == 1) {
        TakeUsersRow();
    } else {
        Diagnostic(QStringLiteral("Getting Windows Login Name."));
        const QString login = WindowsLoginName();
        Diagnostic(QStringLiteral("Windows Login Name: ") + login);
        // The result of the locate is not used: comparing the row's name with the login decides.
        // The comparison is case-sensitive, so "SMITH" does not match "Smith" and leads to the
        // dialog.
        users.locate(QStringLiteral("RequesterName"), login);
        if (users.fieldByName(QStringLiteral("RequesterName")).asString() == login) {
            TakeUsersRow();
        } else {
            if (frmSplash) {
                // A splash window that fails to close is only logged, so the requester can still
                // be chosen.
                try {
                    frmSplash->close();
                } catch (...) {
                    LogIgnoredError(lcMainWindow, "Closing the splash window");
                }
            }
            std::unique_ptr<TfrmRequesters> dialog(new TfrmRequesters(this));
            if (dialog->FormCreate())
                ShowRequesterDialog(*dialog);
            ApplyRequesterChoice();
            // The users query follows the chosen name, since other code reads the requester's
            // details from its current row.
            users.locate(QStringLiteral("RequesterName"), GlobalRecord.UserFullName);
        }
    }
    SetUserPanel();
}

// Copies from the current row, so the caller must have placed the users query on the requester
// first.
void TfrmOpen::TakeUsersRow()
{
    omdata::Query &users = *DataModule1->sqlUsers;
    const auto text = [&users](const char *f) { return users.fieldByName(QLatin1String(f)).asString(); };
    GlobalRecord.UserFullName = text("RequesterName");
    AppInfo.Employee = users.fieldByName(QStringLiteral("EmployeeRecord")).asFloat();
    vSite = text("RequesterSite");
    vLocation = text("RequesterLocation");
    vStatus = text("RequesterStatus");
}

void TfrmOpen::ApplyRequesterChoice()
{
    if (!frmRequesters)
        return;
    const RequesterChoice &choice = frmRequesters->choice();
    // No choice keeps the previous site, location and status.
    if (choice.name.isEmpty())
        return;
    vSite = choice.site;
    vLocation = choice.location;
    vStatus = choice.status;
}

void TfrmOpen::btnChangeRequesterClick()
{
    // The checks come before the dialog because a new requester means a new search, which closes
    // the request dataset.
    if (RefusedSearchingAgain())
        return;
    const QString previous = GlobalRecord.UserFullName;
    std::unique_ptr<TfrmRequesters> dialog(new TfrmRequesters(this));
    if (dialog->FormCreate())
        ShowRequesterDialog(*dialog);
    // The choice is read while the dialog still exists; it is destroyed right after.
    ApplyRequesterChoice();
    dialog.reset();

    if (GlobalRecord.UserFullName.isEmpty()) {
        omui::showMessage(ApplicationTitle,
                          QStringLiteral("OrvaneRequest will terminate since no requester has been selected."),
                          omui::Icon::Information);
        omui::endProgram(0);
    }
    // Choosing the same requester again skips the reload, so the list and its current request stay
    // as they are.
    if (GlobalRecord.UserFullName != previous) {
        // Stamps, site filters and the notification read the users query:
        // it follows the new requester, and so do the lookups.
        DataModule1->LocateIdentifiedUser();
        DataModule1->RefilterSiteLookups();
        SetupTables(*this);
        SelectDefaultStatus();
        // Runs after SelectDefaultStatus, so the search uses the new requester's default status.
        RunSearch(SelectedStatusCaption(true));
        SetUserPanel();
    }
}
