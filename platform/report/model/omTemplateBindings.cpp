#include "platform/report/model/omTemplateBindings.h"

#include "platform/report/model/omTemplateSyntax.h"

#include <limits>
#include <type_traits>

namespace omreport {

namespace {

using Type = TemplateValue::Type;

QString typeFault(const char *what) { return QStringLiteral("the value must be %1").arg(QLatin1String(what)); }

// Conversions between member types and template values.
TemplateValue toValue(int n) { return TemplateValue::ofInteger(n); }
TemplateValue toValue(double d) { return TemplateValue::ofNumber(d); }
TemplateValue toValue(bool b) { return TemplateValue::ofBoolean(b); }
TemplateValue toValue(const QString &s) { return TemplateValue::ofString(s); }
TemplateValue toValue(const QByteArray &b) { return TemplateValue::ofBinary(b); }
TemplateValue toValue(const QColor &c)
{
    if (!c.isValid())
        return TemplateValue::ofString(QString());
    return TemplateValue::ofString(c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toUpper());
}
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>> TemplateValue toValue(E e)
{
    return TemplateValue::ofIdentifier(nameOf(e));
}

QString fromValue(const TemplateValue &v, int &out)
{
    if (v.type != Type::Integer || v.integer < std::numeric_limits<int>::min() || v.integer > std::numeric_limits<int>::max())
        return typeFault("a whole number");
    out = int(v.integer);
    return {};
}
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
    if (!c.isValid() || toValue(c).text.compare(v.text, Qt::CaseInsensitive) != 0)
        return typeFault("a colour such as '#FF0000'");
    out = c;
    return {};
}
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>> QString fromValue(const TemplateValue &v, E &out)
{
    if (v.type != Type::Identifier || !enumFromName(v.text, out))
        return QStringLiteral("'%1' is not one of the words this key takes").arg(v.text);
    return {};
}

// A binding over the member an accessor returns.
template <typename T, typename Access> Binding<T> bind(const QString &key, Access access, unsigned kinds = ~0u)
{
    Binding<T> b;
    b.key = key;
    b.kinds = kinds;
    b.get = [access](const T &t) { return toValue(access(const_cast<T &>(t))); };
    b.set = [access](T &t, const TemplateValue &v) { return fromValue(v, access(t)); };
    return b;
}

// A binding that takes only values from low to high: what a page can hold,
// so that no sum of positions and sizes in the layout can overflow.
template <typename T, typename Access, typename M>
Binding<T> bindRange(const QString &key, Access access, M low, M high, const char *unit, unsigned kinds = ~0u)
{
    Binding<T> b = bind<T>(key, access, kinds);
    b.set = [access, low, high, unit](T &t, const TemplateValue &v) {
        const QString outside = QStringLiteral("the value must be from %1 to %2%3").arg(low).arg(high).arg(QString::fromUtf8(unit));
        if (v.type == Type::Integer && (double(v.integer) < double(low) || double(v.integer) > double(high)))
            return outside;
        M value{};
        const QString fault = fromValue(v, value);
        if (!fault.isEmpty())
            return fault;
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

template <typename T, typename Access> Binding<T> bindLength(const QString &key, Access access, unsigned kinds = ~0u)
{
    return bindRange<T>(key, access, 0, kMaxLength, kMicrometres, kinds);
}

template <typename T, typename Access> Binding<T> bindPosition(const QString &key, Access access, unsigned kinds = ~0u)
{
    return bindRange<T>(key, access, -kMaxLength, kMaxLength, kMicrometres, kinds);
}

#define OM_MEMBER(path) [](auto &t) -> auto & { return t.path; }

constexpr unsigned kAll = ~0u;
constexpr unsigned kText = kindBit(ObjectKind::Label) | kindBit(ObjectKind::DataText) | kindBit(ObjectKind::Memo)
                           | kindBit(ObjectKind::RichText) | kindBit(ObjectKind::SystemVariable) | kindBit(ObjectKind::Calc);
constexpr unsigned kData = kindBit(ObjectKind::DataText) | kindBit(ObjectKind::Memo) | kindBit(ObjectKind::RichText)
                           | kindBit(ObjectKind::Image) | kindBit(ObjectKind::Calc);
constexpr unsigned kStretching = kindBit(ObjectKind::DataText) | kindBit(ObjectKind::Memo) | kindBit(ObjectKind::RichText);
constexpr unsigned kFormatted = kindBit(ObjectKind::DataText) | kindBit(ObjectKind::SystemVariable) | kindBit(ObjectKind::Calc);
constexpr unsigned kCaption = kindBit(ObjectKind::Label) | kindBit(ObjectKind::Memo) | kindBit(ObjectKind::RichText);

}  // namespace

const Bindings<ReportTemplate> &templateBindings()
{
    using T = ReportTemplate;
    static const Bindings<T> b{
        bind<T>(kTemplateNameKey, OM_MEMBER(name)),
        bind<T>("PaperName", OM_MEMBER(page.paperName)),
        bindLength<T>("PaperWidth", OM_MEMBER(page.paperWidth)),
        bindLength<T>("PaperHeight", OM_MEMBER(page.paperHeight)),
        bind<T>("Orientation", OM_MEMBER(page.orientation)),
        bindLength<T>("MarginLeft", OM_MEMBER(page.marginLeft)),
        bindLength<T>("MarginTop", OM_MEMBER(page.marginTop)),
        bindLength<T>("MarginRight", OM_MEMBER(page.marginRight)),
        bindLength<T>("MarginBottom", OM_MEMBER(page.marginBottom)),
        bind<T>("PrinterName", OM_MEMBER(printer.printerName)),
        bind<T>("PrinterBin", OM_MEMBER(printer.binName)),
        bind<T>("DocumentName", OM_MEMBER(printer.documentName)),
        bind<T>("Duplex", OM_MEMBER(printer.duplex)),
        bind<T>("Copies", OM_MEMBER(printer.copies)),
        bind<T>("DataPipeline", OM_MEMBER(mainPipeline)),
    };
    return b;
}

const Bindings<Band> &bandBindings()
{
    using T = Band;
    static const Bindings<T> b{
        bindLength<T>("Height", OM_MEMBER(height)),
        bind<T>("Visible", OM_MEMBER(visible)),
        bindRange<T>("Columns", OM_MEMBER(columns), 1, kMaxColumns, ""),
        bindLength<T>("ColumnWidth", OM_MEMBER(columnWidth)),
        bindLength<T>("ColumnGap", OM_MEMBER(columnGap)),
    };
    return b;
}

const Bindings<Group> &groupBindings()
{
    using T = Group;
    static const Bindings<T> b{
        bind<T>("BreakField", OM_MEMBER(breakField)),
        bind<T>("NewPage", OM_MEMBER(newPage)),
        bind<T>("ReprintHeader", OM_MEMBER(reprintHeader)),
    };
    return b;
}

const Bindings<ReportObject> &objectBindings()
{
    using T = ReportObject;
    using K = ObjectKind;
    static const Bindings<T> b{
        bindPosition<T>("Left", OM_MEMBER(left), kAll),
        bindPosition<T>("Top", OM_MEMBER(top), kAll),
        bindLength<T>("Width", OM_MEMBER(width), kAll),
        bindLength<T>("Height", OM_MEMBER(height), kAll),
        bind<T>("Visible", OM_MEMBER(visible), kAll),
        bind<T>("Caption", OM_MEMBER(caption), kCaption),
        bind<T>("DataPipeline", OM_MEMBER(dataPipeline), kData),
        bind<T>("DataField", OM_MEMBER(dataField), kData),
        bind<T>("DisplayFormat", OM_MEMBER(displayFormat), kFormatted),
        bind<T>("FontName", OM_MEMBER(font.name), kText),
        bindRange<T>("FontSize", OM_MEMBER(font.size), kMinFontSize, kMaxFontSize, " points", kText),
        bind<T>("FontBold", OM_MEMBER(font.bold), kText),
        bind<T>("FontItalic", OM_MEMBER(font.italic), kText),
        bind<T>("FontUnderline", OM_MEMBER(font.underline), kText),
        bind<T>("FontStrikeOut", OM_MEMBER(font.strikeOut), kText),
        bind<T>("FontColor", OM_MEMBER(font.color), kText),
        bind<T>("Alignment", OM_MEMBER(alignment), kText),
        bind<T>("BackColor", OM_MEMBER(backColor), kText),
        bind<T>("WordWrap", OM_MEMBER(wordWrap), kText),
        bind<T>("Stretch", OM_MEMBER(stretch), kStretching),
        bind<T>("Position", OM_MEMBER(linePosition), kindBit(K::Line)),
        bindLength<T>("PenWidth", OM_MEMBER(penWidth), kindBit(K::Line) | kindBit(K::Shape)),
        bind<T>("PenColor", OM_MEMBER(penColor), kindBit(K::Line) | kindBit(K::Shape)),
        bind<T>("Shape", OM_MEMBER(shape), kindBit(K::Shape)),
        bind<T>("BrushColor", OM_MEMBER(brushColor), kindBit(K::Shape)),
        bind<T>("Data", OM_MEMBER(imageData), kindBit(K::Image)),
        bind<T>("KeepAspect", OM_MEMBER(keepAspect), kindBit(K::Image)),
        bind<T>("Variable", OM_MEMBER(variable), kindBit(K::SystemVariable)),
        bind<T>("Function", OM_MEMBER(function), kindBit(K::Calc)),
        bind<T>("ResetGroup", OM_MEMBER(resetGroup), kindBit(K::Calc)),
    };
    return b;
}

const Bindings<DataView> &dataViewBindings()
{
    using T = DataView;
    static const Bindings<T> b{
        bind<T>("Description", OM_MEMBER(description)),
        bind<T>("SQL", OM_MEMBER(sql)),
    };
    return b;
}

const Bindings<Criterion> &criterionBindings()
{
    using T = Criterion;
    static const Bindings<T> b{
        bind<T>("Kind", OM_MEMBER(kind)),
        bind<T>("Field", OM_MEMBER(field)),
        bind<T>("Operator", OM_MEMBER(op)),
        bind<T>("Value", OM_MEMBER(value)),
        bind<T>("AutoSearch", OM_MEMBER(autoSearch)),
        bind<T>("Mandatory", OM_MEMBER(mandatory)),
    };
    return b;
}

#undef OM_MEMBER

}  // namespace omreport
