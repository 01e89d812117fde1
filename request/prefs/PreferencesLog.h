#pragma once
// The logging category of the preferences and stored layouts,
// "om.request.preferences".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
