/*
 * Appends a script's name, unchecked, to the folder compiled in as OM_TEST_SCRIPTS.
 */
#include "tests/support/omTestScripts.h"

namespace omtest {

QString testScript(const char *name)
{
    return QStringLiteral(OM_TEST_SCRIPTS "/") + QLatin1String(name);
}

}  // namespace omtest
