#pragma once
// The utility's main window as the program creates it, with the program file
// placed in a temporary folder, messages recorded, the data module made, and
// the application's exception hook the utility runs with.
#include "tests/support/omExceptionHook.h"
#include "tests/support/omRecordingMessages.h"

#include "config/ConfigWindow.h"
#include "config/omConfigDM.h"

#include <QTemporaryDir>

#include <memory>

namespace omtest {

class ConfigTestWindow {
public:
    // Creates the window; FormCreate runs unless told otherwise.
    explicit ConfigTestWindow(const QStringList &commandLine = {}, bool runFormCreate = true);
    ~ConfigTestWindow();

    QString folder() const { return dir.path(); }
    QString settingsPath() const { return dir.path() + QStringLiteral("/OrvaneMaintenance.ini"); }
    // Writes a file into the program folder.
    void writeFile(const QString &name, const QByteArray &content) const;

    QTemporaryDir dir;
    RecordingMessages messages;
    ExceptionHook programHook;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace omtest
