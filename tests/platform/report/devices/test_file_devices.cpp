// The file devices, end to end from a report run on a test database: each
// file is read back by the program a user would open it with (or the
// library such programs use), and its pages, texts, types and pixels are
// checked. Then the pieces that decide where things go: page file names,
// the character grid, the cells of a sheet, RTF text, GIF palettes; and
// what happens when a file cannot be written.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omFixedClock.h"
#include "tests/support/omLocalZone.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/omTestScripts.h"
#include "tests/support/report/omReportSamples.h"

#include "platform/data/omConnection.h"
#include "platform/report/devices/omFileDevices.h"
#include "platform/report/devices/omGifEncoder.h"
#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omPageImages.h"
#include "platform/report/devices/omPagePictures.h"
#include "platform/report/devices/omReport.h"
#include "platform/report/devices/omRtfWriter.h"
#include "platform/report/devices/omSheetLayout.h"
#include "platform/report/devices/omTextFileDevice.h"
#include "platform/report/devices/omTextGrid.h"
#include "platform/report/model/omTemplateFormat.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace omreport;

namespace {

const QString kAnn = QStringLiteral("Ann & <Bob>");
const QString kZoe = QStringLiteral("Zo\u00eb M\u00fcller \u03a9\u03bc\u03ad\u03b3\u03b1");
const QString kPumpNote = QStringLiteral("Pump \"A\" leaks {fast} \\ now");

QString run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a Python reader of the test support folder prints about the file,
// read as JSON.
QJsonDocument pythonJson(const char *script, const QString &file)
{
    const QString out = run(QStringLiteral("/usr/bin/python3"), {omtest::testScript(script), file});
    const QJsonDocument json = QJsonDocument::fromJson(out.toUtf8());
    if (json.isNull())
        ADD_FAILURE() << out.toStdString();
    return json;
}

// A file of the tests' data folder as text.
QString dataText(const char *name)
{
    const QByteArray data = bytes(QStringLiteral(REPORT_TEST_DATA "/") + QLatin1String(name));
    if (data.isEmpty())
        ADD_FAILURE() << "no test data " << name;
    return QString::fromUtf8(data);
}

// A template as it arrives from another computer, read from the data folder.
ReportTemplate dataTemplate(const char *name)
{
    return readReportTemplate(dataText(name));
}

// The cells of the first sheet as openpyxl reads them: row, column, type, value.
QJsonArray workbookCells(const QString &file)
{
    return pythonJson("omXlsxCells.py", file).array();
}

// What a workbook says about itself: the application named in its
// docProps/app.xml, then author, title and subject as openpyxl reads them;
// "damaged" first when an entry fails its check.
QStringList workbookProperties(const QString &file)
{
    return pythonJson("omXlsxProperties.py", file).toVariant().toStringList();
}

// The text of an RTF file as unrtf reads it (through its HTML output, which
// keeps the characters its plain text output cannot show).
QString rtfReadBack(const QString &file)
{
    const QString html = run(QStringLiteral("unrtf"), {QStringLiteral("--html"), file});
    return run(QStringLiteral("/usr/bin/python3"), {omtest::testScript("omHtmlPlainText.py")}, html.toUtf8());
}

// The page blocks and texts of a web page as Python's HTML parser reads them.
QJsonObject htmlContent(const QString &file)
{
    return pythonJson("omHtmlPages.py", file).object();
}

// The style of every text block of a web page as a browser reads it: the
// text, the names of its declarations (split where CSS splits them, outside
// quoted strings) and its font family with the CSS escapes undone.
QJsonArray htmlTextStyles(const QString &file)
{
    return pythonJson("omHtmlTextStyles.py", file).array();
}

class FileDevices : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerFileDevices();
        database = new omtest::TestDatabase(false);
        connection = new omdata::Connection;
        connection->setConnectionString(database->connectionString());
        connection->open();
        omtest::addSampleRequests(*connection);
    }
    static void TearDownTestSuite()
    {
        delete connection;
        delete database;
    }

    // Prints the requests list (or another report) to the device; the error
    // text when it failed.
    QString print(const QString &device, const QString &fileName,
                  const ReportTemplate &definition = omtest::requestsListTemplate())
    {
        report.setConnection(connection);
        report.setDefinition(definition);
        report.setDeviceType(device);
        report.setShowPrintDialog(false);
        report.setOutputFileName(fileName);
        try {
            report.print();
        } catch (const DeviceError &e) {
            return e.message();
        }
        return {};
    }

public:
    std::shared_ptr<const RenderedReport> rendered() const { return report.lastRun(); }

protected:
    QString file(const QString &name) const { return dir.filePath(name); }

    static inline omtest::TestDatabase *database = nullptr;
    static inline omdata::Connection *connection = nullptr;
    omtest::FixedClock clock;
    QTemporaryDir dir;
    Report report;
};

// ---- every device from the same report run

struct DeviceCase {
    const char *name;
    const char *device;
    const char *fileName;
    std::function<void(FileDevices &, const QString &file)> check;
};

class EachDevice : public FileDevices, public ::testing::WithParamInterface<DeviceCase> {};

// Where the title's blue box lies on the first page (µm).
QRect blueBox(const RenderedReport &rendered)
{
    for (const DisplayItem &item : rendered.pages[0].items)
        if (item.kind == ItemKind::Frame && item.fill == QColor(Qt::blue))
            return item.rect;
    return {};
}

void expectPageImages(FileDevices &t, const QString &file, const char *format)
{
    const QRect box = blueBox(*t.rendered());
    ASSERT_TRUE(box.isValid());
    for (int page = 1; page <= 2; ++page) {
        const QString pageFile = pageFileName(file, page);
        QImageReader reader(pageFile);
        EXPECT_EQ(reader.format(), QByteArray(format)) << pageFile.toStdString();
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << pageFile.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(1275, 1650));  // Letter at 150 dpi
        EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::white));
        if (page == 1) {
            const QPoint centre = box.center() * 150 / 25400;
            const QColor blue = image.pixelColor(centre);
            EXPECT_LT(blue.red(), 40);
            EXPECT_LT(blue.green(), 40);
            EXPECT_GT(blue.blue(), 215);
        }
    }
    EXPECT_FALSE(QFile::exists(pageFileName(file, 3)));
    EXPECT_FALSE(QFile::exists(file)) << "only the page files are written";
}

const DeviceCase kDevices[] = {
    {"Pdf", "PDF", "list.pdf",
     [](FileDevices &, const QString &file) {
         const QString text = omtest::pdfText(file);
         EXPECT_EQ(text.count(u'\f'), 2);
         for (const QString &t : {kAnn, kZoe, kPumpNote, QStringLiteral("Page 2 of 2")})
             EXPECT_TRUE(text.contains(t)) << t.toStdString();
         const QStringList fonts = omtest::pdfFonts(file).split(u'\n', Qt::SkipEmptyParts).mid(2);
         ASSERT_FALSE(fonts.isEmpty());
         for (const QString &font : fonts)  // the columns end: emb sub uni object ID
             EXPECT_EQ(font.split(u' ', Qt::SkipEmptyParts).value(font.split(u' ', Qt::SkipEmptyParts).size() - 5),
                       QStringLiteral("yes"))
                 << font.toStdString();
     }},
    {"XlsxReport", "XlsxReport", "list.xlsx",
     [](FileDevices &, const QString &file) {
         const QJsonArray cells = workbookCells(file);
         ASSERT_GT(cells.size(), 1) << QJsonDocument(cells).toJson().toStdString();
         EXPECT_EQ(cells[0].toArray()[0].toString(), QStringLiteral("Report"));
         EXPECT_EQ(workbookProperties(file).join(u'|').toStdString(),
                   "OrvaneMaintenance|OrvaneMaintenance|Report|Report");
         QMap<QString, QJsonArray> byText;
         for (const QJsonValue &c : cells)
             byText.insert(c.toArray()[3].toVariant().toString(), c.toArray());
         ASSERT_TRUE(byText.contains(kAnn) && byText.contains(kZoe) && byText.contains(QStringLiteral("Carl")));
         // One column for the requesters on both pages, one row per request.
         EXPECT_EQ(byText[kAnn][1], byText[kZoe][1]);
         EXPECT_EQ(byText[kAnn][1], byText[QStringLiteral("Carl")][1]);
         EXPECT_LT(byText[kAnn][0].toInt(), byText[kZoe][0].toInt());
         EXPECT_EQ(byText[QStringLiteral("Requester")][1], byText[kAnn][1]);
         EXPECT_TRUE(byText[QStringLiteral("Requester")][4].toBool()) << "captions stay bold";
         // Numbers and dates are typed; the right-aligned numbers share a column.
         const QJsonArray number = byText[QStringLiteral("1234")];
         EXPECT_EQ(number[2].toString(), QStringLiteral("int"));
         EXPECT_EQ(byText[QStringLiteral("56")][1], number[1]);
         EXPECT_EQ(byText[QStringLiteral("2024-03-14T00:00:00")][2].toString(), QStringLiteral("datetime"));
         EXPECT_TRUE(byText.contains(kPumpNote));
         EXPECT_TRUE(byText.contains(QStringLiteral("Page 2 of 2")));
     }},
    {"XlsxData", "XlsxData", "data.xlsx",
     [](FileDevices &, const QString &file) {
         const QJsonArray cells = workbookCells(file);
         QStringList rows;
         for (qsizetype i = 1; i < cells.size(); ++i) {
             const QJsonArray c = cells[i].toArray();
             rows << QStringLiteral("%1,%2 %3 %4")
                         .arg(c[0].toInt())
                         .arg(c[1].toInt())
                         .arg(c[2].toString(), c[3].toVariant().toString());
         }
         EXPECT_EQ(rows.mid(0, 4), (QStringList{"1,1 str UnitNumber", "1,2 str Requester", "1,3 str DateRequested",
                                                "1,4 str NotesText"}));
         EXPECT_EQ(rows.mid(4, 4), (QStringList{"2,1 int 1234", "2,2 str " + kAnn, "2,3 datetime 2024-03-14T00:00:00",
                                                "2,4 str " + kPumpNote}));
         EXPECT_EQ(rows.size(), 16);
     }},
    {"Doc", "DOC", "list.doc",
     [](FileDevices &, const QString &file) {
         EXPECT_TRUE(bytes(file).startsWith("{\\rtf1"));
         const QString text = rtfReadBack(file);
         for (const QString &t : {kAnn, kZoe, QStringLiteral("Requests List"), QStringLiteral("Page 1 of 2")})
             EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
     }},
    {"Rtf", "RTF", "list.rtf",
     [](FileDevices &, const QString &file) {
         const QByteArray rtf = bytes(file);
         EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
         EXPECT_EQ(rtf.count("\\page"), 1);
         EXPECT_TRUE(rtf.contains("{\\u937?}{\\u956?}")) << "Greek letters as Unicode escapes";
         const QString text = rtfReadBack(file);
         for (const QString &t : {kAnn, kZoe, kPumpNote, QStringLiteral("03/15/2024"), QStringLiteral("Page 2 of 2")})
             EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
     }},
    {"Html", "HTMLFile", "list.html",
     [](FileDevices &, const QString &file) {
         const QJsonObject html = htmlContent(file);
         EXPECT_EQ(html[QStringLiteral("pages")].toInt(), 2);
         QStringList texts;
         for (const QJsonValue &t : html[QStringLiteral("texts")].toArray())
             texts << t.toString();
         for (const QString &t : {kAnn, kZoe, kPumpNote, QStringLiteral("1234"), QStringLiteral("Page 2 of 2")})
             EXPECT_TRUE(texts.contains(t)) << t.toStdString();
         EXPECT_FALSE(bytes(file).contains("<Bob>"));
     }},
    {"Text", "ReportTextFile", "list.txt",
     [](FileDevices &, const QString &file) {
         EXPECT_EQ(QString::fromUtf8(bytes(file)), dataText("requests-list.txt"));
     }},
    {"Jpeg", "JPEG", "Sales.jpg", [](FileDevices &t, const QString &file) { expectPageImages(t, file, "jpeg"); }},
    {"Bmp", "BMP", "Sales.bmp", [](FileDevices &t, const QString &file) { expectPageImages(t, file, "bmp"); }},
    {"Gif", "GIF", "Sales.gif", [](FileDevices &t, const QString &file) { expectPageImages(t, file, "gif"); }},
};

TEST_P(EachDevice, WritesAFileItsReaderOpens)
{
    const DeviceCase &c = GetParam();
    const QString target = file(QString::fromLatin1(c.fileName));
    ASSERT_EQ(print(QString::fromLatin1(c.device), target), QString());
    c.check(*this, target);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp"));
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Devices, EachDevice, ::testing::ValuesIn(kDevices), omtest::RowName());

TEST_F(FileDevices, ExcelDataHoldsTheGroupFieldsAndThePlainTextOfRichNotes)
{
    ReportTemplate t = omtest::requestsListTemplate();
    t.dataViews[0].sql = QStringLiteral(
        "select RecordNumber, UnitNumber, Status, Requester, DateRequested, "
        "'<html><body><p>Check the <b>pump</b></p><p>then the valve &amp; seal</p></body></html>' as ServiceNotes "
        "from dbo.Requests order by Status, RecordNumber");
    for (ReportObject &o : t.band(BandKind::Detail)->objects)
        if (o.dataField == QLatin1String("NotesText")) {
            o.kind = ObjectKind::RichText;
            o.dataField = QStringLiteral("ServiceNotes");
        }
    Group byStatus;
    byStatus.breakField = QStringLiteral("Status");
    t.groups.push_back(byStatus);
    const QString target = file(QStringLiteral("grouped.xlsx"));
    ASSERT_EQ(print(QStringLiteral("XlsxData"), target, t), QString());

    QMap<int, QStringList> rows;
    const QJsonArray cells = workbookCells(target);
    for (qsizetype i = 1; i < cells.size(); ++i) {
        const QJsonArray c = cells[i].toArray();
        rows[c[0].toInt()] << c[3].toVariant().toString();
    }
    EXPECT_EQ(rows.value(1), (QStringList{"Status", "UnitNumber", "Requester", "DateRequested", "ServiceNotes"}));
    EXPECT_EQ(rows.value(2),
              (QStringList{"Completed", "56", kZoe, "2024-03-15T00:00:00", "Check the pump\nthen the valve & seal"}));
    EXPECT_EQ(rows.size(), 4);
}

// ---- a note's pictures

// A picture of one colour in a format ("PNG", "JPEG").
QByteArray pictureOf(const QSize &size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return encoded;
}

// The colour at the middle of a picture a file holds.
QColor middleOf(const QByteArray &encoded)
{
    const QImage image = QImage::fromData(encoded);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// A picture a file holds: its bytes and the size it shows at (µm).
using HeldPictures = std::vector<std::pair<QByteArray, QSize>>;

struct NotePictureCase {
    const char *name;
    const char *device;
    const char *fileName;
    // The pictures the file holds, and its text.
    std::function<void(const QString &file, HeldPictures &pictures, QString &text)> read;
};

void PrintTo(const NotePictureCase &c, std::ostream *os)
{
    *os << c.name;
}

// The pictures of an RTF file's \pict groups, at the size of their
// \picwgoal and \pichgoal (twips); its text as unrtf reads it.
void readRtf(const QString &file, HeldPictures &pictures, QString &text)
{
    static const QRegularExpression pict(
        QStringLiteral(R"(\{\\pict\\(?:png|jpeg)blip\\picw\d+\\pich\d+\\picwgoal(\d+)\\pichgoal(\d+)\s([0-9a-f\s]+)\})"));
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    for (const QRegularExpressionMatch &m : pict.globalMatch(QString::fromLatin1(bytes(file))))
        pictures.emplace_back(QByteArray::fromHex(m.captured(3).remove(blanks).toLatin1()),
                              QSize(m.captured(1).toInt() * 25400 / 1440, m.captured(2).toInt() * 25400 / 1440));
    text = rtfReadBack(file);
}

const NotePictureCase kNotePictureCases[] = {
    {"Rtf", "RTF", "notes.rtf", readRtf},
    {"Doc", "DOC", "notes.doc", readRtf},
    {"Html", "HTMLFile", "notes.html",
     [](const QString &file, HeldPictures &pictures, QString &text) {
         static const QRegularExpression img(QStringLiteral(
             R"re(<img alt="" style="left:[\d.]+mm;top:[\d.]+mm;width:([\d.]+)mm;height:([\d.]+)mm;" src="data:image/(?:png|jpeg);base64,([A-Za-z0-9+/=]+)">)re"));
         const QString html = QString::fromUtf8(bytes(file));
         for (const QRegularExpressionMatch &m : img.globalMatch(html))
             pictures.emplace_back(QByteArray::fromBase64(m.captured(3).toLatin1()),
                                   QSize(int(m.captured(1).toDouble() * 1000), int(m.captured(2).toDouble() * 1000)));
         for (const QJsonValue &t : htmlContent(file)[QStringLiteral("texts")].toArray())
             text += t.toString() + u'\n';
         static const QRegularExpression among(QStringLiteral(R"(font-size:([\d.]+pt);[^>]*>[^<]*among)"));
         text += QStringLiteral("the words among pictures at ") + among.match(html).captured(1) + u'\n';
     }},
    {"XlsxReport", "XlsxReport", "notes.xlsx",
     [](const QString &file, HeldPictures &pictures, QString &text) {
         const QJsonArray cells = workbookCells(file);
         for (const QJsonValue &c : cells)
             text += c.toArray().at(qMin<qsizetype>(3, c.toArray().size() - 1)).toVariant().toString() + u'\n';
         for (const QJsonValue &p : pythonJson("omXlsxPictures.py", file).array()) {
             const QJsonArray a = p.toArray();
             pictures.emplace_back(QByteArray::fromBase64(a[5].toString().toLatin1()),
                                   QSize(a[3].toInt() / 36, a[4].toInt() / 36));
             for (qsizetype i = 1; i < cells.size(); ++i)  // the cells' rows count from 1
                 if (cells[i][0].toInt() - 1 >= a[1].toInt() && cells[i][0].toInt() - 1 <= a[2].toInt())
                     text += QStringLiteral("a picture covers a cell\n");
         }
     }},
    {"Text", "ReportTextFile", "notes.txt",
     [](const QString &file, HeldPictures &, QString &text) { text = QString::fromUtf8(bytes(file)); }},
};

class NotePictures : public FileDevices, public ::testing::WithParamInterface<NotePictureCase> {};

// A note's pictures, one on a line of its own and a small one among its
// words, are written into every file that holds pictures, each at the size
// it prints and the words beside one at their own size; the plain text
// says where one is left out. No file shows the character Qt keeps in a
// picture's place.
TEST_P(NotePictures, AreWrittenIntoTheFileOrSaidToBeLeftOut)
{
    const NotePictureCase &c = GetParam();
    const QString big = QString::fromLatin1(pictureOf(QSize(120, 80), Qt::red, "PNG").toBase64());
    const QString small = QString::fromLatin1(pictureOf(QSize(16, 16), Qt::blue, "JPEG").toBase64());
    ReportTemplate t = omtest::requestsListTemplate();
    t.dataViews[0].sql = QStringLiteral(
                             "select RecordNumber, UnitNumber, Requester, DateRequested, "
                             "'<html><body><p>Before the picture</p><p><img src=\"data:image/png;base64,%1\"></p>"
                             "<p>Words <img src=\"data:image/jpeg;base64,%2\" width=\"24\" height=\"24\"> among "
                             "pictures</p></body></html>' as NotesText from dbo.Requests where RecordNumber = 1")
                             .arg(big, small);
    for (ReportObject &o : t.band(BandKind::Detail)->objects)
        if (o.dataField == QLatin1String("NotesText")) {
            o.kind = ObjectKind::RichText;
            o.stretch = true;
        }
    const QString target = file(QLatin1String(c.fileName));
    ASSERT_EQ(print(QLatin1String(c.device), target, t), QString());
    HeldPictures pictures;
    QString text;
    c.read(target, pictures, text);

    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("a picture covers a cell"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Before the picture"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Words among pictures"))) << text.toStdString();
    if (QLatin1String(c.device) == QLatin1String("ReportTextFile")) {
        EXPECT_EQ(text.count(pictureLeftOutText()), 2) << text.toStdString();
        return;
    }
    ASSERT_EQ(pictures.size(), 2u) << text.toStdString();
    EXPECT_EQ(middleOf(pictures[0].first), QColor(Qt::red));
    // As large as it prints: 120 by 80 pixels of the screen.
    EXPECT_NEAR(pictures[0].second.width(), 31750, 400);
    EXPECT_NEAR(pictures[0].second.height(), 21167, 400);
    const QColor blue = middleOf(pictures[1].first);  // a JPEG, whose colours come near
    EXPECT_TRUE(blue.blue() > 200 && blue.red() < 60 && blue.green() < 60) << blue.name().toStdString();
    QBuffer smallFile(&pictures[1].first);
    EXPECT_EQ(QImageReader(&smallFile).format(), QByteArray("jpeg")) << "a JPEG stays one";
    EXPECT_NEAR(pictures[1].second.width(), 6350, 400);
    if (QLatin1String(c.device) == QLatin1String("HTMLFile")) {
        EXPECT_TRUE(text.contains(QStringLiteral("the words among pictures at 10pt"))) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, NotePictures, ::testing::ValuesIn(kNotePictureCases), omtest::RowName());

// ---- formats the engine does not write

TEST_F(FileDevices, FormatsThatAreNotWrittenSaySoAndNameTheNearest)
{
    struct Case {
        const char *device, *fileName, *says, *suggests;
    };
    const Case cases[] = {
        {"MetaFile", "list.wmf", "Windows metafiles (.wmf) cannot be written", "PDF"},
        {"ArchiveFile", "list.raf", "Report archives of the earlier report designer cannot be written", "PDF"},
        {"XLSReport", "list.xls", "older binary form (.xls) cannot be written", ".xlsx"},
        {"XlsxReport", "list.XLS", "older binary form (.xls) cannot be written", ".xlsx"},
        {"XlsxData", "data.xls", "older binary form (.xls) cannot be written", ".xlsx"},
        {"DOC", "list.docx", ".docx form cannot be written", "(.doc)"},
    };
    for (const Case &c : cases) {
        const QString target = file(QString::fromLatin1(c.fileName));
        const QString error = print(QString::fromLatin1(c.device), target);
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.device << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.suggests))) << c.device << ": " << error.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
    // The same device names write the forms that can be written.
    EXPECT_EQ(print(QStringLiteral("XLSReport"), file(QStringLiteral("list.xlsx"))), QString());
    EXPECT_TRUE(bytes(file(QStringLiteral("list.xlsx"))).startsWith("PK"));
}

// ---- failures keep what was there

TEST_F(FileDevices, AFailedWriteKeepsTheEarlierFilesAndNamesTheCause)
{
    const QString pages = file(QStringLiteral("out.bmp"));
    const QString text = file(QStringLiteral("out.txt"));
    const QString pdf = file(QStringLiteral("out.pdf"));
    for (const QString &old : {pageFileName(pages, 1), pageFileName(pages, 2), text, pdf}) {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        omtest::FileSizeLimit full(4096);  // a bitmap page is megabytes; the text fits
        const QString imageError = print(QStringLiteral("BMP"), pages);
        EXPECT_TRUE(imageError.contains(QStringLiteral("File too large"))) << imageError.toStdString();
        EXPECT_TRUE(imageError.contains(pageFileName(pages, 1))) << imageError.toStdString();
        const QString pdfError = print(QStringLiteral("PDF"), pdf);
        EXPECT_TRUE(pdfError.contains(QStringLiteral("File too large"))) << pdfError.toStdString();
    }
    EXPECT_EQ(bytes(pdf), QByteArray("old"));
    EXPECT_EQ(bytes(pageFileName(pages, 1)), QByteArray("old"));
    EXPECT_EQ(bytes(pageFileName(pages, 2)), QByteArray("old"));

    const QString missing = file(QStringLiteral("no-such-folder/out.txt"));
    EXPECT_TRUE(print(QStringLiteral("ReportTextFile"), missing).contains(QStringLiteral("No such file or directory")));
    EXPECT_TRUE(
        print(QStringLiteral("ReportTextFile"), QString()).startsWith(QStringLiteral("No file name was given")));
    EXPECT_EQ(bytes(text), QByteArray("old"));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.size(), 4) << left.join(' ').toStdString();
}

// ---- templates from elsewhere

// Font names that try to leave their CSS string (a quote, markup, a
// backslash, a line break) stay font names: each text's style declares its
// place, font and colour and nothing else.
TEST_F(FileDevices, HtmlKeepsHostileFontNamesInsideTheirStyle)
{
    const ReportTemplate hostile = dataTemplate("hostile-fonts.rtm");
    Report html;
    html.setDefinition(hostile);
    html.setDeviceType(QStringLiteral("HTMLFile"));
    html.setOutputFileName(file(QStringLiteral("fonts.html")));
    ASSERT_TRUE(html.print());

    const QStringList declared{"left", "top", "width", "height", "font-family", "font-size", "color"};
    const QJsonArray blocks = htmlTextStyles(html.outputFileName());
    ASSERT_EQ(blocks.size(), qsizetype(hostile.bands[0].objects.size()));
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QJsonArray block = blocks[i].toArray();
        const QString font = hostile.bands[0].objects[size_t(i)].font.name;
        EXPECT_EQ(block[0].toString(), QStringLiteral("Text %1").arg(i + 1));
        EXPECT_EQ(block[1].toVariant().toStringList().join(u' ').toStdString(), declared.join(u' ').toStdString())
            << font.toStdString();
        EXPECT_EQ(block[2].toString().toStdString(), font.toStdString());
    }
    EXPECT_FALSE(bytes(html.outputFileName()).contains("url(")) << "no address the page would load";
}

// Control characters in a caption or the report's name (which may come
// from anywhere) are left out of the page wherever HTML forbids them; tab,
// line breaks and the rest of the text stay.
TEST_F(FileDevices, HtmlLeavesOutTheControlCharactersHtmlForbids)
{
    const auto withControls = [](const char *word) {
        return QLatin1String(word) + QChar(0) + QStringLiteral("Esc") + QChar(0x1b) + QStringLiteral("Del") +
               QChar(0x7f) + QStringLiteral("Nel") + QChar(0x85) + QStringLiteral("Tab\tend");
    };
    ReportTemplate t;
    t.name = withControls("Name");
    Band title = Band::ofKind(BandKind::Title);
    title.height = 20000;
    ReportObject label = omtest::object(ObjectKind::Label, QStringLiteral("lblControls"), 0, 0, 180000, 6000);
    label.caption = withControls("Nul");
    title.objects.push_back(label);
    t.bands.push_back(title);
    const QString html = file(QStringLiteral("controls.html"));
    ASSERT_EQ(print(QStringLiteral("HTMLFile"), html, t), QString());

    const QString written = QString::fromUtf8(bytes(html));
    for (const QChar c : written) {
        const char16_t u = c.unicode();
        EXPECT_FALSE((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || (u >= 0x7f && u <= 0x9f))
            << "U+" << QString::number(u, 16).toStdString();
    }
    EXPECT_TRUE(written.contains(QStringLiteral("<title>NameEscDelNelTab\tend</title>")));
    EXPECT_EQ(htmlContent(html)[QStringLiteral("texts")].toArray().first().toString(),
              QStringLiteral("NulEscDelNelTab\tend"));
}

// Paper too large for a picture of each page is refused with a message
// before any picture is made (six metres square would take 5 GB), on every
// picture device; paper within the limits is taken.
TEST_F(FileDevices, PicturesRefusePaperTooLargeForThem)
{
    struct Case {
        const char *paper;
        int width, height;  // µm
    };
    const Case tooLarge[] = {
        {"2000 x 2000 mm", 2000000, 2000000},  // as the file has it: the largest paper a template holds
        {"100 x 6000 mm", 100000, 6000000},    // a side longer than a picture's
        {"1500 x 1500 mm", 1500000, 1500000},  // each side fits, the whole does not
    };
    ReportTemplate hostile = dataTemplate("huge-paper.rtm");
    for (const Case &c : tooLarge) {
        hostile.page.paperWidth = c.width;
        hostile.page.paperHeight = c.height;
        for (const char *device : {"JPEG", "BMP", "GIF"}) {
            Report pictures;
            pictures.setDefinition(hostile);
            pictures.setDeviceType(QLatin1String(device));
            pictures.setOutputFileName(file(QStringLiteral("huge.") + QString::fromLatin1(device).toLower()));
            try {
                pictures.print();
                ADD_FAILURE() << device << " wrote " << c.paper;
            } catch (const DeviceError &e) {
                EXPECT_TRUE(
                    e.message().contains(QLatin1String(c.paper) + QStringLiteral(") is too large for a picture")))
                    << e.what();
                EXPECT_TRUE(e.message().contains(QStringLiteral("Please choose PDF"))) << e.what();
            }
        }
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::Files | QDir::Hidden));

    hostile.page.paperWidth = 841000;  // A0
    hostile.page.paperHeight = 1189000;
    Report a0;
    a0.setDefinition(hostile);
    EXPECT_NO_THROW(requirePageImageSize(*a0.run()));
}

// ---- the pieces

TEST(PageFileName, NumbersTheFileNameOnlyBeforeItsFirstDot)
{
    struct Case {
        const char *file;
        int page;
        const char *expected;
    };
    const Case cases[] = {
        {"/home/ann/Sales.jpg", 1, "/home/ann/Sales_1.jpg"},
        {"/home/ann/my.reports/Sales.jpg", 2, "/home/ann/my.reports/Sales_2.jpg"},
        {"/home/ann/my.reports/Sales", 3, "/home/ann/my.reports/Sales_3"},
        {"/home/ann/Sales.2024.gif", 10, "/home/ann/Sales_10.2024.gif"},
        {"Sales.bmp", 1, "Sales_1.bmp"},
        {"/home/ann/.jpg", 1, "/home/ann/_1.jpg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageFileName(QString::fromUtf8(c.file), c.page), QString::fromUtf8(c.expected)) << c.file;
}

PageText at(int left, int top, const QString &text, int width = 20000)
{
    return PageText{QRect(left, top, width, 4000), QRect(left, top, width, 4000), text, 0, Qt::black, Alignment::Left};
}

TEST(TextGrid, SetsTextsInColumnsAndLinesWithoutLosingOrder)
{
    const std::vector<PageText> texts = {
        at(0, 0, QStringLiteral("Title")),
        at(25400, 600, QStringLiteral("same line")),  // within a millimetre: the same line
        at(0, 8467, QStringLiteral("A long text that runs into the next")),
        at(25400, 8467, QStringLiteral("Next")),
        at(0, 12700, QStringLiteral("line 1")),
        at(0, 16000, QStringLiteral("line 2")),  // rounds to line 4 too: moves down one
        at(2540, 20000, QStringLiteral("x")),
        at(2600, 20000, QStringLiteral("y")),  // the same column: one blank after x
        at(0, 24000, QStringLiteral("tab\there")),
    };
    EXPECT_EQ(textGridPage(texts), QStringLiteral("Title     same line\r\n"
                                                  "\r\n"
                                                  "A long text that runs into the next Next\r\n"
                                                  "line 1\r\n"
                                                  "line 2\r\n"
                                                  " x y\r\n"
                                                  "tab here\r\n"));
}

// Columns narrower than their texts: the dates, captions and the total
// are printed whole, each pushing the rest of its line right.
TEST(TextGrid, PrintsTextsWiderThanTheirColumnsWhole)
{
    const omtest::RowsPipeline rows(
        {QStringLiteral("Requested"), QStringLiteral("Priority"), QStringLiteral("Number"), QStringLiteral("Hours")},
        {{QDate(2024, 11, 17), QStringLiteral("Emergency"), 1234567, 12.5},
         {QDate(2025, 1, 2), QStringLiteral("Low"), 8, 1000000.25},
         {QDate(2025, 2, 3), QStringLiteral("Scheduled shutdown"), 45, 0}});
    Report report;
    report.setDefinition(dataTemplate("narrow-columns.rtm"));
    report.addPipeline(QStringLiteral("Rows"), &rows);
    EXPECT_EQ(reportText(*report.run()).toStdString(), dataText("narrow-columns.txt").toStdString());
}

// A title of a row of its own spans the report's width in the workbook,
// centred there as on the page, instead of being cut at the sheet's edge;
// the texts of a row of several keep a cell each.
TEST_F(FileDevices, ExcelReportTitlesSpanTheColumnsTheirBoxesCover)
{
    ReportTemplate t = omtest::requestsListTemplate();
    ReportObject &title = t.band(BandKind::Title)->objects[0];
    title.width = 200000;
    title.alignment = Alignment::Center;
    t.band(BandKind::Title)->objects.pop_back();  // the box beside it
    const QString target = file(QStringLiteral("titles.xlsx"));
    ASSERT_EQ(print(QStringLiteral("XlsxReport"), target, t), QString());
    const QJsonObject sheet = pythonJson("omXlsxMerged.py", target).object();
    int columns = 0;  // the columns that hold a value: the page's texts from the unit to the page number
    for (const QJsonValue &c : workbookCells(target))
        columns = qMax(columns, c.toArray().at(1).toInt());
    ASSERT_EQ(columns, 5);
    QStringList merged;
    for (const QJsonValue &m : sheet[QStringLiteral("merged")].toArray())
        merged << m.toArray()[0].toString() + u' ' + m.toArray()[1].toVariant().toString() + u' ' +
                      m.toArray()[2].toString();
    const QString lastColumn = QChar(u'A' + columns - 1);
    EXPECT_TRUE(merged.contains(QStringLiteral("A1:") + lastColumn + QStringLiteral("1 Requests List center")))
        << merged.join(u',').toStdString();
    EXPECT_EQ(merged.filter(QStringLiteral(" Requester ")).size(), 0) << "a heading among others keeps its cell";
}

// A date on a day whose midnight the clock skipped, and a printed time it
// skipped, are the workbook's dates and times as printed.
TEST_F(FileDevices, WorkbooksHoldTheDatesAndTimesTheClockSkipped)
{
    const omtest::LocalZone zone(omtest::kHavana);  // 2024-03-10 has no 00:00 to 01:00
    const omtest::RowsPipeline rows(
        {QStringLiteral("Requested"), QStringLiteral("Priority"), QStringLiteral("Number"), QStringLiteral("Hours")},
        {{QDate(2024, 3, 10), QStringLiteral("03/10/2024 12:30:00 AM"), 1, 2}});
    ReportTemplate t = dataTemplate("narrow-columns.rtm");
    t.band(BandKind::Detail)->objects[1].width = 60000;  // the date and time printed whole
    report.setDefinition(t);
    report.addPipeline(QStringLiteral("Rows"), &rows);
    report.setShowPrintDialog(false);
    report.setDeviceType(QStringLiteral("XlsxReport"));
    report.setOutputFileName(file(QStringLiteral("skipped.xlsx")));
    ASSERT_TRUE(report.print());
    QStringList values;
    for (const QJsonValue &c : workbookCells(file(QStringLiteral("skipped.xlsx"))))
        if (c.toArray().size() > 3)
            values << c.toArray()[2].toString() + u' ' + c.toArray()[3].toVariant().toString();
    EXPECT_TRUE(values.contains(QStringLiteral("datetime 2024-03-10T00:00:00"))) << values.join(u',').toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("datetime 2024-03-10T00:30:00"))) << values.join(u',').toStdString();
}

TEST(SheetCells, PrintedNumbersAndDatesBecomeTypedValues)
{
    struct Case {
        const char *text;
        QVariant expected;
    };
    const Case cases[] = {
        {"1234", 1234.0},
        {"-7", -7.0},
        {"1,234.50", 1234.5},
        {"0.25", 0.25},
        {"007", QStringLiteral("007")},
        {"1,23", QStringLiteral("1,23")},
        {"12 apples", QStringLiteral("12 apples")},
        {"03/14/2024", QDate(2024, 3, 14)},
        {"03/14/2024 2:05:00 PM", QDateTime(QDate(2024, 3, 14), QTime(14, 5))},
        {"13/14/2024", QStringLiteral("13/14/2024")},
        {"", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cellValue(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(RtfText, EscapesControlCharactersAndEverythingBeyondAscii)
{
    EXPECT_EQ(rtfText(QStringLiteral("a\\b{c}d")), QByteArray("a\\\\b\\{c\\}d"));
    EXPECT_EQ(rtfText(QStringLiteral("x\ty\r\nz")), QByteArray("x\\tab y\\line z"));
    EXPECT_EQ(rtfText(QStringLiteral("\u00e9t\u6771")), QByteArray("{\\u233?}t{\\u26481?}"));
    EXPECT_EQ(rtfText(QStringLiteral("\uffe5")), QByteArray("{\\u-27?}"));
    EXPECT_EQ(rtfText(QStringLiteral("\U0001F600")), QByteArray("{\\u-10179?}{\\u-8704?}"));
}

TEST(GifEncoder, KeepsAFewColoursExactlyAndReducesMany)
{
    QImage few(40, 20, QImage::Format_RGB32);
    few.fill(Qt::white);
    for (int x = 0; x < 20; ++x)
        few.setPixel(x, 5, qRgb(200, 10, 30));
    QImage many(256, 64, QImage::Format_RGB32);
    for (int y = 0; y < many.height(); ++y)
        for (int x = 0; x < many.width(); ++x)
            many.setPixel(x, y, qRgb(x, y * 4, 255 - x));
    for (const bool exact : {true, false}) {
        const QImage &image = exact ? few : many;
        QByteArray gif;
        QString error;
        ASSERT_TRUE(encodeGif(image, &gif, &error)) << error.toStdString();
        QBuffer buffer(&gif);
        QImageReader reader(&buffer, "gif");
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), image.size()) << reader.errorString().toStdString();
        if (exact) {
            EXPECT_EQ(back.pixel(3, 5), qRgb(200, 10, 30));
            EXPECT_EQ(back.pixel(30, 5), qRgb(255, 255, 255));
        } else {
            const QColor c = back.pixelColor(128, 32);
            EXPECT_NEAR(c.red(), 128, 40);
            EXPECT_NEAR(c.green(), 128, 40);
            EXPECT_NEAR(c.blue(), 127, 40);
        }
    }
}

}  // namespace
