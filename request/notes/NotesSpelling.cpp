/*
 * Sets up one spell checker with three dictionaries and ties it to the notes editors. The
 * constructor registers the dictionaries with placeholder paths and SetupSpellChecking replaces
 * these with files that exist, loads them and gives the editors their adapters, so it has to run
 * before words are checked. A right click goes through ShowSuggestionMenu, whose popup makes the
 * menu emit aboutToShow, and PopSpellCheckPopup then fills the menu for the word at the caret. The
 * menu's actions work on fCurrentHtmlEditor, which the setup and each right click change and which
 * becomes null when that editor is destroyed.
 */
#include "request/notes/NotesSpelling.h"

#include "request/notes/NotesEditorWindow.h"

#include "common/omGlobals.h"

#include "platform/folders/omFolders.h"
#include "platform/folders/omWholeFile.h"
#include "platform/spell/omAutoCorrect.h"
#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omSpellDialog.h"
#include "platform/spell/omSpellHighlighter.h"
#include "platform/spell/omWords.h"
#include "platform/ui/omMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>

Q_LOGGING_CATEGORY(lcSpelling, "om.request.spelling")

namespace {
const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

bool exists(const QString &path)
{
    return QFileInfo(path).isFile();
}

// Points a hunspell dictionary at the program folder's word list, else at the
// system's; false when neither exists.
bool pointAt(omspell::DictionarySettings &d, const QString &folder, const QString &name, const QString &systemFolder,
             const QString &systemName)
{
    // In the program folder the word list alone is enough, and affixPath keeps its former value
    // when no .aff lies beside it. The system's dictionary is taken only when both of its files
    // exist.
    if (exists(folder + QLatin1Char('/') + name + QLatin1String(".dic"))) {
        d.path = folder + QLatin1Char('/') + name + QLatin1String(".dic");
        if (exists(folder + QLatin1Char('/') + name + QLatin1String(".aff")))
            d.affixPath = folder + QLatin1Char('/') + name + QLatin1String(".aff");
        return true;
    }
    const QString system = systemFolder + QLatin1Char('/') + systemName;
    // An empty system folder is skipped, as the path would otherwise start at the root of the file
    // system.
    if (!systemFolder.isEmpty() && exists(system + QLatin1String(".dic")) && exists(system + QLatin1String(".aff"))) {
        d.path = system + QLatin1String(".dic");
        d.affixPath = system + QLatin1String(".aff");
        return true;
    }
    // The settings are unchanged here, so the caller decides what a missing dictionary means:
    // English is then disabled, while Spanish is off in either case.
    return false;
}

// Copies a dictionary into the user's data folder. A failure is logged: the
// words are then read where they are, and the first word added writes them
// all to the new place.
void copyDictionary(const QString &from, const QString &to)
{
    QFile source(from);
    QString error;
    if (!source.open(QIODevice::ReadOnly))
        error = source.errorString();
    else if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        error = QStringLiteral("the folder cannot be created");
    else
        omfolders::writeWholeFile(to, source.readAll(), &error);
    if (!error.isEmpty())
        qCWarning(lcSpelling, "The dictionary %s was not copied to %s: %s", qUtf8Printable(from), qUtf8Printable(to),
                  qUtf8Printable(error));
}
}  // namespace

NotesSpelling::NotesSpelling(QWidget *window) : QObject(window)
{
    SpellChecker = new omspell::SpellChecker(this);
    SpellChecker->setObjectName(QStringLiteral("SpellChecker"));
    // The three dictionaries are added in the order of the enum in the header, because
    // SetupSpellChecking fetches them by those indexes. A new one belongs at the end, with its own
    // enum value.
    SpellChecker->addDictionary({omspell::DictionaryKind::Hunspell, QStringLiteral("./Dictionary_US.dic"),
                                 QStringLiteral("./Dictionary_US.dic"), 1033, true,
                                 QStringLiteral("English (United States)")});
    SpellChecker->addDictionary({omspell::DictionaryKind::User, QStringLiteral("./User.dic"), QString(), 0, true,
                                 QStringLiteral("Custom dictionary")});
    SpellChecker->addDictionary({omspell::DictionaryKind::Hunspell, QStringLiteral("./Dictionary_Spanish.dic"),
                                 QStringLiteral("./Dictionary_Spanish.dic"), 2058, true,
                                 QStringLiteral("Spanish (Mexico)")});
    // The options are read, changed and written back, so that the other auto-correct settings keep
    // their values.
    omspell::AutoCorrectOptions autoCorrect = SpellChecker->autoCorrectOptions();
    autoCorrect.enabled = true;
    SpellChecker->setAutoCorrectOptions(autoCorrect);
    PopSpellCheck = new QMenu(window);
    PopSpellCheck->setObjectName(QStringLiteral("PopSpellCheck"));
    // Filling the menu on aboutToShow rebuilds it at every opening, for the word and the editor
    // that are current then.
    connect(PopSpellCheck, &QMenu::aboutToShow, this, &NotesSpelling::PopSpellCheckPopup);
}

// Gives an empty string when the folder or the trimmed name is empty, which the caller takes as no
// file. Control characters and those reserved in file names become underscores: "A/B: C" in
// "/data" gives "/data/A_B_ C.dic".
QString NotesSpelling::UserDictionaryFile(const QString &folder, const QString &userFullName)
{
    QString name = userFullName.trimmed();
    for (QChar &ch : name)
        if (ch.category() == QChar::Other_Control || QStringLiteral("\\/:*?\"<>|").contains(ch))
            ch = QLatin1Char('_');
    return name.isEmpty() || folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name + QLatin1String(".dic");
}

void NotesSpelling::SetupSpellChecking(QTextEdit *notesEditor)
{
    // The trailing slash goes because the paths are built by adding a slash and the file name.
    QString folder = GlobalRecord.ExePath;
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    SetupSpellChecking(notesEditor, folder, kSystemDictionaries,
                       omfolders::Folders::fromEnvironment().dataHome + QStringLiteral("/OrvaneMaintenance"),
                       GlobalRecord.UserFullName);
}

void NotesSpelling::SetupSpellChecking(QTextEdit *notesEditor, const QString &programFolder,
                                       const QString &systemFolder, const QString &userDataFolder,
                                       const QString &userFullName)
{
    // A reference into the checker, so the changes made through it count without being written
    // back. The dictionary is switched off when no word list was found.
    omspell::DictionarySettings &english = SpellChecker->dictionary(EnglishDictionary);
    english.enabled =
        pointAt(english, programFolder, QStringLiteral("Dictionary_US"), systemFolder, QStringLiteral("en_US"));
    const QString own = UserDictionaryFile(userDataFolder, userFullName);
    const QString earlier = UserDictionaryFile(programFolder, userFullName);
    // Copies only while the requester has no file in the data folder; a later copy would overwrite
    // the words added there since.
    if (!own.isEmpty() && !exists(own) && exists(earlier))
        copyDictionary(earlier, own);
    // Looks for the file again instead of relying on the copy, which may have failed. If neither
    // file exists, the path from the constructor stays.
    if (!own.isEmpty() && exists(own))
        SpellChecker->dictionary(UserDictionary).path = own;
    else if (!earlier.isEmpty() && exists(earlier))
        SpellChecker->dictionary(UserDictionary).path = earlier;  // read there until a word is added
    // Set even when the file does not exist yet, so that added words go to the data folder
    // although the dictionary may have been read from the program folder.
    SpellChecker->setAddedWordsFile(own);
    omspell::DictionarySettings &spanish = SpellChecker->dictionary(SpanishDictionary);
    pointAt(spanish, programFolder, QStringLiteral("Dictionary_Spanish"), systemFolder, QStringLiteral("es_MX"));
    spanish.enabled = false;  // present for the user to switch on
    SpellChecker->setCheckAsYouType(true);
    // Loading comes after the paths and switches above are set, since they tell it what to load.
    SpellChecker->loadDictionaries();

    // The full-window editor is connected only if it exists by now. It gets an adapter but does
    // not become the current editor of the menu.
    if (HTMLEditor_VCL) {
        HTMLEditor_VCL->Spelling = this;
        HSP = AdapterFor(HTMLEditor_VCL->HtmlEditor1);
    }
    // The pointer is set after the first connection, so a repeated setup reloads the dictionaries
    // but skips this step. It turns null when the adapter is destroyed, and the next call connects
    // the editor given then.
    if (notesEditor && !fHSPNotesSpellAdpt) {
        fHSPNotesSpellAdpt = AdapterFor(notesEditor);
        SetupHTMLEditorForSpelling(notesEditor);
    }
}

omspell::SpellHighlighter *NotesSpelling::AdapterFor(QTextEdit *editor)
{
    omspell::AutoCorrect::attach(SpellChecker, editor);
    // An adapter already under the document is used again, so that one text does not get two
    // highlighters. SetupSpellChecking depends on this, as it reaches this method twice for the
    // notes editor.
    auto *adapter = editor->document()->findChild<omspell::SpellHighlighter *>(QString(), Qt::FindDirectChildrenOnly);
    return adapter ? adapter
                   : new omspell::SpellHighlighter(SpellChecker, editor->document(),
                                                   omspell::SpellHighlighter::WhileReading::MarkWhenRead);
}

void NotesSpelling::SetupHTMLEditorForSpelling(QTextEdit *vHTMLEditor)
{
    if (!vHTMLEditor)
        return;
    fCurrentHtmlEditor = vHTMLEditor;
    omspell::SpellHighlighter *adapter = AdapterFor(vHTMLEditor);
    adapter->setMarksEnabled(true);
    // The test calls back into this object, which therefore has to live as long as the adapter
    // uses it.
    adapter->setWordTest([this](const QString &word) { return DBHtmlEditorSpellCheck(word); });
    vHTMLEditor->viewport()->update();
}

bool NotesSpelling::DBHtmlEditorSpellCheck(const QString &Word) const
{
    return SpellChecker->isValidWord(Word);
}

// Selects the word at the caret and lists its suggestions. Below them come the commands for a
// repeated word or, failing that, for a misspelt one; a valid word that repeats none gets
// suggestions at most.
void NotesSpelling::PopSpellCheckPopup()
{
    PopSpellCheck->clear();
    if (!fCurrentHtmlEditor)
        return;
    QTextCursor c = fCurrentHtmlEditor->textCursor();
    const QString word = omspell::selectWordAt(c);
    fCurrentHtmlEditor->setTextCursor(c);
    for (const QString &suggestion : SpellChecker->suggestions(word)) {
        // A menu takes a single & as the mark of a shortcut key, so "R&D" is shown as "R&&D". The
        // unchanged word is kept as the item's data for PopupMenuClick to insert.
        QAction *item = PopSpellCheck->addAction(QString(suggestion).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setData(suggestion);
        connect(item, &QAction::triggered, this, [this, item] { PopupMenuClick(item); });
    }
    if (word.isEmpty() || fCurrentHtmlEditor->isReadOnly())
        return;
    // Checked before the spelling, because a repeated word can be spelt correctly and would
    // otherwise leave at the validity test below.
    if (const int repeatFrom = RepeatedWordStart(c); repeatFrom >= 0) {
        PopSpellCheck->addSeparator();
        const int end = c.selectionEnd();
        connect(PopSpellCheck->addAction(QStringLiteral("Delete Repeated Word")), &QAction::triggered, this,
                [this, repeatFrom, end] {
                    // The editor may have been destroyed between filling the menu and the click,
                    // so the pointer is tested again.
                    if (!fCurrentHtmlEditor)
                        return;
                    QTextCursor repeated(fCurrentHtmlEditor->document());
                    // Deletes from the end of the first word to the end of the second, including
                    // the blank between. For "the the" at the start of the text that is 3 to 7,
                    // which leaves "the".
                    repeated.setPosition(repeatFrom);
                    repeated.setPosition(end, QTextCursor::KeepAnchor);
                    repeated.removeSelectedText();
                });
        connect(PopSpellCheck->addAction(QStringLiteral("Ignore All")), &QAction::triggered, this,
                [this, word] { SpellChecker->ignoreRepeats(word); });
        return;
    }
    if (SpellChecker->isValidWord(word))
        return;
    PopSpellCheck->addSeparator();
    connect(PopSpellCheck->addAction(QStringLiteral("Ignore All")), &QAction::triggered, this,
            [this, word] { SpellChecker->ignoreAll(word); });
    connect(PopSpellCheck->addAction(QStringLiteral("Add to Dictionary")), &QAction::triggered, this,
            [this, word] { AddCurrentWordToDictionary(word); });
}

// The checker counts from the start of the block, the cursor from the start of the document, hence
// the added block position. In a block at 100 with "the the", the second word starts at 104 and
// the result is 103; with the first word selected it is -1.
int NotesSpelling::RepeatedWordStart(const QTextCursor &word) const
{
    const QTextBlock block = word.block();
    for (const omspell::SpellProblem &p : SpellChecker->problemsIn(block.text()))
        if (p.kind == omspell::SpellProblem::Repeated && block.position() + p.word.start == word.selectionStart())
            return block.position() + p.previousWordEnd;
    return -1;
}

void NotesSpelling::PopupMenuClick(QAction *item)
{
    if (!fCurrentHtmlEditor || fCurrentHtmlEditor->isReadOnly())
        return;
    // Selects the word at the caret afresh instead of keeping a cursor from the time the menu was
    // filled.
    QTextCursor c = fCurrentHtmlEditor->textCursor();
    omspell::selectWordAt(c);
    c.removeSelectedText();
    c.insertText(item->data().toString());
    fCurrentHtmlEditor->setTextCursor(c);
    fCurrentHtmlEditor->ensureCursorVisible();
    fCurrentHtmlEditor->viewport()->update();
}

// The editor must not be null. It becomes the current one before the popup, because filling the
// menu reads that pointer.
void NotesSpelling::ShowSuggestionMenu(QTextEdit *editor, const QPoint &pos)
{
    fCurrentHtmlEditor = editor;
    const QTextCursor at = editor->cursorForPosition(pos);
    const QTextCursor current = editor->textCursor();
    // A click within the selection, ends included, leaves it alone: with 10 to 15 selected, a
    // click at 12 keeps it and one at 20 moves the caret.
    if (at.position() < current.selectionStart() || at.position() > current.selectionEnd())
        editor->setTextCursor(at);
    PopSpellCheck->popup(editor->viewport()->mapToGlobal(pos));
}

void NotesSpelling::SpellCheck(QTextEdit *editor)
{
    if (editor)
        omspell::SpellDialog::run(SpellChecker, editor, editor->window());
}

void NotesSpelling::AddCurrentWordToDictionary(const QString &word)
{
    // A word that could not be added is reported to the user with the checker's own error text.
    if (!SpellChecker->addToUserDictionary(word))
        omui::showMessage(QStringLiteral("Spelling"), SpellChecker->errorText(), omui::Icon::Error);
}
