#pragma once
// Red underlines under the misspelt and repeated words of one text document
// while the user types. The word test defaults to the checker's verdict; an editor may
// install its own (which normally asks the checker too).
#include <QSyntaxHighlighter>

#include <functional>

namespace omspell {

class SpellChecker;

class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    using WordTest = std::function<bool(const QString &word)>;

    // Whether marks wait for word lists the checker is still reading, or
    // come once they are read (a window then shows without waiting for them).
    enum class WhileReading { Wait, MarkWhenRead };

    SpellHighlighter(SpellChecker *checker, QTextDocument *document, WhileReading whileReading = WhileReading::Wait);

    void setWordTest(WordTest test);
    // Spelling marks on or off (they also follow the checker's check-as-you-type).
    void setMarksEnabled(bool on);
    bool marksEnabled() const { return m_marks; }
    bool isValidWord(const QString &word) const;
    // Marks every block again without reporting a text change: an editor
    // bound to a dataset field must not take new marks for an edit.
    void redoMarks();

protected:
    void highlightBlock(const QString &text) override;

private:
    SpellChecker *m_checker;
    WordTest m_test;
    WhileReading m_whileReading;
    bool m_marks = true;
};

}  // namespace omspell
