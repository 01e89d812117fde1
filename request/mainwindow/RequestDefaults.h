#pragma once
// Preparing the main window for the identified requester: the request flags
// of the Defaults row, the lookups of units and services for the requester's
// sites, the stored layouts of child windows and the theme.
#include <QString>

class TfrmOpen;

// Takes the request flags of the Defaults row into the window (unit and
// service required, inactive units, "View All Requests") and the notes font,
// the themes switch and management of change into AppInfo. Database errors
// are thrown to the caller.
bool SetDefaultValues(TfrmOpen &window);

// Reopens the unit lookup for the requester's sites (inactive units as the
// Defaults row says), the service lookup, and the requester and cost-center
// lookups. Database errors are thrown to the caller.
bool SetupTables(TfrmOpen &window);

// Applies the stored layouts to the window's child windows; never throws.
void ApplySettings(TfrmOpen &window);

// Applies a theme (AppInfo.AppStyle when the name is empty): "Windows", a
// name that is no theme here and the Defaults row's AllowThemes "N" give the
// plain look. The name is stored in AppInfo.AppStyle and shown in the status
// bar either way.
void SetSkin(TfrmOpen &window, const QString &skinName);

// The "Choose Theme" menu of the main window; a choice runs SetSkin.
void BuildThemeMenu(TfrmOpen &window);
