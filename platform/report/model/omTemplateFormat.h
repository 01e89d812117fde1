#pragma once
// Reading and writing a report template in our text format
// (docs/report-templates.md).
#include "platform/report/model/omReportModel.h"
#include "platform/report/model/omTemplateSyntax.h"

#include <QStringList>

namespace omreport {

// The template of a text in our format. Keys and blocks this program does
// not know are kept in the model and named in warnings (with their lines).
// Throws TemplateError, naming the line, for anything malformed.
ReportTemplate readReportTemplate(const QString &text, QStringList *warnings = nullptr);

// The text of a template; reading it back gives the same template.
QString writeReportTemplate(const ReportTemplate &report);

}  // namespace omreport
