#pragma once
// The notes bar above the main window's notes editor ("Clear Notes", "Spell
// Check", "Editor") and the notes editor's own events: entering marks the
// notes modified, a right click opens the full-window editor's notes menu,
// and each load of the notes connects the editor to the spell checker.
#include <QToolBar>

class QAction;
class QTextEdit;
class NotesSpelling;

namespace omdata {
class Query;
}

class NotesBar : public QToolBar {
    Q_OBJECT
public:
    // The request notes are the field "ServiceNotes" of requests.
    NotesBar(QTextEdit *notesEditor, omdata::Query *requests, NotesSpelling *spelling, QWidget *parent = nullptr);

    void btnClearClick();
    void btnSpellCheckClick();
    void btnEditorClick();
    void DBHtmlNotesEnter();
    void DBHtmlNotesContextMenu(const QPoint &pos);
    void DBHtmlNotesAfterLoad();

    QAction *btnClear;
    QAction *btnSpellCheck;
    QAction *btnEditor;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextEdit *m_notes;
    omdata::Query *m_requests;
    NotesSpelling *m_spelling;
};
