#pragma once
// The interactive spelling check of one text editor: from the cursor to the
// end and then from the start back to the cursor, each unknown word is
// selected and shown with suggestions to change, ignore or add it.
#include <QDialog>
#include <QPointer>
#include <QTextCursor>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace omspell {

class SpellChecker;

class SpellDialog : public QDialog {
    Q_OBJECT
public:
    SpellDialog(SpellChecker *checker, QTextEdit *editor, QWidget *parent = nullptr);

    // Selects the next unknown word; false when the check has gone round.
    bool findNext();
    QString currentWord() const { return m_word; }
    QStringList currentSuggestions() const;

    void ignoreOnce();
    void ignoreAll();
    void addToDictionary();
    void change(const QString &replacement);

    // Runs the check; tells the user when nothing (more) is wrong.
    static void run(SpellChecker *checker, QTextEdit *editor, QWidget *parent);

private:
    void advance();
    void showWord();

    SpellChecker *m_checker;
    QPointer<QTextEdit> m_editor;
    int m_next = 0;  // document position the search goes on from
    int m_stop = 0;  // the starting position: the check ends there after wrapping
    bool m_wrapped = false;
    QString m_word;
    QLineEdit *m_wordEdit;
    QListWidget *m_suggestions;
    QPushButton *m_changeBtn;
};

}  // namespace omspell
