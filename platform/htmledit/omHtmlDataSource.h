#pragma once
// The dataset field that an HTML editor shows and stores its notes in. The
// window that binds the editor declares the link here, so that other windows
// working on the same editor can write back through the dataset.
#include <QString>

class QTextEdit;

namespace omdata {
class Query;
}

namespace omhtml {

struct DataSource {
    omdata::Query *dataSet = nullptr;
    QString field;
    explicit operator bool() const { return dataSet != nullptr; }
};

// Declares (or, with a null dataset, removes) the editor's data source.
void setDataSource(QTextEdit *editor, omdata::Query *dataSet, const QString &field);
DataSource dataSourceOf(const QTextEdit *editor);

}  // namespace omhtml
