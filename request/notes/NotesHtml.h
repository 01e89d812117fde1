#pragma once
// Text routines for notes HTML: preparing it for the notes editor and for
// storage, and the check-box markup the editor inserts.
#include <QString>
#include <QStringList>

// Removes a value attribute written directly after a check-box type
// attribute (type="checkbox" value="..."); the blank before it stays. A value
// without its closing quote is left as it is.
QString StripCheckboxValues(const QString &text);

// StripCheckboxValues, then removes the @page rules that set a margin, up to
// the first @page rule that sets none.
QString CleanEditorHtml(const QString &text);

// One labelled check box named after the description.
QString CheckboxMarkup(const QString &description);
// A table with one row per line: a check box and its label.
QString CheckboxTableMarkup(const QStringList &lines);

// The notes editor's text direction for the Defaults column EditorDirection.
bool EditorDirectionIsRightToLeft(const QString &editorDirection);
