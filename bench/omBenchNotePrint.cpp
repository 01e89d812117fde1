// Printing a request's notes that ask much of the layout, each against a
// note of plain paragraphs of as many characters, printed the same way in
// the same run: a numbered list of 5,000 items of 60 to 140 characters
// (within what a note may hold), 120 photos taller than a page each below
// its caption, and a paragraph of 1,100 lines 400 pixels high. Times the
// report until its first page is shown in the preview (laid out, the page
// painted), and until it is written whole to PDF; prints each note's times,
// pages and ratio to its baseline, and the slowest note.
//
//   om_bench_note_print [scale=1] [repeats=3]
//
// A scale below 1 makes every note that much smaller (the suite runs 0.1).
#include "bench/omBenchNotes.h"
#include "bench/omBenchSupport.h"

#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/layout/omPagePainter.h"
#include "platform/report/layout/omReportLayout.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using ombench::Clock;
using ombench::msSince;

// The one row of a request, of which only its notes are printed.
class NoteRow : public omreport::Pipeline {
public:
    explicit NoteRow(const QString &note) : m_note(note) {}
    int rowCount() const override { return 1; }
    int fieldIndex(const QString &name) const override
    {
        return name.compare(QLatin1String("ServiceNotes"), Qt::CaseInsensitive) == 0 ? 0 : -1;
    }
    QVariant value(int, int) const override { return m_note; }
    QString fieldName(int field) const override { return field == 0 ? QStringLiteral("ServiceNotes") : QString(); }

private:
    QString m_note;
};

// A page of notes as Print Request prints them: the notes across the
// page, as long as they are.
omreport::ReportTemplate notesPage()
{
    omreport::ReportTemplate t;
    t.name = QStringLiteral("Request notes");
    t.mainPipeline = QStringLiteral("Request");
    omreport::Band detail = omreport::Band::ofKind(omreport::BandKind::Detail);
    detail.height = 6000;
    omreport::ReportObject notes;
    notes.kind = omreport::ObjectKind::RichText;
    notes.name = QStringLiteral("rtNotes");
    notes.width = t.page.pageWidth() - t.page.marginLeft - t.page.marginRight;
    notes.height = detail.height;
    notes.dataField = QStringLiteral("ServiceNotes");
    notes.stretch = true;
    detail.objects.push_back(notes);
    t.bands = {detail};
    return t;
}

struct Printed {
    double shownMs = 0;  // laid out and its first page painted on the screen
    double ms = 0;       // until the PDF is written
    int pages = 0;
};

Printed print(const QString &note, const QString &pdf)
{
    const auto start = Clock::now();
    const NoteRow row(note);
    omreport::Pipelines pipelines;
    pipelines.add(QStringLiteral("Request"), &row);
    std::shared_ptr<const omreport::RenderedReport> report =
        omreport::layoutReport(notesPage(), pipelines, omreport::LayoutOptions{});
    QImage screen(850, 1100, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        omreport::useMicrometres(painter, 100);
        omreport::paintPage(painter, *report, 0);
    }
    const double shownMs = msSince(start);
    omreport::PrintJob job;
    job.fileName = pdf;
    if (!omreport::PdfDevice().print(report, job)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pdf));
        std::exit(1);
    }
    return {shownMs, msSince(start), report->pageCount()};
}

struct Note {
    const char *name;
    QString html;
    QString baseline;  // plain paragraphs of as many characters
};

QString paragraphs(qsizetype characters)
{
    const QString sentence = QStringLiteral("The unit was checked and the fault noted for the next visit. ");
    QString body;
    for (qsizetype done = 0; done < characters; done += sentence.size() * 2)
        body += QStringLiteral("<p>") + sentence + sentence + QStringLiteral("</p>");
    return ombench::noteHtml(body);
}

std::vector<Note> notes(double scale)
{
    const int items = std::max(10, int(5000 * scale));
    QString list;
    for (int i = 1; i <= items; ++i)
        list += QStringLiteral("<li>Step %1: ").arg(i) +
                QStringLiteral("check the valve, the gauge and the seal, ").repeated(1 + i % 3) +
                QStringLiteral("then go on.</li>");
    const int photos = std::max(2, int(120 * scale));
    const QString high = ombench::tallLines(std::max(10, int(1100 * scale)));
    return {{"a numbered list", ombench::noteHtml(QStringLiteral("<ol>") + list + QStringLiteral("</ol>")),
             paragraphs(list.size())},
            {"tall photos", ombench::photoAlbum(photos), paragraphs(photos * 40)},
            {"lines 400 px high", high, paragraphs(high.size())}};
}

}  // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double scale = argc > 1 ? std::clamp(atof(argv[1]), 0.001, 10.0) : 1;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("notes.pdf"));
    print(paragraphs(1000), pdf);  // fonts loaded once
    double slowest = 0;
    const char *slowestName = "";
    std::printf("%-20s %9s %9s %6s  %s\n", "note", "shown", "PDF", "pages", "PDF time / plain paragraphs'");
    for (const Note &note : notes(scale)) {
        ombench::PairedRuns runs;
        std::vector<double> shown;
        Printed printed;
        for (int i = 0; i < repeats; ++i) {
            const Printed baseline = print(note.baseline, pdf);
            printed = print(note.html, pdf);
            runs.add(baseline.ms, printed.ms);
            shown.push_back(printed.shownMs);
        }
        const double ms = runs.medianMeasured();
        std::printf("%-20s %6.0f ms %6.0f ms %6d  %.1fx\n", note.name, ombench::median(shown), ms, printed.pages,
                    runs.medianRatio());
        if (ms > slowest) {
            slowest = ms;
            slowestName = note.name;
        }
    }
    std::printf("slowest to PDF: %s, %.0f ms\n", slowestName, slowest);
    return 0;
}
