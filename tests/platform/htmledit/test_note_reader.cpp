// The note reader: what a note's HTML becomes before Qt reads it (the
// allow-list, every number bounded, pictures from outside the note kept as links), the
// limits beyond which a note is refused, and the note's text.
#include "tests/support/omNoteSamples.h"

#include "platform/htmledit/omNoteReader.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using omhtml::NoteExcess;
using omhtml::readNote;
using omtest::nestedTables;
using omtest::noteBody;

// Both lists hold pieces of text looked for anywhere in the rebuilt HTML, so they must be spelled
// as the reader writes it: no blank after the colon of a style, and attributes in double quotes.
struct AllowCase {
    const char *name;
    QString html;
    QStringList kept;     // in the HTML Qt is given
    QStringList dropped;  // not in it
};

}  // namespace

// Every row is a note within the limits, so this is about what the reader changes, not what it
// refuses.
TEST(NoteReader, KeepsWhatNotesUseAndDropsTheRest)
{
    // Serves as an image's source and as a cell's background, and is expected back unchanged in
    // both places.
    const QString picture = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
    // A value that is no number loses its attribute, leaving a bare "<table>" or "<p>", while one
    // out of range is moved to the nearest bound: a colspan of 1,000,000 becomes 1,000, a rowspan
    // of -5 becomes 1 and a margin of -100000px becomes -100px. A picture's width and height are
    // bounded separately, so 5,000,000 by 10,000,000 becomes 1,000 by 2,000. Widths differ: a
    // table of 3,000 becomes 100%, and a cell that wide loses its width. Crossed tags are closed
    // in order, so "<b><i>c</b></i>" becomes "<b><i>c</i></b>" and the stray closing tag is
    // ignored.
    const AllowCase cases[] = {
        {"formatting the editor writes",
         noteBody("<p align=\"center\" style=\"margin-top:0px; -qt-block-indent:0; text-indent:0px; "
              "-qt-paragraph-type:empty\"><span style=\" font-family:'Noto Sans'; font-size:14pt; font-weight:700; "
              "font-style:italic; text-decoration: underline; color:#ff0000; background-color:#ffff00;\">Pump</span>"
              "</p><ul style=\"margin-left: 0px; -qt-list-indent: 1;\"><li class=\"checked\">Belt</li></ul>"
              "<table border=\"1\" cellspacing=\"2\" cellpadding=\"0\" width=\"100%\" "
              "style=\"border-collapse:collapse;\">"
              "<tr><td colspan=\"2\" bgcolor=\"#c0c0c0\" valign=\"middle\">Cell</td></tr></table>"),
         {"align=\"center\"", "-qt-block-indent:0", "-qt-paragraph-type:empty", "font-family:'Noto Sans'",
          "font-size:14pt", "font-weight:700", "font-style:italic", "text-decoration:underline", "color:#ff0000",
          "background-color:#ffff00", "-qt-list-indent:1", "class=\"checked\"", "border=\"1\"", "cellspacing=\"2\"",
          "width=\"100%\"", "border-collapse:collapse", "colspan=\"2\"", "bgcolor=\"#c0c0c0\"", "valign=\"middle\""},
         {}},
        {"the editor's head",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\"><html><head><meta name=\"qrichtext\" content=\"1\" />"
         "<style type=\"text/css\">p, li { white-space: pre-wrap; } @import url(http://x/y.css); "
         "hr { height: 1px; border-width: 0; }</style></head><body><p>a</p></body></html>",
         {"<meta name=\"qrichtext\" content=\"1\" />", "p, li { white-space:pre-wrap; }",
          "hr { height:1px; border-width:0; }"},
         {"import", "http"}},
        {"scripts, frames, forms and handlers",
         noteBody("<script>alert(1)</script><p onclick=\"x()\" id=\"p1\">a</p><iframe src=\"http://x\">f</iframe>"
              "<textarea>t</textarea><a href=\"javascript:x()\">j</a><a href=\"http://example.com/\">l</a>"),
         {"<a href=\"http://example.com/\">l</a>", "<a>j</a>"},
         {"script", "alert", "onclick", "id=", "iframe", "textarea", "javascript"}},
        {"pictures held in the note, others as links",
         noteBody("<p><img src=\"/any/local/file\"><img src=\"file:///etc/passwd\"><img src=\"http://x/y.png\">"
              "<img src=\"" +
              picture +
              "\" width=\"5000000\" height=\"10000000\"></p>"
              "<table background=\"file:///etc/passwd\"><tr><td background=\"" +
              picture +
              "\">a</td></tr></table>"
              "<p style=\"background-image:url(http://x/y.png)\">b</p>"),
         {"<img src=\"" + picture + "\" width=\"1000\" height=\"2000\" />", "<td background=\"" + picture + "\">",
          "<img src=\"/any/local/file\" />", "<img src=\"file:///etc/passwd\" />", "<img src=\"http://x/y.png\" />"},
         {"background=\"file", "url(http"}},
        {"numbers that are not numbers",
         noteBody("<table cellpadding=\"NaN\" cellspacing=\"nan\" border=\"Infinity\"><tr><td>a</td></tr></table>"
              "<p style=\"margin-top:NaNpx; line-height:inf%; font-size:1e999pt; text-indent:-Infinitypx\">b</p>"),
         {"<table>", "<p>"},
         {"NaN", "nan", "Infinity", "inf", "e999", "style="}},
        {"numbers beyond every page",
         noteBody("<table cellpadding=\"1e308\" cellspacing=\"99999999999999999999\" border=\"1000000\">"
              "<tr><td colspan=\"1000000\" rowspan=\"-5\">a</td></tr></table>"
              "<p style=\"margin: 100000px -100000px; font-size:100000pt; line-height:100000%; "
              "letter-spacing:100000px\">b</p><p style=\"font-size:100000px; -qt-block-indent:100000\">c</p>"),
         {"cellpadding=\"1\"" /* HTML reads the digits a number starts with */, "cellspacing=\"20\"", "border=\"20\"",
          "colspan=\"1000\"", "rowspan=\"1\"", "margin:100px -100px", "font-size:72pt", "line-height:400%",
          "letter-spacing:100px", "font-size:96px", "-qt-block-indent:10"},
         {"100000", "e308"}},
        {"cell and table widths within the page",
         noteBody("<table width=\"3000\"><tr><td width=\"3000\">a</td><td width=\"120\" style=\"width:5000px\">b</td>"
              "<td width=\"50%\">c</td></tr></table>"),
         {"<table width=\"100%\">", "<td>a</td>", "<td width=\"120\">b</td>", "<td width=\"50%\">"},
         {"3000", "5000"}},
        {"lines that never wrap wrap",
         noteBody("<pre>a  b</pre><p style=\"white-space:nowrap\">c</p><p style=\"white-space:pre\">d</p><nobr>e</nobr>"),
         {"<pre style=\"white-space:pre-wrap\">a  b</pre>", "<p>c</p>", "<p style=\"white-space:pre-wrap\">d</p>"},
         {"nowrap", "nobr", "white-space:pre;"}},
        {"elements read as browsers do",
         noteBody("<section><p>a</section><label>b</label><b><i>c</b></i>< div>d<\tdiv></b>e"),
         {"<div><p>a</p></div>", "b", "<b><i>c</i></b>", "&lt; div&gt;d&lt;\tdiv&gt;e"},
         {"section", "label"}},
        {"markup in text and attributes stays text",
         noteBody("<p title=\"x\" style=\"font-family:'a&quot;b'\">&lt;script&gt; &amp; \"q\"</p>"
              "<a href=\"http://x/?a=1&amp;b=&quot;2&quot;\">l</a>"),
         {"&lt;script&gt; &amp; \"q\"", "href=\"http://x/?a=1&amp;b=&quot;2&quot;\""},
         {"title", "<script"}},
    };
    for (const AllowCase &c : cases) {
        // Puts the row's name into each failure below, as all rows share the same lines.
        SCOPED_TRACE(c.name);
        const omhtml::ReadNote note = readNote(c.html);
        // A refused note has empty HTML, in which nothing dropped could be found, so the checks
        // below would say little. Failing here ends the whole test, with the rows after this one.
        ASSERT_EQ(note.excess, NoteExcess::None);
        // Both loops print the full HTML on failure, since the piece alone does not show what the
        // reader made of it.
        for (const QString &kept : c.kept)
            EXPECT_TRUE(note.html.contains(kept)) << kept.toStdString() << " in " << note.html.toStdString();
        for (const QString &dropped : c.dropped)
            EXPECT_FALSE(note.html.contains(dropped)) << dropped.toStdString() << " in " << note.html.toStdString();
    }
}

namespace {

// The text is checked for refused notes as well, because it is what remains to be shown of them.
struct LimitCase {
    const char *name;
    QString html;
    NoteExcess excess;
    QString text;  // the text starts with it
};

// A note with one list, where the tag is "ol" or "ul". Two results can be joined to get a note
// with two lists, as the row on bulleted lists does.
QString list(const char *tag, int items)
{
    return noteBody(QStringLiteral("<%1>").arg(QLatin1String(tag)) + QStringLiteral("<li>Step</li>").repeated(items) +
                QStringLiteral("</%1>").arg(QLatin1String(tag)));
}

}  // namespace

// Each of these stalled or flooded a window, a save or a print; read, each is
// within the limits or refused, and its text is there to show.
TEST(NoteReader, RefusesWhatQtCannotLayOutAndKeepsItsText)
{
    // Several rows come in pairs on either side of a limit: tables 8 and 9 deep, numbered lists of
    // 5,000 and 5,001 items. One table may hold 19,999 words of five characters, 99,995 in all,
    // but not a cell of 100,001. Nested tables are held to far less: the division rounds down and
    // one word is added, so their text is just over kMaxTableWork / 128 characters. Two lists of
    // 3,000 items are refused for their sum, 6,000. The spans stand side by side, so 10,001 of
    // them exceed the number of tags and not the depth.
    const LimitCase cases[] = {
        {"tables nested to the limit", nestedTables(8, "Deep"), NoteExcess::None, "Deep"},
        {"nested tables holding much",
         nestedTables(8, QStringLiteral("word ").repeated(omhtml::kMaxTableWork / 128 / 5 + 1)),
         NoteExcess::TableTooLarge, "word word"},
        {"a table just holding as much", nestedTables(1, QStringLiteral("word ").repeated(19999)), NoteExcess::None,
         "word word"},
        {"tables nested too deep", nestedTables(9, "Deep"), NoteExcess::TablesTooDeep, "Deep"},
        {"a table of too many characters", noteBody("<table><tr><td>" + QString(100001, u'x') + "</td></tr></table>"),
         NoteExcess::TableTooLarge, "xxx"},
        {"rows of huge column spans",
         noteBody("<table border=1>" + QStringLiteral("<tr><td colspan=\"1000000\">a</td></tr>").repeated(200) +
              "</table>"),
         NoteExcess::TableTooManyCells, "a\na\na"},
        {"a huge span over many rows",
         noteBody("<table><tr><td colspan=100000 rowspan=100000>a</td></tr>" +
              QStringLiteral("<tr><td>b</td></tr>").repeated(100) + "</table>"),
         NoteExcess::TableTooManyCells, "a\nb\nb"},
        {"a numbered list at the limit", list("ol", 5000), NoteExcess::None, "1. Step\n2. Step"},
        {"a numbered list too long", list("ol", 5001), NoteExcess::NumberedListTooLong, "1. Step\n2. Step"},
        {"bulleted lists too long in all", list("ul", 3000) + list("ul", 3000), NoteExcess::ListTooLong,
         "\u2022 Step"},
        {"elements nested too deep", noteBody(QStringLiteral("<div>").repeated(101) + "Pump"), NoteExcess::NestedTooDeep,
         "Pump"},
        {"closing tags that close nothing", noteBody(QStringLiteral("<div></b>").repeated(20000) + "Pump"),
         NoteExcess::NestedTooDeep, "Pump"},
        {"too many tags to read whole", noteBody(QStringLiteral("<div><p>").repeated(20000) + "Pump"),
         NoteExcess::NestedTooDeep, "Pump"},
        {"too many tags", noteBody(QStringLiteral("<span>a</span>").repeated(10001) + "<p>Pump</p>"),
         NoteExcess::TooManyTags, "aaaa"},
        {"blanks after the angle bracket are text", noteBody(QStringLiteral("< div>").repeated(20000) + "Pump"),
         NoteExcess::None, "< div>< div>"},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        const omhtml::ReadNote note = readNote(c.html);
        EXPECT_EQ(note.excess, c.excess);
        // Holds in both directions: a refused note gives Qt no HTML at all, and an accepted one
        // always has some.
        EXPECT_EQ(note.html.isEmpty(), c.excess != NoteExcess::None);
        // Only the start is compared, and only 80 characters are printed, as some of these texts
        // run to a hundred thousand characters.
        EXPECT_TRUE(note.text.startsWith(c.text)) << note.text.left(80).toStdString();
        // A refused note must be marked as rebuilt. For an accepted one either value will do here.
        EXPECT_TRUE(c.excess == NoteExcess::None || note.rebuilt);
    }
}

// Takes the bounds from the inside out: the unbroken run, the paragraph, the whole text, and then
// the pictures a note may have read.
TEST(NoteReader, BoundsRunsParagraphsAndTheWholeText)
{
    // Half a million characters without a blank: within the bound on the whole text, but with no
    // place to wrap a line.
    const omhtml::ReadNote run = readNote(noteBody("<p>" + QString(500000, u'x') + "</p>"));
    ASSERT_EQ(run.excess, NoteExcess::None);
    // The reader had to put breaks into the run, so the HTML is no longer what came in.
    EXPECT_TRUE(run.rebuilt);
    // Measures the longest stretch without a break and the longest paragraph in one pass, keeping
    // the current length and the greatest so far for each.
    qsizetype longest = 0, current = 0, paragraph = 0, longestParagraph = 0;
    for (const QChar c : run.html) {
        // Angle brackets end a run because in this HTML they belong to tags; those in the text are
        // written as entities.
        const bool breaks = c == omhtml::kBreak || c == QChar::ParagraphSeparator || c == u'<' || c == u'>';
        current = breaks ? 0 : current + 1;
        // Only a separator starts a new paragraph here, so tags and inserted breaks are counted in
        // its length.
        paragraph = c == QChar::ParagraphSeparator ? 0 : paragraph + 1;
        longest = std::max(longest, current);
        longestParagraph = std::max(longestParagraph, paragraph);
    }
    EXPECT_LE(longest, omhtml::kMaxUnbrokenRun);
    // The bound is loose on purpose of the count above: it leaves room for the breaks and tags
    // that are counted with the text, and for a paragraph that ends only at the next suitable
    // place.
    EXPECT_LE(longestParagraph, 2 * omhtml::kMaxParagraphCharacters + omhtml::kMaxUnbrokenRun + 100);
    EXPECT_EQ(run.text, QString(500000, u'x'));  // the text a save stores holds no breaks of the display

    // Beyond the whole text's bound a note is shown as its text, all of it.
    const omhtml::ReadNote whole = readNote(noteBody("<p>" + QStringLiteral("word ").repeated(200000) + "</p>"));
    // 200,000 words of five characters make 1,000,000, twice the length accepted above.
    EXPECT_EQ(whole.excess, NoteExcess::TextTooLong);
    // Trimmed because the blank after the last word ends the paragraph and is not part of the text
    // as read.
    EXPECT_EQ(whole.text, QStringLiteral("word ").repeated(200000).trimmed());

    // Long lines end their paragraph at a line break, so no line is cut.
    const omhtml::ReadNote lines =
        readNote(noteBody("<p>" + QStringLiteral("Line of the note<br>").repeated(5000) + "</p>"));
    // 5,000 lines of 16 characters are 80,000 in one paragraph, which has to be divided several
    // times.
    EXPECT_GE(lines.html.count(QChar::ParagraphSeparator), 5);
    // Each line break either stays a "<br />" or turns into a paragraph's end, so the two add up
    // to the 5,000 that came in: none is lost and none is added.
    EXPECT_EQ(lines.html.count(QStringLiteral("<br />")) + lines.html.count(QChar::ParagraphSeparator), 5000);

    // Every picture stays in the note; those it holds beyond the first
    // kMaxPictures (and no repeat of one of those) are not to be read.
    QString many;
    // Gives 30 different addresses, from "AAA0" to "AA29", and then the same ones again, so 100
    // pictures include 70 repeats.
    for (int i = 0; i < 100; ++i)
        many += QStringLiteral("<img src=\"data:image/png;base64,%1\">").arg(i % 30, 4, 10, QLatin1Char('A'));
    const omhtml::ReadNote pictures = readNote(noteBody(many));
    // Going over the number of pictures to read removes none of them from the HTML.
    EXPECT_EQ(pictures.html.count(QStringLiteral("<img")), 100);
    // Counts addresses and not pictures: a repeat adds nothing, whether its first showing is read
    // or not.
    EXPECT_EQ(pictures.unreadPictures.size(), 30 - omhtml::kMaxPictures);
    EXPECT_FALSE(pictures.unreadPictures.contains(QStringLiteral("data:image/png;base64,AAA0")));
    // This is the 21st different address, so the check holds only while kMaxPictures is at most
    // 20.
    EXPECT_TRUE(pictures.unreadPictures.contains(QStringLiteral("data:image/png;base64,AA20")));
}

// Line breaks, list marks and indents in the expected texts are exact, as the whole text is
// compared and not just its start.
TEST(NoteReader, ReadsTheTextAsItShows)
{
    // A list inside an item is indented by two blanks, and an item holding nothing but a list
    // keeps its number on a line of its own, as "B." does. Numbering follows the list's type and
    // start: 9 in small Roman numerals is "ix". Blanks run together except in preformatted text,
    // and even there those at the very start of the note go. Input without any tags is text
    // already and comes back as it is.
    const std::pair<QString, QString> cases[] = {
        {noteBody("<p>Leaks&nbsp;badly</p>"), "Leaks badly"},
        {noteBody("<p>Pump   seal\n  leaking</p><p>Call <b>Ann</b></p>"), "Pump seal leaking\nCall Ann"},
        {noteBody("<p>a</p><p style=\"-qt-paragraph-type:empty\"><br /></p><p>b</p>"), "a\n\nb"},
        {noteBody("<p>one<br>two</p>"), "one\ntwo"},
        {noteBody("<ul><li>Filters</li><li>Belts</li></ul><table><tr><td>c1</td><td>c2</td></tr></table>"),
         "\u2022 Filters\n\u2022 Belts\nc1\nc2"},
        // List items keep their numbers, in the list's own numbering, and
        // an item's paragraph stays on its number's line.
        {noteBody("<ol><li><p>Drain</p></li><li>  Refill</li></ol><ol start=\"9\" type=\"i\"><li>Test</li></ol>"),
         "1. Drain\n2. Refill\nix. Test"},
        {noteBody("<ol type=\"A\"><li>Pumps<ol type=\"a\"><li>Seal</li><li>Shaft</li></ol></li><li><ul><li>Belt"
                  "</li></ul></li></ol>"),
         "A. Pumps\n  a. Seal\n  b. Shaft\nB.\n  \u2022 Belt"},
        {noteBody("<pre>  keep   spaces\nand lines</pre>"), "keep   spaces\nand lines"},
        {"<html><head><title>T</title><style>p{}</style><script>x()</script></head><body>Seen</body></html>", "Seen"},
        {"Plain text, no markup", "Plain text, no markup"},
        {noteBody("&lt;b&gt; &amp; &#x263A;"), "<b> & \u263A"},
    };
    for (const auto &[html, text] : cases) {
        EXPECT_EQ(readNote(html).text, text) << html.toStdString();
        // The function that reads only the text must agree with the full reader, or the same note
        // would give two different texts.
        EXPECT_EQ(omhtml::readNoteText(html), text) << html.toStdString();
    }
}
