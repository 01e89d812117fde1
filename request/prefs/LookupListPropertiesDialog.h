#pragma once
// "Set Lookup List Properties": the requester checks the fields a lookup
// list shows, puts them in order and sets each column's caption and width;
// Save stores them as the lookup-list row. The dialog is modeless and is
// released when it closes.
#include "common/forms/AppInfo.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace omdata {
class Query;
}

// One field of the dataset the dialog offers.
struct TGridProps {
    QString FieldName;      // the field's full name
    int FieldLength = 0;    // its display width
    QString DisplayName;    // the column caption
    int DisplayLength = 0;  // the column width in character units
    bool ReadOnly = false;
    bool Visible = false;
};

// Entry i describes field i of the dialog's dataset; entries past the
// dataset's fields keep what an earlier filling left.
constexpr int GridPropsCapacity = 151;
extern std::array<TGridProps, GridPropsCapacity> GridPropsTable;
// The column-list item clicked last: the item a drag moves.
extern int DragItemIndex;

class TfrmGridProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGridProperties(QWidget *parent = nullptr);

    void FormShow();
    void PopulateGridProperties();
    // The first entry whose FieldName equals the name exactly; -1 for none.
    static int GetFieldRecord(const QString &fieldName);
    void ShowFieldProperties();
    void btnUpClick();
    void btnDownClick();
    void btnSaveClick();
    void btnRefreshClick();
    void btnCloseClick();
    void SpeedButton7Click();
    void editDisplayNameExit();
    void editDisplayLengthExit();
    void listColumnsClick();
    // Moves the item of DragItemIndex onto the item at dropRow (-1: beside
    // the items, ignored) with its check mark.
    void listColumnsDragDrop(int dropRow);

    // The main window's help command, called with "set-lookup-lists".
    std::function<void(const QString &topic)> RunHelp;

    TAppInfo vAppInfo;
    QString vSelectList;
    omdata::Query *vDataSet = nullptr;

    QPlainTextEdit *Memo1;
    QLabel *lbGridName;
    QListWidget *listColumns;
    QListWidget *listTemp;
    QLineEdit *editDisplayName;
    QSpinBox *editDisplayLength;
    QLineEdit *editFieldLength;
    QPushButton *btnUp;
    QPushButton *btnDown;
    QPushButton *btnSave;
    QPushButton *btnRefresh;
    QPushButton *SpeedButton7;
    QPushButton *btnLoad;
    QPushButton *btnClose;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createLists();
    void createFieldEdits();
    void createButtons();
    void buildLayout();
    void connectHandlers();
    // The table entry of the selected item; -1 when none.
    int selectedEntry() const;
    void moveSelected(int step);
};

// The dialog opened last; cleared when it closes.
extern QPointer<TfrmGridProperties> frmGridProperties;

// Creates a new dialog for the lookup list with a copy of the settings
// record and the dataset whose fields it offers (none: no fields), centred
// on the window, and shows it modeless.
TfrmGridProperties *OpenGridProperties(QWidget *window, const TAppInfo &info, const QString &listName,
                                       omdata::Query *dataSet,
                                       const std::function<void(const QString &)> &runHelp = {});
