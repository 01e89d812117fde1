/*
 * Works out for each requested column the one kind that its non-null cells share, and compares
 * rows by it. The constructor goes over the rows once to mark the nulls and settle the kind, then
 * again to fill the vector of that kind. The vectors are indexed by dataset row number, so compare
 * takes row numbers, not positions in rows. A row that was not in rows stays marked null and
 * compares as one.
 */
#include "platform/data/omSortKeys.h"

#include "platform/data/omFilterText.h"
#include "platform/data/omNumberValue.h"
#include "platform/data/omQuery.h"

namespace omdata {

namespace {
template <class T>
int order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

SortKeys::SortKeys(const Query &dataSet, const std::vector<int> &rows, const QList<int> &columns)
{
    const size_t total = size_t(dataSet.recordCount());
    for (int field : columns) {
        Column &c = m_columns.emplace_back();
        // A negative field keeps Kind::Equal and empty vectors, but still takes its place in
        // m_columns, so that a key stays the position in columns.
        if (field < 0)
            continue;
        c.nulls.assign(total, true);
        // A local date-time the cache reads without a QDateTime gives its
        // instant at once; every other cell is read as its value.
        std::vector<qint64> instants;
        std::vector<bool> instantRead;
        std::vector<QVariant> values;  // made at the first cell read as a value
        // Each flag holds until a non-null cell rules it out: the number 5 clears dateTimes and
        // texts, a later "abc" clears numbers, and the column is mixed. Nulls clear none, so a
        // column of nulls alone ends as Numbers.
        bool numbers = true, dateTimes = true, texts = true;
        for (int r : rows) {
            if (const auto local = dataSet.rowLocalDateTime(r, field)) {
                if (instants.empty()) {
                    instants.resize(total);
                    instantRead.assign(total, false);
                }
                instants[size_t(r)] = local->msecsSinceEpoch;
                instantRead[size_t(r)] = true;
                numbers = texts = false;
                c.nulls[size_t(r)] = false;
                continue;
            }
            QVariant v = dataSet.rowValue(r, field);
            if (v.isNull())
                continue;
            const bool number = isNumber(v);
            const bool dateTime = v.typeId() == QMetaType::QDateTime;
            numbers = numbers && number;
            // An invalid date-time has no instant to compare by, so a single one keeps the column
            // from being DateTimes.
            dateTimes = dateTimes && dateTime && v.toDateTime().isValid();
            texts = texts && !number && !dateTime;
            c.nulls[size_t(r)] = false;
            values.resize(total);
            values[size_t(r)] = std::move(v);
        }
        if (!dateTimes || instants.empty())  // every kind but date-times read as instants goes by the values
            values.resize(total);
        // One kind down the whole column compares by that kind, exactly as
        // compareValues would; a column of mixed kinds keeps the values.
        if (numbers) {
            c.kind = Kind::Numbers;
            c.numbers.resize(total);
            for (int r : rows)
                c.numbers[size_t(r)] = values[size_t(r)].toDouble();
        } else if (dateTimes) {
            c.kind = Kind::DateTimes;
            instants.resize(total);
            instantRead.resize(total, false);
            // values may still be empty here. Every cell is then null or has its instant already,
            // and the two tests keep values from being indexed.
            for (int r : rows)
                if (!instantRead[size_t(r)] && !c.nulls[size_t(r)])
                    instants[size_t(r)] = values[size_t(r)].toDateTime().toMSecsSinceEpoch();
            c.instants = std::move(instants);
        } else if (texts) {
            c.kind = Kind::Texts;
            c.texts.resize(total);
            for (int r : rows)
                c.texts[size_t(r)] = values[size_t(r)].toString();
        } else {
            c.kind = Kind::Values;
            // Cells taken as instants left no QVariant in values, so a mixed column reads them
            // again.
            for (int r : rows)
                if (!instantRead.empty() && instantRead[size_t(r)])
                    values[size_t(r)] = dataSet.rowValue(r, field);
            c.values = std::move(values);
        }
    }
}

int SortKeys::compare(int key, int rowA, int rowB) const
{
    const Column &c = m_columns[size_t(key)];
    // Must come before the null test, as an Equal column has no nulls to index.
    if (c.kind == Kind::Equal)
        return 0;
    const size_t a = size_t(rowA), b = size_t(rowB);
    // Two nulls are equal and a null sorts before any value. The typed slot of a null holds only a
    // default, so it must not reach the switch.
    if (c.nulls[a] || c.nulls[b])
        return c.nulls[a] == c.nulls[b] ? 0 : (c.nulls[a] ? -1 : 1);
    switch (c.kind) {
    case Kind::Numbers: return order(c.numbers[a], c.numbers[b]);
    case Kind::DateTimes: return order(c.instants[a], c.instants[b]);
    case Kind::Texts: return QString::compare(c.texts[a], c.texts[b], Qt::CaseInsensitive);
    default: return compareValues(c.values[a], c.values[b], true);
    }
}

}  // namespace omdata
