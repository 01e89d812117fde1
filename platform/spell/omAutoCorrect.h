#pragma once
// Auto-correct in one text editor as the user types. When a typed blank,
// line end or punctuation finishes a word, the word's case slips are put
// right (omCaseCorrection.h) as one step of the editor's undo, each letter
// keeping its format. Ctrl+Z right after gives back what was typed; the word
// then no longer counts as typed, so the same correction is not made there
// again. Only a word typed in one run of keys (Backspace included) is
// corrected: text pasted, dropped, loaded or set by the program, text typed
// elsewhere and joined to it, and a read-only editor's text stay as they are.
// The checker's auto-correct settings say what is corrected, its
// dictionaries which words are left as written.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTextDocument;
class QTextEdit;

namespace omspell {

class SpellChecker;

class AutoCorrect : public QObject {
    Q_OBJECT
public:
    // The editor's auto-correct, made on the first call; it lives as long as
    // the editor.
    static AutoCorrect *attach(SpellChecker *checker, QTextEdit *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What one key or input-method event types.
    struct Typed {
        enum Kind { Nothing, Text, LineEnd, Backspace };
        Kind kind = Nothing;
        QString text;
    };
    struct Change {
        int position, removed, added;
    };

    AutoCorrect(SpellChecker *checker, QTextEdit *editor);
    static Typed typedBy(const QEvent &event);
    void follow(QTextDocument *document);
    void contentsChange(int position, int removed, int added);
    // Follows the run of typed text after the editor took the event, and
    // corrects the word the typing finished.
    void typed(const Typed &typed);
    void correctWordBefore(int finisher);
    void resetRun() { m_runStart = m_runEnd = -1; }

    QPointer<SpellChecker> m_checker;
    QTextEdit *m_editor;
    QPointer<QTextDocument> m_document;
    QList<Change> m_changes;  // made while the editor takes a typed key
    bool m_delivering = false;
    bool m_correcting = false;
    // The text typed in one run of keys, as document positions.
    int m_runStart = -1;
    int m_runEnd = -1;
};

}  // namespace omspell
