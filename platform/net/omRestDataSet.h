#pragma once
// An in-memory table that receives the rows of a JSON array answer, and the
// adapter that fills it from a REST response: one row per array element,
// each field from the object member of the same name.
#include <QList>
#include <QString>
#include <QVariant>

namespace omnet {

class RestResponse;

enum class FieldType { WideString, Integer, Float, Boolean, Date, Time, DateTime };

struct FieldDef {
    QString name;
    FieldType type = FieldType::WideString;
    int size = 0;
};

class RestDataSet {
public:
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int index) const { return m_fields.at(index); }
    int fieldIndex(const QString &name) const;  // letter case ignored; -1 when absent
    void addField(const FieldDef &def);
    static bool isDateTimeType(FieldType type);

    int rowCount() const { return int(m_rows.size()); }
    QVariant value(int row, const QString &fieldName) const;
    void clearRows() { m_rows.clear(); }
    void appendRow(const QList<QVariant> &values) { m_rows.append(values); }

private:
    QString m_name;
    QList<FieldDef> m_fields;
    QList<QList<QVariant>> m_rows;
};

class RestDataSetAdapter {
public:
    ~RestDataSetAdapter();

    void setResponse(RestResponse *response);
    void setDataSet(RestDataSet *dataSet) { m_dataSet = dataSet; }
    bool active() const { return m_active; }
    // Switching on fills the dataset from the response; while on, every
    // change of the response's content fills it again.
    void setActive(bool on);

private:
    void fill();

    RestResponse *m_response = nullptr;
    RestDataSet *m_dataSet = nullptr;
    bool m_active = false;
};

}  // namespace omnet
