#pragma once
// A fault in a data view or its criteria that stops a report run.
#include "platform/report/model/omReportError.h"

namespace omreport {

class DataViewError : public ReportError {
public:
    using ReportError::ReportError;
};

}  // namespace omreport
