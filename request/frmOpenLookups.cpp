// The detail page's lookup boxes and the lookups behind them.
#include "frmOpenLookups.h"

#include "DataModule1.h"
#include "frmOpen.h"
#include "omQuery.h"

#include <QSignalBlocker>

void LookupComboBox::showPopup()
{
    if (onDropDown)
        onDropDown();
    QComboBox::showPopup();
}

namespace {

const QString kUnitKey = QStringLiteral("RecordNumber");

// The box lists the lookup's rows (each item keeps the row's key field when
// one is named); the text being edited stays as it is, so the request is not
// touched by the listing.
void listRows(QComboBox *box, omdata::Query &lookup, const QString &field, const QString &keyField)
{
    QList<std::pair<QString, QVariant>> items;
    if (lookup.active()) {
        const int at = lookup.recNo();
        for (lookup.first(); !lookup.eof(); lookup.next())
            items.append({lookup.fieldByName(field).asString(),
                          keyField.isEmpty() ? QVariant() : lookup.fieldByName(keyField).value()});
        if (at > 0)
            lookup.setRecNo(at);
    }
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    for (const auto &[name, key] : items)
        box->addItem(name, key);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    box->setEditText(text);
}

QString text(omdata::Query &q, const char *field)
{
    return q.fieldByName(QLatin1String(field)).asString();
}

}  // namespace

void TfrmOpen::AttachLookupLists()
{
    using Lookup = omdata::Query *TDataModule1::*;
    const struct {
        QComboBox *box;
        Lookup lookup;
        const char *field;
        const char *codeType;   // the codes lookup switches to this code type first
    } lists[] = {
        {editRequestor, &TDataModule1::sqlRequesters, "RequesterName", nullptr},
        {editUnit, &TDataModule1::sqlUnits, "Name", nullptr},
        {editService, &TDataModule1::sqlServices, "Service", nullptr},
        {editPriority, &TDataModule1::sqlCodes, "Code", "Priority - Requests"},
        {editReference, &TDataModule1::sqlCodes, "Code", "Reference - Work Orders"},
        {editCostCenter, &TDataModule1::sqlCostCenters, "Code", nullptr},
    };
    for (const auto &l : lists) {
        auto *box = qobject_cast<LookupComboBox *>(l.box);
        if (!box)
            continue;
        const Lookup lookup = l.lookup;
        const QString field = QLatin1String(l.field);
        const QString codeType = l.codeType ? QLatin1String(l.codeType) : QString();
        const QString keyField = box == editUnit ? kUnitKey : QString();
        box->onDropDown = [box, lookup, field, codeType, keyField] {
            if (!DataModule1)
                return;
            if (!codeType.isEmpty())
                DataModule1->SetCodesIncludeManageOption(codeType, false);
            listRows(box, *(DataModule1->*lookup), field, keyField);
        };
    }
    connect(editUnit, &QComboBox::activated, this, &TfrmOpen::UnitChosen);
}

void TfrmOpen::UnitChosen(int index)
{
    // The request takes the chosen unit's number, name, site and location,
    // and its cost center when the request has none yet.
    const QVariant key = editUnit->itemData(index);
    omdata::Query &requests = *DataModule1->sqlRequests;
    omdata::Query &units = *DataModule1->sqlUnits;
    if (!key.isValid() || !units.active() || !units.locate(kUnitKey, key))
        return;
    if (requests.state() == omdata::DataSetState::Browse && !requests.edit())
        return;
    if (!requests.isEditing())
        return;
    requests.fieldByName(QStringLiteral("UnitNumber")).setValue(units.fieldByName(kUnitKey).value());
    requests.fieldByName(QStringLiteral("UnitName")).setValue(text(units, "Name"));
    requests.fieldByName(QStringLiteral("Site")).setValue(text(units, "Site"));
    requests.fieldByName(QStringLiteral("Location")).setValue(text(units, "Location"));
    const QString costCenter = text(units, "CostCenter");
    if (!costCenter.isEmpty() && text(requests, "CostCenter").isEmpty())
        requests.fieldByName(QStringLiteral("CostCenter")).setValue(costCenter);
}
