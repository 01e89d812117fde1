#pragma once
// The criteria of a data view as an SQL condition over the view's fields:
// field names checked and quoted, every value bound by the field's type.
#include "platform/data/omConnection.h"
#include "platform/data/omField.h"
#include "platform/report/data/omDataViewError.h"
#include "platform/report/model/omReportModel.h"

#include <QList>
#include <QPair>

#include <vector>

namespace omreport {

struct ViewField {
    QString name;
    omdata::FieldType type = omdata::FieldType::Unknown;
};

struct CriteriaSql {
    QString condition;                       // empty: every row
    QList<QPair<QString, QVariant>> values;  // parameter name (without ':') and bound value
};

// Throws DataViewError for a criterion on a field the view lacks, a value
// that does not fit its field, or Begin and End items that do not pair up.
// Field names are quoted as the dialect quotes them.
CriteriaSql criteriaSql(const std::vector<Criterion> &criteria, const std::vector<ViewField> &fields,
                        const QString &viewName, omdata::Dialect dialect);

// A criterion value read as a date-time (the program's MM/dd/yyyy forms and
// ISO forms); invalid when it is none. dateOnly tells that no time was given.
QDateTime criterionDateTime(const QString &text, bool *dateOnly = nullptr);

}  // namespace omreport
