/*
 * Builds sample data for the report tests and reads finished PDF files back as text. The PDF
 * readers run the command-line tools pdftotext and pdffonts and return what they print. The
 * template builder fills a report model with values chosen to differ from one another, so that a
 * member lost or mixed up on the way through storage shows in a comparison. It sets each object's
 * members first and then puts back to default those that its kind does not use.
 */
#include "tests/platform_report/ReportSamples.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>

namespace omtest {

using namespace omreport;

namespace {

// A failure comes back as text in place of the output, so a test comparing the result shows the
// tool's name and error. waitForFinished() is false both when the tool cannot be started and when
// it runs longer than 30 seconds.
QString runTool(const char *tool, const QStringList &arguments)
{
    QProcess p;
    p.start(QString::fromLatin1(tool), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(QLatin1String(tool), QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QString pdfText(const QString &file)
{
    // The final "-" sends the text to standard output, where runTool() picks it up; -layout keeps
    // the arrangement on the page.
    return runTool("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

QString pdfFonts(const QString &file)
{
    return runTool("pdffonts", {file});
}

ReportObject object(ObjectKind kind, const QString &name, int left, int top, int width, int height)
{
    ReportObject o;
    o.kind = kind;
    o.name = name;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    return o;
}

QByteArray everyByte()
{
    QByteArray b;
    // Counts in an int, since a char cannot reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

QByteArray pngImage(const QColor &color, int width, int height)
{
    // This format has no alpha channel, so a translucent colour comes out opaque.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared before it and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The text goes into names, captions, fields and values alike, so one call can try quotes, line
// breaks or an empty string everywhere. Only a parameter and the data view fall back to a fixed
// name when it is empty.
ReportTemplate everyKindTemplate(const QString &text)
{
    ReportTemplate t;
    t.name = text;
    t.page.paperName = text;
    t.page.orientation = Orientation::Landscape;
    t.page.marginLeft = 12700;
    t.printer.printerName = text;
    t.printer.documentName = text;
    t.printer.duplex = Duplex::LongEdge;
    t.printer.copies = 2;
    t.mainPipeline = text;
    // One value each of integer, string, floating point and boolean type, so that a type lost in
    // storage shows up.
    t.parameters = {{QStringLiteral("ppSkip"), QVariant(qlonglong(3)), {}},
                    {text.isEmpty() ? QStringLiteral("p") : text, QVariant(text), {}},
                    {QStringLiteral("Ratio"), QVariant(2.5), {}},
                    {QStringLiteral("Flag"), QVariant(true), {}}};

    DataView view;
    view.name = text.isEmpty() ? QStringLiteral("v") : text;
    view.description = text;
    // Holds a line break of two characters and quotes around the text, both of which a text format
    // has to carry unchanged.
    view.sql = QStringLiteral("select * from Requests\r\nwhere Note = '") + text + QStringLiteral("'");
    const std::vector<CriteriaKind> kinds{CriteriaKind::Begin, CriteriaKind::Field, CriteriaKind::Or,
                                          CriteriaKind::Not, CriteriaKind::Field, CriteriaKind::End};
    for (CriteriaKind k : kinds) {
        Criterion c;
        c.kind = k;
        c.field = text;
        c.op = CriteriaOperator::NotBetween;
        c.value = text;
        c.autoSearch = true;
        // True for the two Field entries and false for the others, so both values occur.
        c.mandatory = k == CriteriaKind::Field;
        view.criteria.push_back(c);
    }
    t.dataViews.push_back(view);

    Band detail;
    detail.kind = BandKind::Detail;
    detail.height = 5080;
    detail.columns = 3;
    detail.columnGap = 2000;
    // Walks the enum by number, which needs its values to run without gaps from 0 to Calc. A kind
    // added after Calc would be left out until this bound is changed.
    for (int k = 0; k <= int(ObjectKind::Calc); ++k) {
        ReportObject o;
        o.kind = ObjectKind(k);
        o.name = text + QString::number(k);
        // Differs for each object, 3000 for kind 3 for example, so objects that changed places are
        // noticed.
        o.left = 1000 * k;
        // A negative position, to check that the sign is kept.
        o.top = -5;
        o.width = 25400;
        o.height = 4233;
        o.font = {text, 11.5, true, true, true, true, QColor(0x12, 0x34, 0x56)};
        o.alignment = Alignment::Right;
        o.backColor = QColor(255, 0, 0, 128);
        o.wordWrap = true;
        o.stretch = true;
        o.caption = text;
        o.dataPipeline = text;
        o.dataField = text;
        o.displayFormat = text;
        o.linePosition = LinePosition::Right;
        o.penWidth = 500;
        o.penColor = QColor(Qt::blue);
        o.shape = ShapeKind::Ellipse;
        o.brushColor = QColor(Qt::yellow);
        o.imageData = everyByte();
        o.keepAspect = false;
        o.variable = SystemVariable::PrintDateTime;
        o.function = CalcFunction::Average;
        o.resetGroup = text;
        // Members that do not belong to the kind keep their defaults, since
        // the text carries only a kind's own keys.
        const ReportObject defaults;
        // Takes a pointer to member, whose type is deduced on each call, so one helper resets
        // members of different types. A member newly set above needs its own call below unless it
        // belongs to every kind.
        auto keepUnless = [&](bool applies, auto member) {
            if (!applies)
                o.*member = defaults.*member;
        };
        const ObjectKind kind = o.kind;
        // Defined by exclusion, so a new kind counts as text unless it is named here.
        const bool textKind = kind != ObjectKind::Line && kind != ObjectKind::Shape && kind != ObjectKind::Image;
        const bool dataKind = kind == ObjectKind::DataText || kind == ObjectKind::Memo || kind == ObjectKind::RichText
                              || kind == ObjectKind::Image || kind == ObjectKind::Calc;
        keepUnless(textKind, &ReportObject::font);
        keepUnless(textKind, &ReportObject::alignment);
        keepUnless(textKind, &ReportObject::backColor);
        keepUnless(textKind, &ReportObject::wordWrap);
        keepUnless(kind == ObjectKind::DataText || kind == ObjectKind::Memo || kind == ObjectKind::RichText,
                   &ReportObject::stretch);
        keepUnless(kind == ObjectKind::Label || kind == ObjectKind::Memo || kind == ObjectKind::RichText,
                   &ReportObject::caption);
        keepUnless(dataKind, &ReportObject::dataPipeline);
        keepUnless(dataKind, &ReportObject::dataField);
        keepUnless(kind == ObjectKind::DataText || kind == ObjectKind::SystemVariable || kind == ObjectKind::Calc,
                   &ReportObject::displayFormat);
        keepUnless(kind == ObjectKind::Line, &ReportObject::linePosition);
        keepUnless(kind == ObjectKind::Line || kind == ObjectKind::Shape, &ReportObject::penWidth);
        keepUnless(kind == ObjectKind::Line || kind == ObjectKind::Shape, &ReportObject::penColor);
        keepUnless(kind == ObjectKind::Shape, &ReportObject::shape);
        keepUnless(kind == ObjectKind::Shape, &ReportObject::brushColor);
        keepUnless(kind == ObjectKind::Image, &ReportObject::imageData);
        keepUnless(kind == ObjectKind::Image, &ReportObject::keepAspect);
        keepUnless(kind == ObjectKind::SystemVariable, &ReportObject::variable);
        keepUnless(kind == ObjectKind::Calc, &ReportObject::function);
        keepUnless(kind == ObjectKind::Calc, &ReportObject::resetGroup);
        detail.objects.push_back(o);
    }
    // The band is copied, so detail can still lend its objects to the bands and the group below.
    t.bands.push_back(detail);
    for (BandKind k : {BandKind::Title, BandKind::PageHeader, BandKind::Summary, BandKind::PageFooter}) {
        Band b;
        b.kind = k;
        b.height = 12700;
        // The summary alone is hidden, so both values of the flag are present.
        b.visible = k != BandKind::Summary;
        b.objects.push_back(detail.objects.front());
        t.bands.push_back(b);
    }
    Group g;
    g.name = text;
    g.breakField = text;
    g.newPage = true;
    g.reprintHeader = false;
    g.header.height = 6000;
    // The last object is the Calc one, while the bands above took the first.
    g.header.objects.push_back(detail.objects.back());
    g.footer.height = 7000;
    t.groups.push_back(g);
    // A second group left entirely at its defaults, beside one whose members were set.
    t.groups.push_back(Group{});
    return t;
}

}  // namespace omtest
