/*
 * Turns a grid's columns into lines of key=value text and reads such text back. Reading runs in
 * two passes: the first parses every line into entries and can fail, the second matches the
 * entries to the given columns and cannot. The list is assigned once, at the end, so nothing is
 * half applied. Keys it does not know are skipped, which lets a text carry more than is read here.
 */
#include "platform/data/omGridColumn.h"

#include <QRegularExpression>
#include <QStringList>

namespace omdata {

namespace {
const QString kHeader = QStringLiteral("[GridLayout]");

QString sortText(const GridColumn &c)
{
    // A negative sort index outranks the order: an unsorted column is written as None even though
    // its order is still Ascending or Descending.
    if (c.sortIndex < 0)
        return QStringLiteral("None");
    return c.sortOrder == Qt::AscendingOrder ? QStringLiteral("Ascending") : QStringLiteral("Descending");
}
}  // namespace

QString layoutToText(const QList<GridColumn> &columns)
{
    QStringList lines{kHeader, QStringLiteral("Version=1"), QStringLiteral("ColumnCount=%1").arg(columns.size())};
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &c = columns[i];
        lines << QStringLiteral("[Column%1]").arg(i) << QStringLiteral("Name=") + c.name
              << QStringLiteral("Field=") + c.fieldName << QStringLiteral("Width=%1").arg(c.width)
              << QStringLiteral("Visible=%1").arg(c.visible ? 1 : 0) << QStringLiteral("SortOrder=") + sortText(c)
              << QStringLiteral("SortIndex=%1").arg(c.sortIndex) << QStringLiteral("GroupIndex=%1").arg(c.groupIndex);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool applyLayoutText(const QString &text, QList<GridColumn> &columns)
{
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.first().trimmed() != kHeader)
        return false;
    struct Entry {
        QString name, field;
        int width = -1, visible = -1, sortIndex = -1, groupIndex = -1;
        QString sort;
    };
    QList<Entry> entries;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // The number in the heading is not read; the order of the sections alone sets the order of
        // the columns.
        if (line.startsWith(QStringLiteral("[Column"))) {
            entries.append(Entry{});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return false;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (entries.isEmpty())
            continue;  // header keys
        Entry &e = entries.last();
        bool ok = true;
        if (key == u"Name")
            e.name = value;
        else if (key == u"Field")
            e.field = value;
        else if (key == u"Width")
            e.width = value.toInt(&ok);
        else if (key == u"Visible")
            e.visible = value.toInt(&ok);
        else if (key == u"SortOrder")
            e.sort = value;
        else if (key == u"SortIndex")
            e.sortIndex = value.toInt(&ok);
        else if (key == u"GroupIndex")
            e.groupIndex = value.toInt(&ok);
        // One unreadable number, such as Width=abc, rejects the whole text.
        if (!ok)
            return false;
    }
    QList<GridColumn> ordered, rest = columns;
    for (const Entry &e : entries) {
        auto it = std::find_if(rest.begin(), rest.end(), [&](const GridColumn &c) {
            return e.name.isEmpty() ? c.fieldName.compare(e.field, Qt::CaseInsensitive) == 0 : c.name == e.name;
        });
        if (it == rest.end())
            continue;
        GridColumn c = *it;
        // A matched column leaves rest, so a second entry for it finds nothing and is passed over.
        rest.erase(it);
        if (e.width > 0)
            c.width = e.width;
        if (e.visible >= 0)
            c.visible = e.visible != 0;
        // Unlike width and visibility, sorting and grouping are not kept when their keys are
        // absent: the entry's -1 then clears them.
        c.sortIndex = e.sort == u"None" ? -1 : e.sortIndex;
        c.sortOrder = e.sort == u"Descending" ? Qt::DescendingOrder : Qt::AscendingOrder;
        c.groupIndex = e.groupIndex;
        ordered << c;
    }
    columns = ordered + rest;
    return true;
}

}  // namespace omdata
