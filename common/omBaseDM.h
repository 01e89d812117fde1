#pragma once
// The base data module of both programs: the base connection FDConnMain, a
// REST client, and the after-create event delivered through the event queue
// before the module's creator goes on. Create modules with
// CreateDataModule<T>(...), which runs AfterConstruction() once the object
// is complete, so derived overrides take effect.
#include "platform/data/omConnection.h"
#include "platform/net/omRestClient.h"

#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// Date and time formats of the ISO kind, for parsing service texts.
struct omIsoFormatSettings {
    QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    QString LongDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QString ShortTimeFormat = QStringLiteral("HH:mm");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss");
    QChar DateSeparator = QLatin1Char(' ');
};
extern const omIsoFormatSettings IsoFormatSettings;

// The label of a SQL Server product version ("15.0.2000.5" -> "SQL2019").
QString SqlServerMajorVersion(const QString &productVersion);

class TdmOmBase : public QObject {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject *sender)>;
    static constexpr QEvent::Type AfterCreateEvent = QEvent::Type(QEvent::User + 1004);

    explicit TdmOmBase(QObject *owner = nullptr);
    ~TdmOmBase() override;

    // The second construction step: the OnCreate handler; in the request
    // client the connection check and the opening of FDConnMain; then the
    // after-create event, delivered before this returns.
    virtual void AfterConstruction();
    // The default OnCreate handler: binds OnAfterCreate to DataModuleAfterCreate.
    void DataModuleCreate(QObject *sender);
    virtual void DataModuleAfterCreate(QObject *sender);

    // Fills the five server facts from FDConnMain; never throws.
    void DoSQLServerVersionInfo();

    // The OnCreate handler a derived module may replace (then no after-create
    // handler is bound).
    NotifyEvent OnCreate;
    NotifyEvent OnAfterCreate;

    bool UseCarriageReturn() const { return FUseCarriageReturn; }
    void setUseCarriageReturn(bool on) { FUseCarriageReturn = on; }
    bool IsResettingAllDataSets() const { return FIsResettingAllDataSets; }
    void setIsResettingAllDataSets(bool on) { FIsResettingAllDataSets = on; }
    QString MajorVersion() const { return FMajorVersion; }
    QString ProductLevel() const { return FProductLevel; }
    QString Edition() const { return FEdition; }
    QString ProductVersion() const { return FProductVersion; }
    QString CompatibilityLevel() const { return FCompatibilityLevel; }

    omdata::Connection *FDConnMain;
    omnet::RestClient RESTClient;

protected:
    bool event(QEvent *e) override;

private:
    bool FIsResettingAllDataSets = false;
    bool FUseCarriageReturn = false;
    QString FMajorVersion;
    QString FProductLevel;
    QString FEdition;
    QString FProductVersion;
    QString FCompatibilityLevel;
};

// Creates a module and runs its second construction step. When that step
// ends the program (omui::ProgramEnd), the module is freed first.
template <class Module, class... Args>
Module *CreateDataModule(Args &&...args)
{
    std::unique_ptr<Module> module(new Module(std::forward<Args>(args)...));
    module->AfterConstruction();
    return module.release();
}
