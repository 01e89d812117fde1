#pragma once
// Red underlines under the misspelt words of one text document while the
// user types. The word test defaults to the checker's verdict; an editor may
// install its own (which normally asks the checker too).
#include <QSyntaxHighlighter>

#include <functional>

namespace omspell {

class SpellChecker;

class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    using WordTest = std::function<bool(const QString &word)>;

    SpellHighlighter(SpellChecker *checker, QTextDocument *document);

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
    bool m_marks = true;
};

}  // namespace omspell
