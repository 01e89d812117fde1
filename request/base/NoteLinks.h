#pragma once
// Links in a request's notes. Web and mail addresses open at once; any other
// target (a file, a folder or a program on this computer) opens only after
// the user confirms the target, named in the question.
#include <QString>

// True when the target was handed to the desktop to open.
bool OpenNoteLink(const QString &href);
