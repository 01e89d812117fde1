#pragma once
// A file replaced whole (written to a new file that is then renamed over it)
// keeps the owner and group of the file it replaces, so an edit made by the
// superuser leaves a user's file that user's. QSaveFile already keeps the
// mode.
#include <QSaveFile>
#include <QString>

namespace omsys {

// Gives the new file being written through file (open, not yet committed)
// the owner and group of the file at replaced. True when there is nothing to
// change or the change was made; a file that this process cannot give away
// (it is not the superuser) stays as it is.
bool keepOwner(QSaveFile &file, const QString &replaced);

}  // namespace omsys
