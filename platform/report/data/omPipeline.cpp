/*
 * Answers questions about rows and fields straight from a query, giving zero rows for an inactive
 * one, -1 for an unknown field name and an empty name for a field number out of range.
 */
#include "platform/report/data/omPipeline.h"

#include "platform/data/omQuery.h"

namespace omreport {

int QueryPipeline::rowCount() const
{
    return m_query.active() ? m_query.recordCount() : 0;
}

int QueryPipeline::fieldIndex(const QString &name) const
{
    const omdata::Field *f = m_query.findField(name);
    return f ? f->index() : -1;
}

QVariant QueryPipeline::value(int row, int field) const
{
    return m_query.rowValue(row, field);
}

QString QueryPipeline::fieldName(int field) const
{
    return field >= 0 && field < m_query.fieldCount() ? m_query.field(field).fieldName() : QString();
}

}  // namespace omreport
