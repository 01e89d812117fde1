/*
 * Rethrows the exception being handled to find out its type and text; with none being handled, the
 * bare throw would end the program.
 */
#include "common/omIgnoredError.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>

void LogIgnoredError(QMessageLogger::CategoryFunction category, const char *step)
{
    QString error;
    try {
        throw;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("an error of no known kind");
    }
    qCWarning(category).noquote() << step << "failed and was ignored:" << error;
}
