#pragma once
// The marks of numbered list items that rich text draws itself. Qt numbers
// an item by its place among the items its document holds, so an item of a
// list that began in an earlier piece of a long text takes its number from
// the whole text, and its mark is drawn here, as Qt draws one, rather than
// by Qt.
#include <QString>

#include <vector>

class QColor;
class QPainter;
class QPaintDevice;
class QTextBlock;
class QTextDocument;
class QTextListFormat;

namespace omreport {

// The mark of the item `number` (from 1) of a list in the format's style,
// with its prefix and suffix: "12.", "xii.", "L.".
QString listMarkText(const QTextListFormat &format, int number);

// The number (from 1) of each paragraph of the document that is an item of
// a numbered list, by paragraph; 0 for any other paragraph. Linear in the
// document.
std::vector<int> listItemNumbers(const QTextDocument &document);

// Leaves the paragraph's mark out of Qt's drawing (its place stays).
void hideListMark(const QTextBlock &paragraph);

// Draws the mark before the first line of a laid-out paragraph, in the
// paragraph's character format, as Qt draws one on `device` (the device the
// paragraph was laid out on); `color` for a format without a colour.
void drawListMark(QPainter &painter, const QTextBlock &paragraph, const QString &mark, QPaintDevice *device,
                  const QColor &color);

}  // namespace omreport
