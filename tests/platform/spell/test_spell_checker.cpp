/*
 * Checks the spell checker against Hunspell dictionaries installed on the system and a user word
 * list in a temporary folder. Dictionaries are added, then loaded, and afterwards addressed by the
 * order in which they were added. A word's verdict depends on the enabled dictionaries, the added
 * and ignored words and the check settings, so the tests change one of these and ask again.
 * Splitting a text into words and finding repeated ones are tested on fixed sentences.
 */
#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omUserDictionary.h"
#include "platform/spell/omWords.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using omspell::DictionaryKind;
using omspell::SpellChecker;

namespace {

// The tests need the en_US and es_MX dictionaries installed in this folder.
const QString kSystem = QStringLiteral("/usr/share/hunspell/");

// Gives "<missing>" when the file cannot be opened, which a comparison can tell from an empty
// file.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// English (enabled), a user list in a temporary folder, Spanish (disabled).
class CheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file does not exist yet when the dictionaries are loaded; adding the first word
        // creates it.
        userFile = dir.filePath(QStringLiteral("Ann Smith.dic"));
        // The order fixes the indexes the tests use: 0 for English, 1 for the user list, 2 for
        // Spanish.
        checker.addDictionary({DictionaryKind::Hunspell, kSystem + "en_US.dic", kSystem + "en_US.aff", 1033, true, {}});
        checker.addDictionary({DictionaryKind::User, userFile, QString(), 0, true, {}});
        checker.addDictionary({DictionaryKind::Hunspell, kSystem + "es_MX.dic", kSystem + "es_MX.aff", 2058, false, {}});
        checker.loadDictionaries();
    }
    // Declared before checker, so it is destroyed after it and the folder outlives the object that
    // uses its files.
    QTemporaryDir dir;
    QString userFile;
    SpellChecker checker;
};

}  // namespace

TEST_F(CheckerTest, VerdictsFollowTheEnabledDictionaries)
{
    ASSERT_TRUE(checker.isLoaded(0));
    ASSERT_TRUE(checker.isLoaded(2));  // loaded though switched off
    struct Case {
        const char *word;
        bool valid;
    };
    // An empty word counts as valid, and "canción" is wrong for as long as Spanish is off.
    for (const Case &c : {Case{"house", true}, Case{"HOUSE", true}, Case{"House", true}, Case{"hosue", false},
                          Case{"HOSUE", false}, Case{"canción", false}, Case{"", true}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(checker.isValidWord(QString::fromUtf8(c.word)), c.valid);
    }
    // Takes effect without another loadDictionaries(), as the dictionary was loaded while switched
    // off.
    checker.setEnabled(2, true);
    EXPECT_TRUE(checker.isValidWord(QStringLiteral("canción")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("hosue")).contains(QStringLiteral("house")));
}

TEST_F(CheckerTest, WithoutAnEnabledWordListNothingIsMarked)
{
    // The user list is still enabled but holds no words. With nothing to compare against, "hosue"
    // passes; otherwise the whole text would be marked.
    checker.setEnabled(0, false);
    EXPECT_TRUE(checker.isValidWord(QStringLiteral("hosue")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("hosue")).isEmpty());

    SpellChecker missing;
    // An enabled dictionary whose files are missing has the same effect as none.
    missing.addDictionary({DictionaryKind::Hunspell, dir.filePath("none.dic"), dir.filePath("none.aff"), 1033, true, {}});
    missing.loadDictionaries();
    EXPECT_FALSE(missing.isLoaded(0));
    EXPECT_TRUE(missing.isValidWord(QStringLiteral("hosue")));
}

TEST_F(CheckerTest, AddedAndIgnoredWordsAreAccepted)
{
    ASSERT_FALSE(checker.isValidWord(QStringLiteral("Orvane")));
    ASSERT_TRUE(checker.addToUserDictionary(QStringLiteral("Orvane")));
    ASSERT_TRUE(checker.addToUserDictionary(QStringLiteral("Boilerx")));
    EXPECT_TRUE(checker.isValidWord(QStringLiteral("Orvane")));
    // The file is sorted, one word a line: Boilerx was added last but stands first.
    EXPECT_EQ(readAll(userFile), QStringLiteral("Boilerx\nOrvane\n"));

    // Accepted in this checker's memory only: the new checker below reads the same file and does
    // not know the word.
    checker.ignoreAll(QStringLiteral("zzyzx"));
    EXPECT_TRUE(checker.isValidWord(QStringLiteral("zzyzx")));

    SpellChecker again;  // a new session reads the saved words
    again.addDictionary({DictionaryKind::Hunspell, kSystem + "en_US.dic", kSystem + "en_US.aff", 1033, true, {}});
    again.addDictionary({DictionaryKind::User, userFile, QString(), 0, true, {}});
    again.loadDictionaries();
    EXPECT_TRUE(again.isValidWord(QStringLiteral("Orvane")));
    EXPECT_FALSE(again.isValidWord(QStringLiteral("zzyzx")));
}

TEST_F(CheckerTest, AddedWordsGoToTheChosenFileWithTheWordsAlreadyRead)
{
    QFile shared(userFile);
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.write("Kestrel\n");
    // Closed before loading, so that the word is on the disk by then.
    shared.close();
    // SetUp loaded the list before the file existed, so it has to be loaded again to pick up
    // Kestrel.
    checker.loadDictionaries();
    const QString own = dir.filePath(QStringLiteral("own.dic"));
    checker.setAddedWordsFile(own);
    ASSERT_TRUE(checker.addToUserDictionary(QStringLiteral("Orvane")));
    // The new file gets the words read earlier as well as the added one, while the file they came
    // from stays as it was.
    EXPECT_EQ(readAll(own), QStringLiteral("Kestrel\nOrvane\n"));
    EXPECT_EQ(readAll(userFile), QStringLiteral("Kestrel\n"));
}

TEST_F(CheckerTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    ASSERT_TRUE(checker.addToUserDictionary(QStringLiteral("Orvane")));
    // A missing folder would be made: a file where the folder should be stops it.
    QFile blocker(dir.filePath(QStringLiteral("no")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    checker.setAddedWordsFile(dir.filePath(QStringLiteral("no/such/folder/words.dic")));
    // The write fails but the word is kept in memory, so the user is told of the failure and can
    // still work on without the word being marked.
    EXPECT_FALSE(checker.addToUserDictionary(QStringLiteral("Kestrelx")));
    EXPECT_TRUE(checker.errorText().contains(QStringLiteral("could not be saved")));
    EXPECT_TRUE(checker.isValidWord(QStringLiteral("Kestrelx")));  // still accepted this session
    EXPECT_EQ(readAll(userFile), QStringLiteral("Orvane\n"));
}

TEST(Words, LettersAndDigitsWithInnerApostrophesHoldingALetter)
{
    // The hyphen splits "pump-3", and the lone 3 is dropped like 2024 because it holds no letter,
    // while B12 stays. Quotes around a word are cut off, but an apostrophe inside it, straight or
    // curly, is kept.
    const QString text = QStringLiteral("Don't fix pump-3 or B12, 'quoted' l\u2019\u00e9t\u00e9 2024 ok");
    QStringList words;
    for (const omspell::WordSpan &w : omspell::wordsIn(text))
        words << text.mid(w.start, w.length);
    EXPECT_EQ(words, (QStringList{"Don't", "fix", "pump", "or", "B12", "quoted", "l\u2019\u00e9t\u00e9", "ok"}));
}

// The check settings decide which words are left alone; the rest go to the
// dictionaries, which know capitals of the words they hold.
TEST_F(CheckerTest, CheckSettingsLeaveWordsAlone)
{
    enum Setting { Default, UpperCase, MixedCase, CheckNumbers };
    struct Case {
        const char *word;
        Setting setting;
        bool valid;
    };
    // The settings do not overlap: "hoUSe" is not excused as upper case, nor "HOSUE" as mixed
    // case, and one leading capital, as in "Hosue", is not mixed case.
    for (const Case &c : {Case{"HOSUE", Default, false},     Case{"HOSUE", UpperCase, true},
                          Case{"HOSUE", MixedCase, false},   Case{"HOUSE", Default, true},
                          Case{"hoUSe", Default, false},     Case{"hoUSe", MixedCase, true},
                          Case{"hoUSe", UpperCase, false},   Case{"Hosue", MixedCase, false},
                          Case{"pump3x", Default, true},     Case{"pump3x", CheckNumbers, false},
                          Case{"B12X", CheckNumbers, false}, Case{"B12X", UpperCase, true}}) {
        SCOPED_TRACE(std::string(c.word) + " setting " + std::to_string(c.setting));
        omspell::CheckOptions o;
        o.ignoreUpperCase = c.setting == UpperCase;
        o.ignoreMixedCase = c.setting == MixedCase;
        // On in each setting but CheckNumbers, so "pump3x" passes by default and is looked up, and
        // not found, under CheckNumbers.
        o.ignoreWordsWithNumbers = c.setting != CheckNumbers;
        // The three flags repeat the enabled states from SetUp, in the same order.
        checker.applyOptions(o, {true, true, false});
        EXPECT_EQ(checker.isValidWord(QString::fromUtf8(c.word)), c.valid);
    }
}

TEST_F(CheckerTest, RepeatedWordsAreReportedUnlessLeftAlone)
{
    const QString text = QStringLiteral("the The pump, pump hosue hosue 7 7 it  it");
    // Asks the checker anew on each call, so it shows the effect of the settings changed in
    // between. An entry such as "R:The@4" gives the kind, the word and its start in the text.
    const auto report = [&] {
        QStringList out;
        for (const omspell::SpellProblem &p : checker.problemsIn(text))
            out << (p.kind == omspell::SpellProblem::Repeated ? "R:" : "M:") + text.mid(p.word.start, p.word.length) +
                       "@" + QString::number(p.word.start);
        return out;
    };
    // Case does not matter for a repeat, nor do two blanks between the words, but the comma after
    // "pump" prevents one. The second "hosue" is reported as misspelled, not also as repeated, and
    // 7 is no word.
    EXPECT_EQ(report(), (QStringList{"R:The@4", "M:hosue@19", "M:hosue@25", "R:it@39"}));
    // Excuses this one word, whatever its case; the repeated "it" is still reported.
    checker.ignoreRepeats(QStringLiteral("THE"));
    EXPECT_EQ(report(), (QStringList{"M:hosue@19", "M:hosue@25", "R:it@39"}));
    omspell::CheckOptions o;
    // Switches off the report of repeats as a whole and leaves misspelled words reported.
    o.ignoreRepeatedWords = true;
    checker.applyOptions(o, {true, true, false});
    EXPECT_EQ(report(), (QStringList{"M:hosue@19", "M:hosue@25"}));
}
