/*
 * Puts one hunspell engine behind QString. load() builds the engine and notes the encoding its
 * dictionary names; words go in and suggestions come back through that encoding. With nothing
 * loaded, no word is known and nothing is suggested.
 */
#include "platform/spell/omHunspellDictionary.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

namespace omspell {

HunspellDictionary::HunspellDictionary() = default;
HunspellDictionary::~HunspellDictionary() = default;

bool HunspellDictionary::load(const QString &dicPath, const QString &affPath)
{
    // Dropped before the files are tested, so a failed load leaves nothing loaded.
    unload();
    if (!QFileInfo(dicPath).isReadable() || !QFileInfo(affPath).isReadable())
        return false;
    // Hunspell's constructor returns no status, hence the test above. It takes the affix file
    // first.
    m_hunspell =
        std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData());
    m_encoding = QByteArray::fromStdString(m_hunspell->get_dict_encoding());
    return true;
}

void HunspellDictionary::unload()
{
    m_hunspell.reset();
    m_encoding.clear();
}

QByteArray HunspellDictionary::encode(const QString &text) const
{
    QStringEncoder encoder(m_encoding.constData());
    // An encoding Qt cannot convert falls back to UTF-8, here and in decode() alike.
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}

QString HunspellDictionary::decode(const char *text) const
{
    QStringDecoder decoder(m_encoding.constData());
    if (!decoder.isValid())
        return QString::fromUtf8(text);
    return decoder.decode(QByteArray(text));
}

bool HunspellDictionary::spell(const QString &word) const
{
    return m_hunspell && m_hunspell->spell(encode(word).toStdString());
}

QStringList HunspellDictionary::suggest(const QString &word) const
{
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string &s : m_hunspell->suggest(encode(word).toStdString()))
        out << decode(s.c_str());
    return out;
}

}  // namespace omspell
