#pragma once
// The user's own word list: one word a line in a text file, kept whole on
// every save (a failed write leaves the previous file).
#include <QSet>
#include <QString>

namespace omspell {

class UserDictionary {
public:
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Reads the file at path(); a missing file gives an empty list.
    void load();
    bool contains(const QString &word) const { return m_words.contains(word); }
    QSet<QString> words() const { return m_words; }

    // Adds the word and writes the list to target (path() when empty), which
    // becomes the path; a missing folder of the file is made. False with
    // errorText set when the file cannot be written; the word is then still
    // accepted for this session.
    bool add(const QString &word, const QString &target = QString());
    QString errorText() const { return m_error; }

private:
    QString m_path;
    QSet<QString> m_words;
    QString m_error;
};

}  // namespace omspell
