#pragma once
// What the export dialogs share: a list of formats, the file destination
// with its save dialog (starting in the export folder of the Defaults row),
// "open after" and "close after", and Proceed, which refuses a blank name,
// makes the export folder when the file goes there and it is missing,
// asks before replacing a file, writes it, says when that failed and
// otherwise opens and closes as ticked. The extension of the chosen format
// replaces everything after the first "." of the file's own name (a "." in a
// folder name stays).
#include <QDialog>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace omdata {
class Query;
}
namespace omui {
class FileDialog;
}

// One entry of the format list.
struct ExportFileFormat {
    QString item;          // its caption
    QString extension;     // without the dot
    QString filters;       // of the save dialog, ";;" between them, the first chosen
    QString proposedName;  // offered by the save dialog; empty: none
};

class ExportFileDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString objectName;
        QString caption;
        QString text;         // what the dialog does, above the formats
        QString formatTitle;  // of the format list
        int formatColumns = 1;
        QString saveTitle;     // of the save dialog
        QString openCaption;   // "Open file after ..."
        QString closeCaption;  // "Close this form after ..."
        QString failure;       // the first line of the message when writing failed
        bool closeBeforeOpening = false;
    };

    QLineEdit *fileNameEdit() const { return editFileName; }
    int formatIndex() const;
    void setFormatIndex(int index);

    void listFormatClick();
    void editFileNamePropertiesButtonClick();
    void btrnOkClick();

protected:
    // The export folder comes from the ExportsFolder column of the Defaults
    // row (the Documents folder without one).
    ExportFileDialog(const Texts &texts, std::vector<ExportFileFormat> formats, omdata::Query *defaults,
                     QWidget *parent);

    // Adds a control below the file destination, before "open after".
    void addOption(QWidget *option);
    void addOptionAbove(QWidget *option);  // above the format list

    // The file name proposed for a blank box, without extension.
    virtual QString defaultFileName() const = 0;
    // Writes the file: an empty text on success, else what went wrong; a
    // remark on a finished file (cells cut) goes to notice.
    virtual QString writeFile(const QString &fileName, QString *notice) = 0;
    // Why the chosen format is not written; empty when it is.
    virtual QString refusal() const { return {}; }
    // The file the format writes first: the one asked about when it exists
    // and opened afterwards.
    virtual QString firstFile(const QString &fileName) const { return fileName; }

    void showEvent(QShowEvent *event) override;

    const std::vector<ExportFileFormat> &formats() const { return m_formats; }

    QString DefaultFolder;
    QString initialFolder;  // where the save dialog opens; follows the last chosen file
    bool fillBlankNameBeforeChoosing = false;

    QGroupBox *listFormat;
    QButtonGroup *formatButtons;
    QLineEdit *editFileName;
    QToolButton *editFileNameButton;
    QCheckBox *cbOpen;
    QCheckBox *cbClose;
    QPushButton *btrnOk;
    QPushButton *btnCancel;
    omui::FileDialog *dlgSave;

private:
    // A fresh account has no export folder yet: it is made when fileName
    // goes there. False when it is missing and cannot be made.
    bool makeExportFolderFor(const QString &fileName) const;

    const Texts m_texts;
    const std::vector<ExportFileFormat> m_formats;
    QVBoxLayout *m_layout;
    int m_optionRow;
    int m_aboveRow;
};

// The export folder setting of the Defaults row (empty without one).
QString ExportsFolderSetting(omdata::Query *defaults);

// fileName with the extension in place of everything after the first "." of
// the file's own name.
QString WithExportExtension(const QString &fileName, const QString &extension);

// A report's name as it is shown outside the program, in a mail's subject
// and its file's name alike: format characters (such as a right-to-left
// override, which would show the text after it reversed, an extension
// among it) are left out, and control characters become "_".
QString ReportNameShown(const QString &name);

// The base of a report's file name (without folder and extension): the
// first of the names given (the report's, then its template's) that makes
// one, else "Report". Each is taken as ReportNameShown gives it, with the
// separators "/" and "\" as "_" too, so that no name leads out of the
// folder; a name with nothing before its first "." (".." or "../x") would
// make a hidden file without a name and is passed over.
QString ReportFileBase(const QStringList &names);

// Asks whether an existing file may be replaced (No is the default).
bool ConfirmReplaceFile(const QString &caption, const QString &fileName);

// Opens a file this program just wrote with the desktop's program for it;
// warns when none starts.
void OpenWrittenFile(const QString &caption, const QString &fileName);
