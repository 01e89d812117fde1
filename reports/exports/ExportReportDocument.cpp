/*
 * Writes the open report with its layout to a file of the chosen format. The table kFormats feeds
 * both the format list of the base dialog and the choice of output device, so a row's position is
 * the index that deviceOf and firstFile work with. writeFile passes the report and the device to
 * PrintReportToFile, while firstFile names the file the base dialog asks about and opens.
 */
#include "reports/exports/ExportReportDocument.h"

#include "reports/exports/ReportFileOutput.h"

#include "platform/report/devices/omFileDevices.h"
#include "platform/report/devices/omOutputFiles.h"

#include <QCheckBox>

namespace {

// One row of kFormats. The extension has no dot, and the device is what deviceOf returns for the
// row.
struct DocumentFormat {
    const char *item;
    QString device;
    const char *extension;
    const char *filters;
};

// The older binary workbook and Word's .docx are not written, so the save
// dialog offers the forms that are.
const DocumentFormat kFormats[] = {
    {"Acrobat Document (pdf)", omreport::kPdfDevice, "pdf", "Adobe Acrobat (*.pdf);;All Files (*)"},
    {"Excel Report (xlsx)", omreport::kXlsxReportDevice, "xlsx", "Microsoft Excel (*.xlsx);;All Files (*)"},
    {"Excel Data Only (xlsx)", omreport::kXlsxDataDevice, "xlsx", "Microsoft Excel (*.xlsx);;All Files (*)"},
    {"Word Document (doc)", omreport::kDocDevice, "doc", "Microsoft Word (*.doc);;All Files (*)"},
    {"HTML File (html)", omreport::kHtmlDevice, "html", "HTMLFile (*.htm *.html);;All Files (*)"},
    {"Rich Text Document (rtf)", omreport::kRtfDevice, "rtf", "Rich Text (*.rtf);;All Files (*)"},
    {"Plain Text (txt)", omreport::kTextFileDevice, "txt", "Plain Text (*.txt);;All Files (*)"},
    {"JPEG Image (jpg)", omreport::kJpegDevice, "jpg", "JPEG GRaphic File (*.jpg);;All Files (*)"},
    {"GIF Image (gif)", omreport::kGifDevice, "gif", "Gif Graphic File (*.gif);;All Files (*)"},
    {"BMP Image (bmp)", omreport::kBmpDevice, "bmp", "BMP Graphic File (*.bmp);;All Files (*)"},
};
// The index of the JPEG row, counted from 0. The rows from here to the end must all be picture
// formats, and a row inserted above them moves this number up by one.
constexpr int kFirstPictureFormat = 7;

// Keeps the order of kFormats, on which the meaning of formatIndex rests. The empty last member
// means that the save dialog is offered no name.
std::vector<ExportFileFormat> documentFormats()
{
    std::vector<ExportFileFormat> out;
    for (const DocumentFormat &f : kFormats)
        out.push_back(
            {QString::fromUtf8(f.item), QString::fromUtf8(f.extension), QString::fromUtf8(f.filters), QString()});
    return out;
}

ExportFileDialog::Texts texts()
{
    ExportFileDialog::Texts t;
    t.objectName = QStringLiteral("frmExportReportDocument");
    t.caption = QStringLiteral("Ouput Report Document");
    t.text = QStringLiteral("Outputs report and includes as much report formatting as possible.");
    t.formatTitle = QStringLiteral("Select Output Format");
    t.formatColumns = 2;
    t.saveTitle = QStringLiteral("Output File");
    t.openCaption = QStringLiteral("Open file after output");
    t.closeCaption = QStringLiteral("Close this form after output");
    t.failure = QStringLiteral("The report could not be written.");
    t.closeBeforeOpening = true;
    return t;
}

}  // namespace

TfrmExportReportDocument::TfrmExportReportDocument(omdata::Query *defaults, QWidget *parent)
    : ExportFileDialog(texts(), documentFormats(), defaults, parent)
{
    // Shown as the users know it; the output never stops for the engine's
    // own print dialog.
    cbDialog = new QCheckBox(QStringLiteral("Show options dialog before output"), this);
    cbDialog->setObjectName(QStringLiteral("cbDialog"));
    cbDialog->setChecked(true);
    addOption(cbDialog);
}

QString TfrmExportReportDocument::deviceOf(int format)
{
    // An index outside 0 to 9, such as -1, gives an empty device name instead of a read outside
    // the table.
    return format >= 0 && format < int(std::size(kFormats)) ? kFormats[format].device : QString();
}

QString TfrmExportReportDocument::defaultFileName() const
{
    return initialFolder + QLatin1Char('/') + ReportFileBase({m_report ? m_report->definition().name : QString()});
}

QString TfrmExportReportDocument::firstFile(const QString &fileName) const
{
    // Index 8 (GIF) asks pageFileName for the name of page 1; index 6 (plain text) is below the
    // limit and gives fileName unchanged.
    return formatIndex() >= kFirstPictureFormat ? omreport::pageFileName(fileName, 1) : fileName;
}

QString TfrmExportReportDocument::writeFile(const QString &fileName, QString *)
{
    // m_report is a QPointer, so it is null both when no report was set and when the report has
    // been destroyed since.
    if (!m_report)
        return QStringLiteral("There is no report to write.");
    return PrintReportToFile(*m_report, deviceOf(formatIndex()), fileName);
}
