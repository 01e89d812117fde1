/*
 * Defines the category once; logging rules select it as "om.report".
 */
#include "platform/report/model/omReportLog.h"

Q_LOGGING_CATEGORY(lcReport, "om.report")
