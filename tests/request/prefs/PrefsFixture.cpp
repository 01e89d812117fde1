/*
 * Sets up the employee, her site and her loaded definitions for the preference tests, and lets
 * them look at EmployeeDefs without going through the code under test. The helpers run their own
 * queries on the seed connection, whereas that code works through dm. A row inserted here
 * therefore has to be followed by a reload, which storeDefinition does itself.
 */
#include "tests/request/prefs/PrefsFixture.h"

#include "common/forms/AppInfo.h"

namespace omtest {

void PrefsTest::SetUp()
{
    RequestMainTest::SetUp();
    exec("insert into Units (Name, Unit, Site, Status, RequestAvailable, Make, Model) values "
         "('Chiller', 'C7', 'North', 'A', 'Y', 'Acme', 'X1'), ('Air Handler', 'A2', 'North', 'A', 'Y', 'Zephyr', 'Z')");
    // Must precede the reload below, which passes AppInfo.Employee on.
    identifyAnn();
    dm->sqlUnits->paramByName(QStringLiteral("pSite")).setValue(QStringLiteral("North"));
    dm->sqlUnits->open();
    reloadUserDefs();
}

void PrefsTest::reloadUserDefs()
{
    dm->GetUserDefinitions(AppInfo.Employee);
}

QVariant PrefsTest::annRowValue(const QString &expression, const QString &form, const QString &name)
{
    omdata::Query q(seed.get());
    // The expression is joined into the SQL because a bound parameter cannot stand for a column or
    // an aggregate.
    q.setSql(QStringLiteral("select ") + expression +
             QStringLiteral(" from EmployeeDefs where EmployeeRecord=1 and Form=:f and Name=:n"));
    q.paramByName(QStringLiteral("f")).setValue(form);
    q.paramByName(QStringLiteral("n")).setValue(name);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

QString PrefsTest::storedDefinition(const QString &form, const QString &name)
{
    return annRowValue(QStringLiteral("Definition"), form, name).toString();
}

int PrefsTest::storedRows(const QString &form, const QString &name)
{
    return annRowValue(QStringLiteral("count(*)"), form, name).toInt();
}

void PrefsTest::storeDefinition(const QString &form, const QString &name, const QString &definition)
{
    omdata::Query q(seed.get());
    // Inserts without looking for an existing row, so a test calls it once per form and name.
    q.setSql(QStringLiteral("insert into EmployeeDefs (Application, EmployeeRecord, Form, Name, Definition) "
                            "values ('OrvaneRequest', 1, :f, :n, :d)"));
    q.paramByName(QStringLiteral("f")).setValue(form);
    q.paramByName(QStringLiteral("n")).setValue(name);
    q.paramByName(QStringLiteral("d")).setValue(definition);
    q.execSql();
    reloadUserDefs();
}

}  // namespace omtest
