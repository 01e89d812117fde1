/*
 * Sends file and folder questions to the service in use, by default a Qt dialog built from the
 * request. FileDialog keeps its settings for repeated use and goes through chooseFile as well, so
 * an installed service answers its questions too.
 */
#include "platform/ui/omFileDialogs.h"

#include "platform/sys/omReplaceableService.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace omui {
namespace {

class QtFileDialogService final : public FileDialogService {
public:
    QString choose(QWidget *parent, const FileDialogRequest &r) override
    {
        QFileDialog d(parent, r.title);
        switch (r.kind) {
        case FileDialogKind::Open: d.setFileMode(QFileDialog::ExistingFile); break;
        // The file mode stays at Qt's default, which accepts the name of a file that does not
        // exist yet.
        case FileDialogKind::Save: d.setAcceptMode(QFileDialog::AcceptSave); break;
        case FileDialogKind::Folder:
            d.setFileMode(QFileDialog::Directory);
            d.setOption(QFileDialog::ShowDirsOnly);
            break;
        }
        if (!r.filters.isEmpty())
            d.setNameFilters(r.filters);
        d.setDefaultSuffix(r.defaultSuffix);
        // A start that is an existing folder is opened, while a file path is proposed as the
        // chosen file. For Open and Save an empty start sets neither, and Qt picks the folder.
        if (r.kind == FileDialogKind::Folder || QFileInfo(r.start).isDir())
            d.setDirectory(r.start);
        else if (!r.start.isEmpty())
            d.selectFile(r.start);
        if (d.exec() != QDialog::Accepted)
            return QString();
        // value(0) gives an empty text, the same as a cancel, if the list is empty.
        return d.selectedFiles().value(0);
    }
};

omsys::ReplaceableService<FileDialogService, QtFileDialogService> service;

}  // namespace

FileDialogService &fileDialogs()
{
    return service.get();
}

void setFileDialogService(FileDialogService *dialogs)
{
    service.install(dialogs);
}

QString chooseFile(QWidget *parent, const FileDialogRequest &request)
{
    return fileDialogs().choose(parent, request);
}

FileDialog::FileDialog(QWidget *window, const QString &name, FileDialogRequest s)
    : QObject(window), settings(std::move(s))
{
    setObjectName(name);
}

QString FileDialog::execute(const QString &start)
{
    // A copy, so the start of one call does not stay in settings for the next.
    FileDialogRequest request = settings;
    request.start = start;
    return chooseFile(qobject_cast<QWidget *>(parent()), request);
}

}  // namespace omui
