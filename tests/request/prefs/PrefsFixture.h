#pragma once
// The request data module on the fixture database with Ann identified and
// her user definitions loaded, as the main window has them after start-up.
// Units at her site "North": Boiler 1 (fixture), Air Handler and Chiller.
#include "tests/support/request/omRequestFixture.h"

namespace omtest {

class PrefsTest : public RequestMainTest {
public:
    void SetUp() override;

    // Ann's stored row (Form, Name) in EmployeeDefs; empty when none.
    QString storedDefinition(const QString &form, const QString &name);
    int storedRows(const QString &form, const QString &name);
    // Stores a row for Ann and reloads her user definitions.
    void storeDefinition(const QString &form, const QString &name, const QString &definition);
    void reloadUserDefs();

private:
    QVariant annRowValue(const QString &expression, const QString &form, const QString &name);
};

}  // namespace omtest
