#pragma once
// The request client's main window: the status list, date range and request
// grid on the overview page, the current request on the detail page, and the
// whole start-up of the program, which runs when the window is created.
#include "request/data/RequestWindow.h"
#include "request/mainwindow/MainWindowLookups.h"

#include "platform/grid/omGridView.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <exception>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class DetailBindings;
class NavigatorBar;
class NullableDateEdit;
class StatusImageBox;
class NotesBar;
class NotesSpelling;
struct TAppInfo;

class TfrmOpen : public QMainWindow, public RequestWindow {
    Q_OBJECT
public:
    explicit TfrmOpen(QWidget *parent = nullptr);
    ~TfrmOpen() override;

    // Start-up and end.
    void FormCreate();
    // The start-up after the settings are read: data module, connection,
    // requester, preferences, status list, dates and the first search.
    void StartWithSettings();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void AppException(const std::exception &E);

    // Requester identification.
    void GetExtInfo();
    void btnChangeRequesterClick();

    // Request search, status list, grid and pages.
    bool RunSearch(const QString &vSearch);
    void listStatusChange(QListWidgetItem *item);
    void listStatusClick(QListWidgetItem *item);
    void btnRunSearchClick();
    void btnSearchClick();
    void btnViewAllClick();
    void gridDataDblClick();
    void View1DataChanged();
    // False when the click is handled here and the navigator does nothing.
    bool navDataButtonsButtonClick(int buttonIndex);
    // False refuses the change of page.
    bool PageControl1Changing(int newIndex);
    void PageControl1Change(int index);

    // Commands of the main bar, the grid menu and the detail page.
    // The identified requester's requests of the selected status, and the
    // current request, printed through the report manager.
    void btnPrintListClick();
    void btnPrintRequestClick();
    void btnEmailRequestClick();
    void btnViewRecipientsClick();
    // The recipients of the current request's notification, as the
    // recipient list shows them; empty when there are none.
    QString EmailRecipientListText();
    void btnEmailTestClick();
    void btnRefreshLookupListsClick();
    void dxBarButton5Click();
    void SetListProperties(const TAppInfo &vAppInfo, const QString &fListName);
    void btnAppPropertiesClick();
    void btnConnectionInfoClick();
    void btnAboutClick();
    void btnFilterClick();
    void btnFindClick();
    void btnHelpClick();
    void btnExitClick();
    void DisplayWorkOrder();
    // Opens the help site's page of a topic (its root for an empty topic).
    void RunHelp(const QString &vTopic);
    // The address RunHelp opens.
    static QString HelpAddress(const QString &vTopic);
    QString UserAccessSetting(const QString &vReportGroup) const;
    // The unit box's list opening (false cancels it) and closing.
    bool editUnitPropertiesInitPopup();
    void editUnitPropertiesCloseUp();

    // Spelling of the notes editors.
    void SetupSpellChecking();
    void SetupHTMLEditorForSpelling(QTextEdit *vHTMLEditor);

    // RequestWindow
    QString requesterSite() const override { return vSite; }
    QString requesterLocation() const override { return vLocation; }
    bool requireUnit() const override { return vRequireUnit; }
    bool requireService() const override { return vRequireService; }
    void showDetailPage() override;
    bool detailPageShown() const override;
    bool focusedRowIsGroup() const override;
    void setStatusChangeAllowed(bool allowed) override;
    void focusRequesterBox() override;
    void setSendingEmailVisible(bool visible) override;
    bool refusesLeavingRequest() override;

    // True, after saying so, while the current request is being entered or
    // changed: commands that search again wait for it to be saved or
    // cancelled.
    bool RefusedWhileEditing();
    // True, after saying why, while the list may not be searched again: a
    // request is being entered or changed, or the notes editor holds changes
    // to the current request's notes.
    bool RefusedSearchingAgain();

    // The caption of the selected status, or "Replies" when none is.
    QString SelectedStatusCaption(bool fallBackToReplies) const;
    // Selects "Replies", then every item captioned like vStatus.
    void SelectDefaultStatus();
    // The flag file whose existence turns on the start-up diagnostics.
    static QString ErrorCheckFlagFile();

    bool vErrorChecking = false;
    QString vSite;
    QString vLocation;
    QString vStatus;
    bool vRequireUnit = false;
    bool vRequireService = false;
    bool vIncludeInactive = false;
    bool vAllowViewAll = false;
    bool vViewingAll = false;

    QStatusBar *StatusBar1;
    std::array<QLabel *, 5> StatusPanels{};
    QTabWidget *PageControl1;
    QWidget *tabOverview;
    QWidget *tabData;
    QListWidget *listStatus;
    QPushButton *btnWorkOrder;
    QWidget *panelSearch;
    QDateEdit *editFromDate;
    QDateEdit *editThruDate;
    QPushButton *btnRunSearch;
    QWidget *gridData;
    omgrid::GridTableView *View1;
    NavigatorBar *navData;
    QLabel *lbCount;
    QLabel *lbSendingEmail;
    QMenu *dxBarSubItem1;
    QAction *btnPrintRequest;
    QAction *btnPrintList;
    QAction *btnSearch;
    QAction *btnViewAll;
    QAction *btnChangeRequester;
    QMenu *btnEmailOptions;
    QAction *btnEmailRequest;
    QAction *btnViewRecipients;
    QAction *btnEmailTest;
    QMenu *btnSetup;
    QAction *dxBarButton5;
    QAction *btnRefreshLookupLists;
    QAction *btnAppProperties;
    QAction *btnConnectionInfo;
    QAction *btnAbout;
    QAction *btnHelp;
    QAction *GetHelp;
    QAction *btnExit;
    QAction *btnFilter;
    QAction *btnFind;
    QAction *dxBarButton8;

    StatusImageBox *editStatus;
    QComboBox *editRequestor;
    UnitLookupCombo *editUnit;
    QComboBox *editService;
    QComboBox *editPriority;
    QComboBox *editReference;
    QComboBox *editCostCenter;
    NullableDateEdit *editDateDesired;
    QTextEdit *DBHtmlNotes;
    NotesBar *barNotes = nullptr;
    NotesSpelling *Spelling;
    QPushButton *btnChange;
    QLabel *lMgmtOfChange;
    QCheckBox *cbMgmtOfChange;
    QLabel *arrowMgmtOfChange;
    QLabel *stMgmtOfChg;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildCommands();
    void CreateReportManager();
    void AttachNotes();
    void AttachDataModule();
    void AttachLookupLists();
    void UnitChosen(int index);
    QWidget *buildOverviewPage();
    QWidget *buildDetailPage();
    void buildGridColumns();
    void Diagnostic(const QString &text);
    void TakeUsersRow();
    void ApplyRequesterChoice();
    void SetUserPanel();

    DetailBindings *FBindings = nullptr;
    QAction *FSendingEmail = nullptr;
    bool FShown = false;
    QString FSearchedStatus;  // the status caption of the last search
    int FPreviousPage = 0;
};

extern QPointer<TfrmOpen> frmOpen;

// The program's start: the splash shows while the main window is created and
// runs its start-up; the window shows (and frees the splash) once the event
// loop runs. An error of the start-up goes to the window's handler.
void StartMainWindow();
