#pragma once
// The request client's per-user settings record: folders, fonts and sizes,
// theme, tool-bar and grid appearance, prompt on close, default tab, report
// font and the requester's employee number. One process-wide instance,
// AppInfo; the report manager keeps a copy of its own.
#include <QColor>
#include <QString>

namespace omdata {
class Connection;
}

// The application title: the Application column of the rows this client
// writes, the Name of its preference row and the name of its local ini file.
inline const QString ApplicationTitle = QStringLiteral("OrvaneRequest");

struct TUser {
    QString Name;
    QString UserName;
    double RecordNumber = 0;
};

struct TDashboard {
    QString IPAddress;
    QString URL;
    QString Port;
    TUser User;
};

struct TDatabaseParams {
    QString SQLServer;
    QString SQLDatabase;
    QString SQLLogin;
    QString SQLPassword;
    QString SQLDriver;
};

struct TMiddleTierServer {
    QString IPAddress;
    QString URL;
    QString Port;
    QString UserName;
    QString Password;
    TDatabaseParams Database;
};

struct TAppInfo {
    QString AppFolder;  // with a trailing separator
    QString TempFolder;
    QString ConnectFile;                // AppFolder + "OrvaneMaintenance.ini"
    omdata::Connection *ADO = nullptr;  // the client's connection ADO1, not owned
    QString Title;
    double Employee = 0;  // the requester's employee number, key of the user rows
    QString FormFont;
    int FormFontSize = 0;
    QString MemoFont;
    int MemoFontSize = 0;  // below 1 means 9
    QColor ScreenColor;
    QString GridFont;
    int GridFontSize = 0;
    int GridRowHeight = 0;
    int Rap = 0;       // report-designer switch
    QString AppStyle;  // skin name, or "Windows" for the plain system look
    int DockPosition = 0;
    int ButtonDisplay = 0;
    int ImagePosition = 0;
    int DropDownArrows = 0;
    int ShowName = 0;
    int HideImages = 0;
    int Tabs = 0;
    QString MaskNames;
    QString MaskZips;
    QString MaskStates;
    QString MaskPhones;
    int PromptClose = 0;  // non-zero: the main window asks before closing
    bool Developer = false;
    QString DefaultTab;
    bool NotificationOn = false;
    int DefaultTaxRateDecimals = 0;
    int SalesTaxRateDecimals = 0;
    int WOTaxRateDecimals = 0;
    int PartsCostDecimals = 0;
    TDashboard Dashboard;
    TMiddleTierServer MiddleTierServer;
    QString MgmtOfChangeReqEnabled;
    QString MgmtOfChangeWOEnabled;
    QString RptFont;
    int RptFontSize = 0;
    QString SendEmailFromServer;
};

// The process-wide record; empty until SetAppInfoDefaults runs.
extern TAppInfo AppInfo;

// Start values of the report-designer switch and the tool-bar and grid
// appearance values (Rap 1, DropDownArrows 1, the others 0).
void SetAppearanceDefaults(TAppInfo &info);

// Start values, set first thing when the main window is created: theme,
// appearance switches, fonts, the client's folder and settings file, and the
// application-wide hint timing.
void SetAppInfoDefaults(TAppInfo &info);
