/*
 * Supplies the utility's fallback settings from build-time macros, two of which an environment
 * variable can replace at run time. The hosts and the IV text are fixed by the build, while the
 * install folder follows the user's Documents folder.
 */
#include "config/omConfigDefaults.h"

#include "config/omConfigSettings.h"

#include "common/forms/FolderNames.h"

namespace omConfigDefaults {

namespace {

QString runOrBuildSetting(const char *variable, const char *built)
{
    const QString run = qEnvironmentVariable(variable);
    // A variable set to an empty text counts as unset, so the environment cannot blank out a
    // built-in value.
    return run.isEmpty() ? QString::fromUtf8(built) : run;
}

}  // namespace

QString defaultAdminPassword()
{
    return runOrBuildSetting("OM_DEFAULT_ADMIN_PASSWORD", OM_CONFIG_DEFAULT_ADMIN_PASSWORD);
}

QString serviceAccessToken()
{
    return runOrBuildSetting("OM_SERVICE_ACCESS_TOKEN", OM_CONFIG_SERVICE_ACCESS_TOKEN);
}

QString installFolder()
{
    return WithTrailingSeparator(DocumentsFolder());
}

QString defaultIVText()
{
    return QStringLiteral(OM_CONFIG_DEFAULT_IV_TEXT);
}

QString omAppHost()
{
    return QStringLiteral(OM_CONFIG_OM_APP_HOST);
}

QString omSrvHost()
{
    return QStringLiteral(OM_CONFIG_OM_SRV_HOST);
}

QString authAppHost()
{
    return QStringLiteral(OM_CONFIG_AUTH_APP_HOST);
}

QString authSrvHost()
{
    return QStringLiteral(OM_CONFIG_AUTH_SRV_HOST);
}

}  // namespace omConfigDefaults
