// Auto-correct as the user types, in a text editor that follows the checker:
// what it corrects and leaves, the undo step it makes, the text it never
// touches, the formats it keeps and its settings in the options dialog.
#include "tests/support/omTyping.h"

#include "platform/spell/omAutoCorrect.h"
#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omSpellOptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using omspell::DictionaryKind;

namespace {

class AutoCorrectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString sys = QStringLiteral("/usr/share/hunspell/");
        checker.addDictionary({DictionaryKind::Hunspell, sys + "en_US.dic", sys + "en_US.aff", 1033, true, {}});
        checker.loadDictionaries();
        omspell::AutoCorrectOptions on;
        on.enabled = true;
        checker.setAutoCorrectOptions(on);
        omspell::AutoCorrect::attach(&checker, &editor);
    }
    void type(const char *keys) { omtest::typeKeys(&editor, QString::fromUtf8(keys)); }
    QString text() const { return editor.toPlainText(); }
    void undo() { QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier); }

    omspell::SpellChecker checker;
    QTextEdit editor;
};

}  // namespace

TEST_F(AutoCorrectTest, FinishedWordsAreCorrectedAndTheRestLeftAsTyped)
{
    const struct {
        const char *typed, *shown;
    } cases[] = {
        // cAPS LOCK, TWo INitial CApitals, first letters of sentences and of
        // paragraphs; a word is finished by a blank, punctuation or Enter.
        {"hELLO wORLD. THe GReat pump\nit leaks\n", "Hello World. The Great pump\nIt leaks\n"},
        {"tHE, pUMP! wHY", "The, Pump! wHY"},  // the last word is not finished yet
        {"hELLP\bO ", "Hello "},                // mended with Backspace while typing
        {"leak. it drips.) then \"stop.\" now? yes\n", "Leak. It drips.) Then \"stop.\" Now? Yes\n"},
        {"DOn't say wELL-KNOWN ", "Don't say Well-known "},
        // Abbreviations with a period inside, addresses and words with digits.
        {"e.g. the pump\n", "e.g. the pump\n"},
        {"call www.example.com. then ann@example.com. then\n", "Call www.example.com. then ann@example.com. then\n"},
        {"http://x.com/tHE?id=hELLO wORD2 tHE2 ", "http://x.com/tHE?id=hELLO wORD2 tHE2 "},
        {"ok.the pump ", "ok.the pump "},
        // Words the dictionary holds as written, plurals of capitals, mixed
        // case and words of two letters.
        {"iOS, HXs and MHz. eBay dB iT ", "iOS, HXs and MHz. eBay dB iT "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        editor.clear();
        type(c.typed);
        EXPECT_EQ(text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(AutoCorrectTest, WhatAnInputMethodCommitsIsTypedText)
{
    type("hEL");
    QInputMethodEvent accent;
    accent.setCommitString(QStringLiteral("\u00c1"));  // Á, composed from a dead key
    QApplication::sendEvent(&editor, &accent);
    type("N ");
    EXPECT_EQ(text(), "Hel\u00e1n ");
}

TEST_F(AutoCorrectTest, UndoRightAfterACorrectionGivesBackWhatWasTypedAndItIsNotMadeAgain)
{
    type("hELLO ");
    ASSERT_EQ(text(), "Hello ");
    undo();
    EXPECT_EQ(text(), "hELLO ");
    type("\b ");  // the word finished again at the same place
    EXPECT_EQ(text(), "hELLO ");
    type("wORLD. ");
    EXPECT_EQ(text(), "hELLO World. ");
    undo();
    EXPECT_EQ(text(), "hELLO wORLD. ");
    undo();  // then the typing, as the editor groups it
    EXPECT_EQ(text(), "hELLO");

    editor.clear();
    type("tHE,");
    ASSERT_EQ(text(), "The,");
    undo();
    type(" ");  // the blank finishes the same word once more
    EXPECT_EQ(text(), "tHE, ");
}

TEST_F(AutoCorrectTest, TextNotTypedIsNeverCorrected)
{
    const struct {
        const char *how;
        std::function<void(QTextEdit &)> put;
    } cases[] = {
        {"loaded", [](QTextEdit &e) { e.setHtml(QStringLiteral("<p>tHE</p>")); }},
        {"set by the program", [](QTextEdit &e) { e.textCursor().insertText(QStringLiteral("tHE")); }},
        {"pasted",
         [](QTextEdit &e) {
             QApplication::clipboard()->setText(QStringLiteral("tHE"));
             QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
         }},
        {"typed after a pasted start",
         [](QTextEdit &e) {
             QApplication::clipboard()->setText(QStringLiteral("t"));
             QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
             QTest::keyClicks(&e, QStringLiteral("HE"));
         }},
        {"read-only",
         [](QTextEdit &e) {
             e.setPlainText(QStringLiteral("tHE"));
             e.setReadOnly(true);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        editor.setReadOnly(false);
        editor.clear();
        c.put(editor);
        editor.moveCursor(QTextCursor::End);
        type(" ");
        EXPECT_EQ(text().trimmed(), "tHE");
    }
    // Typing goes on to be corrected after them.
    editor.setReadOnly(false);
    editor.moveCursor(QTextCursor::End);
    type(" wORLD ");
    EXPECT_EQ(text(), "tHE World ");
}

TEST_F(AutoCorrectTest, CorrectedLettersKeepTheirFormats)
{
    type("t");
    editor.setFontItalic(true);
    type("HE");
    editor.setFontItalic(false);
    editor.setFontWeight(QFont::Bold);
    type(" ");
    ASSERT_EQ(text(), "The ");
    QTextCursor c(editor.document());
    for (int i = 1; i <= 4; ++i) {
        c.setPosition(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(c.charFormat().fontItalic(), i == 2 || i == 3);
        EXPECT_EQ(c.charFormat().fontWeight() == QFont::Bold, i == 4);
    }
}

TEST_F(AutoCorrectTest, TheOptionsSwitchEachCorrectionAndAutoCorrectAsAWhole)
{
    const struct {
        const char *box;
        const char *shown;
    } cases[] = {
        {"", "Hello. The. The\n"},
        {"cbCorrectCapsLock", "hELLO. The. The\n"},
        {"cbCorrectTwoInitialCapitals", "Hello. THe. The\n"},
        {"cbCapitalizeSentences", "Hello. The. the\n"},
        {"cbAutoCorrect", "hELLO. THe. the\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        checker.setAutoCorrectOptions({true, true, true, true});
        {
            omspell::SpellOptionsDialog options(&checker);
            if (*c.box)
                QTest::mouseClick(options.findChild<QCheckBox *>(QLatin1String(c.box)), Qt::LeftButton);
            QTest::mouseClick(options.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        }
        editor.clear();
        type("hELLO. THe. the\n");
        EXPECT_EQ(text(), QString::fromUtf8(c.shown));
    }

    // Off as a whole, each correction keeps its setting, not to be changed
    // until auto-correct is on again; Cancel changes nothing.
    omspell::SpellOptionsDialog options(&checker);
    EXPECT_FALSE(options.cbAutoCorrect->isChecked());
    EXPECT_TRUE(options.cbCorrectCapsLock->isChecked());
    EXPECT_FALSE(options.cbCorrectCapsLock->isEnabled());
    QTest::mouseClick(options.cbAutoCorrect, Qt::LeftButton);
    EXPECT_TRUE(options.cbCorrectCapsLock->isEnabled());
    QTest::mouseClick(options.findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    EXPECT_FALSE(checker.autoCorrectOptions().enabled);
}
