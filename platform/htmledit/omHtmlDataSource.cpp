/*
 * Stores the link as dynamic properties on the editor itself, so it lasts no longer than the
 * editor.
 */
#include "platform/htmledit/omHtmlDataSource.h"

#include "platform/data/omQuery.h"

#include <QPointer>
#include <QTextEdit>

namespace omhtml {

namespace {
constexpr char kDataSet[] = "omhtmlDataSet";
constexpr char kField[] = "omhtmlDataField";
}  // namespace

void setDataSource(QTextEdit *editor, omdata::Query *dataSet, const QString &field)
{
    // QPointer becomes null once the dataset is destroyed, so dataSourceOf then returns an empty
    // DataSource, its field left blank too.
    editor->setProperty(kDataSet, QVariant::fromValue(QPointer<QObject>(dataSet)));
    editor->setProperty(kField, dataSet ? field : QString());
}

DataSource dataSourceOf(const QTextEdit *editor)
{
    DataSource out;
    if (!editor)
        return out;
    const auto p = editor->property(kDataSet).value<QPointer<QObject>>();
    out.dataSet = qobject_cast<omdata::Query *>(p.data());
    if (out.dataSet)
        out.field = editor->property(kField).toString();
    return out;
}

}  // namespace omhtml
