#include "omConfigDM.h"

QPointer<TdmOmBase> dmOmBase;
