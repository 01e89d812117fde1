/*
 * Keeps a registry as a tree of nodes in memory, loaded once from a JSON file and written back
 * whole after each change. Below a nameless top node come the view ("32" or "64"), the root's full
 * name and then the keys, so views and roots are ordinary nodes. Reading methods go through
 * find(), which creates nothing; writing ones use make() where keys may be missing, and end in
 * commit(). A store whose file could not be loaded has an empty tree and refuses changes.
 */
#include "platform/registry/omRegistryStore.h"

#include "platform/folders/omWholeFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace omreg {

namespace {

// The order must match the Root enumeration, whose values serve as indexes here. The names are
// also stored in the file as node names, so a changed spelling would no longer find existing data.
const char *const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

QString viewName(View view)
{
    return view == View::Bits64 ? QStringLiteral("64") : QStringLiteral("32");
}

QString rootName(Root root)
{
    return QString::fromLatin1(kRootNames[static_cast<int>(root)]);
}

// Empty parts vanish: "\Software\\App\" gives "Software" and "App", and an empty key gives an
// empty list, which stands for the root itself.
QStringList parts(const QString &key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<Root> rootFromName(const QString &name)
{
    for (int i = 0; i < 4; ++i) {
        if (sameName(name, QString::fromLatin1(kRootNames[i])))
            return static_cast<Root>(i);
    }
    return std::nullopt;
}

// One key with its values and subkeys, both in the order they were added or read. Names are
// matched ignoring case by linear search, and the first match wins.
struct Store::Node {
    QString name;
    QList<QPair<QString, Value>> values;
    // Held by pointer, so that a node keeps its address when the list grows and a Node pointer
    // from find() or make() stays usable until that node is removed.
    std::vector<std::unique_ptr<Node>> keys;

    Node *child(const QString &n) const
    {
        for (const auto &k : keys) {
            if (sameName(k->name, n))
                return k.get();
        }
        return nullptr;
    }
    // Does not look for an existing key of that name; callers try child() first, or there would be
    // two.
    Node *addChild(const QString &n)
    {
        keys.push_back(std::make_unique<Node>());
        keys.back()->name = n;
        return keys.back().get();
    }
    int valueIndex(const QString &n) const
    {
        for (int i = 0; i < values.size(); ++i) {
            if (sameName(values.at(i).first, n))
                return i;
        }
        return -1;
    }
    // Merges instead of replacing: values of the same name are overwritten but keep their spelling
    // here, others are added, and what only this node has stays. The node's own name is left
    // alone.
    void copyFrom(const Node &other)
    {
        for (const auto &v : other.values) {
            const int i = valueIndex(v.first);
            if (i >= 0)
                values[i].second = v.second;
            else
                values.append(v);
        }
        for (const auto &k : other.keys) {
            // An existing subkey is merged into, a missing one is created first; either way its
            // whole subtree follows by recursion.
            Node *target = child(k->name);
            (target ? target : addChild(k->name))->copyFrom(*k);
        }
    }
    // Writes the form that fromJson() reads, so the field names and type texts must agree in both.
    QJsonObject toJson() const
    {
        QJsonArray vals;
        for (const auto &v : values) {
            vals.append(QJsonObject{{QStringLiteral("name"), v.first},
                                    {QStringLiteral("type"), v.second.type == ValueType::ExpandString
                                                                 ? QStringLiteral("REG_EXPAND_SZ")
                                                                 : QStringLiteral("REG_SZ")},
                                    {QStringLiteral("data"), v.second.data}});
        }
        QJsonArray subs;
        for (const auto &k : keys)
            subs.append(k->toJson());
        return QJsonObject{
            {QStringLiteral("name"), name}, {QStringLiteral("values"), vals}, {QStringLiteral("keys"), subs}};
    }
    // Lenient about content: a missing field becomes an empty text or list, and any type text
    // other than REG_EXPAND_SZ is read as a plain string.
    static std::unique_ptr<Node> fromJson(const QJsonObject &o)
    {
        auto n = std::make_unique<Node>();
        n->name = o.value(QStringLiteral("name")).toString();
        for (const auto &v : o.value(QStringLiteral("values")).toArray()) {
            const QJsonObject vo = v.toObject();
            Value val;
            val.type = vo.value(QStringLiteral("type")).toString() == QStringLiteral("REG_EXPAND_SZ")
                           ? ValueType::ExpandString
                           : ValueType::String;
            val.data = vo.value(QStringLiteral("data")).toString();
            n->values.append({vo.value(QStringLiteral("name")).toString(), val});
        }
        for (const auto &k : o.value(QStringLiteral("keys")).toArray())
            n->keys.push_back(fromJson(k.toObject()));
        return n;
    }
};

Store::Store(const QString &path) : path_(path), top_(std::make_unique<Node>())
{
    QFile file(path);
    // The store stays valid with an empty tree; the file comes into being with the first change.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        valid_ = false;
        error_ = QStringLiteral("Cannot read the registry file \"%1\": %2").arg(path, file.errorString());
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Covers both text that does not parse and JSON whose outermost element is not an object. The
    // tree stays empty, and valid_ keeps commit() from replacing the file.
    if (!doc.isObject()) {
        valid_ = false;
        error_ = QStringLiteral("The registry file \"%1\" is damaged: %2").arg(path, parseError.errorString());
        return;
    }
    top_ = Node::fromJson(doc.object());
}

Store::~Store() = default;

QString Store::fileName() const
{
    return path_;
}

bool Store::isValid() const
{
    return valid_;
}

QString Store::errorString() const
{
    return error_;
}

// Null as soon as one step of the path is missing, including the view or root, which exist only
// once something was written below them. For View::Bits64, Root::CurrentUser and "A\B" the steps
// are "64", "HKEY_CURRENT_USER", "A", "B".
Store::Node *Store::find(Root root, View view, const QString &key) const
{
    Node *n = top_->child(viewName(view));
    n = n ? n->child(rootName(root)) : nullptr;
    for (const QString &p : parts(key)) {
        if (!n)
            break;
        n = n->child(p);
    }
    return n;
}

// Walks the same path as find() but adds each missing step, so it does not return null. It changes
// only the tree in memory; the caller has to commit().
Store::Node *Store::make(Root root, View view, const QString &key)
{
    QStringList path{viewName(view), rootName(root)};
    path += parts(key);
    Node *n = top_.get();
    for (const QString &p : path) {
        Node *c = n->child(p);
        n = c ? c : n->addChild(p);
    }
    return n;
}

// Serialises the entire tree, so the cost of a change grows with the registry, not with the
// change. On failure the reason is left in errorString().
bool Store::commit()
{
    if (!valid_)
        return false;
    QString why;
    if (!omfolders::writeWholeFile(path_, QJsonDocument(top_->toJson()).toJson(), &why)) {
        error_ = QStringLiteral("Cannot write the registry file \"%1\": %2").arg(path_, why);
        return false;
    }
    return true;
}

bool Store::keyExists(Root root, View view, const QString &key) const
{
    return find(root, view, key) != nullptr;
}

bool Store::valueExists(Root root, View view, const QString &key, const QString &name) const
{
    return readValue(root, view, key, name).has_value();
}

// Empty when either the key or the value is missing; the two cases look alike to the caller.
std::optional<Value> Store::readValue(Root root, View view, const QString &key, const QString &name) const
{
    const Node *n = find(root, view, key);
    const int i = n ? n->valueIndex(name) : -1;
    if (i < 0)
        return std::nullopt;
    return n->values.at(i).second;
}

QStringList Store::valueNames(Root root, View view, const QString &key) const
{
    QStringList out;
    if (const Node *n = find(root, view, key)) {
        for (const auto &v : n->values)
            out << v.first;
    }
    return out;
}

// Direct subkeys only, in stored order and spelling.
QStringList Store::subkeyNames(Root root, View view, const QString &key) const
{
    QStringList out;
    if (const Node *n = find(root, view, key)) {
        for (const auto &k : n->keys)
            out << k->name;
    }
    return out;
}

bool Store::createKey(Root root, View view, const QString &key)
{
    // Checked before make(), so that an unusable store keeps its empty tree.
    if (!valid_)
        return false;
    make(root, view, key);
    return commit();
}

bool Store::writeValue(Root root, View view, const QString &key, const QString &name, const Value &value)
{
    if (!valid_)
        return false;
    Node *n = make(root, view, key);
    // An existing value keeps its place and the spelling of its name; only type and data are
    // replaced.
    const int i = n->valueIndex(name);
    if (i >= 0)
        n->values[i].second = value;
    else
        n->values.append({name, value});
    return commit();
}

bool Store::deleteValue(Root root, View view, const QString &key, const QString &name)
{
    Node *n = find(root, view, key);
    const int i = n ? n->valueIndex(name) : -1;
    // A missing key or value counts as failure, and nothing is written.
    if (!valid_ || i < 0)
        return false;
    n->values.removeAt(i);
    return commit();
}

bool Store::deleteKeyTree(Root root, View view, const QString &key)
{
    const QStringList p = parts(key);
    if (!valid_ || p.isEmpty())
        return false;
    // The parent is needed because a node is owned by its parent's list. For "A\B" it is "A"; for
    // "A" the joined path is empty, and find() returns the root's node.
    Node *parent = find(root, view, QStringList(p.mid(0, p.size() - 1)).join(QLatin1Char('\\')));
    if (!parent || !parent->child(p.last()))
        return false;
    // Removes all subkeys matching the name, so a second one read from the file under another
    // letter case does not reappear. Erasing the owning pointer frees the whole subtree.
    std::erase_if(parent->keys, [&](const auto &k) { return sameName(k->name, p.last()); });
    return commit();
}

bool Store::copyKeyTree(Root root, View view, const QString &from, const QString &to)
{
    const Node *source = find(root, view, from);
    // The source may be a root, but the target may not. The source is checked before make(), so a
    // failed call creates no target key.
    if (!valid_ || !source || parts(to).isEmpty())
        return false;
    // Copy first: the target may lie inside the source.
    Node copy;
    // Copying "A" straight into "A\B" would not end: B is itself a subkey of A, so every level
    // copied would add another one to copy. The detached copy does not grow. A target that already
    // exists is merged into, as copyFrom() does.
    copy.copyFrom(*source);
    make(root, view, to)->copyFrom(copy);
    return commit();
}

}  // namespace omreg
