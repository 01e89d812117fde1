#pragma once
// The requester's preference row in EmployeeDefs (Form "NA", Name and
// Application the application title): sixteen "Key=value" lines, each ended
// by CR LF, in the order AppStyle, GridFont, GridFontSize, GridRowHeight, Rap,
// DockPosition, ButtonDisplay, ImagePosition, DropDownArrows, ShowName,
// HideImages, Tabs, PromptClose, FormFont, FormFontSize, DefaultTab.
#include "common/forms/AppInfo.h"

#include <QString>

namespace omdata {
class Query;
}

// The values every load starts from, before the stored lines are applied.
void ResetUserPreferences(TAppInfo &info);

// The definition text of the preference row for the record.
QString UserPreferenceLines(const TAppInfo &info);

// Applies stored preference lines in their order. A line is matched to the
// first key (with its "=") that occurs anywhere in it; lines without a key are
// ignored. A value that is no integer for an integer field stops the reading
// at that line (fields set before it keep their new values) and gives false.
bool ApplyUserPreferenceLines(const QString &definition, TAppInfo &info);

// Loading and saving work on the request data module's preference-row query
// sqlOQUserDef (parameters pApplication, pAccount and pName, posting back to
// EmployeeDefs by RecordNumber).

// Resets the preference fields, then applies the requester's stored row when
// there is one. Failures end the loading without a message: what was applied
// stays, the rest keeps the reset values.
void LoadUserPreferences(TAppInfo &info, omdata::Query &sqlOQUserDef);

// Writes the preference row of info.Employee, inserting it the first time.
// Failures are logged, never shown.
void SaveUserPreferences(const TAppInfo &info, omdata::Query &sqlOQUserDef);
