#pragma once
// The values of a few columns of a dataset's rows, taken once and kept in
// the type they compare by: numbers as numbers, date-times as the instants
// they stand for (as valid QDateTimes compare), anything else as text
// (without regard to case). Two rows compare as
// compareValues compares their stored values, without reading the dataset
// again for every comparison a sort makes.
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace omdata {

class Query;

class SortKeys {
public:
    // The values of the given dataset columns (-1: a column that compares
    // equal everywhere) in the given rows (positions among the dataset's rows).
    SortKeys(const Query &dataSet, const std::vector<int> &rows, const QList<int> &columns);

    int compare(int key, int rowA, int rowB) const;  // key: position in columns; <0, 0, >0

private:
    enum class Kind { Equal, Numbers, DateTimes, Texts, Values };
    struct Column {
        Kind kind = Kind::Equal;
        std::vector<bool> nulls;
        std::vector<double> numbers;
        std::vector<qint64> instants;  // date-times: milliseconds since 1970 UTC
        std::vector<QString> texts;
        std::vector<QVariant> values;  // mixed kinds: compared as compareValues does
    };
    std::vector<Column> m_columns;
};

}  // namespace omdata
