#pragma once
// A failure ignored on purpose (a routine that promises never to fail, a
// best-effort step) is logged, never swallowed. Called inside a catch block,
// LogIgnoredError writes the error being handled as a warning to the code's
// logging category: "<step> failed and was ignored: <error>".
#include <QMessageLogger>

void LogIgnoredError(QMessageLogger::CategoryFunction category, const char *step);
