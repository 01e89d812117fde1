/*
 * Lets the user pick which requester from the Employees table is working at this computer.
 * FormCreate fills the list and has to succeed before ShowRequesterDialog is called. Its query
 * stays open afterwards, because Proceed looks the picked name up in the same result. Proceed
 * stores the choice in FChoice, GlobalRecord.UserFullName and AppInfo.Employee before it accepts;
 * Cancel changes none of them.
 */
#include "request/mainwindow/SelectRequesterDialog.h"

#include "request/base/UserIdentityNames.h"
#include "request/data/RequestDataModule.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TfrmRequesters> frmRequesters;

namespace {
// Empty unless SetRequesterDialogAnswer installs one; it then serves every later dialog until
// another answer, or an empty one, replaces it.
RequesterDialogAnswer dialogAnswer;
}

void SetRequesterDialogAnswer(RequesterDialogAnswer answer)
{
    dialogAnswer = std::move(answer);
}

void ShowRequesterDialog(TfrmRequesters &dialog)
{
    if (dialogAnswer)
        dialogAnswer(dialog);
    else
        dialog.exec();
}

TfrmRequesters::TfrmRequesters(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmRequesters"));
    setWindowTitle(QStringLiteral("Select Requester"));
    resize(233, 362);
    // The QPointer turns null by itself when the dialog is destroyed, so the destructor has
    // nothing to reset.
    frmRequesters = this;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please select from this list of requesters."), this));
    auto *group = new QGroupBox(QStringLiteral("Requesters"), this);
    auto *groupLayout = new QVBoxLayout(group);
    editRequester = new QListWidget(group);
    editRequester->setObjectName(QStringLiteral("editRequester"));
    groupLayout->addWidget(editRequester);
    layout->addWidget(group, 1);
    auto *buttons = new QHBoxLayout;
    btnProceed = new QPushButton(QStringLiteral("Proceed"), this);
    btnProceed->setObjectName(QStringLiteral("btnProceed"));
    btnProceed->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnProceed);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    sqlReq = new omdata::Query(DataModule1 ? DataModule1->ADO1 : nullptr, this);
    sqlReq->setObjectName(QStringLiteral("sqlReq"));
    sqlReq->setReadOnly(true);

    connect(btnProceed, &QPushButton::clicked, this, &TfrmRequesters::btnProceedClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmRequesters::btnCancelClick);
    connect(editRequester, &QListWidget::itemDoubleClicked, this, &TfrmRequesters::editRequesterDblClick);
}

TfrmRequesters::~TfrmRequesters() = default;

// Meant to run once per dialog: the list is not cleared before rows are added, so a second call
// would append the names again.
bool TfrmRequesters::FormCreate()
{
    sqlReq->close();
    sqlReq->clearSql();
    sqlReq->addSql(
        QStringLiteral("select RecordNumber, RequesterName, RequesterSite, RequesterLocation, RequesterStatus"));
    sqlReq->addSql(QStringLiteral("from Employees"));
    // A row qualifies by naming this computer or by the literal '<All>'; rows with an empty or
    // null name are left out.
    sqlReq->addSql(QStringLiteral("where Requester='Y' and (RequesterName<>'' and RequesterName is not Null) and "
                                  "(RequesterComputer=:pComputer or RequesterComputer='<All>')"));
    sqlReq->addSql(QStringLiteral("order by RequesterName"));
    sqlReq->paramByName(QStringLiteral("pComputer")).setAsString(GetLocalComputerName());
    sqlReq->open();
    // With no requester to offer, the remembered name is dropped too, so no earlier user stays
    // identified.
    if (sqlReq->isEmpty()) {
        GlobalRecord.UserFullName.clear();
        return false;
    }
    for (sqlReq->first(); !sqlReq->eof(); sqlReq->next())
        editRequester->addItem(sqlReq->fieldByName(QStringLiteral("RequesterName")).asString());
    // The first row is only the fallback. With Adams, Baker and Cole listed and "Baker"
    // remembered, row 1 ends up current; a remembered "baker" matches nothing and row 0 stays.
    editRequester->setCurrentRow(0);
    const QList<QListWidgetItem *> same =
        editRequester->findItems(GlobalRecord.UserFullName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!same.isEmpty())
        editRequester->setCurrentItem(same.first());
    return true;
}

void TfrmRequesters::btnProceedClick()
{
    QListWidgetItem *item = editRequester->currentItem();
    if (!item || item->text().isEmpty())
        return;
    const QString name = item->text();
    // The fill loop left the cursor past the last row, so it has to be moved to the picked row
    // before any field is read.
    if (!sqlReq->locate(QStringLiteral("RequesterName"), name))
        return;
    const auto text = [this](const char *f) { return sqlReq->fieldByName(QLatin1String(f)).asString(); };
    FChoice = {name, sqlReq->fieldByName(QStringLiteral("RecordNumber")).asFloat(), text("RequesterSite"),
               text("RequesterLocation"), text("RequesterStatus")};
    GlobalRecord.UserFullName = name;
    AppInfo.Employee = FChoice.employee;
    accept();
}

void TfrmRequesters::btnCancelClick()
{
    reject();
}

// The double-click has already made the item current, so Proceed finds it without the argument.
void TfrmRequesters::editRequesterDblClick(QListWidgetItem *)
{
    btnProceedClick();
}
