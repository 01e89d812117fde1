#pragma once
// The full-window notes editor: takes the HTML of one notes box (its source),
// lets the requester edit it with the complete tool set, and writes the result
// back into the box, whose dataset is then posted by the box's window. The
// same window shows notes read-only. One instance lives from start-up to exit.
#include "request/notes/NoteFiles.h"

#include "platform/htmledit/omHtmlEditor.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class NotesSpelling;
namespace omdata {
class Query;
}

class THTMLEditor_VCL : public QMainWindow {
    Q_OBJECT
public:
    explicit THTMLEditor_VCL(QWidget *mainWindow = nullptr);

    void SetupHTMLEditor(QTextEdit *vEditor, bool vAllowEdit);
    void LoadEditor();
    QString SourceSizeText() const;
    QString EditorSizeText() const;
    void ApplyEditorSettings();
    void EnableEditingTools();
    // False, after saying why, when the source's dataset is no longer on the
    // row the notes were loaded from: the notes are then kept in the window.
    bool SaveToSource();
    // True while the shown window holds changes not yet handed to its source
    // (the notes or, in raw-HTML mode, their HTML text).
    bool HoldsChanges() const;
    // True while it holds changes to the notes of the row dataSet is on (a
    // row not stored yet counts as the one they were loaded from).
    bool HoldsChangesOf(const omdata::Query *dataSet) const;

    // False keeps the window open.
    bool FormCloseQuery();
    void FormCreate();
    void FormShow();
    void HtmlEditor1Change();
    void HtmlEditor1UrlClick(const QString &href);
    void cbEditRawHTMLClick();
    void cbAddCheckPropertiesButtonClick();
    void sbAddImage2Click();
    void sbOpenClick();
    void sbSaveClick();
    void sbFindClick();
    void sbMergeCellsClick();
    void sbSpellClick();
    void sbPrintPreviewClick();
    void bSearchAndHighlightChange();
    void TrackBar1Change();
    void bbeClick();
    void bbSelectAllClick();
    void bbCheckSizeClick();
    // Save As: false when the user cancelled or the file could not be written.
    bool HtFileSaveAs1Execute();
    bool HtFileSave1Execute();

    QPointer<QTextEdit> Source;
    bool AllowEdit = false;
    bool FRawHTMLClickIgnore = false;
    NotesSpelling *Spelling = nullptr;

    // The image dialog run, replaceable so that tests need no modal dialog.
    std::function<bool(class TAddImageForm &)> RunAddImageForm;
    // What "Open" reads Word and RTF files with.
    DocumentConverter Converter = DocumentConverter::installed();

    QStackedWidget *pcBackground;
    QWidget *tsHTMLEditor;
    QWidget *tsTextEditor;
    QPlainTextEdit *mRawHTML;
    omhtml::HtmlEditor *HtmlEditor1;
    QToolBar *RzToolbar1;
    QToolBar *RzToolbar2;
    QLineEdit *bSearchAndHighlight;
    QComboBox *HtAddTableCombo1;
    QComboBox *HtTableBorderCombo1;
    QFontComboBox *HtFontCombo1;
    QComboBox *HtFontSizeCombo1;
    QLineEdit *cbAddCheck;
    QStatusBar *pStatusBar;
    QSlider *TrackBar1;
    QCheckBox *cbEditRawHTML;
    QLabel *lHTMLSize;
    QLabel *lSize;
    QLabel *lModified;
    QMenu *menuNotes;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBars();
    void buildFileAndFormatBar();
    void buildParagraphBar();
    void buildTablesBar();
    void buildFontsAndInsertBar();
    void addCheckBoxEdit(QToolBar *insert);
    void addInsertTools(QToolBar *insert);
    void buildWindowShortcuts();
    void buildStatusBar();
    void buildMenuNotes();
    QAction *addTool(QToolBar *bar, const char *name, const QString &text, const QString &hint,
                     const QKeySequence &shortcut = {});
    void applyCharFormat(const class QTextCharFormat &format);
    void showCurrentFormat();
    QString SourceHtml() const;
    // The key values of the row the source's dataset is on; empty for a row
    // not stored yet, or without a dataset.
    QVariantList SourceRowKey() const;
    // The document that printing and saving to a file work on.
    QTextEdit *DocumentEditor() const;
    bool writeFile(const QString &fileName);
    QWidget *m_mainWindow;
    QString m_fileName;  // the file last opened or saved
    QVariantList m_sourceKey;  // of the row the notes were loaded from
};

// The window, created once by CreateHTMLEditor and kept until exit.
extern QPointer<THTMLEditor_VCL> HTMLEditor_VCL;
THTMLEditor_VCL *CreateHTMLEditor(QWidget *mainWindow);
// Byte size of an HTML text as the notes memo stores it (two bytes a UTF-16
// unit), formatted with thousands separators.
QString NotesSizeText(const QString &html);
