#include "reports/exports/DelimitedText.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    static_cast<void>(text.toDouble(&number));  // whether it reads as a number is all that counts
    return !number;
}

struct Copy {
    bool ascii = true;     // every character was ASCII
    bool special = false;  // a character was the separator, a quote or a line break
};

// Copies the low byte of each of the text's characters to out, the bytes of
// an ASCII text, and tells what it saw.
Copy copyAsBytes(QStringView text, char *out, char16_t separator)
{
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    Copy copy;
#ifdef __SSE2__
    // eight characters at a time
    const __m128i separators = _mm_set1_epi16(short(separator));
    const __m128i quotes = _mm_set1_epi16(short(u'"'));
    const __m128i lineFeeds = _mm_set1_epi16(short(u'\n'));
    const __m128i returns = _mm_set1_epi16(short(u'\r'));
    const __m128i notAscii = _mm_set1_epi16(short(0xFF80));
    __m128i specials = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();
    for (; end - c >= 8; c += 8, out += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c));
        specials = _mm_or_si128(
            specials, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chars, separators), _mm_cmpeq_epi16(chars, quotes)),
                                   _mm_or_si128(_mm_cmpeq_epi16(chars, lineFeeds), _mm_cmpeq_epi16(chars, returns))));
        high = _mm_or_si128(high, _mm_and_si128(chars, notAscii));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(chars, chars));
    }
    copy.special = _mm_movemask_epi8(specials) != 0;
    copy.ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
#endif
    char16_t all = 0;
    bool special = false;
    for (; c != end; ++c, ++out) {
        *out = char(*c);
        all |= *c;
        special |= *c == separator || *c == u'"' || *c == u'\n' || *c == u'\r';
    }
    copy.ascii = copy.ascii && all < 0x80;
    copy.special = copy.special || special;
    return copy;
}

}  // namespace

DelimitedText::DelimitedText(QChar separator, qsizetype lines)
    : m_separator(separator.unicode()), m_expectedLines(lines)
{
    const QByteArray utf8 = QString(separator).toUtf8();  // one to three bytes
    m_separatorLength = utf8.size();
    std::memcpy(m_separatorUtf8, utf8.constData(), m_separatorLength);
    resizeRoom(1 << 16);
    putUtf8(u"\uFEFF");
}

void DelimitedText::field(QStringView text)
{
    // the separator (its room taken whole, so that it is one store) and the
    // text copied as bytes, as is right for most texts; the copy finds
    // whether it was right
    char *const start = room(sizeof m_separatorUtf8 + text.size());
    std::memcpy(start, m_separatorUtf8, sizeof m_separatorUtf8);
    char *const first = start + (m_first ? 0 : m_separatorLength);
    m_first = false;
    const Copy copy = copyAsBytes(text, first, m_separator);
    const bool apostrophe = runsAsFormula(text);
    const bool quoted = copy.special || (apostrophe && m_separator == u'\'');
    if (copy.ascii && !quoted && !apostrophe) {
        m_next = first + text.size();
        return;
    }
    // written again, from the start
    m_next = first;
    if (quoted)
        put('"');
    if (apostrophe)
        put('\'');
    if (quoted) {
        putQuoted(text);
        put('"');
    } else {
        putUtf8(text);
    }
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
        put('"');
        from = quote + 1;
    }
}

void DelimitedText::putUtf8(QStringView text)
{
    m_next = m_encoder.appendToBuffer(room(m_encoder.requiredSpace(text.size())), text);
}
