#include "request/prefs/GridLayoutText.h"

#include "platform/data/omGridColumn.h"
#include "platform/data/omGridModel.h"
#include "platform/folders/omWholeFile.h"

#include <QFileDevice>

bool StoreLayoutToText(const omdata::GridModel &view, QIODevice &stream)
{
    const QByteArray lines = view.storeLayoutToText().toUtf8();
    auto *file = qobject_cast<QFileDevice *>(&stream);
    if (!file)
        return stream.write(lines) == lines.size();
    // A file may take the lines part-way, or keep them in its buffer: only
    // writing on and flushing tell whether they all reached it.
    return omfolders::writeAllBytes(*file, lines) && file->flush();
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
