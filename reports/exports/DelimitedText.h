#pragma once
// Lines of separated fields, written straight into the UTF-8 bytes of a
// delimited file: a byte-order mark first (so that spreadsheet programs read
// accents right), lines ended by CR LF. A field holding the separator, a
// quote or a line break is quoted, its quotes doubled; a text that a
// spreadsheet program would run as a formula gets a leading apostrophe.
#include <QByteArray>
#include <QChar>
#include <QStringEncoder>
#include <QStringView>

class DelimitedText {
public:
    // lines: how many lines the text will have, about; room for them all is
    // taken once the first of them show how long a line is, so that a large
    // text is not moved again and again as it grows.
    explicit DelimitedText(QChar separator, qsizetype lines = 0);

    void field(QStringView text);
    void endLine();
    const QByteArray &bytes();  // the bytes written so far, the room kept for more cut off

private:
    // Where the next size bytes go; written, they are taken in by moving m_next past them.
    char *room(qsizetype size) { return m_end - m_next >= size ? m_next : grow(size); }
    char *grow(qsizetype size);
    void put(char c)
    {
        *room(1) = c;
        ++m_next;
    }
    void resizeRoom(qsizetype size);
    void putQuoted(QStringView text);
    void putUtf8(QStringView text);

    char16_t m_separator;
    char m_separatorUtf8[4] = {};  // the separator's UTF-8, then nothing
    qsizetype m_separatorLength;
    bool m_first = true;
    qsizetype m_lines = 0;  // lines ended so far
    qsizetype m_expectedLines;
    QByteArray m_bytes;      // sized to its room
    char *m_next = nullptr;  // in m_bytes: the first byte not written
    char *m_end = nullptr;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};
