#include "platform/data/omRowCache.h"

#include <QDateTime>
#include <QHash>

namespace omdata {

class RowCache::Column {
public:
    virtual ~Column() = default;
    virtual void resize(int rows) = 0;             // new cells are null
    virtual void squeeze(int rows) = 0;            // keeps the first rows only, without spare room
    virtual QVariant value(int row) const = 0;
    virtual const QString *text(int) const { return nullptr; }
    virtual void setValue(int row, const QVariant &value) = 0;
    virtual void setNull(int row) = 0;             // frees the value
};

namespace {

// The QVariant the database driver gives for a null of each kind.
QVariant nullOf(RowCache::Kind kind)
{
    using K = RowCache::Kind;
    switch (kind) {
    case K::Int: case K::UInt: return QVariant(QMetaType::fromType<int>());
    case K::LongLong: case K::ULongLong: return QVariant(QMetaType::fromType<qlonglong>());
    case K::Double: return QVariant(QMetaType::fromType<double>());
    case K::Date: return QVariant(QMetaType::fromType<QDate>());
    case K::Time: return QVariant(QMetaType::fromType<QTime>());
    case K::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case K::Bytes: return QVariant(QMetaType::fromType<QByteArray>());
    case K::Text: break;
    }
    return {};
}

template <class T>
class TypedColumn final : public RowCache::Column {
public:
    explicit TypedColumn(RowCache::Kind kind) : m_null(nullOf(kind)) {}

    void resize(int rows) override
    {
        m_values.reserve(rows);   // exactly: the lists' own growth would leave room unused
        m_states.reserve(rows);
        m_values.resize(rows);
        m_states.resize(rows, Null);
        m_fill = m_values.data();
        m_fillStates = m_states.data();
    }

    void squeeze(int rows) override
    {
        m_values.resize(rows);
        m_states.resize(rows);
        m_values.squeeze();
        m_states.squeeze();
        m_fill = m_values.data();
        m_fillStates = m_states.data();
    }

    QVariant value(int row) const override
    {
        switch (m_states[row]) {
        case Stored: return QVariant::fromValue(m_values[row]);
        case Null: return m_null;
        default: return m_aside.value(row);
        }
    }

    const QString *text(int row) const override
    {
        if constexpr (std::is_same_v<T, QString>)
            return m_states[row] == Stored ? &m_values[row] : nullptr;
        return nullptr;
    }

    void setValue(int row, const QVariant &value) override
    {
        if (value.isNull() && value.metaType() == m_null.metaType()) {
            setNull(row);
        } else if (!value.isNull() && value.metaType() == QMetaType::fromType<T>()) {
            store(row, *static_cast<const T *>(value.constData()));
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

    void store(int row, T value)
    {
        if (m_states[row] == Aside)
            m_aside.remove(row);
        m_values[row] = std::move(value);
        m_states[row] = Stored;
    }

    // A value of a row just added, whose cells are all null yet.
    void fill(int row, T value)
    {
        Q_ASSERT(m_fillStates[row] == Null);
        m_fill[row] = std::move(value);
        m_fillStates[row] = Stored;
    }

private:
    enum State : quint8 { Stored, Null, Aside };
    QVariant m_null;
    QList<T> m_values;                             // QList: grows by moving its memory, not value by value
    QList<quint8> m_states;
    QHash<int, QVariant> m_aside;                  // values of another type than the column's
    T *m_fill = nullptr;                           // the lists' memory, owned by them alone
    quint8 *m_fillStates = nullptr;
};

std::unique_ptr<RowCache::Column> makeColumn(RowCache::Kind kind)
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
    case K::DateTime: return std::make_unique<TypedColumn<QDateTime>>(kind);
    case K::Text: return std::make_unique<TypedColumn<QString>>(kind);
    case K::Bytes: break;
    }
    return std::make_unique<TypedColumn<QByteArray>>(kind);
}

} // namespace

RowCache::RowCache() = default;
RowCache::~RowCache() = default;

void RowCache::reset(const std::vector<Kind> &kinds)
{
    m_columns.clear();
    m_rows = m_room = 0;
    m_squeezed = false;
    for (Kind k : kinds)
        m_columns.push_back(makeColumn(k));
}

void RowCache::clear()
{
    m_columns.clear();
    m_rows = m_room = 0;
    m_squeezed = false;
}

void RowCache::squeeze()
{
    if (m_room > m_rows) {
        for (auto &c : m_columns)
            c->squeeze(m_rows);
    }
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

const QString *RowCache::storedText(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount())
        return nullptr;
    return m_columns[size_t(column)]->text(row);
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
template void RowCache::store<QDateTime>(int, int, QDateTime);
template void RowCache::store<QString>(int, int, QString);
template void RowCache::store<QByteArray>(int, int, QByteArray);

} // namespace omdata
