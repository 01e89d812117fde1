#pragma once
// The main window as what the preferences window changes: its theme, its
// spelling set-up, its font and the font of its request grid.
#include "request/prefs/PreferencesHost.h"

#include <functional>
#include <memory>

class TfrmOpen;

// The request client's main window as the host. Spelling is set up again by
// the given routine (nothing when empty).
std::unique_ptr<AppSettingsHost> MainWindowSettingsHost(TfrmOpen &window,
                                                        std::function<void()> setupSpellChecking = {});
