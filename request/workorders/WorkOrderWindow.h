#pragma once
// "Work Order Info": the work order assigned to a request, read-only — its
// header and notes from WoMaster, its service and part lines from WoDetail,
// with each line's general, safety and unit-specific notes.
#include <QDialog>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextBrowser;
class QTextEdit;
class DetailBindings;
class NullableDateEdit;

namespace omdata {
class Query;
}
namespace omgrid {
class GridTableView;
}

class TfrmWo : public QDialog {
    Q_OBJECT
public:
    // The queries run on the data module's connection ADO1.
    explicit TfrmWo(QWidget *owner = nullptr);
    ~TfrmWo() override;

    void FormCreate();
    void FormClose();
    void btnCloseClick();

    // Opens the full-window notes editor, read-only, on a notes field of the
    // current service or part line (through the hidden editor of its grid).
    void ViewNotes(omdata::Query *dataSet, QTextEdit *hiddenEditor, const QString &field);
    // Right click in the work order's notes: the notes menu, read-only.
    void DBHtmlWONotesContextMenu(const QPoint &pos);

    omdata::Query *sqlWkOrders;
    omdata::Query *sqlWkServices;
    omdata::Query *sqlWkParts;

    QLineEdit *editNumbered;
    QLineEdit *editUnitName;
    QLineEdit *editSite;
    QLineEdit *editCompany;
    NullableDateEdit *editScheduledDate;
    NullableDateEdit *editCompletedDate;
    QLineEdit *editReference;
    QLineEdit *editHubReading;
    QLineEdit *editDowntime;
    QLineEdit *editWOCategoryID;
    QLineEdit *editRequester;
    QLineEdit *editWOGroup;
    QLineEdit *editEmployee;
    QCheckBox *cbMgmtOfChange;
    QTextBrowser *DBHtmlWONotes;
    QPushButton *btnClose;

    omgrid::GridTableView *ViewServices;
    omgrid::GridTableView *ViewParts;
    QMenu *menuServices;
    QMenu *menuParts;
    QTextEdit *DBHtmlSNotes;
    QTextEdit *DBHtmlPNotes;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;  // Escape closes (and releases) the window too

private:
    omdata::Query *makeQuery(const char *name, const QString &sql);
    QWidget *buildHeader();
    omgrid::GridTableView *buildLines(const QString &name, omdata::Query *dataSet, QTextEdit *hiddenEditor,
                                      QMenu *&menu);
    void buildServiceColumns();
    void buildPartColumns();

    DetailBindings *FHeader;
    QPointer<DetailBindings> FNotesBinding;  // the hidden editor's current field
    bool FClosed = false;
};

// The window while it exists; each display of a work order makes a new one.
extern QPointer<TfrmWo> frmWo;

// Shows the work order whose number a request holds in WorkOrder, centred
// on the main window and modal. An information box instead when the number
// is 0 or empty, matches no work order, or matches several.
void ShowWorkOrderInfo(const QVariant &workOrder, QWidget *mainWindow);
