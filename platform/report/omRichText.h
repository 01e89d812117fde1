#pragma once
// Rich text in reports: HTML (as the notes editor stores it) laid out by a
// text document at the fixed measuring resolution, its pictures taken only
// from data: addresses, and the lines it breaks into.
#include "platform/report/omReportModel.h"

#include <QTextDocument>

#include <memory>
#include <vector>

namespace omreport {

// True for a text to print formatted: one that begins (after blanks) with
// a document type (<!DOCTYPE, in any case) or with exactly <html>, <style>
// or <body>. Anything else prints as plain text, tags and all, so a note
// that merely mentions a tag loses none of its text.
bool isHtmlText(const QString &text);

// What a rich text needs to be laid out again, identically.
struct RichTextSource {
    QString html;
    FontSpec font;        // the default font of text without a font of its own
    int width = 0;        // µm
};

// The document laid out at one pixel per micrometre.
std::unique_ptr<QTextDocument> layoutRichText(const RichTextSource &source);

// One line of the laid-out document (µm from the document's top-left).
struct RichTextLine {
    int top = 0, bottom = 0, left = 0, right = 0;
    QString text;
};
std::vector<RichTextLine> richTextLines(QTextDocument &document);

// The lowest y up to `limit` at which the document can be cut without
// cutting through a line; 0 when even the first line does not fit.
int richTextBreak(const std::vector<RichTextLine> &lines, int from, int limit);

}  // namespace omreport
