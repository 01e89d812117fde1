#pragma once
// One hunspell word list with its affix file.
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace omspell {

class HunspellDictionary {
public:
    HunspellDictionary();
    ~HunspellDictionary();
    HunspellDictionary(const HunspellDictionary &) = delete;
    HunspellDictionary &operator=(const HunspellDictionary &) = delete;

    // Loads the word list and affix file; false when either cannot be read.
    bool load(const QString &dicPath, const QString &affPath);
    void unload();
    bool loaded() const { return m_hunspell != nullptr; }

    bool spell(const QString &word) const;
    QStringList suggest(const QString &word) const;

private:
    QByteArray encode(const QString &text) const;
    QString decode(const char *text) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QByteArray m_encoding;
};

}  // namespace omspell
