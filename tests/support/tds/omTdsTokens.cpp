/*
 * Encodes what a TDS server sends: the login answers, messages, result sets, return values and
 * completion tokens. The methods append to one output buffer, apart from the prelogin reply, which
 * is returned on its own. The protocol version chosen at login decides field widths and which
 * types exist, and onWire replaces the types an older client lacks. A result set is a call of
 * columns followed by calls of row with the same column list, as the client reads each value by
 * the type it was told before.
 */
#include "tests/support/tds/omTdsTokens.h"

#include <QtEndian>

#include <cstring>

namespace omtest {

namespace {

// The type bytes of the TDS protocol. Numbers use the nullable forms, whose values carry a length
// byte in which 0 stands for null.
enum WireType : quint8 {
    IntN = 0x26,
    BitN = 0x68,
    FloatN = 0x6D,
    MoneyN = 0x6E,
    DecimalN = 0x6A,
    BigVarChar = 0xA7,
    NVarCharType = 0xE7,
    TextType = 0x23,
    NTextType = 0x63,
    ImageType = 0x22,
    DateTimeN = 0x6F,
    DateTime2N = 0x2A,
    DateN = 0x28,
    BigVarBinary = 0xA5,
};

// SQL_Latin1_General_CP1_CI_AS: code page 1252, case and accents compared as
// the server's default collation does.
const QByteArray kCollation("\x09\x04\xD0\x00\x34", 5);

constexpr quint16 kMaxLength = 0xFFFF;  // the (max) types, sent in parts (PLP)

// One sign byte plus a magnitude of 4, 8, 12 or 16 bytes: precision 18 gives 9. typeInfo and value
// both use it, so the declared and the sent sizes agree.
int decimalBytes(int precision)
{
    return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
}

// The number with `scale` digits after the point as a whole number, from a
// number or its text; false when it is no number.
bool scaledNumber(const QVariant &v, int scale, bool *negative, unsigned __int128 *magnitude)
{
    // A floating value is written out with fixed digits, since its default text may have an
    // exponent, which the digit loop refuses.
    QString text = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
                       ? QString::number(v.toDouble(), 'f', scale)
                       : v.toString().trimmed();
    *negative = text.startsWith('-');
    if (*negative || text.startsWith('+'))
        text.remove(0, 1);
    const qsizetype point = text.indexOf('.');
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Pads or cuts to exactly scale digits, without rounding a text. With scale 4, "12.5" becomes
    // 125000 and "1.23456" becomes 12345.
    fraction = fraction.leftJustified(scale, '0', true);
    unsigned __int128 n = 0;
    for (const QChar c : whole + fraction) {
        if (!c.isDigit())
            return false;
        n = n * 10 + unsigned(c.digitValue());
    }
    *magnitude = n;
    return !(whole + fraction).isEmpty();
}

QDate dateOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
}

// A plain date has no time of day and counts as midnight.
QTime timeOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate ? QTime(0, 0) : v.toDateTime().time();
}

// A date-time of a type the client's TDS version lacks goes as its text.
QVariant valueOnWire(const TdsColumn &column, const TdsColumn &wire, const QVariant &v)
{
    if (v.isNull() || wire.type == column.type)
        return v;
    // Gives 10 + 1 + 12 + 4 = 27 characters, the length onWire declares for this column; the four
    // zeros fill up the seven decimals of a datetime2.
    if (column.type == TdsType::DateTime2)
        return dateOf(v).toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
               timeOf(v).toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("0000");
    if (column.type == TdsType::Date)
        return dateOf(v).toString(QStringLiteral("yyyy-MM-dd"));
    // The (max) texts that become text or ntext keep their value; only its framing differs.
    return v;
}

// TDS sends UTF-16 with the low byte first, so the pairs are swapped on a big-endian machine.
QByteArray utf16Bytes(const QString &s)
{
    QByteArray bytes(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

}  // namespace

// Integers in tokens go low byte first, whatever the machine's own order.
void TdsTokens::u16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    m_out.append(b, 2);
}

void TdsTokens::u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_out.append(b, 4);
}

void TdsTokens::u64(quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    m_out.append(b, 8);
}

void TdsTokens::bVarChar(const QString &s)
{
    // The length is one byte and counts characters, not bytes, hence the cut at 255.
    const QString cut = s.left(255);
    u8(quint8(cut.size()));
    m_out += utf16Bytes(cut);
}

void TdsTokens::usVarChar(const QString &s)
{
    // As bVarChar, but with a two-byte count of characters.
    const QString cut = s.left(0xFFFF);
    u16(quint16(cut.size()));
    m_out += utf16Bytes(cut);
}

QByteArray TdsTokens::preloginReply()
{
    // Options: version, encryption (2: not supported), instance (0: ok),
    // thread id (none), MARS (off); offsets and lengths big-endian.
    const QByteArray data("\x10\x00\x03\xE8\x00\x00"  // 16.0.1000.0
                          "\x02"
                          "\x00"
                          "\x00",
                          9);
    const struct {
        quint8 token;
        quint16 length;
    } options[] = {{0, 6}, {1, 1}, {2, 1}, {3, 0}, {4, 1}};
    // Each option takes 5 bytes (token, offset, length) and the terminator 1, so the header is 26
    // bytes. Offsets count from the start of the reply: version at 26, encryption at 32, instance
    // at 33, and thread id and MARS both at 34, the thread id being empty. The lengths have to
    // follow the order of the data and add up to its 9 bytes.
    const int headerSize = int(std::size(options)) * 5 + 1;
    QByteArray out;
    quint16 offset = quint16(headerSize);
    for (const auto &o : options) {
        out += char(o.token);
        char b[2];
        qToBigEndian(offset, b);
        out.append(b, 2);
        qToBigEndian(o.length, b);
        out.append(b, 2);
        offset = quint16(offset + o.length);
    }
    // Ends the option list; the data must follow directly, as the offsets assume.
    out += char(0xFF);
    return out + data;
}

void TdsTokens::envChange(TdsEnvChange type, const QString &now, const QString &before)
{
    // The token's length goes before its content, so the content is built in a second encoder of
    // the same version and then copied.
    TdsTokens body(m_version);
    body.u8(type);
    body.bVarChar(now);
    body.bVarChar(before);
    u8(0xE3);
    u16(quint16(body.m_out.size()));
    m_out += body.m_out;
}

// For values that are bytes and not text. The length covers the type, both length bytes and both
// values: 5 new bytes and no old ones give 1 + 1 + 5 + 1 + 0 = 8. Each value must fit its one-byte
// length.
void TdsTokens::envChangeBytes(TdsEnvChange type, const QByteArray &now, const QByteArray &before)
{
    u8(0xE3);
    u16(quint16(1 + 1 + now.size() + 1 + before.size()));
    u8(type);
    u8(quint8(now.size()));
    m_out += now;
    u8(quint8(before.size()));
    m_out += before;
}

void TdsTokens::loginAck()
{
    TdsTokens body(m_version);
    body.u8(1);  // T-SQL
    char version[4];
    // The version is the one number here sent high byte first. It is the version the rest of the
    // encoding follows, so client and server agree on the field widths.
    qToBigEndian(m_version.value, version);
    body.m_out.append(version, 4);
    body.bVarChar("Microsoft SQL Server");
    body.m_out.append("\x10\x00\x03\xE8", 4);  // 16.0.1000
    u8(0xAD);
    u16(quint16(body.m_out.size()));
    m_out += body.m_out;
}

void TdsTokens::message(const TdsServerError &e)
{
    TdsTokens body(m_version);
    body.u32(quint32(e.number));
    body.u8(quint8(e.state));
    body.u8(quint8(e.severity));
    body.usVarChar(e.message);
    body.bVarChar("RESPONDER");
    body.bVarChar(QString());
    // The line number, sent as 1, is four bytes wide from TDS 7.2 on and two before.
    if (m_version.atLeast(2))
        body.u32(1);
    else
        body.u16(1);
    // Severity above 10 makes it an error for the client; 10 and below is an informational
    // message.
    u8(e.severity > 10 ? 0xAA : 0xAB);
    u16(quint16(body.m_out.size()));
    m_out += body.m_out;
}

// The client looks at the row count only when the status has the count bit set, so the caller has
// to set both together.
void TdsTokens::done(TdsDoneToken token, quint16 status, quint64 rows)
{
    u8(token);
    u16(status);
    u16(0xC1);  // the statement's kind: SELECT
    // The row count grew from four to eight bytes with TDS 7.2; a wrong width would shift
    // everything the client reads after it.
    if (m_version.atLeast(2))
        u64(rows);
    else
        u32(quint32(rows));
}

// Must name the same types and versions as onWire. If one were missing, row would send a value in
// its old form under a column declared as another type.
bool TdsTokens::changedOnWire(TdsType type) const
{
    return (!m_version.atLeast(3) && (type == TdsType::DateTime2 || type == TdsType::Date)) ||
           (!m_version.atLeast(2) && (type == TdsType::VarCharMax || type == TdsType::NVarCharMax));
}

// Gives the column as this client can read it. TDS before 7.3 has no datetime2 or date, which go
// as nvarchar; before 7.2 there are no (max) types, which go as text or ntext. Name and other
// settings stay.
TdsColumn TdsTokens::onWire(const TdsColumn &column) const
{
    TdsColumn c = column;
    if (!m_version.atLeast(3) && c.type == TdsType::DateTime2) {
        c.type = TdsType::NVarChar;
        c.length = 27;
    } else if (!m_version.atLeast(3) && c.type == TdsType::Date) {
        c.type = TdsType::NVarChar;
        c.length = 10;
    } else if (!m_version.atLeast(2) && c.type == TdsType::VarCharMax) {
        c.type = TdsType::Text;
    } else if (!m_version.atLeast(2) && c.type == TdsType::NVarCharMax) {
        c.type = TdsType::NText;
    }
    return c;
}

// Writes the type as columns and returnValue announce it. Each case has to match the layout value
// writes for the same type, and c must already have passed through onWire.
void TdsTokens::typeInfo(const TdsColumn &c)
{
    switch (c.type) {
    case TdsType::TinyInt: u8(IntN), u8(1); break;
    case TdsType::SmallInt: u8(IntN), u8(2); break;
    case TdsType::Int: u8(IntN), u8(4); break;
    case TdsType::BigInt: u8(IntN), u8(8); break;
    case TdsType::Bit: u8(BitN), u8(1); break;
    case TdsType::Real: u8(FloatN), u8(4); break;
    case TdsType::Float: u8(FloatN), u8(8); break;
    case TdsType::Money: u8(MoneyN), u8(8); break;
    case TdsType::Decimal:
        // The order is size, precision, scale: numeric(18,0) is sent as 9, 18, 0.
        u8(DecimalN), u8(quint8(decimalBytes(c.precision))), u8(quint8(c.precision)), u8(quint8(c.scale));
        break;
    case TdsType::VarChar:
    case TdsType::VarCharMax:
        u8(BigVarChar);
        // 0xFFFF in place of a length marks the (max) form, so a sized column is held to 8000 at
        // most.
        u16(c.type == TdsType::VarCharMax ? kMaxLength : quint16(std::clamp(c.length, 1, 8000)));
        m_out += kCollation;
        break;
    case TdsType::NVarChar:
    case TdsType::NVarCharMax:
        u8(NVarCharType);
        // The length is in bytes, two for each character: nvarchar(35) is declared as 70.
        u16(c.type == TdsType::NVarCharMax ? kMaxLength : quint16(std::clamp(c.length, 1, 4000) * 2));
        m_out += kCollation;
        break;
    case TdsType::Text:
    case TdsType::NText:
        u8(c.type == TdsType::Text ? TextType : NTextType);
        u32(c.type == TdsType::Text ? 0x7FFFFFFF : 0x7FFFFFFE);
        m_out += kCollation;
        break;
    case TdsType::DateTime: u8(DateTimeN), u8(8); break;
    // The 7 is the number of decimals of a second; it fixes the time part at 5 bytes in value.
    case TdsType::DateTime2: u8(DateTime2N), u8(7); break;
    case TdsType::Date: u8(DateN); break;
    case TdsType::VarBinary:
        // The declared size is not used: binary columns go as varbinary(max), or as image to a
        // client older than TDS 7.2.
        if (m_version.atLeast(2)) {
            u8(BigVarBinary);
            u16(kMaxLength);
        } else {
            u8(ImageType);
            u32(0x7FFFFFFF);
        }
        break;
    }
}

void TdsTokens::columns(const QList<TdsColumn> &columns)
{
    u8(0x81);
    u16(quint16(columns.size()));
    for (const TdsColumn &column : columns) {
        const TdsColumn c = onWire(column);
        // The user type, 0 for none, is four bytes wide from TDS 7.2 on.
        if (m_version.atLeast(2))
            u32(0);
        else
            u16(0);
        u16(0x0001 | 0x0008);  // nullable, updatable unknown
        typeInfo(c);
        // Older clients get VarBinary as image, which needs a table name just as text and ntext
        // do.
        const bool blob = c.type == TdsType::Text || c.type == TdsType::NText ||
                          (c.type == TdsType::VarBinary && !m_version.atLeast(2));
        if (blob) {  // the table the column belongs to
            // From TDS 7.2 on the number of name parts comes first; the whole name is sent as one
            // part.
            if (m_version.atLeast(2))
                u8(1);
            usVarChar("dbo.T");
        }
        bVarChar(c.name);
    }
}

void TdsTokens::row(const QList<TdsColumn> &columns, const QVariantList &values)
{
    u8(0xD1);
    // Looked up once per row, so that the common case writes its values without copying and
    // converting each column.
    const bool changes =
        std::any_of(columns.begin(), columns.end(), [this](const TdsColumn &c) { return changedOnWire(c.type); });
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (!changes) {
            // A row with fewer values than columns gives an invalid QVariant for the rest, which
            // is sent as null.
            value(columns[i], values.value(i));
            continue;
        }
        const TdsColumn wire = onWire(columns[i]);
        value(wire, valueOnWire(columns[i], wire, values.value(i)));
    }
}

// Writes one value in the layout typeInfo announced. The column must be the wire type from onWire,
// with the value already converted by valueOnWire.
void TdsTokens::value(const TdsColumn &c, const QVariant &v)
{
    const bool null = v.isNull();

    // The old text and image layout: the length of a text pointer, the pointer, a time stamp, then
    // the data with its length. A pointer length of 0 means null, so an empty text still has its
    // pointer.
    const auto blob = [&](const QByteArray &data) {
        if (null)
            return u8(0);
        u8(16);
        m_out += QByteArray(16, '\x01');  // text pointer
        m_out += QByteArray(8, '\0');     // time stamp
        u32(quint32(data.size()));
        m_out += data;
    };
    // The length byte, then that many bytes from the low end. Negative numbers keep their two's
    // complement: -2 as a SmallInt is FE FF.
    const auto fixed = [&](int bytes, quint64 bits) {
        if (null)
            return u8(0);
        u8(quint8(bytes));
        for (int i = 0; i < bytes; ++i)
            u8(quint8(bits >> (8 * i)));
    };
    switch (c.type) {
    case TdsType::TinyInt: return fixed(1, quint64(v.toLongLong()));
    case TdsType::SmallInt: return fixed(2, quint64(v.toLongLong()));
    case TdsType::Int: return fixed(4, quint64(v.toLongLong()));
    case TdsType::BigInt: return fixed(8, quint64(v.toLongLong()));
    case TdsType::Bit: return fixed(1, v.toBool() ? 1 : 0);
    case TdsType::Real: {
        const float f = v.toFloat();
        quint32 bits;
        // Copies the bit pattern of the float; a cast would convert the number instead.
        std::memcpy(&bits, &f, 4);
        return fixed(4, bits);
    }
    case TdsType::Float: {
        const double d = v.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return fixed(8, bits);
    }
    case TdsType::Money: {
        bool negative = false;
        unsigned __int128 magnitude = 0;
        // What is not a number is sent as null, as for Decimal below.
        if (null || !scaledNumber(v, 4, &negative, &magnitude))
            return u8(0);
        // Money is a count of ten-thousandths: 12.5 is sent as 125000.
        const qint64 n = negative ? -qint64(magnitude) : qint64(magnitude);
        u8(8);
        u32(quint32(quint64(n) >> 32));  // the high half first
        return u32(quint32(quint64(n)));
    }
    case TdsType::Decimal: {
        bool negative = false;
        unsigned __int128 magnitude = 0;
        if (null || !scaledNumber(v, c.scale, &negative, &magnitude))
            return u8(0);
        const int bytes = decimalBytes(c.precision);
        u8(quint8(bytes));
        // The sign byte is 1 for zero and above and 0 for below; the magnitude follows low byte
        // first. With scale 2, -1.5 is sign 0 and magnitude 150.
        u8(negative ? 0 : 1);
        for (int i = 0; i < bytes - 1; ++i)
            u8(quint8(magnitude >> (8 * i)));
        return;
    }
    case TdsType::VarChar: return text(v, false, false, std::clamp(c.length, 1, 8000));
    case TdsType::VarCharMax: return text(v, false, true, 0);
    case TdsType::NVarChar: return text(v, true, false, std::clamp(c.length, 1, 4000));
    case TdsType::NVarCharMax: return text(v, true, true, 0);
    case TdsType::Text: return blob(toCodePage1252(v.toString()));
    case TdsType::NText: return blob(utf16Bytes(v.toString()));
    case TdsType::VarBinary: {
        if (!m_version.atLeast(2))
            return blob(v.toByteArray());
        // All bits set in place of the total length means null in the (max) layout.
        if (null)
            return u64(~quint64(0));
        const QByteArray data = v.toByteArray();
        u64(quint64(data.size()));
        // The data goes as a single part and a part length of 0 ends it. Empty data has no part,
        // because a part of length 0 would already be that end.
        if (!data.isEmpty()) {
            u32(quint32(data.size()));
            m_out += data;
        }
        return u32(0);
    }
    case TdsType::DateTime: {
        if (null)
            return u8(0);
        QDate date = dateOf(v);
        // Rounds to the nearest tick: 1 ms gives 0 and 2 ms gives 1. 23:59:59.999 rounds to
        // 25920000, a full day of ticks, which the next lines turn into midnight of the following
        // day.
        qint64 ticks = (qint64(timeOf(v).msecsSinceStartOfDay()) * 300 + 500) / 1000;  // 1/300 s
        if (ticks >= 300LL * 86400) {
            ticks = 0;
            date = date.addDays(1);
        }
        u8(8);
        // Days from 1900-01-01, negative for earlier dates, so the signed count is kept in its
        // two's complement.
        u32(quint32(qint32(QDate(1900, 1, 1).daysTo(date))));
        return u32(quint32(ticks));
    }
    case TdsType::DateTime2: {
        if (null)
            return u8(0);
        // The last millisecond of a day gives 863999990000, which fits the 5 bytes written below.
        const quint64 units = quint64(timeOf(v).msecsSinceStartOfDay()) * 10000;  // 100 ns
        // Days from 0001-01-01, which is day 0; three bytes hold them, as for Date.
        const quint32 days = quint32(QDate(1, 1, 1).daysTo(dateOf(v)));
        u8(8);
        for (int i = 0; i < 5; ++i)
            u8(quint8(units >> (8 * i)));
        for (int i = 0; i < 3; ++i)
            u8(quint8(days >> (8 * i)));
        return;
    }
    case TdsType::Date: {
        if (null)
            return u8(0);
        const quint32 days = quint32(QDate(1, 1, 1).daysTo(dateOf(v)));
        u8(3);
        for (int i = 0; i < 3; ++i)
            u8(quint8(days >> (8 * i)));
        return;
    }
    }
}

// Writes a character value, in UTF-16 when wide and in code page 1252 otherwise. A sized value is
// cut to most characters, so that it never exceeds the declared column; in parts, most is ignored.
void TdsTokens::text(const QVariant &v, bool wide, bool inParts, qsizetype most)
{
    // Each layout has its own null: eight bytes of FF in parts, two otherwise. An empty text has
    // length 0 and stays distinct from null.
    if (v.isNull())
        return inParts ? u64(~quint64(0)) : u16(0xFFFF);
    const QString s = v.toString();
    const qsizetype characters = inParts ? s.size() : std::min(s.size(), most);
    const qsizetype bytes = characters * (wide ? 2 : 1);
    // In parts the total comes first, then the length of the only part: a wide "abc" is 6, 6, its
    // bytes and a closing 0.
    if (inParts) {
        u64(quint64(bytes));
        if (bytes > 0)
            u32(quint32(bytes));
    } else {
        u16(quint16(bytes));
    }
    // The buffer grows once and is filled in place; the pointer holds because nothing is appended
    // during the loop.
    const qsizetype at = m_out.size();
    m_out.resize(at + bytes);
    char *out = m_out.data() + at;
    for (qsizetype i = 0; i < characters; ++i) {
        const char16_t u = s[i].unicode();
        if (wide)
            qToLittleEndian(u, out + 2 * i);
        else
            out[i] = codePage1252Byte(u);
    }
    // The closing 0 is needed for an empty text too, but not for null, which has returned above.
    if (inParts)
        u32(0);
}

void TdsTokens::returnStatus(qint32 status)
{
    u8(0x79);
    u32(quint32(status));
}

// Describes its type and sends the value in the same token, with no call of columns before it.
// Type and value go through the same replacement as in a row, so an older client can read them.
void TdsTokens::returnValue(quint16 ordinal, const QString &name, const TdsColumn &type, const QVariant &v)
{
    u8(0xAC);
    u16(ordinal);
    bVarChar(name);
    u8(1);  // an output parameter
    if (m_version.atLeast(2))
        u32(0);
    else
        u16(0);
    u16(0x0001);
    const TdsColumn wire = onWire(type);
    typeInfo(wire);
    value(wire, valueOnWire(type, wire, v));
}

}  // namespace omtest
