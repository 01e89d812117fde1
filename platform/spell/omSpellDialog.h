#pragma once
// The interactive spelling check of one text editor, laid out as a word
// processor's spelling dialog. From the cursor to the end and then from the
// start back to the cursor, each misspelt or repeated word is selected in the
// editor and shown in its sentence ("Not in Dictionary", which the user may
// edit) beside the dictionaries' suggestions. Ignore Once, Ignore All, Add to
// Dictionary, Change (Delete for a repeated word), Change All, Undo (the
// changes made here, the last first), Options (the checker's settings) and
// Cancel act on it. Words the user changed with Change All are changed
// without asking wherever a later check of the checker finds them.
#include "platform/spell/omSpellChecker.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace omspell {

class SpellDialog : public QDialog {
    Q_OBJECT
public:
    SpellDialog(SpellChecker *checker, QTextEdit *editor, QWidget *parent = nullptr);

    // Shows the next word to report; false when the check has gone round.
    bool findNext();
    QString currentWord() const { return m_word; }
    bool isRepeatedWord() const { return m_kind == SpellProblem::Repeated; }
    QStringList currentSuggestions() const { return m_suggestionWords; }

    // Runs the check; tells the user when it is complete (not when cancelled).
    static void run(SpellChecker *checker, QTextEdit *editor, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One piece of text a change replaced: where the new text lies now, and
    // the text (with its formats) it replaced.
    struct Replaced {
        QTextCursor range;
        QTextDocumentFragment old;
    };
    // One change made in the dialog, as Undo takes it back.
    struct Change {
        QList<Replaced> pieces;
        QTextCursor resumeAt;  // where the changed word started
        bool wrapped = false;
        std::optional<QString> changeAllWord;  // Change All: the word it was remembered for
    };

    void ignoreOnceClick();
    void ignoreAllClick();
    void addToDictionaryClick();
    void changeClick();
    void changeAllClick();
    void undoClick();
    void optionsClick();

    void showProblem();
    void showSentence();
    void sentenceChanged();
    void keepWordInSight();
    void updateButtons();
    void advance();
    bool editable() const;
    bool sentenceEdited() const;
    // The edited word when the edit left the rest of the sentence as it was.
    std::optional<QString> editedWordOnly() const;
    QString chosenSuggestion() const;

    Replaced replace(int from, int to, const QString &text);
    void record(Change change);
    void replaceWord(const QString &replacement);
    void replaceEveryOccurrence(const QString &replacement);
    void deleteRepeatedWord();
    void replaceSentence(const QString &edited);
    QTextCursor cursorAt(int position) const;

    SpellChecker *m_checker;
    QPointer<QTextEdit> m_editor;
    int m_next = 0;        // document position the search goes on from
    QTextCursor m_stop;    // the starting point: the check ends there after wrapping
    bool m_wrapped = false;
    // The word shown: its kind, place and text, and the sentence around it.
    SpellProblem::Kind m_kind = SpellProblem::Misspelt;
    int m_start = 0;
    int m_removeFrom = 0;  // a repeated word: the end of the word it repeats
    QString m_word;
    int m_sentenceStart = 0;
    QString m_sentence;
    int m_wordInSentence = 0;
    QStringList m_suggestionWords;
    QList<Change> m_changes;

    QLabel *lblNotInDictionary;
    QTextEdit *editNotInDictionary;
    QListWidget *listSuggestions;
    QPushButton *btnIgnoreOnce;
    QPushButton *btnIgnoreAll;
    QPushButton *btnAddToDictionary;
    QPushButton *btnChange;
    QPushButton *btnChangeAll;
    QPushButton *btnUndo;
    QPushButton *btnOptions;
    QPushButton *btnCancel;
};

}  // namespace omspell
