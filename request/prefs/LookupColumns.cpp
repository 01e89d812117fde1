/*
 * Turns stored text lines into the columns of a lookup combo. SetupLookupColumns asks
 * GetLookupColumnDefinitions for the lines, which come from the requester's row in the user
 * definitions or, at the first use of a list, from the built-in table, which is then saved as that
 * row. Each line is taken apart by the three parsing functions, which share valueOf. The
 * user-definitions query belongs to the data module and is shared, so its filter and position
 * change here.
 */
#include "request/prefs/LookupColumns.h"

#include "request/data/RequestDataModule.h"
#include "request/prefs/StoredLayouts.h"

#include "common/forms/TextRoutines.h"

#include "platform/data/omQuery.h"
#include "platform/lookup/omLookupCombo.h"

namespace {

const QString kLookupForm = QStringLiteral("frmOpen");
const QString kRecordNumber = QStringLiteral("RecordNumber");
constexpr int kPixelsPerUnit = 5;
constexpr int kDefaultWidth = 50;

// The characters after the first key, up to the first ";" after it; the
// whole rest when no ";" follows. Empty without the key.
QString valueOf(const QString &line, QLatin1String key, bool *terminated = nullptr)
{
    // Finds the key by its exact letters, at its first place in the line. In
    // "FieldName=City;DisplayWidth=25;" the key "DisplayWidth=" gives "25" with terminated true;
    // without the last semicolon it gives "25" with terminated false.
    const int at = line.indexOf(key);
    if (at < 0) {
        if (terminated)
            *terminated = false;
        return {};
    }
    const int start = at + key.size();
    const int end = line.indexOf(u';', start);
    if (terminated)
        *terminated = end >= 0;
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// A null label makes LookupListLabel answer "Grid:". Empty lines mean that the list has no
// built-in columns, so the combo keeps its designed ones until a row with lines is stored.
struct ListDefaults {
    const char *name;
    const char *label;
    QStringList lines;
};

const QList<ListDefaults> &listDefaults()
{
    static const QStringList companies{QStringLiteral("FieldName=FullName;DisplayName=Company Name;DisplayWidth=50;"),
                                       QStringLiteral("FieldName=City;DisplayName=City;DisplayWidth=25;"),
                                       QStringLiteral("FieldName=State;DisplayName=State;DisplayWidth=10;")};
    static const QStringList parts{
        QStringLiteral("FieldName=Description;DisplayName=Part Description;DisplayWidth=60;"),
        QStringLiteral("FieldName=Numbered;DisplayName=Part Number;DisplayWidth=50;"),
        QStringLiteral("FieldName=QuantityOnHand;DisplayName=Qty On Hand;DisplayWidth=15;")};
    static const QList<ListDefaults> table{
        {"SelectCustomers", "Lookup List: Customers", companies},
        {"SelectVendors", "Lookup List: Vendors", companies},
        {"SelectParts", "Lookup List: Parts", parts},
        {"SelectPartsP", "Lookup List: Parts Purchases", parts},
        {"SelectUnits",
         "Lookup List: Units",
         {QStringLiteral("FieldName=Name;DisplayName=Unit Name;DisplayWidth=60;"),
          QStringLiteral("FieldName=Unit;DisplayName=Unit Number;DisplayWidth=50;"),
          QStringLiteral("FieldName=Make;DisplayName=Make;DisplayWidth=25;"),
          QStringLiteral("FieldName=Model;DisplayName=Model;DisplayWidth=25;")}},
        {"SelectUnitsR", "Lookup List: Units", {}},
        {"SelectServices", nullptr, {QStringLiteral("FieldName=Service;DisplayName=Service;DisplayWidth=50;")}},
    };
    return table;
}

// The pointer leads into the static table and stays valid; null means that the name is unknown.
const ListDefaults *findList(const QString &listName)
{
    for (const ListDefaults &d : listDefaults())
        if (listName == QLatin1String(d.name))
            return &d;
    return nullptr;
}

// Puts the user definitions on the lookup-list row; false when there is none.
bool locateListRow(omdata::Query &defs, const QString &listName)
{
    // The filter stays on after the return. On true the query stands on the row found, and the
    // caller reads the definition from there.
    defs.setFilterText(QStringLiteral("Form='") + kLookupForm + QLatin1Char('\''));
    defs.setFiltered(true);
    for (defs.first(); !defs.eof(); defs.next())
        if (defs.fieldByName(QStringLiteral("Name")).asString() == listName)
            return true;
    return false;
}

}  // namespace

QString FieldNameOf(const QString &line)
{
    return valueOf(line, QLatin1String("FieldName="));
}

QString DisplayNameOf(const QString &line)
{
    return valueOf(line, QLatin1String("DisplayName="));
}

int DisplayWidthOf(const QString &line)
{
    bool terminated = false;
    const QString text = valueOf(line, QLatin1String("DisplayWidth="), &terminated);
    bool ok = false;
    const int width = text.toInt(&ok);
    // A width counts only when its semicolon is there, so a line cut off within the number does
    // not give a wrong width: "DisplayWidth=2" gives 50, not 2.
    return ok && terminated ? width : kDefaultWidth;
}

QString DefaultLookupColumns(const QString &listName)
{
    const ListDefaults *d = findList(listName);
    return d ? joinLines(d->lines) : QString();
}

QString LookupListLabel(const QString &listName)
{
    const ListDefaults *d = findList(listName);
    return d && d->label ? QLatin1String(d->label) : QStringLiteral("Grid:");
}

QString GetLookupColumnDefinitions(const QString &listName)
{
    omdata::Query *defs = DataModule1 ? DataModule1->sqlUserDefs : nullptr;
    // Filtering would move the query away from a record being edited. Nothing is stored on this
    // path, so a later call can still save the built-in lines.
    if (!defs || !defs->active() || defs->isEditing())
        return {};
    // A row that exists decides, even with an empty definition; the built-in lines do not come
    // back for it.
    if (locateListRow(*defs, listName))
        return joinLines(DefinitionLines(defs->fieldByName(QStringLiteral("Definition")).asString().trimmed()));
    const QString lines = DefaultLookupColumns(listName);
    SaveUserDefinition(kLookupForm, listName, lines);
    return lines;
}

bool SetupLookupColumns(const QString &listName, omlookup::LookupCombo &combo)
{
    try {
        // Read before the columns are rebuilt, to find the matching column in the loop and to be
        // set again afterwards.
        const QString keyField = combo.keyFieldNames();
        const QStringList lines = DefinitionLines(GetLookupColumnDefinitions(listName));
        int listFieldIndex = 0;
        if (!lines.isEmpty()) {
            combo.clearListColumns();
            combo.setAutoSize(true);
            for (int i = 0; i < lines.size(); ++i) {
                omlookup::ListColumn column;
                column.fieldName = FieldNameOf(lines[i]);
                column.caption = DisplayNameOf(lines[i]);
                // A stored width of 25 units becomes 125 pixels.
                column.width = DisplayWidthOf(lines[i]) * kPixelsPerUnit;
                column.minWidth = 20;
                // The list is sorted by its first column, so the order of the lines also decides
                // the sorting.
                column.sortedAscending = i == 0;
                if (column.fieldName == keyField)
                    listFieldIndex = i;
                combo.addListColumn(column);
            }
        }
        // Comparing whole names after the split keeps a field that merely contains "RecordNumber"
        // from counting as it. The column goes to the end, so listFieldIndex still points at the
        // right one.
        if (!combo.listFieldNames().split(u';').contains(kRecordNumber))
            combo.addListColumn({kRecordNumber, QStringLiteral("Rec Num"), 60, 30, false});
        combo.setKeyFieldNames(keyField);
        combo.setListFieldIndex(listFieldIndex);
        combo.setAutoSize(true);
        return true;
    } catch (...) {
        // The combo may be left with part of its columns, as nothing is rolled back.
        return false;
    }
}
