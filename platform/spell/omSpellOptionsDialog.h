#pragma once
// The spelling checker's options: each dictionary switched on or off, and the
// check settings (words in capitals, in mixed case or with digits left alone;
// repeated words reported or not) and what auto-correct corrects as the user
// types (as a whole, and each correction on its own). OK applies them to the checker at once, so
// every editor's underlines follow; Cancel leaves the checker as it was.
#include <QDialog>

class QCheckBox;
class QListWidget;

namespace omspell {

class SpellChecker;

class SpellOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SpellOptionsDialog(SpellChecker *checker, QWidget *parent = nullptr);

    // Shows the options modally; true when the user applied them.
    static bool edit(SpellChecker *checker, QWidget *parent);

    void accept() override;

    QCheckBox *cbIgnoreUpperCase;
    QCheckBox *cbIgnoreMixedCase;
    QCheckBox *cbIgnoreWordsWithNumbers;
    QCheckBox *cbIgnoreRepeatedWords;
    QCheckBox *cbAutoCorrect;
    QCheckBox *cbCorrectTwoInitialCapitals;
    QCheckBox *cbCapitalizeSentences;
    QCheckBox *cbCorrectCapsLock;
    QListWidget *listDictionaries;

private:
    SpellChecker *m_checker;
};

}  // namespace omspell
