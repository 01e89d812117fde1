#pragma once
// Rows as the bands read them: a pipeline has fields by name and rows by
// number. Data views give pipelines; a program adds its own (the company
// data a template calls "CompanyInfo", say) by name.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace omdata {
class Query;
}

namespace omreport {

class Pipeline {
public:
    virtual ~Pipeline() = default;
    virtual int rowCount() const = 0;
    virtual int fieldIndex(const QString &name) const = 0;  // case-insensitive; -1 when absent
    virtual QVariant value(int row, int field) const = 0;   // a null QVariant for a database null
    virtual QString fieldName(int field) const = 0;         // empty when there is no such field
};

// The rows of an open dataset, read in place (not copied).
class QueryPipeline : public Pipeline {
public:
    explicit QueryPipeline(omdata::Query &query) : m_query(query) {}
    int rowCount() const override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int row, int field) const override;
    QString fieldName(int field) const override;

private:
    omdata::Query &m_query;
};

// Pipelines by name (not owned), as a run sees them.
class Pipelines {
public:
    void add(const QString &name, const Pipeline *pipeline) { m_byName.insert(name.toLower(), pipeline); }
    const Pipeline *find(const QString &name) const { return m_byName.value(name.toLower()); }

private:
    QHash<QString, const Pipeline *> m_byName;
};

}  // namespace omreport
