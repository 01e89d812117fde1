#pragma once
// Which program the common library serves. The request client's build stops
// on a missing configuration and connects its base data module; the
// configuration utility's build never stops there, reads the older settings
// layout and never connects. Each program's main sets it; tests too.
enum class omProgramVariant { RequestClient, ConfigUtility };

omProgramVariant ProgramVariant();
void SetProgramVariant(omProgramVariant variant);
