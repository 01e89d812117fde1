/*
 * Fills a test database with requests and units and describes a grid over them, so that filter
 * tests can compare a filter with the rows it leaves. Constructing FilterRequests opens both
 * queries; a test then builds its own GridModel on the requests and passes it to addColumns().
 * Filters are put together with cond() and group(), and unitNames() reads the result back as a
 * list of names. Conditions find their columns by name, so cond() and column() have to form that
 * name in the same way.
 */
#pragma once
// The filter tests' grid: five requests with text, number, date, check-box
// and picture columns, the Status column listing a fixed set of values and
// the UnitName column the rows of the Units table.
#include "tests/platform/grid/GridRequests.h"
#include "tests/support/omQtPrinters.h"

#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <ostream>

namespace omdata {

// A filter in failure messages: in the filter box's words, with column names.
inline void PrintTo(const FilterNode &filter, std::ostream *os)
{
    *os << '"' << filterText(filter, [](const QString &column) { return column; }).toStdString() << '"';
}

}  // namespace omdata

namespace omtest {

// A condition on the grid's column of a field, and a group of nodes.
inline omdata::FilterNode cond(const char *field, omdata::FilterOperator op, const QStringList &values = {})
{
    // The name must equal the one column() gives: "Status" becomes "View1Status" in both places.
    return omdata::FilterNode::condition(QStringLiteral("View1") + QLatin1String(field), op, values);
}

// A child may be a group itself, so nested filters come from nested calls.
inline omdata::FilterNode group(omdata::FilterGroupOperator op, std::vector<omdata::FilterNode> children)
{
    omdata::FilterNode g;
    g.groupOperator = op;
    g.children = std::move(children);
    return g;
}

class FilterRequests {
public:
    FilterRequests()
    {
        // The values differ where filters are easily wrong: Priority is null in one row and empty
        // in another, "Boiler" also begins "Boiler room fan", "chiller" is in lower case, and the
        // work orders 7, 12, 13, 120 would sort as 12, 120, 13, 7 if compared as text. The dates
        // include a midnight, a time one minute before the next day and a null.
        openRequests(
            db, conn, requests,
            QStringLiteral(
                "insert into Requests (UnitName, Status, Priority, DateRequested, WorkOrder, MgmtOfChange, "
                "ReviewerChanged) values "
                "('Boiler', 'Submitted', 'High', '2025-03-05 14:30:00.000', 12, 'Y', 1),"
                "('chiller', 'Drafts', null, '2025-03-06 08:00:00.000', null, 'N', 0),"
                "('Pump 2', 'Completed', 'Low', '2025-02-28 00:00:00.000', 7, null, 0),"
                "('Air handler', 'Submitted', '', null, 120, 'Y', 1),"
                "('Boiler room fan', 'Canceled', 'High', '2025-03-07 23:59:00.000', 13, 'N', 0)"),
            QStringLiteral("select RecordNumber, UnitName, Status, Priority, DateRequested, WorkOrder, MgmtOfChange, "
                           "ReviewerChanged from Requests order by RecordNumber"));
        omdata::Query ins(&conn);
        ins.setSql(QStringLiteral(
            "insert into Units (Name, Site, Make) values ('Boiler', 'North', 'Acme'), ('Pump 2', 'South', 'Flo')"));
        // Has to run before units is opened below, so that the query reads these rows. Three of
        // the requests' unit names are not among them.
        ins.execSql();
        units.setConnection(&conn);
        units.setSql(QStringLiteral("select Name, Site, Make from Units order by Name"));
        units.open();
    }

    // The grid's columns, over a model of the requests.
    void addColumns(omdata::GridModel &model)
    {
        omdata::GridColumn unit = column("UnitName", "Unit Name");
        // The column keeps a pointer to this object's query, so the FilterRequests must outlive
        // the model. The key, Name, is the second of the listed fields, not the first.
        unit.lookup.source = &units;
        unit.lookup.keyField = QStringLiteral("Name");
        unit.lookup.listFields = {{QStringLiteral("Site"), QStringLiteral("Site")},
                                  {QStringLiteral("Name"), QStringLiteral("Name")},
                                  {QStringLiteral("Make"), QStringLiteral("Make")}};
        model.addColumn(unit);
        omdata::GridColumn status = column("Status", "Status");
        status.lookup.values = {QStringLiteral("Drafts"), QStringLiteral("Submitted"), QStringLiteral("Completed"),
                                QStringLiteral("Canceled")};
        model.addColumn(status);
        model.addColumn(column("Priority", "Priority"));
        model.addColumn(column("DateRequested", "Date Requested"));
        model.addColumn(column("WorkOrder", "Work Order"));
        omdata::GridColumn mgmt = column("MgmtOfChange", "Mgmt Of Chg");
        mgmt.kind = omdata::ColumnKind::CheckBox;
        model.addColumn(mgmt);
        omdata::GridColumn reply = column("ReviewerChanged", "Reply");
        reply.kind = omdata::ColumnKind::Image;
        // A QPixmap needs a running QGuiApplication, so tests that call this must have one.
        QPixmap marker(16, 16);
        marker.fill(Qt::red);
        // Pictures are looked up by the value's text. "1" gets an icon and "0" a plain transparent
        // colour, so the map holds two kinds of value.
        reply.images.insert(QStringLiteral("1"), QIcon(marker));
        reply.images.insert(QStringLiteral("0"), QColor(Qt::transparent));
        model.addColumn(reply);
    }

    static omdata::GridColumn column(const char *field, const char *caption)
    {
        omdata::GridColumn c;
        c.name = QStringLiteral("View1") + QLatin1String(field);
        c.fieldName = QLatin1String(field);
        c.caption = QLatin1String(caption);
        return c;
    }

    // The units the model lists, in its order.
    static QStringList unitNames(const omdata::GridModel &model)
    {
        QStringList out;
        // The column is looked up by its field name here, without the "View1" prefix, and must
        // have been added to the model before.
        const int c = model.findColumn(QStringLiteral("UnitName"));
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, c).data().toString();
        return out;
    }

    // Members are destroyed in reverse order, so the queries go before their connection and the
    // connection before the database. Keep this order.
    TestDatabase db;
    omdata::Connection conn;
    omdata::Query requests;
    omdata::Query units;
};

}  // namespace omtest
