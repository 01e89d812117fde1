#pragma once
// Notes stored as HTML, turned into the rich text a report prints: each note
// on its own, with the report font as the font of text that names none.
#include <QString>

// True for a field value that is converted: after leading blanks it begins
// with "<html>", "<style>" or "<body>" (as written), or with the "<!DOCTYPE"
// the notes editor writes first.
bool IsHtmlNote(const QString &value);

// The note as report rich text: check boxes shown as ticked or empty ballot
// boxes, lists, tables and formatting kept, pictures kept only when they are
// embedded in the note (data: addresses), and fontName at fontSize points
// (10 when not above 0) for text without a font of its own.
QString HtmlNoteToRichText(const QString &html, const QString &fontName, int fontSize);
