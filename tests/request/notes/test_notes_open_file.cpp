// "Open" in the notes editor: Word (.docx) and RTF files read through pandoc
// into the note, pictures and all, and every file it cannot read refused
// with the reason, the editor's text left as it was. The fixtures are a Word
// file and an RTF file written for these tests, each with a bold word, a
// numbered list, a table and a picture (4 x 3 red pixels).
#include "tests/support/omNamedRows.h"
#include "tests/support/omNoteSamples.h"
#include "tests/support/omRecordingFileDialogs.h"
#include "tests/support/omRecordingMessages.h"

#include "request/notes/NotesEditorWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString fixture(const char *name)
{
    // NOTES_TEST_FILES has to expand to a string literal, since the compiler joins it to the "/"
    // after it.
    return QStringLiteral(NOTES_TEST_FILES "/") + QLatin1String(name);
}

// Writes a shell script that takes the converter's place and returns its path. The file is closed
// before it is made executable and run, because Linux refuses to start a program that is still
// open for writing.
QString makeScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body);
    f.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class OpenFileTest : public ::testing::Test {
protected:
    // The known text goes in first and the changed mark is cleared last, so whatever a test later
    // finds in either comes from opening the file.
    void SetUp() override
    {
        window.SetupHTMLEditor(&source, true);
        window.LoadEditor();
        window.HtmlEditor1->setOuterHtml(QStringLiteral("<p>Written before</p>"));
        window.HtmlEditor1->setModified(false);
    }
    // Members are destroyed in reverse order, which takes source away before window. Hiding here
    // happens while both still exist.
    void TearDown() override { window.hide(); }

    // "Open File" clicked, the file dialog answered with the file.
    void open(const QString &fileName)
    {
        // The answer has to be in place before the click: mouseClick delivers its events at once,
        // so the dialog is asked before that call returns.
        dialogs.answer = fileName;
        QAction *open = window.findChild<QAction *>(QStringLiteral("sbOpen"));
        QTest::mouseClick(window.RzToolbar1->widgetForAction(open), Qt::LeftButton);
    }

    // The recorders come before the window, so they exist when it is built and are still there
    // when it is destroyed.
    omtest::RecordingMessages messages;
    omtest::RecordingFileDialogs dialogs;
    THTMLEditor_VCL window;
    QTextEdit source;
    QTemporaryDir dir;
};

struct WordFile {
    const char *name;
    const char *file;
};

// The Word and the RTF file go through the same checks, so both formats have to end up as the same
// note.
class OpenWordFile : public OpenFileTest, public ::testing::WithParamInterface<WordFile> {};

TEST_P(OpenWordFile, ShowsItsBoldListTableAndPicture)
{
    if (window.Converter.program.isEmpty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup installs it)";
    // The file is opened from a copy whose name holds a space, which also takes that path through
    // the converter. The suffix is kept from the fixture, and the untouched fixture serves for the
    // byte comparison at the end.
    const QString copy = dir.filePath(QStringLiteral("pump notes.") + QFileInfo(fixture(GetParam().file)).suffix());
    ASSERT_TRUE(QFile::copy(fixture(GetParam().file), copy));
    open(copy);
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();

    QTextDocument *document = window.HtmlEditor1->document();
    const QString text = document->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Pump seal replaced."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Written before")));
    // SetUp cleared this mark, so a file read into the note counts as a change still to be saved.
    EXPECT_TRUE(window.HtmlEditor1->isModified());
    QStringList bold, items;
    int pictures = 0;
    QTextTable *table = nullptr;
    // Stepping with next() also visits the blocks inside table cells, so one walk finds the list
    // items, the table, the bold text and the picture.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b.textList() && b.textList()->format().style() == QTextListFormat::ListDecimal)
            items << b.text();
        // currentTable() gives null outside a table, so this keeps trying until the first block
        // that lies in one and then holds on to that table.
        if (!table)
            table = QTextCursor(b).currentTable();
        // A fragment is a run of text with one character format, so a bold word inside a sentence
        // comes out as a fragment of its own.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QString name = f.toImageFormat().name();
                EXPECT_TRUE(name.startsWith(QStringLiteral("data:image/png;base64,"))) << "held in the note";
                // The picture is looked up under the same data address that names it. If none were
                // held there, the QImage would be null with size 0 x 0 and the comparison with 4 x
                // 3 would fail.
                EXPECT_EQ(document->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size(),
                          QSize(4, 3));
                ++pictures;
            } else if (f.fontWeight() >= QFont::Bold) {
                bold << it.fragment().text();
            }
        }
    }
    // The whole list is compared, so a table heading or list number turned bold by the conversion
    // would fail here as an extra entry.
    EXPECT_EQ(bold, QStringList{QStringLiteral("seal")});
    EXPECT_EQ(items, (QStringList{QStringLiteral("Drain the tank"), QStringLiteral("Replace the seal")}));
    // An assertion, because the lines below use the pointer.
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 2);
    // Rows and columns count from 0, so these are the two cells of the second row.
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("Seal"));
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("2"));
    EXPECT_EQ(pictures, 1);

    // Saving to a file writes HTML, never over the file opened.
    dialogs.answer.clear();
    // With no answer from the dialog the save has to report false. That a Save dialog was asked
    // for at all shows that the opened file's name was not simply taken as the target.
    EXPECT_FALSE(window.HtFileSave1Execute());
    EXPECT_EQ(dialogs.asked.last().request.kind, omui::FileDialogKind::Save);
    QFile original(fixture(GetParam().file)), opened(copy);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), original.readAll());
}

INSTANTIATE_TEST_SUITE_P(Files, OpenWordFile,
                         ::testing::Values(WordFile{"word", "pump.docx"}, WordFile{"rtf", "pump.rtf"}),
                         omtest::RowName());

}  // namespace

// What the converter is given: its bounds, its sandbox, and the file last,
// after "--" and as an absolute path, so that a name like an option is read
// as a file; no shell reads any of it.
TEST_F(OpenFileTest, TheConverterIsGivenTheFileAsAFileNeverAsAnOption)
{
    // The script appends its arguments to this log, one to a line, and then prints a paragraph as
    // the converted note. It uses printf with "%s" because echo could take an argument such as
    // "-n" as its own option.
    const QString log = dir.filePath(QStringLiteral("arguments"));
    window.Converter.program =
        makeScript(dir.filePath(QStringLiteral("pandoc")), "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                                               log.toUtf8() + "'; done\necho '<p>Converted</p>'\n");
    // The name begins like an option and holds a semicolon and a command substitution, which a
    // shell would act on. It has no slash, so it is still one valid file name.
    const QString name = dir.filePath(QStringLiteral("--output=x;$(id).docx"));
    QFile(name).open(QIODevice::WriteOnly);
    open(name);
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(window.HtmlEditor1->toPlainText(), QStringLiteral("Converted"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The log ends with a line break, which would otherwise give an empty last entry.
    const QStringList args = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Keeps args.size() - 2 below from going under zero.
    ASSERT_GE(args.size(), 3);
    // These go to the Haskell runtime pandoc is built on, not to pandoc itself: the heap may grow
    // to 1024 MB, "-RTS" ends the runtime's options, and "--RTS" stops it from looking for more in
    // what follows. They have to come first for that to cover the rest.
    EXPECT_EQ(args.mid(0, 4), (QStringList{"+RTS", "-M1024m", "-RTS", "--RTS"}));
    EXPECT_TRUE(args.contains(QStringLiteral("--sandbox")));
    // The file is empty, so the format can only have come from its suffix.
    EXPECT_TRUE(args.contains(QStringLiteral("--from=docx")));
    EXPECT_EQ(args.mid(args.size() - 2), (QStringList{"--", name}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x;$(id).docx"))));
}

namespace {

// One way for opening to fail. arrange runs before the file is opened and may change the window's
// converter; reason needs to hold just the beginning of the message, so a row can stop before
// words that pandoc or the system adds.
struct Refusal {
    const char *name;
    std::function<QString(OpenFileTest &, THTMLEditor_VCL &, const QTemporaryDir &)> arrange;  // gives the file
    QString reason;  // after "could not be opened: "
};

class RefusedFile : public OpenFileTest, public ::testing::WithParamInterface<Refusal> {};

// The file is closed when f goes out of scope, before the caller uses the path. It gets no execute
// permission, which the row with a converter that cannot start relies on.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    QFile f(dir.filePath(QLatin1String(name)));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

// Each of these is refused naming the file and why, and the editor keeps the
// text it had, unchanged and not marked as changed.
TEST_P(RefusedFile, SaysWhyAndKeepsTheText)
{
    const QString fileName = GetParam().arrange(*this, window, dir);
    // This comes after arrange, which may have set a script as the converter. So the row with a
    // failing script still runs without pandoc installed, while the row that needs the real pandoc
    // is skipped.
    if (window.Converter.program.isEmpty() && GetParam().reason.startsWith(QLatin1String("pandoc could not read")))
        GTEST_SKIP() << "pandoc is not installed (scripts/setup installs it)";
    open(fileName);
    // An assertion, since first() below needs an entry; a second message for the same failure
    // would also be wrong.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().icon, omui::Icon::Error);
    const QString start = QStringLiteral("The file \"%1\" could not be opened: ").arg(fileName);
    // Compares as many characters as the expected beginning has and ignores the rest.
    EXPECT_EQ(messages.shown.first().text.left(start.size() + GetParam().reason.size()), start + GetParam().reason)
        << messages.shown.first().text.toStdString();
    EXPECT_EQ(window.HtmlEditor1->toPlainText(), QStringLiteral("Written before"));
    EXPECT_FALSE(window.HtmlEditor1->isModified());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(Refusal{"not a Word file",
                              [](OpenFileTest &, THTMLEditor_VCL &, const QTemporaryDir &dir) {
                                  return writeFile(dir, "letter.docx", "This is no Word file.");
                              },
                              QStringLiteral("pandoc could not read it (")},
                      Refusal{"no converter installed",
                              [](OpenFileTest &, THTMLEditor_VCL &w, const QTemporaryDir &) {
                                  // Clears whatever program the window had found, so the row gives
                                  // the same result with and without pandoc installed.
                                  w.Converter.program.clear();
                                  return fixture("pump.rtf");
                              },
                              QStringLiteral("pandoc, which reads Word and RTF files, is not installed.")},
                      Refusal{"a converter that cannot start",
                              [](OpenFileTest &, THTMLEditor_VCL &w, const QTemporaryDir &dir) {
                                  w.Converter.program = writeFile(dir, "pandoc", "not a program");
                                  return fixture("pump.rtf");
                              },
                              QStringLiteral("pandoc could not be started (")},
                      Refusal{"past the time bound",
                              [](OpenFileTest &, THTMLEditor_VCL &w, const QTemporaryDir &dir) {
                                  // The script would run for 30 seconds against a bound of 2, so a
                                  // bound that did not work would show as a slow test as well as a
                                  // wrong message.
                                  w.Converter.program =
                                      makeScript(dir.filePath(QStringLiteral("pandoc")), "sleep 30\n");
                                  w.Converter.seconds = 2;
                                  return fixture("pump.docx");
                              },
                              QStringLiteral("pandoc did not finish reading it within 2 seconds.")},
                      Refusal{"output past the bound",
                              [](OpenFileTest &, THTMLEditor_VCL &w, const QTemporaryDir &dir) {
                                  w.Converter.program = makeScript(dir.filePath(QStringLiteral("pandoc")),
                                                                   "while :; do echo '<p>more</p>'; done\n");
                                  w.Converter.outputBytes = 1024 * 1024;
                                  return fixture("pump.docx");
                              },
                              QStringLiteral("it is larger than a note can hold (over 1 MB as HTML).")},
                      Refusal{"a converter that fails",
                              [](OpenFileTest &, THTMLEditor_VCL &w, const QTemporaryDir &dir) {
                                  // The text goes to standard error and the exit code is not zero;
                                  // the message has to carry that text in its brackets, without
                                  // the line break.
                                  w.Converter.program = makeScript(dir.filePath(QStringLiteral("pandoc")),
                                                                   "echo 'Unknown input format' >&2\nexit 21\n");
                                  return fixture("pump.docx");
                              },
                              QStringLiteral("pandoc could not read it (Unknown input format).")},
                      Refusal{"no such file",
                              [](OpenFileTest &, THTMLEditor_VCL &, const QTemporaryDir &dir) {
                                  return dir.filePath(QStringLiteral("gone.docx"));
                              },
                              QStringLiteral("No such file or directory.")},
                      Refusal{"a note the editor cannot show",
                              [](OpenFileTest &, THTMLEditor_VCL &, const QTemporaryDir &dir) {
                                  // 40 levels are far past the 8 that the message names, so the
                                  // refusal does not hang on the exact edge.
                                  return writeFile(dir, "deep.htm",
                                                   omtest::nestedTables(40, QStringLiteral("Deep")).toUtf8());
                              },
                              QStringLiteral("it holds tables nested more than 8 deep, more than a note can show.")}),
    omtest::RowName());

}  // namespace
