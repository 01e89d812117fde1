#pragma once
// What the layout of a note needs to know of its document: which lists are
// numbered, and the tables no other table holds (the report measures each
// before it is laid out). What a note may ask of the layout is bounded
// before Qt reads it, by the note reader (omNoteReader.h).
#include <QList>

class QTextFrame;
class QTextList;
class QTextTable;

namespace omhtml {

// True for a list whose items are numbered (rather than bulleted).
bool isNumbered(const QTextList *list);

// The tables of the frame that no other table holds, in document order.
QList<const QTextTable *> outermostTables(const QTextFrame &frame);

}  // namespace omhtml
