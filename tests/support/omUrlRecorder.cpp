#include "tests/support/omUrlRecorder.h"

#include <QDesktopServices>

namespace omtest {

namespace {
const char *const kSchemes[] = {"http", "https", "file", "mailto"};
}

UrlRecorder::UrlRecorder()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

}  // namespace omtest
