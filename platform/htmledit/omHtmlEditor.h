#pragma once
// The formatted-notes editor: a rich-text editor whose document is read and
// written as HTML, with the document operations of the notes windows (images,
// tables, check boxes, search highlighting and zoom). Every paste and drop
// (HTML, text, pictures) goes through the note reader and its bounds before
// Qt reads it; one past them is refused with a message, the note left as it
// was.
#include <QTextEdit>

namespace omhtml {

class HtmlEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit HtmlEditor(QWidget *parent = nullptr);

    // The whole document as HTML; check boxes of loaded HTML become ballot
    // boxes. A note is shown within the bounds of omNoteDisplay.h; while one
    // shown bounded or refused is unchanged, outerHtml() is the HTML given.
    QString outerHtml() const;  // the document's HTML with real check-box inputs, one attribute of a name per tag
    void setOuterHtml(const QString &html);
    // Inserts HTML at the cursor (in place of the selection), check boxes
    // shown as ballot boxes, in the font of the text around the cursor.
    void insertHtmlText(const QString &html);

    bool isModified() const;
    void setModified(bool on);

    // Every occurrence of text (any letter case) gets a highlight; empty clears.
    void setHighlightText(const QString &text);
    QString highlightText() const { return m_highlight; }

    // The font at 100 percent; the zoom applies to it.
    void setBaseFont(const QFont &font);
    // The font of the text at the cursor (what is typed next) at 100 percent:
    // its own family, size and styles over the editor's font.
    QFont currentTextFont() const;
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_zoom; }

    // Images: an address (file:// or http(s)://) or bytes kept in the document.
    void insertImage(const QString &address, int width, int height, const QString &align);
    bool insertEmbeddedImage(const QByteArray &bytes);  // false: not an image

    // The text of each line (block) that the selection touches, in order.
    QStringList selectedLines() const;

    // Table operations at the cursor; nothing happens outside a table. In a
    // table, Tab moves to the next cell (a new row after the last one) and
    // Shift+Tab to the one before.
    void insertTable(int rows, int columns);
    void insertTableRow();
    void deleteTableRow();
    void insertTableColumn();
    void deleteTableColumn();
    void mergeTableCells();
    void changeColumnSpan(int delta);

    // Ticks or unticks the check box at the position; false when none is there.
    bool toggleCheckboxAt(int position);

signals:
    void zoomChanged(int percent);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Why the HTML cannot go in at the cursor: the note would then be past
    // the bounds; empty when it can.
    QString excessWith(const QString &html) const;
    // Moves the cursor into the next (or previous) cell of the table it is in.
    void moveToNeighbourCell(bool backwards);

    bool m_dropping = false;
    QString m_highlight;
    int m_zoom = 100;
    qreal m_basePointSize = 0;
};

// The notes HTML of a box that shows notes: through outerHtml() for a notes
// editor, so its check boxes stay check-box inputs; the plain rich text of
// any other text box. Either shows the notes within the bounds of
// omNoteDisplay.h and gives back the notes as set while they are unchanged.
QString notesHtml(const QTextEdit *box);
void setNotesHtml(QTextEdit *box, const QString &html);

}  // namespace omhtml
