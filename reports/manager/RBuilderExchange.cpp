/*
 * Turns reports into exchange text and back, and moves that text to and from disk. Writing goes
 * through exchangeEntry, whose results a caller may join into one text, and then
 * writeExchangeFile, which has encodeExchangeText pick the encoding. Reading runs the other way:
 * readExchangeLines decodes the bytes and cuts them into lines, and exchangeReports gathers those
 * lines into reports, reading header values through headerValue. File failures leave as
 * std::runtime_error for the calling command to show.
 */
#include "reports/manager/RBuilderExchange.h"

#include "platform/folders/omWholeFile.h"
#include "platform/report/model/omTemplateSyntax.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

namespace {

const char *const kAnsi = "windows-1252";

QString fileError(const QString &what, const QString &fileName, const QString &reason)
{
    return what + QLatin1Char(' ') + fileName + QStringLiteral(": ") + reason;
}

}  // namespace

QString ExtractReportInfo(const QString &fString)
{
    const QString value = headerValue(fString);
    return value.isEmpty() ? QStringLiteral("<Untitled>") : value;
}

QString headerValue(const QString &fString)
{
    // Only the first "=" counts, so a bare "ReportName = Parts = Labor" gives "Parts = Labor".
    // Without any "=", indexOf gives -1, i becomes 0 and the whole line is the value.
    int i = fString.indexOf(QLatin1Char('=')) + 1;
    // Values are written as quoted texts of the template format, so that a
    // name keeps every character; older files hold the bare value.
    if (const std::optional<QString> quoted = omreport::unquotedTemplateText(fString.mid(i)))
        return *quoted;
    while (i < fString.size() &&
           (fString[i] == QLatin1Char(' ') || fString[i] == QLatin1Char('\'') || fString[i] == QLatin1Char('=')))
        ++i;
    QString value = fString.mid(i);
    if (value.endsWith(QLatin1Char('\'')))
        value.chop(1);
    return value;
}

// The definition goes in unchanged. If it already ends with CR LF, the one added here makes an
// empty line, which exchangeReports drops on reading.
QString exchangeEntry(const QString &name, const QString &group, const QString &definition)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("ReportName = ") + omreport::quotedTemplateText(name) + crlf +
           QStringLiteral("ReportGroup = ") + omreport::quotedTemplateText(group) + crlf + definition + crlf;
}

std::vector<ExchangeReport> exchangeReports(const QStringList &lines, const QString &headerlessGroup)
{
    static const QString nameHeader = QStringLiteral("ReportName =");
    static const QString groupHeader = QStringLiteral("ReportGroup =");
    static const QString engineName = QStringLiteral("Template.DatabaseSettings.Name =");
    std::vector<ExchangeReport> reports;
    ExchangeReport current;
    bool headerSeen = false;
    for (const QString &line : lines) {
        if (line.contains(nameHeader)) {
            // A name line closes the report before it. Template lines gathered before the first
            // name are dropped, because current is replaced without being stored.
            if (headerSeen)
                reports.push_back(current);
            current = {ExtractReportInfo(line), QString(), QString()};
            headerSeen = true;
        } else if (line.contains(groupHeader)) {
            // A report without a group keeps none, rather than "<Untitled>".
            current.group = headerValue(line);
        } else if (line.contains(engineName) && current.name.isEmpty()) {
            // Reached only while no name is known, since a name header leaves at least
            // "<Untitled>". The line belongs to the template too, so it is kept as well as read.
            current.definition += line + QStringLiteral("\r\n");
            current.name = ExtractReportInfo(line);
            current.group = headerlessGroup;
            headerSeen = true;
        } else if (!line.isEmpty()) {
            current.definition += line + QStringLiteral("\r\n");
        }
    }
    // The last report has no following name line to close it. Lines with neither kind of name give
    // no report at all.
    if (headerSeen && !current.name.isEmpty())
        reports.push_back(current);
    return reports;
}

QString decodeExchangeText(const QByteArray &bytes)
{
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        // ConvertInitialBom leaves the mark in the text as U+FEFF, so it is removed by hand below.
        QStringDecoder d(*bom, QStringConverter::Flag::ConvertInitialBom);
        QString text = d.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. A lone byte E9 fails here and is then read as Windows-1252 "é".
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi(kAnsi);
    return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}

QByteArray encodeExchangeText(const QString &text)
{
    QStringEncoder ansi(kAnsi);
    if (ansi.isValid()) {
        const QByteArray bytes = ansi.encode(text);
        // Windows-1252 bytes can look like a byte-order mark or like UTF-8,
        // and would then be read as something else.
        if (!ansi.hasError() && decodeExchangeText(bytes) == text)
            return bytes;
    }
    // Example: the two characters "Ã©" are C3 A9 in Windows-1252, which reads back as the UTF-8
    // "é". The comparison fails and the text is written here with its mark.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QStringList readExchangeLines(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(fileError(QStringLiteral("Cannot read"), fileName, f.errorString()).toStdString());
    QString text = decodeExchangeText(f.readAll());
    // CR LF must go first, or each one would turn into two line ends. Dropping one final line end
    // keeps split from adding an empty last line: "A\r\nB\r\n" gives "A" and "B".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void writeExchangeFile(const QString &fileName, const QString &text)
{
    QString error;
    if (!omfolders::writeWholeFile(fileName, encodeExchangeText(text), &error))
        throw std::runtime_error(fileError(QStringLiteral("Cannot write"), fileName, error).toStdString());
}
