// The report manager's parameter labels: the filter summary shown in the
// open report.
#include "reports/RBuilder.h"

bool TfrmRBuilder::SetLabelCaption(const QString &fLabelName, const QString &fNewCaption)
{
    ReportParams = fNewCaption;
    const QString upperName = fLabelName.toUpper();
    ppReport1.definition().forEachObject([&](omreport::ReportObject &o) {
        if (o.name.toUpper().contains(upperName) || o.caption.contains(fLabelName))
            o.caption = fNewCaption;
    });
    return true;
}
