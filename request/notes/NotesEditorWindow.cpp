/*
 * Runs one shared window that edits a copy of the notes held by another box. SetupHTMLEditor names
 * that box as Source and must come before LoadEditor, which copies the stored HTML in, clears the
 * modified flag and remembers the key of the row. SaveToSource carries the HTML back to the box
 * and its field, unless the box has moved to another row. The modified flag of HtmlEditor1 and the
 * raw HTML check box decide what is asked on closing, and raw text enters the document when that
 * check box is cleared.
 */
#include "request/notes/NotesEditorWindow.h"

#include "request/base/NoteLinks.h"
#include "request/data/RequestDataModule.h"
#include "request/notes/AddImageDialog.h"
#include "request/notes/NotesHtml.h"
#include "request/notes/NotesSpelling.h"

#include "common/forms/AppInfo.h"
#include "common/omIgnoredError.h"

#include "platform/data/omQuery.h"
#include "platform/folders/omWholeFile.h"
#include "platform/htmledit/omHtmlDataSource.h"
#include "platform/htmledit/omHtmlElements.h"
#include "platform/htmledit/omNoteDisplay.h"
#include "platform/spell/omSpellChecker.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omFileDialogs.h"
#include "platform/ui/omMessages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextTable>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcNotesEditor, "om.request.notes")

QPointer<THTMLEditor_VCL> HTMLEditor_VCL;

namespace {
const QString kEmptyNotes = QStringLiteral("<p>&nbsp;</p>");
const QString kCaption = QStringLiteral("KRN HTML Editor");
// The tool-bar actions that change the document.
const char *const kEditingTools[] = {"sbNew",
                                     "sbOpen",
                                     "sbSave",
                                     "sbCut",
                                     "sbPaste",
                                     "sbPasteImage",
                                     "sbUndo",
                                     "sbRedo",
                                     "sbBold",
                                     "sbItalic",
                                     "sbUnderline",
                                     "sbStrikeout",
                                     "sbSubScript",
                                     "sbSuperScript",
                                     "sbBullets",
                                     "sbBulletNumbers",
                                     "sbDecreaseIndent",
                                     "sbIncreaseIndent",
                                     "sbAlignLeft",
                                     "sbAlignCenter",
                                     "sbAlignRight",
                                     "sbAlignFull",
                                     "sbSpell",
                                     "sbAddRow",
                                     "sbDeleteRow",
                                     "sbInsertColumn",
                                     "sbDeleteColumn",
                                     "sbIncreaseColSpan",
                                     "sbDecreaseColSpan",
                                     "sbMergeCells",
                                     "HtTextColorCombo1",
                                     "HtBgColorCombo1",
                                     "sbAddChar",
                                     "sbAddURL",
                                     "sbAddImage2"};
}  // namespace

// Counts two bytes for each UTF-16 unit and groups the digits the US way whatever the system's
// locale: HTML of 1500 units gives "3,000".
QString NotesSizeText(const QString &html)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(html.size()) * 2);
}

THTMLEditor_VCL *CreateHTMLEditor(QWidget *mainWindow)
{
    // The QPointer turns null when the window is destroyed, for instance with its parent, and the
    // next call then builds a new one. While a window exists, the mainWindow passed in is not
    // looked at.
    if (!HTMLEditor_VCL)
        HTMLEditor_VCL = new THTMLEditor_VCL(mainWindow);
    return HTMLEditor_VCL;
}

THTMLEditor_VCL::THTMLEditor_VCL(QWidget *mainWindow) : QMainWindow(mainWindow, Qt::Window), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("HTMLEditor_VCL"));
    setWindowTitle(kCaption);
    resize(734, 531);
    pcBackground = new QStackedWidget(this);
    pcBackground->setObjectName(QStringLiteral("pcBackground"));
    tsHTMLEditor = new QWidget(pcBackground);
    tsHTMLEditor->setObjectName(QStringLiteral("tsHTMLEditor"));
    tsTextEditor = new QWidget(pcBackground);
    tsTextEditor->setObjectName(QStringLiteral("tsTextEditor"));
    HtmlEditor1 = new omhtml::HtmlEditor(tsHTMLEditor);
    HtmlEditor1->setObjectName(QStringLiteral("HtmlEditor1"));
    HtmlEditor1->setOuterHtml(kEmptyNotes);
    // Qt applies a default style sheet to HTML loaded after this call, not to content already in
    // the document.
    HtmlEditor1->document()->setDefaultStyleSheet(QStringLiteral("td, th { padding: 2px }"));
    (new QVBoxLayout(tsHTMLEditor))->addWidget(HtmlEditor1);
    tsHTMLEditor->layout()->setContentsMargins(0, 0, 0, 0);
    mRawHTML = new QPlainTextEdit(tsTextEditor);
    mRawHTML->setObjectName(QStringLiteral("mRawHTML"));
    mRawHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(tsTextEditor))->addWidget(mRawHTML);
    tsTextEditor->layout()->setContentsMargins(0, 0, 0, 0);
    pcBackground->addWidget(tsHTMLEditor);
    pcBackground->addWidget(tsTextEditor);
    setCentralWidget(pcBackground);

    buildToolBars();
    buildStatusBar();
    buildMenuNotes();

    // The slots connected here write to the status labels and the format boxes, so the connections
    // follow the calls that build the bars.
    connect(HtmlEditor1, &QTextEdit::textChanged, this, &THTMLEditor_VCL::HtmlEditor1Change);
    // Clearing the modified flag after a save changes no text, so textChanged alone would leave
    // "Modified" on the status bar.
    connect(HtmlEditor1->document(), &QTextDocument::modificationChanged, this, &THTMLEditor_VCL::HtmlEditor1Change);
    connect(HtmlEditor1, &QTextEdit::currentCharFormatChanged, this, &THTMLEditor_VCL::showCurrentFormat);
    connect(HtmlEditor1, &QTextEdit::cursorPositionChanged, this, &THTMLEditor_VCL::showCurrentFormat);
    HtmlEditor1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(HtmlEditor1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (Spelling)
            Spelling->ShowSuggestionMenu(HtmlEditor1, pos);
    });
    // A text edit gets its mouse events through the viewport, so a filter on the editor itself
    // would not see the clicks on links.
    HtmlEditor1->viewport()->installEventFilter(this);

    // sbAddImage2Click shows the dialog through this member; true means it was accepted and the
    // form's fields hold the answers.
    RunAddImageForm = [](TAddImageForm &form) { return form.exec() == QDialog::Accepted; };
    FormCreate();
}

void THTMLEditor_VCL::FormCreate()
{
    // With signals blocked, clearing the box is not taken for a switch back from raw HTML, which
    // would load the raw text into the document.
    const QSignalBlocker block(cbEditRawHTML);
    cbEditRawHTML->setChecked(false);
    FRawHTMLClickIgnore = false;
    pcBackground->setCurrentWidget(tsHTMLEditor);
}

// ---- binding and loading ----------------------------------------------------------

void THTMLEditor_VCL::SetupHTMLEditor(QTextEdit *vEditor, bool vAllowEdit)
{
    // Both are stored before the try block, so LoadEditor and SaveToSource know their box even
    // when a later setting fails.
    Source = vEditor;
    AllowEdit = vAllowEdit;
    try {
        HtmlEditor1->setReadOnly(!vAllowEdit);
        ApplyEditorSettings();
        QString direction;
        // Without the data module, an open defaults query or the field, the direction stays an
        // empty string and EditorDirectionIsRightToLeft decides on that.
        if (DataModule1 && DataModule1->sqlDefaults->active())
            if (const omdata::Field *f = DataModule1->sqlDefaults->findField(QStringLiteral("EditorDirection")))
                direction = f->asString();
        const Qt::LayoutDirection d = EditorDirectionIsRightToLeft(direction) ? Qt::RightToLeft : Qt::LeftToRight;
        HtmlEditor1->setLayoutDirection(d);
        // The option comes back as a copy, so it has to be set again after the change. It gives
        // the direction to the document's text, while the call above turns the widget.
        QTextOption option = HtmlEditor1->document()->defaultTextOption();
        option.setTextDirection(d);
        HtmlEditor1->document()->setDefaultTextOption(option);
    } catch (...) {
        // The window keeps the state it reached.
        LogIgnoredError(lcNotesEditor, "Setting the editor up");
    }
}

void THTMLEditor_VCL::ApplyEditorSettings()
{
    // One of the two settings is enough to set a base font: an empty name keeps the present
    // family, and a size of 0 keeps the present size.
    if (!AppInfo.FormFont.isEmpty() || AppInfo.FormFontSize > 0) {
        QFont f = HtmlEditor1->font();
        if (!AppInfo.FormFont.isEmpty())
            f.setFamily(AppInfo.FormFont);
        if (AppInfo.FormFontSize > 0)
            f.setPointSize(AppInfo.FormFontSize);
        // The base font is made plain, so bold or underline shows in the text only where the
        // note's own formatting asks for it.
        f.setBold(false);
        f.setItalic(false);
        f.setUnderline(false);
        f.setStrikeOut(false);
        HtmlEditor1->setBaseFont(f);
    }
    {
        // Presetting the two boxes must not count as the requester choosing a font, which would
        // format the text.
        const QSignalBlocker b1(HtFontCombo1), b2(HtFontSizeCombo1);
        if (!AppInfo.MemoFont.isEmpty())
            HtFontCombo1->setCurrentFont(QFont(AppInfo.MemoFont));
        // findText gives -1 for a size the list lacks, and that index leaves nothing selected.
        HtFontSizeCombo1->setCurrentIndex(HtFontSizeCombo1->findText(QString::number(AppInfo.MemoFontSize)));
    }
    EnableEditingTools();
}

void THTMLEditor_VCL::EnableEditingTools()
{
    // A read-only viewer offers nothing that changes the document: reading,
    // copying, finding, printing and saving a copy to a file stay. A note
    // too complex to show, shown as its text, can still be mended as raw HTML.
    const bool editable = !HtmlEditor1->isReadOnly();
    // Actions are found by object name, and a name without an action is skipped; renaming an
    // action therefore drops it from this rule without any error.
    for (const char *name : kEditingTools)
        if (QAction *a = findChild<QAction *>(QLatin1String(name)))
            a->setEnabled(editable);
    for (QWidget *w : QList<QWidget *>{cbAddCheck, HtAddTableCombo1, HtFontCombo1, HtFontSizeCombo1})
        w->setEnabled(editable);
    // AllowEdit is what the caller granted, while editable is the present state. The two differ
    // for a refused note, which LoadEditor makes read-only even when editing was granted.
    cbEditRawHTML->setEnabled(editable || (AllowEdit && omhtml::showsRefusedNote(HtmlEditor1)));
}

QString THTMLEditor_VCL::SourceHtml() const
{
    if (!Source)
        return QString();
    // The field holds the notes as stored; the box shows them as it renders them.
    const omhtml::DataSource ds = omhtml::dataSourceOf(Source);
    // An unbound box, a closed query or an unknown field falls through to the HTML of the box
    // itself.
    if (ds && ds.dataSet->active())
        if (const omdata::Field *f = ds.dataSet->findField(ds.field))
            return f->asString();
    return omhtml::notesHtml(Source);
}

void THTMLEditor_VCL::LoadEditor()
{
    try {
        // Applied at each load as well as in SetupHTMLEditor, so settings changed in between take
        // effect.
        ApplyEditorSettings();
        if (Source) {
            HtmlEditor1->clear();
            const QString html = StripCheckboxValues(SourceHtml());
            HtmlEditor1->setOuterHtml(html.trimmed().isEmpty() ? kEmptyNotes : html);
            // HTML that is not blank can still yield no content, as a pair of empty tags may, so
            // the document is tested again after loading.
            if (HtmlEditor1->document()->isEmpty())
                HtmlEditor1->setOuterHtml(kEmptyNotes);
            // A note too complex to show is shown as its text, which is not
            // the note and so cannot be edited in its place.
            HtmlEditor1->setReadOnly(!AllowEdit || omhtml::showsRefusedNote(HtmlEditor1));
            EnableEditingTools();
            // Modified means changed by the requester since loading or saving.
            HtmlEditor1->setModified(false);
            // Kept so that SaveToSource and HoldsChangesOf can later tell whether the box still
            // shows the row these notes came from.
            m_sourceKey = SourceRowKey();
            HtmlEditor1Change();
        }
        // A window already on screen stays where the requester put it. With the main window's
        // centre at (800, 500) and a size of 734 by 531, the corner goes to (433, 235).
        if (!isVisible() && m_mainWindow)  // centred on the main window
            move(m_mainWindow->frameGeometry().center() - QPoint(width() / 2, height() / 2));
        show();
        raise();
        activateWindow();
        // A window that was already visible gets no show event, so FormShow does not run for it
        // and the checker has to be connected here.
        if (Spelling)
            Spelling->SetupHTMLEditorForSpelling(HtmlEditor1);
        mRawHTML->clear();
        FRawHTMLClickIgnore = false;
        {
            // The raw text was just emptied, so an unblocked change of this box would end in
            // cbEditRawHTMLClick loading that empty text over the notes.
            const QSignalBlocker block(cbEditRawHTML);
            cbEditRawHTML->setChecked(false);
        }
        pcBackground->setCurrentWidget(tsHTMLEditor);
        HtmlEditor1Change();
    } catch (...) {
        // The window keeps the state it reached.
        LogIgnoredError(lcNotesEditor, "Loading the notes into the editor");
    }
}

// Gives the values of the current row's key fields, in the query's order. An empty list means the
// row cannot be told: no bound box, a closed or empty query, or a key field that is absent or
// null.
QVariantList THTMLEditor_VCL::SourceRowKey() const
{
    const omhtml::DataSource ds = omhtml::dataSourceOf(Source);
    if (!Source || !ds || !ds.dataSet->active() || ds.dataSet->isEmpty())
        return {};
    QVariantList key;
    for (const QString &name : ds.dataSet->keyFieldNames()) {
        const omdata::Field *f = ds.dataSet->findField(name);
        // One null value makes the whole key unusable, since a partly filled key could match the
        // wrong row.
        if (!f || f->isNull())
            return {};
        key << f->value();
    }
    return key;
}

// A hidden window counts as holding nothing, whatever its flag says. Raw text counts only while
// the raw view is on, because leaving that view moves the change into the document's own flag.
bool THTMLEditor_VCL::HoldsChanges() const
{
    return isVisible() &&
           (HtmlEditor1->isModified() || (cbEditRawHTML->isChecked() && mRawHTML->document()->isModified()));
}

bool THTMLEditor_VCL::HoldsChangesOf(const omdata::Query *dataSet) const
{
    if (!dataSet || !Source || omhtml::dataSourceOf(Source).dataSet != dataSet || !HoldsChanges())
        return false;
    // An unknown key counts as a match, so changes are reported rather than missed. Notes loaded
    // from key 7 are not changes of the row now shown when that has key 8.
    return m_sourceKey.isEmpty() || SourceRowKey() == m_sourceKey;
}

bool THTMLEditor_VCL::SaveToSource()
{
    // True here means there was nothing to hand over, so closing can go on.
    if (!HtmlEditor1->isModified() || !Source)
        return true;
    const omhtml::DataSource ds = omhtml::dataSourceOf(Source);
    if (!ds)
        return true;
    // The notes belong to the row they were loaded from: the box now showing
    // another row's notes never receives them.
    if (!m_sourceKey.isEmpty() && SourceRowKey() != m_sourceKey) {
        omui::showMessage(kCaption,
                          QStringLiteral("These notes were written for another record than the one now shown, and "
                                         "were not stored in it.\r\nGo back to that record to save them, or keep "
                                         "them in a file with Save As."),
                          omui::Icon::Error);
        return false;
    }
    try {
        // The query must be in an editing state before the box and the field change; one already
        // editing or inserting is left as it is.
        if (ds.dataSet->state() == omdata::DataSetState::Browse)
            ds.dataSet->edit();
        // The box keeps the check boxes, as when the requester edits it there.
        omhtml::setNotesHtml(Source, CleanEditorHtml(HtmlEditor1->outerHtml()));
        // The field takes the text as the box gives it back, not the text sent in, so the two
        // agree; an equal value is not set a second time.
        const QString stored = omhtml::notesHtml(Source);
        omdata::Field &f = ds.dataSet->fieldByName(ds.field);
        if (f.asString() != stored)
            f.setValue(stored);
        Source->document()->setModified(true);
        // A new cursor stands at the start of the document, so the box loses its selection and
        // shows the beginning of the notes.
        QTextCursor start(Source->document());
        Source->setTextCursor(start);
        Source->update();
        HtmlEditor1->setModified(false);  // the box holds every change now
        // Read again because a row without a usable key at loading may have one by now.
        m_sourceKey = SourceRowKey();
    } catch (...) {
        // Posting is the owner window's business; a refused edit leaves the notes as they were.
        LogIgnoredError(lcNotesEditor, "Handing the edited notes back");
    }
    return true;
}

// ---- sizes and status -------------------------------------------------------------

QString THTMLEditor_VCL::SourceSizeText() const
{
    // Measures the notes as stored, so unsaved changes in this window do not count; EditorSizeText
    // measures those.
    return Source ? NotesSizeText(SourceHtml()) : QStringLiteral("0");
}

QString THTMLEditor_VCL::EditorSizeText() const
{
    return NotesSizeText(HtmlEditor1->outerHtml());
}

void THTMLEditor_VCL::HtmlEditor1Change()
{
    // The size is that of the HTML, tags included, so the whole document is written out at each
    // change to count it.
    lSize->setText(EditorSizeText());
    lModified->setText(HtmlEditor1->isModified() ? QStringLiteral("Modified") : QString());
}

void THTMLEditor_VCL::bbCheckSizeClick()
{
    omui::showMessage(QStringLiteral("Information"),
                      QStringLiteral("The size of the notes in this field is ") + SourceSizeText() +
                          QStringLiteral(" bytes."),
                      omui::Icon::Information);
}

void THTMLEditor_VCL::showCurrentFormat()
{
    const QTextCharFormat f = HtmlEditor1->currentCharFormat();
    const auto check = [this](const char *name, bool on) {
        if (QAction *a = findChild<QAction *>(QLatin1String(name)))
            a->setChecked(on);
    };
    // Weights above Bold, such as Black, light the button too.
    check("sbBold", f.fontWeight() >= QFont::Bold);
    check("sbItalic", f.fontItalic());
    check("sbUnderline", f.fontUnderline());
    check("sbStrikeout", f.fontStrikeOut());
    check("sbSubScript", f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    check("sbSuperScript", f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    HtTableBorderCombo1->setEnabled(!HtmlEditor1->isReadOnly() && HtmlEditor1->textCursor().currentTable());
    // The font and size boxes show the text at the cursor; a size the list
    // does not hold leaves the size box blank.
    const QFont font = HtmlEditor1->currentTextFont();
    // Without the blockers, moving the cursor would act like picking a font and format the text it
    // only passes through.
    const QSignalBlocker blockFont(HtFontCombo1), blockSize(HtFontSizeCombo1);
    HtFontCombo1->setCurrentFont(font);
    // The C locale writes 10.5 as "10.5" and 12 as "12" on every system, so the text can match the
    // list. A font sized in pixels has a point size of -1 and selects nothing.
    HtFontSizeCombo1->setCurrentIndex(
        font.pointSizeF() > 0 ? HtFontSizeCombo1->findText(QLocale::c().toString(font.pointSizeF())) : -1);
}

// ---- closing and raw HTML ---------------------------------------------------------

bool THTMLEditor_VCL::FormCloseQuery()
{
    // A box that is read-only holds changes too when its note was mended as
    // raw HTML (a refused note shows read-only): those are asked about.
    if (HtmlEditor1->isReadOnly() && !HtmlEditor1->isModified() && !cbEditRawHTML->isChecked())
        return true;
    // Raw mode has to end first: clearing the check box moves the raw text into the document and
    // sets the modified flag that the questions below depend on.
    if (cbEditRawHTML->isChecked()) {
        if (omui::showMessage(QStringLiteral("Confirm"),
                              QStringLiteral("You must change out of HTML Raw Mode to save. Change to HTML mode?"),
                              omui::Icon::Question, {omui::Button::Yes, omui::Button::Cancel}) != omui::Button::Yes)
            return false;
        cbEditRawHTML->setChecked(false);
        HtmlEditor1->update();
    }
    // With no box to return to, the changes can only go to a file. A cancelled dialog or a failed
    // write gives false and keeps the window open.
    if (!Source && HtmlEditor1->isModified())
        return HtFileSaveAs1Execute();
    // Answering No lets the window close; the text stays in the hidden window until the next load
    // replaces it. Answering Yes keeps the window open if SaveToSource finds another row in the
    // box.
    if (HtmlEditor1->isModified() &&
        omui::showMessage(QStringLiteral("Confirm"), QStringLiteral("Do you want to save your changes?"),
                          omui::Icon::Question, {omui::Button::Yes, omui::Button::No}) == omui::Button::Yes)
        return SaveToSource();
    return true;
}

void THTMLEditor_VCL::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void THTMLEditor_VCL::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and need no new connection to the checker.
    if (!event->spontaneous())
        FormShow();
}

void THTMLEditor_VCL::FormShow()
{
    if (Spelling)
        Spelling->SetupHTMLEditorForSpelling(HtmlEditor1);
}

void THTMLEditor_VCL::cbEditRawHTMLClick()
{
    // Swallows the one call caused by taking the check mark back after a No, and resets itself so
    // that the next real click counts.
    if (FRawHTMLClickIgnore) {
        FRawHTMLClickIgnore = false;
        return;
    }
    const omui::CursorScope wait(Qt::WaitCursor);
    if (cbEditRawHTML->isChecked()) {
        if (omui::showMessage(
                QStringLiteral("Confirm"),
                QStringLiteral("WARNING: Embedded images may be lost when editing raw HTML. Do you want to "
                               "continue?"),
                omui::Icon::Warning, {omui::Button::Yes, omui::Button::No}) == omui::Button::Yes) {
            // setPlainText also clears the raw document's modified flag, so HoldsChanges sees only
            // what is typed after this point.
            mRawHTML->setPlainText(HtmlEditor1->outerHtml());
            pcBackground->setCurrentWidget(tsTextEditor);
        } else {
            // Must be set before the check mark is cleared, since that re-enters this method at
            // once; otherwise the refused switch would load stale raw text into the document.
            FRawHTMLClickIgnore = true;
            cbEditRawHTML->setChecked(false);
        }
    } else {
        // The document stayed as it was while the raw text was edited.
        const bool modified = HtmlEditor1->isModified() || mRawHTML->toPlainText() != HtmlEditor1->outerHtml();
        HtmlEditor1->setOuterHtml(mRawHTML->toPlainText());
        // Loading HTML says nothing about who changed it, so the flag comes from the comparison
        // made before the load. Unchanged raw text keeps the earlier state.
        HtmlEditor1->setModified(modified);
        pcBackground->setCurrentWidget(tsHTMLEditor);
    }
}

// ---- inserting --------------------------------------------------------------------

void THTMLEditor_VCL::cbAddCheckPropertiesButtonClick()
{
    if (HtmlEditor1->isReadOnly())
        return;
    QTextCursor c = HtmlEditor1->textCursor();
    if (!c.hasSelection()) {
        // The box ends its line: the cursor waits on a new line, in the same
        // font and paragraph kind (the next item of a list), for the next box.
        HtmlEditor1->insertHtmlText(CheckboxMarkup(cbAddCheck->text()));
        // The insertion moved the editor's cursor, so a new copy is taken; changes to a copy show
        // in the editor only after setTextCursor.
        c = HtmlEditor1->textCursor();
        c.insertBlock();
        HtmlEditor1->setTextCursor(c);
        return;
    }
    // The lines have to be read before the selection is removed, as they become the content of the
    // table that replaces it.
    const QStringList lines = HtmlEditor1->selectedLines();
    c.removeSelectedText();
    HtmlEditor1->setTextCursor(c);
    HtmlEditor1->insertHtmlText(CheckboxTableMarkup(lines));
}

void THTMLEditor_VCL::sbAddImage2Click()
{
    if (HtmlEditor1->isReadOnly())
        return;
    TAddImageForm form(this);
    // The combo box is filled in the order of this list, so its index later picks the target
    // directly. The list is taken from the cursor before the dialog opens.
    const QList<omhtml::BackgroundTarget> targets = omhtml::backgroundTargets(HtmlEditor1->textCursor());
    for (const omhtml::BackgroundTarget &t : targets)
        form.ElementCombo->addItem(t.tag);
    form.ElementCombo->setCurrentIndex(0);
    if (!RunAddImageForm(form))
        return;
    const QString fileName = form.FileNameEdit->text().trimmed();
    // Embedding comes first: alignment, size and background element are not looked at for an
    // embedded file.
    if (!fileName.isEmpty() && form.EmbedBox->isChecked()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            omui::showMessage(
                QStringLiteral("Add Image"),
                QStringLiteral("The image file \"%1\" could not be read: %2").arg(fileName, file.errorString()),
                omui::Icon::Error);
            return;
        }
        if (!HtmlEditor1->insertEmbeddedImage(file.readAll()))
            omui::showMessage(QStringLiteral("Add Image"),
                              QStringLiteral("The file \"%1\" is not an image that can be embedded.").arg(fileName),
                              omui::Icon::Error);
        return;
    }
    const QString address = ImageAddress(fileName, form.URLEdit->text().trimmed());
    if (form.AlignBackground->isChecked()) {
        const int index = form.ElementCombo->currentIndex();
        // An empty list of targets leaves the index at -1, and then no background is set.
        if (index >= 0 && index < targets.size())
            omhtml::setBackgroundImage(HtmlEditor1->document(), targets.at(index), address);
        HtmlEditor1->viewport()->update();
        return;
    }
    HtmlEditor1->insertImage(address, form.WidthEdit->value(), form.HeightEdit->value(), ImageAlignText(form));
}

// ---- files ------------------------------------------------------------------------

void THTMLEditor_VCL::sbOpenClick()
{
    bool opened = false;
    const QString fileName = omui::chooseFile(
        this, {omui::FileDialogKind::Open,
               QStringLiteral("Open"),
               QString(),
               {QStringLiteral("All Supported (*.htm *.html *.txt *.rtf *.docx)"), QStringLiteral("RTF (*.rtf)"),
                QStringLiteral("MS Word .docx (*.docx)"), QStringLiteral("All (*)")},
               QString()});
    if (!fileName.isEmpty()) {
        const omui::CursorScope wait(Qt::WaitCursor);
        const NoteFile file = ReadNoteFile(fileName, Converter);
        if (!file.error.isEmpty()) {
            omui::showMessage(QStringLiteral("Open File"),
                              QStringLiteral("The file \"%1\" could not be opened: %2.").arg(fileName, file.error),
                              omui::Icon::Error);
        } else {
            HtmlEditor1->setOuterHtml(file.html);
            // Saving to a file writes HTML: into the file opened only when
            // it is HTML, never over a Word, RTF or text file.
            m_fileName = IsHtmlFile(fileName) ? fileName : QString();
            opened = true;
        }
    }
    // Worked out before the document is loaded again below, which happens even when the dialog was
    // cancelled; a cancelled choice thus keeps the earlier state.
    const bool changed = opened || HtmlEditor1->isModified();
    HtmlEditor1->setOuterHtml(StripCheckboxValues(HtmlEditor1->outerHtml()));
    HtmlEditor1->setModified(changed && !HtmlEditor1->isReadOnly());
    HtmlEditor1Change();
    FormShow();
    HtmlEditor1->viewport()->update();
}

QTextEdit *THTMLEditor_VCL::DocumentEditor() const
{
    // From the notes menu the window may be hidden: then the notes box is meant.
    return isVisible() || !Source ? static_cast<QTextEdit *>(HtmlEditor1) : Source.data();
}

bool THTMLEditor_VCL::writeFile(const QString &fileName)
{
    QString error;
    // DocumentEditor picks the document, so a save from the notes menu with the window hidden
    // writes the notes box. The text goes out as UTF-8.
    if (!omfolders::writeWholeFile(fileName, omhtml::notesHtml(DocumentEditor()).toUtf8(), &error)) {
        omui::showMessage(QStringLiteral("Save As"),
                          QStringLiteral("The file \"%1\" could not be written: %2").arg(fileName, error),
                          omui::Icon::Error);
        return false;
    }
    // Remembered only after the write succeeded, so a failed Save As leaves the earlier name for
    // the next save.
    m_fileName = fileName;
    return true;
}

bool THTMLEditor_VCL::HtFileSaveAs1Execute()
{
    const QString fileName = omui::chooseFile(this, {omui::FileDialogKind::Save,
                                                     QStringLiteral("Save As"),
                                                     m_fileName,
                                                     {QStringLiteral("HTML (*.htm *.html)"), QStringLiteral("All (*)")},
                                                     QStringLiteral("htm")});
    // A cancelled dialog and a failed write both give false, which FormCloseQuery takes as a
    // reason to stay open.
    return !fileName.isEmpty() && writeFile(fileName);
}

bool THTMLEditor_VCL::HtFileSave1Execute()
{
    return m_fileName.isEmpty() ? HtFileSaveAs1Execute() : writeFile(m_fileName);
}

void THTMLEditor_VCL::sbSaveClick()
{
    // When the notes were refused because of another row, the window and its modified flag stay as
    // they are.
    if (!SaveToSource())
        return;
    HtmlEditor1Change();
    if (Source)
        Source->update();
}

// ---- smaller commands -------------------------------------------------------------

void THTMLEditor_VCL::bSearchAndHighlightChange()
{
    HtmlEditor1->setHighlightText(bSearchAndHighlight->text().toLower());
}

void THTMLEditor_VCL::sbFindClick()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what"),
                                               QLineEdit::Normal, HtmlEditor1->textCursor().selectedText(), &ok);
    if (!ok || text.isEmpty())
        return;
    if (HtmlEditor1->find(text))
        return;
    // find searches from the cursor to the end, so a miss is tried once more from the start. If
    // that fails too, the cursor stays at the start.
    HtmlEditor1->moveCursor(QTextCursor::Start);
    if (!HtmlEditor1->find(text))
        omui::showMessage(QStringLiteral("Find"), QStringLiteral("\"%1\" was not found.").arg(text),
                          omui::Icon::Information);
}

void THTMLEditor_VCL::sbMergeCellsClick()
{
    HtmlEditor1->mergeTableCells();
}

void THTMLEditor_VCL::TrackBar1Change()
{
    HtmlEditor1->setZoomPercent(TrackBar1->value());
}

void THTMLEditor_VCL::sbPrintPreviewClick()
{
    // Chosen once before the preview opens, so each paint request, and there may be several as the
    // page setup changes, prints the same document.
    QTextEdit *editor = DocumentEditor();
    QPrintPreviewDialog preview(this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [editor](QPrinter *printer) { editor->print(printer); });
    preview.exec();
}

void THTMLEditor_VCL::HtmlEditor1UrlClick(const QString &href)
{
    OpenNoteLink(href);
}

void THTMLEditor_VCL::sbSpellClick()
{
    if (Spelling)
        Spelling->SpellCheck(HtmlEditor1);
}

void THTMLEditor_VCL::bbeClick()
{
    LoadEditor();
}

void THTMLEditor_VCL::bbSelectAllClick()
{
    // Selects in the notes box, not in this window's document.
    if (Source)
        Source->selectAll();
}

bool THTMLEditor_VCL::eventFilter(QObject *watched, QEvent *event)
{
    // A link opens on a click in the viewer, or on Ctrl+click while editing.
    if (watched == HtmlEditor1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The filter sits on the viewport, so the mouse position is already in the coordinates
        // anchorAt expects; away from a link it gives an empty string.
        const QString href = HtmlEditor1->anchorAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && !href.isEmpty() &&
            (HtmlEditor1->isReadOnly() || (mouse->modifiers() & Qt::ControlModifier))) {
            HtmlEditor1UrlClick(href);
            // Returning true ends the event here, so the editor does not handle the release as
            // well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
