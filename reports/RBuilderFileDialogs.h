#pragma once
// The report manager's file and folder dialogs, replaceable so that tests
// answer them without blocking.
#include <QString>

class QWidget;

class ReportFileDialogs {
public:
    virtual ~ReportFileDialogs() = default;
    // Each returns false when cancelled; file names come back in `file`.
    virtual bool saveFile(QWidget *parent, QString &file) = 0;     // `file` holds the proposed name
    virtual bool openFile(QWidget *parent, QString &file) = 0;
    virtual bool chooseFolder(QWidget *parent, QString &folder) = 0;
};

// The dialogs in use: Qt's unless a test installed others.
ReportFileDialogs &reportFileDialogs();
// Installs dialogs (not owned); nullptr restores Qt's.
void setReportFileDialogs(ReportFileDialogs *dialogs);
