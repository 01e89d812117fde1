/*
 * Checks the underlining of misspelt words in an editor and the finding of the word at a cursor. A
 * highlighter joins a shared checker to one document, and the tests read its marks back from the
 * editor while they change the checker, the word test and the switches. Word lists load in the
 * background, so the order of starting a load, attaching a highlighter and running the event loop
 * matters.
 */
#include "tests/support/omSpellMarks.h"

#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omSpellHighlighter.h"
#include "platform/spell/omWords.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTextEdit>

#include <gtest/gtest.h>

using omspell::DictionaryKind;

namespace {

// Uses the English system dictionary alone, so a word's validity does not depend on a user's own
// list.
class EditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString sys = QStringLiteral("/usr/share/hunspell/");
        checker.addDictionary({DictionaryKind::Hunspell, sys + "en_US.dic", sys + "en_US.aff", 1033, true, {}});
        checker.loadDictionaries();
        checker.setCheckAsYouType(true);
    }
    QStringList underlined() const { return underlined(editor); }
    // Static and given the editor, so that a test with editors of its own can read their marks as
    // well.
    static QStringList underlined(const QTextEdit &edit) { return omtest::underlinedWords(edit); }
    omspell::SpellChecker checker;
    QTextEdit editor;
};

}  // namespace

TEST_F(EditingTest, MisspeltWordsAreUnderlinedWithoutChangingTheText)
{
    editor.setPlainText(QStringLiteral("The pumpp leaks oil"));
    int changes = 0;
    QObject::connect(&editor, &QTextEdit::textChanged, [&] { ++changes; });
    auto *marks = new omspell::SpellHighlighter(&checker, editor.document());
    EXPECT_EQ(underlined(), QStringList{"pumpp"});
    // Highlighting put off to the event loop would run here, so a change it caused would be
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);  // a data-bound editor must not see an edit
    EXPECT_FALSE(editor.document()->isModified());

    // The test given here takes the dictionary's place: "pumpp" passes it and loses its mark,
    // while the correct word "leaks" gets one.
    marks->setWordTest([](const QString &w) { return w != QLatin1String("leaks"); });
    EXPECT_EQ(underlined(), QStringList{"leaks"});
    marks->setMarksEnabled(false);
    EXPECT_TRUE(underlined().isEmpty());
    marks->setMarksEnabled(true);
    // Marks need both switches: the highlighter's own is on again here, and turning off the
    // checker's setting still clears them.
    checker.setCheckAsYouType(false);
    EXPECT_TRUE(underlined().isEmpty());
    EXPECT_EQ(changes, 0);
}

// Word lists are read on a thread of their own: a highlighter that does not
// wait for them marks nothing until they are read, then marks what one that
// waits marked at once; reading again while a reading runs ends with the
// later paths.
TEST_F(EditingTest, MarksComeWhenTheWordListsAreRead)
{
    QTextEdit waiting, notWaiting;
    for (QTextEdit *e : {&waiting, &notWaiting})
        e->setPlainText(QStringLiteral("The pumpp leaks"));
    // Set up before loading starts, so that a signal sent early is not missed.
    QSignalSpy read(&checker, &omspell::SpellChecker::wordsChanged);
    checker.loadDictionaries();
    new omspell::SpellHighlighter(&checker, notWaiting.document(),
                                  omspell::SpellHighlighter::WhileReading::MarkWhenRead);
    // Reading may already be over on a fast machine, so the empty list is only required while it
    // still runs.
    if (checker.isLoading()) {
        EXPECT_TRUE(underlined(notWaiting).isEmpty());
    }
    new omspell::SpellHighlighter(&checker, waiting.document());
    EXPECT_EQ(underlined(waiting), QStringList{"pumpp"});
    EXPECT_FALSE(checker.isLoading());
    // The signal may have arrived already. Waiting without looking at the count first would then
    // wait for a second one and time out.
    ASSERT_TRUE(read.count() > 0 || read.wait(10000));
    EXPECT_EQ(underlined(notWaiting), QStringList{"pumpp"});

    // Starts a reading that has to fail, then replaces it at once. If the first result won, the
    // dictionary would end up not loaded.
    checker.dictionary(0).path = QStringLiteral("/nonexistent/en_US.dic");
    checker.loadDictionaries();
    checker.dictionary(0).path = QStringLiteral("/usr/share/hunspell/en_US.dic");
    checker.loadDictionaries();
    EXPECT_TRUE(checker.isLoaded(0));
    EXPECT_FALSE(checker.isValidWord(QStringLiteral("pumpp")));
    read.clear();
    ASSERT_TRUE(read.wait(10000));
    // Gives a late signal from the replaced reading the chance to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(read.count(), 1);  // only the later reading reports
}

TEST_F(EditingTest, WordAtTheCursor)
{
    editor.setPlainText(QStringLiteral("fix the pumpp now"));
    // A position right behind a word belongs to it: "fix" ends at 3, "pumpp" fills 8 to 12 and so
    // also answers to 13, and 17 is the end of the text.
    const struct {
        int pos;
        const char *word;
    } cases[] = {{0, "fix"}, {3, "fix"}, {9, "pumpp"}, {13, "pumpp"}, {17, "now"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pos);
        QTextCursor cur(editor.document());
        cur.setPosition(c.pos);
        EXPECT_EQ(omspell::selectWordAt(cur), QString::fromUtf8(c.word));
        EXPECT_EQ(cur.selectedText(), QString::fromUtf8(c.word));
    }
    editor.setPlainText(QStringLiteral("a  b"));
    QTextCursor gap(editor.document());
    // Lies between the two spaces and touches no word, so the result is empty and the cursor
    // selects nothing.
    gap.setPosition(2);
    EXPECT_TRUE(omspell::selectWordAt(gap).isEmpty());
    EXPECT_FALSE(gap.hasSelection());
}
