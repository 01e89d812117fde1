// Hostile notes on every path that reads a note: generated notes of the
// kinds that froze the programs (numbers that are not numbers, sizes far
// beyond a page, spans, floods of tags the parser closes, unbroken runs,
// deep nesting, long lists, pictures from files), each shown in the notes
// editor and laid out, read for the text a save stores, laid out for print
// (a note refused there wrapped as the text it prints as), and pasted into a
// note in the notes editor (from the clipboard, as HTML). Prints the slowest
// note of each path, its time against the goal (1 s on screen, at save and
// pasted, 5 s in print) as a ratio, and the peak memory.
//
//   om_bench_hostile_notes [scale=1.0] [paths=screen,save,print,paste] [leave-out]
//
// A scale below 1 makes every note smaller (the suite runs it at 0.05);
// paths names the paths timed; notes whose name holds leave-out are not run.
#include "bench/omBenchNotes.h"
#include "bench/omBenchSupport.h"
#include "request/data/RequestRecordRoutines.h"

#include "platform/htmledit/omHtmlEditor.h"
#include "platform/report/layout/omFontTable.h"
#include "platform/report/layout/omRichText.h"
#include "platform/report/layout/omRichTextBounds.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using ombench::Clock;
using ombench::msSince;

namespace {

// The name is what the output prints and what leave-out is matched against; the HTML goes to each
// path unchanged.
struct Note {
    QString name;
    QString html;
};

// The cellpadding, cellspacing and picture height notes skip this wrapper and go in as bare
// fragments.
QString body(const QString &content)
{
    return ombench::noteHtml(content);
}

// Opening and closing tags are repeated equally often, so the inner content ends up in the
// innermost cell and every table is closed.
QString nestedTables(int depth, const QString &inner)
{
    return body(QStringLiteral("<table border=1><tr><td>").repeated(depth) + inner +
                QStringLiteral("</td></tr></table>").repeated(depth));
}

// Counts pass through n, and the names show the scaled count. Nesting depths, colspans and
// declared sizes stay the same at any scale.
std::vector<Note> hostileNotes(double scale)
{
    // At 0.05, 120 photos become 6; at 0.001 the product 0.12 would cut to 0, so the floor of 1
    // keeps the note from losing its content.
    const auto n = [scale](int count) { return std::max(1, int(count * scale)); };
    std::vector<Note> notes;
    const auto add = [&notes](const QString &name, const QString &html) { notes.push_back({name, html}); };
    // 1e308 still fits a double, while 1e999 overflows it, and the run of twenty nines is too
    // large for a 64-bit integer.
    for (const char *number : {"NaN", "nan", "Infinity", "-inf", "1e308", "1e999", "99999999999999999999"}) {
        add(QStringLiteral("cellpadding=%1").arg(QLatin1String(number)),
            QStringLiteral("<table cellpadding=\"%1\"><tr><td>a</td></tr></table>").arg(QLatin1String(number)));
        add(QStringLiteral("cellspacing=%1").arg(QLatin1String(number)),
            QStringLiteral("<table cellspacing=\"%1\" border=\"%1\"><tr><td>a</td></tr></table>")
                .arg(QLatin1String(number)));
        // One arg call fills all three places; the percent sign left after the second is the CSS
        // unit of the line height.
        add(QStringLiteral("margin-top:%1px").arg(QLatin1String(number)),
            body(QStringLiteral("<p style=\"margin-top:%1px; line-height:%1%; font-size:%1pt\">a</p>")
                     .arg(QLatin1String(number))));
    }
    // The picture itself is 8 x 8 pixels, so the load comes from the declared size and not from
    // decoding.
    for (const char *size : {"5000000", "10000000", "NaN"})
        add(QStringLiteral("picture height %1").arg(QLatin1String(size)),
            QStringLiteral("<p>a <img src=\"%1\" height=\"%2\" width=\"%2\"></p>")
                .arg(ombench::pngAddress(8, 8), QLatin1String(size)));
    add(QStringLiteral("%1 photos of 800 x 3000").arg(n(120)), ombench::photoAlbum(n(120)));
    add(QStringLiteral("line-height 400px and %1 line breaks").arg(n(1100)), ombench::tallLines(n(1100)));
    // At full scale, 400 rows of a million columns would be 400 million grid places if each were
    // stored.
    for (int rows : {200, 400})
        add(QStringLiteral("%1 rows of colspan 1000000").arg(n(rows)),
            body(QStringLiteral("<table border=1>") +
                 QStringLiteral("<tr><td colspan=\"1000000\">a</td></tr>").repeated(n(rows)) +
                 QStringLiteral("</table>")));
    add(QStringLiteral("colspan 100000 and %1 rows").arg(n(100)),
        body(QStringLiteral("<table><tr><td colspan=100000>a</td></tr>") +
             QStringLiteral("<tr><td>b</td></tr>").repeated(n(100)) + QStringLiteral("</table>")));
    // The tags are repeated without balancing, so closing or ignoring them is left to the parser.
    // The tab is printed as \t in the name to keep the output readable.
    for (const char *tag : {"<div></b>", "<\tdiv>", "< div>", "<div><p>", "<b><i><u><font>", "<div>", "<span>"})
        add(QStringLiteral("%1 x %2").arg(QString::fromLatin1(tag).replace(u'\t', QLatin1String("\\t"))).arg(n(20000)),
            body(QString::fromLatin1(tag).repeated(n(20000)) + QStringLiteral("Pump")));
    // Without a space to wrap at, a line can break only inside the run.
    for (int run : {400000, 1000000}) {
        add(QStringLiteral("paragraph of %1 x").arg(n(run)), body(QStringLiteral("<p>") + QString(n(run), u'x')));
        add(QStringLiteral("list item of %1 x").arg(n(run)),
            body(QStringLiteral("<ul><li>") + QString(n(run), u'x') + QStringLiteral("</li></ul>")));
    }
    add(QStringLiteral("%1 &amp;").arg(n(200000)),
        body(QStringLiteral("<p>") + QStringLiteral("&amp;").repeated(n(200000))));
    // "word " has 5 characters, so 100000 repeats make the 500 KB in the name.
    add(QStringLiteral("nowrap span of %1 KB").arg(n(500)),
        body(QStringLiteral("<p><span style=\"white-space:nowrap\">") + QStringLiteral("word ").repeated(n(100000)) +
             QStringLiteral("</span></p>")));
    add(QStringLiteral("pre of %1 KB").arg(n(500)),
        body(QStringLiteral("<pre>") + QStringLiteral("word ").repeated(n(100000)) + QStringLiteral("</pre>")));
    add(QStringLiteral("margin-top out of bounds in %1 KB").arg(n(245)),
        body(QStringLiteral("<p style=\"margin-top:100000px\">a</p>") +
             QStringLiteral("<p>Paragraph of the note with some words.</p>").repeated(n(6000))));
    // Each depth holds the same 18000 x 5 = 90000 characters, so times that differ between depths
    // come from the nesting.
    for (int depth = 2; depth <= 8; depth += 2)
        add(QStringLiteral("tables nested %1 deep holding %2 characters").arg(depth).arg(n(90000)),
            nestedTables(depth, QStringLiteral("word ").repeated(n(18000))));
    // Each level has a small cell "a" beside the one that holds the next table; the text sits in
    // the innermost second cell.
    add(QStringLiteral("tables nested 8 deep, 2 cells each"),
        body(QStringLiteral("<table border=1><tr><td>a</td><td>").repeated(8) +
             QStringLiteral("word ").repeated(n(18000)) + QStringLiteral("</td></tr></table>").repeated(8)));
    add(QStringLiteral("numbered list of %1 items").arg(n(5000)),
        body(QStringLiteral("<ol>") +
             QStringLiteral("<li>%1</li>").arg(QStringLiteral("step of the procedure ").repeated(7)).repeated(n(5000)) +
             QStringLiteral("</ol>")));
    for (int items : {20000, 80000})
        add(QStringLiteral("bullet list of %1 items").arg(n(items)),
            body(QStringLiteral("<ul>") + QStringLiteral("<li>Check the belt</li>").repeated(n(items)) +
                 QStringLiteral("</ul>")));
    // On Linux this path is the running program itself: a file that exists and can be read but is
    // no picture.
    add(QStringLiteral("picture from a local file"), body(QStringLiteral("<p><img src=\"/proc/self/exe\"></p>")));
    add(QStringLiteral("%1 paragraphs").arg(n(25000)),
        body(QStringLiteral("<p>Line %1 of the note</p>").repeated(n(25000))));
    return notes;
}

// Only a strictly longer time replaces the name, so the first of equal notes stays, and times of 0
// leave the name empty.
struct Slowest {
    double ms = 0;
    QString name;
    void add(double time, const QString &note)
    {
        if (time > ms) {
            ms = time;
            name = note;
        }
    }
};

// A ratio below 1 is within the goal: 250 ms against 1000 ms prints 0.250.
void report(const char *path, const Slowest &slowest, double goalMs)
{
    std::printf("%-6s slowest %8.1f ms  goal %6.0f ms  ratio %.3f  (%s)\n", path, slowest.ms, goalMs,
                slowest.ms / goalMs, qPrintable(slowest.name));
}

}  // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    QApplication app(argc, argv);
    // Text that is no number reads as 0 and is raised to 0.001; anything above 1 runs at full
    // size.
    const double scale = argc > 1 ? std::clamp(std::atof(argv[1]), 0.001, 1.0) : 1.0;
    // Names are compared whole and with their case, so a blank after a comma makes that path not
    // match.
    const QStringList paths =
        QString::fromLocal8Bit(argc > 2 ? argv[2] : "screen,save,print,paste").split(u',', Qt::SkipEmptyParts);
    std::vector<Note> notes = hostileNotes(scale);
    // Matches any part of the name, which holds the scaled count: at 0.05 the album is "6 photos",
    // not "120 photos".
    if (argc > 3)
        std::erase_if(notes, [leaveOut = QString::fromLocal8Bit(argv[3])](const Note &note) {
            return note.name.contains(leaveOut);
        });
    Slowest screen, save, print, paste;
    for (const Note &note : notes) {
        Clock::time_point start = Clock::now();
        if (paths.contains(QStringLiteral("screen"))) {
            // A new editor for each note keeps one note's document from affecting the next. It is
            // destroyed before the time is read, so tearing down a heavy document counts too.
            omhtml::HtmlEditor box;
            box.resize(600, 400);
            box.show();
            omhtml::setNotesHtml(&box, note.html);
            QApplication::processEvents();
            // Asking for the size makes Qt's layout finish the whole document; showing the editor
            // may lay out only part of it.
            box.document()->documentLayout()->documentSize();
        }
        const double screenMs = msSince(start);
        start = Clock::now();
        // Runs whatever paths names, since the row printed for each note gives the length of this
        // text.
        const QString text = HtmlInnerText(note.html);
        const double saveMs = msSince(start);
        start = Clock::now();
        double printMs = 0;
        if (paths.contains(QStringLiteral("print")))
            try {
                omreport::RichTextSource source;
                source.html = note.html;
                source.font.name = QStringLiteral("Arial");
                source.font.size = 10;
                source.width = 180000;
                const omreport::RichTextLayout layout(source);
                // Called for the work it does; the result is dropped.
                layout.breaks();
                // A refused note still has to be printed as text, so wrapping it, in the same font
                // and width, counts towards its print time.
                if (const std::optional<QString> &refused = layout.refusedText()) {
                    omreport::FontTable fonts;
                    fonts.wrap(fonts.add(source.font), *refused, source.width);
                }
                printMs = msSince(start);
            } catch (const omreport::RichTextError &e) {
                // An exception is an accepted outcome here: the time up to it is kept, and the run
                // goes on with the next note.
                printMs = msSince(start);
                std::printf("  (refused in print: %s)\n", qPrintable(e.message()));
            }
        double pasteMs = 0;
        if (paths.contains(QStringLiteral("paste"))) {
            omhtml::HtmlEditor box;
            box.resize(600, 400);
            box.show();
            // The editor is shown with a short note before the clock restarts, so only the paste
            // is timed.
            omhtml::setNotesHtml(&box, body(QStringLiteral("<p>Fan is noisy</p>")));
            QApplication::processEvents();
            auto *data = new QMimeData;
            data->setHtml(note.html);
            // The clipboard takes ownership of the data, so it is not deleted here.
            QApplication::clipboard()->setMimeData(data);
            start = Clock::now();
            // The key press goes through the editor's own handling of Ctrl+V. The calls after it
            // process the events it posted and finish the layout, all within the time.
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            QApplication::processEvents();
            box.document()->documentLayout()->documentSize();
            pasteMs = msSince(start);
        }
        std::printf("%9.1f %9.1f %9.1f %9.1f ms  %s (%lld characters of text)\n", screenMs, saveMs, printMs, pasteMs,
                    qPrintable(note.name), static_cast<long long>(text.size()));
        // Output to a pipe or file is buffered; flushing keeps the finished rows visible if a
        // later note hangs or crashes.
        std::fflush(stdout);
        screen.add(screenMs, note.name);
        save.add(saveMs, note.name);
        print.add(printMs, note.name);
        paste.add(pasteMs, note.name);
    }
    std::printf("%zu notes, screen / save / print / paste:\n", notes.size());
    report("screen", screen, 1000);
    report("save", save, 1000);
    report("print", print, 5000);
    report("paste", paste, 1000);
    std::printf("peak memory %.0f MB (goal 500 MB)\n", ombench::peakMemoryMB());
    return 0;
}
