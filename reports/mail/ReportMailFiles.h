#pragma once
// The files report mail writes into the export folder. A mail's file is
// named after the report. It replaces, without a question, only the file an
// earlier mail of this run wrote, and only while that file is still as the
// mail left it; any other file of that name is the user's and is kept: the
// mail then takes the first free name "<name> (2)", "<name> (3)", ...
#include <QDateTime>
#include <QHash>
#include <QString>

class ReportMailFiles {
public:
    // The file name (without folder and extension) for a mail's file of the
    // given extension (with its dot) in the folder.
    QString fileBaseFor(const QString &folder, const QString &name, const QString &extension) const;
    // Notes a file a mail has just written.
    void written(const QString &file);

private:
    struct Stamp {
        qint64 size = -1;
        QDateTime modified;
    };
    bool mayReplace(const QString &file) const;

    QHash<QString, Stamp> m_written;  // by absolute file name
};
