#pragma once
// The user's and the system's well-known folders. Every user folder derives
// from the home and temporary folders it is built with, so a caller (or a
// test) that gives its own home sees no folder of the real user.
#include <QString>
#include <QStringList>

namespace omfolders {

struct Folders {
    QString home;
    QString temp;
    QString documents;        // home/Documents
    QString desktop;          // home/Desktop
    QString configHome;       // XDG config home
    QString dataHome;         // XDG data home (the user's application data)
    QString stateHome;        // XDG state home (what programs keep between runs)
    QString userMenu;         // the user's application menu entries
    QString autostart;        // configHome/autostart
    QStringList fontFolders;  // user font folders first, then the system's

    // Builds the folders from $HOME, $TMPDIR and the XDG variables; a non-empty
    // home or temp given here replaces them, and then no XDG variable is read.
    static Folders fromEnvironment(const QString &homeOverride = {}, const QString &tempOverride = {});

    // Folders that must never be removed: the user folders above and the
    // system's own folders.
    QStringList protectedFolders() const;
};

// The path without a trailing separator ("/" stays "/").
QString withoutTrailingSeparator(const QString &path);

}  // namespace omfolders
