#pragma once
// The report template: page and printer setup, parameters, data views with
// their criteria, and the bands with the objects they print. Every length
// is in micrometres (µm); font sizes are in points.
#include "platform/report/model/omTemplateNode.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace omreport {

// Keys and blocks a template held that this program does not know: kept as
// they were and written back.
struct UnknownEntries {
    std::vector<TemplateProperty> properties;
    std::vector<TemplateNode> blocks;
    bool operator==(const UnknownEntries &o) const { return properties == o.properties && blocks == o.blocks; }
};

struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(Qt::black);
    bool operator==(const FontSpec &) const = default;
};

enum class ObjectKind { Label, DataText, Memo, RichText, Line, Shape, Image, SystemVariable, Calc };
enum class Alignment { Left, Center, Right };
enum class LinePosition { Top, Bottom, Left, Right };
enum class ShapeKind { Rectangle, RoundRect, Ellipse };
enum class SystemVariable { PageNumber, PageCount, PageNofM, PrintDate, PrintTime, PrintDateTime };
enum class CalcFunction { Sum, Count, Min, Max, Average };

struct ReportObject {
    ObjectKind kind = ObjectKind::Label;
    QString name;  // the user name
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    FontSpec font;
    Alignment alignment = Alignment::Left;
    QColor backColor;  // invalid: transparent
    bool wordWrap = false;
    bool stretch = false;             // grows (and splits across pages) with its content
    QString caption;                  // label caption; static text of memo and rich text
    QString dataPipeline, dataField;  // data-aware objects and totals
    QString displayFormat;
    LinePosition linePosition = LinePosition::Top;
    int penWidth = 265;  // 0.75 pt
    QColor penColor = QColor(Qt::black);
    ShapeKind shape = ShapeKind::Rectangle;
    QColor brushColor;  // invalid: not filled
    QByteArray imageData;
    bool keepAspect = true;
    SystemVariable variable = SystemVariable::PageNofM;
    CalcFunction function = CalcFunction::Sum;
    QString resetGroup;  // break field of the group that restarts a total; empty: never
    UnknownEntries unknown;

    bool isDataAware() const { return !dataField.isEmpty(); }
    // Labels, memos and rich texts: the kinds that carry a caption.
    bool hasCaption() const
    {
        return kind == ObjectKind::Label || kind == ObjectKind::Memo || kind == ObjectKind::RichText;
    }
    // Data texts, memos and rich texts set to stretch grow with their
    // content; every other text is cut by its box, in print as in design.
    bool growsWithContent() const
    {
        return stretch && (kind == ObjectKind::DataText || kind == ObjectKind::Memo || kind == ObjectKind::RichText);
    }
    bool operator==(const ReportObject &) const = default;
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Band {
    BandKind kind = BandKind::Detail;
    int height = 0;
    bool visible = true;
    int columns = 1;      // detail band: labels across the page
    int columnWidth = 0;  // 0: the printable width shared out
    int columnGap = 0;
    std::vector<ReportObject> objects;
    UnknownEntries unknown;
    bool operator==(const Band &) const = default;

    static Band ofKind(BandKind k)
    {
        Band b;
        b.kind = k;
        return b;
    }
};

struct Group {
    QString name;
    QString breakField;         // a field of the main pipeline
    bool newPage = false;       // each group starts a page
    bool reprintHeader = true;  // the header again on a page the group continues on
    Band header = Band::ofKind(BandKind::GroupHeader);
    Band footer = Band::ofKind(BandKind::GroupFooter);
    UnknownEntries unknown;
    bool operator==(const Group &) const = default;
};

enum class CriteriaKind { Field, Or, Not, Begin, End };
enum class CriteriaOperator {
    Equal,
    NotEqual,
    LessThan,
    LessThanOrEqualTo,
    GreaterThan,
    GreaterThanOrEqualTo,
    Like,
    NotLike,
    Between,
    NotBetween,
    InList,
    NotInList,
    Blank,
    NotBlank
};

struct Criterion {
    CriteriaKind kind = CriteriaKind::Field;
    QString field;
    CriteriaOperator op = CriteriaOperator::Equal;
    QString value;
    bool autoSearch = false;
    bool mandatory = false;
    UnknownEntries unknown;
    bool operator==(const Criterion &) const = default;
};

// A query data view: its rows come from one SELECT (or WITH) statement and
// reach the bands through the pipeline of the same name.
struct DataView {
    QString name;  // the pipeline name
    QString description;
    QString sql;
    std::vector<Criterion> criteria;
    UnknownEntries unknown;
    bool operator==(const DataView &) const = default;
};

struct Parameter {
    QString name;
    QVariant value;  // integer, double, Boolean or text
    UnknownEntries unknown;
    bool operator==(const Parameter &o) const
    {
        return name == o.name && value.typeId() == o.value.typeId() && value == o.value && unknown == o.unknown;
    }
};

enum class Orientation { Portrait, Landscape };
enum class Duplex { None, LongEdge, ShortEdge };

struct PageSetup {
    QString paperName = QStringLiteral("Letter");
    int paperWidth = 215900;
    int paperHeight = 279401;
    Orientation orientation = Orientation::Portrait;
    int marginLeft = 6350, marginTop = 6350, marginRight = 6350, marginBottom = 6350;
    bool operator==(const PageSetup &) const = default;

    int pageWidth() const { return orientation == Orientation::Portrait ? paperWidth : paperHeight; }
    int pageHeight() const { return orientation == Orientation::Portrait ? paperHeight : paperWidth; }
    int printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    int printableHeight() const { return pageHeight() - marginTop - marginBottom; }
};

struct PrinterSetup {
    QString printerName = QStringLiteral("Default");
    QString binName = QStringLiteral("Default");
    QString documentName = QStringLiteral("Report");
    Duplex duplex = Duplex::None;
    int copies = 1;
    bool operator==(const PrinterSetup &) const = default;
};

struct ReportTemplate {
    QString name;
    PageSetup page;
    PrinterSetup printer;
    QString mainPipeline;  // the pipeline the detail band runs over
    std::vector<Parameter> parameters;
    std::vector<DataView> dataViews;
    std::vector<Band> bands;    // title, page header, detail, summary, page footer
    std::vector<Group> groups;  // outermost first
    UnknownEntries unknown;
    bool operator==(const ReportTemplate &) const = default;

    Band *band(BandKind kind);
    const Band *band(BandKind kind) const;
    DataView *dataView(const QString &name);  // case-insensitive
    const Parameter *parameter(const QString &name) const;

    // Every object of every band, group bands included.
    void forEachObject(const std::function<void(ReportObject &)> &fn);
    void forEachObject(const std::function<void(const ReportObject &)> &fn) const;
};

// The names the template text uses for the enumerations.
QString nameOf(ObjectKind k);
QString nameOf(Alignment a);
QString nameOf(LinePosition p);
QString nameOf(ShapeKind s);
QString nameOf(SystemVariable v);
QString nameOf(CalcFunction f);
QString nameOf(BandKind k);
QString nameOf(CriteriaKind k);
QString nameOf(CriteriaOperator op);
QString nameOf(Orientation o);
QString nameOf(Duplex d);

// The value a name stands for; false when the name is not one of them.
template <typename E>
bool enumFromName(const QString &name, E &out);

}  // namespace omreport
