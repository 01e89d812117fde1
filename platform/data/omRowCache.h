#pragma once
// The rows of an open dataset, kept column by column in the type the
// database gave each column: numbers, dates and times are stored as they
// are, not as a QVariant apiece; the texts of all columns lie one after
// another in one block, a cell holding where its text starts and how long
// it is; a date-time is kept as the numbers of its date and time. A cell
// reads back as the QVariant the database driver gives for its value (a
// typed null for a null number or date, an invalid QVariant for a null
// text), its text or date-time made when it is read. A value of another
// type than its column's, as an edit may store, is kept aside exactly as
// given. Reads keep the date-times made last, so a cache is read from one
// thread at a time.
#include <QDateTime>
#include <QList>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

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

    void reset(const std::vector<Kind> &kinds);  // no rows, these columns
    void clear();                                // no rows, no columns
    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    void squeeze();          // gives back the room kept for more rows and texts
    void reserve(int rows);  // room for this many rows in all, made at once

    int appendRow();           // every cell null; the new row's number
    void releaseRow(int row);  // a deleted row: every cell null, its values freed
    QVariant value(int row, int column) const;
    // The text of a text column's cell in place, valid until the cache
    // changes; a null view for a null, a value kept aside and a column of
    // another kind (an empty text is an empty view that is not null).
    QStringView storedText(int row, int column) const;
    // A date-time column's cell on a local day the clock does not change,
    // read without making a QDateTime: its date, its time of day and the
    // instant it stands for (QDateTime(date, time).toMSecsSinceEpoch()).
    // None for a null, a value kept aside, a day the clock changes on and a
    // column of another kind: the cell's value is read then.
    struct LocalDateTime {
        QDate date;
        int msecsOfDay = 0;
        qint64 msecsSinceEpoch = 0;
    };
    std::optional<LocalDateTime> localDateTime(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);
    QList<QVariant> row(int row) const;                   // the row's cells in column order
    void setRow(int row, const QList<QVariant> &values);  // the first columnCount() values

    // The stores the fetch fills a row just added with, once per cell. T is
    // the column's type: int, uint, qlonglong, qulonglong, double, QDate,
    // QTime or QByteArray.
    template <class T>
    void store(int row, int column, T value);
    // A date-time column's cell: reads back as QDateTime(date, time).
    void storeDateTime(int row, int column, QDate date, QTime time);
    // A text column's cell is written in place: textRoom gives room for up
    // to length characters after the texts stored so far, and storeText
    // takes the first length characters written there as the cell's text.
    char16_t *textRoom(qsizetype length);
    void storeText(int row, int column, qsizetype length);

    class Column;
    struct Store;

private:
    std::vector<std::unique_ptr<Column>> m_columns;
    std::unique_ptr<Store> m_store;  // what the columns share: the texts, recent date-times, local days
    int m_rows = 0;
    int m_room = 0;  // rows the columns hold, the last of them not yet added
    bool m_squeezed = false;
};

}  // namespace omdata
