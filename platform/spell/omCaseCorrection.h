#pragma once
// What auto-correct makes of a word the user has just finished typing: the
// letter case put right where it was plainly typed by mistake.
//
// The word is the run of non-blank characters that ends where the finishing
// character was typed, without the quotes and brackets before it and the
// punctuation after it. Only a word of letters (with inner apostrophes and
// hyphens) is touched: one with digits, periods ("e.g.", a web address), an
// "@" (an e-mail address), slashes or any other sign is left as typed.
//  - TWo INitial CApitals: "THe" becomes "The" (not "CDs", a plural).
//  - cAPS LOCK: a small first letter before capitals only, as typed with the
//    caps lock on and the shift key held for the first letter: "hELLO"
//    becomes "Hello".
//  - The first letter of a sentence: at the start of the paragraph or after a
//    blank that follows ".", "!" or "?" (also behind closing quotes or
//    brackets); not after a word with a period inside ("e.g.", "www.x.com."),
//    and not in a word written in mixed case ("iPhone").
// The first two leave alone words of fewer than three letters and words the
// word test knows as written ("MHz", "iOS").
#include <QString>

#include <functional>
#include <optional>

namespace omspell {

// Which corrections auto-correct makes, and whether it makes any.
struct AutoCorrectOptions {
    bool enabled = false;
    bool correctTwoInitialCapitals = true;
    bool capitalizeSentences = true;
    bool correctCapsLock = true;
    bool operator==(const AutoCorrectOptions &) const = default;
};

struct CaseCorrection {
    int start = 0;  // in the paragraph's text
    QString text;   // as long as the text it replaces: only letter cases change
};

// The correction of the word that ends at `end` of the paragraph's text,
// where the finishing character was typed; nothing when the word stays.
std::optional<CaseCorrection> caseCorrection(const QString &paragraph, int end, const AutoCorrectOptions &options,
                                             const std::function<bool(const QString &word)> &knows);

// Characters that finish a word as they are typed: blanks, line ends and the
// punctuation that never goes on inside a word, a web or e-mail address or an
// abbreviation (not ".", ":", "@", "/", "-", "'" ...: the word is corrected
// when the blank after them is typed).
bool finishesWord(QChar c);

}  // namespace omspell
