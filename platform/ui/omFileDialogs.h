#pragma once
// File and folder dialogs go through one replaceable service, so that
// programs show real dialogs and tests answer them without blocking.
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace omui {

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString start;          // the proposed file, or the folder to start in
    QStringList filters;    // "Images (*.png *.jpg)", ...; none: every file
    QString defaultSuffix;  // added to a typed name without one
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file or folder; empty when the user cancelled.
    virtual QString choose(QWidget *parent, const FileDialogRequest &request) = 0;
};

// The service in use: Qt's file dialog unless a test installed another.
FileDialogService &fileDialogs();
// Installs a service (not owned); nullptr restores Qt's dialog.
void setFileDialogService(FileDialogService *service);

// Shortcut: asks the service in use.
QString chooseFile(QWidget *parent, const FileDialogRequest &request);

// A file dialog a window holds as a named component: its settings, asked
// through the service with the window as parent.
class FileDialog : public QObject {
    Q_OBJECT
public:
    FileDialog(QWidget *window, const QString &name, FileDialogRequest settings);
    // The chosen file or folder, starting at `start`; empty when cancelled.
    QString execute(const QString &start);

    FileDialogRequest settings;
};

}  // namespace omui
