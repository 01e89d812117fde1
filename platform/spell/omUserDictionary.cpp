#include "platform/spell/omUserDictionary.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace omspell {

void UserDictionary::load()
{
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
    QStringList sorted(m_words.begin(), m_words.end());
    std::sort(sorted.begin(), sorted.end());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write((sorted.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0
        || !f.commit()) {
        m_error = QStringLiteral("The word could not be saved to the dictionary \"%1\": %2").arg(m_path, f.errorString());
        return false;
    }
    return true;
}

}  // namespace omspell
