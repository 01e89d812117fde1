/*
 * Holds the one state object of the process, made on first use, and reads through its open
 * settings or, when there are none, a lasting empty set.
 */
#include "uninstall/UninstallState.h"

TUninstallState &UninstallState()
{
    static TUninstallState state;
    return state;
}

void ResetUninstallState()
{
    UninstallState() = TUninstallState();
}

const TUninstallSettings &Settings()
{
    static const TUninstallSettings none{QString()};
    const auto &s = UninstallState().Settings;
    return s ? *s : none;
}

QString MessageText(int Number, const QString &Default)
{
    return Settings().readString(QStringLiteral("Messages"), QString::number(Number), Default);
}
