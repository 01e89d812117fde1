#pragma once
// The request client's data module: its own connection ADO1, the request
// dataset with the handlers that give a new request its defaults, guard
// editing and deleting and check a request before it is stored, and the
// lookup, settings, users, required-field and user-definition queries.
#include "common/omBaseDM.h"

#include "platform/data/omQuery.h"

#include <QPointer>

class RequestWindow;

class TDataModule1 : public TdmOmBase {
    Q_OBJECT
public:
    // Create with CreateDataModule<TDataModule1>(owner).
    explicit TDataModule1(QObject *owner = nullptr);
    ~TDataModule1() override;

    // The main window whose controls the handlers adjust; none in tests that
    // need no window.
    void setWindow(RequestWindow *window) { FWindow = window; }

    void DataModuleCreate(QObject *sender);
    void ProcessCodes();
    void GetUserDefinitions(double vEmployee);
    bool CheckNulls(omdata::Query &vQuery, const QString &vTableName);
    bool MeetsNotesSize(omdata::Field &vField);
    // The identified requester's access level ("N" when none) for a category
    // and item; "F" for a full administrator.
    QString GetPermissionSetting(const QString &vCategory, const QString &vItem);
    // Appends a row to ErrorLog; never fails.
    void WriteError(const QString &vUser, const QString &vText);
    // Puts the users query on the first row of the identified requester.
    bool LocateIdentifiedUser();
    // The site-limited lookups (codes, cost centers, requesters, services)
    // filter their rows again for the requester the users query is on.
    void RefilterSiteLookups();

    // The select, from and join lines of the users query, before its
    // conditions.
    static QStringList UsersQueryLines();

    bool DefaultReqPriorityToNormal() const { return FDefaultReqPriorityToNormal; }
    QString CodeType() const { return fCodeType; }
    bool CodesIncludeManage() const { return fCodesIncludeManage; }
    // Chooses what the codes lookup shows (a code type, and the
    // code-management rows for those allowed to manage codes); the lookup is
    // reopened only when the choice changes.
    void SetCodesIncludeManageOption(const QString &vCodeType, bool vCodesIncludeManage);

    // Handlers of the request dataset.
    void sqlRequestsAfterOpen(omdata::Query &);
    void sqlRequestsBeforeInsert(omdata::Query &);
    void sqlRequestsAfterInsert(omdata::Query &);
    void sqlRequestsBeforeEdit(omdata::Query &);
    void sqlRequestsBeforePost(omdata::Query &);
    void sqlRequestsAfterPost(omdata::Query &);
    void sqlRequestsBeforeDelete(omdata::Query &);
    void sqlRequestsBeforeScroll(omdata::Query &);
    void sqlRequestsAfterScroll(omdata::Query &);
    void sqlRequestsServiceValidate(omdata::Field &);

    omdata::Connection *ADO1;
    omdata::Query *sqlRequests;
    omdata::Query *sqlUnits;
    omdata::Query *sqlServices;
    omdata::Query *sqlCodes;
    omdata::Query *sqlCostCenters;
    omdata::Query *sqlRequesters;
    omdata::Query *sqlUsers;
    omdata::Query *sqlRequired;
    omdata::Query *sqlDefaults;
    omdata::Query *sqlUserDefs;
    omdata::Query *sqlOQUserDef;
    omdata::Query *sql1;

private:
    static QString FieldText(omdata::Query &q, const QString &name);
    omdata::Query *makeQuery(const QString &name, const QString &sql, bool readOnly);
    omdata::Query &defaults();  // the settings row, opened on first use
    void sendPendingNotification();

    bool FDefaultReqPriorityToNormal = false;
    bool fCodesIncludeManage = false;
    QString fCodeType;
    RequestWindow *FWindow = nullptr;
    bool FNotifyAfterPost = false;  // the row being posted is a new, submitted request
};

// The instance the request client's windows use; set while it exists.
extern QPointer<TDataModule1> DataModule1;

// The current request belongs to the identified requester, who alone may
// change it.
bool IsOwnRequest(omdata::Query &requests);
