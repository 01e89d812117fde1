#pragma once
// Small helpers used everywhere: version texts of the program file, text
// helpers and the two message routines. The value encryption is part of this
// unit's interface too.
#include "common/omValueCrypt.h"

#include <QString>
#include <QtGlobal>

// The program file's version; when it carries none, the outputs are left as
// they were.
void GetExeFileVersion(quint16 &major, quint16 &minor, quint16 &release, quint16 &build);
QString ExeVersionText2();  // major.minor
QString ExeVersionText3();  // major.minor.release
QString ExeVersionText4();  // major.minor.release.build
// The four parts, each preceded by n zeros (PadLeftWith), joined with ".".
QString ExeDBVersionText(int n);

// The text without leading and trailing blanks and control characters.
QString TrimText(const QString &text);
bool IsEmptyStr(const QString &text);
// n copies of c followed by the whole text (a prefix, not a padding to width).
QString PadLeftWith(const QString &text, QChar c, int n);
// 32 characters become the upper-case 8-4-4-4-12 form; anything else is
// returned unchanged.
QString StrToGUID(const QString &text);

// Error box (caption "Error") with the arrow cursor while it is up.
void StopMsg(const QString &text);
// Warning box with the given caption.
void InfoMsg(const QString &caption, const QString &text);
