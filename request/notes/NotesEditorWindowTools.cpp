// The tool bars, status bar and notes menu of the full-window notes editor.
#include "request/notes/NotesEditorWindow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>

namespace {

// A ticked check box as the style draws one, for the button of the check-box edit.
QIcon checkBoxIcon(QWidget *widget)
{
    // The style draws the indicator straight into a pixmap, so the icon has the look of the style
    // that the given widget uses.
    QStyleOptionButton option;
    option.initFrom(widget);
    // Set after initFrom(), which fills in the widget's own state. The box thus comes out enabled
    // and ticked even when the widget itself is disabled at that moment.
    option.state = QStyle::State_Enabled | QStyle::State_On;
    const int side = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    option.rect = QRect(0, 0, side, side);
    QPixmap pixmap(side, side);
    // A new pixmap holds undefined pixels. The transparent fill lets the button's background show
    // where the style paints nothing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return QIcon(pixmap);
}

}  // namespace

// Adds one button to a bar and returns its action, which the callers connect, disable or make
// checkable. The bar owns the action. An empty hint falls back to the text, and the object name is
// the handle by which the tool can be looked up later, so it should stay unique in the window.
QAction *THTMLEditor_VCL::addTool(QToolBar *bar, const char *name, const QString &text, const QString &hint,
                                  const QKeySequence &shortcut)
{
    QAction *a = bar->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint.isEmpty() ? text : hint);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // The key works wherever the focus is inside this window, for instance in the font box,
        // and not just in the editor.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

// A format applies to the selection, or without one to what is typed next;
// the typing goes on in the editor.
void THTMLEditor_VCL::applyCharFormat(const QTextCharFormat &format)
{
    // Merging changes just the properties set in the format and leaves the others alone: a format
    // holding only italic keeps the text's font, size and colour. Callers therefore start from an
    // empty QTextCharFormat and set the one property they mean.
    HtmlEditor1->mergeCurrentCharFormat(format);
    HtmlEditor1->setFocus();
}

// Lays out four bars, one below the other, since each break starts a new row. The bars connect
// their tools directly to HtmlEditor1, so the editor must have been created before this runs.
void THTMLEditor_VCL::buildToolBars()
{
    buildFileAndFormatBar();
    addToolBarBreak();
    buildParagraphBar();
    addToolBarBreak();
    buildTablesBar();
    addToolBarBreak();
    buildFontsAndInsertBar();
    buildWindowShortcuts();
}

// File, clipboard and undo tools, then the character formats.
void THTMLEditor_VCL::buildFileAndFormatBar()
{
    auto *e = HtmlEditor1;
    RzToolbar1 = addToolBar(QStringLiteral("File and Format"));
    RzToolbar1->setObjectName(QStringLiteral("RzToolbar1"));
    connect(addTool(RzToolbar1, "sbNew", QStringLiteral("New"), QString()), &QAction::triggered, this, [this] {
        // The emptied notes still hold one paragraph with a non-breaking space. Clearing the file
        // name afterwards detaches the new text from the file last opened or saved.
        HtmlEditor1->setOuterHtml(QStringLiteral("<p>&nbsp;</p>"));
        HtmlEditor1->setModified(true);  // the notes were replaced
        m_fileName.clear();
    });
    connect(addTool(RzToolbar1, "sbOpen", QStringLiteral("Open"), QStringLiteral("Open File"), QKeySequence::Open),
            &QAction::triggered, this, &THTMLEditor_VCL::sbOpenClick);
    // No shortcut here: Ctrl+S belongs to the HtFileSave1 action made in buildWindowShortcuts(),
    // which runs a different slot. Giving both the same key would make it ambiguous, and Qt would
    // then trigger neither.
    connect(addTool(RzToolbar1, "sbSave", QStringLiteral("Save"), QStringLiteral("Save")), &QAction::triggered, this,
            &THTMLEditor_VCL::sbSaveClick);
    connect(addTool(RzToolbar1, "sbSaveAs", QStringLiteral("Save As"), QStringLiteral("Save As...")),
            &QAction::triggered, this, &THTMLEditor_VCL::HtFileSaveAs1Execute);
    RzToolbar1->addSeparator();
    // Copy, paste, undo and redo get no window shortcut, because QTextEdit answers their usual
    // keys itself while it has the focus.
    connect(addTool(RzToolbar1, "sbCopy", QStringLiteral("Copy"), QString()), &QAction::triggered, e, &QTextEdit::copy);
    connect(addTool(RzToolbar1, "sbCut", QStringLiteral("Cut"), QString(), QKeySequence(QStringLiteral("Ctrl+X"))),
            &QAction::triggered, e, &QTextEdit::cut);
    connect(addTool(RzToolbar1, "sbPaste", QStringLiteral("Paste"), QString()), &QAction::triggered, e,
            &QTextEdit::paste);
    // Runs the same slot as Paste, so the clipboard's content decides what is inserted, not the
    // button that was pressed.
    connect(addTool(RzToolbar1, "sbPasteImage", QStringLiteral("Paste Img"), QStringLiteral("Paste Image")),
            &QAction::triggered, e, &QTextEdit::paste);
    connect(addTool(RzToolbar1, "sbUndo", QStringLiteral("Undo"), QString()), &QAction::triggered, e, &QTextEdit::undo);
    connect(addTool(RzToolbar1, "sbRedo", QStringLiteral("Redo"), QStringLiteral("Redo")), &QAction::triggered, e,
            &QTextEdit::redo);
    RzToolbar1->addSeparator();

    // Makes a checkable format button. On a click, the given function writes one property into an
    // empty format according to the new tick, and applyCharFormat() merges it into the text.
    const auto charTool = [this](const char *name, const QString &text, const QKeySequence &key,
                                 const std::function<void(QTextCharFormat &, bool)> &set) {
        QAction *a = addTool(RzToolbar1, name, text, QString(), key);
        a->setCheckable(true);
        // triggered() comes from the user's action and not from setChecked(), so code can set a
        // tick to show the format at the cursor without changing the text. The function is
        // captured by value because the parameter refers to a temporary that is gone once
        // charTool() returns.
        connect(a, &QAction::triggered, this, [this, set](bool on) {
            QTextCharFormat f;
            set(f, on);
            applyCharFormat(f);
        });
        return a;
    };
    // Switching off has to set the normal weight explicitly. An empty format would merge nothing
    // and leave the text bold.
    charTool("sbBold", QStringLiteral("B"), QKeySequence::Bold,
             [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    charTool("sbItalic", QStringLiteral("I"), QKeySequence(QStringLiteral("Ctrl+I")),
             [](QTextCharFormat &f, bool on) { f.setFontItalic(on); });
    charTool("sbUnderline", QStringLiteral("U"), QKeySequence(QStringLiteral("Ctrl+U")),
             [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); });
    charTool("sbStrikeout", QStringLiteral("S"), {}, [](QTextCharFormat &f, bool on) { f.setFontStrikeOut(on); });
    // Subscript and superscript share one property, the vertical alignment, so they exclude each
    // other: pressing this on superscript text turns it into subscript. Switching either of them
    // off returns the text to the normal line.
    charTool("sbSubScript", QStringLiteral("x\u2082"), {}, [](QTextCharFormat &f, bool on) {
        f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
    });
    charTool("sbSuperScript", QStringLiteral("x\u00b2"), {}, [](QTextCharFormat &f, bool on) {
        f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
    });
}

// Lists, indents and alignment, find and highlight, print and spelling.
void THTMLEditor_VCL::buildParagraphBar()
{
    RzToolbar2 = addToolBar(QStringLiteral("Paragraph"));
    RzToolbar2->setObjectName(QStringLiteral("RzToolbar2"));
    // A list button works as a toggle. In a list of its own style it takes the paragraph out;
    // outside a list, or in one of another style, it makes a new list. Pressing Bullets in a
    // numbered list thus turns the paragraph into a bulleted one.
    const auto listTool = [this](const char *name, const QString &text, const QString &hint,
                                 QTextListFormat::Style style) {
        connect(addTool(RzToolbar2, name, text, hint), &QAction::triggered, this, [this, style] {
            QTextCursor c = HtmlEditor1->textCursor();
            if (QTextList *list = c.currentList(); list && list->format().style() == style) {
                QTextBlockFormat plain;
                // An object index of -1 means that the block belongs to no list.
                plain.setObjectIndex(-1);
                plain.setIndent(0);
                // remove() adds the list's indent to the block it releases. The plain format with
                // indent 0 must therefore be set after it, or the paragraph would stay indented
                // where the bullet used to be.
                list->remove(c.block());
                c.setBlockFormat(plain);
            } else {
                c.createList(style);
            }
        });
    };
    listTool("sbBullets", QStringLiteral("\u2022"), QStringLiteral("Bullets"), QTextListFormat::ListDisc);
    listTool("sbBulletNumbers", QStringLiteral("1."), QStringLiteral("Numbered Bullets"), QTextListFormat::ListDecimal);
    // Both indent buttons share this code, with a step of -1 or 1 levels.
    const auto indentTool = [this](const char *name, const QString &text, int delta, const QKeySequence &key) {
        connect(addTool(RzToolbar2, name, text, QString(), key), &QAction::triggered, this, [this, delta] {
            QTextCursor c = HtmlEditor1->textCursor();
            QTextBlockFormat f = c.blockFormat();
            // The indent stops at 0: decreasing at level 0 gives qMax(0, -1) = 0, and at level 2
            // it gives 1. The rest of the block format is read and written back with it, so the
            // alignment of the cursor's paragraph is kept.
            f.setIndent(qMax(0, f.indent() + delta));
            c.setBlockFormat(f);
        });
    };
    indentTool("sbDecreaseIndent", QStringLiteral("\u21e4"), -1, {});
    indentTool("sbIncreaseIndent", QStringLiteral("\u21e5"), 1, QKeySequence(QStringLiteral("Ctrl+M")));
    // A null key means no shortcut. It is tested first so that a null pointer is not turned into a
    // string.
    const auto alignTool = [this](const char *name, const QString &text, const QString &hint, Qt::Alignment a,
                                  const char *key) {
        connect(addTool(RzToolbar2, name, text, hint, key ? QKeySequence(QLatin1String(key)) : QKeySequence()),
                &QAction::triggered, this, [this, a] { HtmlEditor1->setAlignment(a); });
    };
    // AlignAbsolute makes left mean the left side in right-to-left paragraphs too. Without it Qt
    // mirrors left and right there.
    alignTool("sbAlignLeft", QStringLiteral("Left"), QString(), Qt::AlignLeft | Qt::AlignAbsolute, "Ctrl+L");
    alignTool("sbAlignCenter", QStringLiteral("Center"), QString(), Qt::AlignHCenter, "Ctrl+E");
    alignTool("sbAlignRight", QStringLiteral("Right"), QString(), Qt::AlignRight | Qt::AlignAbsolute, "Ctrl+R");
    alignTool("sbAlignFull", QStringLiteral("Justify"), QStringLiteral("Align Full"), Qt::AlignJustify, nullptr);
    RzToolbar2->addSeparator();
    connect(addTool(RzToolbar2, "sbFind", QStringLiteral("Find"), QStringLiteral("Find")), &QAction::triggered, this,
            &THTMLEditor_VCL::sbFindClick);
    bSearchAndHighlight = new QLineEdit(this);
    bSearchAndHighlight->setObjectName(QStringLiteral("bSearchAndHighlight"));
    bSearchAndHighlight->setPlaceholderText(QStringLiteral("Search and Highlight"));
    bSearchAndHighlight->setToolTip(QStringLiteral("Search and Highlight"));
    // Limits the width, as a line edit would otherwise stretch over the free space of the bar.
    bSearchAndHighlight->setMaximumWidth(160);
    RzToolbar2->addWidget(bSearchAndHighlight);
    // Runs on each change of the text, so once per typed character, and also when the box is
    // emptied or is filled by code.
    connect(bSearchAndHighlight, &QLineEdit::textChanged, this, &THTMLEditor_VCL::bSearchAndHighlightChange);
    RzToolbar2->addSeparator();
    connect(addTool(RzToolbar2, "sbPrintPreview", QStringLiteral("Preview"), QStringLiteral("Print Preview")),
            &QAction::triggered, this, &THTMLEditor_VCL::sbPrintPreviewClick);
    addTool(RzToolbar2, "sbPrint", QStringLiteral("Print"), QStringLiteral("Print"))->setEnabled(false);
    connect(addTool(RzToolbar2, "sbSpell", QStringLiteral("ABC"), QStringLiteral("Check Spelling")),
            &QAction::triggered, this, &THTMLEditor_VCL::sbSpellClick);
}

// Adding tables, their border, rows, columns, spans and merged cells.
void THTMLEditor_VCL::buildTablesBar()
{
    auto *e = HtmlEditor1;
    QToolBar *tables = addToolBar(QStringLiteral("Tables"));
    tables->setObjectName(QStringLiteral("tbTables"));
    HtAddTableCombo1 = new QComboBox(this);
    HtAddTableCombo1->setObjectName(QStringLiteral("HtAddTableCombo1"));
    HtAddTableCombo1->setToolTip(QStringLiteral("Add Table"));
    // Entry 0 is the caption shown while the box is at rest. It carries no size, and the slot
    // below relies on that to tell it from a real choice.
    HtAddTableCombo1->addItem(QStringLiteral("Add Table"));
    // The label gives rows first, while QSize takes the width, here the columns, first. "3 x 2"
    // means three rows and two columns, is stored as QSize(2, 3) and stands at index 1 + 2 * 6 + 1
    // = 14. The slot reads height() as rows and width() as columns, so both ends must change
    // together.
    for (int rows = 1; rows <= 8; ++rows)
        for (int cols = 1; cols <= 6; ++cols)
            HtAddTableCombo1->addItem(QStringLiteral("%1 x %2").arg(rows).arg(cols), QSize(cols, rows));
    tables->addWidget(HtAddTableCombo1);
    connect(HtAddTableCombo1, &QComboBox::activated, this, [this](int index) {
        const QSize size = HtAddTableCombo1->itemData(index).toSize();
        // The caption has no data, which toSize() turns into an invalid size, so choosing it
        // inserts nothing.
        if (size.isValid() && !HtmlEditor1->isReadOnly())
            HtmlEditor1->insertTable(size.height(), size.width());
        // Back to the caption after each choice. This does not call the slot again, because
        // activated() is emitted for the user's choices only.
        HtAddTableCombo1->setCurrentIndex(0);
        HtmlEditor1->setFocus();  // the typing goes into the new table
    });
    HtTableBorderCombo1 = new QComboBox(this);
    HtTableBorderCombo1->setObjectName(QStringLiteral("HtTableBorderCombo1"));
    HtTableBorderCombo1->setToolTip(QStringLiteral("Table Border"));
    for (int px = 0; px <= 5; ++px)
        HtTableBorderCombo1->addItem(QStringLiteral("Border %1").arg(px), px);
    // Starts disabled. The slot has an effect only while the cursor is in a table.
    HtTableBorderCombo1->setEnabled(false);
    tables->addWidget(HtTableBorderCombo1);
    connect(HtTableBorderCombo1, &QComboBox::activated, this, [this](int index) {
        if (QTextTable *t = HtmlEditor1->textCursor().currentTable()) {
            // The format is a copy: the border is changed in it and the whole is set back, which
            // keeps the table's other settings such as padding and width.
            QTextTableFormat f = t->format();
            f.setBorder(HtTableBorderCombo1->itemData(index).toInt());
            t->setFormat(f);
        }
        HtmlEditor1->setFocus();
    });
    connect(addTool(tables, "sbAddRow", QStringLiteral("+Row"), QString()), &QAction::triggered, e,
            &omhtml::HtmlEditor::insertTableRow);
    connect(addTool(tables, "sbDeleteRow", QStringLiteral("-Row"), QString()), &QAction::triggered, e,
            &omhtml::HtmlEditor::deleteTableRow);
    connect(addTool(tables, "sbInsertColumn", QStringLiteral("+Col"), QString()), &QAction::triggered, e,
            &omhtml::HtmlEditor::insertTableColumn);
    connect(addTool(tables, "sbDeleteColumn", QStringLiteral("-Col"), QString()), &QAction::triggered, e,
            &omhtml::HtmlEditor::deleteTableColumn);
    // A lambda is needed here to pass the step, one column more or one less, whereas the row and
    // column tools connect to their editor methods directly.
    connect(addTool(tables, "sbIncreaseColSpan", QStringLiteral("+Span"), QString()), &QAction::triggered, this,
            [e] { e->changeColumnSpan(1); });
    connect(addTool(tables, "sbDecreaseColSpan", QStringLiteral("-Span"), QString()), &QAction::triggered, this,
            [e] { e->changeColumnSpan(-1); });
    connect(addTool(tables, "sbMergeCells", QStringLiteral("Merge"), QStringLiteral("Merge Cells")),
            &QAction::triggered, this, &THTMLEditor_VCL::sbMergeCellsClick);
}

// Font, size and colours, then the check-box edit and the insert tools.
void THTMLEditor_VCL::buildFontsAndInsertBar()
{
    QToolBar *insert = addToolBar(QStringLiteral("Fonts and Insert"));
    // The bar is named sbAddImage and the image button on it sbAddImage2, so a lookup by name must
    // keep the two apart.
    insert->setObjectName(QStringLiteral("sbAddImage"));
    HtFontCombo1 = new QFontComboBox(this);
    HtFontCombo1->setObjectName(QStringLiteral("HtFontCombo1"));
    HtFontCombo1->setToolTip(QStringLiteral("Font Picker"));
    insert->addWidget(HtFontCombo1);
    // activated() reports the user's choice only, so code may move the box to the font at the
    // cursor without reformatting text. The size box below follows the same rule.
    connect(HtFontCombo1, &QComboBox::activated, this, [this] {
        QTextCharFormat f;
        f.setFontFamilies({HtFontCombo1->currentFont().family()});
        applyCharFormat(f);
    });
    HtFontSizeCombo1 = new QComboBox(this);
    HtFontSizeCombo1->setObjectName(QStringLiteral("HtFontSizeCombo1"));
    HtFontSizeCombo1->setToolTip(QStringLiteral("Font Size"));
    for (int size : {8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 22, 24, 26, 28, 36, 48, 72})
        HtFontSizeCombo1->addItem(QString::number(size));
    insert->addWidget(HtFontSizeCombo1);
    connect(HtFontSizeCombo1, &QComboBox::activated, this, [this] {
        QTextCharFormat f;
        // The entry's text is itself the value: "14" becomes 14.0 points. An entry that is not a
        // plain number would convert to 0.
        f.setFontPointSize(HtFontSizeCombo1->currentText().toDouble());
        applyCharFormat(f);
    });
    // Makes a button that asks for a colour and applies it to the letters or to the area behind
    // them. The hint serves as the dialog's title too.
    const auto colorTool = [this, insert](const char *name, const QString &text, const QString &hint, bool background) {
        connect(addTool(insert, name, text, hint), &QAction::triggered, this, [this, background, hint] {
            const QColor c = QColorDialog::getColor(Qt::black, this, hint);
            // A cancelled dialog returns an invalid colour, and the text then stays as it is.
            if (!c.isValid())
                return;
            QTextCharFormat f;
            if (background)
                f.setBackground(c);
            else
                f.setForeground(c);
            applyCharFormat(f);
        });
    };
    colorTool("HtTextColorCombo1", QStringLiteral("A"), QStringLiteral("Font Color"), false);
    colorTool("HtBgColorCombo1", QStringLiteral("\u25a7"), QStringLiteral("Font Background"), true);
    insert->addSeparator();

    addCheckBoxEdit(insert);
    addInsertTools(insert);
}

// The edit that adds a check box with the typed label.
void THTMLEditor_VCL::addCheckBoxEdit(QToolBar *insert)
{
    cbAddCheck = new QLineEdit(this);
    cbAddCheck->setObjectName(QStringLiteral("cbAddCheck"));
    cbAddCheck->setPlaceholderText(QStringLiteral("Checkbox Description"));
    cbAddCheck->setToolTip(QStringLiteral("Add Checkbox with Label"));
    cbAddCheck->setMaximumWidth(180);
    // The action takes its icon from the edit's style and has the edit as its parent, so the edit
    // must exist first. Clicking the icon at the right end and pressing Enter run the same slot.
    QAction *addCheck = new QAction(checkBoxIcon(cbAddCheck), QStringLiteral("Add Checkbox"), cbAddCheck);
    addCheck->setObjectName(QStringLiteral("cbAddCheckButton"));
    addCheck->setToolTip(QStringLiteral("Add Checkbox with Label"));
    cbAddCheck->addAction(addCheck, QLineEdit::TrailingPosition);
    connect(addCheck, &QAction::triggered, this, &THTMLEditor_VCL::cbAddCheckPropertiesButtonClick);
    connect(cbAddCheck, &QLineEdit::returnPressed, this, &THTMLEditor_VCL::cbAddCheckPropertiesButtonClick);
    insert->addWidget(cbAddCheck);
}

// Special characters, links and images.
void THTMLEditor_VCL::addInsertTools(QToolBar *insert)
{
    QAction *addChar = addTool(insert, "sbAddChar", QStringLiteral("\u03a9"), QStringLiteral("Special Character"));
    auto *chars = new QMenu(this);
    // The loop takes one UTF-16 unit at a time, which works because each of these characters fits
    // in a single unit. One above U+FFFF, such as most emoji, would be split into two broken
    // entries.
    for (const QChar ch : QStringLiteral("\u00a9\u00ae\u2122\u00b0\u00b1\u00bd\u00bc\u00be\u20ac\u00a3\u00a5\u00a7"
                                         "\u00b6\u2022\u2014\u2026\u2190\u2192\u2713"))
        connect(chars->addAction(QString(ch)), &QAction::triggered, this, [this, ch] {
            // A text cursor changes the document even when the editor is read-only, as that flag
            // only stops the user's own typing. Each tool that edits through a cursor has to check
            // it.
            if (!HtmlEditor1->isReadOnly())
                HtmlEditor1->textCursor().insertText(QString(ch));
        });
    addChar->setMenu(chars);
    // A plain click on the button opens the same menu at the mouse pointer, so the user need not
    // aim for the button's menu arrow.
    connect(addChar, &QAction::triggered, this, [chars] { chars->popup(QCursor::pos()); });
    connect(addTool(insert, "sbAddURL", QStringLiteral("Link"), QStringLiteral("Insert Link"),
                    QKeySequence(QStringLiteral("Ctrl+K"))),
            &QAction::triggered, this, [this] {
                if (HtmlEditor1->isReadOnly())
                    return;
                bool ok = false;
                const QString address =
                    QInputDialog::getText(this, QStringLiteral("Insert Link"), QStringLiteral("Address"),
                                          QLineEdit::Normal, QStringLiteral("https://"), &ok)
                        .trimmed();
                // Cancelling, or leaving nothing but spaces, inserts no link.
                if (!ok || address.isEmpty())
                    return;
                QTextCursor c = HtmlEditor1->textCursor();
                // Selected text becomes the link's caption and is replaced by the link. It is
                // taken as plain text, so its own formatting does not carry over. Without a
                // selection the address is shown as the caption.
                const QString text = c.hasSelection() ? c.selectedText() : address;
                // Both parts are escaped, so a quote in the address cannot end the href attribute
                // and a "<" in the caption stays text. Both go into one arg() call, which fills
                // the places in a single pass. With two chained calls, an address containing "%2F"
                // would have its "%2" taken for the second place.
                c.insertHtml(
                    QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
            });
    connect(addTool(insert, "sbAddImage2", QStringLiteral("Image"), QStringLiteral("Add Image")), &QAction::triggered,
            this, &THTMLEditor_VCL::sbAddImage2Click);
}

// Ctrl+S saves to the file; Esc closes the window the way its close box does.
void THTMLEditor_VCL::buildWindowShortcuts()
{
    QAction *save = new QAction(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("HtFileSave1"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    save->setShortcutContext(Qt::WindowShortcut);
    // The action has no button or menu entry, so it must be added to the window itself for its
    // shortcut to work. The same holds for the close action below.
    addAction(save);
    connect(save, &QAction::triggered, this, &THTMLEditor_VCL::HtFileSave1Execute);

    QAction *closeWindow = new QAction(QStringLiteral("Close"), this);
    closeWindow->setObjectName(QStringLiteral("actCloseWindow"));
    closeWindow->setShortcut(QKeySequence(Qt::Key_Escape));
    closeWindow->setShortcutContext(Qt::WindowShortcut);
    addAction(closeWindow);
    // close() sends the window a close event, so closeEvent() can still refuse.
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
}

// Zoom slider, raw-HTML tick and size labels, shown from left to right in the order they are
// added.
void THTMLEditor_VCL::buildStatusBar()
{
    pStatusBar = new QStatusBar(this);
    pStatusBar->setObjectName(QStringLiteral("pStatusBar"));
    setStatusBar(pStatusBar);
    pStatusBar->addWidget(new QLabel(QStringLiteral("  Zoom  "), this));
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setToolTip(QStringLiteral("Zoom"));
    // The range has to come before the value: a new slider ends at 99, so 100 would be cut to 99.
    TrackBar1->setRange(10, 200);
    TrackBar1->setValue(100);
    TrackBar1->setTickInterval(25);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    // A page step, such as a click beside the handle, moves the zoom by 1 instead of the default
    // 10.
    TrackBar1->setPageStep(1);
    TrackBar1->setMaximumWidth(160);
    pStatusBar->addWidget(TrackBar1);
    // Connected after the start value is set, so building the bar does not run the zoom slot.
    connect(TrackBar1, &QSlider::valueChanged, this, &THTMLEditor_VCL::TrackBar1Change);
    cbEditRawHTML = new QCheckBox(QStringLiteral("Edit Raw HTML"), this);
    cbEditRawHTML->setObjectName(QStringLiteral("cbEditRawHTML"));
    pStatusBar->addWidget(cbEditRawHTML);
    // toggled() also fires when code changes the tick, not just on a click, so the slot must be
    // ready for both.
    connect(cbEditRawHTML, &QCheckBox::toggled, this, &THTMLEditor_VCL::cbEditRawHTMLClick);
    lHTMLSize = new QLabel(QStringLiteral("Document Size: "), this);
    lHTMLSize->setObjectName(QStringLiteral("lHTMLSize"));
    lSize = new QLabel(QStringLiteral("0"), this);
    lSize->setObjectName(QStringLiteral("lSize"));
    lModified = new QLabel(this);
    lModified->setObjectName(QStringLiteral("lModified"));
    pStatusBar->addWidget(lHTMLSize);
    pStatusBar->addWidget(lSize);
    pStatusBar->addWidget(lModified);
}

// Builds the notes menu. Copy, Paste and Cut act on the source notes box, not on this window's
// editor; the other entries run the window's own methods.
void THTMLEditor_VCL::buildMenuNotes()
{
    menuNotes = new QMenu(this);
    menuNotes->setObjectName(QStringLiteral("menuNotes"));
    const auto entry = [this](const char *name, const QString &caption) {
        QAction *a = menuNotes->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(entry("bbe", QStringLiteral("Editor")), &QAction::triggered, this, &THTMLEditor_VCL::bbeClick);
    connect(entry("bbSelectAll", QStringLiteral("Select All")), &QAction::triggered, this,
            &THTMLEditor_VCL::bbSelectAllClick);
    // Turns a QTextEdit method into a slot that runs it on the source box. Source is looked up
    // when the entry is chosen, not when the menu is built, so the entry follows whichever box is
    // the source by then. Being a QPointer, it turns null when that box is destroyed, and the
    // entry then does nothing.
    const auto onSource = [this](void (QTextEdit::*op)()) {
        return [this, op] {
            if (Source)
                (Source->*op)();
        };
    };
    connect(entry("dxBarLargeButton1", QStringLiteral("Copy")), &QAction::triggered, this, onSource(&QTextEdit::copy));
    connect(entry("dxBarLargeButton2", QStringLiteral("Paste")), &QAction::triggered, this,
            onSource(&QTextEdit::paste));
    connect(entry("dxBarLargeButton3", QStringLiteral("Cut")), &QAction::triggered, this, onSource(&QTextEdit::cut));
    // Print opens the preview, through the same slot as the Preview button on the paragraph bar.
    connect(entry("bbPrint", QStringLiteral("Print")), &QAction::triggered, this,
            &THTMLEditor_VCL::sbPrintPreviewClick);
    connect(entry("bbCheckSize", QStringLiteral("Check Size")), &QAction::triggered, this,
            &THTMLEditor_VCL::bbCheckSizeClick);
    connect(entry("bbSA", QStringLiteral("Save As...")), &QAction::triggered, this,
            &THTMLEditor_VCL::HtFileSaveAs1Execute);
}
