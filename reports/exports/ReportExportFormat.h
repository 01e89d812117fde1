#pragma once
// The output device and file extension a format text names ("Adobe
// (.pdf)", "Excel (.xlsx)" ...): the first of ".wmf", ".xlsx", ".xls",
// ".jpg", ".jpeg", ".rtf", ".docx" it contains decides; a text naming none
// of them gives PDF unless it names ".doc", which gives Word.
#include <QString>

struct ReportExportFormat {
    QString device;
    QString extension;  // with its dot
};

ReportExportFormat ReportExportFormatOf(const QString &formatText);
