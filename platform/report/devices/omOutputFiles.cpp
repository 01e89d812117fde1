/*
 * Writes output either as one file, through writeOutputFile, or as a set through StagedFiles. A
 * set takes one add per target and then a single commit; leaving the scope without it removes what
 * was staged. Failures are thrown as DeviceError naming the target, not the temporary file.
 */
#include "platform/report/devices/omOutputFiles.h"

#include "platform/folders/omTemporaryFiles.h"
#include "platform/folders/omWholeFile.h"
#include "platform/report/devices/omReportDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace omreport {

DeviceError outputError(const QString &fileName, const QString &cause)
{
    return DeviceError(
        QStringLiteral("The file \"%1\" could not be written:\r\n%2").arg(QDir::toNativeSeparators(fileName), cause));
}

QString pageFileName(const QString &fileName, int pageNumber)
{
    // Without a slash this is -1, so the folder comes out empty and the name is the whole text.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = fileName.left(slash + 1);
    const QString name = fileName.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString number = QLatin1Char('_') + QString::number(pageNumber);
    // Splitting at the first dot keeps compound endings together: page 3 of "out.d/Sales.tar.gz"
    // becomes "out.d/Sales_3.tar.gz".
    return dot < 0 ? folder + name + number : folder + name.left(dot) + number + name.mid(dot);
}

void requireOutputName(const QString &fileName)
{
    if (QFileInfo(fileName).fileName().trimmed().isEmpty())
        throw DeviceError(QStringLiteral("No file name was given for the output."));
}

void writeOutputFile(const QString &fileName, const QByteArray &bytes)
{
    requireOutputName(fileName);
    QString error;
    if (!omfolders::writeWholeFile(fileName, bytes, &error))
        throw outputError(fileName, error);
}

StagedFiles::~StagedFiles()
{
    for (const QString &temp : std::as_const(m_temps))
        QFile::remove(temp);
}

void StagedFiles::add(const QString &target, const QByteArray &bytes)
{
    const QString temp = omfolders::newTemporaryFileName(target);
    QString error;
    if (!omfolders::writeWholeFile(temp, bytes, &error))
        throw outputError(target, error);
    // Recorded only after the write succeeded, and always as a pair, so that equal positions in
    // both lists belong together.
    m_targets << target;
    m_temps << temp;
}

void StagedFiles::commit()
{
    while (!m_temps.isEmpty()) {
        const QString target = m_targets.takeFirst();
        // Taken off the list before the rename, so the destructor deals only with files still
        // waiting.
        const QString temp = m_temps.takeFirst();
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
            // Saved at once, since removing the file may change errno. The removal is needed here
            // because this name has already left m_temps.
            const int cause = errno;
            QFile::remove(temp);
            throw outputError(target, QString::fromLocal8Bit(std::strerror(cause)));
        }
    }
}

}  // namespace omreport
