// Well-known folders and safe folder-tree removal.
#include "platform/folders/omFolderTree.h"
#include "platform/folders/omFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using omfolders::Folders;

TEST(Folders, SandboxedFoldersDeriveFromTheGivenHomeOnly)
{
    // Set only around the call, so that a value taken from the environment would show up as
    // "/elsewhere/config" in the checks below. Variables belong to the whole process, hence the
    // removal straight afterwards.
    qputenv("XDG_CONFIG_HOME", "/elsewhere/config");
    // The home is given with a trailing slash and expected back without it, which also keeps
    // double slashes out of the paths built on it.
    const Folders f = Folders::fromEnvironment("/sandbox/home/", "/sandbox/tmp");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(f.home, "/sandbox/home");
    EXPECT_EQ(f.temp, "/sandbox/tmp");
    EXPECT_EQ(f.configHome, "/sandbox/home/.config");
    EXPECT_EQ(f.autostart, "/sandbox/home/.config/autostart");
    EXPECT_EQ(f.userMenu, "/sandbox/home/.local/share/applications");
    EXPECT_EQ(f.fontFolders, (QStringList{"/sandbox/home/.local/share/fonts", "/sandbox/home/.fonts"}));
    const QStringList protectedFolders = f.protectedFolders();
    for (const char *p : {"/", "/usr", "/etc", "/sandbox/home", "/sandbox/tmp", "/sandbox/home/Documents"})
        EXPECT_TRUE(protectedFolders.contains(QString::fromLatin1(p))) << p;
    // Repeated separators at the end all go, but "/" stays as it is, because an empty path would
    // no longer name the root.
    EXPECT_EQ(omfolders::withoutTrailingSeparator("/a/b//"), "/a/b");
    EXPECT_EQ(omfolders::withoutTrailingSeparator("/"), "/");
}

TEST(FolderTree, SafetyRefusesProtectedFoldersAndAncestors)
{
    QTemporaryDir dir;
    // The temporary folder may itself be reached through a link. Starting from the resolved path
    // leaves the link made below as the one that matters to the cases.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    QDir().mkpath(root + "/data/guarded/inner");
    QDir().mkpath(root + "/product/sub");
    QFile::link(root + "/data/guarded", root + "/product/link");
    const QStringList guarded{root + "/data/guarded", "/usr"};
    // A folder is refused when it is a guarded one or holds one: "data" and the root both contain
    // "data/guarded". A folder inside a guarded one, such as "inner", may go. The spelling does
    // not matter, so a trailing slash, "." and ".." parts or a link leading to the guarded folder
    // are refused as well, and so are relative and missing paths.
    const struct {
        QString folder;
        bool safe;
    } cases[] = {
        {root + "/product", true},
        {root + "/product/sub", true},
        {root + "/data/guarded/inner", true},
        {root + "/data/guarded", false},
        {root + "/data/guarded/", false},
        {root + "/data", false},
        {root + "/product/link", false},
        {root + "/data/./guarded/../guarded", false},
        {root, false},
        {"/", false},
        {"/usr", false},
        {"relative/path", false},
        {root + "/missing", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(omfolders::isSafeFolderToDelete(c.folder, guarded), c.safe) << c.folder.toStdString();
}

TEST(FolderTree, DeleteRemovesLinksNotTheirTargets)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + "/outside/dir");
    QFile::copy(QStringLiteral("/etc/hostname"), root + "/outside/dir/file");
    QDir().mkpath(root + "/tree/a/b");
    QFile f(root + "/tree/a/b/.hidden");
    f.open(QIODevice::WriteOnly);
    f.close();
    // On Linux removing a file needs write permission on its folder, not on the file, so a
    // read-only file must not stop the removal.
    QFile::setPermissions(root + "/tree/a/b/.hidden", QFile::ReadOwner);
    QFile::link(root + "/outside/dir", root + "/tree/a/to-dir");
    QFile::link(root + "/outside/dir/file", root + "/tree/to-file");
    // QFileInfo::exists() follows links and is false for this one. A walk relying on it would pass
    // the link over and then find the folder not empty.
    QFile::link(root + "/nowhere", root + "/tree/broken");
    // Only direct entries count, links included: "a", "to-file" and "broken" make 3, while what
    // lies below "a" is left out.
    EXPECT_EQ(omfolders::countFolderEntries(root + "/tree"), 3);
    EXPECT_TRUE(omfolders::deleteFolderTree(root + "/tree/"));
    EXPECT_FALSE(QFileInfo::exists(root + "/tree"));
    EXPECT_TRUE(QFileInfo::exists(root + "/outside/dir/file"));
    // A folder that no longer exists counts as 0 entries.
    EXPECT_EQ(omfolders::countFolderEntries(root + "/tree"), 0);

    // A link given as the tree itself is removed as a link.
    QFile::link(root + "/outside", root + "/linked-tree");
    EXPECT_TRUE(omfolders::deleteFolderTree(root + "/linked-tree"));
    EXPECT_TRUE(QFileInfo::exists(root + "/outside/dir/file"));
}

// A folder swapped for a link while the walk is inside it, or before the
// walk reaches it: nothing outside the tree is removed.
TEST(FolderTree, DeleteNeverFollowsAFolderSwappedForALink)
{
    const struct {
        const char *name;
        const char *swapAt;   // the entry before which the swap happens
        const char *swapped;  // the folder that becomes a link to "outside"
    } cases[] = {
        {"inside the folder", "tree/a/1", "tree/a"},
        {"before the folder", "tree/a", "tree/b"},
        {"deep inside", "tree/b/c/1", "tree/b"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString root = dir.path();
        // The names under "outside" repeat those under "tree", so a removal that went by path
        // after the swap would hit real files: with "tree/b" swapped, "tree/b/c/1" leads to
        // "outside/c/1".
        for (const char *f : {"outside/1", "outside/2", "outside/c/1", "tree/a/1", "tree/a/2", "tree/b/1", "tree/b/c/1",
                              "tree/b/c/2"}) {
            QDir().mkpath(QFileInfo(root + "/" + f).absolutePath());
            QFile file(root + "/" + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        bool swapped = false;
        // The callback receives the full path of an entry before it is removed, which lets the
        // test change the tree in the middle of the walk. It acts once, at the chosen entry: the
        // real folder moves out of the tree and a link to "outside" takes its place.
        const bool gone = omfolders::deleteFolderTree(root + "/tree", [&](const QString &entry) {
            if (swapped || entry != root + "/" + c.swapAt)
                return;
            swapped = QDir().rename(root + "/" + c.swapped, root + "/moved") &&
                      QFile::link(root + "/outside", root + "/" + c.swapped);
        });
        // Without this check a case whose entry was never reported would pass without having
        // swapped anything.
        EXPECT_TRUE(swapped) << c.name;
        // The tree has to be gone completely, which includes the link put in the folder's place.
        EXPECT_TRUE(gone) << c.name;
        for (const char *f : {"outside/1", "outside/2", "outside/c/1"})
            EXPECT_TRUE(QFileInfo::exists(root + "/" + f)) << c.name << ": " << f;
    }
}

}  // namespace
