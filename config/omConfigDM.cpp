/*
 * Holds the shared data module pointer, which QPointer turns null when the module is destroyed.
 */
#include "config/omConfigDM.h"

QPointer<TdmOmBase> dmOmBase;
