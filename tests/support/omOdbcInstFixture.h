#pragma once
// Points the ODBC driver list at an odbcinst.ini of the test's own for the
// fixture's lifetime. The driver manager itself settles on its settings once
// per process, so tests that connect rely on the machine's registration of
// the SQLite3 driver, not on this fixture.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace omtest {

class OdbcInstFixture {
public:
    explicit OdbcInstFixture(const QByteArray &odbcinst)
    {
        QFile inst(dir_.filePath("odbcinst.ini"));
        inst.open(QIODevice::WriteOnly);
        inst.write(odbcinst);
        inst.close();
        QFile(dir_.filePath("odbc.ini")).open(QIODevice::WriteOnly);
        had_ = qEnvironmentVariableIsSet("ODBCSYSINI");
        old_ = qgetenv("ODBCSYSINI");
        qputenv("ODBCSYSINI", dir_.path().toLocal8Bit());
    }
    ~OdbcInstFixture()
    {
        if (had_)
            qputenv("ODBCSYSINI", old_);
        else
            qunsetenv("ODBCSYSINI");
    }
    OdbcInstFixture(const OdbcInstFixture &) = delete;
    OdbcInstFixture &operator=(const OdbcInstFixture &) = delete;

    // The SQLite3 driver as Debian installs it, for tests that also connect.
    static QByteArray sqliteDriver() { return "[SQLite3]\nDriver=libsqlite3odbc.so\n"; }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool had_ = false;
};

}  // namespace omtest
