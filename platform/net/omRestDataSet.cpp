/*
 * Turns a JSON array held by a REST response into typed table rows. The adapter registers itself
 * as the response's content observer and, while active, rebuilds all rows on each change; the
 * fields therefore have to be defined in the dataset beforehand. Rows hold their values in field
 * order, which is how a lookup by name finds its column. Response and dataset are borrowed
 * pointers, not owned.
 */
#include "platform/net/omRestDataSet.h"

#include "platform/net/omRestClient.h"

#include "platform/data/omLocalDateTime.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace omnet {

int RestDataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Existing rows get an empty value at the end, so that positions in a row still match the field
// list.
void RestDataSet::addField(const FieldDef &def)
{
    m_fields.append(def);
    for (auto &row : m_rows)
        row.append(QVariant());
}

bool RestDataSet::isDateTimeType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

// An unknown field gives an invalid QVariant, but the row number has to be in range because at()
// does not tolerate a wrong one.
QVariant RestDataSet::value(int row, const QString &fieldName) const
{
    const int f = fieldIndex(fieldName);
    return f < 0 ? QVariant() : m_rows.at(row).value(f);
}

// The observer captures this adapter, so it has to be removed before the adapter goes. The
// response must still exist at this point.
RestDataSetAdapter::~RestDataSetAdapter()
{
    setResponse(nullptr);
}

// The old response is released first, or it would go on filling through this adapter. Connecting
// alone fills nothing; that waits for setActive or the next content change.
void RestDataSetAdapter::setResponse(RestResponse *response)
{
    if (m_response)
        m_response->setContentObserver({});
    m_response = response;
    if (m_response)
        m_response->setContentObserver([this] {
            if (m_active)
                fill();
        });
}

// Switching off keeps the rows already loaded.
void RestDataSetAdapter::setActive(bool on)
{
    m_active = on;
    if (on)
        fill();
}

namespace {

// Strings are converted from their text, so "12" gives the integer 12 and "abc" gives 0. A JSON
// number is read directly, with 3.7 cut to 3 for an integer field. For a boolean field, the number
// 1 becomes the text "1" and so counts as false.
QVariant fieldValue(const nlohmann::ordered_json &member, FieldType type)
{
    if (member.is_null())
        return {};
    const QString text =
        member.is_string() ? QString::fromStdString(member.get<std::string>()) : QString::fromStdString(member.dump());
    switch (type) {
    case FieldType::Integer: return member.is_number() ? QVariant(member.get<qint64>()) : QVariant(text.toLongLong());
    case FieldType::Float: return member.is_number() ? QVariant(member.get<double>()) : QVariant(text.toDouble());
    case FieldType::Boolean:
        return member.is_boolean() ? member.get<bool>() : text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return omdata::readLocalIsoDateTime(text);
    case FieldType::WideString: break;
    }
    return text;
}

}  // namespace

void RestDataSetAdapter::fill()
{
    if (!m_response || !m_dataSet)
        return;
    const nlohmann::ordered_json &json = m_response->jsonValue();
    // Cleared before the array check, so an answer that is no array leaves an empty table rather
    // than old rows.
    m_dataSet->clearRows();
    if (!json.is_array())
        return;
    for (const auto &element : json) {
        QList<QVariant> row;
        for (int f = 0; f < m_dataSet->fieldCount(); ++f) {
            const FieldDef &def = m_dataSet->field(f);
            const std::string key = def.name.toStdString();
            // With fields Id and Name, the array [{"Id":1}, 5] gives two rows: 1 and empty, then
            // both empty. Member names have to match in letter case.
            row.append(element.is_object() && element.contains(key) ? fieldValue(element.at(key), def.type)
                                                                    : QVariant());
        }
        m_dataSet->appendRow(row);
    }
}

}  // namespace omnet
