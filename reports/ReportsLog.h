#pragma once
// The logging category of the report manager (om.reports).
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcReports)
