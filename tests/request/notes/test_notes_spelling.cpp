/*
 * Checks spell checking in the notes: which dictionaries are switched on, what the suggestion menu
 * does to the text, and where a requester's own words are kept. A temporary folder plays the
 * program's folder, with the user's data folder inside it but not yet made. A test first lays out
 * its files, then calls SetupSpellChecking, which picks the dictionaries from what it finds, and
 * then works through DBHtmlEditorSpellCheck or the menu that PopSpellCheckPopup fills for the word
 * at the cursor. Messages are recorded, so a test can tell a silent fallback from a reported
 * failure.
 */
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omRecordingMessages.h"

#include "request/notes/NotesEditorWindow.h"
#include "request/notes/NotesSpelling.h"

#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omSpellHighlighter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// The tests read real word lists from here, so en_US and es_MX have to be installed for hunspell.
const QString kSystem = QStringLiteral("/usr/share/hunspell");

void copy(const QString &from, const QString &to)
{
    // A failed assertion in a helper leaves just the helper: the test is marked as failed but goes
    // on with its next line.
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
}

// Opening with WriteOnly empties an existing file, so a second call replaces the earlier words.
void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class SpellingTest : public ::testing::Test {
protected:
    // A path beside the program: tests pass dir.path() as the program's folder.
    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // The user's data folder, made only when something is written there.
    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }
    QString dataFile(const char *name) const { return dataFolder() + QLatin1Char('/') + QLatin1String(name); }
    void withAllFiles()
    {
        // Beside the program the lists carry other names than in hunspell's folder, and a .dic
        // needs its .aff next to it for the word endings.
        copy(kSystem + "/en_US.dic", file("Dictionary_US.dic"));
        copy(kSystem + "/en_US.aff", file("Dictionary_US.aff"));
        copy(kSystem + "/es_MX.dic", file("Dictionary_Spanish.dic"));
        copy(kSystem + "/es_MX.aff", file("Dictionary_Spanish.aff"));
        writeText(file("Ann Smith.dic"), "Orvane\n");
    }
    const omspell::DictionarySettings &dictionary(int i) const { return spelling.SpellChecker->dictionary(i); }
    // "Add to Dictionary" of the suggestion menu on a word of the notes.
    void addToDictionary(const QString &word)
    {
        // The word is put first and the cursor moved to the start, so the menu opens on that word.
        // This replaces the text of the notes, so a test should be done with its own text before
        // calling it.
        notes.setPlainText(word + QStringLiteral(" rocks"));
        notes.moveCursor(QTextCursor::Start);
        spelling.PopSpellCheckPopup();
        QAction *add = nullptr;
        for (QAction *a : spelling.PopSpellCheck->actions())
            if (a->text() == QLatin1String("Add to Dictionary"))
                add = a;
        ASSERT_NE(add, nullptr) << word.toStdString();
        add->trigger();
    }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        // "(none)" tells a missing file from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    // The order matters: spelling is built with a pointer to window, so it comes after it, and
    // being last it is destroyed first, while the notes and the window still exist.
    omtest::RecordingMessages messages;
    QTemporaryDir dir;
    QWidget window;
    QTextEdit notes;
    NotesSpelling spelling{&window};
};

}  // namespace

TEST_F(SpellingTest, WithAllFilesEnglishAndTheRequestersListAreActiveAndSpanishIsLoadedButOff)
{
    withAllFiles();
    spelling.SetupSpellChecking(&notes, dir.path(), QString(), dataFolder(), QStringLiteral("Ann Smith"));
    EXPECT_TRUE(dictionary(NotesSpelling::EnglishDictionary).enabled);
    EXPECT_EQ(dictionary(NotesSpelling::EnglishDictionary).path, file("Dictionary_US.dic"));
    EXPECT_EQ(dictionary(NotesSpelling::EnglishDictionary).affixPath, file("Dictionary_US.aff"));
    // The list was laid beside the program, yet the path in use is the one in the data folder.
    EXPECT_EQ(dictionary(NotesSpelling::UserDictionary).path, dataFile("Ann Smith.dic"));
    EXPECT_FALSE(dictionary(NotesSpelling::SpanishDictionary).enabled);
    // Loaded and enabled are separate states: the Spanish list is in memory, but "canción" below
    // is still refused because the list is switched off.
    EXPECT_TRUE(spelling.SpellChecker->isLoaded(NotesSpelling::SpanishDictionary));
    EXPECT_TRUE(spelling.SpellChecker->checkAsYouType());
    EXPECT_TRUE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Orvane")));
    EXPECT_TRUE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("pump")));
    EXPECT_FALSE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("canción")));
    EXPECT_EQ(spelling.fCurrentHtmlEditor, &notes);
    EXPECT_TRUE(spelling.fHSPNotesSpellAdpt);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SpellingTest, MissingFilesDisableTheWordListsSilentlyAndKeepTheUserListAsCreated)
{
    spelling.SetupSpellChecking(&notes, dir.path(), QString(), dataFolder(), QStringLiteral("Ann Smith"));
    EXPECT_FALSE(dictionary(NotesSpelling::EnglishDictionary).enabled);
    // No list was found to take its place, so the path is still the one the checker was created
    // with.
    EXPECT_EQ(dictionary(NotesSpelling::UserDictionary).path, "./User.dic");
    EXPECT_FALSE(dictionary(NotesSpelling::SpanishDictionary).enabled);
    EXPECT_FALSE(spelling.SpellChecker->isLoaded(NotesSpelling::SpanishDictionary));
    EXPECT_TRUE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Leakz")));  // nothing to check against
    EXPECT_TRUE(messages.shown.isEmpty());

    // Word lists missing beside the program come from the system's hunspell folder.
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, dataFolder(), QStringLiteral("Ann Smith"));
    EXPECT_TRUE(dictionary(NotesSpelling::EnglishDictionary).enabled);
    // Setting up again on the same object picks up the new folder. There the list keeps hunspell's
    // own name, en_US.dic, instead of Dictionary_US.dic.
    EXPECT_EQ(dictionary(NotesSpelling::EnglishDictionary).path, kSystem + "/en_US.dic");
    EXPECT_FALSE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Leakz")));
}

TEST_F(SpellingTest, TheRequestersDictionaryFileIsANameSafeForTheFolder)
{
    // Each character that cannot stand in a file name becomes one underscore, so the six after C
    // give six. Dots stay, but without slashes "../etc/passwd" is a single name inside the folder.
    // A blank name gives no path at all.
    const struct {
        const char *name;
        const char *file;
    } cases[] = {{"Ann Smith", "/p/Ann Smith.dic"},
                 {"../etc/passwd", "/p/.._etc_passwd.dic"},
                 {"A:B*C?\"<>|\\", "/p/A_B_C______.dic"},
                 {"  ", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NotesSpelling::UserDictionaryFile(QStringLiteral("/p"), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.file));
    }
}

TEST_F(SpellingTest, SuggestionMenuReplacesTheWordAtTheCursorAndAddsToTheRequestersList)
{
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, dataFolder(), QStringLiteral("Ann Smith"));
    notes.setPlainText(QStringLiteral("The pumpp leaks"));
    QTextCursor c(notes.document());
    // "pumpp" starts at 4, so position 6 lies inside the word, between "u" and "m".
    c.setPosition(6);
    notes.setTextCursor(c);
    spelling.PopSpellCheckPopup();
    QStringList captions;
    QAction *pump = nullptr;
    for (QAction *a : spelling.PopSpellCheck->actions()) {
        captions << a->text();
        // A suggestion is recognised by the word in its data, not by its caption.
        if (a->data().toString() == QLatin1String("pump"))
            pump = a;
    }
    ASSERT_NE(pump, nullptr) << captions.join(',').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Add to Dictionary")));
    pump->trigger();
    EXPECT_EQ(notes.toPlainText(), "The pump leaks");

    // No word at the cursor: no suggestions, the menu stays empty.
    notes.setPlainText(QStringLiteral("The  pump"));
    c = QTextCursor(notes.document());
    // Position 4 lies between the two spaces and touches neither word.
    c.setPosition(4);
    notes.setTextCursor(c);
    spelling.PopSpellCheckPopup();
    EXPECT_TRUE(spelling.PopSpellCheck->actions().isEmpty());

    addToDictionary(QStringLiteral("Orvanex"));
    EXPECT_TRUE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Orvanex")));
    // Nothing had made the data folder before, so adding the first word has to create both the
    // folder and the file.
    EXPECT_EQ(contents(dataFile("Ann Smith.dic")), "Orvanex\n");
    EXPECT_FALSE(QFileInfo::exists(file("Ann Smith.dic")));  // nothing is written beside the program
}

TEST_F(SpellingTest, ARepeatedWordIsDeletedOrLeftAloneFromTheMenu)
{
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, dataFolder(), QStringLiteral("Ann Smith"));
    // Puts the cursor at a position, fills the menu and returns its entries by caption. Separators
    // are left out because they have no caption to be found by. The menu is filled anew on each
    // call, so entries should be taken from the latest one.
    const auto menuOn = [&](int position) {
        QTextCursor c(notes.document());
        c.setPosition(position);
        notes.setTextCursor(c);
        spelling.PopSpellCheckPopup();
        QMap<QString, QAction *> items;
        for (QAction *a : spelling.PopSpellCheck->actions())
            if (!a->isSeparator())
                items.insert(a->text(), a);
        return items;
    };
    notes.setPlainText(QStringLiteral("Close the the valve. It had had oil."));
    // Position 7 is in the first "the" and 11 in the second; only the second counts as the repeat.
    EXPECT_FALSE(menuOn(7).contains(QStringLiteral("Delete Repeated Word"))) << "the first of the two";
    QMap<QString, QAction *> items = menuOn(11);
    // An assertion, since value() would give null for a missing caption and the entry is triggered
    // below.
    ASSERT_TRUE(items.contains(QStringLiteral("Delete Repeated Word")));
    EXPECT_FALSE(items.contains(QStringLiteral("Add to Dictionary")));
    items.value(QStringLiteral("Delete Repeated Word"))->trigger();
    // One space goes with the word, so no double space is left behind.
    EXPECT_EQ(notes.toPlainText(), "Close the valve. It had had oil.");

    // The deletion moved the text four places to the left: the second "had" now starts at 24, and
    // 25 is inside it. Ignoring it must take the offer away without touching the text.
    menuOn(25).value(QStringLiteral("Ignore All"))->trigger();
    EXPECT_FALSE(menuOn(25).contains(QStringLiteral("Delete Repeated Word")));
    EXPECT_EQ(notes.toPlainText(), "Close the valve. It had had oil.");
}

TEST_F(SpellingTest, TheRequestersDictionaryMovesOnceFromTheProgramFolderToTheDataFolder)
{
    writeText(file("Ann Smith.dic"), "Orvane\n");
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, dataFolder(), QStringLiteral("Ann Smith"));
    EXPECT_EQ(dictionary(NotesSpelling::UserDictionary).path, dataFile("Ann Smith.dic"));
    EXPECT_EQ(contents(dataFile("Ann Smith.dic")), "Orvane\n");
    EXPECT_TRUE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Orvane")));

    // Later changes beside the program are not taken again.
    writeText(file("Ann Smith.dic"), "Zorvex\n");
    // Stands for a later start of the program. The data folder already holds a list, so the one
    // beside the program is not read and "Zorvex" stays unknown.
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, dataFolder(), QStringLiteral("Ann Smith"));
    EXPECT_FALSE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Zorvex")));
    addToDictionary(QStringLiteral("Quillo"));
    // The new word goes after those brought over, and the file beside the program keeps what it
    // had.
    EXPECT_EQ(contents(dataFile("Ann Smith.dic")), "Orvane\nQuillo\n");
    EXPECT_EQ(contents(file("Ann Smith.dic")), "Zorvex\n");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SpellingTest, ADataFolderThatCannotBeMadeKeepsTheOldWordsAndAddingSaysWhy)
{
    writeText(file("Ann Smith.dic"), "Orvane\n");
    // A folder cannot be made beneath a plain file, whatever rights the user has, so this fails in
    // the same way for root too. The system's reason is ENOTDIR, which the message has to give.
    writeText(file("blocker"), "a file where the data folder would be\n");
    const QString data = file("blocker") + QStringLiteral("/data");
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, data, QStringLiteral("Ann Smith"));
    // With no data folder to move to, the old list is read where it lies.
    EXPECT_EQ(dictionary(NotesSpelling::UserDictionary).path, file("Ann Smith.dic"));
    EXPECT_TRUE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Orvane")));

    addToDictionary(QStringLiteral("Quillo"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(spelling.DBHtmlEditorSpellCheck(QStringLiteral("Quillo")));  // for this session
    // The old list is read from here but not written to, even when the new word has nowhere else
    // to go.
    EXPECT_EQ(contents(file("Ann Smith.dic")), "Orvane\n");
}

TEST_F(SpellingTest, AWordThatCannotBeWrittenWholeKeepsTheDictionaryAndNamesTheCause)
{
    QByteArray words;
    // The words come to 1,890 bytes: 10 of 8, 90 of 9 and 100 of 10, line breaks included. That is
    // well over the limit of 1,000 set below, so writing the list anew breaks off in the middle.
    for (int i = 0; i < 200; ++i)
        words += "Orvane" + QByteArray::number(i) + '\n';
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    writeText(dataFile("Ann Smith.dic"), words);
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, dataFolder(), QStringLiteral("Ann Smith"));
    {
        // The inner block ends the limit before the checks run. Writing past such a limit fails
        // with EFBIG, the cause looked for in the message.
        omtest::FileSizeLimit full(1000);  // the disk fills up part-way through the new list
        addToDictionary(QStringLiteral("Quillo"));
    }
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(contents(dataFile("Ann Smith.dic")), words);
    // The old list is complete and alone in the folder: no half-written file may be left next to
    // it.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files), QStringList{"Ann Smith.dic"});
}

TEST_F(SpellingTest, ReadOnlyNotesAreNotChangedBySuggestions)
{
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, dataFolder(), QStringLiteral("Ann Smith"));
    notes.setPlainText(QStringLiteral("pumpp"));
    notes.setReadOnly(true);
    // The notes are attached again after turning read-only. The menu must still offer entries, but
    // choosing one has to leave the text alone.
    spelling.SetupHTMLEditorForSpelling(&notes);
    spelling.PopSpellCheckPopup();
    ASSERT_FALSE(spelling.PopSpellCheck->actions().isEmpty());
    spelling.PopSpellCheck->actions().first()->trigger();
    EXPECT_EQ(notes.toPlainText(), "pumpp");
}

TEST_F(SpellingTest, TheFullWindowEditorGetsItsAdapterAndBecomesCurrentWhenShown)
{
    // The editor is created before the setup, so the setup finds it and gives it its adapter.
    THTMLEditor_VCL *editor = CreateHTMLEditor(&window);
    spelling.SetupSpellChecking(&notes, dir.path(), kSystem, dataFolder(), QStringLiteral("Ann Smith"));
    EXPECT_EQ(editor->Spelling, &spelling);
    ASSERT_TRUE(spelling.HSP);
    EXPECT_EQ(spelling.HSP->document(), editor->HtmlEditor1->document());
    // Having an adapter does not make the full window current: the notes stay so until LoadEditor
    // shows the other editor.
    EXPECT_EQ(spelling.fCurrentHtmlEditor, &notes);
    editor->SetupHTMLEditor(&notes, true);
    editor->LoadEditor();
    EXPECT_EQ(spelling.fCurrentHtmlEditor, editor->HtmlEditor1);
    editor->hide();
    delete HTMLEditor_VCL;
}
