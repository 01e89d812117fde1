/*
 * Tells which pipelines a template can print from and which fields each has; a data view hides a
 * program pipeline of the same name. The fields a view gave, or its error, are kept until its SQL
 * or the report's connection changes.
 */
#include "platform/reportdesigner/omDesignFields.h"

#include "platform/report/data/omDataViewQuery.h"

namespace omreport {

void DesignFields::addProgramPipeline(const QString &name, const QStringList &fields)
{
    m_program.append({name, fields});
}

QStringList DesignFields::pipelines(const ReportTemplate &report)
{
    QStringList out;
    for (const DataView &v : report.dataViews)
        out << v.name;
    for (const auto &[name, fields] : m_program)
        if (!out.contains(name, Qt::CaseInsensitive))
            out << name;
    return out;
}

QStringList DesignFields::fields(const ReportTemplate &report, const QString &pipeline)
{
    m_lastError.clear();
    // Fields learnt on one connection may not hold on another, so a change forgets them all.
    if (m_connection != m_report.connection()) {
        m_connection = m_report.connection();
        m_views.clear();
    }
    for (const DataView &v : report.dataViews) {
        if (v.name.compare(pipeline, Qt::CaseInsensitive) != 0)
            continue;
        ViewFields &cached = m_views[v.name.toLower()];
        // An error is kept like a result, so a failing view isn't run at every call. One with
        // neither fields nor error is tried again.
        if (cached.sql != v.sql || (cached.fields.isEmpty() && cached.error.isEmpty())) {
            cached = ViewFields{v.sql, {}, {}};
            try {
                for (const ViewField &f : DataViewQuery::viewFields(v, m_connection))
                    cached.fields << f.name;
            } catch (const DataViewError &e) {
                cached.error = e.message();
            }
        }
        // Set from the cache too, so lastError() speaks of the latest call.
        m_lastError = cached.error;
        return cached.fields;
    }
    for (const auto &[name, fields] : m_program)
        if (name.compare(pipeline, Qt::CaseInsensitive) == 0)
            return fields;
    return {};
}

}  // namespace omreport
