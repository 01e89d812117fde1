#include "platform/spell/omCaseCorrection.h"

#include "platform/spell/omWords.h"

#include <QList>
#include <QRegularExpression>

namespace omspell {

namespace {

bool isOneOf(QChar c, const QString &set)
{
    return set.contains(c);
}

const QString &openers()
{
    static const QString set = QStringLiteral("\"'([{\u201c\u2018\u00ab\u2039\u201e\u00bf\u00a1");
    return set;
}

const QString &closers()
{
    static const QString set = QStringLiteral("\"')]}\u201d\u2019\u00bb\u203a");
    return set;
}

// A word of letters alone, apostrophes and hyphens only between letters.
bool isPlainWord(const QString &word)
{
    static const QRegularExpression plain(
        QStringLiteral("^[\\p{L}\\p{M}]+(?:['\u2019\\-][\\p{L}\\p{M}]+)*$"));
    return plain.match(word).hasMatch();
}

// Whether the word starting at `start` begins a sentence: nothing but blanks
// before it in the paragraph, or a blank after the end of a sentence.
bool startsSentence(const QString &text, int start)
{
    int i = start;
    while (i > 0 && text.at(i - 1).isSpace())
        --i;
    if (i == 0)
        return true;
    int j = i;
    while (j > 0 && isOneOf(text.at(j - 1), closers()))
        --j;
    if (j == 0 || !isOneOf(text.at(j - 1), QStringLiteral(".!?")))
        return false;
    if (text.at(j - 1) != QLatin1Char('.'))
        return true;
    // A period that ends a word with a period inside ends an abbreviation or
    // an address, not (as far as can be told) a sentence.
    int wordStart = j - 1;
    while (wordStart > 0 && !text.at(wordStart - 1).isSpace())
        --wordStart;
    return !text.mid(wordStart, j - 1 - wordStart).contains(QLatin1Char('.'));
}

// The word with the case slip of the caps lock or of the shift key put right.
QString withCaseSlipCorrected(const QString &word, const AutoCorrectOptions &options,
                              const std::function<bool(const QString &)> &knows)
{
    QList<int> letters;
    for (int i = 0; i < word.size(); ++i)
        if (word.at(i).isLetter())
            letters << i;
    if (letters.size() < 3)
        return word;
    const auto at = [&](int n) { return word.at(letters.at(n)); };
    const auto all = [&](int from, bool upper) {
        for (int n = from; n < letters.size(); ++n)
            if (upper ? !at(n).isUpper() : !at(n).isLower())
                return false;
        return true;
    };
    QString out = word;
    if (options.correctCapsLock && at(0).isLower() && all(1, true)) {
        out[letters.at(0)] = at(0).toTitleCase();
        for (int n = 1; n < letters.size(); ++n)
            out[letters.at(n)] = at(n).toLower();
    } else if (options.correctTwoInitialCapitals && at(0).isUpper() && at(1).isUpper() && all(2, false) &&
               !(letters.size() == 3 && at(2) == QLatin1Char('s'))) {
        out[letters.at(1)] = at(1).toLower();
    }
    return out == word || knows(word) ? word : out;
}

}  // namespace

bool finishesWord(QChar c)
{
    return c.isSpace() || isOneOf(c, QStringLiteral(",;!?)]}\"\u201d\u00bb"));
}

std::optional<CaseCorrection> caseCorrection(const QString &paragraph, int end, const AutoCorrectOptions &options,
                                             const std::function<bool(const QString &word)> &knows)
{
    if (!options.enabled || end <= 0 || end > paragraph.size())
        return std::nullopt;
    int tokenStart = end;
    while (tokenStart > 0 && !paragraph.at(tokenStart - 1).isSpace())
        --tokenStart;
    int start = tokenStart, stop = end;
    while (start < stop && isOneOf(paragraph.at(start), openers()))
        ++start;
    while (stop > start && (isOneOf(paragraph.at(stop - 1), closers()) ||
                            isOneOf(paragraph.at(stop - 1), QStringLiteral(".,;:!?\u2026"))))
        --stop;
    const QString word = paragraph.mid(start, stop - start);
    if (!isPlainWord(word))
        return std::nullopt;
    QString out = withCaseSlipCorrected(word, options, knows);
    if (options.capitalizeSentences && out.at(0).isLower() && !isMixedCase(out) && startsSentence(paragraph, tokenStart))
        out[0] = out.at(0).toTitleCase();
    if (out == word)
        return std::nullopt;
    return CaseCorrection{start, out};
}

}  // namespace omspell
