#pragma once
// A registry kept in one JSON file: four roots, each in a 32-bit and a 64-bit
// view, holding keys (names compared ignoring case, spelling kept) with text
// values. Every change is written back at once and atomically, so a failed
// write leaves the previous file.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace omreg {

enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users };
enum class View { Bits32, Bits64 };
enum class ValueType { String, ExpandString };

struct Value {
    ValueType type = ValueType::String;
    QString data;
};

// "HKEY_LOCAL_MACHINE" and the other three full names, compared ignoring case.
std::optional<Root> rootFromName(const QString &name);

class Store {
public:
    // Reads the file when it exists; a missing file is an empty registry.
    // A file that cannot be read or parsed leaves the store unusable: every
    // change then fails, so nothing overwrites data that was not understood.
    explicit Store(const QString &path);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    QString fileName() const;
    bool isValid() const;
    QString errorString() const;

    // Key paths are separated by "\"; empty parts are ignored.
    bool keyExists(Root root, View view, const QString &key) const;
    bool valueExists(Root root, View view, const QString &key, const QString &name) const;
    std::optional<Value> readValue(Root root, View view, const QString &key, const QString &name) const;
    QStringList valueNames(Root root, View view, const QString &key) const;
    QStringList subkeyNames(Root root, View view, const QString &key) const;

    bool createKey(Root root, View view, const QString &key);
    bool writeValue(Root root, View view, const QString &key, const QString &name, const Value &value);
    bool deleteValue(Root root, View view, const QString &key, const QString &name);
    // Removes a key with all its subkeys. A root itself (an empty path) is
    // never removed.
    bool deleteKeyTree(Root root, View view, const QString &key);
    // Copies the values and subkeys of one key into another, creating it.
    bool copyKeyTree(Root root, View view, const QString &from, const QString &to);

private:
    struct Node;
    Node *find(Root root, View view, const QString &key) const;
    Node *make(Root root, View view, const QString &key);
    bool commit();

    QString path_;
    QString error_;
    bool valid_ = true;
    std::unique_ptr<Node> top_;
};

}  // namespace omreg
