#pragma once
// The report designer's data dictionary over the database's catalogue: the
// tables and views, their fields with the designer's data type, and the
// joins kept in ReportJoins. Its three queries are read when first needed
// and stay open; reopen() reads the catalogue again.
#include "platform/data/omQuery.h"
#include "platform/reportdesigner/omDataDictionary.h"

#include <QObject>

class ReportDataDictionary : public QObject, public omreport::DataDictionary {
    Q_OBJECT
public:
    ReportDataDictionary(omdata::Connection *connection, QObject *parent = nullptr);

    QString userName() const { return QStringLiteral("Dictionary1"); }

    // Closes the queries and opens them again; errors propagate.
    void reopen();
    void close();
    void setConnection(omdata::Connection *connection);
    // A dictionary switched off offers nothing (no tables, fields or joins).
    void setSwitchedOn(bool on) { m_switchedOn = on; }
    bool switchedOn() const { return m_switchedOn; }

    std::vector<omreport::DictionaryTable> tables() override;
    std::vector<omreport::DictionaryField> fields(const QString &tableName) override;
    std::vector<omreport::DictionaryJoin> joins() override;

    // The designer's data type of a database type name.
    static QString sqlFieldsCalcFields(const QString &sqlDataType);

    omdata::Query *sqlTables;
    omdata::Query *sqlFields;
    omdata::Query *sqlJoins;

private:
    // Opens the query when it is closed; false (logged) when it cannot.
    bool ready(omdata::Query &q) const;

    bool m_switchedOn = true;
};
