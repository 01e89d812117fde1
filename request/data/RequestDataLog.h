#pragma once
// The request data module's logging category, "om.request.data".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRequestData)
