/*
 * Holds one process-wide choice, the request client until SetProgramVariant changes it.
 */
#include "common/omProgramVariant.h"

namespace {
omProgramVariant current = omProgramVariant::RequestClient;
}

omProgramVariant ProgramVariant()
{
    return current;
}

void SetProgramVariant(omProgramVariant variant)
{
    current = variant;
}
