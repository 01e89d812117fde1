#pragma once
// The report exchange file: each report is a "ReportName = " line, a
// "ReportGroup = " line and the template text; lines end with CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The value of a header line: what follows the first "=". The writer
// quotes it as a text of the template format, which gives back every name;
// a bare value (older files) is taken without the blanks, apostrophes and
// equals signs right after the "=" and without an apostrophe closing the
// line. "<Untitled>" when nothing is left.
QString ExtractReportInfo(const QString &fString);
// The same value, empty when nothing is left.
QString headerValue(const QString &line);

// One report as written to a file, its name and group quoted.
QString exchangeEntry(const QString &name, const QString &group, const QString &definition);

// The reports of a file's lines as the import reads them: a line holding
// "ReportName =" starts a report, one holding "ReportGroup =" gives its
// group, and a template without headers takes its name from its
// "Template.DatabaseSettings.Name =" line and the group given here. Empty
// lines are dropped; every template line ends with CR LF.
struct ExchangeReport {
    QString name;
    QString group;
    QString definition;
};
std::vector<ExchangeReport> exchangeReports(const QStringList &lines, const QString &headerlessGroup);

// Text of a file: a byte-order mark (UTF-8, UTF-16) chooses the encoding;
// without one, valid UTF-8 is read as such and anything else as Windows-1252.
QString decodeExchangeText(const QByteArray &bytes);
// Bytes of a file: Windows-1252 without a mark when every character fits
// and the bytes read back as the same text, else UTF-8 with its mark, so
// that no character is lost or changed.
QByteArray encodeExchangeText(const QString &text);

// The lines of a file (CR LF, CR or LF end a line); throws std::runtime_error
// when it cannot be read.
QStringList readExchangeLines(const QString &fileName);
// Replaces the file in one step; the old file stays when the write fails
// (std::runtime_error).
void writeExchangeFile(const QString &fileName, const QString &text);
