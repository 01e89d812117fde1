/*
 * Shows notes HTML in a text edit, lets it be edited there and hands it back as HTML. Check-box
 * inputs become ballot characters on the way in and inputs again on the way out, unless the note
 * shown is still unchanged, when the stored HTML is returned as it was given. Pasted and dropped
 * data passes through the note reader twice, alone and together with the present note, before
 * insertHtmlText puts it in. Table operations act on the innermost table around the text cursor.
 * Zoom scales the widget font from m_basePointSize, the size at 100 percent.
 */
#include "platform/htmledit/omHtmlEditor.h"

#include "platform/htmledit/omHtmlElements.h"
#include "platform/htmledit/omNoteDisplay.h"
#include "platform/htmledit/omNoteExcess.h"
#include "platform/htmledit/omNoteReader.h"
#include "platform/htmledit/omPastedNote.h"
#include "platform/ui/omMessages.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextTable>

namespace omhtml {

HtmlEditor::HtmlEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // A font sized in pixels reports a point size of -1; the tests for a size above 0 further down
    // then leave such a font unscaled.
    m_basePointSize = font().pointSizeF();
    // The marks belong to the text as it was when searched, so each change searches again. Extra
    // selections are not part of the document, so setting them does not emit textChanged and
    // cannot loop.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_highlight.isEmpty())
            setHighlightText(m_highlight);
    });
}

QString HtmlEditor::outerHtml() const
{
    // Without this the HTML of the rebuilt note, or of a refused note's plain text, would replace
    // the stored one although nothing was edited.
    if (std::optional<QString> stored = storedNoteShown(this))
        return *stored;
    return checkboxesAsInputs(withSingleAttributes(toHtml()));
}

void HtmlEditor::setOuterHtml(const QString &html)
{
    // The first HTML is what the box shows, the second what outerHtml() gives back while the note
    // stays unchanged, so the stored form keeps its inputs.
    showNoteHtml(this, checkboxesAsText(html), html);
}

void HtmlEditor::insertHtmlText(const QString &html)
{
    QTextCursor c = textCursor();
    // The inserted text takes the font of the text it goes into, under the
    // formats the HTML gives it; without this it would show in the
    // document's default font.
    QTextCharFormat around;
    // Only properties set explicitly on the font are copied; the others go on following the
    // document's font.
    around.setFont(c.charFormat().font(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    // Removal, insertion and reformatting form one edit block, so a single undo takes all of them
    // back.
    c.beginEditBlock();
    c.removeSelectedText();
    // Taken after the removal, which moves the cursor. Once the HTML is in, c stands behind it, so
    // the new text runs from start to c.position().
    const int start = c.position();
    c.insertHtml(checkboxesAsText(html));
    // The ranges are collected first and formatted afterwards, because setting a format can split
    // or join fragments under the running iterator.
    QList<std::pair<QTextCursor, QTextCharFormat>> parts;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() <= c.position(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment can reach past the insertion when the text beside it has the same format.
            // With start 10 and a fragment covering 5 to 15, only 10 to 15 is reformatted.
            const int from = qMax(f.position(), start), to = qMin(f.position() + f.length(), c.position());
            if (from >= to)
                continue;
            QTextCursor part(document());
            part.setPosition(from);
            part.setPosition(to, QTextCursor::KeepAnchor);
            // The fragment's own properties are merged over the surrounding font, so whatever the
            // HTML sets wins.
            QTextCharFormat format = around;
            format.merge(f.charFormat());
            parts.append({part, format});
        }
    for (auto &[part, format] : parts)
        part.setCharFormat(format);
    c.endEditBlock();
    setTextCursor(c);
}

bool HtmlEditor::isModified() const
{
    return document()->isModified();
}

void HtmlEditor::setModified(bool on)
{
    document()->setModified(on);
}

void HtmlEditor::setHighlightText(const QString &text)
{
    m_highlight = text;
    QList<ExtraSelection> marks;
    if (!text.isEmpty()) {
        QTextCharFormat f;
        f.setBackground(QColor(255, 235, 59));
        // Each search starts behind the previous hit, so hits never overlap: "aa" in "aaaa" is
        // marked twice. The loop ends at the null cursor of a failed search.
        for (QTextCursor c = document()->find(text); !c.isNull(); c = document()->find(text, c))
            marks.append({c, f});
    }
    setExtraSelections(marks);
}

void HtmlEditor::setBaseFont(const QFont &font)
{
    m_basePointSize = font.pointSizeF();
    QFont f = font;
    // A 10 point font at 150 percent is shown at 15 points, while m_basePointSize stays 10.
    if (m_basePointSize > 0)
        f.setPointSizeF(m_basePointSize * m_zoom / 100.0);
    setFont(f);
}

QFont HtmlEditor::currentTextFont() const
{
    // The widget font carries the zoomed size, so the base size is put back before the text's own
    // properties are laid over it.
    QFont base = font();
    if (m_basePointSize > 0)
        base.setPointSizeF(m_basePointSize);
    return currentCharFormat().font().resolve(base);
}

void HtmlEditor::setZoomPercent(int percent)
{
    // Clamped before the comparison: a request for 5 counts as 10, and when the zoom is already 10
    // no signal goes out.
    percent = qBound(10, percent, 1000);
    if (m_zoom == percent)
        return;
    m_zoom = percent;
    // The size is computed from the base and not from the present size, so rounding does not add
    // up over many zoom steps.
    QFont f = font();
    if (m_basePointSize > 0)
        f.setPointSizeF(m_basePointSize * percent / 100.0);
    setFont(f);
    emit zoomChanged(percent);
}

void HtmlEditor::insertImage(const QString &address, int width, int height, const QString &align)
{
    QTextImageFormat f;
    f.setName(address);
    // A width or height of 0 or less stays unset, and the picture then takes its own size.
    if (width > 0)
        f.setWidth(width);
    if (height > 0)
        f.setHeight(height);
    QTextCursor c = textCursor();
    if (align == QLatin1String("left"))
        c.insertImage(f, QTextFrameFormat::FloatLeft);
    else if (align == QLatin1String("right"))
        c.insertImage(f, QTextFrameFormat::FloatRight);
    else
        c.insertImage(f);
}

bool HtmlEditor::insertEmbeddedImage(const QByteArray &bytes)
{
    const QString address = imageDataAddress(bytes);
    if (address.isEmpty())
        return false;
    insertImage(address, 0, 0, QString());
    return true;
}

QStringList HtmlEditor::selectedLines() const
{
    QStringList out;
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return out;
    // Whole lines are returned even if only part of one is selected. With "ab" at 0 and the next
    // line at 3, a selection from 0 to 3 gives just "ab".
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        if (b == last && b.position() == c.selectionEnd() && b.position() > c.selectionStart())
            break;  // the selection ends at the very start of this line
        out << b.text();
        if (b == last)
            break;
    }
    return out;
}

void HtmlEditor::insertTable(int rows, int columns)
{
    QTextTableFormat f;
    f.setBorder(1);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // At least one row and column, so that the cell at 0, 0 exists for the cursor.
    QTextTable *table = textCursor().insertTable(qMax(1, rows), qMax(1, columns), f);
    setTextCursor(table->cellAt(0, 0).firstCursorPosition());
}

void HtmlEditor::moveToNeighbourCell(bool backwards)
{
    QTextTable *table = textCursor().currentTable();
    if (!table)
        return;
    const QTextTableCell from = table->cellAt(textCursor());
    // Places in reading order; a place a merged cell covers belongs to the
    // cell it starts in and is passed over.
    int place = from.row() * table->columns() + from.column();
    // In a table of 2 rows and 3 columns the last cell is place 5. Going forward gives 6, which
    // equals 2 * 3, so a row is appended and place 6 becomes row 2, column 0.
    for (;;) {
        place += backwards ? -1 : 1;
        if (place < 0)
            return;  // the first cell has none before it
        if (place >= table->rows() * table->columns())
            table->appendRows(1);
        const int row = place / table->columns(), column = place % table->columns();
        const QTextTableCell cell = table->cellAt(row, column);
        // For a covered place cellAt returns the merged cell, whose row and column are those of
        // its top left corner, so the comparison fails and the loop goes on.
        if (cell.row() == row && cell.column() == column && cell != from) {
            setTextCursor(cell.firstCursorPosition());
            return;
        }
    }
}

void HtmlEditor::keyPressEvent(QKeyEvent *event)
{
    // Qt usually reports Shift+Tab as Key_Backtab; Tab with the Shift modifier is handled the same
    // way. With Ctrl or Alt, or outside a table, the key goes to the base class.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !isReadOnly() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        textCursor().currentTable()) {
        moveToNeighbourCell(event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void HtmlEditor::insertTableRow()
{
    if (QTextTable *t = textCursor().currentTable())
        t->insertRows(t->cellAt(textCursor()).row() + 1, 1);
}

void HtmlEditor::deleteTableRow()
{
    if (QTextTable *t = textCursor().currentTable())
        t->removeRows(t->cellAt(textCursor()).row(), 1);
}

void HtmlEditor::insertTableColumn()
{
    if (QTextTable *t = textCursor().currentTable())
        t->insertColumns(t->cellAt(textCursor()).column() + 1, 1);
}

void HtmlEditor::deleteTableColumn()
{
    if (QTextTable *t = textCursor().currentTable())
        t->removeColumns(t->cellAt(textCursor()).column(), 1);
}

void HtmlEditor::mergeTableCells()
{
    // Needs a selection spanning several cells; with a plain cursor the table stays as it is.
    if (QTextTable *t = textCursor().currentTable())
        t->mergeCells(textCursor());
}

void HtmlEditor::changeColumnSpan(int delta)
{
    QTextTable *t = textCursor().currentTable();
    if (!t)
        return;
    const QTextTableCell cell = t->cellAt(textCursor());
    // In a table of 4 columns, a cell at column 1 with span 2 can grow to 3, since 1 + 3 is 4; at
    // column 2 it cannot. Shrinking stops at a span of 1, and the row span is kept in both cases.
    const int span = cell.columnSpan() + delta;
    if (delta > 0 && cell.column() + span <= t->columns())
        t->mergeCells(cell.row(), cell.column(), cell.rowSpan(), span);
    else if (delta < 0 && span >= 1)
        t->splitCell(cell.row(), cell.column(), cell.rowSpan(), span);
}

bool HtmlEditor::toggleCheckboxAt(int position)
{
    const QTextBlock b = document()->findBlock(position);
    // The position at the end of a line has no character in text(), so an offset equal to the size
    // is turned away before at() is called.
    const int offset = position - b.position();
    if (!b.isValid() || offset < 0 || offset >= b.text().size())
        return false;
    const QChar ch = b.text().at(offset);
    if (ch != QChar(kUnchecked) && ch != QChar(kChecked))
        return false;
    QTextCursor c(document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    // Read while the box is still selected, so that the character replacing it keeps its size and
    // colour.
    const QTextCharFormat format = c.charFormat();
    c.insertText(QString(ch == QChar(kUnchecked) ? QChar(kChecked) : QChar(kUnchecked)), format);
    return true;
}

void HtmlEditor::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first so that the selection is settled; a drag that ends on a box
    // selects text and does not toggle.
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || isReadOnly() || textCursor().hasSelection())
        return;
    // The click toggles the box only when it lands on the box itself.
    const QPoint point = event->position().toPoint();
    // This is a gap between characters, so the box may lie on either side. A click on the right
    // half of the character at 7 gives 8, and the second try finds 7.
    const int nearest = cursorForPosition(point).position();
    for (const int pos : {nearest, nearest - 1}) {
        if (pos < 0)
            continue;
        QTextCursor from(document()), to(document());
        from.setPosition(pos);
        to.setPosition(qMin(pos + 1, document()->characterCount() - 1));
        // In right-to-left text the following position lies further left, hence the smaller and
        // larger of the two edges.
        const int left = qMin(cursorRect(from).left(), cursorRect(to).left());
        const int right = qMax(cursorRect(from).left(), cursorRect(to).left());
        if (point.x() >= left && point.x() <= right && toggleCheckboxAt(pos))
            return;
    }
}

bool HtmlEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return holdsPicture(*source) || QTextEdit::canInsertFromMimeData(source);
}

void HtmlEditor::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source)
        return;
    const PastedNote pasted = pastedNote(*source, acceptRichText());
    QString refusal = pasted.refusal;
    ReadNote note;
    if (refusal.isEmpty() && !pasted.html.isEmpty()) {
        // From here on only the reader's rebuilt HTML is used; the raw paste never reaches the
        // document.
        note = readNote(checkboxesAsText(pasted.html));
        if (note.excess != NoteExcess::None)
            refusal = QStringLiteral("it holds ") + noteExcessText(note.excess);
        else
            refusal = excessWith(note.html);
    }
    if (!refusal.isEmpty()) {
        omui::showMessage(
            m_dropping ? QStringLiteral("Drop") : QStringLiteral("Paste"),
            (m_dropping ? QStringLiteral("Nothing was dropped: ") : QStringLiteral("Nothing was pasted: ")) + refusal +
                QStringLiteral(". The notes are as they were."),
            omui::Icon::Error);
        return;
    }
    if (note.html.isEmpty())
        return;
    // Has to come before the insertion, or the document could try to load these pictures itself
    // when it lays them out.
    holdUnreadPictures(document(), note.unreadPictures);
    insertHtmlText(note.html);
    ensureCursorVisible();
}

QString HtmlEditor::excessWith(const QString &html) const
{
    // The note with the paste added, read as it would be shown again: the
    // paste inside the tables around the cursor, as deep as it would go.
    // What a selection holds is counted too, though the paste replaces it.
    int tables = 0;
    // Walks from the cursor's frame out to the root. With the cursor in a table inside another,
    // the count is 2 and the paste is measured inside two wrapping tables.
    for (QTextFrame *frame = textCursor().currentFrame(); frame; frame = frame->parentFrame())
        tables += qobject_cast<QTextTable *>(frame) ? 1 : 0;
    const QString combined = withSingleAttributes(toHtml()) + QStringLiteral("<table><tr><td>").repeated(tables) +
                             html + QStringLiteral("</td></tr></table>").repeated(tables);
    const NoteExcess excess = readNote(combined).excess;
    return excess == NoteExcess::None ? QString()
                                      : QStringLiteral("the notes would then hold ") + noteExcessText(excess);
}

void HtmlEditor::dropEvent(QDropEvent *event)
{
    // The base class calls insertFromMimeData before it returns, so the flag is set just for that
    // call and selects the wording of a refusal.
    m_dropping = true;
    QTextEdit::dropEvent(event);
    m_dropping = false;
}

QString notesHtml(const QTextEdit *box)
{
    const auto *editor = qobject_cast<const HtmlEditor *>(box);
    if (editor)
        return editor->outerHtml();
    return storedNoteShown(box).value_or(box->toHtml());
}

void setNotesHtml(QTextEdit *box, const QString &html)
{
    if (auto *editor = qobject_cast<HtmlEditor *>(box))
        editor->setOuterHtml(html);
    else
        showNoteHtml(box, html, html);
}

}  // namespace omhtml
