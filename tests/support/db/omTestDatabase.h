#pragma once
// A fresh SQLite database in a temporary folder, made from db/ and reached
// through the SQLite ODBC driver like the programs reach it.
#include <QString>
#include <QTemporaryDir>

namespace omtest {

class TestDatabase {
public:
    explicit TestDatabase(bool withDemoData = false);
    QString path() const { return m_path; }
    QString connectionString() const;  // settings syntax, DriverID=ODBC
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace omtest
