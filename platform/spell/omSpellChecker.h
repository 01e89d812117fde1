#pragma once
// The spelling checker: an ordered list of dictionaries (hunspell word lists
// and the user's own list), each switched on or off, asked together, and the
// check settings (which words are left alone, whether repeated words are
// reported), and the auto-correct settings. A word is valid when an enabled dictionary knows it, the settings
// leave it alone or the user chose to ignore it. The checker also keeps, for
// its life, the words the user ignored and the changes made with "Change All".
#include "platform/spell/omCaseCorrection.h"
#include "platform/spell/omUserDictionary.h"
#include "platform/spell/omWords.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace omspell {

class HunspellDictionary;

enum class DictionaryKind { Hunspell, User };

struct DictionarySettings {
    DictionaryKind kind = DictionaryKind::Hunspell;
    QString path;       // word list (hunspell) or user word file
    QString affixPath;  // hunspell only
    int language = 0;   // language number, 1033 English (US)
    bool enabled = true;
    QString caption;  // how the options name it ("English (United States)")
};

// Which words the check leaves alone, and whether it reports a word written
// twice in a row.
struct CheckOptions {
    bool ignoreUpperCase = false;
    bool ignoreMixedCase = false;
    bool ignoreWordsWithNumbers = true;
    bool ignoreRepeatedWords = false;
    bool operator==(const CheckOptions &) const = default;
};

// One thing the check reports in a text: a word no enabled dictionary knows,
// or a word that repeats the one before it.
struct SpellProblem {
    enum Kind { Misspelt, Repeated };
    Kind kind = Misspelt;
    WordSpan word;
    int previousWordEnd = 0;  // Repeated: the end of the word it repeats
};

class SpellChecker : public QObject {
    Q_OBJECT
public:
    explicit SpellChecker(QObject *parent = nullptr);
    ~SpellChecker() override;

    // Settings; loadDictionaries() makes changed paths take effect.
    void addDictionary(const DictionarySettings &settings);
    int dictionaryCount() const { return int(m_entries.size()); }
    DictionarySettings &dictionary(int index);
    const DictionarySettings &dictionary(int index) const;
    void setEnabled(int index, bool on);  // takes effect at once
    bool hasUserDictionary() const;

    CheckOptions options() const { return m_options; }
    // Switches the dictionaries (one flag a dictionary, in order) and sets the
    // check settings together; marks are redone once.
    void applyOptions(const CheckOptions &options, const QList<bool> &enabled);

    // What auto-correct corrects in the editors that follow this checker.
    AutoCorrectOptions autoCorrectOptions() const { return m_autoCorrect; }
    void setAutoCorrectOptions(const AutoCorrectOptions &options) { m_autoCorrect = options; }

    bool checkAsYouType() const { return m_checkAsYouType; }
    void setCheckAsYouType(bool on);

    // Reads every dictionary whose files exist, enabled or not, so that a
    // dictionary switched on later works at once. The user's lists are read
    // now; the word lists on a thread of their own, so that a window need
    // not wait for them. Every question below waits for them to be read;
    // wordsChanged() is emitted when they are.
    void loadDictionaries();
    // True while word lists are still being read.
    bool isLoading() const;
    bool isLoaded(int index) const;

    // True for an empty word and while no enabled dictionary is loaded.
    bool isValidWord(const QString &word) const;
    // Whether an enabled dictionary holds the word as written, or the user
    // chose to ignore it; the check settings play no part.
    bool knowsWord(const QString &word) const;
    // Suggestions of the enabled dictionaries, in dictionary order, no repeats.
    QStringList suggestions(const QString &word) const;

    using WordTest = std::function<bool(const QString &word)>;
    // What the check reports in one paragraph, in order; the word test, when
    // given, stands in for isValidWord().
    QList<SpellProblem> problemsIn(const QString &text, const WordTest &isValid = {}) const;

    void ignoreAll(const QString &word);
    // Leaves this word alone where it is written twice in a row.
    void ignoreRepeats(const QString &word);
    // "Change All": the word is to be replaced by the replacement wherever a
    // check finds it; forgetChangeAll() takes that back.
    void changeAll(const QString &word, const QString &replacement);
    void forgetChangeAll(const QString &word);
    std::optional<QString> changeAllReplacement(const QString &word) const;

    // The file that added words are written to (with the words already read);
    // empty: the user dictionary's own path.
    void setAddedWordsFile(const QString &path) { m_addedWordsFile = path; }
    // Adds the word to the first user dictionary and writes it. False with
    // errorText() when the file cannot be written.
    bool addToUserDictionary(const QString &word);
    QString errorText() const { return m_error; }

signals:
    // Dictionaries, their switches or the accepted words changed: marks must be redone.
    void wordsChanged();
    void checkAsYouTypeChanged(bool on);

private:
    struct Entry;
    bool anyEnabledLoaded() const;
    void waitForLoading() const;
    void loadingFinished(int round);

    std::vector<std::unique_ptr<Entry>> m_entries;
    QSet<QString> m_ignored;
    QSet<QString> m_ignoredRepeats;  // in lower case
    QHash<QString, QString> m_changeAll;
    CheckOptions m_options;
    AutoCorrectOptions m_autoCorrect;
    bool m_checkAsYouType = false;
    QString m_error;
    QString m_addedWordsFile;
    mutable std::future<void> m_loading;  // the word lists being read
    int m_loadingRound = 0;               // which call of loadDictionaries() reads them
};

}  // namespace omspell
