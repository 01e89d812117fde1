#pragma once
// The full-window notes editor as the work-order view uses it: bound to one
// of the view's notes boxes, it opens on that box's notes or pops up its
// notes menu. The view is modal, so the editor opens modal over it and the
// view waits until the editor is closed.
#include <QPoint>

class QTextEdit;

class WoNotesEditor {
public:
    virtual ~WoNotesEditor() = default;
    // Binds the editor to a notes box without showing it.
    virtual void SetupHTMLEditor(QTextEdit *source, bool allowEdit) = 0;
    // Shows the editor on the bound box's notes.
    virtual void LoadEditor() = 0;
    // Pops up the editor's notes menu at a screen position.
    virtual void PopupNotesMenu(const QPoint &globalPos) = 0;
};

// The editor in use: the installed one (tests), or the program's notes
// editor window, created here when the program has not made it yet.
WoNotesEditor &woNotesEditor();
// Installs an editor (not owned); nullptr restores the program's window.
void SetWoNotesEditor(WoNotesEditor *editor);
