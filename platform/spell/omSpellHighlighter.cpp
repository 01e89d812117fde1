/*
 * Underlines the problems SpellChecker finds in each block of a document, judging words by an
 * installed test or else by the checker. Changes to the checker's words, its check-as-you-type
 * setting, the test or the marks switch all lead to redoMarks(), which runs highlightBlock() over
 * the whole document.
 */
#include "platform/spell/omSpellHighlighter.h"

#include "platform/spell/omSpellChecker.h"

namespace omspell {

SpellHighlighter::SpellHighlighter(SpellChecker *checker, QTextDocument *document, WhileReading whileReading)
    : QSyntaxHighlighter(document), m_checker(checker), m_whileReading(whileReading)
{
    connect(checker, &SpellChecker::wordsChanged, this, &SpellHighlighter::redoMarks);
    connect(checker, &SpellChecker::checkAsYouTypeChanged, this, &SpellHighlighter::redoMarks);
    redoMarks();  // in place of the queued first pass, which would report a change
}

void SpellHighlighter::redoMarks()
{
    if (!document())
        return;
    const QSignalBlocker quiet(document());
    rehighlight();
}

void SpellHighlighter::setWordTest(WordTest test)
{
    m_test = std::move(test);
    redoMarks();
}

void SpellHighlighter::setMarksEnabled(bool on)
{
    if (m_marks == on)
        return;
    m_marks = on;
    redoMarks();
}

bool SpellHighlighter::isValidWord(const QString &word) const
{
    return m_test ? m_test(word) : m_checker->isValidWord(word);
}

void SpellHighlighter::highlightBlock(const QString &text)
{
    // Returning without setting a format is enough to remove old marks, as QSyntaxHighlighter
    // starts each block with its formats cleared.
    if (!m_marks || !m_checker->checkAsYouType())
        return;
    if (m_whileReading == WhileReading::MarkWhenRead && m_checker->isLoading())
        return;  // the checker's wordsChanged() when the lists are read brings the marks
    for (const SpellProblem &p : m_checker->problemsIn(text, [this](const QString &w) { return isValidWord(w); })) {
        // Starting from the format already set in this pass adds the underline without dropping
        // other properties.
        QTextCharFormat f = format(p.word.start);
        f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        f.setUnderlineColor(Qt::red);
        setFormat(p.word.start, p.word.length, f);
    }
}

}  // namespace omspell
