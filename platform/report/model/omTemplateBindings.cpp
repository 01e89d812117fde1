/*
 * Builds the tables that tie keys of the template text to model members, each row with a getter
 * that turns the member into a TemplateValue and a setter that checks a value and stores it. The
 * toValue and fromValue overloads do the conversions, chosen by the member's type; bind joins them
 * to an accessor, and bindRange adds limits. A setter returns its fault as text, empty for
 * success, so the caller decides how to fail. The tables are built on first use, and their row
 * order is the order in which the writer puts out keys.
 */
#include "platform/report/model/omTemplateBindings.h"

#include "platform/report/model/omTemplateSyntax.h"

#include <limits>
#include <type_traits>

namespace omreport {

namespace {

using Type = TemplateValue::Type;

QString typeFault(const char *what)
{
    return QStringLiteral("the value must be %1").arg(QLatin1String(what));
}

// Conversions between member types and template values.
TemplateValue toValue(int n)
{
    return TemplateValue::ofInteger(n);
}
TemplateValue toValue(double d)
{
    return TemplateValue::ofNumber(d);
}
TemplateValue toValue(bool b)
{
    return TemplateValue::ofBoolean(b);
}
TemplateValue toValue(const QString &s)
{
    return TemplateValue::ofString(s);
}
TemplateValue toValue(const QByteArray &b)
{
    return TemplateValue::ofBinary(b);
}
// An invalid colour becomes an empty text, which fromValue turns back into an invalid one. Opaque
// colours take six digits and others eight with alpha first: red is '#FF0000', and red with alpha
// 128 is '#80FF0000'.
TemplateValue toValue(const QColor &c)
{
    if (!c.isValid())
        return TemplateValue::ofString(QString());
    return TemplateValue::ofString(c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toUpper());
}
// Scoped enumerations do not convert to int or bool, so no plain overload competes. A new one
// needs a nameOf and an enumFromName before it can be bound.
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
TemplateValue toValue(E e)
{
    return TemplateValue::ofIdentifier(nameOf(e));
}

// Refuses a Number even when it has no fraction, and an integer beyond the range of int, such as
// 3000000000, which the cast below could not hold. out is left alone on a fault.
QString fromValue(const TemplateValue &v, int &out)
{
    if (v.type != Type::Integer || v.integer < std::numeric_limits<int>::min() ||
        v.integer > std::numeric_limits<int>::max())
        return typeFault("a whole number");
    out = int(v.integer);
    return {};
}
// Whole numbers are taken as well, so a size written as 10 reads as 10.0.
QString fromValue(const TemplateValue &v, double &out)
{
    if (v.type == Type::Integer)
        out = double(v.integer);
    else if (v.type == Type::Number)
        out = v.number;
    else
        return typeFault("a number");
    return {};
}
QString fromValue(const TemplateValue &v, bool &out)
{
    if (v.type != Type::Boolean)
        return typeFault("True or False");
    out = v.boolean;
    return {};
}
QString fromValue(const TemplateValue &v, QString &out)
{
    if (v.type != Type::String)
        return typeFault("a quoted text");
    out = v.text;
    return {};
}
QString fromValue(const TemplateValue &v, QByteArray &out)
{
    if (v.type != Type::Binary)
        return typeFault("binary data in braces");
    out = v.bytes;
    return {};
}
QString fromValue(const TemplateValue &v, QColor &out)
{
    if (v.type != Type::String)
        return typeFault("a colour such as '#FF0000'");
    if (v.text.isEmpty()) {
        out = QColor();
        return {};
    }
    // Only the forms the writer uses: '#RRGGBB', or '#AARRGGBB' with alpha.
    const QColor c = QColor::fromString(v.text);
    // Writing the parsed colour back and comparing refuses what QColor understands but the writer
    // would not produce: 'red' comes back as '#FF0000', and so does '#FFFF0000', because it is
    // opaque.
    if (!c.isValid() || toValue(c).text.compare(v.text, Qt::CaseInsensitive) != 0)
        return typeFault("a colour such as '#FF0000'");
    out = c;
    return {};
}
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
QString fromValue(const TemplateValue &v, E &out)
{
    // Only a bare word is accepted; the same word in quotes is a String and is refused before
    // enumFromName is asked.
    if (v.type != Type::Identifier || !enumFromName(v.text, out))
        return QStringLiteral("'%1' is not one of the words this key takes").arg(v.text);
    return {};
}

// A binding over the member an accessor returns.
template <typename T, typename Access>
Binding<T> bind(const QString &key, Access access, unsigned kinds = ~0u)
{
    Binding<T> b;
    b.key = key;
    b.kinds = kinds;
    // The cast lets one accessor for mutable objects serve both directions; get only reads through
    // the reference it returns.
    b.get = [access](const T &t) { return toValue(access(const_cast<T &>(t))); };
    b.set = [access](T &t, const TemplateValue &v) { return fromValue(v, access(t)); };
    return b;
}

// A binding that takes only values from low to high: what a page can hold,
// so that no sum of positions and sizes in the layout can overflow.
template <typename T, typename Access, typename M>
Binding<T> bindRange(const QString &key, Access access, M low, M high, const char *unit, unsigned kinds = ~0u)
{
    // bind supplies the key, the kinds and the getter. Only the setter is replaced, so the limits
    // apply to reading and not to writing.
    Binding<T> b = bind<T>(key, access, kinds);
    // unit is held as a bare pointer, so it must point to a string that lives as long as the
    // table, such as a literal.
    b.set = [access, low, high, unit](T &t, const TemplateValue &v) {
        const QString outside =
            QStringLiteral("the value must be from %1 to %2%3").arg(low).arg(high).arg(QString::fromUtf8(unit));
        // Integers are checked here first so that one too large even for int is answered with the
        // permitted range and not with the whole number message of fromValue. Double suits both
        // types M takes, int and double.
        if (v.type == Type::Integer && (double(v.integer) < double(low) || double(v.integer) > double(high)))
            return outside;
        // The value is read into a local and copied to the member last, so a refused one leaves
        // the object as it was.
        M value{};
        const QString fault = fromValue(v, value);
        if (!fault.isEmpty())
            return fault;
        // Catches what the first test does not cover: a fractional number for a double member,
        // such as a font size of 0.5.
        if (value < low || value > high)
            return outside;
        access(t) = value;
        return QString();
    };
    return b;
}

// Every length of a template is at most the longest paper the page setup
// offers; positions may also lie that far before their band's corner.
constexpr int kMaxLength = 2000000;
constexpr const char *kMicrometres = " µm";
constexpr int kMaxColumns = 100;
constexpr double kMinFontSize = 1, kMaxFontSize = 1000;

template <typename T, typename Access>
Binding<T> bindLength(const QString &key, Access access, unsigned kinds = ~0u)
{
    return bindRange<T>(key, access, 0, kMaxLength, kMicrometres, kinds);
}

// Positions reach as far below zero as above it. A left of 2000000 plus a width of 2000000 gives
// 4000000, far inside the range of int.
template <typename T, typename Access>
Binding<T> bindPosition(const QString &key, Access access, unsigned kinds = ~0u)
{
    return bindRange<T>(key, access, -kMaxLength, kMaxLength, kMicrometres, kinds);
}

// Makes an accessor that returns a reference to the member itself. The path may go through nested
// structs, as in page.paperWidth, which a plain pointer to member cannot do.
#define OM_MEMBER(path)                                                                                                \
    [](auto &t) -> auto &                                                                                              \
    {                                                                                                                  \
        return t.path;                                                                                                 \
    }

// Masks of the object kinds a key applies to. On a kind outside its mask a key is unknown to the
// reader and skipped by the writer, so a new ObjectKind means a decision about each mask.
constexpr unsigned kAll = ~0u;
constexpr unsigned kText = kindBit(ObjectKind::Label) | kindBit(ObjectKind::DataText) | kindBit(ObjectKind::Memo) |
                           kindBit(ObjectKind::RichText) | kindBit(ObjectKind::SystemVariable) |
                           kindBit(ObjectKind::Calc);
constexpr unsigned kData = kindBit(ObjectKind::DataText) | kindBit(ObjectKind::Memo) | kindBit(ObjectKind::RichText) |
                           kindBit(ObjectKind::Image) | kindBit(ObjectKind::Calc);
// The same kinds as in ReportObject::growsWithContent; the two have to change together.
constexpr unsigned kStretching =
    kindBit(ObjectKind::DataText) | kindBit(ObjectKind::Memo) | kindBit(ObjectKind::RichText);
constexpr unsigned kFormatted =
    kindBit(ObjectKind::DataText) | kindBit(ObjectKind::SystemVariable) | kindBit(ObjectKind::Calc);
// The same kinds as in ReportObject::hasCaption.
constexpr unsigned kCaption = kindBit(ObjectKind::Label) | kindBit(ObjectKind::Memo) | kindBit(ObjectKind::RichText);

}  // namespace

// The local static is built once, on the first call, even with several threads. Dotted paths
// flatten the page and printer structs into keys of the template itself.
const Bindings<ReportTemplate> &templateBindings()
{
    using T = ReportTemplate;
    static const Bindings<T> b{
        bind<T>(kTemplateNameKey, OM_MEMBER(name)),
        bind<T>(QStringLiteral("PaperName"), OM_MEMBER(page.paperName)),
        bindLength<T>(QStringLiteral("PaperWidth"), OM_MEMBER(page.paperWidth)),
        bindLength<T>(QStringLiteral("PaperHeight"), OM_MEMBER(page.paperHeight)),
        bind<T>(QStringLiteral("Orientation"), OM_MEMBER(page.orientation)),
        bindLength<T>(QStringLiteral("MarginLeft"), OM_MEMBER(page.marginLeft)),
        bindLength<T>(QStringLiteral("MarginTop"), OM_MEMBER(page.marginTop)),
        bindLength<T>(QStringLiteral("MarginRight"), OM_MEMBER(page.marginRight)),
        bindLength<T>(QStringLiteral("MarginBottom"), OM_MEMBER(page.marginBottom)),
        bind<T>(QStringLiteral("PrinterName"), OM_MEMBER(printer.printerName)),
        bind<T>(QStringLiteral("PrinterBin"), OM_MEMBER(printer.binName)),
        bind<T>(QStringLiteral("DocumentName"), OM_MEMBER(printer.documentName)),
        bind<T>(QStringLiteral("Duplex"), OM_MEMBER(printer.duplex)),
        bind<T>(QStringLiteral("Copies"), OM_MEMBER(printer.copies)),
        bind<T>(QStringLiteral("DataPipeline"), OM_MEMBER(mainPipeline)),
    };
    return b;
}

// Serves group headers and footers as well as page bands. The band's kind has no row because the
// block word carries it.
const Bindings<Band> &bandBindings()
{
    using T = Band;
    static const Bindings<T> b{
        bindLength<T>(QStringLiteral("Height"), OM_MEMBER(height)),
        bind<T>(QStringLiteral("Visible"), OM_MEMBER(visible)),
        bindRange<T>(QStringLiteral("Columns"), OM_MEMBER(columns), 1, kMaxColumns, ""),
        bindLength<T>(QStringLiteral("ColumnWidth"), OM_MEMBER(columnWidth)),
        bindLength<T>(QStringLiteral("ColumnGap"), OM_MEMBER(columnGap)),
    };
    return b;
}

// The group's name comes from its block, and its header and footer are child blocks, so none of
// them has a row.
const Bindings<Group> &groupBindings()
{
    using T = Group;
    static const Bindings<T> b{
        bind<T>(QStringLiteral("BreakField"), OM_MEMBER(breakField)),
        bind<T>(QStringLiteral("NewPage"), OM_MEMBER(newPage)),
        bind<T>(QStringLiteral("ReprintHeader"), OM_MEMBER(reprintHeader)),
    };
    return b;
}

// One table for all object kinds, with the masks choosing the rows. Name and kind come from the
// block. A member outside the mask of its object's kind, such as the caption of a line, is not
// written.
const Bindings<ReportObject> &objectBindings()
{
    using T = ReportObject;
    using K = ObjectKind;
    static const Bindings<T> b{
        bindPosition<T>(QStringLiteral("Left"), OM_MEMBER(left), kAll),
        bindPosition<T>(QStringLiteral("Top"), OM_MEMBER(top), kAll),
        bindLength<T>(QStringLiteral("Width"), OM_MEMBER(width), kAll),
        bindLength<T>(QStringLiteral("Height"), OM_MEMBER(height), kAll),
        bind<T>(QStringLiteral("Visible"), OM_MEMBER(visible), kAll),
        bind<T>(QStringLiteral("Caption"), OM_MEMBER(caption), kCaption),
        bind<T>(QStringLiteral("DataPipeline"), OM_MEMBER(dataPipeline), kData),
        bind<T>(QStringLiteral("DataField"), OM_MEMBER(dataField), kData),
        bind<T>(QStringLiteral("DisplayFormat"), OM_MEMBER(displayFormat), kFormatted),
        bind<T>(QStringLiteral("FontName"), OM_MEMBER(font.name), kText),
        bindRange<T>(QStringLiteral("FontSize"), OM_MEMBER(font.size), kMinFontSize, kMaxFontSize, " points", kText),
        bind<T>(QStringLiteral("FontBold"), OM_MEMBER(font.bold), kText),
        bind<T>(QStringLiteral("FontItalic"), OM_MEMBER(font.italic), kText),
        bind<T>(QStringLiteral("FontUnderline"), OM_MEMBER(font.underline), kText),
        bind<T>(QStringLiteral("FontStrikeOut"), OM_MEMBER(font.strikeOut), kText),
        bind<T>(QStringLiteral("FontColor"), OM_MEMBER(font.color), kText),
        bind<T>(QStringLiteral("Alignment"), OM_MEMBER(alignment), kText),
        bind<T>(QStringLiteral("BackColor"), OM_MEMBER(backColor), kText),
        bind<T>(QStringLiteral("WordWrap"), OM_MEMBER(wordWrap), kText),
        bind<T>(QStringLiteral("Stretch"), OM_MEMBER(stretch), kStretching),
        bind<T>(QStringLiteral("Position"), OM_MEMBER(linePosition), kindBit(K::Line)),
        bindLength<T>(QStringLiteral("PenWidth"), OM_MEMBER(penWidth), kindBit(K::Line) | kindBit(K::Shape)),
        bind<T>(QStringLiteral("PenColor"), OM_MEMBER(penColor), kindBit(K::Line) | kindBit(K::Shape)),
        bind<T>(QStringLiteral("Shape"), OM_MEMBER(shape), kindBit(K::Shape)),
        bind<T>(QStringLiteral("BrushColor"), OM_MEMBER(brushColor), kindBit(K::Shape)),
        bind<T>(QStringLiteral("Data"), OM_MEMBER(imageData), kindBit(K::Image)),
        bind<T>(QStringLiteral("KeepAspect"), OM_MEMBER(keepAspect), kindBit(K::Image)),
        bind<T>(QStringLiteral("Variable"), OM_MEMBER(variable), kindBit(K::SystemVariable)),
        bind<T>(QStringLiteral("Function"), OM_MEMBER(function), kindBit(K::Calc)),
        bind<T>(QStringLiteral("ResetGroup"), OM_MEMBER(resetGroup), kindBit(K::Calc)),
    };
    return b;
}

// The name stands on the block, and criteria are child blocks with a table of their own.
const Bindings<DataView> &dataViewBindings()
{
    using T = DataView;
    static const Bindings<T> b{
        bind<T>(QStringLiteral("Description"), OM_MEMBER(description)),
        bind<T>(QStringLiteral("SQL"), OM_MEMBER(sql)),
    };
    return b;
}

const Bindings<Criterion> &criterionBindings()
{
    using T = Criterion;
    static const Bindings<T> b{
        bind<T>(QStringLiteral("Kind"), OM_MEMBER(kind)),
        bind<T>(QStringLiteral("Field"), OM_MEMBER(field)),
        bind<T>(QStringLiteral("Operator"), OM_MEMBER(op)),
        bind<T>(QStringLiteral("Value"), OM_MEMBER(value)),
        bind<T>(QStringLiteral("AutoSearch"), OM_MEMBER(autoSearch)),
        bind<T>(QStringLiteral("Mandatory"), OM_MEMBER(mandatory)),
    };
    return b;
}

#undef OM_MEMBER

}  // namespace omreport
