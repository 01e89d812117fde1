#include "request/notes/NoteFiles.h"

#include "platform/folders/omWholeFile.h"
#include "platform/htmledit/omHtmlElements.h"
#include "platform/htmledit/omNoteExcess.h"
#include "platform/htmledit/omNoteFormat.h"
#include "platform/htmledit/omNoteReader.h"
#include "platform/process/omBoundedRun.h"
#include "platform/process/omHelperPrograms.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

const QString kConverterName = QStringLiteral("pandoc");

// The files read through the converter, by their suffixes.
bool isConvertedFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("docx") || suffix == QLatin1String("rtf");
}

NoteFile refused(const QString &reason)
{
    return {QString(), reason};
}

QString megabytesText(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

// The file opened for reading, no larger than the bound.
NoteFile checkedFile(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    if (file.size() > omhtml::kMaxNoteFileBytes)
        return refused(
            QStringLiteral("it is larger than a note can hold (%1)").arg(megabytesText(omhtml::kMaxNoteFileBytes)));
    return {};
}

// What pandoc wrote about what went wrong, on one line, its start.
QString converterError(const omproc::BoundedRun &run)
{
    constexpr qsizetype kShown = 300;
    QString said = QString::fromUtf8(run.errors).simplified();
    if (said.size() > kShown)
        said = said.left(kShown) + QChar(0x2026);
    return said.isEmpty() ? QStringLiteral("exit code %1").arg(run.exitCode) : said;
}

NoteFile converted(const QString &fileName, const DocumentConverter &converter)
{
    if (converter.program.isEmpty())
        return refused(QStringLiteral("%1, which reads Word and RTF files, is not installed").arg(kConverterName));
    QFile file(fileName);
    if (NoteFile checked = checkedFile(file); !checked.error.isEmpty())
        return checked;
    file.close();

    // pandoc writes the document's body alone (a template of nothing else),
    // its pictures held in it.
    QTemporaryDir work;
    const QString body = work.filePath(QStringLiteral("body.html"));
    QString error;
    if (!work.isValid() || !omfolders::writeWholeFile(body, QByteArrayLiteral("$body$\n"), &error))
        return refused(QStringLiteral("no temporary file could be written for %1: %2")
                           .arg(kConverterName, work.isValid() ? error : work.errorString()));
    const QString format = QFileInfo(fileName).suffix().toLower();
    // Its own memory bound first (read by its run-time system, up to -RTS;
    // --RTS leaves every later argument to pandoc); the file last, after
    // "--" and as an absolute path, so that no file name is read as an
    // option. The sandbox keeps pandoc from reading anything else, a
    // picture a document links to included.
    const QStringList args{QStringLiteral("+RTS"),
                           QStringLiteral("-M%1m").arg(converter.megabytes),
                           QStringLiteral("-RTS"),
                           QStringLiteral("--RTS"),
                           QStringLiteral("--quiet"),
                           QStringLiteral("--sandbox"),
                           QStringLiteral("--from=") + format,
                           QStringLiteral("--to=html"),
                           QStringLiteral("--self-contained"),
                           QStringLiteral("--template=") + body,
                           QStringLiteral("--"),
                           QFileInfo(fileName).absoluteFilePath()};
    const omproc::BoundedRun run =
        omproc::runBounded(converter.program, args, {converter.seconds * 1000, converter.outputBytes});
    switch (run.outcome) {
    case omproc::BoundedRun::Outcome::NotStarted:
        return refused(QStringLiteral("%1 could not be started (%2)").arg(kConverterName, run.startError));
    case omproc::BoundedRun::Outcome::TimedOut:
        return refused(QStringLiteral("%1 did not finish reading it within %2 seconds")
                           .arg(kConverterName)
                           .arg(converter.seconds));
    case omproc::BoundedRun::Outcome::OutputTooLarge:
        return refused(QStringLiteral("it is larger than a note can hold (over %1 as HTML)")
                           .arg(megabytesText(converter.outputBytes)));
    case omproc::BoundedRun::Outcome::Finished: break;
    }
    if (run.exitCode != 0)
        return refused(QStringLiteral("%1 could not read it (%2)").arg(kConverterName, converterError(run)));
    return {QString::fromUtf8(run.output), QString()};
}

// An HTML or text file: HTML as it is, text by the rule for every note.
NoteFile readFile(const QString &fileName)
{
    QFile file(fileName);
    if (NoteFile checked = checkedFile(file); !checked.error.isEmpty())
        return checked;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    QStringDecoder decoder(QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(bytes);
    return {IsHtmlFile(fileName) ? text : omhtml::noteHtml(text), QString()};
}

}  // namespace

DocumentConverter DocumentConverter::installed()
{
    DocumentConverter converter;
    converter.program = omproc::HelperPrograms().find(kConverterName);
    return converter;
}

bool IsHtmlFile(const QString &fileName)
{
    return QFileInfo(fileName).suffix().startsWith(QLatin1String("htm"), Qt::CaseInsensitive);
}

NoteFile ReadNoteFile(const QString &fileName, const DocumentConverter &converter)
{
    NoteFile file = isConvertedFile(fileName) ? converted(fileName, converter) : readFile(fileName);
    if (!file.error.isEmpty())
        return file;
    // Read as the notes editor will show it: a note it would refuse is not opened.
    const omhtml::ReadNote note = omhtml::readNote(omhtml::checkboxesAsText(file.html));
    if (note.excess != omhtml::NoteExcess::None)
        return refused(
            QStringLiteral("it holds %1, more than a note can show").arg(omhtml::noteExcessText(note.excess)));
    return file;
}
