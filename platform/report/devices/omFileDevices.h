#pragma once
// The devices that write a report to files, registered by the names
// reports and programs use for them:
//   "PDF"                       PDF document
//   "XlsxReport", "XLSReport"   Excel workbook laid out like the printout
//   "XlsxData"                  Excel workbook of the report's data
//   "DOC"                       Word document
//   "RTF"                       Rich Text document
//   "HTMLFile"                  web page
//   "ReportTextFile"            plain text
//   "JPEG", "BMP", "GIF"        a picture a page
//   "MetaFile", "ArchiveFile"   formats the engine does not write: they
//                               fail with a message naming the nearest one
#include <QString>

namespace omreport {

inline const QString kXlsxReportDevice = QStringLiteral("XlsxReport");
inline const QString kXlsReportDevice = QStringLiteral("XLSReport");
inline const QString kXlsxDataDevice = QStringLiteral("XlsxData");
inline const QString kDocDevice = QStringLiteral("DOC");
inline const QString kRtfDevice = QStringLiteral("RTF");
inline const QString kHtmlDevice = QStringLiteral("HTMLFile");
inline const QString kTextFileDevice = QStringLiteral("ReportTextFile");
inline const QString kJpegDevice = QStringLiteral("JPEG");
inline const QString kBmpDevice = QStringLiteral("BMP");
inline const QString kGifDevice = QStringLiteral("GIF");
inline const QString kMetaFileDevice = QStringLiteral("MetaFile");
inline const QString kArchiveDevice = QStringLiteral("ArchiveFile");

// Registers them all (again, harmlessly, when called twice).
void registerFileDevices();

}  // namespace omreport
