#pragma once
// Entry and exit trace of the common library's routines, at debug level in
// the "om.trace" logging category, which is off unless the logging rules
// switch it on.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcOmTrace)

class omTraceScope {
public:
    explicit omTraceScope(const char *label, const void *instance = nullptr);
    ~omTraceScope();
    omTraceScope(const omTraceScope &) = delete;
    omTraceScope &operator=(const omTraceScope &) = delete;

private:
    const char *label_;
    const void *instance_;
};
