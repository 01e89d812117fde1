/*
 * Defines the logging category under which report messages appear as om.report.
 */
#include "platform/report/omReportLog.h"

Q_LOGGING_CATEGORY(lcReport, "om.report")
