/*
 * Replaces the content of a zip entry by building a new archive from the old one. editZipEntry
 * finds the end record from the back, walks the central directory it points to and fills two
 * buffers, one with the entries and one with their directory records. The wanted entry is
 * unpacked, edited and stored; the others are copied. The old archive is only read until the last
 * step joins the buffers, so a failure on the way leaves it as it was.
 */
#include "platform/xlsx/omZipEntry.h"

#include <QtEndian>

#include <zlib.h>

namespace omxlsx {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndRecord = 0x06054b50;
constexpr quint32 kDataDescriptor = 0x08074b50;
constexpr qsizetype kLocalHeaderSize = 30;
constexpr qsizetype kCentralHeaderSize = 46;
constexpr qsizetype kEndRecordSize = 22;
constexpr quint16 kHasDataDescriptor = 0x8;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

quint16 get16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 get32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

void set16(QByteArray &b, qsizetype at, quint16 value)
{
    qToLittleEndian(value, b.data() + at);
}

void set32(QByteArray &b, qsizetype at, quint32 value)
{
    qToLittleEndian(value, b.data() + at);
}

// Where the end record starts (a comment of up to 64 KiB may follow it); -1
// when there is none.
qsizetype endRecordOf(const QByteArray &archive)
{
    // The comment length must make the record end exactly where the archive ends, so the same four
    // bytes inside a comment are not normally mistaken for it. An archive under 22 bytes makes
    // last negative and gives -1.
    const qsizetype last = archive.size() - kEndRecordSize;
    for (qsizetype at = last; at >= 0 && last - at <= 0xFFFF; --at)
        if (get32(archive, at) == kEndRecord && at + kEndRecordSize + get16(archive, at + 20) == archive.size())
            return at;
    return -1;
}

bool inflateRaw(const QByteArray &packed, qsizetype size, QByteArray *out)
{
    out->resize(size);
    z_stream z{};
    // Negative window bits tell zlib to expect a bare deflate stream, since zip entries carry no
    // zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef *>(out->data());
    z.avail_out = uInt(size);
    const int result = inflate(&z, Z_FINISH);
    // The output buffer has just the size the directory states, so a stream that ends short of it
    // or needs more room fails.
    const bool whole = result == Z_STREAM_END && qsizetype(z.total_out) == size;
    inflateEnd(&z);
    return whole;
}

}  // namespace

bool editZipEntry(QByteArray &archive, const QByteArray &name,
                  const std::function<QByteArray(const QByteArray &)> &edit, QString *error)
{
    const auto fail = [error](const QString &why) {
        *error = why;
        return false;
    };
    const qsizetype end = endRecordOf(archive);
    if (end < 0)
        return fail(QStringLiteral("the file is not a zip archive"));
    QByteArray entries, directory;
    bool found = false;
    qsizetype central = get32(archive, end + 16);
    for (int i = 0, count = get16(archive, end + 10); i < count; ++i) {
        if (central < 0 || central + kCentralHeaderSize > end || get32(archive, central) != kCentralHeader)
            return fail(QStringLiteral("the archive's directory is damaged"));
        const quint16 nameLength = get16(archive, central + 28);
        const qsizetype recordLength =
            kCentralHeaderSize + nameLength + get16(archive, central + 30) + get16(archive, central + 32);
        QByteArray record = archive.mid(central, recordLength);
        const qsizetype local = get32(record, 42);
        if (central + recordLength > end || local + kLocalHeaderSize > central || get32(archive, local) != kLocalHeader)
            return fail(QStringLiteral("the archive's directory is damaged"));
        // The local header's own lengths are used, because its extra field may differ in length
        // from the one in the directory.
        const qsizetype data = local + kLocalHeaderSize + get16(archive, local + 26) + get16(archive, local + 28);
        const qsizetype packed = get32(record, 20);
        if (data + packed > central)
            return fail(QStringLiteral("the archive's directory is damaged"));
        // The entry will start where the collected ones end now; an edit before it may have moved
        // it.
        set32(record, 42, quint32(entries.size()));
        if (record.mid(kCentralHeaderSize, nameLength) != name) {
            qsizetype entryEnd = data + packed;
            // A data descriptor behind the packed bytes takes 16 bytes with its optional signature
            // and 12 without.
            if (get16(record, 8) & kHasDataDescriptor)
                entryEnd += entryEnd + 4 <= central && get32(archive, entryEnd) == kDataDescriptor ? 16 : 12;
            entries += archive.mid(local, entryEnd - local);
        } else {
            QByteArray content;
            const quint16 method = get16(record, 10);
            if (method == kStored)
                content = archive.mid(data, packed);
            else if (method != kDeflated || !inflateRaw(archive.mid(data, packed), get32(record, 24), &content))
                return fail(QStringLiteral("the entry %1 cannot be read").arg(QString::fromUtf8(name)));
            content = edit(content);
            const auto crc =
                quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())));
            const auto size = quint32(content.size());
            // The entry is stored as it is, without the extra field of the old header.
            QByteArray header = archive.mid(local, kLocalHeaderSize);
            // Sizes and checksum now stand in the header itself, so the flag announcing a
            // descriptor after the data must go.
            set16(header, 6, 0);
            set16(header, 8, kStored);
            set32(header, 14, crc);
            set32(header, 18, size);
            set32(header, 22, size);
            set16(header, 28, 0);
            entries += header + name + content;
            // The directory record has to agree with the local header written above.
            set16(record, 8, 0);
            set16(record, 10, kStored);
            set32(record, 16, crc);
            set32(record, 20, size);
            set32(record, 24, size);
            found = true;
        }
        directory += record;
        central += recordLength;
    }
    if (!found)
        return fail(QStringLiteral("the archive has no entry %1").arg(QString::fromUtf8(name)));
    // Taking everything from the end record on keeps an archive comment. The number of entries is
    // unchanged, so only the directory's size and offset are renewed: 900 bytes of entries and 120
    // of directory put 120 and 900 here.
    QByteArray endRecord = archive.mid(end);
    set32(endRecord, 12, quint32(directory.size()));
    set32(endRecord, 16, quint32(entries.size()));
    archive = entries + directory + endRecord;
    return true;
}

}  // namespace omxlsx
