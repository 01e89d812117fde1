#pragma once
// The main window's logging category, "om.request.window"; its start-up
// logs to "om.request.start".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)
