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

// The box lists the lookup's rows; the text being edited stays as it is, so
// the request is not touched by the listing.
void listRows(QComboBox *box, omdata::Query &lookup, const QString &field)
{
    QStringList names;
    if (lookup.active()) {
        const int at = lookup.recNo();
        for (lookup.first(); !lookup.eof(); lookup.next())
            names << lookup.fieldByName(field).asString();
        if (at > 0)
            lookup.setRecNo(at);
    }
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    box->setEditText(text);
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
        box->onDropDown = [box, lookup, field, codeType] {
            if (!DataModule1)
                return;
            if (!codeType.isEmpty())
                DataModule1->SetCodesIncludeManageOption(codeType, false);
            listRows(box, *(DataModule1->*lookup), field);
        };
    }
}
