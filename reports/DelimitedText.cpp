#include "reports/DelimitedText.h"

#include <algorithm>
#include <cstring>

#include <QString>

namespace {

// Spreadsheet programs run a cell starting with one of these as a formula;
// such a text (but not a plain negative number) gets a leading apostrophe.
bool runsAsFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@')
        return false;
    bool number = false;
    static_cast<void>(text.toDouble(&number));   // whether it reads as a number is all that counts
    return !number;
}

} // namespace

DelimitedText::DelimitedText(QChar separator, qsizetype lines)
    : m_separator(separator.unicode()), m_separatorUtf8(QString(separator).toUtf8()), m_expectedLines(lines)
{
    resizeRoom(1 << 16);
    putUtf8(u"\uFEFF");
}

void DelimitedText::field(QStringView text)
{
    if (!m_first) {
        char *out = room(m_separatorUtf8.size());
        m_next = std::copy(m_separatorUtf8.cbegin(), m_separatorUtf8.cend(), out);
    }
    m_first = false;
    // one pass over the text copies it as bytes, as is right for most
    // texts, and finds whether that was right
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    char *o = room(text.size());
    char16_t all = 0;
    bool quoted = false;
    for (const char16_t *c = begin; c != end; ++c, ++o) {
        *o = char(*c);
        all |= *c;
        quoted |= *c == m_separator || *c == u'"' || *c == u'\n' || *c == u'\r';
    }
    const bool apostrophe = runsAsFormula(text);
    quoted |= apostrophe && m_separator == u'\'';
    if (!quoted && !apostrophe && all < 0x80) {
        m_next = o;
        return;
    }
    // written again, from the start
    char *mark = room(2);
    if (quoted)
        *mark++ = '"';
    if (apostrophe)
        *mark++ = '\'';
    m_next = mark;
    if (!quoted)
        putUtf8(text);
    else
        putQuoted(text);
    if (quoted)
        *room(1) = '"', ++m_next;
}

void DelimitedText::endLine()
{
    char *out = room(2);
    out[0] = '\r';
    out[1] = '\n';
    m_next = out + 2;
    m_first = true;
    // room for the lines to come, a little more than they take if they are
    // like the lines so far (room not written to costs no memory)
    constexpr qsizetype sample = 256;
    if (++m_lines == sample && m_expectedLines > sample)
        resizeRoom((m_next - m_bytes.constData()) / sample * m_expectedLines * 5 / 4);
}

const QByteArray &DelimitedText::bytes()
{
    const qsizetype used = m_next - m_bytes.constData();
    m_bytes.truncate(used);
    m_next = m_end = m_bytes.data() + used;
    return m_bytes;
}

char *DelimitedText::grow(qsizetype size)
{
    resizeRoom(std::max(m_next - m_bytes.constData() + size, 2 * m_bytes.size()));
    return m_next;
}

void DelimitedText::resizeRoom(qsizetype size)
{
    const qsizetype used = m_next ? m_next - m_bytes.constData() : 0;
    m_bytes.resize(std::max(size, used));
    m_next = m_bytes.data() + used;
    m_end = m_bytes.data() + m_bytes.size();
}

// The text's quotes doubled.
void DelimitedText::putQuoted(QStringView text)
{
    for (qsizetype from = 0;;) {
        const qsizetype quote = text.indexOf(u'"', from);
        putUtf8(text.sliced(from, (quote < 0 ? text.size() : quote + 1) - from));
        if (quote < 0)
            return;
        *room(1) = '"', ++m_next;
        from = quote + 1;
    }
}

void DelimitedText::putUtf8(QStringView text)
{
    m_next = m_encoder.appendToBuffer(room(m_encoder.requiredSpace(text.size())), text);
}
