// The template model to and from its tree: known keys through the binding
// tables, everything else kept as it was.
#include "platform/report/model/omTemplateFormat.h"

#include "platform/report/model/omTemplateBindings.h"

namespace omreport {

namespace {

// A page band's block word must be listed here, or its block is kept as unknown. readBand turns
// the word into a BandKind, so the list has to follow that enumeration's names.
const QStringList kPageBands{QStringLiteral("title"), QStringLiteral("pageheader"), QStringLiteral("detail"),
                             QStringLiteral("summary"), QStringLiteral("pagefooter")};
// readGroup looks for these two words while bandNode writes nameOf of the band's kind, so both
// must agree for a group to read back.
const QString kHeaderBlock = QStringLiteral("header");
const QString kFooterBlock = QStringLiteral("footer");

// The match is exact, case included. Null covers both a key that is not in the table and one that
// does not apply to this object kind; readProperties keeps either as unknown.
template <typename T>
const Binding<T> *findBinding(const Bindings<T> &bindings, const QString &key, unsigned kind)
{
    for (const Binding<T> &b : bindings)
        if (b.key == key && (b.kinds & kind))
            return &b;
    return nullptr;
}

// Builds the model from a parsed tree. Unfamiliar keys and blocks are kept with a warning, while a
// bad value, a missing required name or a repeated or misplaced band throws TemplateError, so the
// caller gets no half-read template.
class ModelReader {
public:
    explicit ModelReader(QStringList *warnings) : m_warnings(warnings) {}

    // Child blocks may come in any order, and each list keeps the order of the text. A 'header' or
    // 'footer' outside a group is an error and not an unknown block.
    ReportTemplate read(const TemplateNode &root)
    {
        ReportTemplate t;
        readProperties(root, t, templateBindings(), ~0u, t.unknown, QStringLiteral("the template"));
        for (const TemplateNode &child : root.children) {
            if (child.kind == kParameterBlock)
                t.parameters.push_back(readParameter(child));
            else if (child.kind == kDataViewBlock)
                t.dataViews.push_back(readDataView(child));
            else if (child.kind == kGroupBlock)
                t.groups.push_back(readGroup(child));
            else if (kPageBands.contains(child.kind)) {
                // The kind is known only once the band is read, so the check follows the reading.
                // It must also come before the push, or the band would find itself.
                Band band = readBand(child);
                if (t.band(band.kind))
                    throw TemplateError(child.line, QStringLiteral("a template has one '%1' band").arg(child.kind));
                t.bands.push_back(std::move(band));
            } else if (child.kind == kHeaderBlock || child.kind == kFooterBlock)
                throw TemplateError(child.line, QStringLiteral("a '%1' band belongs in a group").arg(child.kind));
            else
                keepBlock(child, t.unknown, QStringLiteral("the template"));
        }
        return t;
    }

private:
    void warn(int line, const QString &text)
    {
        if (m_warnings)
            m_warnings->append(QStringLiteral("line %1: %2").arg(line).arg(text));
    }

    // Copies the block with its whole subtree and gives one warning for it. The writer puts kept
    // blocks after the known ones, so their place among their siblings may change.
    void keepBlock(const TemplateNode &node, UnknownEntries &unknown, const QString &where)
    {
        warn(node.line, QStringLiteral("unknown block '%1' in %2 kept as it is").arg(node.kind, where));
        unknown.blocks.push_back(node);
    }

    // Runs the setters in text order, so a later value for the same key replaces an earlier one.
    // Keys left out of the text are not touched, so target must arrive with its defaults.
    template <typename T>
    void readProperties(const TemplateNode &node, T &target, const Bindings<T> &bindings, unsigned kind,
                        UnknownEntries &unknown, const QString &where)
    {
        // Marks where this block's own unknown keys start, so entries already in the list are not
        // reported again.
        const std::size_t before = unknown.properties.size();
        for (const TemplateProperty &p : node.properties) {
            const Binding<T> *b = findBinding(bindings, p.key, kind);
            if (!b) {
                unknown.properties.push_back(p);
                continue;
            }
            const QString fault = b->set(target, p.value);
            if (!fault.isEmpty())
                throw TemplateError(p.line, QStringLiteral("%1: %2").arg(p.key, fault));
        }
        warnUnknownKeys(unknown, before, where);
    }

    // The unknown keys a block added to unknown from the index before on, in
    // one warning: a block of thousands of them (from a later program, or
    // damaged) is named once, with its first few keys and their count.
    void warnUnknownKeys(const UnknownEntries &unknown, std::size_t before, const QString &where)
    {
        const std::size_t count = unknown.properties.size() - before;
        if (count == 0)
            return;
        const TemplateProperty &first = unknown.properties[before];
        if (count == 1) {
            warn(first.line, QStringLiteral("unknown key '%1' in %2 kept as it is").arg(first.key, where));
            return;
        }
        constexpr std::size_t kNamed = 5;
        QStringList named;
        // With 8 unknown keys this names the first 5 and the text ends with ' and 3 more'; with
        // exactly 5 nothing is added.
        for (std::size_t i = before; i < unknown.properties.size() && named.size() < qsizetype(kNamed); ++i)
            named.append(
                QStringLiteral("'%1' (line %2)").arg(unknown.properties[i].key).arg(unknown.properties[i].line));
        QString text = QStringLiteral("%1 unknown keys in %2 kept as they are: %3")
                           .arg(count)
                           .arg(where, named.join(QStringLiteral(", ")));
        if (count > kNamed)
            text += QStringLiteral(" and %1 more").arg(count - kNamed);
        warn(first.line, text);
    }

    static QString describe(const TemplateNode &node)
    {
        return node.hasName ? QStringLiteral("%1 '%2'").arg(node.kind, node.name) : node.kind;
    }

    // Uses no binding table, since the value may have several types. Without a Value key the
    // QVariant stays invalid.
    Parameter readParameter(const TemplateNode &node)
    {
        if (!node.hasName || node.name.isEmpty())
            throw TemplateError(node.line, QStringLiteral("a parameter needs a name"));
        Parameter p;
        p.name = node.name;
        for (const TemplateProperty &prop : node.properties) {
            if (prop.key != kParameterValueKey) {
                p.unknown.properties.push_back(prop);
                continue;
            }
            // The type in the text decides the type of the QVariant. Whole numbers become
            // qlonglong, and Parameter compares type ids, so a parameter set to an int 5 in code
            // does not equal the one read back.
            switch (prop.value.type) {
            case TemplateValue::Type::Integer: p.value = QVariant(qlonglong(prop.value.integer)); break;
            case TemplateValue::Type::Number: p.value = QVariant(prop.value.number); break;
            case TemplateValue::Type::Boolean: p.value = QVariant(prop.value.boolean); break;
            case TemplateValue::Type::String: p.value = QVariant(prop.value.text); break;
            default:
                throw TemplateError(
                    prop.line, QStringLiteral("a parameter's value must be a number, True, False or a quoted text"));
            }
        }
        warnUnknownKeys(p.unknown, 0, describe(node));
        for (const TemplateNode &child : node.children)
            keepBlock(child, p.unknown, describe(node));
        return p;
    }

    DataView readDataView(const TemplateNode &node)
    {
        if (!node.hasName || node.name.isEmpty())
            throw TemplateError(node.line, QStringLiteral("a data view needs a name (its pipeline's name)"));
        DataView v;
        v.name = node.name;
        readProperties(node, v, dataViewBindings(), ~0u, v.unknown, describe(node));
        for (const TemplateNode &child : node.children) {
            if (child.kind != kCriterionBlock) {
                keepBlock(child, v.unknown, describe(node));
                continue;
            }
            // Each criterion starts from the defaults. Blocks inside it are kept as unknown, since
            // criteria have no child blocks of their own.
            Criterion c;
            readProperties(child, c, criterionBindings(), ~0u, c.unknown, QStringLiteral("a criterion"));
            for (const TemplateNode &inner : child.children)
                keepBlock(inner, c.unknown, QStringLiteral("a criterion"));
            v.criteria.push_back(std::move(c));
        }
        return v;
    }

    // A group may lack a name, a header or a footer; an absent band stays the empty default of the
    // right kind.
    Group readGroup(const TemplateNode &node)
    {
        Group g;
        g.name = node.name;
        readProperties(node, g, groupBindings(), ~0u, g.unknown, describe(node));
        bool header = false, footer = false;
        for (const TemplateNode &child : node.children) {
            // Points at the flag of the band this block stands for, or is null for an unknown
            // block. The same pointer then detects a second header or footer and picks the member
            // to fill.
            bool *seen = child.kind == kHeaderBlock ? &header : child.kind == kFooterBlock ? &footer : nullptr;
            if (!seen) {
                keepBlock(child, g.unknown, describe(node));
                continue;
            }
            if (*seen)
                throw TemplateError(child.line, QStringLiteral("a group has one '%1' band").arg(child.kind));
            *seen = true;
            (seen == &header ? g.header : g.footer) = readBand(child);
        }
        return g;
    }

    Band readBand(const TemplateNode &node)
    {
        Band band;
        // The result is not checked, because the callers pass only words they have recognised as
        // bands.
        enumFromName(node.kind, band.kind);
        readProperties(node, band, bandBindings(), ~0u, band.unknown, describe(node));
        for (const TemplateNode &child : node.children) {
            ObjectKind kind;
            if (!enumFromName(child.kind, kind)) {
                keepBlock(child, band.unknown, describe(node));
                continue;
            }
            ReportObject o;
            o.kind = kind;
            o.name = child.name;
            // kindBit limits the table to the keys of this kind, so Caption on a line lands in
            // o.unknown and is written back from there.
            readProperties(child, o, objectBindings(), kindBit(kind), o.unknown, describe(child));
            for (const TemplateNode &inner : child.children)
                keepBlock(inner, o.unknown, describe(child));
            band.objects.push_back(std::move(o));
        }
        return band;
    }

    QStringList *m_warnings;
};

class ModelWriter {
public:
    TemplateNode write(const ReportTemplate &t)
    {
        TemplateNode root;
        // The name is written even when empty, which the comparison with defaults would leave out;
        // skipKey then keeps it from appearing twice.
        root.properties.push_back({kTemplateNameKey, TemplateValue::ofString(t.name), 0});
        writeProperties(t, ReportTemplate{}, templateBindings(), ~0u, t.unknown, root, kTemplateNameKey);
        for (const Parameter &p : t.parameters)
            root.children.push_back(parameterNode(p));
        for (const DataView &v : t.dataViews)
            root.children.push_back(dataViewNode(v));
        for (const Band &b : t.bands)
            root.children.push_back(bandNode(b));
        for (const Group &g : t.groups)
            root.children.push_back(groupNode(g));
        appendBlocks(t.unknown, root);
        return root;
    }

private:
    static TemplateNode block(const QString &kind, const QString &name, bool named)
    {
        TemplateNode n;
        n.kind = kind;
        n.name = name;
        n.hasName = named;
        return n;
    }

    static void appendBlocks(const UnknownEntries &unknown, TemplateNode &node)
    {
        node.children.insert(node.children.end(), unknown.blocks.begin(), unknown.blocks.end());
    }

    // Keys whose value differs from the default, then the kept unknown keys.
    template <typename T>
    static void writeProperties(const T &source, const T &defaults, const Bindings<T> &bindings, unsigned kind,
                                const UnknownEntries &unknown, TemplateNode &node, const QString &skipKey = QString())
    {
        for (const Binding<T> &b : bindings) {
            if (!(b.kinds & kind) || b.key == skipKey)
                continue;
            const TemplateValue v = b.get(source);
            // Template values are compared, not members: a penWidth of 265 is left out and 500 is
            // written. The reader fills left-out keys from the same defaults, so changing a
            // default in the model changes the meaning of templates already saved.
            if (!(v == b.get(defaults)))
                node.properties.push_back({b.key, v, 0});
        }
        node.properties.insert(node.properties.end(), unknown.properties.begin(), unknown.properties.end());
    }

    // Value is written even when it is an empty text, as a parameter has no default to compare
    // with.
    static TemplateNode parameterNode(const Parameter &p)
    {
        TemplateNode n = block(kParameterBlock, p.name, true);
        TemplateValue v;
        // Types outside the listed ones are written as text: a date, for example, reads back as a
        // string.
        switch (p.value.typeId()) {
        case QMetaType::Bool: v = TemplateValue::ofBoolean(p.value.toBool()); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt: v = TemplateValue::ofInteger(p.value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: v = TemplateValue::ofNumber(p.value.toDouble()); break;
        default: v = TemplateValue::ofString(p.value.toString()); break;
        }
        n.properties.push_back({kParameterValueKey, v, 0});
        n.properties.insert(n.properties.end(), p.unknown.properties.begin(), p.unknown.properties.end());
        appendBlocks(p.unknown, n);
        return n;
    }

    static TemplateNode dataViewNode(const DataView &v)
    {
        TemplateNode n = block(kDataViewBlock, v.name, true);
        writeProperties(v, DataView{}, dataViewBindings(), ~0u, v.unknown, n);
        for (const Criterion &c : v.criteria) {
            TemplateNode cn = block(kCriterionBlock, QString(), false);
            writeProperties(c, Criterion{}, criterionBindings(), ~0u, c.unknown, cn);
            appendBlocks(c.unknown, cn);
            n.children.push_back(std::move(cn));
        }
        appendBlocks(v.unknown, n);
        return n;
    }

    // Writes page bands and group bands alike. The kind becomes the block word, so it does not
    // show up among the keys.
    static TemplateNode bandNode(const Band &b)
    {
        TemplateNode n = block(nameOf(b.kind), QString(), false);
        Band defaults;
        defaults.kind = b.kind;
        writeProperties(b, defaults, bandBindings(), ~0u, b.unknown, n);
        for (const ReportObject &o : b.objects) {
            TemplateNode on = block(nameOf(o.kind), o.name, !o.name.isEmpty());
            ReportObject objectDefaults;
            objectDefaults.kind = o.kind;
            // The same kind mask as in the reader, so members that do not belong to this kind are
            // dropped, while the kept unknown keys still go out.
            writeProperties(o, objectDefaults, objectBindings(), kindBit(o.kind), o.unknown, on);
            appendBlocks(o.unknown, on);
            n.children.push_back(std::move(on));
        }
        appendBlocks(b.unknown, n);
        return n;
    }

    // Header and footer are both written, even when empty. readGroup takes one of each, so the
    // result reads back without a clash.
    static TemplateNode groupNode(const Group &g)
    {
        TemplateNode n = block(kGroupBlock, g.name, !g.name.isEmpty());
        writeProperties(g, Group{}, groupBindings(), ~0u, g.unknown, n);
        n.children.push_back(bandNode(g.header));
        n.children.push_back(bandNode(g.footer));
        appendBlocks(g.unknown, n);
        return n;
    }
};

}  // namespace

// Warnings are added to the caller's list, which is not cleared first and may be null. A
// TemplateError thrown by ModelReader passes through to the caller.
ReportTemplate readReportTemplate(const QString &text, QStringList *warnings)
{
    return ModelReader(warnings).read(parseTemplateText(text));
}

QString writeReportTemplate(const ReportTemplate &report)
{
    return writeTemplateText(ModelWriter().write(report));
}

}  // namespace omreport
