#pragma once
// Where the quoted texts and comments of an SQL text end, read as the
// database reads them. SQL Server: '...', "..." and [...] with the closing
// mark doubled inside, "--" to the end of the line, block comments that nest.
// SQLite: '...', "..." and `...` with the closing mark doubled inside, [...]
// up to its first "]", "--" to the end of the line, block comments that end
// at the first "*/".
#include "platform/data/omConnection.h"

#include <QStringView>

namespace omdata {

// Index just past the quoted literal, quoted name or comment that starts at
// position i of an SQL text, or i when none starts there. When the text ends
// inside it, the result is the text's end and *closed (when given) false.
qsizetype skipQuotedOrComment(QStringView sql, qsizetype i, Dialect dialect, bool *closed = nullptr);

}  // namespace omdata
