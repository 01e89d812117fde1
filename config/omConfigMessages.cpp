/*
 * Passes messages on to the shared message display, fixing the title and icon for each kind.
 */
#include "config/omConfigMessages.h"

#include "platform/ui/omMessages.h"

void InformationBox(const QString &text)
{
    omui::showMessage(QStringLiteral("Information"), text, omui::Icon::Information);
}

void WarningBox(const QString &text)
{
    omui::showMessage(QStringLiteral("Warning"), text, omui::Icon::Warning);
}
