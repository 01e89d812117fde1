#pragma once
// Notes that ask much of the rich-text layout, as the benchmarks of notes
// generate them: a note's HTML around a body, a picture held in a note, and
// the notes both the reading and the printing of notes are measured on.
#include <QString>

namespace ombench {

// The body as a note the notes editor stores ("<html><body>…").
QString noteHtml(const QString &body);

// A data: address of a PNG picture of that size, with content that does not
// pack to nothing (a gradient).
QString pngAddress(int width, int height);

// `count` captions, each followed by the same photo of 800 × 3000 pixels,
// taller than a page as it is.
QString photoAlbum(int count);

// One paragraph of `breaks` line breaks, each line 400 pixels high.
QString tallLines(int breaks);

}  // namespace ombench
