#include "platform/data/omRowCache.h"

#include "platform/data/omLocalDateTime.h"
#include "platform/data/omLocalDays.h"

#include <QHash>

#include <cstring>
#include <limits>

namespace omdata {

class RowCache::Column {
public:
    virtual ~Column() = default;
    virtual void resize(int rows) = 0;   // new cells are null
    virtual void squeeze(int rows) = 0;  // keeps the first rows only, without spare room
    virtual QVariant value(int row) const = 0;
    virtual QStringView text(int) const { return {}; }
    virtual std::optional<RowCache::LocalDateTime> localDateTime(int) const { return std::nullopt; }
    virtual void setValue(int row, const QVariant &value) = 0;
    virtual void setNull(int row) = 0;  // frees the value
};

namespace {

// A local date and time costs a time-zone computation to make; the few made
// last are kept, since a row often repeats one (created and requested at the
// same moment, inserted and updated together) and neighbouring rows share one.
class RecentDateTimes {
public:
    QDateTime of(qint64 key, QDate date, QTime time)
    {
        for (const Entry &e : m_recent)
            if (e.key == key)
                return e.value;
        Entry &e = m_recent[m_next];
        m_next = (m_next + 1) % std::size(m_recent);
        e.key = key;
        e.value = localDateTime(date, time);
        return e.value;
    }

private:
    struct Entry {
        qint64 key = -1;
        QDateTime value;
    };
    Entry m_recent[8];
    size_t m_next = 0;
};

}  // namespace

struct RowCache::Store {
    QString texts;              // the texts of every text column, one after another
    qsizetype used = 0;         // characters of texts taken; the rest is room
    RecentDateTimes dateTimes;  // a cache of reads
    LocalDays days;             // the local clock on the days read without a QDateTime
};

namespace {

// The QVariant the database driver gives for a null of each kind.
QVariant nullOf(RowCache::Kind kind)
{
    using K = RowCache::Kind;
    switch (kind) {
    case K::Int:
    case K::UInt: return QVariant(QMetaType::fromType<int>());
    case K::LongLong:
    case K::ULongLong: return QVariant(QMetaType::fromType<qlonglong>());
    case K::Double: return QVariant(QMetaType::fromType<double>());
    case K::Date: return QVariant(QMetaType::fromType<QDate>());
    case K::Time: return QVariant(QMetaType::fromType<QTime>());
    case K::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case K::Bytes: return QVariant(QMetaType::fromType<QByteArray>());
    case K::Text: break;
    }
    return {};
}

// Sizes a list of cells to rows, exactly: the list's own growth would leave
// room unused.
template <class T>
void resizeCells(QList<T> &cells, int rows, const T &null)
{
    cells.reserve(rows);
    cells.resize(rows, null);
}

template <class T>
void squeezeCells(QList<T> &cells, int rows)
{
    cells.resize(rows);
    cells.squeeze();
}

// Numbers, dates, times and binaries: the values themselves.
template <class T>
class TypedColumn final : public RowCache::Column {
public:
    explicit TypedColumn(RowCache::Kind kind) : m_null(nullOf(kind)) {}

    void resize(int rows) override
    {
        resizeCells(m_values, rows, T());
        resizeCells(m_states, rows, quint8(Null));
    }

    void squeeze(int rows) override
    {
        squeezeCells(m_values, rows);
        squeezeCells(m_states, rows);
    }

    QVariant value(int row) const override
    {
        switch (m_states[row]) {
        case Stored: return QVariant::fromValue(m_values[row]);
        case Null: return m_null;
        default: return m_aside.value(row);
        }
    }

    void setValue(int row, const QVariant &value) override
    {
        if (value.isNull() && value.metaType() == m_null.metaType()) {
            setNull(row);
        } else if (!value.isNull() && value.metaType() == QMetaType::fromType<T>()) {
            setNull(row);
            m_values[row] = *static_cast<const T *>(value.constData());
            m_states[row] = Stored;
        } else {
            m_values[row] = T();
            m_states[row] = Aside;
            m_aside.insert(row, value);
        }
    }

    void setNull(int row) override
    {
        if (m_states[row] == Aside)
            m_aside.remove(row);
        m_values[row] = T();
        m_states[row] = Null;
    }

    // A value of a row just added, whose cells are all null yet.
    void fill(int row, T value)
    {
        Q_ASSERT(m_states[row] == Null);
        m_values[row] = std::move(value);
        m_states[row] = Stored;
    }

private:
    enum State : quint8 { Stored, Null, Aside };
    QVariant m_null;
    QList<T> m_values;  // QList: grows by moving its memory, not value by value
    QList<quint8> m_states;
    QHash<int, QVariant> m_aside;  // values of another type than the column's
};

// Marks in a cell of a date-time or text column where no value is stored.
constexpr qint64 kNullCell = -1;
constexpr qint64 kAsideCell = -2;

// A date and time as one number, the milliseconds from the start of the
// Julian day 0 of the same clock: kept until the cell is read.
class DateTimeColumn final : public RowCache::Column {
public:
    explicit DateTimeColumn(RowCache::Store &store) : m_store(store) {}

    void resize(int rows) override { resizeCells(m_values, rows, kNullCell); }
    void squeeze(int rows) override { squeezeCells(m_values, rows); }

    QVariant value(int row) const override
    {
        const qint64 v = m_values[row];
        if (v == kNullCell)
            return QVariant(QMetaType::fromType<QDateTime>());
        if (v == kAsideCell)
            return m_aside.value(row);
        return m_store.dateTimes.of(v, QDate::fromJulianDay(v / kMsPerDay),
                                    QTime::fromMSecsSinceStartOfDay(int(v % kMsPerDay)));
    }

    std::optional<RowCache::LocalDateTime> localDateTime(int row) const override
    {
        const qint64 v = m_values[row];
        if (v < 0)
            return std::nullopt;
        const qint64 day = v / kMsPerDay;
        const std::optional<int> offset = m_store.days.offsetSeconds(day);
        if (!offset)
            return std::nullopt;
        const int msecs = int(v % kMsPerDay);
        return RowCache::LocalDateTime{QDate::fromJulianDay(day), msecs,
                                       (day - kUnixEpochDay) * kMsPerDay + msecs - qint64(*offset) * 1000};
    }

    // Any value but a null is kept as given: a date-time of an edit may be
    // of another time spec than the local one the numbers stand for.
    void setValue(int row, const QVariant &value) override
    {
        setNull(row);
        if (value.isNull() && value.metaType() == QMetaType::fromType<QDateTime>())
            return;
        m_values[row] = kAsideCell;
        m_aside.insert(row, value);
    }

    void setNull(int row) override
    {
        if (m_values[row] == kAsideCell)
            m_aside.remove(row);
        m_values[row] = kNullCell;
    }

    // A value of a row just added, whose cells are all null yet: an invalid
    // date or time (the driver's reading of a text that is no date-time) is
    // kept aside as the date-time it makes.
    void fill(int row, QDate date, QTime time)
    {
        Q_ASSERT(m_values[row] == kNullCell);
        const qint64 day = date.toJulianDay();
        if (date.isValid() && time.isValid() && day >= 0 && day < std::numeric_limits<qint64>::max() / kMsPerDay - 1) {
            m_values[row] = day * kMsPerDay + time.msecsSinceStartOfDay();
        } else {
            m_values[row] = kAsideCell;
            m_aside.insert(row, QDateTime(date, time));
        }
    }

private:
    RowCache::Store &m_store;
    QList<qint64> m_values;  // numbers, kNullCell or kAsideCell
    QHash<int, QVariant> m_aside;
};

// Where a cell's text lies in the store's texts.
struct TextSpan {
    qsizetype begin = 0;
    qsizetype length = kNullCell;  // or kAsideCell
};

class TextColumn final : public RowCache::Column {
public:
    explicit TextColumn(RowCache::Store &store) : m_store(store) {}

    void resize(int rows) override { resizeCells(m_spans, rows, TextSpan()); }
    void squeeze(int rows) override { squeezeCells(m_spans, rows); }

    QVariant value(int row) const override
    {
        const TextSpan s = m_spans[row];
        if (s.length == kNullCell)
            return {};
        if (s.length == kAsideCell)
            return m_aside.value(row);
        return QString(m_store.texts.constData() + s.begin, s.length);
    }

    QStringView text(int row) const override
    {
        const TextSpan s = m_spans[row];
        return s.length >= 0 ? QStringView(m_store.texts.constData() + s.begin, s.length) : QStringView();
    }

    void setValue(int row, const QVariant &value) override
    {
        setNull(row);
        if (!value.isValid())
            return;
        if (value.metaType() == QMetaType::fromType<QString>()) {
            const QString *text = static_cast<const QString *>(value.constData());
            m_spans[row] = {m_store.used, text->size()};
            m_store.texts.resize(m_store.used + text->size());
            std::memcpy(m_store.texts.data() + m_store.used, text->constData(), size_t(text->size()) * sizeof(QChar));
            m_store.used += text->size();
        } else {
            m_spans[row].length = kAsideCell;
            m_aside.insert(row, value);
        }
    }

    void setNull(int row) override
    {
        if (m_spans[row].length == kAsideCell)
            m_aside.remove(row);
        m_spans[row] = TextSpan();
    }

    // The text of a row just added, whose cells are all null yet: the length
    // characters after those the store has taken. The same text as the last
    // one stored in the column (a site, a status down many rows) takes no
    // room again.
    void fill(int row, qsizetype length)
    {
        Q_ASSERT(m_spans[row].length == kNullCell);
        const QChar *texts = m_store.texts.constData();
        if (m_last.length != length ||
            std::memcmp(texts + m_last.begin, texts + m_store.used, size_t(length) * sizeof(QChar)) != 0) {
            m_last = {m_store.used, length};
            m_store.used += length;
        }
        m_spans[row] = m_last;
    }

private:
    RowCache::Store &m_store;
    QList<TextSpan> m_spans;
    TextSpan m_last;               // the text the column stored last
    QHash<int, QVariant> m_aside;  // values of another type than text
};

std::unique_ptr<RowCache::Column> makeColumn(RowCache::Kind kind, RowCache::Store &store)
{
    using K = RowCache::Kind;
    switch (kind) {
    case K::Int: return std::make_unique<TypedColumn<int>>(kind);
    case K::UInt: return std::make_unique<TypedColumn<uint>>(kind);
    case K::LongLong: return std::make_unique<TypedColumn<qlonglong>>(kind);
    case K::ULongLong: return std::make_unique<TypedColumn<qulonglong>>(kind);
    case K::Double: return std::make_unique<TypedColumn<double>>(kind);
    case K::Date: return std::make_unique<TypedColumn<QDate>>(kind);
    case K::Time: return std::make_unique<TypedColumn<QTime>>(kind);
    case K::DateTime: return std::make_unique<DateTimeColumn>(store);
    case K::Text: return std::make_unique<TextColumn>(store);
    case K::Bytes: break;
    }
    return std::make_unique<TypedColumn<QByteArray>>(kind);
}

}  // namespace

RowCache::RowCache() : m_store(std::make_unique<Store>()) {}
RowCache::~RowCache() = default;

void RowCache::reset(const std::vector<Kind> &kinds)
{
    clear();
    for (Kind k : kinds)
        m_columns.push_back(makeColumn(k, *m_store));
}

void RowCache::clear()
{
    m_columns.clear();
    m_store = std::make_unique<Store>();
    m_rows = m_room = 0;
    m_squeezed = false;
}

void RowCache::squeeze()
{
    if (m_room > m_rows) {
        for (auto &c : m_columns)
            c->squeeze(m_rows);
    }
    m_store->texts.resize(m_store->used);
    m_store->texts.squeeze();
    m_room = m_rows;
    m_squeezed = true;
}

void RowCache::reserve(int rows)
{
    if (rows <= m_room)
        return;
    m_room = rows;
    for (auto &c : m_columns)
        c->resize(m_room);
}

// Rows are added in batches of null cells, so adding one costs nothing per
// column: while a result is read each batch adds a quarter of the rows so far
// (the lists grow in place where they can, and little room stays unused);
// the rows inserted after it come in small batches.
int RowCache::appendRow()
{
    if (m_rows == m_room)
        reserve(m_room + (m_squeezed ? 64 : std::max(64, m_room / 4)));
    return m_rows++;
}

void RowCache::releaseRow(int row)
{
    for (auto &c : m_columns)
        c->setNull(row);
}

QVariant RowCache::value(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount())
        return {};
    return m_columns[size_t(column)]->value(row);
}

QStringView RowCache::storedText(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount())
        return {};
    return m_columns[size_t(column)]->text(row);
}

std::optional<RowCache::LocalDateTime> RowCache::localDateTime(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount())
        return std::nullopt;
    return m_columns[size_t(column)]->localDateTime(row);
}

void RowCache::setValue(int row, int column, const QVariant &value)
{
    m_columns.at(size_t(column))->setValue(row, value);
}

QList<QVariant> RowCache::row(int row) const
{
    QList<QVariant> values;
    values.reserve(columnCount());
    for (const auto &c : m_columns)
        values.append(c->value(row));
    return values;
}

void RowCache::setRow(int row, const QList<QVariant> &values)
{
    for (int c = 0; c < columnCount(); ++c)
        m_columns[size_t(c)]->setValue(row, values.value(c));
}

template <class T>
void RowCache::store(int row, int column, T value)
{
    Q_ASSERT(dynamic_cast<TypedColumn<T> *>(m_columns[size_t(column)].get()));
    static_cast<TypedColumn<T> &>(*m_columns[size_t(column)]).fill(row, std::move(value));
}

template void RowCache::store<int>(int, int, int);
template void RowCache::store<uint>(int, int, uint);
template void RowCache::store<qlonglong>(int, int, qlonglong);
template void RowCache::store<qulonglong>(int, int, qulonglong);
template void RowCache::store<double>(int, int, double);
template void RowCache::store<QDate>(int, int, QDate);
template void RowCache::store<QTime>(int, int, QTime);
template void RowCache::store<QByteArray>(int, int, QByteArray);

void RowCache::storeDateTime(int row, int column, QDate date, QTime time)
{
    Q_ASSERT(dynamic_cast<DateTimeColumn *>(m_columns[size_t(column)].get()));
    static_cast<DateTimeColumn &>(*m_columns[size_t(column)]).fill(row, date, time);
}

char16_t *RowCache::textRoom(qsizetype length)
{
    Store &s = *m_store;
    if (s.texts.size() - s.used < length)
        s.texts.resize(s.used + length);  // grows by doubling, moving its memory at most
    return reinterpret_cast<char16_t *>(s.texts.data()) + s.used;
}

void RowCache::storeText(int row, int column, qsizetype length)
{
    Q_ASSERT(dynamic_cast<TextColumn *>(m_columns[size_t(column)].get()));
    Q_ASSERT(m_store->used + length <= m_store->texts.size());
    static_cast<TextColumn &>(*m_columns[size_t(column)]).fill(row, length);
}

}  // namespace omdata
