// The report engine against two baselines, from the same rows in the same
// run: the shipped "Requests List" over generated requests, laid out and
// written to PDF by the engine; the same rows painted by a small hand-written
// QPainter report (the practical floor); and the same rows as an HTML table
// printed through QTextDocument to a QPdfWriter (what a Qt developer would
// reach for first). The engine and the hand-written report run in pairs, the
// hand-written one first, and the median of the pairs' ratios is printed;
// QTextDocument, far slower, runs once. Also times the engine on a tenth of
// the rows, the first preview page after the rows were read, and the file
// devices on the same laid-out report: the workbook laid out like the report
// against a minimal libxlsxwriter writer that starts from the same laid-out
// report (in pairs as well), and the pictures a page.
//
//   om_bench_report [rows=10000] [pdf-file] [repeats=5]
//   om_bench_report print [rows=200000] [pdf-file]
//
// The second form prints the list to PDF as a program does, with no run kept
// for a preview, and says its time and the process's peak memory (the rows
// read included): what a large print costs in memory.
#include "bench/omBenchPaintedReport.h"
#include "bench/omBenchSupport.h"

#include "db/omDatabaseFiles.h"

#include "platform/data/omConnection.h"
#include "platform/report/data/omDataViewQuery.h"
#include "platform/report/devices/omFileDevices.h"
#include "platform/report/devices/omJpegDevice.h"
#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/devices/omReport.h"
#include "platform/report/devices/omSheetLayout.h"
#include "platform/report/devices/omXlsxReportDevice.h"
#include "platform/report/layout/omPagePainter.h"
#include "platform/report/layout/omReportLayout.h"
#include "platform/report/model/omTemplateFormat.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

using ombench::check;
using ombench::Clock;
using ombench::msSince;

// generate stores this name in Defaults and the engine reads it back through the CompanyInfo view,
// while the hand-written report gets it directly, so both titles carry the same text. It is put
// into an SQL literal as it stands, so it must not contain a single quote. runTextDocument spells
// the name out again in its HTML.
const QString kCompanyName = QStringLiteral("Orvane Bench Manufacturing");

// Requests of one requester in six statuses; every seventh has a long note.
void generate(const QString &path, int rows)
{
    static const char *const statuses[] = {"Submitted", "Assigned", "Reviewed", "Completed", "Rejected", "Drafts"};
    static const char *const priorities[] = {"Low", "Normal", "High", "Emergency"};
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    // The transaction opened here stays open until the commit after the loop. Without it SQLite
    // would commit each insert on its own, which makes generating many rows very slow. The company
    // row goes in under the same transaction.
    const QByteArray begin = "begin; insert into Defaults (CompanyName) values ('" + kCompanyName.toUtf8() + "');";
    check(sqlite3_exec(db, begin.constData(), nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt *ins = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "insert into Requests (Requester, DateRequested, UnitName, Priority, Service, Status,"
              " ReviewerChanged, NotesText) values ('Bench Requester', ?, ?, ?, 'Mechanical Repair', ?, ?, ?)",
              -1, &ins, nullptr),
          db, "prepare insert");
    for (int i = 0; i < rows; ++i) {
        // Requests lie one minute apart from 08:00 on 1 January 2024, so row 90 is dated 09:30
        // that day. The 60LL keeps the product in 64 bits for large row counts.
        const QByteArray when = QDateTime(QDate(2024, 1, 1), QTime(8, 0))
                                    .addSecs(i * 60LL)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                    .toUtf8();
        const QByteArray unit = "Unit " + QByteArray::number(i % 500);
        QByteArray notes = "Request " + QByteArray::number(i) + ": the unit makes a noise when it starts.";
        // The longer text wraps over more lines than the short one, so row heights differ and page
        // breaks do not fall at a fixed number of rows.
        if (i % 7 == 0)
            notes += " It got worse over the week; the bearing on the drive side runs hot, the belt squeals under load"
                     " and the guard rattles. Please check the alignment of the pulleys as well.";
        // SQLITE_TRANSIENT makes SQLite take its own copy, because these byte arrays die at the
        // end of each pass. The priority and status strings are literals that outlive the
        // statement, so they are bound as static.
        sqlite3_bind_text(ins, 1, when.constData(), int(when.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, unit.constData(), int(unit.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, priorities[i % 4], -1, SQLITE_STATIC);
        // The status changes every third row and starts again after 18: rows 0 to 2 are Submitted,
        // rows 3 to 5 Assigned, and row 20 gives 20 / 3 = 6, 6 % 6 = 0, Submitted again. Rows are
        // therefore not stored grouped by status.
        sqlite3_bind_text(ins, 4, statuses[(i / 3) % 6], -1, SQLITE_STATIC);
        sqlite3_bind_int(ins, 5, i % 2);
        sqlite3_bind_text(ins, 6, notes.constData(), int(notes.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(ins), db, "insert");
        // The statement must be reset before it can be bound and stepped again. Old bindings
        // survive a reset, but each pass sets all six parameters anew.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

// Loads the shipped template from the path built in as OM_REPORT_TEMPLATE and narrows it to the
// requester that generate writes into every row, so the criterion keeps all of them. An unreadable
// file ends the process, so callers need not test the result.
omreport::ReportTemplate requestsList()
{
    QFile f(QStringLiteral(OM_REPORT_TEMPLATE));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", OM_REPORT_TEMPLATE);
        std::exit(1);
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // Lines beginning with "Report" are removed before parsing. The match is on the prefix alone,
    // so any line starting with those six letters goes, whatever follows them.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &l) { return l.startsWith(QLatin1String("Report")); }),
                lines.end());
    omreport::ReportTemplate t = omreport::readReportTemplate(lines.join(u'\n'));
    omreport::Criterion mine;
    mine.field = QStringLiteral("Requester");
    mine.value = QStringLiteral("Bench Requester");
    mine.autoSearch = true;
    // The criterion is added to the first data view, the same one that runEngine and
    // runTextDocument query. The template must have at least one, since front() on an empty list
    // is undefined.
    t.dataViews.front().criteria.push_back(mine);
    return t;
}

// The company name the list prints in its title, as the program's pipeline
// "CompanyInfo" gives it.
omreport::DataView companyView()
{
    omreport::DataView company;
    company.name = QStringLiteral("CompanyInfo");
    company.sql = QStringLiteral("select CompanyName from dbo.Defaults");
    return company;
}

// The times do not simply add up: firstPageMs runs from the same start as layoutMs and so contains
// it, while readMs and pdfMs are measured apart. The report is shared so that runDevices can print
// it after runEngine has returned.
struct EngineRun {
    QDateTime printedAt;
    double readMs = 0;
    double layoutMs = 0;
    double firstPageMs = 0;  // after the rows were read
    double pdfMs = 0;
    int pages = 0;
    int rows = 0;
    std::shared_ptr<const omreport::RenderedReport> report;
};

// Reads the rows, lays out the whole report, paints its first page to an image and prints the PDF,
// in that order. The clock restarts after the reading and again before the PDF, so neither the
// reading nor the preview counts towards the layout plus PDF time that main compares.
EngineRun runEngine(const omreport::ReportTemplate &t, omdata::Connection &conn, const QString &pdf)
{
    EngineRun r;
    auto start = Clock::now();
    omreport::DataViewQuery rows(t.dataViews.front(), &conn);
    const omreport::DataView company = companyView();
    omreport::DataViewQuery companyRows(company, &conn);
    r.readMs = msSince(start);
    r.rows = rows.rowCount();

    start = Clock::now();
    omreport::Pipelines pipelines;
    // The pipelines are given the addresses of the two local queries, so both must stay alive
    // while layoutReport runs.
    pipelines.add(t.mainPipeline, &rows);
    pipelines.add(company.name, &companyRows);
    omreport::LayoutOptions options;
    options.printedAt = r.printedAt = QDateTime::currentDateTime();
    std::shared_ptr<const omreport::RenderedReport> report = omreport::layoutReport(t, pipelines, options);
    r.layoutMs = msSince(start);
    QImage screen(850, 1100, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        // The inner block ends the painter before the time is taken, so all painting on the image
        // is finished by then.
        QPainter p(&screen);
        omreport::useMicrometres(p, 100);
        omreport::paintPage(p, *report, 0);
    }
    // The clock still runs from before the layout, so this is the wait for a first page including
    // the layout of all pages: 300 ms of layout and 5 ms of painting would give 305.
    r.firstPageMs = msSince(start);
    r.pages = report->pageCount();

    start = Clock::now();
    omreport::PrintJob job;
    job.fileName = pdf;
    omreport::PdfDevice().print(report, job);
    r.pdfMs = msSince(start);
    r.report = report;
    return r;
}

struct DeviceRun {
    ombench::PairedRuns xlsx;  // the same cells through libxlsxwriter alone, then the device
    int cells = 0;
    double jpegMs = 0;
};

// The baseline of the workbook: from the same laid-out report, the cells the
// device writes, each as a number, a date or a text, streamed row by row as
// the device streams them, without fonts, widths or the safe replacement.
double writeCellsWithLibrary(const omreport::RenderedReport &report, const QString &file, int &cells)
{
    // The clock starts before sheetLayout, so working out the cells counts as part of the baseline
    // and not only the writing.
    const auto start = Clock::now();
    const omreport::SheetLayout sheet = omreport::sheetLayout(report);
    lxw_workbook_options options{};
    // In this mode libxlsxwriter writes out each row once a later one begins and cannot go back to
    // it, so the cells must come in ascending row order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(file.toUtf8().constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
    lxw_format *date = workbook_add_format(book);
    // A workbook stores a date as a plain number, so without this format the cell would show a day
    // count.
    format_set_num_format(date, "mm/dd/yyyy");
    for (const omreport::SheetCell &c : sheet.cells) {
        const QVariant &v = c.value;
        // Only a double is written as a number. A value of any other type that is not a date, an
        // integer included, falls to the last branch and is written as its text.
        if (v.typeId() == QMetaType::Double) {
            worksheet_write_number(ws, lxw_row_t(c.row), lxw_col_t(c.column), v.toDouble(), nullptr);
        } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            const QDateTime at = v.toDateTime();
            // A plain date becomes midnight of that day through toDateTime. 1 January 2024 08:05
            // gives {2024, 1, 1, 8, 5, 0}; milliseconds are dropped.
            lxw_datetime d{at.date().year(), at.date().month(),  at.date().day(),
                           at.time().hour(), at.time().minute(), double(at.time().second())};
            worksheet_write_datetime(ws, lxw_row_t(c.row), lxw_col_t(c.column), &d, date);
        } else {
            worksheet_write_string(ws, lxw_row_t(c.row), lxw_col_t(c.column), v.toString().toUtf8().constData(),
                                   nullptr);
        }
    }
    // Closing finishes the file and frees the workbook with its sheet and format, so it has to
    // come before the time is taken, and none of those pointers may be used afterwards.
    workbook_close(book);
    cells = int(sheet.cells.size());
    return msSince(start);
}

DeviceRun runDevices(const std::shared_ptr<const omreport::RenderedReport> &report, const QTemporaryDir &dir,
                     int repeats)
{
    DeviceRun r;
    omreport::PrintJob job;
    job.fileName = dir.filePath(QStringLiteral("report.xlsx"));
    for (int i = 0; i < repeats; ++i) {
        // The baseline and the device run back to back within each repeat, so a slow spell of the
        // machine tends to touch both halves of a pair. Each repeat writes over the files of the
        // one before.
        const double baselineMs = writeCellsWithLibrary(*report, dir.filePath(QStringLiteral("cells.xlsx")), r.cells);
        const auto start = Clock::now();
        omreport::XlsxReportDevice().print(report, job);
        r.xlsx.add(baselineMs, msSince(start));
    }

    job.fileName = dir.filePath(QStringLiteral("report.jpg"));
    const auto start = Clock::now();
    omreport::JpegDevice().print(report, job);
    r.jpegMs = msSince(start);
    return r;
}

QString escaped(const QString &s)
{
    return s.toHtmlEscaped();
}

// The baseline: the same rows as one HTML table, printed by QTextDocument.
double runTextDocument(const omreport::ReportTemplate &t, omdata::Connection &conn, const QString &pdf)
{
    // The query is built before the clock starts, so reading is left out here as it is for the
    // engine. Building the HTML string is counted.
    omreport::DataViewQuery rows(t.dataViews.front(), &conn);
    const auto start = Clock::now();
    QString html = QStringLiteral("<html><body><h2 align=\"center\">Orvane Bench Manufacturing</h2>"
                                  "<h3 align=\"center\">Requests List</h3><table width=\"100%\" cellspacing=\"0\">"
                                  "<thead><tr><th>Number</th><th>Requested</th><th>Requester</th><th>Unit</th>"
                                  "<th>Priority</th><th>Service</th><th>Status</th></tr></thead>");
    // The seven columns are also written into the header cells, the size of the index array, both
    // loops and the colspan of 6 below. A change to this list must be carried through to all of
    // them.
    const char *fields[] = {"RecordNumber", "DateRequested", "Requester", "UnitName", "Priority", "Service", "Status"};
    int columns[7];
    for (int c = 0; c < 7; ++c)
        columns[c] = rows.fieldIndex(QLatin1String(fields[c]));
    const int notes = rows.fieldIndex(QStringLiteral("NotesText"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < 7; ++c)
            html += QStringLiteral("<td>") + escaped(rows.value(r, columns[c]).toString()) + QStringLiteral("</td>");
        // Each request takes two table rows: seven cells, then one empty cell and a notes cell
        // spanning six, which again makes seven. Escaping keeps a "<" or "&" in the data from
        // being read as markup.
        html += QStringLiteral("</tr><tr><td></td><td colspan=\"6\"><i>") + escaped(rows.value(r, notes).toString()) +
                QStringLiteral("</i></td></tr>");
    }
    html += QStringLiteral("</table></body></html>");
    QTextDocument document;
    document.setHtml(html);
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setResolution(1200);
    document.print(&writer);
    return msSince(start);
}

}  // namespace

// Prints through the Report class, as a program would, instead of calling layout and device
// directly. The connection and the company query are declared before the report, which holds
// pointers to them, so they are destroyed after it. main registers the file devices before calling
// this.
int printOnly(const QString &path, const QString &pdf)
{
    omdata::Connection conn;
    conn.setConnectionString(omdb::sqliteConnectionString(path));
    conn.open();
    const omreport::DataView company = companyView();
    const omreport::DataViewQuery companyRows(company, &conn);
    omreport::Report report;
    report.setDefinition(requestsList());
    report.setConnection(&conn);
    report.addPipeline(company.name, &companyRows);
    report.setDeviceType(omreport::kPdfDevice);
    // A dialog would wait for an answer that nobody can give on the offscreen platform.
    report.setShowPrintDialog(false);
    report.setOutputFileName(pdf);
    const auto start = Clock::now();
    report.print();
    std::printf("print to PDF: %.0f ms, peak memory %.0f MB\n", msSince(start), ombench::peakMemoryMB());
    return 0;
}

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    // Qt picks its platform when the QApplication is built, so the variable must be set before
    // that. A value already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "print") == 0) {
        // atoi gives 0 for text that is not a number, so such an argument, like any below 100,
        // ends up as 100 rows.
        const int printRows = argc > 2 ? std::max(100, atoi(argv[2])) : 200000;
        QTemporaryDir printDir;
        const QString printDb = printDir.filePath(QStringLiteral("bench.db"));
        omdb::createDatabase(printDb, false);
        generate(printDb, printRows);
        omreport::registerFileDevices();
        // Without a file name the PDF goes into the temporary folder, which is deleted with
        // everything in it when main returns.
        return printOnly(printDb,
                         argc > 3 ? QString::fromLocal8Bit(argv[3]) : printDir.filePath(QStringLiteral("print.pdf")));
    }
    const int rows = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int repeats = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    omdb::createDatabase(path, false);
    generate(path, rows);
    omdata::Connection conn;
    conn.setConnectionString(omdb::sqliteConnectionString(path));
    conn.open();

    omreport::ReportTemplate list = requestsList();
    const QString enginePdf = keep.isEmpty() ? dir.filePath(QStringLiteral("engine.pdf")) : keep;
    // The second PDF is put beside the kept one: out/list.pdf gives out/list-painted.pdf. Only the
    // last suffix is cut, so a.b.pdf becomes a.b-painted.pdf.
    const QString paintedPdf = keep.isEmpty() ? dir.filePath(QStringLiteral("painted.pdf"))
                                              : QFileInfo(keep).path() + QLatin1Char('/') +
                                                    QFileInfo(keep).completeBaseName() + QStringLiteral("-painted.pdf");
    runEngine(list, conn, dir.filePath(QStringLiteral("warm-up.pdf")));  // fonts and caches loaded once
    // These rows are read once and serve every hand-written run, while runEngine queries again
    // each time. The comparison stays even because its reading time is not added to the pair.
    const omreport::DataViewQuery listRows(list.dataViews.front(), &conn);
    ombench::PairedRuns runs;
    std::vector<double> layoutMs, pdfMs, firstPageMs;
    EngineRun engine;
    ombench::PaintedReport painted;
    for (int i = 0; i < repeats; ++i) {
        painted = ombench::paintRequestsList(listRows, kCompanyName, QDateTime::currentDateTime(), paintedPdf);
        engine = runEngine(list, conn, enginePdf);
        runs.add(painted.ms, engine.layoutMs + engine.pdfMs);
        layoutMs.push_back(engine.layoutMs);
        pdfMs.push_back(engine.pdfMs);
        firstPageMs.push_back(engine.firstPageMs);
    }
    // Both variables hold the last repeat here. A difference ends the run with an error before any
    // ratio is printed.
    if (painted.pages != engine.pages) {  // then the two no longer print the same report
        std::fprintf(stderr, "page counts differ: engine %d, hand-written %d\n", engine.pages, painted.pages);
        return 1;
    }
    const double engineMs = runs.medianMeasured();

    // The criterion goes into a copy, because the full list is still needed for the QTextDocument
    // run below.
    omreport::ReportTemplate tenth = list;
    omreport::Criterion firstRows;
    firstRows.field = QStringLiteral("RecordNumber");
    firstRows.op = omreport::CriteriaOperator::LessThanOrEqualTo;
    // With 10000 rows the limit is RecordNumber <= 1000, in addition to the requester criterion.
    // The division drops the remainder, so 105 rows give a limit of 10.
    firstRows.value = QString::number(rows / 10);
    tenth.dataViews.front().criteria.push_back(firstRows);
    const EngineRun small = runEngine(tenth, conn, dir.filePath(QStringLiteral("tenth.pdf")));
    const double smallMs = small.layoutMs + small.pdfMs;

    const double textDocumentMs = runTextDocument(list, conn, dir.filePath(QStringLiteral("textdocument.pdf")));
    const DeviceRun devices = runDevices(engine.report, dir, repeats);

    std::printf("rows read:              %d in %.0f ms\n", engine.rows, engine.readMs);
    std::printf("engine: %.0f ms (best %.0f ms), %d pages\n", engineMs, runs.bestMeasured(), engine.pages);
    std::printf("  layout %.0f ms, PDF %.0f ms (medians)\n", ombench::median(layoutMs), ombench::median(pdfMs));
    std::printf("hand-written QPainter report: %.0f ms (best %.0f ms), %d pages\n", runs.medianBaseline(),
                runs.bestBaseline(), painted.pages);
    // The median ratio compares times from the same pair, whereas the two best times may come from
    // different repeats. A value above 1 means the engine was slower: 110 ms against 100 ms gives
    // 1.10.
    std::printf("ratio engine / hand-written: %.2f (median of %d paired runs; of the best times %.2f; goal 1.1)\n",
                runs.medianRatio(), runs.count(), runs.bestMeasured() / runs.bestBaseline());
    std::printf("QTextDocument: %.0f ms\n", textDocumentMs);
    std::printf("ratio engine / QTextDocument: %.3f\n", engineMs / textDocumentMs);
    // This shows how the cost grows with the rows: a cost in proportion to them would print about
    // 10x, and a fixed cost for each report pulls the figure lower. The small run is timed once,
    // while the full one is a median.
    std::printf("engine at %d rows: %.0f ms; %d rows cost %.1fx that\n", small.rows, smallMs, engine.rows,
                engineMs / smallMs);
    std::printf("first preview page: %.0f ms after the rows were read (median)\n", ombench::median(firstPageMs));
    std::printf("devices on the %d pages:\n", engine.pages);
    std::printf("  PDF: %.0f ms (median)\n", ombench::median(pdfMs));
    std::printf("  xlsx as report: %.0f ms; libxlsxwriter alone, same report, %d cells: %.0f ms (medians)\n",
                devices.xlsx.medianMeasured(), devices.cells, devices.xlsx.medianBaseline());
    std::printf("  ratio xlsx / libxlsxwriter: %.2f (median of %d paired runs; goal 1.1)\n", devices.xlsx.medianRatio(),
                devices.xlsx.count());
    std::printf("  JPEG: %.0f ms, %.1f ms a page (goal 150)\n", devices.jpegMs, devices.jpegMs / engine.pages);
    if (!keep.isEmpty())
        std::printf("engine PDF kept at %s, the hand-written one at %s\n", qPrintable(keep), qPrintable(paintedPdf));
    return 0;
}
