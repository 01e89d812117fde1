#pragma once
// The pipelines a template may print from and their fields: the template's
// data views (their fields learnt by running each for no rows) and the
// pipelines the program supplies itself (the company data, say). A view is
// run again only when its SQL changed.
#include "platform/report/devices/omReport.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

namespace omreport {

class DesignFields {
public:
    // The views run on the report's connection.
    explicit DesignFields(const Report &report) : m_report(report) {}
    // A pipeline of the program's own, with its fields.
    void addProgramPipeline(const QString &name, const QStringList &fields);

    // The data views first, in the template's order, then the program's.
    QStringList pipelines(const ReportTemplate &report);
    // The fields of a pipeline (case-insensitive name); empty when it has
    // none or its view cannot run (the reason goes to lastError()).
    QStringList fields(const ReportTemplate &report, const QString &pipeline);
    QString lastError() const { return m_lastError; }

private:
    struct ViewFields {
        QString sql;
        QStringList fields;
        QString error;
    };
    const Report &m_report;
    QPointer<omdata::Connection> m_connection;  // the connection the cached fields came from
    QList<QPair<QString, QStringList>> m_program;
    QHash<QString, ViewFields> m_views;  // by lower-case view name
    QString m_lastError;
};

}  // namespace omreport
