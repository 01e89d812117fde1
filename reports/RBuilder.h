#pragma once
// The report manager "Report Management": the report list over the Reports
// table with its row editor, tool bar and grid menu, the scratch query every
// storage operation uses, favourites, the access level of the open report,
// the exchange-file import and export commands and the report designer's
// data dictionary. The request client creates it hidden at start-up and
// keeps it for as long as the program runs; the window works whenever it is
// shown.
#include "platform/data/omQuery.h"
#include "request/base/AppInfo.h"

#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class DetailBindings;
class NavigatorBar;
class ReportDataDictionary;
namespace omgrid {
class GridTableView;
}

class TfrmRBuilder : public QMainWindow {
    Q_OBJECT
public:
    // The queries use the given connection; the access levels come from the
    // users query (the rows of the requesters allowed on this computer with
    // their authorizations). An empty report table gets the bundle of reports
    // in bundleFolder (the program's folder when empty).
    TfrmRBuilder(QWidget *parent, omdata::Connection &connection, omdata::Query &users,
                 const QString &bundleFolder = QString());
    // The second construction step, run by the creator once the window is
    // complete (so that a derived window's hooks take part): restores the
    // window's layout, shows the Overview page and opens the report list,
    // which imports the bundle into an empty report table.
    void FormCreate();

    // The window's copy of the per-user settings.
    void setAppInfo(const TAppInfo &info) { vAppInfo = info; }
    const TAppInfo &appInfo() const { return vAppInfo; }
    // Opens the help page of a topic; the window's Help button is enabled
    // only while it is set.
    std::function<void(const QString &topic)> RunHelp;

    // Report list and groups
    bool RunSearch();
    void PopulateReportGroups();

    // Favourites and group lists
    void AddToFavorites(const QString &fReportName, const QString &fReportGroup, const QString &fUserName);
    void DropFromFavorites(const QString &fReportName, const QString &fReportGroup, const QString &fUserName);
    void PopulatePublicReports(const QString &fGroup, QListWidget *fList);
    void PopulateFavoritesReports(const QString &fGroup, QListWidget *fList, const QString &fLogin);

    // Access level of the open report: "F" full, "R" read, "N" none.
    void SetAccess(const QString &vCategory, const QString &vItem);
    QString currentAccess() const { return CurrentAccess; }

    // The report last opened; its group is the default group of new rows and
    // the group of single exports.
    void setCurrentReport(const QString &name, const QString &group);
    QString currentReportName() const { return CurrentReportName; }
    QString currentReportGroup() const { return CurrentReportGroup; }

    // Storage of single reports
    int LocateReport(const QString &fReportName, const QString &fReportGroup);
    bool WriteReport(const QString &fReportName, const QString &fReportGroup, const QString &fReportDef);

    // Exchange files
    QString ExportReportToFile(const QString &fReportName, const QString &fReportGroup, const QString &fFileName);
    QString ImportReportFromFile(const QString &fFileName, bool fPreCount);
    void importNewInstallation();

    // Conversion of the current row from its last imported template
    bool ConvertReportFD();

    // Commands
    void dxBarButton5Click();              // Delete Report
    void ExportToFileMenu2Click();          // Export Selected Report to File
    void ExportAllReportsToFile1Click();    // Export All Reports to Single File
    void ExportAllWorkOrderReports1Click();
    void ExportAllPurchaseOrderReports1Click();
    void btnExportAllClick();               // Export All / to Separate Files
    void ExportAllReportsToSeperateFiles1Click() { btnExportAllClick(); }
    void ImportFromFileMenu2Click();        // Import Report(s) from File
    void dxBarButton4Click();               // Convert Report to Latest Version
    void btnUnconvertClick();               // Set All Reports to Unconverted
    void btnFilterClick();                  // Filter: the view's filter row
    void btnSearchClick();                  // Search: the view's find panel
    void dxBarButton1Click();               // Export Grid Data
    void dxBarButton2Click();               // Reset Grid Layout
    void btnHelpClick();
    void dxBarButton3Click();               // Close

    // Window events
    void PageControl1Change();
    void View1CellDblClick();
    void View1FocusedRecordChanged();
    // The navigator's clicks: false when handled here.
    bool navDataButtonsButtonClick(int buttonIndex);

    // Row events of the report list
    void sqlReportsAfterOpen(omdata::Query &);
    void sqlReportsAfterInsert(omdata::Query &);
    void sqlReportsBeforeInsert(omdata::Query &);
    void sqlReportsBeforeEdit(omdata::Query &);
    void sqlReportsBeforePost(omdata::Query &);
    void sqlReportsBeforeDelete(omdata::Query &);

    omdata::Query *sqlReports;
    omdata::Query *sqlWork;
    ReportDataDictionary *ppDictionary1;

    // The window
    QTabWidget *PageControl1;
    QWidget *tabOverview;
    QWidget *tabData;
    QWidget *gridData;
    omgrid::GridTableView *View1;
    QLineEdit *editReportName;
    QComboBox *editReportGroup;            // group choice of the row editor
    QComboBox *editConverted;
    QPlainTextEdit *editEmailList;
    QToolBar *barMain;
    NavigatorBar *navData;
    QLabel *lbCount;
    QAction *btnNew;
    QAction *btnHelp;
    QAction *dxBarButton3;                  // Close
    QMenu *menuReportsManagement;
    QAction *btnFilter;
    QAction *dxBarButton5;                  // Delete Report
    QAction *ExportToFileMenu2;
    QAction *ExportAllReportsToFile1;
    QAction *ExportAllReportsToSeperateFiles1;
    QAction *ExportAllWorkOrderReports1;
    QAction *ExportAllPurchaseOrderReports1;
    QAction *ImportFromFileMenu2;
    QAction *btnUnconvert;
    QAction *dxBarButton4;                  // Convert Report to Latest Version
    QAction *dxBarButton1;                  // Export Grid Data
    QAction *dxBarButton2;                  // Reset Grid Layout
    QAction *btnExportAll;                  // in no bar: run by the separate-files item
    QAction *btnSearch;                     // in no bar: run by the navigator's search button

protected:
    // The window's reactions to the report list's events; tests replace them.
    virtual void showDataView();
    virtual void focusReportNameEditor();
    virtual bool focusedRowIsGroup() const;

    void showEvent(QShowEvent *event) override;   // FormShow
    void closeEvent(QCloseEvent *event) override; // FormClose

private:
    static void Inform(const QString &text);   // information box
    void defineReportFields();
    void buildWindow();
    QWidget *buildOverviewPage();
    QWidget *buildDataViewPage();
    void buildToolBar();
    void buildMenu();
    void buildGridColumns();
    void centreOnOpeningWindow();
    // Walks the list from the current row (or the first) and writes the
    // reports whose name contains the filter into one chosen file.
    void exportListToSingleFile(bool fromFirstRow, const QString &nameFilter);

    omdata::Query &Users;
    QString CurrentReportName;
    QString CurrentReportGroup;
    QString CurrentAccess = QStringLiteral("R");
    QString FBundleFolder;
    TAppInfo vAppInfo;
    QString FSearchPanels;                  // the layout's search-panel text, kept for the next save
    DetailBindings *FBindings = nullptr;
    bool FShownOnce = false;
};
