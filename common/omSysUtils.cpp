/*
 * Turns the program file's version into texts, trims and prefixes strings, and shows message
 * boxes. The version texts all start from versionParts, which asks for the version afresh on each
 * call; they differ in how many parts they join and whether zeros go in front.
 */
#include "common/omSysUtils.h"

#include "common/omTrace.h"

#include "platform/sys/omProgramFile.h"
#include "platform/ui/omMessages.h"

#include <QStringList>

void GetExeFileVersion(quint16 &major, quint16 &minor, quint16 &release, quint16 &build)
{
    if (const auto v = omsys::programFileVersion()) {
        major = v->major;
        minor = v->minor;
        release = v->release;
        build = v->build;
    }
}

namespace {

// The version parts as decimal texts; 0 for a file without a version.
QStringList versionParts()
{
    // The zeros must be set here, because GetExeFileVersion leaves its outputs alone when the file
    // has no version; ExeVersionText2 then gives "0.0".
    quint16 major = 0, minor = 0, release = 0, build = 0;
    GetExeFileVersion(major, minor, release, build);
    return {QString::number(major), QString::number(minor), QString::number(release), QString::number(build)};
}

}  // namespace

QString ExeVersionText2()
{
    return versionParts().mid(0, 2).join(QLatin1Char('.'));
}

QString ExeVersionText3()
{
    return versionParts().mid(0, 3).join(QLatin1Char('.'));
}

QString ExeVersionText4()
{
    return versionParts().join(QLatin1Char('.'));
}

QString ExeDBVersionText(int n)
{
    QStringList parts = versionParts();
    for (QString &p : parts)
        p = PadLeftWith(p, QLatin1Char('0'), n);
    return parts.join(QLatin1Char('.'));
}

QString TrimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // For a text of blanks alone begin reaches end, the second loop does not run and the result is
    // empty.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

bool IsEmptyStr(const QString &text)
{
    omTraceScope trace("veskSysUtils: IsEmptyStr");
    return TrimText(text).isEmpty();
}

QString PadLeftWith(const QString &text, QChar c, int n)
{
    omTraceScope trace("veskSysUtils: PadLeftWith");
    return QString(qMax(n, 0), c) + text;
}

QString StrToGUID(const QString &text)
{
    omTraceScope trace("veskSysUtils: StrToGUID");
    // Just the length is tested, not the characters. A text that already has its four dashes is 36
    // long and comes back as it is.
    if (text.size() != 32)
        return text;
    return QStringList{text.mid(0, 8), text.mid(8, 4), text.mid(12, 4), text.mid(16, 4), text.mid(20, 12)}
        .join(QLatin1Char('-'))
        .toUpper();
}

void StopMsg(const QString &text)
{
    omTraceScope trace("veskSysUtils: StopMsg");
    omui::MessageRequest request;
    request.caption = QStringLiteral("Error");
    request.text = text;
    request.icon = omui::Icon::Error;
    request.arrowCursor = true;
    omui::messages().show(request);
}

void InfoMsg(const QString &caption, const QString &text)
{
    omTraceScope trace("veskSysUtils: InfoMsg");
    omui::showMessage(caption, text, omui::Icon::Warning);
}
