#pragma once
// A file opened into the notes editor, read as a note's HTML: HTML and text
// files as they are, Word (.docx) and RTF files through pandoc, which writes
// them as HTML with their pictures held in it (data: pictures). A file is
// bounded before it is read (omNoteLimits.h), pandoc is run without a shell,
// in its sandbox, within a time, memory and output bound, and what it gives
// is a note the note reader takes, or the reason the file cannot be opened.
#include "platform/htmledit/omNoteLimits.h"

#include <QString>

// The program that reads Word and RTF files into HTML, and its bounds.
struct DocumentConverter {
    QString program;  // its file; empty when it is not installed
    int seconds = omhtml::kConverterSeconds;
    int megabytes = omhtml::kConverterMegabytes;
    qint64 outputBytes = omhtml::kMaxNoteFileBytes;

    // pandoc as installed on this computer.
    static DocumentConverter installed();
};

struct NoteFile {
    QString html;   // the note
    QString error;  // why the file cannot be opened; empty when it was read
};

// An HTML file by its name (.htm, .html): the one kind a note is saved as.
bool IsHtmlFile(const QString &fileName);
NoteFile ReadNoteFile(const QString &fileName, const DocumentConverter &converter);
