/*
 * Diverts QDesktopServices::openUrl for the listed schemes to the recorder, whose slot appends to
 * opened.
 */
#include "tests/support/omUrlRecorder.h"

#include <QDesktopServices>

namespace omtest {

namespace {
const char *const kSchemes[] = {"http", "https", "mailto", "file", "ftp"};
}

UrlRecorder::UrlRecorder()
{
    // Qt calls the slot by its name, so renaming open means changing this string too.
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

QStringList UrlRecorder::texts() const
{
    QStringList out;
    for (const QUrl &url : opened)
        out << url.toString();
    return out;
}

}  // namespace omtest
