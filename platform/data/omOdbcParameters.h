#pragma once
// The values of a prepared statement's parameters bound through the ODBC API
// by their own types: texts as UTF-16 (Unicode on the server: Qt's ODBC
// driver hands FreeTDS texts as UTF-8 bytes, which FreeTDS must fit into the
// server's code page, and a character beyond it fails the statement),
// integers, numbers, Booleans, dates, times, date-times with their
// milliseconds, binaries, and typed NULLs.
#include <QVariant>

#include <vector>

namespace omdata {

class OdbcParameters {
public:
    OdbcParameters() = default;
    ~OdbcParameters();  // the statement's bindings dropped, before their values go
    OdbcParameters(const OdbcParameters &) = delete;
    OdbcParameters &operator=(const OdbcParameters &) = delete;

    // Binds values to the parameters 1 to n of the prepared statement whose
    // handle Qt's ODBC result gives (QSqlResult::handle()); they stay bound
    // while this lives. Throws DatabaseError with the driver's message.
    void bind(const QVariant &statementHandle, const QVariantList &values);

private:
    struct Value {
        QByteArray data;
        long indicator = 0;  // bytes, or SQL_NULL_DATA (an SQLLEN)
    };
    void *m_statement = nullptr;
    std::vector<Value> m_values;
};

}  // namespace omdata
