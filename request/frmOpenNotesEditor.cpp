// The main window's notes: the notes bar above the notes editor, and the one
// spell checker that serves the notes editor and the full-window editor.
#include "request/frmOpen.h"

#include "request/DataModule1.h"
#include "request/frmOpenNotes.h"
#include "request/frmOpenSpelling.h"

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
