// The main window's notes: the notes bar above the notes editor, and the one
// spell checker that serves the notes editor and the full-window editor.
#include "request/data/RequestDataModule.h"
#include "request/mainwindow/MainWindow.h"
#include "request/notes/NotesBar.h"
#include "request/notes/NotesSpelling.h"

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
