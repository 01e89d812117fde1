/*
 * Names column types the way SQL Server writes them, builds the two plainest scripted replies, and
 * converts text to and from code page 1252. Both directions of the conversion share one 32-entry
 * table for the bytes 0x80 to 0x9F: encoding searches it, decoding indexes it. The other bytes
 * equal their Unicode values and bypass the table.
 */
#include "tests/support/tds/omTdsValues.h"

namespace omtest {

namespace {

// The characters of bytes 0x80 to 0x9F in code page 1252; 0 where it has none.
constexpr char16_t kHighHalf[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

QString tdsTypeName(const TdsColumn &column)
{
    switch (column.type) {
    case TdsType::TinyInt: return "tinyint";
    case TdsType::SmallInt: return "smallint";
    case TdsType::Int: return "int";
    case TdsType::BigInt: return "bigint";
    case TdsType::Bit: return "bit";
    case TdsType::Real: return "real";
    case TdsType::Float: return "float";
    case TdsType::Money: return "money";
    case TdsType::Decimal: return QString("decimal(%1,%2)").arg(column.precision).arg(column.scale);
    case TdsType::VarChar: return QString("varchar(%1)").arg(column.length);
    case TdsType::NVarChar: return QString("nvarchar(%1)").arg(column.length);
    case TdsType::VarCharMax: return "varchar(max)";
    case TdsType::NVarCharMax: return "nvarchar(max)";
    case TdsType::Text: return "text";
    case TdsType::NText: return "ntext";
    case TdsType::DateTime: return "datetime";
    case TdsType::DateTime2: return "datetime2(7)";
    case TdsType::Date: return "date";
    case TdsType::VarBinary: return "varbinary(max)";
    }
    // Reached only by a value outside the enumerators, as each of them has a case above.
    return "sql_variant";
}

TdsReply tdsRows(const TdsResult &result)
{
    TdsReply reply;
    reply.results = {result};
    return reply;
}

TdsReply tdsFailure(int number, const QString &message)
{
    TdsReply reply;
    // Severity 16 is above the limit of 11, so the reply counts as an error and not as a message.
    reply.error = TdsServerError{number, 16, 1, message};
    return reply;
}

char codePage1252Byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    // The table's 0 entries cannot match, since U+0000 has already returned above. For example
    // U+201C is entry 19 and gives 0x93.
    for (int i = 0; i < 32; ++i)
        if (kHighHalf[i] == u)
            return char(0x80 + i);
    return '?';
}

QByteArray toCodePage1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = codePage1252Byte(text[i].unicode());
    return bytes;
}

QString fromCodePage1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const uchar u = uchar(b);
        // Byte 0x80 reads entry 0 and gives U+20AC; 0x81 has a 0 entry and gives "?", so it does
        // not survive a round trip.
        const char16_t high = u >= 0x80 && u < 0xA0 ? kHighHalf[u - 0x80] : 0;
        text += QChar(u >= 0x80 && u < 0xA0 ? (high ? high : u'?') : char16_t(u));
    }
    return text;
}

}  // namespace omtest
