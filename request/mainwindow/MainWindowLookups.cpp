// The detail page's lookup boxes and the lookups behind them.
#include "request/mainwindow/MainWindowLookups.h"

#include "request/base/LookupRoutines.h"
#include "request/data/RequestDataModule.h"
#include "request/data/RequestStatus.h"
#include "request/mainwindow/MainWindow.h"
#include "request/prefs/LookupColumns.h"

#include "platform/data/omQuery.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

// Fills the detail page's lookup boxes from the data module's queries and carries a chosen unit
// into the request. AttachLookupLists hangs callbacks on the boxes, and showPopup runs them as a
// list opens, so plain boxes are refilled through listRows and code boxes first set the type in
// the codes query they share. The unit box changes its columns on opening, goes back to the name
// column on closing, and hands a choice to UnitChosen, which writes it into the request without
// posting. Code that refills or re-columns a box blocks its signals and puts the edited text back.
void LookupComboBox::showPopup()
{
    if (onDropDown)
        onDropDown();
    QComboBox::showPopup();
}

void UnitLookupCombo::hidePopup()
{
    // The base class closes the list first, because the callback changes the column shown and the
    // current item of the box.
    omlookup::LookupCombo::hidePopup();
    if (onCloseUp)
        onCloseUp();
}

namespace {

// This is both the key the unit box stores with its items and the field UnitChosen locates by, so
// the two uses must stay the same.
const QString kUnitKey = QStringLiteral("RecordNumber");

// Opens a fixed list when its text is clicked.
class FixedListOpener final : public QObject {
public:
    // SetFixedList finds an installed opener by this name, which keeps it to one for each box.
    static inline const QString kName = QStringLiteral("FixedListOpener");
    // The box is the parent, so the filter is destroyed with it and m_box needs no separate
    // cleanup.
    explicit FixedListOpener(QComboBox *box) : QObject(box), m_box(box) { setObjectName(kName); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Read-only is tested at the click, not at installation, so one filter serves a box that
        // changes between fixed and free. Returning true keeps the press from the line edit.
        if (event->type() == QEvent::MouseButtonPress && m_box->lineEdit()->isReadOnly() && m_box->isEnabled()) {
            m_box->showPopup();
            return true;
        }
        return false;
    }

private:
    QComboBox *m_box;
};

// The box lists the lookup's rows; the text being edited stays as it is, so
// the request is not touched by the listing.
void listRows(QComboBox *box, omdata::Query &lookup, const QString &field)
{
    QStringList items;
    if (lookup.active()) {
        // The lookup is shared with other code, so the row it stood on is remembered and restored
        // after the loop.
        const int at = lookup.recNo();
        for (lookup.first(); !lookup.eof(); lookup.next())
            items.append(lookup.fieldByName(field).asString());
        if (at > 0)
            lookup.setRecNo(at);
    }
    // Clearing and refilling would otherwise signal text and index changes as if the user had made
    // them.
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    // A text without an exact match gives index -1, which empties the edit line; setEditText then
    // puts it back. With "Pump" typed and only "Valve" listed, the box still shows "Pump" with no
    // current item.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    box->setEditText(text);
}

}  // namespace

void SetFixedList(QComboBox *box, bool fixed)
{
    QLineEdit *edit = box->lineEdit();
    // A box that is not editable has no line edit, and nothing is changed on it.
    if (!edit)
        return;
    box->setInsertPolicy(fixed ? QComboBox::NoInsert : QComboBox::InsertAtBottom);
    edit->setReadOnly(fixed);
    // The search makes repeated calls harmless: a second filter on the same line edit is never
    // added here.
    if (!box->findChild<QObject *>(FixedListOpener::kName, Qt::FindDirectChildrenOnly))
        edit->installEventFilter(new FixedListOpener(box));
}

omdata::ColumnLookup RequestGridLookup(const QString &field)
{
    omdata::ColumnLookup lookup;
    // Without a data module the result has neither source nor values.
    if (!DataModule1)
        return lookup;
    TDataModule1 &dm = *DataModule1;
    // Both helpers capture by reference and write into the result, so they may only be called
    // within this function.
    const auto list = [&](omdata::Query *source, const char *key, QList<std::pair<QString, QString>> fields = {}) {
        lookup.source = source;
        lookup.keyField = QLatin1String(key);
        lookup.listFields = std::move(fields);
    };
    // the codes of one type, as the detail page's box of the field lists them
    const auto codes = [&](const char *caption, const char *type) {
        list(dm.sqlCodes, "Code",
             {{QStringLiteral("Code"), QLatin1String(caption)}, {QStringLiteral("SiteLimitCodes"), QStringLiteral("Site Limit")}});
        const QString codeType = QLatin1String(type);
        // This callback runs after the function has returned, so it holds its own copy of the type
        // and looks for the data module again. Priority and Reference share one codes query, which
        // has to be set to the right type before each listing.
        lookup.beforeList = [codeType] {
            if (DataModule1)
                DataModule1->SetCodesIncludeManageOption(codeType, false);
        };
    };
    if (field == u"UnitName") {
        QList<std::pair<QString, QString>> columns;
        for (const char *column : {"Site", "Name", "Unit", "Make", "Model"})
            columns.append({QLatin1String(column), QLatin1String(column)});
        // The key is the name, not the record number, because the column filtered is the request's
        // UnitName.
        list(dm.sqlUnits, "Name", columns);
    } else if (field == u"Service") {
        list(dm.sqlServices, "Service");
    } else if (field == u"SubRequester") {
        list(dm.sqlRequesters, "RequesterName");
    } else if (field == u"CostCenter") {
        list(dm.sqlCostCenters, "Code");
    } else if (field == u"Priority") {
        codes("Priorities", "Priority - Requests");
    } else if (field == u"Reference") {
        codes("Code", "Reference - Work Orders");
    } else if (field == u"Status") {
        using namespace RequestStatus;
        // The statuses are fixed values without a query. Replies and All are not among them:
        // RunSearch treats those as search choices, not as contents of the Status field.
        for (QLatin1String status : {Drafts, Submitted, Reviewed, Assigned, Completed, UnResolved, Rejected, Canceled})
            lookup.values << status;
    }
    return lookup;
}

void TfrmOpen::AttachLookupLists()
{
    using Lookup = omdata::Query *TDataModule1::*;
    // The table holds pointers to members, so the query is fetched from the data module when a
    // list opens, not when the box is attached.
    const struct {
        QComboBox *box;
        Lookup lookup;
        const char *field;
    } lists[] = {
        {editRequestor, &TDataModule1::sqlRequesters, "RequesterName"},
        {editService, &TDataModule1::sqlServices, "Service"},
        {editCostCenter, &TDataModule1::sqlCostCenters, "Code"},
    };
    for (const auto &l : lists) {
        auto *box = qobject_cast<LookupComboBox *>(l.box);
        if (!box)
            continue;
        const Lookup lookup = l.lookup;
        const QString field = QLatin1String(l.field);
        // The captures are copies, since the table and loop variables are gone by the time a list
        // opens.
        box->onDropDown = [box, lookup, field] {
            if (DataModule1)
                listRows(box, *(DataModule1->*lookup), field);
        };
    }

    // The priority and reference boxes list the codes of their code type
    // with the sites each code is limited to.
    const std::pair<QComboBox *, const char *> codeBoxes[] = {{editPriority, "Priority - Requests"},
                                                              {editReference, "Reference - Work Orders"}};
    for (const auto &[widget, type] : codeBoxes) {
        auto *box = qobject_cast<omlookup::LookupCombo *>(widget);
        if (!box)
            continue;
        box->setListSource(DataModule1->sqlCodes);
        box->setKeyFieldNames(QStringLiteral("Code"));
        box->clearListColumns();
        box->addListColumn({QStringLiteral("Code"),
                            box == editPriority ? QStringLiteral("Priorities") : QStringLiteral("Code"), 120, 20,
                            false});
        box->addListColumn({QStringLiteral("SiteLimitCodes"), QStringLiteral("Site Limit"), 160, 20, false});
        const QString codeType = QLatin1String(type);
        box->onDropDown = [codeType] {
            if (DataModule1)
                DataModule1->SetCodesIncludeManageOption(codeType, false);
            return true;
        };
    }

    editUnit->setListSource(DataModule1->sqlUnits);
    editUnit->setKeyFieldNames(kUnitKey);
    editUnit->clearListColumns();
    const std::pair<const char *, int> unitColumns[] = {
        {"Site", 80}, {"Name", 160}, {"Unit", 80}, {"Make", 100}, {"Model", 100}};
    for (const auto &[column, width] : unitColumns)
        editUnit->addListColumn({QLatin1String(column), QLatin1String(column), width, 20, false});
    editUnit->setMaxVisibleItems(16);
    editUnit->onDropDown = [this] { return editUnitPropertiesInitPopup(); };
    editUnit->onCloseUp = [this] { editUnitPropertiesCloseUp(); };
    // Called once here so that the box starts on the unit's name before its list has ever been
    // opened.
    editUnitPropertiesCloseUp();
    // Qt emits activated only for a choice by the user, so the setCurrentIndex calls in this code
    // do not reach UnitChosen.
    connect(editUnit, &QComboBox::activated, this, &TfrmOpen::UnitChosen);
}

bool TfrmOpen::editUnitPropertiesInitPopup()
{
    if (!editUnit->isEnabled())
        return false;
    // Changing the shown column must not change the text the request holds.
    const QSignalBlocker block(editUnit);
    const QString text = editUnit->currentText();
    // The columns are about to be rebuilt, so the index of the old set is not carried over;
    // closing the list finds the name column again.
    editUnit->setListFieldIndex(0);
    const bool built = SetupLookupColumns(QStringLiteral("SelectUnitsR"), *editUnit);
    editUnit->setEditText(text);
    return built;
}

void TfrmOpen::editUnitPropertiesCloseUp()
{
    // The box shows the unit's name again; a unit chosen from the list is
    // taken by UnitChosen, so only opening and closing the list leaves the
    // request as it is.
    QStringList fields;
    for (const omlookup::ListColumn &c : editUnit->listColumns())
        fields << c.fieldName;
    const QSignalBlocker block(editUnit);
    const QString text = editUnit->currentText();
    // The position is searched anew because the requester's column set may order the columns
    // differently from the defaults.
    editUnit->setListFieldIndex(FindListColumnIndex(QStringLiteral("Units"), fields));
    // The item showing the text is the current one, so that leaving the box
    // does not take it as a new choice.
    editUnit->setCurrentIndex(editUnit->findText(text, Qt::MatchExactly));
    editUnit->setEditText(text);
}

void TfrmOpen::UnitChosen(int index)
{
    // The request takes the chosen unit's number, name, site and location,
    // and its cost center when the request has none yet.
    const QVariant key = editUnit->itemData(index);
    omdata::Query &requests = *DataModule1->sqlRequests;
    omdata::Query &units = *DataModule1->sqlUnits;
    // The locate moves the units query to the chosen row, which the assignments below read;
    // without a key, an open query or a match the request stays untouched.
    if (!key.isValid() || !units.active() || !units.locate(kUnitKey, key))
        return;
    // A request only being viewed is put into edit mode first; one already being edited or
    // inserted goes straight on.
    if (requests.state() == omdata::DataSetState::Browse && !requests.edit())
        return;
    if (!requests.isEditing())
        return;
    requests.fieldByName(QStringLiteral("UnitNumber")).setValue(units.fieldByName(kUnitKey).value());
    requests.fieldByName(QStringLiteral("UnitName")).setValue(omdata::fieldText(units, "Name"));
    requests.fieldByName(QStringLiteral("Site")).setValue(omdata::fieldText(units, "Site"));
    requests.fieldByName(QStringLiteral("Location")).setValue(omdata::fieldText(units, "Location"));
    const QString costCenter = omdata::fieldText(units, "CostCenter");
    // A cost center already entered wins: a request with "100" keeps it when the unit has "200",
    // while an empty one takes "200".
    if (!costCenter.isEmpty() && omdata::fieldText(requests, "CostCenter").isEmpty())
        requests.fieldByName(QStringLiteral("CostCenter")).setValue(costCenter);
}
