#include "request/prefs/GridLayoutText.h"

#include "platform/data/omGridColumn.h"
#include "platform/data/omGridModel.h"

#include <QIODevice>

void StoreLayoutToText(const omdata::GridModel &view, QIODevice &stream)
{
    stream.write(view.storeLayoutToText().toUtf8());
}

bool RestoreLayoutFromText(omdata::GridModel &view, QIODevice &stream)
{
    if (stream.size() <= 0)
        return false;
    return view.restoreLayoutFromText(QString::fromUtf8(stream.readAll()));
}

bool IsGridLayoutText(const QString &text)
{
    QList<omdata::GridColumn> none;
    return omdata::applyLayoutText(text, none);
}
