/*
 * Judges words by asking hunspell lists and user lists kept in one ordered vector.
 * loadDictionaries() reads the user lists at once and the hunspell ones on a thread; until
 * waitForLoading() has taken its result, that thread owns their words and loaded flags, so code
 * that reads them waits first. loadingFinished() then announces the new words. problemsIn() splits
 * a text and tests each word with isValidWord(), which applies the ignored words and check
 * settings before it asks knowsWord().
 */
#include "platform/spell/omSpellChecker.h"

#include "platform/spell/omHunspellDictionary.h"

#include <algorithm>

namespace omspell {

// Held by pointer, so its address stays put while the vector grows; the loading thread relies on
// that.
struct SpellChecker::Entry {
    DictionarySettings settings;
    HunspellDictionary hunspell;
    UserDictionary user;
    bool loaded = false;
};

SpellChecker::SpellChecker(QObject *parent) : QObject(parent) {}
SpellChecker::~SpellChecker()
{
    // The thread writes into the entries and posts to this object, so it must end before they go.
    waitForLoading();
}

void SpellChecker::addDictionary(const DictionarySettings &settings)
{
    auto e = std::make_unique<Entry>();
    e->settings = settings;
    m_entries.push_back(std::move(e));
}

DictionarySettings &SpellChecker::dictionary(int index)
{
    // at() throws for an index out of range. A change made through the reference emits no signal.
    return m_entries.at(size_t(index))->settings;
}

const DictionarySettings &SpellChecker::dictionary(int index) const
{
    return m_entries.at(size_t(index))->settings;
}

void SpellChecker::setEnabled(int index, bool on)
{
    dictionary(index).enabled = on;
    emit wordsChanged();
}

bool SpellChecker::hasUserDictionary() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const auto &e) { return e->settings.kind == DictionaryKind::User; });
}

void SpellChecker::applyOptions(const CheckOptions &options, const QList<bool> &enabled)
{
    bool changed = !(m_options == options);
    m_options = options;
    // A short list leaves the rest alone: two flags for three dictionaries keep the third's
    // switch.
    for (size_t i = 0; i < m_entries.size() && i < size_t(enabled.size()); ++i) {
        changed = changed || m_entries[i]->settings.enabled != enabled[qsizetype(i)];
        m_entries[i]->settings.enabled = enabled[qsizetype(i)];
    }
    if (changed)
        emit wordsChanged();
}

void SpellChecker::setCheckAsYouType(bool on)
{
    if (m_checkAsYouType == on)
        return;
    m_checkAsYouType = on;
    emit checkAsYouTypeChanged(on);
}

void SpellChecker::loadDictionaries()
{
    // An earlier thread may still be writing to these entries.
    waitForLoading();
    std::vector<Entry *> wordLists;
    for (auto &e : m_entries) {
        if (e->settings.kind == DictionaryKind::User) {
            e->user.setPath(e->settings.path);
            e->user.load();
            e->loaded = true;
        } else {
            e->loaded = false;
            wordLists.push_back(e.get());
        }
    }
    // Until the thread is waited for, only it touches the word lists; it
    // reads the paths as they are now.
    std::vector<std::pair<QString, QString>> paths;
    for (const Entry *e : wordLists)
        paths.emplace_back(e->settings.path, e->settings.affixPath);
    // An earlier reading's notice may still be queued when a new one starts. With m_loadingRound
    // at 2, the notice carrying 1 is dropped by loadingFinished().
    const int round = ++m_loadingRound;
    m_loading = std::async(std::launch::async, [this, wordLists, paths, round] {
        for (size_t i = 0; i < wordLists.size(); ++i)
            wordLists[i]->loaded = wordLists[i]->hunspell.load(paths[i].first, paths[i].second);
        // Queued, so that wordsChanged() is emitted on the checker's thread and not on this one.
        QMetaObject::invokeMethod(
            this, [this, round] { loadingFinished(round); }, Qt::QueuedConnection);
    });
}

void SpellChecker::loadingFinished(int round)
{
    if (round != m_loadingRound)
        return;  // a later reading replaced these lists and reports itself
    waitForLoading();
    emit wordsChanged();
}

bool SpellChecker::isLoading() const
{
    // A wait of zero only polls.
    return m_loading.valid() && m_loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void SpellChecker::waitForLoading() const
{
    // get() rather than wait(): it leaves the future invalid, so later calls return at once.
    if (m_loading.valid())
        m_loading.get();
}

bool SpellChecker::isLoaded(int index) const
{
    waitForLoading();
    return m_entries.at(size_t(index))->loaded;
}

bool SpellChecker::anyEnabledLoaded() const
{
    waitForLoading();
    // User lists do not count here: with only those, any word the user had not added would be
    // reported.
    for (const auto &e : m_entries)
        if (e->settings.enabled && e->loaded && e->settings.kind == DictionaryKind::Hunspell)
            return true;
    return false;
}

bool SpellChecker::isValidWord(const QString &word) const
{
    // Ignored words match in their exact case; they are tested first, so they need no loaded
    // dictionary.
    if (word.isEmpty() || m_ignored.contains(word) || !anyEnabledLoaded())
        return true;
    if ((m_options.ignoreWordsWithNumbers && hasDigit(word)) || (m_options.ignoreUpperCase && isUpperCase(word)) ||
        (m_options.ignoreMixedCase && isMixedCase(word)))
        return true;
    return knowsWord(word);
}

bool SpellChecker::knowsWord(const QString &word) const
{
    if (m_ignored.contains(word))
        return true;
    waitForLoading();
    for (const auto &e : m_entries) {
        if (!e->settings.enabled || !e->loaded)
            continue;
        if (e->settings.kind == DictionaryKind::User ? e->user.contains(word) : e->hunspell.spell(word))
            return true;
    }
    return false;
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    QStringList out;
    if (word.isEmpty())
        return out;
    waitForLoading();
    for (const auto &e : m_entries)
        if (e->settings.enabled && e->loaded && e->settings.kind == DictionaryKind::Hunspell)
            for (const QString &s : e->hunspell.suggest(word))
                if (!out.contains(s))
                    out << s;
    return out;
}

QList<SpellProblem> SpellChecker::problemsIn(const QString &text, const WordTest &isValid) const
{
    QList<SpellProblem> out;
    // Length -1 means no word yet, so the first word cannot be a repeat.
    WordSpan previous{0, -1};
    for (const WordSpan &w : wordsIn(text)) {
        const QString word = text.mid(w.start, w.length);
        // In "the the" the second word starts at 4 and gapStart is 3; only a blank lies between,
        // so it is Repeated with previousWordEnd 3. In "the, the" the comma in the gap prevents
        // that.
        const int gapStart = previous.start + previous.length;
        if (!(isValid ? isValid(word) : isValidWord(word))) {
            // An invalid word is reported as Misspelt alone, even where it also repeats.
            out.append({SpellProblem::Misspelt, w, 0});
        } else if (!m_options.ignoreRepeatedWords && previous.length >= 0 && gapStart < w.start &&
                   text.mid(gapStart, w.start - gapStart).trimmed().isEmpty() &&
                   word.compare(text.mid(previous.start, previous.length), Qt::CaseInsensitive) == 0 &&
                   !m_ignoredRepeats.contains(word.toLower())) {
            out.append({SpellProblem::Repeated, w, gapStart});
        }
        previous = w;
    }
    return out;
}

void SpellChecker::ignoreAll(const QString &word)
{
    m_ignored.insert(word);
    emit wordsChanged();
}

void SpellChecker::ignoreRepeats(const QString &word)
{
    m_ignoredRepeats.insert(word.toLower());
    emit wordsChanged();
}

void SpellChecker::changeAll(const QString &word, const QString &replacement)
{
    m_changeAll.insert(word, replacement);
}

void SpellChecker::forgetChangeAll(const QString &word)
{
    m_changeAll.remove(word);
}

std::optional<QString> SpellChecker::changeAllReplacement(const QString &word) const
{
    const auto it = m_changeAll.find(word);
    // No entry gives nullopt, which differs from a replacement that is an empty string.
    return it == m_changeAll.end() ? std::nullopt : std::optional<QString>(*it);
}

bool SpellChecker::addToUserDictionary(const QString &word)
{
    m_error.clear();
    for (auto &e : m_entries) {
        if (e->settings.kind != DictionaryKind::User)
            continue;
        // The loading thread is given no user lists, so there is no wait here.
        if (!e->loaded) {
            e->user.setPath(e->settings.path);
            e->user.load();
            e->loaded = true;
        }
        const bool saved = e->user.add(word, m_addedWordsFile);
        // The settings take over the path the list has after adding, so the next
        // loadDictionaries() reads from there.
        e->settings.path = e->user.path();
        m_error = e->user.errorText();
        emit wordsChanged();
        return saved;
    }
    // Without a user list the word is still accepted for the checker's life, though the result is
    // false.
    m_ignored.insert(word);
    m_error = QStringLiteral("There is no user dictionary to add the word to.");
    emit wordsChanged();
    return false;
}

}  // namespace omspell
