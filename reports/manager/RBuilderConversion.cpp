#include "reports/manager/RBuilderConversion.h"

#include "reports/manager/RBuilderWindow.h"

#include "common/omSysUtils.h"

#include "platform/ui/omCursor.h"

#include <QRegularExpression>

QString ConvertReportStrings(const QString &vDefinition)
{
    static const std::pair<QLatin1String, QLatin1String> rules[] = {
        {QLatin1String("daADOQueryDataView"), QLatin1String("daFireDacQueryDataView")},
        {QLatin1String("Bitmap"), QLatin1String("AutoDetect")},
        {QLatin1String("GIF"), QLatin1String("AutoDetect")},
        {QLatin1String("JPEG"), QLatin1String("AutoDetect")},
        {QLatin1String("PNG"), QLatin1String("AutoDetect")},
        {QLatin1String("MetaFile"), QLatin1String("AutoDetect")},
    };
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = vDefinition.split(lineBreak);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();  // a final line break ends the last line
    else if (vDefinition.isEmpty())
        lines.clear();
    QString result;
    for (QString &line : lines) {
        for (const auto &[search, replacement] : rules) {
            if (line.contains(search)) {
                line.replace(search, replacement);
                break;
            }
        }
        result += line + QStringLiteral("\r\n");
    }
    return result;
}

bool TfrmRBuilder::ConvertReportFD()
{
    omui::CursorScope wait(Qt::WaitCursor);
    auto failed = [] {
        omui::CursorScope arrow(Qt::ArrowCursor);
        StopMsg(QStringLiteral("Failed to convert report to new FD format."));
        return false;
    };
    // Without a row there is nothing to convert (editing would start a new one).
    if (!sqlReports->active() || sqlReports->isEmpty())
        return failed();
    try {
        // The row's own imported template: a report of the same name in
        // another group keeps its text to itself.
        const QString newDef =
            FStore->importedTemplate(sqlReports->fieldByName(QStringLiteral("RecordNumber")).asLargeInt());

        sqlReports->setTag(99);
        sqlReports->edit();
        // Without an imported template there is nothing to rebuild from: the
        // row keeps the template it holds (one saved by the designer has none).
        if (!newDef.trimmed().isEmpty())
            sqlReports->fieldByName(QStringLiteral("fdDef")).setAsString(ConvertReportStrings(newDef));
        sqlReports->fieldByName(QStringLiteral("Converted")).setAsString(QStringLiteral("Y"));
        // A refused post (a row without a name) stores nothing: not converted.
        const bool stored = sqlReports->post();
        sqlReports->setTag(0);
        if (!stored)
            return failed();
        return true;
    } catch (const std::exception &) {
        return failed();
    }
}

void TfrmRBuilder::dxBarButton4Click()
{
    if (ConvertReportFD())
        Inform(QStringLiteral("The report has been converted to latest version."));
}

void TfrmRBuilder::btnUnconvertClick()
{
    try {
        FStore->markAllUnconverted();
    } catch (const std::exception &e) {
        StopMsg(QString::fromStdString(e.what()));
        return;
    }
    Inform(QStringLiteral("All reports have been flagged as unconverted."));
}
