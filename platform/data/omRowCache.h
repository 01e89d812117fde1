#pragma once
// The rows of an open dataset, kept column by column in the type the
// database gave each column: numbers, dates and texts are stored as they
// are, not as a QVariant apiece. A cell reads back as the QVariant the
// database driver gives for its value (a typed null for a null number or
// date, an invalid QVariant for a null text). A value of another type than
// its column's, as an edit may store, is kept aside exactly as given.
#include <memory>
#include <vector>

#include <QList>
#include <QVariant>

namespace omdata {

class RowCache {
public:
    // What a column holds; Int and UInt read back as int and uint, LongLong
    // and ULongLong as qlonglong and qulonglong.
    enum class Kind : quint8 { Int, UInt, LongLong, ULongLong, Double, Date, Time, DateTime, Text, Bytes };

    RowCache();
    ~RowCache();
    RowCache(const RowCache &) = delete;
    RowCache &operator=(const RowCache &) = delete;

    void reset(const std::vector<Kind> &kinds);    // no rows, these columns
    void clear();                                  // no rows, no columns
    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    void squeeze();                                // gives back the room kept for more rows
    void reserve(int rows);                        // room for this many rows in all, made at once

    int appendRow();                               // every cell null; the new row's number
    void releaseRow(int row);                      // a deleted row: every cell null, its values freed
    QVariant value(int row, int column) const;
    // The text of a text column's cell in place; nullptr for a null, a value
    // kept aside and a column of another kind.
    const QString *storedText(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);
    QList<QVariant> row(int row) const;            // the row's cells in column order
    void setRow(int row, const QList<QVariant> &values);   // the first columnCount() values

    // The typed stores the fetch fills a row just added with, once per cell;
    // T is the column's type (int, uint, qlonglong, qulonglong, double,
    // QDate, QTime, QDateTime, QString or QByteArray).
    template <class T>
    void store(int row, int column, T value);

    class Column;

private:
    std::vector<std::unique_ptr<Column>> m_columns;
    int m_rows = 0;
    int m_room = 0;                                // rows the columns hold, the last of them not yet added
    bool m_squeezed = false;
};

} // namespace omdata
