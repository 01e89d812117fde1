#pragma once
// The utility's build and run settings. The Administrator's factory default
// password and the service access token are secrets: they come from the
// build (or, when set, the environment variables OM_DEFAULT_ADMIN_PASSWORD and
// OM_SERVICE_ACCESS_TOKEN) and are never logged or shown.
#include <QString>

namespace omConfigDefaults {

QString defaultAdminPassword();
QString serviceAccessToken();

// The IV text used when neither the settings file nor the database gives one.
QString defaultIVText();

// The install folder of a settings file that names none: the user's
// Documents folder, ending with a separator.
QString installFolder();

// Host names of the hosted services, shown for a settings file without them.
QString omAppHost();
QString omSrvHost();
QString authAppHost();
QString authSrvHost();

}  // namespace omConfigDefaults
