#pragma once
// The report table as the report manager reads and writes it beside its
// list: look-ups by name, the template rows read and written one at a time,
// the report groups in use and each login's favourites. Every statement
// runs on one scratch query, every value as a bound parameter.
#include "platform/data/omQuery.h"

#include <QStringList>

class ReportStore {
public:
    explicit ReportStore(omdata::Connection *connection) : FWork(connection) {}

    // The scratch query; after locate() it holds the rows found.
    omdata::Query &work() { return FWork; }

    // The rows of this name (and of this group, when one is given), with
    // RecordNumber, ReportName, ReportGroup and fdDef, left open in work();
    // 0 on any failure.
    int locate(const QString &name, const QString &group);
    // The first other listed row (not except) of this name in this group
    // (empty: a row without one); 0: none.
    qint64 otherReportNamed(const QString &name, const QString &group, qint64 except);
    // The name and the mail addresses (EmailList) of a listed row; false,
    // leaving both as they were, when there is none.
    bool readNameAndRecipients(qint64 record, QString &name, QString &emailList);
    // The template the row was last imported with (NewDef); empty when none.
    QString importedTemplate(qint64 record);
    // Stores an imported template under its name: the first row of that
    // name takes it (else a new row), with the group, as NewDef and as the
    // converted fdDef.
    void write(const QString &name, const QString &group, const QString &definition);
    // Flags every row for conversion from its imported template.
    void markAllUnconverted();

    // The non-empty groups in use, in order; a failure is logged and gives
    // the groups read until then.
    QStringList groups();
    // The report names of a group, in order.
    QStringList publicReports(const QString &group);
    // A login's favourite report names of a group, in order.
    QStringList favoriteReports(const QString &group, const QString &login);
    // Adds the login's favourite unless it is one; empty values do nothing,
    // a failure is logged.
    void addFavorite(const QString &name, const QString &group, const QString &login);
    // Removes the login's favourite; empty values do nothing, a failure is
    // logged.
    void dropFavorite(const QString &name, const QString &group, const QString &login);

private:
    QStringList names();  // the first column of the open query's rows; closes it

    omdata::Query FWork;
};
