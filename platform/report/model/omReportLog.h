#pragma once
// The report engine's logging category.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcReport)
