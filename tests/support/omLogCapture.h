#pragma once
// Collects what is logged while it lives, each line as "<category>: <text>".
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace omtest {

class LogCapture {
public:
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
    static inline QStringList lines;

private:
    static void handler(QtMsgType, const QMessageLogContext &ctx, const QString &msg)
    {
        lines << QString::fromUtf8(ctx.category) + ": " + msg;
    }
    QtMessageHandler previous_;
};

}  // namespace omtest
