#pragma once
// Spelling of the request notes: the one spell checker of the main window with
// the English, user and Spanish dictionaries, the spelling adapters that
// underline misspelt words in the notes editors and auto-correct what the
// requester types there, and the suggestion menu.
// The main window owns one instance and hands it its notes editor.
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QPoint;
class QTextCursor;
class QTextEdit;
class QWidget;

namespace omspell {
class SpellChecker;
class SpellHighlighter;
}  // namespace omspell

class NotesSpelling : public QObject {
    Q_OBJECT
public:
    // Dictionary indexes of SpellChecker.
    enum { EnglishDictionary = 0, UserDictionary = 1, SpanishDictionary = 2 };

    explicit NotesSpelling(QWidget *window);

    // Points the dictionaries at the spelling files of the program folder
    // (word lists missing there are taken from the system's hunspell folder)
    // and at the requester's own dictionary in the user's data folder, loads
    // them, and connects the notes editor (once) and the full-window notes
    // editor to the checker.
    void SetupSpellChecking(QTextEdit *notesEditor);
    // The same with the folders given. A requester's dictionary that an
    // earlier version kept in the program folder is copied to the user's data
    // folder the first time; from then on the copy is used.
    void SetupSpellChecking(QTextEdit *notesEditor, const QString &programFolder, const QString &systemFolder,
                            const QString &userDataFolder, const QString &userFullName);

    // Makes the editor the one the suggestion menu works on, underlines its
    // misspelt words and auto-corrects what is typed in it.
    void SetupHTMLEditorForSpelling(QTextEdit *vHTMLEditor);
    bool DBHtmlEditorSpellCheck(const QString &Word) const;

    // The suggestion menu for the word at the cursor of the current editor;
    // a word written twice in a row can be deleted or left alone there.
    void PopSpellCheckPopup();
    void PopupMenuClick(QAction *item);
    // Moves the caret to the point of a right click, fills and shows the menu.
    void ShowSuggestionMenu(QTextEdit *editor, const QPoint &pos);

    // The spelling dialog over an editor, over the editor's window; its
    // Options button reaches the checker's options.
    void SpellCheck(QTextEdit *editor);

    // The requester's own dictionary file in a folder: the name made safe as
    // a file name, with ".dic". The one in the user's data folder receives the
    // words the requester adds.
    static QString UserDictionaryFile(const QString &folder, const QString &userFullName);

    omspell::SpellChecker *SpellChecker;
    QMenu *PopSpellCheck;
    QPointer<QTextEdit> fCurrentHtmlEditor;
    QPointer<omspell::SpellHighlighter> HSP;
    QPointer<omspell::SpellHighlighter> fHSPNotesSpellAdpt;

private:
    // The editor's spelling adapter: its underlines and its auto-correct.
    omspell::SpellHighlighter *AdapterFor(QTextEdit *editor);
    // Where the text to delete with a repeated word starts (the end of the
    // word it repeats); -1 when the selected word repeats none.
    int RepeatedWordStart(const QTextCursor &word) const;
    void AddCurrentWordToDictionary(const QString &word);
};
