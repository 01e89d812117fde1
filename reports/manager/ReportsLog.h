#pragma once
// The report manager's logging category, "om.reports".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcReports)
