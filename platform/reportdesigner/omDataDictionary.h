#pragma once
// The data dictionary the report designer offers when a data view is built:
// the tables and views a user may pick, their fields with a friendly type,
// and the joins between tables. The program that runs the designer supplies
// it from its database.
#include <QString>
#include <QStringList>

#include <vector>

namespace omreport {

struct DictionaryTable {
    QString tableName;
    QString tableAlias;
};

struct DictionaryField {
    QString tableName;
    QString fieldName;
    QString fieldAlias;
    QString sqlDataType;  // the database's type name
    QString dataType;     // "dtString", "dtInteger", ... "dtNotKnown"
    bool selectable = true;
    bool searchable = true;
    bool sortable = true;
    bool autoSearch = false;
    bool mandatory = false;
};

struct DictionaryJoin {
    QString tableName1, fieldNames1;
    QString tableName2, fieldNames2;
    QString joinType;
    QString operators;
};

class DataDictionary {
public:
    virtual ~DataDictionary() = default;
    // In name order; empty when the dictionary could not be read.
    virtual std::vector<DictionaryTable> tables() = 0;
    // The fields of one table (case-insensitive name), in name order.
    virtual std::vector<DictionaryField> fields(const QString &tableName) = 0;
    virtual std::vector<DictionaryJoin> joins() = 0;
};

}  // namespace omreport
