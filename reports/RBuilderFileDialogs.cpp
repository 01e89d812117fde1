/*
 * Answers the report manager's requests for a file or a folder with Qt's own modal dialogs, or
 * with whatever object was installed in their place. The accessor looks at the installed pointer
 * on each call, so a replacement takes effect from the next request on.
 */
#include "reports/RBuilderFileDialogs.h"

#include <QFileDialog>

namespace {

const QString kFilter = QStringLiteral("Report Templates (*.rtm);;Text Files (*.ini *.txt)");

class QtReportFileDialogs final : public ReportFileDialogs {
public:
    bool saveFile(QWidget *parent, QString &file) override
    {
        return run(parent, QStringLiteral("Save As.."), QFileDialog::AcceptSave, file);
    }
    bool openFile(QWidget *parent, QString &file) override
    {
        return run(parent, QStringLiteral("Select File"), QFileDialog::AcceptOpen, file);
    }
    bool chooseFolder(QWidget *parent, QString &folder) override
    {
        // Cancelling gives an empty string here, so the caller's folder is overwritten, unlike the
        // file name in run().
        folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Select Destination Folder"), folder);
        return !folder.isEmpty();
    }

private:
    static bool run(QWidget *parent, const QString &title, QFileDialog::AcceptMode mode, QString &file)
    {
        QFileDialog d(parent, title, QString(), kFilter);
        d.setAcceptMode(mode);
        if (mode == QFileDialog::AcceptOpen)
            d.setFileMode(QFileDialog::ExistingFile);
        d.setDefaultSuffix(QStringLiteral("rtm"));
        d.selectFile(file);
        // The caller's name is written only after acceptance; a cancelled dialog leaves the
        // proposed name as it was.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return false;
        file = d.selectedFiles().first();
        return true;
    }
};

QtReportFileDialogs qtDialogs;
ReportFileDialogs *installed = nullptr;

}  // namespace

ReportFileDialogs &reportFileDialogs()
{
    return installed ? *installed : qtDialogs;
}

void setReportFileDialogs(ReportFileDialogs *dialogs)
{
    installed = dialogs;
}
