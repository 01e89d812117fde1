/*
 * Decodes the payloads a TDS client sends, namely logins, SQL batches, procedure calls and
 * transaction requests, into plain structures. ByteReader is the bounds-checked cursor under all
 * of it, and a payload that ends too early raises std::runtime_error. A procedure parameter passes
 * through readParamType, which learns its wire type, then readValueBytes, which cuts out its bytes
 * or finds NULL, and then decodedValue or nullTypeOf. The payload must start after the packet
 * header. The version passed in has to be that of the connection, because it decides whether
 * request headers and collations are present.
 */
#include "tests/support/tds/omTdsRequests.h"

#include <QUuid>
#include <QtEndian>

#include <cstring>
#include <stdexcept>

namespace omtest {

namespace {

// A cursor over little-endian data. It keeps a reference, so the array must outlive the reader.
class ByteReader {
public:
    explicit ByteReader(const QByteArray &data) : m_data(data) {}

    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype position() const { return m_pos; }
    void seek(qsizetype pos)
    {
        // The end itself is a valid position, so an empty text may lie right behind the last byte.
        if (pos < 0 || pos > m_data.size())
            throw std::runtime_error("TDS message: an offset beyond its end");
        m_pos = pos;
    }
    quint8 u8() { return quint8(take(1).at(0)); }
    // Looks at the next byte without consuming it, so readRpc can tell a parameter from the mark
    // between calls.
    quint8 peek() const
    {
        need(1);
        return quint8(m_data.at(m_pos));
    }
    quint16 u16() { return qFromLittleEndian<quint16>(take(2).constData()); }
    quint32 u32() { return qFromLittleEndian<quint32>(take(4).constData()); }
    quint64 u64() { return qFromLittleEndian<quint64>(take(8).constData()); }
    QByteArray take(qsizetype n)
    {
        // Checked first, because mid would quietly return fewer bytes than asked for.
        need(n);
        const QByteArray part = m_data.mid(m_pos, n);
        m_pos += n;
        return part;
    }
    // The length counts UTF-16 units of two bytes each, so a character outside the basic plane
    // counts as two.
    QString utf16(qsizetype characters)
    {
        const QByteArray bytes = take(characters * 2);
        QString s(characters, Qt::Uninitialized);
        for (qsizetype i = 0; i < characters; ++i)
            s[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
        return s;
    }
    // The prefix counts characters, not bytes: 02 61 00 62 00 reads as "ab".
    QString bVarChar() { return utf16(u8()); }
    QString usVarChar() { return utf16(u16()); }

    // Skips the ALL_HEADERS block that begins requests from TDS 7.2.
    void skipAllHeaders(TdsVersion version)
    {
        if (!version.atLeast(2))
            return;
        const quint32 total = u32();
        if (total < 4)
            throw std::runtime_error("TDS message: headers shorter than their length");
        // The total includes its own four bytes, already read: a total of 22 leaves 18 to skip.
        take(qsizetype(total) - 4);
    }

private:
    void need(qsizetype n) const
    {
        if (n < 0 || m_pos + n > m_data.size())
            throw std::runtime_error("TDS message: shorter than its content says");
    }

    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

QString login7Text(ByteReader &r, const QByteArray &payload, int field)
{
    // The table of texts starts at byte 36 with four bytes per entry, so field 2 is at 44 and
    // field 8 at 68. Each entry holds an offset in bytes from the start of the payload and a
    // length in characters.
    r.seek(36 + 4 * field);
    const quint16 offset = r.u16();
    const quint16 characters = r.u16();
    // A second reader follows the offset.
    ByteReader text(payload);
    text.seek(offset);
    return text.utf16(characters);
}

// Undoes the scrambling of LOGIN7's password: each byte's halves swapped and
// XORed with 0xA5.
QString unscrambled(const QString &password)
{
    QString out = password;
    for (QChar &c : out) {
        char16_t u = c.unicode();
        char16_t plain = 0;
        for (int half = 0; half < 2; ++half) {
            // The XOR has to be undone before the halves are swapped back. The unit 0xA5B3 gives
            // 0x16 and then 0x61 for its low byte, and 0x00 for its high byte, which is the letter
            // "a".
            quint8 b = quint8(u >> (8 * half)) ^ 0xA5;
            b = quint8((b << 4) | (b >> 4));
            plain = char16_t(plain | (char16_t(b) << (8 * half)));
        }
        c = QChar(plain);
    }
    return out;
}

QString procedureName(quint16 id)
{
    // The index is the procedure's number on the wire, so the order must not change: 10 is
    // sp_executesql, and 16, past the end, becomes "procedure 16".
    static const char *const names[] = {"",
                                        "sp_cursor",
                                        "sp_cursoropen",
                                        "sp_cursorprepare",
                                        "sp_cursorexecute",
                                        "sp_cursorprepexec",
                                        "sp_cursorunprepare",
                                        "sp_cursorfetch",
                                        "sp_cursoroption",
                                        "sp_cursorclose",
                                        "sp_executesql",
                                        "sp_prepare",
                                        "sp_execute",
                                        "sp_prepexec",
                                        "sp_prepexecrpc",
                                        "sp_unprepare"};
    return id < std::size(names) ? QString::fromLatin1(names[id]) : QString("procedure %1").arg(id);
}

// The wire type of a parameter and how its value is read.
struct ParamType {
    quint8 code = 0;
    int length = 0;  // the declared length; 0xFFFF for (max)
    int precision = 0;
    int scale = 0;
};

qint64 littleEndianInteger(const QByteArray &b)
{
    quint64 n = 0;
    for (qsizetype i = 0; i < b.size(); ++i)
        n |= quint64(quint8(b[i])) << (8 * i);
    // FE FF reads as 0xFFFE; its top bit is set, so the upper bits are filled and the result is
    // -2. Eight bytes need no extension, and a shift by 64 bits would be undefined.
    if (b.size() < 8 && b.size() > 1 && (n >> (8 * b.size() - 1)) & 1)  // sign-extend all but tinyint
        n |= ~quint64(0) << (8 * b.size());
    return qint64(n);
}

// Milliseconds beyond a day move the date on: 86400000 gives midnight of the next day. UTC keeps
// daylight saving from shifting or rejecting a time.
QDateTime wallClock(QDate date, qint64 msecs)
{
    return QDateTime(date.addDays(msecs / 86400000), QTime::fromMSecsSinceStartOfDay(int(msecs % 86400000)),
                     Qt::UTC);
}

QString typeNameOf(const ParamType &t)
{
    const QString size = t.length == 0xFFFF ? QStringLiteral("max") : QString::number(t.length);
    switch (t.code) {
    // One wire type serves integers of several sizes, and only the declared length tells them
    // apart.
    case 0x26: return t.length == 1 ? "tinyint" : t.length == 2 ? "smallint" : t.length == 4 ? "int" : "bigint";
    case 0x30: return "tinyint";
    case 0x34: return "smallint";
    case 0x38: return "int";
    case 0x7F: return "bigint";
    case 0x32:
    case 0x68: return "bit";
    case 0x3B: return "real";
    case 0x3E: return "float";
    case 0x6D: return t.length == 4 ? "real" : "float";
    case 0x3C:
    case 0x7A:
    case 0x6E: return "money";
    case 0x6A: return QString("decimal(%1,%2)").arg(t.precision).arg(t.scale);
    case 0x6C: return QString("numeric(%1,%2)").arg(t.precision).arg(t.scale);
    case 0x3D:
    case 0x3A:
    case 0x6F: return t.length == 4 ? "smalldatetime" : "datetime";
    case 0x2A: return QString("datetime2(%1)").arg(t.scale);
    case 0x28: return "date";
    case 0x29: return QString("time(%1)").arg(t.scale);
    case 0x2B: return QString("datetimeoffset(%1)").arg(t.scale);
    case 0x24: return "uniqueidentifier";
    case 0xA7: return "varchar(" + size + ")";
    case 0xAF: return "char(" + size + ")";
    // The declared length is in bytes, so 100 becomes nvarchar(50); the marker for max must not be
    // halved.
    case 0xE7: return "nvarchar(" + (t.length == 0xFFFF ? size : QString::number(t.length / 2)) + ")";
    case 0xEF: return "nchar(" + QString::number(t.length / 2) + ")";
    case 0xA5: return "varbinary(" + size + ")";
    case 0xAD: return "binary(" + size + ")";
    case 0x23: return "text";
    case 0x63: return "ntext";
    case 0x22: return "image";
    case 0x1F: return "null";
    default: return QString("type 0x%1").arg(t.code, 2, 16, QLatin1Char('0'));
    }
}

// Consumes exactly the description that follows the type code. One byte too many or too few would
// shift the value and every parameter after it.
ParamType readParamType(ByteReader &r, TdsVersion version)
{
    ParamType t;
    t.code = r.u8();
    switch (t.code) {
    case 0x1F: break;
    // Types of fixed size send no length, so it is set here for readValueBytes to use.
    case 0x30:
    case 0x32: t.length = 1; break;
    case 0x34: t.length = 2; break;
    case 0x38:
    case 0x3A:
    case 0x3B:
    case 0x7A: t.length = 4; break;
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x7F: t.length = 8; break;
    case 0x24:
    case 0x26:
    case 0x68:
    case 0x6D:
    case 0x6E:
    case 0x6F:
    case 0x25:
    case 0x27:
    case 0x2D:
    case 0x2F: t.length = r.u8(); break;
    case 0x6A:
    case 0x6C:
        t.length = r.u8();
        t.precision = r.u8();
        t.scale = r.u8();
        break;
    // A date has no description at all, and the time types that follow send only a scale. Their
    // length stays 0, as each value brings its own.
    case 0x28: break;
    case 0x29:
    case 0x2A:
    case 0x2B: t.scale = r.u8(); break;
    case 0xA5:
    case 0xAD: t.length = r.u16(); break;
    case 0xA7:
    case 0xAF:
    case 0xE7:
    case 0xEF:
        t.length = r.u16();
        // From TDS 7.1 a five-byte collation follows the length of character types. It is skipped,
        // so decodedValue does not see it.
        if (version.atLeast(1))
            r.take(5);  // collation
        break;
    case 0x23:
    case 0x63:
        // Clearing the top bit keeps the length from turning negative as an int.
        t.length = int(r.u32() & 0x7FFFFFFF);
        if (version.atLeast(1))
            r.take(5);
        break;
    case 0x22: t.length = int(r.u32() & 0x7FFFFFFF); break;
    // The size of an unknown type is not known either, so nothing after it could be located.
    default: throw std::runtime_error(("TDS RPC: a parameter of unknown type " + QString::number(t.code)).toStdString());
    }
    return t;
}

// The bytes of a value, or none for NULL.
std::optional<QByteArray> readValueBytes(ByteReader &r, const ParamType &t)
{
    // NULL is marked differently by each family of types: all bits set in a two-, four- or
    // eight-byte length, or zero in a one-byte length. Types of fixed size cannot be NULL.
    switch (t.code) {
    case 0x1F: return std::nullopt;
    case 0x30:
    case 0x32:
    case 0x34:
    case 0x38:
    case 0x3A:
    case 0x3B:
    case 0x7A:
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x7F: return r.take(t.length);
    case 0xA5:
    case 0xAD:
    case 0xA7:
    case 0xAF:
    case 0xE7:
    case 0xEF: {
        if (t.length == 0xFFFF) {  // in parts
            // The total serves only to detect NULL. The chunks decide the size: chunks of 3 and 2
            // bytes followed by a zero length give 5 bytes, and a zero length at once gives an
            // empty value.
            const quint64 total = r.u64();
            if (total == ~quint64(0))
                return std::nullopt;
            QByteArray all;
            for (quint32 chunk = r.u32(); chunk != 0; chunk = r.u32())
                all += r.take(chunk);
            return all;
        }
        // A length of 0 is an empty value here, not NULL.
        const quint16 n = r.u16();
        if (n == 0xFFFF)
            return std::nullopt;
        return r.take(n);
    }
    case 0x23:
    case 0x63:
    case 0x22: {
        const quint32 n = r.u32();
        if (n == 0xFFFFFFFF)
            return std::nullopt;
        return r.take(n);
    }
    default: {
        // Here 0 does mean NULL, so decodedValue gets at least one byte for these types.
        const quint8 n = r.u8();
        if (n == 0)
            return std::nullopt;
        return r.take(n);
    }
    }
}

QString utf16Text(const QByteArray &b)
{
    // An odd last byte is ignored.
    QString s(b.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(qFromLittleEndian<quint16>(b.constData() + 2 * i));
    return s;
}

// Byte 0 is the sign, 0 for negative, and the rest is a little-endian magnitude of up to 16 bytes.
// The bytes 01 39 30 with scale 3 hold 12345 and give "12.345". Text keeps digits that a double
// would lose.
QString decimalText(const QByteArray &b, int scale)
{
    unsigned __int128 n = 0;
    for (qsizetype i = b.size() - 1; i >= 1; --i)
        n = (n << 8) | quint8(b[i]);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(n % 10)));
        n /= 10;
    } while (n > 0);
    if (scale > 0) {
        // Pads so that a digit stands before the point: 5 with scale 4 becomes "00005" and then
        // "0.0005".
        digits = digits.rightJustified(scale + 1, '0');
        digits.insert(digits.size() - scale, '.');
    }
    return (quint8(b[0]) == 0 ? "-" : "") + digits;
}

// Expects a value that is not NULL, with as many bytes as its type needs, since the bytes are
// indexed without a further check.
QVariant decodedValue(const ParamType &t, const QByteArray &b)
{
    // A date is a three-byte count of days since 0001-01-01.
    const auto days = [&](qsizetype from) {
        return qint64(quint8(b[from])) | qint64(quint8(b[from + 1])) << 8 | qint64(quint8(b[from + 2])) << 16;
    };
    const auto timeUnits = [&](qsizetype bytes) {
        quint64 n = 0;
        for (qsizetype i = 0; i < bytes; ++i)
            n |= quint64(quint8(b[i])) << (8 * i);
        return n;
    };
    // The scale fixes how many bytes the time takes, and so where the date begins in the combined
    // types.
    const auto timeBytes = [](int scale) { return scale <= 2 ? 3 : scale <= 4 ? 4 : 5; };
    // A unit is 10^-scale seconds. With scale 3, 1500 units are multiplied by 10000 and divided
    // again, giving 1500 ms; with scale 7, 12345678 units give 1234 ms, the rest being cut off.
    const auto msecsOf = [](quint64 units, int scale) {
        qint64 per = 1;
        for (int i = 0; i < 7 - scale; ++i)
            per *= 10;
        return qint64(units * quint64(per) / 10000);  // 100 ns units to milliseconds
    };
    switch (t.code) {
    case 0x30:
        return qlonglong(quint8(b[0]));
    case 0x34:
    case 0x38:
    case 0x7F:
    // A single byte is unsigned, so FF is 255 and not -1.
    case 0x26: return b.size() == 1 ? qlonglong(quint8(b[0])) : qlonglong(littleEndianInteger(b));
    case 0x32:
    case 0x68: return b.at(0) != 0;
    case 0x3B:
    case 0x3E:
    case 0x6D: {
        // The size of the value, not the type code, chooses between single and double precision.
        if (b.size() == 4) {
            float f;
            std::memcpy(&f, b.constData(), 4);
            return double(f);
        }
        double d;
        std::memcpy(&d, b.constData(), 8);
        return d;
    }
    case 0x3C:
    case 0x7A:
    case 0x6E: {
        // Money counts ten-thousandths, so 15000 is 1.5.
        if (b.size() == 4)
            return double(qint32(qFromLittleEndian<quint32>(b.constData()))) / 10000.0;
        // The eight-byte form sends its high half first, each half little-endian, so it cannot be
        // read as one 64-bit number.
        const quint64 high = qFromLittleEndian<quint32>(b.constData());
        const quint64 low = qFromLittleEndian<quint32>(b.constData() + 4);
        return double(qint64(high << 32 | low)) / 10000.0;
    }
    case 0x6A:
    case 0x6C: return decimalText(b, t.scale);
    case 0x3D:
    case 0x3A:
    case 0x6F: {
        if (b.size() == 4) {
            // The short form holds unsigned days since 1900 and minutes: a second number of 90 is
            // 01:30.
            const quint16 d = qFromLittleEndian<quint16>(b.constData());
            const quint16 minutes = qFromLittleEndian<quint16>(b.constData() + 2);
            return wallClock(QDate(1900, 1, 1).addDays(d), qint64(minutes) * 60000);
        }
        // Days are signed here, for dates before 1900. A tick is 1/300 second, and adding 150
        // rounds to the nearest millisecond: 1 tick gives 3 ms and 2 ticks give 7.
        const qint32 d = qint32(qFromLittleEndian<quint32>(b.constData()));
        const quint32 ticks = qFromLittleEndian<quint32>(b.constData() + 4);
        return wallClock(QDate(1900, 1, 1).addDays(d), (qint64(ticks) * 1000 + 150) / 300);
    }
    case 0x28: return QDate(1, 1, 1).addDays(days(0));
    case 0x29: return QTime::fromMSecsSinceStartOfDay(int(msecsOf(timeUnits(timeBytes(t.scale)), t.scale)));
    case 0x2A:
    case 0x2B: {
        const int n = timeBytes(t.scale);
        // The time comes first, so the date starts at byte n.
        return wallClock(QDate(1, 1, 1).addDays(days(n)), msecsOf(timeUnits(n), t.scale));
    }
    case 0x24:  // the first three fields little-endian
        return QUuid(qFromLittleEndian<quint32>(b.constData()), qFromLittleEndian<quint16>(b.constData() + 4),
                     qFromLittleEndian<quint16>(b.constData() + 6), uchar(b[8]), uchar(b[9]), uchar(b[10]),
                     uchar(b[11]), uchar(b[12]), uchar(b[13]), uchar(b[14]), uchar(b[15]))
            .toString(QUuid::WithoutBraces);
    case 0xA7:
    case 0xAF:
    case 0x23:
    case 0x27:
    // Single-byte text is read as code page 1252 whatever collation was sent.
    case 0x2F: return fromCodePage1252(b);
    case 0xE7:
    case 0xEF:
    case 0x63: return utf16Text(b);
    default: return b;
    }
}

// The QVariant type of a NULL of the wire type.
QMetaType nullTypeOf(const ParamType &t)
{
    // A NULL keeps a type: for an int it is a null qlonglong, not an invalid QVariant. Decimals
    // and uniqueidentifiers use the default, because decodedValue returns them as text.
    switch (t.code) {
    case 0x30:
    case 0x34:
    case 0x38:
    case 0x7F:
    case 0x26: return QMetaType::fromType<qlonglong>();
    case 0x32:
    case 0x68: return QMetaType::fromType<bool>();
    case 0x3B:
    case 0x3E:
    case 0x6D:
    case 0x3C:
    case 0x7A:
    case 0x6E: return QMetaType::fromType<double>();
    case 0x3A:
    case 0x3D:
    case 0x6F:
    case 0x2A:
    case 0x2B: return QMetaType::fromType<QDateTime>();
    case 0x28: return QMetaType::fromType<QDate>();
    case 0xA5:
    case 0xAD:
    case 0x22: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

// Name, status byte, type and value follow each other on the wire without any index, so they must
// be read in this order.
TdsParam readParam(ByteReader &r, TdsVersion version)
{
    TdsParam p;
    p.name = r.bVarChar();
    p.output = (r.u8() & 0x01) != 0;
    const ParamType type = readParamType(r, version);
    p.typeName = typeNameOf(type);
    const std::optional<QByteArray> bytes = readValueBytes(r, type);
    p.value = bytes ? decodedValue(type, *bytes) : QVariant(nullTypeOf(type));
    return p;
}

}  // namespace

TdsLogin7 readLogin7(const QByteArray &payload)
{
    ByteReader r(payload);
    TdsLogin7 login;
    // Only read to move on to the version behind it.
    r.u32();  // length
    login.version.value = r.u32();
    login.packetSize = r.u32();
    login.host = login7Text(r, payload, 0);
    login.user = login7Text(r, payload, 1);
    login.password = unscrambled(login7Text(r, payload, 2));
    login.application = login7Text(r, payload, 3);
    login.server = login7Text(r, payload, 4);
    login.database = login7Text(r, payload, 8);
    // This entry does not fit the grid of login7Text, whose steps land on 76 and 80. Skipping its
    // two-byte offset leaves the length, and a length above zero means integrated sign-in data was
    // sent.
    r.seek(78 + 2);
    login.integrated = r.u16() != 0;
    return login;
}

QString readBatch(const QByteArray &payload, TdsVersion version)
{
    ByteReader r(payload);
    r.skipAllHeaders(version);
    // The statement has no length of its own and fills the rest: 30 bytes with 22 of headers leave
    // 4 characters.
    return r.utf16((payload.size() - r.position()) / 2);
}

QList<TdsRpcCall> readRpc(const QByteArray &payload, TdsVersion version)
{
    ByteReader r(payload);
    r.skipAllHeaders(version);
    QList<TdsRpcCall> calls;
    while (!r.atEnd()) {
        TdsRpcCall call;
        const quint16 nameLength = r.u16();
        // A name length of 0xFFFF announces a procedure number instead of a name.
        call.procedure = nameLength == 0xFFFF ? procedureName(r.u16()) : r.utf16(nameLength);
        r.u16();  // option flags
        // A parameter starts with the length of its name, 0 if it has none; these three values are
        // taken as the mark between calls instead. A mark at the very end adds no empty call.
        while (!r.atEnd() && r.peek() != 0x80 && r.peek() != 0xFF && r.peek() != 0xFE)
            call.params << readParam(r, version);
        calls << call;
        if (!r.atEnd())
            r.u8();  // the mark between two calls
    }
    return calls;
}

TdsTransactionRequest readTransactionRequest(const QByteArray &payload, TdsVersion version)
{
    ByteReader r(payload);
    r.skipAllHeaders(version);
    TdsTransactionRequest request;
    const quint16 type = r.u16();
    switch (type) {
    case 5: request.kind = "begin"; break;
    case 7: request.kind = "commit"; break;
    case 8: request.kind = "rollback"; break;
    default: request.kind = QString("request %1").arg(type); return request;
    }
    // A begin request ends the reading here; whatever else it carries stays unread.
    if (type == 5)
        return request;
    r.bVarChar();  // the transaction's name
    // Bit 0 asks for a new transaction right after this one ends; a payload without the flags byte
    // counts as no.
    request.beginsAnother = !r.atEnd() && (r.u8() & 0x01) != 0;
    return request;
}

}  // namespace omtest
