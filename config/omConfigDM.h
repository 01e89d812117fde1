#pragma once
// The configuration utility's data module: it opens no connection and lends
// its REST client to the web-service address tests. Empty until the program
// (or a test) creates it.
#include "common/omBaseDM.h"

#include <QPointer>

extern QPointer<TdmOmBase> dmOmBase;
