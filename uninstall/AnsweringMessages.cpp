/*
 * Answers message boxes from a text file in place of a user. show() first appends the box to the
 * event log, if one is named, and then takes the first line with text from the answers file as the
 * button's name. The remaining lines are written back, so the file works as a queue whose state
 * outlives the object. With no usable answer, the box's default button is returned.
 */
#include "uninstall/AnsweringMessages.h"

#include "uninstall/UninstallSystem.h"

#include "platform/folders/omWholeFile.h"

#include <QFile>

namespace {

const char *iconName(omui::Icon icon)
{
    switch (icon) {
    case omui::Icon::Information: return "information";
    case omui::Icon::Warning: return "warning";
    case omui::Icon::Error: return "error";
    case omui::Icon::Question: return "question";
    case omui::Icon::None: break;
    }
    return "none";
}

// Blanks and case are ignored; an unknown word gives None, which the caller turns into the
// fallback.
omui::Button buttonNamed(const QString &name)
{
    static const QList<QPair<QString, omui::Button>> names{
        {QStringLiteral("yes"), omui::Button::Yes},      {QStringLiteral("no"), omui::Button::No},
        {QStringLiteral("ok"), omui::Button::Ok},        {QStringLiteral("cancel"), omui::Button::Cancel},
        {QStringLiteral("abort"), omui::Button::Abort},  {QStringLiteral("retry"), omui::Button::Retry},
        {QStringLiteral("ignore"), omui::Button::Ignore}};
    for (const auto &n : names) {
        if (n.first.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return n.second;
    }
    return omui::Button::None;
}

}  // namespace

TAnsweringMessages::TAnsweringMessages(const QString &answersFile, const QString &eventLog)
    : answersFile_(answersFile), eventLog_(eventLog)
{}

omui::Button TAnsweringMessages::nextAnswer(const omui::MessageRequest &request)
{
    // The request's default button comes first, then its first button, then OK when it lists none.
    const omui::Button fallback = request.defaultButton != omui::Button::None ? request.defaultButton
                                  : request.buttons.isEmpty()                 ? omui::Button::Ok
                                                                              : request.buttons.first();
    QFile in(answersFile_);
    if (!in.open(QIODevice::ReadOnly))
        return fallback;
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        return fallback;
    // The line is used up even if its word is unknown, so a misspelt answer does not shift the
    // later ones.
    const omui::Button answer = buttonNamed(QString::fromUtf8(lines.takeFirst()));
    QString error;
    // If the rewrite fails, the answer still counts, but the next box may read the same line
    // again.
    if (!omfolders::writeWholeFile(answersFile_, lines.join('\n'), &error))
        qCWarning(lcUninstall) << "The answers file" << answersFile_ << "cannot be rewritten:" << error;
    return answer == omui::Button::None ? fallback : answer;
}

omui::Button TAnsweringMessages::show(const omui::MessageRequest &request)
{
    if (!eventLog_.isEmpty()) {
        QString text = request.text;
        // The pair is replaced before the single line feed, or a carriage return would stay
        // behind. Each box thus fills one log line.
        text.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        const QByteArray line = QStringLiteral("box %1: %2 | %3\n")
                                    .arg(QLatin1String(iconName(request.icon)), request.caption, text)
                                    .toUtf8();
        // Appended in one write, as the helper programs append to the same log.
        QFile log(eventLog_);
        if (!log.open(QIODevice::Append | QIODevice::Unbuffered) || !omfolders::writeAllBytes(log, line))
            qCWarning(lcUninstall) << "The event log" << eventLog_ << "cannot be written:" << log.errorString();
    }
    return nextAnswer(request);
}
