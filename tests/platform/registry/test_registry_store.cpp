// The file-backed registry: names, views, persistence and refusals.
#include "platform/registry/omRegistryStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using omreg::Root;
using omreg::Store;
using omreg::ValueType;
using omreg::View;

TEST(RegistryStore, KeysAndValuesIgnoreCaseAndKeepTheirViews)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("reg.json");
    {
        Store reg(file);
        ASSERT_TRUE(reg.isValid());
        EXPECT_TRUE(reg.writeValue(Root::LocalMachine, View::Bits64, "Software\\Orvane\\", "Path",
                                   {ValueType::ExpandString, "/opt/orvane"}));
        EXPECT_TRUE(
            reg.writeValue(Root::LocalMachine, View::Bits32, "SOFTWARE\\ORVANE", "path", {ValueType::String, "32"}));
        EXPECT_TRUE(
            reg.writeValue(Root::LocalMachine, View::Bits32, "software\\orvane", "PATH", {ValueType::String, "new"}));
    }
    const Store reg(file);  // read back from the file
    EXPECT_TRUE(reg.keyExists(Root::LocalMachine, View::Bits64, "SOFTWARE\\orvane"));
    EXPECT_FALSE(reg.keyExists(Root::CurrentUser, View::Bits64, "SOFTWARE\\orvane"));
    const auto v64 = reg.readValue(Root::LocalMachine, View::Bits64, "software\\ORVANE", "path");
    ASSERT_TRUE(v64);
    EXPECT_EQ(v64->data, "/opt/orvane");
    EXPECT_EQ(v64->type, ValueType::ExpandString);
    EXPECT_EQ(reg.readValue(Root::LocalMachine, View::Bits32, "Software\\Orvane", "Path")->data, "new");
    EXPECT_EQ(reg.valueNames(Root::LocalMachine, View::Bits32, "Software\\Orvane"), QStringList{"path"});
    EXPECT_EQ(reg.subkeyNames(Root::LocalMachine, View::Bits64, "Software"), QStringList{"Orvane"});
    EXPECT_FALSE(reg.readValue(Root::LocalMachine, View::Bits64, "Software\\Orvane", "Missing"));
}

TEST(RegistryStore, DeletesTreesButNeverARoot)
{
    QTemporaryDir dir;
    Store reg(dir.filePath("reg.json"));
    reg.writeValue(Root::CurrentUser, View::Bits32, "A\\B\\C", "v", {ValueType::String, "1"});
    reg.writeValue(Root::CurrentUser, View::Bits32, "A\\Keep", "v", {ValueType::String, "1"});
    EXPECT_FALSE(reg.deleteKeyTree(Root::CurrentUser, View::Bits32, ""));
    EXPECT_FALSE(reg.deleteKeyTree(Root::CurrentUser, View::Bits32, "\\"));
    EXPECT_FALSE(reg.deleteKeyTree(Root::CurrentUser, View::Bits32, "A\\Missing"));
    EXPECT_TRUE(reg.deleteKeyTree(Root::CurrentUser, View::Bits32, "a\\b"));
    EXPECT_FALSE(reg.keyExists(Root::CurrentUser, View::Bits32, "A\\B\\C"));
    EXPECT_TRUE(reg.keyExists(Root::CurrentUser, View::Bits32, "A\\Keep"));
    EXPECT_TRUE(reg.deleteValue(Root::CurrentUser, View::Bits32, "A\\Keep", "V"));
    EXPECT_FALSE(reg.deleteValue(Root::CurrentUser, View::Bits32, "A\\Keep", "V"));
    EXPECT_TRUE(reg.keyExists(Root::CurrentUser, View::Bits32, "A\\Keep"));
}

TEST(RegistryStore, CopiesTreesIntoNewKeys)
{
    QTemporaryDir dir;
    Store reg(dir.filePath("reg.json"));
    reg.writeValue(Root::ClassesRoot, View::Bits32, "txtfile_copy\\shell\\open", "", {ValueType::String, "cmd"});
    reg.writeValue(Root::ClassesRoot, View::Bits32, "txtfile_copy", "Name", {ValueType::String, "Text"});
    EXPECT_TRUE(reg.copyKeyTree(Root::ClassesRoot, View::Bits32, "txtfile_copy", "txtfile"));
    EXPECT_EQ(reg.readValue(Root::ClassesRoot, View::Bits32, "txtfile\\shell\\open", "")->data, "cmd");
    EXPECT_EQ(reg.readValue(Root::ClassesRoot, View::Bits32, "txtfile", "name")->data, "Text");
    // Into a key inside itself.
    EXPECT_TRUE(reg.copyKeyTree(Root::ClassesRoot, View::Bits32, "txtfile", "txtfile\\inner"));
    EXPECT_EQ(reg.readValue(Root::ClassesRoot, View::Bits32, "txtfile\\inner\\shell\\open", "")->data, "cmd");
    EXPECT_FALSE(reg.keyExists(Root::ClassesRoot, View::Bits32, "txtfile\\inner\\inner"));
    EXPECT_FALSE(reg.copyKeyTree(Root::ClassesRoot, View::Bits32, "missing", "target"));
}

TEST(RegistryStore, DamagedFileIsNeverOverwritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("reg.json");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    Store reg(file);
    EXPECT_FALSE(reg.isValid());
    EXPECT_FALSE(reg.errorString().isEmpty());
    EXPECT_FALSE(reg.writeValue(Root::CurrentUser, View::Bits32, "A", "v", {ValueType::String, "1"}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "{ not json");
}

TEST(RegistryStore, RootNamesAreTheFullNamesInAnyCase)
{
    EXPECT_EQ(omreg::rootFromName("hkey_local_machine"), Root::LocalMachine);
    EXPECT_EQ(omreg::rootFromName("HKEY_CLASSES_ROOT"), Root::ClassesRoot);
    EXPECT_EQ(omreg::rootFromName("HKEY_USERS"), Root::Users);
    EXPECT_EQ(omreg::rootFromName("HKEY_CURRENT_USER"), Root::CurrentUser);
    EXPECT_FALSE(omreg::rootFromName("HKLM"));
    EXPECT_FALSE(omreg::rootFromName(""));
}

}  // namespace
