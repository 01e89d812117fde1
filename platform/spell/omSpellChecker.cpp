#include "platform/spell/omSpellChecker.h"

#include "platform/spell/omHunspellDictionary.h"

namespace omspell {

struct SpellChecker::Entry {
    DictionarySettings settings;
    HunspellDictionary hunspell;
    UserDictionary user;
    bool loaded = false;
};

SpellChecker::SpellChecker(QObject *parent) : QObject(parent) {}
SpellChecker::~SpellChecker() = default;

void SpellChecker::addDictionary(const DictionarySettings &settings)
{
    auto e = std::make_unique<Entry>();
    e->settings = settings;
    m_entries.push_back(std::move(e));
}

DictionarySettings &SpellChecker::dictionary(int index)
{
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

void SpellChecker::setCheckAsYouType(bool on)
{
    if (m_checkAsYouType == on)
        return;
    m_checkAsYouType = on;
    emit checkAsYouTypeChanged(on);
}

void SpellChecker::loadDictionaries()
{
    for (auto &e : m_entries) {
        if (e->settings.kind == DictionaryKind::User) {
            e->user.setPath(e->settings.path);
            e->user.load();
            e->loaded = true;
        } else {
            e->loaded = e->hunspell.load(e->settings.path, e->settings.affixPath);
        }
    }
    emit wordsChanged();
}

bool SpellChecker::isLoaded(int index) const
{
    return m_entries.at(size_t(index))->loaded;
}

bool SpellChecker::anyEnabledLoaded() const
{
    for (const auto &e : m_entries)
        if (e->settings.enabled && e->loaded && e->settings.kind == DictionaryKind::Hunspell)
            return true;
    return false;
}

bool SpellChecker::isValidWord(const QString &word) const
{
    if (word.isEmpty() || m_ignored.contains(word) || !anyEnabledLoaded())
        return true;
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
    for (const auto &e : m_entries)
        if (e->settings.enabled && e->loaded && e->settings.kind == DictionaryKind::Hunspell)
            for (const QString &s : e->hunspell.suggest(word))
                if (!out.contains(s))
                    out << s;
    return out;
}

void SpellChecker::ignoreAll(const QString &word)
{
    m_ignored.insert(word);
    emit wordsChanged();
}

bool SpellChecker::addToUserDictionary(const QString &word)
{
    m_error.clear();
    for (auto &e : m_entries) {
        if (e->settings.kind != DictionaryKind::User)
            continue;
        if (!e->loaded) {
            e->user.setPath(e->settings.path);
            e->user.load();
            e->loaded = true;
        }
        const bool saved = e->user.add(word, m_addedWordsFile);
        e->settings.path = e->user.path();
        m_error = e->user.errorText();
        emit wordsChanged();
        return saved;
    }
    m_ignored.insert(word);
    m_error = QStringLiteral("There is no user dictionary to add the word to.");
    emit wordsChanged();
    return false;
}

}  // namespace omspell
