/*
 * Builds the bar of commands for the notes box and binds that box to one field of the request
 * query. The constructor puts an event filter on the box and connects the query's signals, so that
 * focus, right click and a change of row all end in the bar's own methods. The Editor command and
 * the context menu share one editor window, which SetupHTMLEditor must point at the box before it
 * is used.
 */
#include "request/notes/NotesBar.h"

#include "request/notes/NotesEditorWindow.h"
#include "request/notes/NotesSpelling.h"

#include "platform/data/omQuery.h"
#include "platform/htmledit/omHtmlDataSource.h"
#include "platform/ui/omMessages.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTextEdit>

namespace {
const QString kNotesField = QStringLiteral("ServiceNotes");
}

NotesBar::NotesBar(QTextEdit *notesEditor, omdata::Query *requests, NotesSpelling *spelling, QWidget *parent)
    : QToolBar(QStringLiteral("Notes"), parent), m_notes(notesEditor), m_requests(requests), m_spelling(spelling)
{
    setObjectName(QStringLiteral("Notes"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    addWidget(new QLabel(QStringLiteral("Request Notes "), this));
    btnClear = addAction(QStringLiteral("Clear Notes"));
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnSpellCheck = addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QString());
    btnSpellCheck->setObjectName(QStringLiteral("btnSpellCheck"));
    btnSpellCheck->setToolTip(QStringLiteral("Spell Check"));
    btnSpellCheck->setStatusTip(QStringLiteral("Spell Check"));
    btnEditor = addAction(QStringLiteral("Editor"));
    btnEditor->setObjectName(QStringLiteral("btnEditor"));
    connect(btnClear, &QAction::triggered, this, &NotesBar::btnClearClick);
    connect(btnSpellCheck, &QAction::triggered, this, &NotesBar::btnSpellCheckClick);
    connect(btnEditor, &QAction::triggered, this, &NotesBar::btnEditorClick);

    // The editor window reads this binding back from the box with dataSourceOf, so it needs only
    // the box to find the query and the field.
    omhtml::setDataSource(notesEditor, requests, kNotesField);
    notesEditor->installEventFilter(this);
    notesEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(notesEditor, &QWidget::customContextMenuRequested, this, &NotesBar::DBHtmlNotesContextMenu);
    // Queued behind the bindings that load the notes into the editor.
    connect(requests, &omdata::Query::dataReset, this, &NotesBar::DBHtmlNotesAfterLoad, Qt::QueuedConnection);
    connect(requests, &omdata::Query::currentRowChanged, this, &NotesBar::DBHtmlNotesAfterLoad, Qt::QueuedConnection);
}

void NotesBar::btnClearClick()
{
    if (omui::showMessage(QStringLiteral("Confirm"),
                          QStringLiteral("This option will completely clear the notes.\r\nDo you want to proceed?"),
                          omui::Icon::Question, {omui::Button::Yes, omui::Button::No}) != omui::Button::Yes)
        return;
    // A query in Browse has to enter editing first, and a refusal ends the command with the field
    // untouched; in another state the value is set at once.
    if (m_requests->state() == omdata::DataSetState::Browse && !m_requests->edit())
        return;
    m_requests->fieldByName(kNotesField).setValue(QStringLiteral("<p>&nbsp;</p>"));
}

void NotesBar::btnSpellCheckClick()
{
    m_spelling->SpellCheck(m_notes);
}

void NotesBar::btnEditorClick()
{
    THTMLEditor_VCL *editor = CreateHTMLEditor(window());
    // Text changed in the editor and not yet saved is the requester's work:
    // the command brings the editor forward instead of loading the stored
    // notes over it.
    if (editor->HoldsChanges()) {
        editor->raise();
        editor->activateWindow();
        return;
    }
    // The order matters: LoadEditor reads the source box and the edit right that SetupHTMLEditor
    // stores.
    editor->SetupHTMLEditor(m_notes, true);
    editor->LoadEditor();
}

void NotesBar::DBHtmlNotesEnter()
{
    if (!m_notes->isReadOnly())
        m_notes->document()->setModified(true);
}

void NotesBar::DBHtmlNotesContextMenu(const QPoint &pos)
{
    THTMLEditor_VCL *editor = CreateHTMLEditor(window());
    // Only binds the window and loads nothing, so the window can stay hidden while its menu
    // commands work on the box.
    editor->SetupHTMLEditor(m_notes, true);
    // A text edit reports the position in its viewport's coordinates, so the viewport maps it, not
    // the box with its frame.
    editor->menuNotes->popup(m_notes->viewport()->mapToGlobal(pos));
}

void NotesBar::DBHtmlNotesAfterLoad()
{
    m_spelling->SetupHTMLEditorForSpelling(m_notes);
}

bool NotesBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_notes && event->type() == QEvent::FocusIn)
        DBHtmlNotesEnter();
    // The focus event is only watched; the box still receives it.
    return QToolBar::eventFilter(watched, event);
}
