/*
 * Holds the user's words in a set and mirrors it to a text file: load fills the set from the file,
 * and add puts one word in and rewrites the whole file.
 */
#include "platform/spell/omUserDictionary.h"

#include "platform/folders/omWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace omspell {

void UserDictionary::load()
{
    // Cleared before the path is checked, so a file that cannot be read leaves no words of an
    // earlier one.
    m_words.clear();
    QFile f(m_path);
    if (m_path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            m_words.insert(word);
    }
}

bool UserDictionary::add(const QString &word, const QString &target)
{
    m_error.clear();
    m_words.insert(word);
    if (!target.isEmpty())
        m_path = target;
    // A set has no fixed order; sorting keeps the lines in a stable order from one save to the
    // next.
    QStringList sorted(m_words.begin(), m_words.end());
    std::sort(sorted.begin(), sorted.end());
    // A missing folder is made here; one that cannot be made fails the write.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (!omfolders::writeWholeFile(m_path, (sorted.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &error)) {
        m_error = QStringLiteral("The word could not be saved to the dictionary \"%1\": %2").arg(m_path, error);
        return false;
    }
    return true;
}

}  // namespace omspell
