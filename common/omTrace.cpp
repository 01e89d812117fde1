/*
 * Logs a debug message when a scope object is built and another when it is destroyed, so early
 * returns and exceptions are traced too. The label must outlive the object, which keeps just the
 * pointer.
 */
#include "common/omTrace.h"

Q_LOGGING_CATEGORY(lcOmTrace, "om.trace", QtWarningMsg)

omTraceScope::omTraceScope(const char *label, const void *instance) : label_(label), instance_(instance)
{
    if (instance_)
        qCDebug(lcOmTrace, "enter %s %p", label_, instance_);
    else
        qCDebug(lcOmTrace, "enter %s", label_);
}

omTraceScope::~omTraceScope()
{
    if (instance_)
        qCDebug(lcOmTrace, "exit %s %p", label_, instance_);
    else
        qCDebug(lcOmTrace, "exit %s", label_);
}
