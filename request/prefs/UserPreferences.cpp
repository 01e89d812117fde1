/*
 * Converts the preference record to and from the "Key=value" text of one database row. A single
 * table ties each key to its field, and both directions walk that table, so a new preference needs
 * one entry there. Loading resets the record, opens the row and applies its lines over the
 * defaults; saving builds the text, opens the same row and updates or inserts it. Standard
 * exceptions from the database end in the log.
 */
#include "request/prefs/UserPreferences.h"

#include "request/prefs/PreferencesLog.h"

#include "common/forms/TextRoutines.h"

#include "platform/data/omQuery.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <array>
#include <variant>

// StoredLayouts.cpp logs under this category too. Qt's logging rules can switch it by this name.
Q_LOGGING_CATEGORY(lcPreferences, "om.request.preferences")

namespace {

// The type of the member pointer decides whether a value is read and written as a number or as
// text.
struct PreferenceKey {
    // The "=" keeps keys with a common start apart: "GridFont=" does not occur in
    // "GridFontSize=9", which therefore goes on to its own entry.
    const char16_t *key;  // with its "="
    std::variant<int TAppInfo::*, QString TAppInfo::*> field;
};

// Writing order and matching order are the same.
const std::array<PreferenceKey, 16> kKeys{{
    {u"AppStyle=", &TAppInfo::AppStyle},
    {u"GridFont=", &TAppInfo::GridFont},
    {u"GridFontSize=", &TAppInfo::GridFontSize},
    {u"GridRowHeight=", &TAppInfo::GridRowHeight},
    {u"Rap=", &TAppInfo::Rap},
    {u"DockPosition=", &TAppInfo::DockPosition},
    {u"ButtonDisplay=", &TAppInfo::ButtonDisplay},
    {u"ImagePosition=", &TAppInfo::ImagePosition},
    {u"DropDownArrows=", &TAppInfo::DropDownArrows},
    {u"ShowName=", &TAppInfo::ShowName},
    {u"HideImages=", &TAppInfo::HideImages},
    {u"Tabs=", &TAppInfo::Tabs},
    {u"PromptClose=", &TAppInfo::PromptClose},
    {u"FormFont=", &TAppInfo::FormFont},
    {u"FormFontSize=", &TAppInfo::FormFontSize},
    {u"DefaultTab=", &TAppInfo::DefaultTab},
}};

// Opens the query on the requester's preference row and lets pending window
// messages run once, as the windows expect while they are being created.
void openPreferenceRow(omdata::Query &query, double employee)
{
    // Closed first, so that open() runs with the new parameters.
    query.close();
    query.paramByName(QStringLiteral("pApplication")).setAsString(ApplicationTitle);
    query.paramByName(QStringLiteral("pAccount")).setAsFloat(employee);
    query.paramByName(QStringLiteral("pName")).setAsString(ApplicationTitle);
    query.open();
    // Event handlers run inside this call, while the query is open and before the caller has
    // looked at the row.
    QCoreApplication::processEvents();
}

const PreferenceKey *keyOfLine(const QString &line)
{
    for (const PreferenceKey &k : kKeys)
        if (line.contains(QStringView(k.key)))
            return &k;
    return nullptr;
}

}  // namespace

// The memo and report fonts have no key in kKeys, so loading leaves them at the values given here.
// Employee is not assigned here, and LoadUserPreferences() relies on it right after the reset.
void ResetUserPreferences(TAppInfo &info)
{
    info.FormFont = QStringLiteral("Tahoma");
    info.FormFontSize = 8;
    info.GridFont = QStringLiteral("Tahoma");
    info.GridFontSize = 8;
    info.GridRowHeight = 100;
    // The assignments below come later and win over whatever this call sets in the same fields.
    SetAppearanceDefaults(info);
    info.MemoFont = QStringLiteral("Tahoma");
    info.MemoFontSize = 9;
    info.PromptClose = 0;
    info.AppStyle = QStringLiteral("TheAsphaltWorld");
    info.DefaultTab.clear();
    info.RptFont = QStringLiteral("Tahoma");
    info.RptFontSize = 8;
}

QString UserPreferenceLines(const TAppInfo &info)
{
    QString text;
    for (const PreferenceKey &k : kKeys) {
        text += QStringView(k.key);
        // The variant holds a pointer to a member: *number is that pointer, and info.**number the
        // field itself. A GridFontSize of 8 becomes "GridFontSize=8" and CR LF.
        if (const auto *number = std::get_if<int TAppInfo::*>(&k.field))
            text += QString::number(info.**number);
        else
            text += info.*std::get<QString TAppInfo::*>(k.field);
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool ApplyUserPreferenceLines(const QString &definition, TAppInfo &info)
{
    for (const QString &line : DefinitionLines(definition)) {
        const PreferenceKey *k = keyOfLine(line);
        if (!k)
            continue;
        const QString value = ValueAfterEquals(line);
        if (const auto *number = std::get_if<int TAppInfo::*>(&k->field)) {
            bool ok = false;
            // An empty value fails here as well.
            const int n = value.toInt(&ok, 10);
            if (!ok)
                return false;
            info.**number = n;
        } else {
            // Text is taken as it stands, even when empty; an empty FormFont makes the window
            // restore keep the window's own font.
            info.*std::get<QString TAppInfo::*>(k->field) = value;
        }
    }
    return true;
}

void LoadUserPreferences(TAppInfo &info, omdata::Query &sqlOQUserDef)
{
    // Done before anything can fail, so a missing row or a database error leaves usable defaults.
    ResetUserPreferences(info);
    try {
        openPreferenceRow(sqlOQUserDef, info.Employee);
        if (sqlOQUserDef.isEmpty())
            return;
        sqlOQUserDef.first();
        if (!ApplyUserPreferenceLines(sqlOQUserDef.fieldByName(QStringLiteral("Definition")).asString(), info))
            qCWarning(lcPreferences) << "Preference row of employee" << info.Employee
                                     << "holds a value that is no number; later lines were skipped";
    } catch (const std::exception &e) {
        qCWarning(lcPreferences) << "Loading preferences failed:" << e.what();
    }
}

void SaveUserPreferences(const TAppInfo &info, omdata::Query &sqlOQUserDef)
{
    // The text is built before the query is opened, so events handled during the opening cannot
    // change what is saved.
    const QString lines = UserPreferenceLines(info);
    try {
        openPreferenceRow(sqlOQUserDef, info.Employee);
        if (sqlOQUserDef.isEmpty()) {
            sqlOQUserDef.append();
            sqlOQUserDef.fieldByName(QStringLiteral("Application")).setAsString(ApplicationTitle);
            sqlOQUserDef.fieldByName(QStringLiteral("EmployeeRecord")).setAsFloat(info.Employee);
            // "NA" stands where a layout row has its window's name.
            sqlOQUserDef.fieldByName(QStringLiteral("Form")).setAsString(QStringLiteral("NA"));
            sqlOQUserDef.fieldByName(QStringLiteral("Name")).setAsString(ApplicationTitle);
        } else {
            sqlOQUserDef.first();
            sqlOQUserDef.edit();
        }
        sqlOQUserDef.fieldByName(QStringLiteral("Definition")).setAsString(lines);
        sqlOQUserDef.post();
    } catch (const std::exception &e) {
        // The failure may have come before append() or edit(), when there is nothing to cancel.
        if (sqlOQUserDef.isEditing())
            sqlOQUserDef.cancel();
        qCWarning(lcPreferences) << "Saving preferences failed:" << e.what();
    }
}
