// The main window's notes: the notes bar above the notes editor, the one
// spell checker that serves the notes editor and the full-window editor, and
// the request the full-window editor holds changed notes for, which stays
// the current one until they are saved or given up.
#include "request/data/RequestDataModule.h"
#include "request/mainwindow/MainWindow.h"
#include "request/notes/NotesBar.h"
#include "request/notes/NotesEditorWindow.h"
#include "request/notes/NotesSpelling.h"

#include "common/omSysUtils.h"

#include "platform/ui/omCursor.h"

#include <QBoxLayout>
#include <QTextEdit>

void TfrmOpen::AttachNotes()
{
    barNotes = new NotesBar(DBHtmlNotes, DataModule1->sqlRequests, Spelling, DBHtmlNotes->parentWidget());
    if (auto *layout = qobject_cast<QBoxLayout *>(DBHtmlNotes->parentWidget()->layout()))
        layout->insertWidget(0, barNotes);
}

void TfrmOpen::SetupSpellChecking()
{
    Spelling->SetupSpellChecking(DBHtmlNotes);
}

void TfrmOpen::SetupHTMLEditorForSpelling(QTextEdit *vHTMLEditor)
{
    Spelling->SetupHTMLEditorForSpelling(vHTMLEditor);
}

bool TfrmOpen::refusesLeavingRequest()
{
    // The editor's notes belong to the request it was opened on: another
    // request in its place would receive them when they are saved.
    if (!HTMLEditor_VCL || !DataModule1 || !HTMLEditor_VCL->HoldsChangesOf(DataModule1->sqlRequests))
        return false;
    omui::restoreCursor();
    StopMsg(QStringLiteral("The notes editor holds changes to the notes of this request.\r\n"
                           "Save them in the editor, or close it, before moving to another request."));
    HTMLEditor_VCL->raise();
    HTMLEditor_VCL->activateWindow();
    return true;
}
