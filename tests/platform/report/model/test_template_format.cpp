// The template text: round trips over every kind of content and value, the
// rules the text keeps for the exchange files, line-numbered errors, unknown
// keys, hostile templates, and mutated input that must never crash the reader.
#include "tests/support/omNamedRows.h"
#include "tests/support/report/omReportSamples.h"

#include "platform/report/model/omTemplateFormat.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace omreport;

namespace {

const QString kHead = QStringLiteral("OrvaneReportTemplate 1\r\nTemplate.DatabaseSettings.Name = 'T'\r\n");

// Reads a template from the hostile folder of the test data. The file is opened without text mode,
// so its line ends reach the reader as they are stored.
QString hostileFile(const char *name)
{
    QFile f(QStringLiteral(REPORT_TEST_DATA "/hostile/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << name;
    return QString::fromUtf8(f.readAll());
}

// One value to be put into a template of every kind of content. Both tests of TemplateRoundTrip
// run on it, so a new row is checked for the round trip and for the exchange rules at once.
struct AwkwardText {
    const char *name;
    QString text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing row would be shown as the raw bytes of the struct. The PrintTo of
// each later row type does the same.
void PrintTo(const AwkwardText &t, std::ostream *os)
{
    *os << t.name;
}

class TemplateRoundTrip : public ::testing::TestWithParam<AwkwardText> {};

// Compares twice: the template read back with the original, then the text of a second write with
// the first. The second check also catches a writer whose output changes from one write to the
// next.
TEST_P(TemplateRoundTrip, WriteThenReadGivesTheSameTemplate)
{
    const ReportTemplate original = omtest::everyKindTemplate(GetParam().text);
    const QString text = writeReportTemplate(original);
    QStringList warnings;
    const ReportTemplate back = readReportTemplate(text, &warnings);
    // A key the writer puts out but the reader doesn't know would be kept and only warned about,
    // so a silent read is part of the round trip.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(back == original) << text.toStdString();
    EXPECT_EQ(writeReportTemplate(back), text);
}

// Checks the text line by line, whatever the value holds: no line is blank, none has a stray line
// break and none contains a guard word, not even within quotes. The reader does take such words in
// a quoted text, so here the writer is held to more than the reader asks for.
TEST_P(TemplateRoundTrip, TextKeepsTheRulesOfTheExchangeFiles)
{
    const QString text = writeReportTemplate(omtest::everyKindTemplate(GetParam().text));
    // Has to be fatal: chopped(2) below needs at least two characters to take off.
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // The last line end is cut off before the split; otherwise the list would end in an empty
    // string and fail the check for empty lines.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("OrvaneReportTemplate ")));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Template.DatabaseSettings.Name = ")));
    for (const QString &line : lines) {
        EXPECT_FALSE(line.trimmed().isEmpty()) << "an empty line";
        // The split took away each CR LF pair, so a CR or LF found here is one from the value that
        // was written raw instead of escaped.
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
        for (const QString &word : templateGuardWords())
            EXPECT_FALSE(line.contains(word)) << line.toStdString();
    }
    EXPECT_TRUE(isTemplateText(text));
}

INSTANTIATE_TEST_SUITE_P(
    AwkwardTexts, TemplateRoundTrip,
    ::testing::Values(AwkwardText{"Empty", QString()}, AwkwardText{"Apostrophes", QStringLiteral("O'Brien's 'quoted'")},
                      AwkwardText{"EqualsSigns", QStringLiteral("a = b == c =")},
                      AwkwardText{"LineBreaks", QStringLiteral("first\r\nsecond\nthird\rfourth\r\n")},
                      AwkwardText{"OnlyALineBreak", QStringLiteral("\n")},
                      AwkwardText{"ExchangeHeaders", QStringLiteral("ReportName = x\r\nReportGroup = y")},
                      AwkwardText{"TemplateNameLine", QStringLiteral("Template.DatabaseSettings.Name = z")},
                      AwkwardText{"ConversionWords", QStringLiteral("PNG GIF JPEG Bitmap MetaFile daADOQueryDataView")},
                      AwkwardText{"NonLatin", QStringLiteral("Grüße, Δοκιμή, Проверка, 検査, 🙂")},
                      AwkwardText{"Backslashes", QStringLiteral("C:\\Temp\\x\\u{41}\\")},
                      AwkwardText{"ControlCharacters", QString::fromUtf16(u"\x01\t\x7f\x85\u2028\uFEFF")},
                      AwkwardText{"LoneSurrogate", QString(QChar(0xD800)) + QStringLiteral("x")},
                      AwkwardText{"TemplateSyntax", QStringLiteral("end\r\n' +\r\n{00}\r\nlabel 'x'")},
                      AwkwardText{"Blanks", QStringLiteral("  both ends  ")}),
    omtest::RowName());

TEST(TemplateFormat, KeepsUnknownKeysAndBlocksAndNamesTheirLines)
{
    const QString text = QStringLiteral("OrvaneReportTemplate 1\r\n"
                                        "Template.DatabaseSettings.Name = 'Kept'\r\n"
                                        "FutureSetting = 42\r\n"
                                        "detail\r\n"
                                        "  Height = 5000\r\n"
                                        "  label 'lblA'\r\n"
                                        "    Caption = 'A'\r\n"
                                        "    Glow = True\r\n"
                                        "    DataField = 'NotForLabels'\r\n"
                                        "  end\r\n"
                                        "  sparkline 'spark'\r\n"
                                        "    Points = {0102}\r\n"
                                        "  end\r\n"
                                        "end\r\n");
    QStringList warnings;
    const ReportTemplate t = readReportTemplate(text, &warnings);
    // Three warnings for five unknown things: the two keys of the label share one, and Points gets
    // none of its own because its whole block is unknown. The check is fatal since the lines below
    // index the list.
    ASSERT_EQ(warnings.size(), 3) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(warnings[0], QStringLiteral("line 3: unknown key 'FutureSetting' in the template kept as it is"));
    EXPECT_EQ(warnings[1], QStringLiteral("line 8: 2 unknown keys in label 'lblA' kept as they are: "
                                          "'Glow' (line 8), 'DataField' (line 9)"));
    EXPECT_TRUE(warnings[2].startsWith(QStringLiteral("line 11: unknown block 'sparkline'")));
    ASSERT_EQ(t.bands.size(), 1u);
    EXPECT_EQ(t.bands[0].objects[0].caption, QStringLiteral("A"));
    // DataField is a key the reader knows, but not for a label. It is treated as unknown there, so
    // it must not fill the field and yet must be written again.
    EXPECT_TRUE(t.bands[0].objects[0].dataField.isEmpty());

    const QString written = writeReportTemplate(t);
    for (const char *kept :
         {"FutureSetting = 42", "Glow = True", "DataField = 'NotForLabels'", "sparkline 'spark'", "Points = {0102}"})
        EXPECT_TRUE(written.contains(QLatin1String(kept))) << kept;
    // Equality takes in the kept keys and blocks, so this also shows that they come back in the
    // same places.
    EXPECT_TRUE(readReportTemplate(written) == t);
}

// A block of many keys the program does not know (a template of a later
// program, or a damaged one) is named in one warning, not one a key, and
// every key is kept for the next write.
TEST(TemplateFormat, ManyUnknownKeysOfABlockAreNamedInOneWarning)
{
    constexpr int kKeys = 3000;
    QString text = kHead + QStringLiteral("parameter 'P'\r\n  Value = 1\r\n  Extra1 = 1\r\n  Extra2 = 2\r\nend\r\n"
                                          "detail\r\n");
    // arg() replaces both %1 of the pattern with the same number, giving for example "Future7 =
    // 7".
    for (int i = 0; i < kKeys; ++i)
        text += QStringLiteral("  Future%1 = %1\r\n").arg(i);
    text += QStringLiteral("end\r\n");
    QStringList warnings;
    const ReportTemplate t = readReportTemplate(text, &warnings);
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').left(2000).toStdString();
    // A short list is named in full, and the warning carries the line of its first unknown key,
    // not that of the block.
    EXPECT_EQ(warnings[0], QStringLiteral("line 5: 2 unknown keys in parameter 'P' kept as they are: "
                                          "'Extra1' (line 5), 'Extra2' (line 6)"));
    // A long list names its first five keys and counts the others: 3000 - 5 = 2995. This keeps the
    // length of a warning bounded however many keys a block has.
    EXPECT_EQ(warnings[1], QStringLiteral("line 9: 3000 unknown keys in detail kept as they are: 'Future0' (line 9), "
                                          "'Future1' (line 10), 'Future2' (line 11), 'Future3' (line 12), "
                                          "'Future4' (line 13) and 2995 more"));
    ASSERT_EQ(t.bands.size(), 1u);
    // Only the warning is shortened; the keys it doesn't name are kept as well.
    EXPECT_EQ(t.bands[0].unknown.properties.size(), std::size_t(kKeys));
    EXPECT_TRUE(readReportTemplate(writeReportTemplate(t)) == t);
}

struct BrokenText {
    const char *name;
    const char *text;  // after the signature line, which is line 1
    int line;
    // A part of the expected message is enough; expectRefused looks for it anywhere in the whole.
    const char *message;
};

void PrintTo(const BrokenText &t, std::ostream *os)
{
    *os << t.name;
}

class TemplateErrors : public ::testing::TestWithParam<BrokenText> {};

// Passes only if reading throws a TemplateError with this line, a message that contains the given
// part, and the same line number at the start of that message. EXPECT_THROW would check the type
// alone. An exception of another type isn't caught here and fails the test.
void expectRefused(const QString &text, int line, const char *message)
{
    try {
        readReportTemplate(text);
        ADD_FAILURE() << "no error";
    } catch (const TemplateError &e) {
        EXPECT_EQ(e.line(), line) << e.message().toStdString();
        // The expected parts hold characters beyond ASCII, such as the µ of µm, so they have to be
        // decoded as UTF-8.
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(message))) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("line %1: ").arg(line)));
    }
}

// Only the signature is put before the row's text, not kHead, so these line numbers start one
// lower than those of tests that have a name line.
TEST_P(TemplateErrors, NameTheLineAndTheFault)
{
    const BrokenText &b = GetParam();
    expectRefused(QStringLiteral("OrvaneReportTemplate 1\r\n") + QString::fromUtf8(b.text), b.line, b.message);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, TemplateErrors,
    ::testing::Values(
        BrokenText{"UnclosedBlock", "detail\r\n  Height = 1\r\n", 3, "'end' is missing"},
        BrokenText{"EndWithoutBlock", "end\r\n", 2, "'end' without a block"},
        BrokenText{"UnknownEscape", "PaperName = 'a\\qb'\r\n", 2, "unknown escape"},
        BrokenText{"UnclosedQuote", "PaperName = 'abc\r\n", 2, "not closed"},
        BrokenText{"PlusAtTheEnd", "PaperName = 'a' +\r\n", 2, "ends where the text after '+'"},
        BrokenText{"PlusThenNoText", "PaperName = 'a' +\r\nPaperWidth = 3\r\n", 3, "must go on with a quoted text"},
        BrokenText{"TextAfterQuote", "PaperName = 'a' b\r\n", 2, "unexpected text after a quoted text"},
        BrokenText{"OddHexDigits", "detail\r\n image 'i'\r\n  Data = {ABC}\r\n end\r\nend\r\n", 4, "even number"},
        BrokenText{"BadHexDigit", "detail\r\n image 'i'\r\n  Data = {0G}\r\n end\r\nend\r\n", 4,
                   "not a hexadecimal digit"},
        BrokenText{"UnclosedBinary", "detail\r\n image 'i'\r\n  Data = {00\r\n", 5, "not closed with '}'"},
        BrokenText{"NoValue", "PaperWidth =\r\n", 2, "has no value"},
        BrokenText{"NotAValue", "PaperWidth = 12 mm\r\n", 2, "is not a value"},
        BrokenText{"TwiceTheSameKey", "PaperWidth = 1\r\nPaperWidth = 2\r\n", 3, "given twice"},
        BrokenText{"TwiceAroundAChildBlock",
                   "PaperWidth = 1\r\ndetail\r\n  PaperWidth = 1\r\n  Height = 1\r\nend\r\nPaperWidth = 2\r\n", 7,
                   "'PaperWidth' is given twice in this block (first at line 2)"},
        BrokenText{"TwiceInAChildBlock", "detail\r\n  Height = 1\r\n  label 'a'\r\n  end\r\n  Height = 2\r\nend\r\n", 6,
                   "'Height' is given twice in this block (first at line 3)"},
        BrokenText{"WrongType", "PaperWidth = 'wide'\r\n", 2, "PaperWidth: the value must be a whole number"},
        BrokenText{"OutOfRange", "PaperWidth = 99999999999\r\n", 2,
                   "PaperWidth: the value must be from 0 to 2000000 µm"},
        BrokenText{"UnknownWord", "Orientation = Sideways\r\n", 2, "'Sideways' is not one of the words"},
        BrokenText{"BadColour", "detail\r\n label 'l'\r\n  FontColor = 'red'\r\n end\r\nend\r\n", 4, "colour"},
        BrokenText{"ExchangeHeaderAsKey", "ReportName = 'x'\r\n", 2, "may only appear inside a quoted text"},
        BrokenText{"ConversionWordAsValue", "Orientation = PNG\r\n", 2, "may only appear inside a quoted text"},
        BrokenText{"BadCodePoint", "PaperName = '\\u{110000}'\r\n", 2, "up to 10FFFF"},
        BrokenText{"RawControlCharacter", "PaperName = 'a\tb'\r\n", 2, "control character"},
        BrokenText{"GroupBandOutsideAGroup", "header\r\nend\r\n", 2, "belongs in a group"},
        BrokenText{"TwoDetailBands", "detail\r\nend\r\ndetail\r\nend\r\n", 4, "one 'detail' band"},
        BrokenText{"NamelessDataView", "dataview\r\nend\r\n", 2, "needs a name"},
        BrokenText{"BlockNameNotQuoted", "detail main\r\nend\r\n", 2, "quoted text"},
        BrokenText{"LineStartsWithDigit", "9lives = 1\r\n", 2, "must start with a key"}),
    omtest::RowName());

// Every value the reader takes, at the ends of what it takes, is written in a
// form it reads again: kept keys of a newer program, parameters, font sizes
// and lengths.
struct ValueText {
    const char *name;
    const char *text;  // after the name line
};

void PrintTo(const ValueText &v, std::ostream *os)
{
    *os << v.name;
}

class ValueRoundTrip : public ::testing::TestWithParam<ValueText> {};

// Compares two templates, not two texts: the writer is free to choose another form for a number,
// as long as the reader gets the same value from it.
TEST_P(ValueRoundTrip, WhatTheWriterWritesTheReaderReads)
{
    // Stands outside the try block: a row that can't be read in the first place fails with the
    // uncaught exception, apart from the failure for a text the writer made.
    const ReportTemplate t = readReportTemplate(kHead + QString::fromUtf8(GetParam().text));
    const QString written = writeReportTemplate(t);
    try {
        EXPECT_TRUE(readReportTemplate(written) == t) << written.toStdString();
    } catch (const TemplateError &e) {
        ADD_FAILURE() << e.message().toStdString() << "\n" << written.toStdString();
    }
}

// Whole numbers go to 18 digits, which a signed 64-bit integer holds. Just below 10^15 a double
// steps by 0.125, so 999999999999999.875 is exact; written with 15 significant digits it would
// round up to 10^15, which the reader refuses. The smallest number needs 15 places after the point
// in plain notation. The lengths stand exactly on their limits, which are allowed; the rows of
// HostileTemplates go beyond such limits.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueRoundTrip,
    ::testing::Values(
        ValueText{"LargestWholeNumbers", "FutureCount = 999999999999999999\r\nFutureDebt = -999999999999999999\r\n"},
        ValueText{"LargestNumbers", "FutureScale = 999999999999999.875\r\nFutureShift = -999999999999999.9\r\n"},
        ValueText{"SmallestNumber", "FutureEpsilon = 0.000000000000001\r\nFutureZero = -0.0\r\n"},
        ValueText{
            "WordsTextsAndData",
            "FutureOn = True\r\nFutureMode = Spread\r\nFutureNote = 'a\\'b\\\\c\\u{1}'\r\nFutureBlob = {00FF}\r\n"},
        ValueText{"ParameterValues", "parameter 'pCount'\r\n  Value = -999999999999999999\r\nend\r\n"
                                     "parameter 'pScale'\r\n  Value = 999999999999999.875\r\nend\r\n"},
        ValueText{"FontSizesAtTheLimits", "detail\r\n  label 'lblLarge'\r\n    FontSize = 1000\r\n  end\r\n"
                                          "  label 'lblSmall'\r\n    FontSize = 1.0\r\n  end\r\n"
                                          "  label 'lblFine'\r\n    FontSize = 8.125\r\n  end\r\nend\r\n"},
        ValueText{"LengthsAtTheLimits", "PaperWidth = 2000000\r\nMarginLeft = 0\r\ndetail\r\n  Height = 2000000\r\n"
                                        "  Columns = 100\r\n  ColumnGap = 2000000\r\n  shape 'shp'\r\n"
                                        "    Left = -2000000\r\n    Top = 2000000\r\n    PenWidth = 2000000\r\n"
                                        "  end\r\nend\r\n"}),
    omtest::RowName());

// Templates made by hand to go beyond what a page holds or what the writer
// can write back: each is refused at the line that goes too far.
struct HostileFile {
    const char *name;
    // Name of the file within the hostile folder, as hostileFile takes it.
    const char *file;
    // Counted from the first line of the file itself; nothing is put before its text.
    int line;
    const char *message;
};

void PrintTo(const HostileFile &h, std::ostream *os)
{
    *os << h.name;
}

class HostileTemplates : public ::testing::TestWithParam<HostileFile> {};

// Uses the same check as the broken texts, so a limit has to be reported with its line and its
// range, not just refused.
TEST_P(HostileTemplates, AreRefusedAtTheLineThatGoesTooFar)
{
    const HostileFile &h = GetParam();
    expectRefused(hostileFile(h.file), h.line, h.message);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileTemplates,
                         ::testing::Values(HostileFile{"NestingTooDeep", "nesting-too-deep.txt", 35,
                                                       "blocks nest more than 32 levels deep"},
                                           HostileFile{"FontSizeBeyondAPage", "font-size-beyond-a-page.txt", 7,
                                                       "FontSize: the value must be from 1 to 1000 points"},
                                           HostileFile{"KeptNumberOf16Digits", "kept-number-of-16-digits.txt", 3,
                                                       "a number with a decimal point stays below 10^15"},
                                           HostileFile{"ColumnGapBeyondAPage", "column-gap-beyond-a-page.txt", 6,
                                                       "ColumnGap: the value must be from 0 to 2000000 µm"},
                                           HostileFile{"ColumnsBeyondAPage", "columns-beyond-a-page.txt", 5,
                                                       "Columns: the value must be from 1 to 100"},
                                           HostileFile{"ObjectBelowThePage", "object-below-the-page.txt", 6,
                                                       "Top: the value must be from -2000000 to 2000000 µm"},
                                           HostileFile{"BandOfNegativeHeight", "band-of-negative-height.txt", 4,
                                                       "Height: the value must be from 0 to 2000000 µm"},
                                           HostileFile{"MarginBeyondAPage", "margin-beyond-a-page.txt", 3,
                                                       "MarginTop: the value must be from 0 to 2000000 µm"}),
                         omtest::RowName());

// Nested blocks from a newer program: kept and written back as read up to
// the stated depth; beyond it the reader names the line (however deep the
// text goes) and the writer refuses a tree it could not write readably.
TEST(TemplateFormat, BlocksNestUpToTheStatedDepthInReadingAndWriting)
{
    // Opens the given number of blocks, puts one key in the innermost and closes them all. The
    // indented form, two spaces a level, is the writer's own layout and can be compared as text.
    const auto nested = [](int depth, bool indented) {
        QString text = kHead;
        for (int d = 0; d < depth; ++d)
            text += QString(indented ? d * 2 : 0, u' ') + QStringLiteral("future\r\n");
        text += QString(indented ? depth * 2 : 0, u' ') + QStringLiteral("Inner = 1\r\n");
        for (int d = depth - 1; d >= 0; --d)
            text += QString(indented ? d * 2 : 0, u' ') + QStringLiteral("end\r\n");
        return text;
    };
    // Exactly the limit is still allowed, and the text comes back character for character,
    // indentation included.
    const QString atTheLimit = nested(kMaxBlockDepth, true);
    EXPECT_EQ(writeReportTemplate(readReportTemplate(atTheLimit)), atTheLimit);

    try {
        // Far deeper than the limit, so a reader that went down level by level before checking
        // would risk running out of stack. It is built without indentation, as the spaces before
        // the opening lines alone would come to about 200,000 × 200,000 = 4 × 10^10 characters.
        readReportTemplate(nested(200000, false));
        ADD_FAILURE() << "200000 levels read";
    } catch (const TemplateError &e) {
        EXPECT_EQ(e.line(), 3 + kMaxBlockDepth) << e.message().toStdString();
    }

    TemplateNode root;
    TemplateNode *node = &root;
    // Runs one time more than kMaxBlockDepth, as the end value is included, and so builds a tree
    // one level too deep. No text was read, so the writer has to find this out by itself.
    for (int d = 0; d <= kMaxBlockDepth; ++d) {
        node->children.push_back(TemplateNode{QStringLiteral("future"), QString(), false, 0, {}, {}});
        // The pointer stays good because each list of children gets a single element and never has
        // to move it afterwards.
        node = &node->children.back();
    }
    EXPECT_THROW(writeTemplateText(root), ReportError);
}

TEST(TemplateFormat, SignatureAndVersionAreChecked)
{
    struct Case {
        QString text;
        const char *message;
    };
    for (const Case &c : {Case{QString(), "must begin with"},
                          Case{QStringLiteral("object ppReport1: TppReport\r\n"), "must begin with"},
                          Case{QStringLiteral("OrvaneReportTemplate x\r\n"), "whole number"},
                          Case{QStringLiteral("OrvaneReportTemplate 2\r\n"), "has version 2"}}) {
        try {
            readReportTemplate(c.text);
            ADD_FAILURE() << c.message;
        } catch (const TemplateError &e) {
            EXPECT_EQ(e.line(), 1);
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
        }
    }
    // The name line alone doesn't make a text a template; the signature at the start decides.
    EXPECT_FALSE(
        isTemplateText(QStringLiteral("object ppReport1: TppReport\r\n  Template.DatabaseSettings.Name = 'x'")));
    EXPECT_FALSE(isTemplateText(QString()));
    // A byte order mark before the signature and a bare line feed after it are both accepted, and
    // the signature line is enough.
    EXPECT_TRUE(isTemplateText(QString(QChar(0xFEFF)) + QStringLiteral("OrvaneReportTemplate 1\n")));
}

TEST(TemplateFormat, ReadsLineFeedsAndBlankLinesAsWritten)
{
    // The value holds a CR LF of its own. The writer escapes it, so the replacement below changes
    // only the ends of lines; if it were written raw, it would turn into two line feeds and the
    // templates would differ.
    ReportTemplate t = omtest::everyKindTemplate(QStringLiteral("x\r\ny"));
    QString text = writeReportTemplate(t);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n\n"));
    EXPECT_TRUE(readReportTemplate(text) == t);
}

// Mutations of a full template: each gives a template or a TemplateError,
// and whatever reads writes back to a text that reads the same.
TEST(TemplateFormat, MutatedTextNeverCrashesTheReader)
{
    const QString original = writeReportTemplate(omtest::everyKindTemplate(QStringLiteral("O'Brien = 'x'\r\nPNG")));
    // A fixed seed gives the same mutations in every run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    // Mostly characters that mean something to the reader, such as quotes, braces, the plus sign
    // and line breaks, so that many edits change the structure and not just a word.
    const QString alphabet = QStringLiteral("'\\{}=+ \r\naZ09_.-u#");
    int parsed = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        QString text = original;
        const int edits = 1 + random.bounded(4);
        // Truncating at 0 leaves an empty text, in which there is no position left to draw, so the
        // edits end there.
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const int at = random.bounded(int(text.size()));
            switch (random.bounded(5)) {
            case 0: text.remove(at, 1 + random.bounded(8)); break;
            case 1: text.insert(at, alphabet.at(random.bounded(int(alphabet.size())))); break;
            // Any UTF-16 unit may come up, including control characters and halves of surrogate
            // pairs.
            case 2: text.insert(at, QChar(char16_t(random.bounded(0x10000)))); break;
            case 3: text.truncate(at); break;
            // Copies up to 40 characters from elsewhere in the text, which can double keys, quotes
            // or the ends of blocks.
            default: text.insert(at, text.mid(random.bounded(int(text.size())), 1 + random.bounded(40))); break;
            }
        }
        try {
            QStringList warnings;
            const ReportTemplate t = readReportTemplate(text, &warnings);
            const QString again = writeReportTemplate(t);
            EXPECT_TRUE(readReportTemplate(again) == t) << text.toStdString();
            ++parsed;
        } catch (const TemplateError &e) {
            // Even a fault in badly damaged text has to name a line, and lines count from 1.
            EXPECT_GT(e.line(), 0);
            ++refused;
        }
    }
    // Both outcomes have to occur; if every text were refused, the write and second read above
    // would never have been tried.
    EXPECT_GT(parsed, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
