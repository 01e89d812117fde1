#include "tests/support/omRecordingMessages.h"

#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omSpellDialog.h"
#include "platform/spell/omSpellHighlighter.h"
#include "platform/spell/omWords.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

using omspell::DictionaryKind;

namespace {

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString sys = QStringLiteral("/usr/share/hunspell/");
        checker.addDictionary({DictionaryKind::Hunspell, sys + "en_US.dic", sys + "en_US.aff", 1033, true});
        checker.loadDictionaries();
        checker.setCheckAsYouType(true);
    }
    // The underlined words of the editor's first block.
    QStringList underlined() const { return underlined(editor); }
    static QStringList underlined(const QTextEdit &edit)
    {
        QStringList out;
        const QTextBlock b = edit.document()->firstBlock();
        for (const QTextLayout::FormatRange &r : b.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                out << b.text().mid(r.start, r.length);
        return out;
    }
    omspell::SpellChecker checker;
    QTextEdit editor;
    omtest::RecordingMessages messages;
};

}  // namespace

TEST_F(EditingTest, MisspeltWordsAreUnderlinedWithoutChangingTheText)
{
    editor.setPlainText(QStringLiteral("The pumpp leaks oil"));
    int changes = 0;
    QObject::connect(&editor, &QTextEdit::textChanged, [&] { ++changes; });
    auto *marks = new omspell::SpellHighlighter(&checker, editor.document());
    EXPECT_EQ(underlined(), QStringList{"pumpp"});
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);  // a data-bound editor must not see an edit
    EXPECT_FALSE(editor.document()->isModified());

    marks->setWordTest([](const QString &w) { return w != QLatin1String("leaks"); });
    EXPECT_EQ(underlined(), QStringList{"leaks"});
    marks->setMarksEnabled(false);
    EXPECT_TRUE(underlined().isEmpty());
    marks->setMarksEnabled(true);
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
    QSignalSpy read(&checker, &omspell::SpellChecker::wordsChanged);
    checker.loadDictionaries();
    new omspell::SpellHighlighter(&checker, notWaiting.document(),
                                  omspell::SpellHighlighter::WhileReading::MarkWhenRead);
    if (checker.isLoading()) {
        EXPECT_TRUE(underlined(notWaiting).isEmpty());
    }
    new omspell::SpellHighlighter(&checker, waiting.document());
    EXPECT_EQ(underlined(waiting), QStringList{"pumpp"});
    EXPECT_FALSE(checker.isLoading());
    ASSERT_TRUE(read.count() > 0 || read.wait(10000));
    EXPECT_EQ(underlined(notWaiting), QStringList{"pumpp"});

    checker.dictionary(0).path = QStringLiteral("/nonexistent/en_US.dic");
    checker.loadDictionaries();
    checker.dictionary(0).path = QStringLiteral("/usr/share/hunspell/en_US.dic");
    checker.loadDictionaries();
    EXPECT_TRUE(checker.isLoaded(0));
    EXPECT_FALSE(checker.isValidWord(QStringLiteral("pumpp")));
    read.clear();
    ASSERT_TRUE(read.wait(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(read.count(), 1);  // only the later reading reports
}

TEST_F(EditingTest, WordAtTheCursor)
{
    editor.setPlainText(QStringLiteral("fix the pumpp now"));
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
    gap.setPosition(2);
    EXPECT_TRUE(omspell::selectWordAt(gap).isEmpty());
    EXPECT_FALSE(gap.hasSelection());
}

TEST_F(EditingTest, DialogGoesFromTheCursorRoundToItAndChangesWords)
{
    editor.setPlainText(QStringLiteral("aaxq fine bbxq fine ccxq"));
    QTextCursor c(editor.document());
    c.setPosition(10);  // at "bbxq"
    editor.setTextCursor(c);
    omspell::SpellDialog dialog(&checker, &editor);
    ASSERT_TRUE(dialog.findNext());
    EXPECT_EQ(dialog.currentWord(), "bbxq");
    dialog.change(QStringLiteral("longer"));
    EXPECT_EQ(dialog.currentWord(), "ccxq");
    dialog.ignoreOnce();
    EXPECT_EQ(dialog.currentWord(), "aaxq");  // wrapped to the start
    dialog.change(QStringLiteral("a"));
    EXPECT_TRUE(dialog.currentWord().isEmpty());  // back at the starting point
    EXPECT_EQ(editor.toPlainText(), "a fine longer fine ccxq");
}

TEST_F(EditingTest, IgnoreAllSkipsLaterOccurrencesAndRunReportsTheEnd)
{
    editor.setPlainText(QStringLiteral("zqx fine zqx"));
    omspell::SpellDialog dialog(&checker, &editor);
    ASSERT_TRUE(dialog.findNext());
    EXPECT_EQ(dialog.currentWord(), "zqx");
    dialog.ignoreAll();
    EXPECT_TRUE(dialog.currentWord().isEmpty());

    omspell::SpellDialog::run(&checker, &editor, nullptr);  // nothing left: no dialog, one message
    EXPECT_EQ(messages.texts(), QStringList{"The spelling check is complete."});
}
