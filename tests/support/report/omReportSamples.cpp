/*
 * Builds the templates, table rows and image bytes that report tests start from, and reads PDF
 * files back through pdftotext, pdffonts and pdftoppm. The readers go through runTool, which turns
 * a failed run into text instead of an error. The templates are plain values put together from
 * bands and objects; nothing is laid out here. requestsListTemplate queries the table that
 * addSampleRequests fills, while everyKindTemplate gives each object kind just the members that
 * kind uses.
 */
#include "tests/support/report/omReportSamples.h"

#include "platform/data/omQuery.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace omtest {

using namespace omreport;

namespace {

// Returns standard output, or on failure a line such as "(pdffonts failed: ...)" with the standard
// error in it. Callers get no other sign: pdfText and pdfFonts pass the line on, while pdfWords
// finds no words in it and returns an empty vector.
QString runTool(const char *tool, const QStringList &arguments)
{
    QProcess p;
    p.start(QString::fromLatin1(tool), arguments);
    // waitForFinished is also false when the tool could not be started, for instance because it is
    // not installed; standard error is then empty and the tool's name is the only clue.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(QLatin1String(tool), QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QString pdfText(const QString &file)
{
    return runTool("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

std::vector<PdfWord> pdfWords(const QString &file)
{
    std::vector<PdfWord> words;
    const QString html = runTool("pdftotext", {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // Matches come in document order: a page's opening tag, which only moves the counter on, or a
    // word with its corners. A word so takes the page of the last tag before it; counting from -1,
    // the first tag gives page 0. A word with a negative coordinate does not match and is left
    // out.
    const QRegularExpression item(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                 "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = -1;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        // The ampersand has to come last: a literal "&lt;" arrives as "&amp;lt;", and undoing the
        // ampersand first would turn it into "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({page, text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

QString pdfFonts(const QString &file)
{
    return runTool("pdffonts", {file});
}

QImage pdfFirstPage(const QString &file, int dotsPerInch)
{
    const QString root = file + QStringLiteral(".page");
    // With -singlefile the tool adds ".png" to the root and no page number, so "a.pdf" gives
    // "a.pdf.page.png". The image stays beside the PDF, whose folder must be writable.
    runTool("pdftoppm", {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                         QStringLiteral("-r"), QString::number(dotsPerInch), file, root});
    return QImage(root + QStringLiteral(".png"));
}

// Defines no data view, so the caller supplies a pipeline under the given name, as
// TenPageReportTest does with addPipeline. The text stays 6000 high whatever detailHeight is; a
// taller band only spreads the rows over more pages.
ReportTemplate fieldTemplate(const QString &name, const QString &pipeline, const QString &field, int detailHeight)
{
    ReportTemplate t;
    t.name = name;
    t.mainPipeline = pipeline;
    Band detail = Band::ofKind(BandKind::Detail);
    detail.height = detailHeight;
    ReportObject text = object(ObjectKind::DataText, QStringLiteral("txt") + field, 0, 0, 100000, 6000);
    text.dataField = field;
    detail.objects.push_back(text);
    t.bands.push_back(detail);
    return t;
}

// Members not passed keep the defaults of ReportObject; callers add the caption, field, colours or
// font afterwards.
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
    // The counter is an int because an 8-bit char could never reach 256 and end the loop. The
    // first byte is zero, so the result must be handled by its size, not as a C string.
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

QByteArray pngImage(const QColor &color, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void addSampleRequests(omdata::Connection &connection)
{
    omdata::Query insert(&connection);
    // Texts with quotes, braces, a backslash or letters outside ASCII are bound as parameters, so
    // they need no escaping in the SQL. The unit numbers have four, two and one digits, which
    // makes right alignment visible. RecordNumber, the sort key of requestsListTemplate, is not
    // given a value here.
    insert.setSql(
        QStringLiteral("insert into Requests (Requester, DateRequested, UnitNumber, Status, NotesText) values "
                       "(:r1, '2024-03-14 00:00:00.000', 1234, 'Submitted', :n1),"
                       "(:r2, '2024-03-15 00:00:00.000', 56, 'Completed', 'Fan noise'),"
                       "('Carl', '2024-04-01 00:00:00.000', 7, 'Submitted', 'Door stuck')"));
    insert.paramByName(QStringLiteral("r1")).setValue(QStringLiteral("Ann & <Bob>"));
    insert.paramByName(QStringLiteral("n1")).setValue(QStringLiteral("Pump \"A\" leaks {fast} \\ now"));
    insert.paramByName(QStringLiteral("r2"))
        .setValue(QStringLiteral("Zo\u00eb M\u00fcller \u03a9\u03bc\u03ad\u03b3\u03b1"));
    insert.execSql();
}

ReportTemplate requestsListTemplate()
{
    ReportTemplate t;
    t.name = QStringLiteral("Requests List");
    t.mainPipeline = QStringLiteral("Requests");
    DataView view;
    view.name = QStringLiteral("Requests");
    view.description = QStringLiteral("Requests");
    view.sql = QStringLiteral(
        "select RecordNumber, UnitNumber, Requester, DateRequested, NotesText from dbo.Requests order by RecordNumber");
    t.dataViews.push_back(view);

    Band title = Band::ofKind(BandKind::Title);
    title.height = 20000;
    ReportObject heading = object(ObjectKind::Label, QStringLiteral("lblTitle"), 0, 0, 100000, 8000);
    heading.caption = QStringLiteral("Requests List");
    heading.font.size = 14;
    heading.font.bold = true;
    title.objects.push_back(heading);
    ReportObject box = object(ObjectKind::Shape, QStringLiteral("shpBox"), 150000, 0, 40000, 15000);
    box.brushColor = QColor(Qt::blue);
    box.penColor = QColor(Qt::blue);
    title.objects.push_back(box);
    t.bands.push_back(title);

    Band header = Band::ofKind(BandKind::PageHeader);
    header.height = 8000;
    // The lefts and widths are repeated in the fields table below; change both, or the captions no
    // longer stand over their values. The columns do not overlap: Requester, for example, ends at
    // 30000 + 65000 = 95000 and Date starts at 100000.
    const struct {
        const char *caption;
        int left, width;
    } columns[] = {{"Unit", 0, 25000}, {"Requester", 30000, 65000}, {"Date", 100000, 28000}, {"Notes", 130000, 70000}};
    for (const auto &c : columns) {
        ReportObject label =
            object(ObjectKind::Label, QStringLiteral("lbl") + QLatin1String(c.caption), c.left, 0, c.width, 5000);
        label.caption = QLatin1String(c.caption);
        label.font.bold = true;
        header.objects.push_back(label);
    }
    ReportObject rule = object(ObjectKind::Line, QStringLiteral("lnRule"), 0, 6000, 200000, 1000);
    header.objects.push_back(rule);
    t.bands.push_back(header);

    Band detail = Band::ofKind(BandKind::Detail);
    // The texts are only 5000 high; it is the band's height that limits a page to two rows. Three
    // rows take 300000, so the third moves to a second page.
    detail.height = 100000;
    const struct {
        const char *field;
        int left, width;
        Alignment alignment;
        const char *format;
    } fields[] = {{"UnitNumber", 0, 25000, Alignment::Right, ""},
                  {"Requester", 30000, 65000, Alignment::Left, ""},
                  {"DateRequested", 100000, 28000, Alignment::Left, "MM/dd/yyyy"},
                  {"NotesText", 130000, 70000, Alignment::Left, ""}};
    for (const auto &f : fields) {
        ReportObject text =
            object(ObjectKind::DataText, QStringLiteral("txt") + QLatin1String(f.field), f.left, 0, f.width, 5000);
        text.dataField = QLatin1String(f.field);
        text.alignment = f.alignment;
        text.displayFormat = QLatin1String(f.format);
        detail.objects.push_back(text);
    }
    t.bands.push_back(detail);

    Band footer = Band::ofKind(BandKind::PageFooter);
    footer.height = 8000;
    // The right edge, 150000 + 50000, meets the end of the rule and of the notes column.
    ReportObject pages = object(ObjectKind::SystemVariable, QStringLiteral("varPages"), 150000, 0, 50000, 5000);
    pages.variable = SystemVariable::PageNofM;
    pages.alignment = Alignment::Right;
    footer.objects.push_back(pages);
    t.bands.push_back(footer);
    return t;
}

// Puts text into names, captions, fields, criteria and printer settings alike, so one call tries
// awkward characters in all these places. An empty text is allowed for: the parameter and the data
// view named after it become "p" and "v" instead.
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
    t.parameters = {{QStringLiteral("ppSkip"), QVariant(qlonglong(3)), {}},
                    {text.isEmpty() ? QStringLiteral("p") : text, QVariant(text), {}},
                    {QStringLiteral("Ratio"), QVariant(2.5), {}},
                    {QStringLiteral("Flag"), QVariant(true), {}}};

    DataView view;
    view.name = text.isEmpty() ? QStringLiteral("v") : text;
    view.description = text;
    view.sql = QStringLiteral("select * from Requests\r\nwhere Note = '") + text + QStringLiteral("'");
    // The sequence reads as a bracketed "field or not field". Only the two Field entries are made
    // mandatory; the others carry the same field, operator and value all the same.
    const std::vector<CriteriaKind> kinds{CriteriaKind::Begin, CriteriaKind::Field, CriteriaKind::Or,
                                          CriteriaKind::Not,   CriteriaKind::Field, CriteriaKind::End};
    for (CriteriaKind k : kinds) {
        Criterion c;
        c.kind = k;
        c.field = text;
        c.op = CriteriaOperator::NotBetween;
        c.value = text;
        c.autoSearch = true;
        c.mandatory = k == CriteriaKind::Field;
        view.criteria.push_back(c);
    }
    t.dataViews.push_back(view);

    Band detail;
    detail.kind = BandKind::Detail;
    detail.height = 5080;
    detail.columns = 3;
    detail.columnGap = 2000;
    // Relies on the enumerators running without gaps from 0 to Calc as the last; a kind added
    // after Calc would be left out. The index also keeps names and positions apart: kind 2 is
    // named text + "2" and starts at 2000.
    for (int k = 0; k <= int(ObjectKind::Calc); ++k) {
        ReportObject o;
        o.kind = ObjectKind(k);
        o.name = text + QString::number(k);
        o.left = 1000 * k;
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
        // Puts a member back to its default when the kind does not use it. The auto parameter
        // takes a pointer to a member of any type, so one lambda serves fonts, colours, flags and
        // texts. A Label, for instance, keeps its font and caption but loses its dataField and
        // penWidth. A member newly set above needs a call here unless it belongs to every kind, as
        // name and position do.
        auto keepUnless = [&](bool applies, auto member) {
            if (!applies)
                o.*member = defaults.*member;
        };
        const ObjectKind kind = o.kind;
        const bool textKind = kind != ObjectKind::Line && kind != ObjectKind::Shape && kind != ObjectKind::Image;
        // Image has a data field without being a text kind, whereas Label and SystemVariable are
        // text kinds without a data field.
        const bool dataKind = kind == ObjectKind::DataText || kind == ObjectKind::Memo ||
                              kind == ObjectKind::RichText || kind == ObjectKind::Image || kind == ObjectKind::Calc;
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
    t.bands.push_back(detail);
    // Each of these bands gets a copy of the object of kind 0, and Summary is the one hidden band.
    for (BandKind k : {BandKind::Title, BandKind::PageHeader, BandKind::Summary, BandKind::PageFooter}) {
        Band b;
        b.kind = k;
        b.height = 12700;
        b.visible = k != BandKind::Summary;
        b.objects.push_back(detail.objects.front());
        t.bands.push_back(b);
    }
    // The group is named text, so the resetGroup of the Calc object, also text, refers to it. That
    // object is the one back() puts in the header, since the loop ended with Calc.
    Group g;
    g.name = text;
    g.breakField = text;
    g.newPage = true;
    g.reprintHeader = false;
    g.header.height = 6000;
    g.header.objects.push_back(detail.objects.back());
    g.footer.height = 7000;
    t.groups.push_back(g);
    // A second group with nothing set adds the default values and makes the list longer than one.
    t.groups.push_back(Group{});
    return t;
}

}  // namespace omtest
