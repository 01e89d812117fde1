// Removal entries against a sandbox: environment, registry, INI values,
// fonts, component registrations and folders.
#include "tests/uninstall/UninstallSandbox.h"

#include "uninstall/ComponentEntries.h"
#include "uninstall/EnvironmentEntry.h"
#include "uninstall/FolderRoutines.h"
#include "uninstall/IniValueEntry.h"
#include "uninstall/RegistryEntries.h"
#include "uninstall/UninstallState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using omreg::Root;
using omreg::Store;
using omreg::ValueType;
using omreg::View;

// Machine-wide variables live under this key of LocalMachine. The user's own live under the plain
// "Environment" key of CurrentUser, so each check has to pair the right root with the right key.
const QString kSystemEnv = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment");

// Returns the raw bytes. The file is opened without text mode or decoding, so line endings and
// bytes that are not valid UTF-8 take part in the comparison. A file that cannot be opened gives
// an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(EnvironmentEntries, RemoveListItemKeepsTheOtherItems)
{
    // Matching ignores case, so "/B" removes "/b", but it needs the whole item: "/b" does not
    // match "/bb". A trailing separator goes as well: "/a;/b;/c;" without "/c" becomes "/a;/b".
    const struct {
        const char *list, *item, *result;  // result nullptr: item not found
    } cases[] = {
        {"/a;/b;/c", "/B", "/a;/c"}, {"/a;/b;/c", "/a", "/b;/c"}, {"/a;/b;/c;", "/c", "/a;/b"}, {"/a", "/a", ""},
        {"/a;/b", "/x", nullptr},    {"/a;/bb", "/b", nullptr},   {"", "/a", nullptr},
    };
    for (const auto &c : cases) {
        const QString r = RemoveListItem(QString::fromUtf8(c.list), QString::fromUtf8(c.item));
        // A null string reports that the item was not in the list. It needs isNull(), because
        // QString treats null and empty as equal in a comparison.
        if (c.result)
            EXPECT_EQ(r, QString::fromUtf8(c.result)) << c.list << " - " << c.item;
        else
            EXPECT_TRUE(r.isNull()) << c.list << " - " << c.item;
    }
}

// An entry is an action letter (D deletes, W writes, U takes one item out of a list), a scope
// letter (S machine, U user), the variable name and, after "*?", the value or item.
TEST(EnvironmentEntries, DeleteWriteAndRemoveItemsInTheRightScope)
{
    UninstallSandbox box;
    {
        Store reg(box.registryFile());
        reg.writeValue(Root::LocalMachine, View::Bits32, kSystemEnv, "PRODUCT_HOME", {ValueType::String, "/opt/p"});
        reg.writeValue(Root::CurrentUser, View::Bits32, "Environment", "Path",
                       {ValueType::String, "/opt/a;/opt/P/bin;/opt/c"});
        reg.writeValue(Root::CurrentUser, View::Bits32, "Environment", "Other", {ValueType::String, "/x"});
    }
    box.activate();
    UninstallState().AdminRights = false;
    // Only the first "*?" splits an entry, so PRODUCT_USER receives "value*?with separator" whole.
    // "/opt/p/bin" matches the stored "/opt/P/bin" despite its case. The last three are harmless:
    // an item that is not in the list, an action letter outside D, W and U, and an entry that ends
    // before its scope.
    for (const char *entry : {"DSPRODUCT_HOME", "WUPRODUCT_USER*?value*?with separator", "UUPath*?/opt/p/bin",
                              "UUOther*?/absent", "XUOther", "D"})
        ApplyEnvironmentEntry(QString::fromUtf8(entry));
    // Scope letter other than S or U: the user's without administrator rights.
    ApplyEnvironmentEntry(QStringLiteral("D?Other"));

    const Store reg(box.registryFile());
    EXPECT_FALSE(reg.valueExists(Root::LocalMachine, View::Bits32, kSystemEnv, "PRODUCT_HOME"));
    EXPECT_EQ(reg.readValue(Root::CurrentUser, View::Bits32, "Environment", "PRODUCT_USER")->data,
              "value*?with separator");
    // The value was stored as "Path"; reading it as "PATH" relies on names being matched without
    // regard to case.
    const auto path = reg.readValue(Root::CurrentUser, View::Bits32, "Environment", "PATH");
    EXPECT_EQ(path->data, "/opt/a;/opt/c");
    // The list was seeded as a plain String, so taking an item out also rewrites its type to
    // ExpandString.
    EXPECT_EQ(path->type, ValueType::ExpandString);
    EXPECT_FALSE(reg.valueExists(Root::CurrentUser, View::Bits32, "Environment", "Other"));
}

// A write needs the environment key to exist already. Here nothing was seeded, so the entry must
// neither create the key nor bring a registry file into being.
TEST(EnvironmentEntries, MissingKeyChangesNothing)
{
    UninstallSandbox box;
    box.activate();
    ApplyEnvironmentEntry(QStringLiteral("WSNEW*?1"));
    EXPECT_FALSE(QFileInfo::exists(box.registryFile()));
}

// The first letter of an entry picks the registry view: 3 is the 32-bit view, while D reaches the
// 64-bit one here. Both views hold a "Path" value, so each deletion has to hit its own copy.
TEST(RegistryEntries, DeletesValuesAndKeysInTheirViews)
{
    UninstallSandbox box;
    {
        Store reg(box.registryFile());
        reg.writeValue(Root::LocalMachine, View::Bits64, "SOFTWARE\\Orvane", "Path", {ValueType::String, "64"});
        reg.writeValue(Root::LocalMachine, View::Bits32, "SOFTWARE\\Orvane", "Path", {ValueType::String, "32"});
        reg.writeValue(Root::LocalMachine, View::Bits32, "SOFTWARE\\Orvane", "Keep", {ValueType::String, "k"});
        reg.writeValue(Root::CurrentUser, View::Bits32, "Software\\Orvane\\Sub\\Deep", "v", {ValueType::String, "1"});
        // Stays behind as proof that the two entries naming the whole root removed nothing.
        reg.createKey(Root::CurrentUser, View::Bits32, "Software\\Other");
    }
    box.activate("[General]\nx64=1\n");
    UninstallState().X64 = true;
    // "*?" parts the key from the value name. Value names match without regard to case ("path"
    // finds "Path"), and so do root names, as the next entry shows.
    DeleteRegistryValueEntry(QStringLiteral("DHKEY_LOCAL_MACHINE\\SOFTWARE\\Orvane*?path"));
    DeleteRegistryValueEntry(QStringLiteral("3hkey_local_machine\\SOFTWARE\\Orvane*?Path"));
    DeleteRegistryValueEntry(QStringLiteral("3HKLM\\SOFTWARE\\Orvane*?Keep"));  // abbreviated root: nothing
    DeleteRegistryValueEntry(QStringLiteral("no backslash"));
    // Only the parent is named, yet its subkeys Sub and Deep must go with it.
    DeleteRegistryKeyEntry(QStringLiteral("xHKEY_CURRENT_USER\\Software\\Orvane"));
    DeleteRegistryKeyEntry(QStringLiteral("xHKEY_CURRENT_USER\\"));  // a whole root is never deleted
    DeleteRegistryKeyEntry(QStringLiteral("xHKEY_CURRENT_USER"));

    const Store reg(box.registryFile());
    EXPECT_FALSE(reg.valueExists(Root::LocalMachine, View::Bits64, "SOFTWARE\\Orvane", "Path"));
    EXPECT_FALSE(reg.valueExists(Root::LocalMachine, View::Bits32, "SOFTWARE\\Orvane", "Path"));
    EXPECT_TRUE(reg.valueExists(Root::LocalMachine, View::Bits32, "SOFTWARE\\Orvane", "Keep"));
    EXPECT_FALSE(reg.keyExists(Root::CurrentUser, View::Bits32, "Software\\Orvane"));
    EXPECT_TRUE(reg.keyExists(Root::CurrentUser, View::Bits32, "Software\\Other"));
}

// Deleting a key that has a "_copy" sibling puts the saved copy back in its place. The product's
// data under txtfile goes, everything under txtfile_copy moves to txtfile at the same depth, and
// the copy itself disappears.
TEST(RegistryEntries, RestoresSavedFileTypeKey)
{
    UninstallSandbox box;
    const QString key = QStringLiteral("SOFTWARE\\Classes\\txtfile");
    {
        Store reg(box.registryFile());
        reg.writeValue(Root::LocalMachine, View::Bits32, key + "\\shell", "", {ValueType::String, "ours"});
        reg.writeValue(Root::LocalMachine, View::Bits32, key + "_copy\\shell\\open", "", {ValueType::String, "theirs"});
        reg.writeValue(Root::LocalMachine, View::Bits32, key + "_copy", "Name", {ValueType::String, "Text"});
    }
    box.activate();
    DeleteRegistryKeyEntry("3HKEY_LOCAL_MACHINE\\" + key);
    const Store reg(box.registryFile());
    EXPECT_FALSE(reg.keyExists(Root::LocalMachine, View::Bits32, key + "_copy"));
    // The value is checked and not the key, because shell exists again as the parent of the
    // restored shell\open.
    EXPECT_FALSE(reg.valueExists(Root::LocalMachine, View::Bits32, key + "\\shell", ""));
    EXPECT_EQ(reg.readValue(Root::LocalMachine, View::Bits32, key + "\\shell\\open", "")->data, "theirs");
    EXPECT_EQ(reg.readValue(Root::LocalMachine, View::Bits32, key, "Name")->data, "Text");
}

// Section and key match without regard to case, and spaces around "=" are tolerated: "main" and
// "DROP" find "Drop = 2". The comment, the blank line and the key of the same name in [Other] must
// survive byte for byte.
TEST(IniValueEntries, RemovesOneKeyAndKeepsEveryOtherLine)
{
    UninstallSandbox box;
    box.activate();
    const QByteArray before = "; settings of the product\n[Main]\nKeep=1\nDrop = 2\n\n[Other]\nDrop=3\n";
    const QString ini = box.writeFile("home/.config/product.ini", before);
    DeleteIniValueEntry(ini + "*?main*?DROP");
    EXPECT_EQ(readAll(ini), "; settings of the product\n[Main]\nKeep=1\n\n[Other]\nDrop=3\n");
    // Two fields, a missing key or a missing file change nothing.
    for (const QString &entry : {ini + "*?Main", ini + "*?Main*?Absent", box.path("none.ini") + "*?Main*?Keep"})
        DeleteIniValueEntry(entry);
    EXPECT_EQ(readAll(ini), "; settings of the product\n[Main]\nKeep=1\n\n[Other]\nDrop=3\n");
    // A file that is not UTF-8 is left alone rather than damaged.
    const QByteArray latin1 = "[Main]\nName=Caf\xE9\nDrop=1\n";
    const QString old = box.writeFile("home/old.ini", latin1);
    // Drop does exist in this file, so the encoding is the only reason for it to stay. The lone
    // byte E9 is not valid UTF-8, and decoding and saving it would replace it with another
    // character.
    DeleteIniValueEntry(old + "*?Main*?Drop");
    EXPECT_EQ(readAll(old), latin1);
}

// The folder decides, not the file type: the same font is deleted from the user's font folder but
// kept in the install folder. A font that is already gone is passed over.
TEST(ComponentEntries, FontsAreRemovedOnlyFromFontFolders)
{
    UninstallSandbox box;
    box.activate();
    const QString installed = box.writeFile("home/.local/share/fonts/Orvane.ttf", "font");
    const QString shipped = box.writeFile("install/Orvane.ttf", "font");
    RemoveFontEntry(installed);
    RemoveFontEntry(shipped);
    RemoveFontEntry(box.path("home/.fonts/missing.ttf"));
    EXPECT_FALSE(QFileInfo::exists(installed));
    EXPECT_TRUE(QFileInfo::exists(shipped));
}

TEST(ComponentEntries, RegistrationToolsRunWhenPresent)
{
    UninstallSandbox box;
    // Made before activate() because its path has to go into the settings text as RegAsmExe. The
    // other two tools are added later by name.
    const QString regasm = box.makeProgram("install/regasm", 0);
    box.activate(QStringLiteral("[General]\nRegAsmExe=%1\n").arg(regasm).toUtf8());
    const QString component = box.writeFile("install/my control.ocx", "x");
    const QString assembly = box.writeFile("install/lib.dll", "x");
    const QString tlb = box.writeFile("install/lib.tlb", "x");

    // No tools yet: every entry is skipped.
    EXPECT_FALSE(UnregisterActiveXEntry(component));
    UnregisterTypeLibraryEntry(tlb);
    EXPECT_TRUE(box.events().isEmpty());

    box.makeTool("regsvr32", 3);
    box.makeTool("regtlib");
    // True means that the tool was run, not that it succeeded: this one exits with 3, which is
    // kept as text in LastExitCode.
    EXPECT_TRUE(UnregisterActiveXEntry(component));
    EXPECT_EQ(UninstallState().LastExitCode, "3");
    EXPECT_FALSE(UnregisterActiveXEntry(box.path("install/missing.ocx")));
    EXPECT_TRUE(UnregisterAssemblyEntry(assembly));
    EXPECT_FALSE(UnregisterAssemblyEntry(box.path("install/missing.dll")));
    UnregisterTypeLibraryEntry(tlb);
    // Events come in call order. The two missing files add no line, so their tools were never
    // started.
    EXPECT_EQ(box.events(),
              (QStringList{"regsvr32 /s /u " + component, "regasm " + assembly + " /s /u", "regtlib -u " + tlb}));
}

// A folder is judged by its resolved path and refused when it is a protected folder or contains
// one.
TEST(FolderSafety, ProtectedFoldersAndTheirAncestorsAreRefused)
{
    UninstallSandbox box;
    box.activate();
    // Missing folders are refused too, so this one must exist for its refusal to show that it is
    // protected.
    QDir().mkpath(box.path("home/Documents"));
    QDir().mkpath(box.path("install/app/sub"));
    QFile::link(box.home(), box.path("install/link-to-home"));
    QFile::link(box.path("install/app"), box.path("install/link-to-app"));
    // Resolving works both ways: "install/app/sub/.." is the deletable app folder, while
    // "/usr/share/.." is the protected /usr.
    const struct {
        QString folder;
        bool safe;
    } cases[] = {
        {box.path("install/app"), true},
        {box.path("install/app/"), true},
        {box.path("install/link-to-app"), true},  // judged by where it leads
        {box.path("install/app/sub/.."), true},
        {box.path("install/missing"), false},
        {QStringLiteral("install/app"), false},  // relative
        {box.home(), false},
        {box.home() + "/", false},
        {box.path("home/Documents"), false},
        {box.path("install/link-to-home"), false},
        {box.path(""), false},  // holds the home folder
        {box.temp(), false},
        {QStringLiteral("/"), false},
        {QStringLiteral("/usr"), false},
        {QStringLiteral("/etc"), false},
        {QStringLiteral("/usr/share/.."), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSafeFolderToDelete(c.folder), c.safe) << c.folder.toStdString();
}

TEST(FolderSafety, TreeDeleteNeverFollowsLinks)
{
    UninstallSandbox box;
    box.activate();
    const QString outside = box.writeFile("home/keep/precious.txt", "keep");
    box.writeFile("install/app/data/file.txt", "x");
    const QString readOnly = box.writeFile("install/app/ro.txt", "x");
    // A read-only file must not stop the deletion. On POSIX systems, removing a name needs write
    // permission on the folder, not on the file.
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    // A walk that entered this link would delete precious.txt outside the tree. Links to folders
    // and to files must both be removed as links, leaving their targets alone.
    QFile::link(box.path("home/keep"), box.path("install/app/data/linked-dir"));
    QFile::link(outside, box.path("install/app/linked-file"));
    DeleteFolderTree(box.path("install/app"));
    EXPECT_FALSE(QFileInfo::exists(box.path("install/app")));
    EXPECT_TRUE(QFileInfo::exists(outside));

    DeleteFolderTree(box.home());  // protected: nothing happens
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// Edits made by the superuser leave a user's file that user's, with its mode.
TEST(FileEdits, SuperuserEditsKeepTheFilesOwnerAndMode)
{
    // Giving a file to another user needs superuser rights, so the set-up below cannot run without
    // them.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser";
    UninstallSandbox box;
    const QString ini = box.writeFile("home/product.ini", "[Main]\nKey=1\nOther=2\n");
    Store(box.registryFile())
        .writeValue(Root::CurrentUser, View::Bits32, "Software\\Orvane", "v", {ValueType::String, "1"});
    box.activate();
    // Each case pairs an edit with a check that it took place. Without that check, a file nobody
    // touched would pass the owner and mode tests.
    const struct {
        const char *name;
        QString file;
        std::function<void()> edit;
        std::function<bool()> edited;
    } cases[] = {
        {"INI value", ini, [&] { DeleteIniValueEntry(ini + "*?Main*?Key"); },
         [&] { return readAll(ini) == "[Main]\nOther=2\n"; }},
        {"registry value", box.registryFile(),
         [] { DeleteRegistryValueEntry(QStringLiteral("3HKEY_CURRENT_USER\\Software\\Orvane*?v")); },
         [&] {
             return !Store(box.registryFile()).valueExists(Root::CurrentUser, View::Bits32, "Software\\Orvane", "v");
         }},
    };
    for (const auto &c : cases) {
        const QByteArray native = QFile::encodeName(c.file);
        // The owner and group differ from each other and from the superuser's 0, so swapped ids or
        // a file left to the superuser would both show.
        ASSERT_EQ(::chown(native.constData(), 4242, 4243), 0);
        ASSERT_EQ(::chmod(native.constData(), 0640), 0);
        c.edit();
        EXPECT_TRUE(c.edited()) << c.name;
        struct stat st {};
        // Looked up by name after the edit, so it describes whatever file now bears that name,
        // even if saving replaced the old one.
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 4242u) << c.name;
        EXPECT_EQ(st.st_gid, 4243u) << c.name;
        // st_mode also holds the file type; the mask leaves just the permission bits to compare
        // with 0640.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << c.name;
    }
}

}  // namespace
