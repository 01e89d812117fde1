#include "omConfigMessages.h"

#include "omMessages.h"

void InformationBox(const QString &text)
{
    omui::showMessage(QStringLiteral("Information"), text, omui::Icon::Information);
}

void WarningBox(const QString &text)
{
    omui::showMessage(QStringLiteral("Warning"), text, omui::Icon::Warning);
}
