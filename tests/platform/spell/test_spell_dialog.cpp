// The spelling dialog and the checker's options, driven as a user drives them:
// buttons clicked, the sentence typed over, suggestions picked, options ticked.
#include "tests/support/omRecordingMessages.h"
#include "tests/support/omSpellMarks.h"

#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omSpellDialog.h"
#include "platform/spell/omSpellHighlighter.h"
#include "platform/spell/omSpellOptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using omspell::DictionaryKind;
using omspell::SpellDialog;

namespace {

// Ends in a slash because file names are appended to it directly, as in kSystem + "en_US.dic".
const QString kSystem = QStringLiteral("/usr/share/hunspell/");

// Drives a real dialog over a real editor and checker. A test calls open() first, since the
// helpers that look up widgets go through the dialog pointer, which is null until then.
class DialogTest : public ::testing::Test {
protected:
    // The order of adding fixes the indexes that the options test uses: 0 is English, 1 the custom
    // list, 2 Spanish. A dictionary inserted before these would shift them.
    void SetUp() override
    {
        // Lies in the temporary directory, so words added by a test go to a file of its own. The
        // name holds a space, which the path handling has to bear.
        userFile = dir.filePath(QStringLiteral("Ann Smith.dic"));
        checker.addDictionary(
            {DictionaryKind::Hunspell, kSystem + "en_US.dic", kSystem + "en_US.aff", 1033, true, "English (United States)"});
        checker.addDictionary({DictionaryKind::User, userFile, QString(), 0, true, "Custom dictionary"});
        // Added switched off, so a Spanish word such as "canción" counts as misspelt until a test
        // ticks this dictionary.
        checker.addDictionary(
            {DictionaryKind::Hunspell, kSystem + "es_MX.dic", kSystem + "es_MX.aff", 2058, false, "Spanish (Mexico)"});
        checker.loadDictionaries();
        checker.setCheckAsYouType(true);
        editor.resize(400, 200);
    }
    // Destroys the dialog while the editor and checker whose addresses it was given still exist.
    void TearDown() override { dialog.reset(); }

    // The dialog over the editor's text, checking from the given position and
    // showing the first word to report.
    SpellDialog &open(const QString &text, int from = 0, bool html = false)
    {
        if (html)
            editor.setHtml(text);
        else
            editor.setPlainText(text);
        // The cursor is placed before the dialog is made, because the check starts from it and is
        // complete when it comes round to it again.
        QTextCursor c(editor.document());
        c.setPosition(from);
        editor.setTextCursor(c);
        dialog = std::make_unique<SpellDialog>(&checker, &editor);
        // With nothing to report the dialog stays hidden, but it is still returned so that its
        // state can be examined.
        if (dialog->findNext())
            dialog->show();
        return *dialog;
    }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(QLatin1String(name)); }
    // The assertions leave this helper, not the calling test: after a failed click the test runs
    // on and its later checks fail too. A disabled button counts as a failure, since a mouse click
    // on it would do nothing and go unnoticed.
    void click(const char *name) const
    {
        QPushButton *b = button(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QTextEdit *sentence() const { return dialog->findChild<QTextEdit *>(QStringLiteral("editNotInDictionary")); }
    QListWidget *suggestionList() const { return dialog->findChild<QListWidget *>(QStringLiteral("listSuggestions")); }
    QString label() const { return dialog->findChild<QLabel *>(QStringLiteral("lblNotInDictionary"))->text(); }
    // Picks a suggestion with the mouse.
    void pick(const QString &word) const
    {
        // Exactly one match is required. Otherwise the failure lists the suggestions there were,
        // which helps when another dictionary offers different words.
        const QList<QListWidgetItem *> found = suggestionList()->findItems(word, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << dialog->currentSuggestions().join(',').toStdString();
        QListWidget *list = suggestionList();
        // The item's rectangle is in viewport coordinates, so an item scrolled out of sight would
        // give a point outside the viewport and the click would miss.
        list->scrollToItem(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        ASSERT_EQ(list->currentItem(), found[0]);
    }
    // Types over the marked word of the sentence box.
    void typeOverWord(const QString &text) const
    {
        QTextEdit *box = sentence();
        // Finds the first place of the word in the sentence, which need not be the reported one if
        // the word occurs twice. In "The pumpp leaks oil." it is 4, so 4 to 9 is selected.
        const int at = int(box->toPlainText().indexOf(dialog->currentWord()));
        QTextCursor c(box->document());
        c.setPosition(at);
        c.setPosition(at + int(dialog->currentWord().size()), QTextCursor::KeepAnchor);
        box->setTextCursor(c);
        box->setFocus();
        // The first key replaces the selection and the others follow it, as when a user types over
        // a marked word.
        QTest::keyClicks(box, text);
    }
    QStringList underlined() const { return omtest::underlinedWords(editor); }
    // Runs the action, which opens the options modally, and works them as the
    // callback does; false when no options showed.
    static bool withOptions(const std::function<void()> &action,
                            const std::function<void(omspell::SpellOptionsDialog &)> &work)
    {
        bool shown = false;
        // Queued before the action, because the action blocks in the modal dialog's event loop and
        // this callback runs inside that loop. The lambda holds references to locals here, so the
        // action has to run an event loop before it returns.
        QTimer::singleShot(0, [&] {
            auto *options = qobject_cast<omspell::SpellOptionsDialog *>(QApplication::activeModalWidget());
            if (!options)
                return;
            shown = true;
            work(*options);
            // Closes options that the callback left open. Otherwise the modal loop would go on and
            // the action would not return.
            if (options->isVisible())
                options->reject();
        });
        action();
        return shown;
    }
    // Puts text and tick into one string per row, so a whole list is compared at once: an unticked
    // Spanish row becomes "Spanish (Mexico)-".
    static QStringList items(const QListWidget &list)
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text() + (list.item(i)->checkState() == Qt::Checked ? "+" : "-");
        return out;
    }
    omtest::RecordingMessages messages;
    QTemporaryDir dir;
    QString userFile;
    omspell::SpellChecker checker;
    QTextEdit editor;
    // Declared last and so destroyed first, before the editor and checker it points to.
    std::unique_ptr<SpellDialog> dialog;
};

}  // namespace

// Position 21 is the T of "Then", so "pumpp" at 8 lies behind the start and has to come last,
// after the check wraps. Each reported word is answered with a different button on the way.
TEST_F(DialogTest, ChecksFromTheCursorRoundToItWithTheWordMarkedInItsSentence)
{
    SpellDialog &d = open(QStringLiteral("Fix the pumpp today. Then the valv is stuk. Orvane zqxw then, zqxw"), 21);
    ASSERT_EQ(d.currentWord(), "valv");
    EXPECT_EQ(label(), "Not in Dictionary:");
    EXPECT_EQ(sentence()->toPlainText(), "Then the valv is stuk.");
    EXPECT_EQ(editor.textCursor().selectedText(), "valv");
    QTextCursor inBox(sentence()->document());
    // A cursor's charFormat is that of the character before it. "valv" fills 9 to 12 in the box,
    // so position 10 reads its first letter, while 3 and 15 read letters of "Then" and "is".
    for (const auto &[at, red] : {std::pair{10, true}, std::pair{3, false}, std::pair{15, false}}) {
        inBox.setPosition(at);
        EXPECT_EQ(inBox.charFormat().foreground().color() == Qt::red, red) << at;
    }
    EXPECT_EQ(button("btnCancel")->text(), "Cancel");
    EXPECT_FALSE(button("btnUndo")->isEnabled());

    pick(QStringLiteral("valve"));
    click("btnChange");
    EXPECT_EQ(d.currentWord(), "stuk");
    // The caption turns from Cancel to Close once a change has been made, since closing no longer
    // leaves the text as it was.
    EXPECT_EQ(button("btnCancel")->text(), "Close");
    ASSERT_FALSE(d.currentSuggestions().isEmpty());
    // Kept because the suggestion depends on the installed dictionary. The final text is compared
    // with whatever was offered here.
    const QString first = d.currentSuggestions().first();
    click("btnChange");  // the first suggestion is chosen when the word is shown
    ASSERT_EQ(d.currentWord(), "Orvane");
    click("btnAddToDictionary");
    // A second dictionary object reads the file afresh, which shows that the word reached the disk
    // and not just the checker's memory.
    omspell::UserDictionary saved;
    saved.setPath(userFile);
    saved.load();
    EXPECT_EQ(saved.words(), QSet<QString>{"Orvane"});
    ASSERT_EQ(d.currentWord(), "zqxw");
    click("btnIgnoreAll");  // and its second place is not reported
    ASSERT_EQ(d.currentWord(), "pumpp");  // wrapped to the start
    EXPECT_EQ(sentence()->toPlainText(), "Fix the pumpp today.");
    click("btnIgnoreOnce");
    EXPECT_EQ(d.result(), QDialog::Accepted);  // back at the starting point: complete
    // The two changed words differ from the start text, and the ignored and added ones stand as
    // typed.
    EXPECT_EQ(editor.toPlainText(), "Fix the pumpp today. Then the valve is " + first + ". Orvane zqxw then, zqxw");
    // Finishing through the dialog's own buttons shows no message. The one about completion
    // appears when the check is started with SpellDialog::run.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The check starts at 15, the T of "Then", yet the "recieve" at 3 is changed too: Change All
// covers the whole text, not just the part ahead of the cursor.
TEST_F(DialogTest, ChangeAllChangesEveryPlaceAndLaterChecksChangeItWithoutAsking)
{
    SpellDialog &d = open(QStringLiteral("We recieve it. Then recieve more, recieve all, pumpp."), 15);
    ASSERT_EQ(d.currentWord(), "recieve");
    pick(QStringLiteral("receive"));
    click("btnChangeAll");
    EXPECT_EQ(editor.toPlainText(), "We receive it. Then receive more, receive all, pumpp.");
    EXPECT_EQ(d.currentWord(), "pumpp");

    // For the checker's life: another editor's check changes it by itself.
    QTextEdit other;
    other.setPlainText(QStringLiteral("Please recieve it."));
    SpellDialog later(&checker, &other);
    // False means there was nothing to ask about. The replacement stored in the shared checker was
    // applied during the search.
    EXPECT_FALSE(later.findNext());
    EXPECT_EQ(other.toPlainText(), "Please receive it.");

    // A read-only editor is checked but never changed.
    other.setPlainText(QStringLiteral("Please recieve the the pumpp."));
    other.setReadOnly(true);
    SpellDialog viewer(&checker, &other);
    ASSERT_TRUE(viewer.findNext());
    // The stored replacement would have changed this word silently in a writable editor. Here it
    // cannot be applied, so the word is reported instead.
    EXPECT_EQ(viewer.currentWord(), "recieve");
    for (const char *name : {"btnChange", "btnChangeAll"})
        EXPECT_FALSE(viewer.findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;
    QTest::mouseClick(viewer.findChild<QPushButton *>(QStringLiteral("btnIgnoreOnce")), Qt::LeftButton);
    EXPECT_TRUE(viewer.isRepeatedWord());
    // For a repeated word this button deletes, which is an edit as well, so it stays disabled in a
    // read-only editor.
    EXPECT_FALSE(viewer.findChild<QPushButton *>(QStringLiteral("btnChange"))->isEnabled());
    EXPECT_EQ(other.toPlainText(), "Please recieve the the pumpp.");
}

// Goes back through a Change and a Change All with the dialog's Undo, then contrasts that with the
// editor's own undo. Only "pumpp" is bold, so a format lost or spread by the replacement shows up.
TEST_F(DialogTest, UndoTakesTheChangesBackOneByOneWithTheirFormats)
{
    SpellDialog &d = open(QStringLiteral("<p>The <b>pumpp</b> and valv by the valv leakk</p>"), 0, true);
    ASSERT_EQ(d.currentWord(), "pumpp");
    pick(QStringLiteral("pump"));
    click("btnChange");
    ASSERT_EQ(d.currentWord(), "valv");
    pick(QStringLiteral("valve"));
    click("btnChangeAll");
    ASSERT_EQ(d.currentWord(), "leakk");
    EXPECT_EQ(editor.toPlainText(), "The pump and valve by the valve leakk");

    click("btnUndo");  // the Change All, both places, and it is forgotten
    EXPECT_EQ(editor.toPlainText(), "The pump and valv by the valv leakk");
    EXPECT_EQ(d.currentWord(), "valv");
    // Were the replacement still stored, the check would change "valv" again by itself instead of
    // reporting it.
    EXPECT_FALSE(checker.changeAllReplacement(QStringLiteral("valv")).has_value());
    click("btnUndo");
    EXPECT_EQ(editor.toPlainText(), "The pumpp and valv by the valv leakk");
    EXPECT_EQ(d.currentWord(), "pumpp");
    EXPECT_EQ(editor.textCursor().selectionStart(), 4);
    // Putting the formatted word back must not split the paragraph.
    EXPECT_EQ(editor.document()->blockCount(), 1);
    EXPECT_TRUE(editor.textCursor().charFormat().font().bold()) << "the word comes back in bold";
    QTextCursor after(editor.document());
    // Position 11 reads the "a" of "and" at 10, just past the restored word and its space, so the
    // bold must have ended by then.
    after.setPosition(11);
    EXPECT_FALSE(after.charFormat().font().bold());
    // With both changes taken back the text is as it was at the start, so there is nothing left to
    // undo and the caption is Cancel again.
    EXPECT_FALSE(button("btnUndo")->isEnabled());
    EXPECT_EQ(button("btnCancel")->text(), "Cancel");

    // The editor's own undo takes a Change All back in one step.
    pick(QStringLiteral("pump"));
    click("btnChange");
    pick(QStringLiteral("valve"));
    click("btnChangeAll");
    // One call restores both places of "valv" and leaves the earlier change to "pump" alone, so
    // the two replacements form a single undo step.
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), "The pump and valv by the valv leakk");
}

// While the sentence box holds an edit, the Ignore Once button serves as Undo Edit, and the
// actions on the original word are disabled. Change then writes the edited sentence into the
// editor and checks it again.
TEST_F(DialogTest, TheSentenceIsEditedInPlaceAndCheckedAgain)
{
    SpellDialog &d = open(QStringLiteral("The pumpp leaks oil. Call Ann."));
    ASSERT_EQ(d.currentWord(), "pumpp");
    typeOverWord(QStringLiteral("pmp"));
    EXPECT_EQ(sentence()->toPlainText(), "The pmp leaks oil.");
    EXPECT_EQ(button("btnIgnoreOnce")->text(), "Undo &Edit");
    EXPECT_EQ(suggestionList()->currentItem(), nullptr) << "Change takes the edit, no suggestion";
    EXPECT_FALSE(button("btnIgnoreAll")->isEnabled());
    EXPECT_FALSE(button("btnAddToDictionary")->isEnabled());
    click("btnIgnoreOnce");  // Undo Edit
    EXPECT_EQ(sentence()->toPlainText(), "The pumpp leaks oil.");
    EXPECT_EQ(button("btnIgnoreOnce")->text(), "&Ignore Once");
    // Undoing the edit also selects the first suggestion again, so Change once more has a
    // replacement to apply.
    EXPECT_EQ(suggestionList()->currentRow(), 0);

    typeOverWord(QStringLiteral("pmp"));
    QTest::keyClick(sentence(), Qt::Key_Return);  // Change, not a new line
    EXPECT_EQ(editor.toPlainText(), "The pmp leaks oil. Call Ann.");
    EXPECT_EQ(d.currentWord(), "pmp") << "an edit that is still wrong is shown again";

    // An edit beyond the word changes the sentence; a suggestion picked after
    // an edit takes the edit back.
    QTextEdit *box = sentence();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("No pump leaks now."));
    pick(d.currentSuggestions().first());
    // Picking restores the sentence as it was before the edit. The suggestion itself is not
    // written until Change is clicked.
    EXPECT_EQ(box->toPlainText(), "The pmp leaks oil.");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("No pump leaks now."));
    click("btnChange");
    // The whole sentence is replaced although "pmp" was the reported word, and the sentence after
    // it stays untouched.
    EXPECT_EQ(editor.toPlainText(), "No pump leaks now. Call Ann.");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// Change All takes its pair from the reported word and what was typed in its place, here "pumpp"
// and "pump". It reaches the next sentence too, while "Teh", ignored before, stays.
TEST_F(DialogTest, AWordEditedInTheSentenceCanBeChangedEverywhere)
{
    SpellDialog &d = open(QStringLiteral("Teh pumpp and pumpp. More pumpp"));
    click("btnIgnoreOnce");
    ASSERT_EQ(d.currentWord(), "pumpp");
    typeOverWord(QStringLiteral("pump"));
    click("btnChangeAll");
    EXPECT_EQ(editor.toPlainText(), "Teh pump and pump. More pump");
    EXPECT_EQ(checker.changeAllReplacement(QStringLiteral("pumpp")), QStringLiteral("pump"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// A pair counts as repeated only when nothing but space parts it: "That, that" has a comma between
// and is not reported. Change becomes Delete, and the actions that need a replacement or a new
// word are disabled.
TEST_F(DialogTest, RepeatedWordsAreReportedDeletedOrIgnored)
{
    SpellDialog &d = open(QStringLiteral("Close the the valve. It had had oil. They had had none. That, that one."));
    ASSERT_EQ(d.currentWord(), "the");
    EXPECT_TRUE(d.isRepeatedWord());
    EXPECT_EQ(label(), "Repeated Word:");
    EXPECT_EQ(sentence()->toPlainText(), "Close the the valve.");
    EXPECT_EQ(button("btnChange")->text(), "&Delete");
    EXPECT_FALSE(button("btnChangeAll")->isEnabled());
    EXPECT_FALSE(button("btnAddToDictionary")->isEnabled());
    EXPECT_FALSE(suggestionList()->isEnabled());
    click("btnChange");
    // Delete removes one "the" together with a space, so no double space is left behind.
    EXPECT_EQ(editor.toPlainText(), "Close the valve. It had had oil. They had had none. That, that one.");
    ASSERT_EQ(d.currentWord(), "had");
    // The second "had had", in the next sentence, is skipped as well, which completes the check.
    click("btnIgnoreAll");  // "had had" is left alone from now on
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // Underlined as the user types, until ignored.
    editor.setPlainText(QStringLiteral("Fix the the pump. It had had oil. That, that one."));
    // The highlighter uses the same checker, so the pair ignored in the dialog gets no underline
    // here either.
    new omspell::SpellHighlighter(&checker, editor.document());
    EXPECT_EQ(underlined(), QStringList{"the"});
}

// Each word of the text depends on one setting or dictionary, so the list of underlined words
// shows which switches are in force. The dialog stays open on its word while the options change
// beneath it.
TEST_F(DialogTest, OptionsSwitchDictionariesAndCheckSettingsAndTheMarksFollowAtOnce)
{
    // These files do not exist in the temporary directory, so the options show the entry as not
    // found and do not let it be ticked. It gets index 3.
    checker.addDictionary({DictionaryKind::Hunspell, dir.filePath("fr.dic"), dir.filePath("fr.aff"), 1036, false,
                           "French (France)"});
    checker.loadDictionaries();
    SpellDialog &d = open(QStringLiteral("HOSUE hoUSe pump3x canci\u00f3n Orvane the the pumpx"));
    new omspell::SpellHighlighter(&checker, editor.document());
    ASSERT_TRUE(checker.addToUserDictionary(QStringLiteral("Orvane")));
    // "pump3x" is missing because words with numbers are ignored at the start, and "Orvane"
    // because it has just been added to the custom list.
    const QStringList before{"HOSUE", "hoUSe", "canci\u00f3n", "the", "pumpx"};
    EXPECT_EQ(underlined(), before);
    ASSERT_EQ(d.currentWord(), "HOSUE");

    // Cancel leaves everything as it was.
    EXPECT_TRUE(withOptions([&] { click("btnOptions"); }, [](omspell::SpellOptionsDialog &o) {
        EXPECT_EQ(o.windowTitle(), "Spelling Options");
        EXPECT_FALSE(o.cbIgnoreUpperCase->isChecked());
        EXPECT_FALSE(o.cbIgnoreMixedCase->isChecked());
        EXPECT_TRUE(o.cbIgnoreWordsWithNumbers->isChecked());
        EXPECT_FALSE(o.cbIgnoreRepeatedWords->isChecked());
        EXPECT_EQ(items(*o.listDictionaries), (QStringList{"English (United States)+", "Custom dictionary+",
                                                            "Spanish (Mexico)-", "French (France) (not found)-"}));
        EXPECT_FALSE(o.listDictionaries->item(3)->flags().testFlag(Qt::ItemIsEnabled));
        // Changes a setting and a dictionary before cancelling, so the unchanged marks afterwards
        // show that both were dropped.
        QTest::mouseClick(o.cbIgnoreUpperCase, Qt::LeftButton);
        o.listDictionaries->item(2)->setCheckState(Qt::Checked);
        QTest::mouseClick(o.findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    }));
    EXPECT_EQ(underlined(), before);
    EXPECT_EQ(d.currentWord(), "HOSUE");

    QStringList marksWhenApplied;
    EXPECT_TRUE(withOptions([&] { click("btnOptions"); }, [&](omspell::SpellOptionsDialog &o) {
        // Each click flips a box: upper case, mixed case and repeated words become ignored, which
        // clears "HOSUE", "hoUSe" and "the", while words with numbers are now checked, which marks
        // "pump3x".
        for (QCheckBox *box : {o.cbIgnoreUpperCase, o.cbIgnoreMixedCase, o.cbIgnoreWordsWithNumbers,
                               o.cbIgnoreRepeatedWords})
            QTest::mouseClick(box, Qt::LeftButton);
        o.listDictionaries->item(1)->setCheckState(Qt::Unchecked);  // the user's own list off
        o.listDictionaries->item(2)->setCheckState(Qt::Checked);    // Spanish on
        QTest::mouseClick(o.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        // Read inside the callback, right after OK, to show that the marks are already up to date
        // before the call that opened the options returns.
        marksWhenApplied = underlined();
    }));
    EXPECT_EQ(marksWhenApplied, (QStringList{"pump3x", "Orvane", "pumpx"}));
    // "HOSUE" is acceptable under the new settings, so the dialog leaves it and goes to the next
    // word that is not.
    EXPECT_EQ(d.currentWord(), "pump3x") << "the check goes on under the new settings";
    EXPECT_TRUE(checker.options().ignoreUpperCase);
    EXPECT_FALSE(checker.dictionary(1).enabled);
    EXPECT_TRUE(checker.dictionary(2).enabled);
}

// Runs the check modally twice over the same text, ending once with Cancel and once by ignoring
// the last word. Only the second counts as complete and gives the message.
TEST_F(DialogTest, RunTellsWhenTheCheckIsCompleteButNotWhenCancelled)
{
    editor.setPlainText(QStringLiteral("Fine words only."));
    SpellDialog::run(&checker, &editor, nullptr);  // nothing to report: no dialog, one message
    EXPECT_EQ(messages.texts(), QStringList{"The spelling check is complete."});

    editor.setPlainText(QStringLiteral("The pumpp and the valv."));
    for (const char *last : {"btnCancel", "btnIgnoreOnce"}) {
        // Drops the message of the run before, which would otherwise be counted for this one.
        messages.shown.clear();
        // The run before moved the cursor. Starting at the beginning makes "pumpp" the first word
        // reported in both rounds.
        editor.moveCursor(QTextCursor::Start);
        QStringList seen;
        // Has to be queued before run, which blocks until the dialog closes. If no dialog comes
        // up, the list of seen words stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            auto *shown = qobject_cast<SpellDialog *>(QApplication::activeModalWidget());
            if (!shown)
                return;
            seen << shown->currentWord();
            QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("btnIgnoreOnce")), Qt::LeftButton);
            seen << shown->currentWord();
            QTest::mouseClick(shown->findChild<QPushButton *>(QLatin1String(last)), Qt::LeftButton);
        });
        SpellDialog::run(&checker, &editor, nullptr);
        // "pumpp" is reported again in the second round, so Ignore Once does not carry over from
        // one run to the next.
        EXPECT_EQ(seen, (QStringList{"pumpp", "valv"})) << last;
        EXPECT_EQ(messages.texts(), last == QLatin1String("btnCancel") ? QStringList()
                                                                       : QStringList{"The spelling check is complete."});
    }
}
