#pragma once
// "Select Requester": lists the requesters allowed on this computer and sets
// the chosen one as the identified requester.
#include "platform/data/omQuery.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The requester picked in the dialog, for the main window's fields.
struct RequesterChoice {
    QString name;
    double employee = 0;
    QString site;
    QString location;
    QString status;
};

class TfrmRequesters : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRequesters(QWidget *parent = nullptr);
    ~TfrmRequesters() override;

    // Reads the requesters; false when there is none, and the dialog is then
    // not to be shown.
    bool FormCreate();
    void btnProceedClick();
    void btnCancelClick();
    void editRequesterDblClick(QListWidgetItem *item);

    // Set by Proceed; empty name when the dialog closed without a choice.
    const RequesterChoice &choice() const { return FChoice; }

    omdata::Query *sqlReq;
    QListWidget *editRequester;
    QPushButton *btnProceed;
    QPushButton *btnCancel;

private:
    RequesterChoice FChoice;
};

// The dialog while it exists.
extern QPointer<TfrmRequesters> frmRequesters;

// Shows the dialog modally, or lets the installed answer act on it in place
// of a user (tests).
using RequesterDialogAnswer = std::function<void(TfrmRequesters &)>;
void ShowRequesterDialog(TfrmRequesters &dialog);
void SetRequesterDialogAnswer(RequesterDialogAnswer answer);
