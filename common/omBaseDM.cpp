/*
 * Builds the base data module in two steps and reads facts about the connected server. The
 * constructor creates FDConnMain and installs OnCreate without opening anything; AfterConstruction
 * then runs OnCreate, opens the connection in the request client and sends AfterCreateEvent, which
 * event() turns into a call of OnAfterCreate. DoSQLServerVersionInfo is a separate call that needs
 * FDConnMain open.
 */
#include "common/omBaseDM.h"

#include "common/omCore.h"
#include "common/omDatabaseConfig.h"
#include "common/omGlobals.h"
#include "common/omProgramVariant.h"
#include "common/omSysUtils.h"
#include "common/omTrace.h"

#include "platform/ui/omProgramEnd.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

const omIsoFormatSettings IsoFormatSettings;

QString SqlServerMajorVersion(const QString &productVersion)
{
    static const std::pair<const char *, const char *> labels[] = {
        {"8", "SQL2000"},  {"9", "SQL2005"},  {"10.0", "SQL2008"}, {"10.5", "SQL2008 R2"}, {"11", "SQL2012"},
        {"12", "SQL2014"}, {"13", "SQL2016"}, {"14", "SQL2017"},   {"15", "SQL2019"},      {"16", "SQL2022"},
    };
    // No prefix here begins another, so the order of the rows does not matter: "10.50.1600.1"
    // fails "10.0" and matches "10.5", giving "SQL2008 R2".
    for (const auto &[prefix, label] : labels) {
        if (productVersion.startsWith(QLatin1String(prefix)))
            return QLatin1String(label);
    }
    return QStringLiteral("unknown");
}

TdmOmBase::TdmOmBase(QObject *owner) : QObject(owner), FDConnMain(new omdata::Connection(this))
{
    omTraceScope trace("TdmOmBase.Create", this);
    setObjectName(QStringLiteral("dmOmBase"));
    FDConnMain->setObjectName(QStringLiteral("FDConnMain"));
    FDConnMain->setLoginPrompt(false);
    // Set here so that a derived constructor can still replace it before AfterConstruction calls
    // it.
    OnCreate = [this](QObject *sender) { DataModuleCreate(sender); };
}

TdmOmBase::~TdmOmBase()
{
    omTraceScope trace("TdmOmBase.Destroy", this);
}

void TdmOmBase::AfterConstruction()
{
    omTraceScope trace("TdmOmBase.AfterConstruction", this);
    if (OnCreate)
        OnCreate(this);
    if (ProgramVariant() == omProgramVariant::RequestClient) {
        if (IsEmptyStr(GlobalRecord.DBConnStr)) {
            InfoMsg(omNoConfigurationCaption, omNoConfigurationText);
            omui::endProgram(0);
        }
        // A failed open is logged by DatabaseConnected and does not stop construction, so later
        // code must ask connected() first.
        DatabaseConnected(*FDConnMain, GlobalRecord.DBConnStr);
    }
    // Everything already waiting is handled too, as the event loop would.
    QCoreApplication::postEvent(this, new QEvent(AfterCreateEvent));
    QCoreApplication::processEvents();
    // Delivers the event if processEvents left it waiting; once it has been handled, nothing of
    // this type is queued and the call does nothing.
    QCoreApplication::sendPostedEvents(this, AfterCreateEvent);
}

void TdmOmBase::DataModuleCreate(QObject *)
{
    omTraceScope trace("TdmOmBase.DataModuleCreate", this);
    OnAfterCreate = [this](QObject *sender) { DataModuleAfterCreate(sender); };
}

void TdmOmBase::DataModuleAfterCreate(QObject *)
{
    omTraceScope trace("TdmOmBase.DataModuleAfterCreate", this);
}

bool TdmOmBase::event(QEvent *e)
{
    if (e->type() == AfterCreateEvent) {
        // Empty when a replaced OnCreate bound no handler.
        if (OnAfterCreate)
            OnAfterCreate(this);
        return true;
    }
    return QObject::event(e);
}

void TdmOmBase::DoSQLServerVersionInfo()
{
    omTraceScope trace("TdmOmBase.DoSQLServerVersionInfo", this);
    try {
        if (!FDConnMain->connected())
            throw std::runtime_error("the base connection is not open");
        QSqlQuery query(FDConnMain->database());
        query.prepare(
            QStringLiteral("SELECT CONVERT(varchar(128), SERVERPROPERTY('productversion')) AS MajorVersion, "
                           "CONVERT(varchar(128), SERVERPROPERTY('ProductLevel')) AS ProductLevel, "
                           "CONVERT(varchar(128), SERVERPROPERTY('Edition')) AS Edition, "
                           "CONVERT(varchar(128), SERVERPROPERTY('ProductVersion')) AS ProductVersion, "
                           "(SELECT compatibility_level FROM sys.databases WHERE name = ?) AS CompatibilityLevel"));
        query.addBindValue(GlobalRecord.DBName);
        // A closed connection, a failed query and a missing row all end in the catch below, before
        // any field is assigned, so the earlier facts stay in place.
        if (!query.exec() || !query.next())
            throw std::runtime_error(query.lastError().text().toStdString());
        // The columns are read by position, so their order must follow the SELECT; the first holds
        // the full version despite its alias.
        FMajorVersion = SqlServerMajorVersion(query.value(0).toString());
        FProductLevel = query.value(1).toString();
        FEdition = query.value(2).toString();
        FProductVersion = query.value(3).toString();
        FCompatibilityLevel = query.value(4).toString();
    } catch (const std::exception &e) {
        qCWarning(lcOmCore).noquote() << "omCore.DatabaseConnected Error:" << QString::fromUtf8(e.what());
    }
}
