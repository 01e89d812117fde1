#pragma once
// Rich text in reports: HTML (as the notes editor stores it) read into a
// text document, its pictures taken only from data: addresses, and laid out
// at a fixed measuring resolution in pieces, with the lines it breaks into
// and the places where a page may cut it.
#include "platform/report/model/omReportModel.h"

#include <QTextDocument>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace omreport {

// The text of a rich text without its formatting, as the note reader reads
// it: paragraphs on lines of their own, check boxes as ballot boxes,
// pictures left out.
QString richTextPlain(const QString &html);

// A value as a rich text prints it, for writers of the report's data: a
// note of HTML (platform/htmledit/omNoteFormat.h) as its plain text,
// anything else as it is.
QVariant richTextShownValue(const QVariant &value);

// The fields of the pipeline that the report prints in rich texts (an
// object without a pipeline prints from the main one), each once.
QStringList richTextFields(const ReportTemplate &report, const QString &pipeline);

// What a rich text needs to be laid out again, identically.
struct RichTextSource {
    QString html;
    FontSpec font;          // the default font of text without a font of its own
    int width = 0;          // µm
    int pictureHeight = 0;  // µm, the tallest a picture prints (scaled down to it); 0: as tall as it is
};

// The text read into one document, not laid out, as the note reader
// (platform/htmledit/omNoteReader.h) rebuilds it, or as its text when the
// reader refuses it; throws RichTextError (omRichTextBounds.h) for a table
// too long to print.
std::unique_ptr<QTextDocument> richTextDocument(const RichTextSource &source);

// One line of the laid-out text (µm from the text's top-left).
struct RichTextLine {
    int top = 0, bottom = 0, left = 0, right = 0;
    QString text;
};

// A picture of the laid-out text, for the writers of files that hold
// pictures: where it stands (µm from the text's top-left), its address (a
// data: address holds the picture itself), and how tall the text of its
// line is (µm; 0 when the line holds pictures alone), which the picture
// makes taller.
struct RichTextPicture {
    QRect rect;
    QString address;
    int lineTop = 0;
    int textHeight = 0;
};

// The text laid out. Qt's text layout stops working once a coordinate
// passes about 2^23 of its units (it never returns), so the text is laid
// out in units of kMicrometresPerUnit and in pieces of a few hundred lines
// at most, stacked one below the other: a long paragraph is split at a line
// break (or a space) into paragraphs without spacing between them, and the
// document into pieces between paragraphs, a numbered list kept whole where
// its length allows and counting on where it goes on in the next piece. A
// short text is a single piece, laid out as it is. The text is read as
// richTextDocument reads it: a table too long to print throws RichTextError.
class RichTextLayout {
public:
    static constexpr int kMicrometresPerUnit = 10;

    explicit RichTextLayout(const RichTextSource &source);
    ~RichTextLayout();

    // The text of a note the note reader refuses, which prints as text
    // rather than laid out here (then there are no lines and no height).
    const std::optional<QString> &refusedText() const { return m_refusedText; }

    int height() const { return m_height; }                             // µm
    int width() const { return m_width; }                               // µm
    const std::vector<RichTextLine> &lines() const { return m_lines; }  // by their tops
    int pieceCount() const { return int(m_pieces.size()); }
    // The pictures as they are laid out, by their tops; found when first
    // asked for.
    const std::vector<RichTextPicture> &pictures() const;

    // Every height at which the text can be cut without cutting through a
    // line, ascending; the last one is height().
    std::vector<int> breaks() const;

    // Paints rows [from, to) of the text with the painter's origin at the
    // text's top-left and one painter unit per µm; `color` is the colour of
    // text without a colour of its own.
    void draw(QPainter &painter, int from, int to, const QColor &color) const;

private:
    struct Piece {
        double top = 0;  // µm
        std::unique_ptr<QTextDocument> document;
        std::vector<std::pair<int, QString>> marks;  // list marks drawn here rather than by Qt, by paragraph
    };
    std::vector<Piece> m_pieces;
    std::vector<RichTextLine> m_lines;
    mutable std::optional<std::vector<RichTextPicture>> m_pictures;
    int m_height = 0;
    int m_width = 0;
    std::optional<QString> m_refusedText;
};

}  // namespace omreport
