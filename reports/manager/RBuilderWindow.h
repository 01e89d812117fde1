#pragma once
// The report manager "Report Management": the report list over the Reports
// table with its row editor, tool bar and grid menu, the scratch query every
// storage operation uses, favourites, the access level of the open report,
// the exchange-file import and export commands and the report designer's
// data dictionary. The request client creates it hidden at start-up and
// keeps it for as long as the program runs; the window works whenever it is
// shown.
#include "reports/mail/ReportMailFiles.h"
#include "reports/manager/ReportFilters.h"
#include "reports/manager/ReportStore.h"

#include "common/forms/AppInfo.h"

#include "platform/data/omQuery.h"
#include "platform/report/devices/omReport.h"
#include "platform/reportdesigner/omReportDesigner.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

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
class WindowLayouts;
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

    // Opening, filtering and running reports. ConnectRBuilder moves the
    // window's own queries to the base connection; the reports' data views
    // stay on the connection given at construction.
    bool ConnectRBuilder(omdata::Connection &FDConnMain);
    // The Defaults row, whose ExportsFolder is where file output goes.
    void setDefaults(omdata::Query &defaults) { FDefaults = &defaults; }
    omdata::Query *defaults() const { return FDefaults; }
    bool OpenReport(const QString &fReportName, const QString &fReportGroup);
    bool ClearFilters();
    bool ClearAllFilters();
    bool ClearTableFilters(const QString &vQuery);
    bool FilterReport(const QString &fTableName, const QString &fFieldName, TppSearchOperatorType fCondition,
                      const QString &fValue, const QString &fParams);
    void FilterReportExtra(const QString &vQuery, const QString &vType);
    bool FilterExist(const QString &fTableName, const QString &fFieldName);
    bool FilterDetail(const QString &fTableName, const QString &fFieldName, const QString &fCondition,
                      const QString &fValue, const QString &fParams);
    bool VerifyFilter(const QString &fTableName, const QString &fFieldName);
    bool ChangeCriteria(omreport::DataView *asql, const QString &aFieldName, omreport::CriteriaOperator aOperator,
                        const QString &aNewFieldValue);
    bool GetSQLObject(omreport::Report *aReport, omreport::DataView *&asql);
    // The header, a line break and the statement the report's main query
    // runs (with its bound condition), in a message box.
    void ShowSQLText(omreport::Report *aReport, const QString &aHeader);
    static QString ConvertToDateTime(const QString &fValue);
    bool SetLabelCaption(const QString &fLabelName, const QString &fNewCaption);
    void OverrideReportParams(const QString &fCaption) { FFilters->setParams(fCaption); }
    bool RunReport();
    bool PrintReport(bool vQuick);
    bool ViewReport();
    bool RunLabel();
    bool UsesOverviewPipeline();
    QString reportParams() const { return FFilters->params(); }
    QString printerChosen() const { return vPrinter; }

    // The main window's answer to the access a report group gives
    // (UserAccessSetting); without one, an opened report has full access.
    std::function<QString(const QString &vReportGroup)> userAccessSetting;

    omreport::Report *ppReport1;
    omreport::DesignerWindow *ppDesigner1;
    omdata::Query *sqlCompanyInfo;
    TAppInfo vAppInfo;                 // the per-user settings given at start-up
    WindowLayouts *Layouts = nullptr;  // where this window and the mail dialog keep their layouts (not owned)

    // Commands
    void dxBarButton5Click();             // Delete Report
    void ExportToFileMenu2Click();        // Export Selected Report to File
    void ExportAllReportsToFile1Click();  // Export All Reports to Single File
    void ExportAllWorkOrderReports1Click();
    void ExportAllPurchaseOrderReports1Click();
    void btnExportAllClick();  // Export All / to Separate Files
    void ExportAllReportsToSeperateFiles1Click() { btnExportAllClick(); }
    void ImportFromFileMenu2Click();  // Import Report(s) from File
    void dxBarButton4Click();         // Convert Report to Latest Version
    void btnUnconvertClick();         // Set All Reports to Unconverted
    void btnFilterClick();            // Filter: the view's filter row
    void btnSearchClick();            // Search: the view's find panel
    void dxBarButton1Click();         // Export Grid Data
    void dxBarButton2Click();         // Reset Grid Layout
    void btnHelpClick();
    void dxBarButton3Click();  // Close
    void btnNewClick();        // New Report
    void btnPrintClick();      // Print Report: the current report in the designer
    // The designer's Save As: the template to a template file (.rtm) of
    // the exchange form; refused without the right to save.
    bool ppDesigner1SaveAs();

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
    omdata::Query *sqlWork;  // the report store's scratch query
    ReportDataDictionary *ppDictionary1;

    // The window
    QTabWidget *PageControl1;
    QWidget *tabOverview;
    QWidget *tabData;
    QWidget *gridData;
    omgrid::GridTableView *View1;
    QLineEdit *editReportName;
    QComboBox *editReportGroup;  // group choice of the row editor
    QComboBox *editConverted;
    QPlainTextEdit *editEmailList;
    QToolBar *barMain;
    NavigatorBar *navData;
    QLabel *lbCount;
    QAction *btnNew;
    QAction *btnHelp;
    QAction *dxBarButton3;  // Close
    QMenu *menuReportsManagement;
    QAction *btnFilter;
    QAction *dxBarButton5;  // Delete Report
    QAction *ExportToFileMenu2;
    QAction *ExportAllReportsToFile1;
    QAction *ExportAllReportsToSeperateFiles1;
    QAction *ExportAllWorkOrderReports1;
    QAction *ExportAllPurchaseOrderReports1;
    QAction *ImportFromFileMenu2;
    QAction *btnUnconvert;
    QAction *dxBarButton4;  // Convert Report to Latest Version
    QAction *dxBarButton1;  // Export Grid Data
    QAction *dxBarButton2;  // Reset Grid Layout
    QAction *btnExportAll;  // in no bar: run by the separate-files item
    QAction *btnSearch;     // in no bar: run by the navigator's search button
    QAction *btnPrint;      // in no bar: Ctrl+P

    // Report mail: the Defaults row's mail settings read, the open report
    // as a PDF in the export folder (made when missing), then the "Send
    // Email" dialog with those settings and the report's recipients. Every
    // failure is shown; the dialog comes up only when all went well.
    void RunEmailDialog();
    // Writes the open report to fFolder + fFileBase + the extension of the
    // format named in fFormat (".pdf" when none is named), replacing a file
    // of that name, and returns that file; throws after saying why when it
    // cannot: omreport::ReportError when the report itself cannot be made
    // (the mail is refused with the reason), else a failure of the file.
    QString ExportReport2(const QString &fFolder, const QString &fFileBase, const QString &fFormat);

protected:
    // The window's reactions to the report list's events; tests replace them.
    virtual void showDataView();
    virtual void focusReportNameEditor();
    virtual bool focusedRowIsGroup() const;

    void showEvent(QShowEvent *event) override;    // FormShow
    void closeEvent(QCloseEvent *event) override;  // FormClose

private:
    static void Inform(const QString &text);  // information box
    // While a row of the list is being edited: shows the Data View page and
    // "Please post or cancel edits first." and is true.
    bool refuseWhileListIsEdited();
    QString bundleFile() const;  // the shipped reports beside the program
    // Stores the reports of an exchange file's lines, counting those stored
    // in count (as far as it got when an error propagates); the import's
    // result: "0", "Report: " and the name, or "Reports Imported: " and
    // the count.
    QString storeExchangeReports(const QStringList &lines, int &count);
    // The new installation's import of the shipped reports: all or none.
    QString importBundle(const QString &file);
    // The template of the report named: from the list's current row when it
    // is stored there, a new empty one for a new report. When the row holds
    // a template this program cannot read, or no row holds the report, the
    // shipped report of that name and group stands in, which the designer's
    // status line says; without one nothing of the report can run, and a
    // message says which report is missing.
    void loadTemplate(const QString &name, const QString &group, bool stored);
    // The shipped report of that name (in that group, unless empty).
    bool shippedTemplate(const QString &name, const QString &group, omreport::ReportTemplate &out) const;
    void closeDesigner();
    // Shows the designer on the report's preview (a new report on its design
    // page); false when it stays closed because the report, which it could
    // only preview, cannot be made (the message has said why).
    bool showDesigner();
    // Saves the designer's template to the Reports row of its name in the
    // report's group: the row it was opened from while the name is that
    // row's, else a new row (a new report keeps the opened one as it was); a
    // name that another report of the group has replaces that report only
    // after the user agreed.
    bool ppDesigner1CustomSaveDoc(const omreport::ReportTemplate &report);
    // "All" and "<All>" stand for no group.
    static bool isAllGroup(const QString &group);
    // The group a new row of the list takes: the open report's, unless that is none.
    QString newRowGroup() const;
    // Asks before the current row's template of the earlier designer is
    // replaced; true when the row holds none or the user agreed.
    bool confirmReplacingEarlierTemplate(const QString &name);
    void ppDesigner1Close();
    void buildDesignerPages();
    bool printOrShowErrors();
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
    qint64 FOpenedRecord = 0;  // RecordNumber of the row the open report came from; 0: a new report
    QString CurrentAccess = QStringLiteral("R");
    QString FBundleFolder;
    QString FSearchPanels;  // the layout's search-panel text, kept for the next save
    DetailBindings *FBindings = nullptr;
    bool FShownOnce = false;
    bool FDesignerPlaced = false;  // the designer has its kept (or first-run) placement
    QString vPrinter;
    bool FromRBuilder = false;
    bool FTemplateUsable = true;          // false: nothing of the open report can run
    QString FStatusText;                  // the designer's status line for the open report; why it cannot run
    omdata::Connection &FDataConnection;  // where the reports' data views run (ADO1)
    omdata::Query *FDefaults = nullptr;
    std::unique_ptr<omreport::QueryPipeline> FCompanyInfo;
    bool FInstallationChecked = false;        // the new-installation import is offered once per run
    ReportMailFiles FMailFiles;               // the files report mail wrote in this run
    std::unique_ptr<ReportStore> FStore;      // look-ups, favourites, groups and template rows; owns sqlWork
    std::unique_ptr<ReportFilters> FFilters;  // the open report's filters and their summary
};

// The report manager of the request client, created at start-up.
extern QPointer<TfrmRBuilder> frmRBuilder;
