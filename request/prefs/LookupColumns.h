#pragma once
// The columns of a lookup combo's drop-down list, chosen per requester and
// stored as a lookup-list row (Form "frmOpen", Name the lookup-list name) of
// the user definitions. One line per shown column, in display order:
//   "FieldName=<field>;DisplayName=<caption>;DisplayWidth=<width>;"
// The width is in character units; the list column is five pixels a unit.
#include <QString>

namespace omlookup {
class LookupCombo;
}

// The characters after "FieldName=" up to the first ";" of the line.
QString FieldNameOf(const QString &line);
// The characters after the first "DisplayName=" up to the ";" after it.
QString DisplayNameOf(const QString &line);
// The number after the first "DisplayWidth=" up to the ";" after it; 50 when
// it is no integer or has no ";" after it.
int DisplayWidthOf(const QString &line);

// The built-in lines of a lookup-list name, each ended by CR LF; empty for a
// name without built-in lines.
QString DefaultLookupColumns(const QString &listName);

// The dialog's label for a lookup-list name; "Grid:" for a name without one.
QString LookupListLabel(const QString &listName);

// The stored lines of the requester's lookup-list row, trimmed, each ended by
// CR LF. The first use of a name stores its built-in lines as the row (also
// when empty). Empty when the user definitions are not open or are being
// edited.
QString GetLookupColumnDefinitions(const QString &listName);

// Rebuilds the combo's list columns from the lookup-list row, keeps its key
// field and shows the column of the key field in the edit box (the first
// column when none is); a "Rec Num" column of the record number is added
// when the list has none. The designed columns stay when no line is stored.
// False when rebuilding fails part-way.
bool SetupLookupColumns(const QString &listName, omlookup::LookupCombo &combo);
