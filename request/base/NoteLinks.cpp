/*
 * Opens a link in stages: trim, parse, ask if the scheme calls for it, then hand over to the
 * desktop. An empty or invalid target, or any answer but Yes, ends it with false.
 */
#include "request/base/NoteLinks.h"

#include "platform/ui/omMessages.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenNoteLink(const QString &href)
{
    const QString target = href.trimmed();
    if (target.isEmpty())
        return false;
    // This adds a scheme to a bare host name or a local path, so the scheme test must look at the
    // parsed URL, not at the typed text.
    const QUrl url = QUrl::fromUserInput(target);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    const bool addressOnly =
        scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
    if (!addressOnly && omui::showMessage(QStringLiteral("Confirm"),
                                          QStringLiteral("This link is not a web or mail address:\r\n%1\r\n"
                                                         "It may open a file or start a program. Open it?")
                                              .arg(target),
                                          omui::Icon::Question, {omui::Button::Yes, omui::Button::No},
                                          omui::Button::No) != omui::Button::Yes)
        return false;
    return QDesktopServices::openUrl(url);
}
