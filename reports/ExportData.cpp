/*
 * Runs the dialog that exports a grid to a file in a chosen format. ShowExportDataDialog keeps one
 * dialog, hands it the grid and shows it; showing it or clicking a format makes listFormatClick
 * propose or adjust the file name. Proceed checks the name and format, asks before replacing a
 * file and has exportTo turn the grid into a table for the writer of that format. A format's
 * position in kFormats is also its button id and its case in exportTo, so these must change
 * together.
 */
#include "reports/ExportData.h"

#include "request/base/FolderNames.h"
#include "reports/GridExportWriters.h"
#include "platform/ui/omCursor.h"
#include "platform/data/omField.h"
#include "platform/grid/omGridView.h"
#include "platform/ui/omMessages.h"
#include "platform/data/omQuery.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct ExportFormat {
    const char *item;
    const char *extension;
    const char *proposedName;
    const char *filters;
};

const ExportFormat kFormats[] = {
    {"Microsoft Excel (xlsx)", "xlsx", "DataExport.xlsx", "Microsoft Excel (*.xlsx);;All Files (*)"},
    {"Microsoft Excel (xls)", "xls", "DataSQLExport.xls", "Microsoft Excel (*.xls);;All Files (*)"},
    {"Comma Delimited (csv)", "csv", "DataSQLExport.csv",
     "Comma Delimited Text (*.csv);;Comma Delimited Text (*.txt);;All Files (*)"},
    {"Tab Delimited Text (txt)", "txt", "DataSQLExport.txt", "Tab Delimited Text (*.txt);;All Files (*)"},
    {"HTML File (html)", "html", "DataSQLExport.html", "HTML File (*.html);;HTML (*.htm *.html);;All Files (*)"},
};
// btrnOkClick refuses this row of the table, and exportTo has no case for it.
constexpr int kXls = 1;

QString exportsFolderSetting(omdata::Query *defaults)
{
    // A missing, inactive or empty query gives an empty text, and so does a query without the
    // field.
    if (!defaults || !defaults->active() || defaults->isEmpty())
        return {};
    omdata::Field *field = defaults->findField(QStringLiteral("ExportsFolder"));
    return field ? field->asString() : QString();
}

// The extension goes after the first "." of the file's own name, so that a
// dot in a folder name is left alone.
QString withExtension(const QString &fileName, const QString &extension)
{
    // Without a slash lastIndexOf gives -1, so the folder part is left(0), which is empty, and the
    // whole text is the file's name. C:/a.b/Data splits into C:/a.b/ and Data.
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    return fileName.left(slash + 1) + ChangeExtAtFirstDot(fileName.mid(slash + 1), extension);
}

} // namespace

TfrmExportData::TfrmExportData(omdata::Query *defaults, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExportData"));
    setWindowTitle(QStringLiteral("Export Data"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *text = new QLabel(QStringLiteral("Exports report data from the query."), this);
    text->setObjectName(QStringLiteral("lblText"));

    listFormat = new QGroupBox(QStringLiteral("Select Export Format"), this);
    listFormat->setObjectName(QStringLiteral("listFormat"));
    formatButtons = new QButtonGroup(listFormat);
    auto *formatLayout = new QVBoxLayout(listFormat);
    for (int i = 0; i < int(std::size(kFormats)); ++i) {
        auto *item = new QRadioButton(QString::fromUtf8(kFormats[i].item), listFormat);
        item->setObjectName(QStringLiteral("listFormatItem%1").arg(i));
        formatButtons->addButton(item, i);
        formatLayout->addWidget(item);
    }
    // One button has to be checked from the start: the group then keeps one checked, and
    // formatIndex does not return the -1 that would index kFormats out of range.
    formatButtons->button(0)->setChecked(true);
    // idClicked reports clicks, not setChecked, so a format chosen through setFormatIndex does not
    // change the file name until the dialog is shown.
    connect(formatButtons, &QButtonGroup::idClicked, this, [this] { listFormatClick(); });

    auto *fileLabel = new QLabel(QStringLiteral("File Destination"), this);
    editFileName = new QLineEdit(this);
    editFileName->setObjectName(QStringLiteral("editFileName"));
    editFileName->setMinimumWidth(360);
    fileLabel->setBuddy(editFileName);
    editFileNameButton = new QToolButton(this);
    editFileNameButton->setObjectName(QStringLiteral("editFileNameButton"));
    editFileNameButton->setText(QStringLiteral("..."));
    connect(editFileNameButton, &QToolButton::clicked, this, [this] { editFileNamePropertiesButtonClick(); });
    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(0);
    fileRow->addWidget(editFileName);
    fileRow->addWidget(editFileNameButton);

    cbFormatting = new QCheckBox(QStringLiteral("Include Data Formatting "), this);
    cbFormatting->setObjectName(QStringLiteral("cbFormatting"));
    cbFormatting->setChecked(true);
    cbOpen = new QCheckBox(QStringLiteral("Open file after export"), this);
    cbOpen->setObjectName(QStringLiteral("cbOpen"));
    cbOpen->setChecked(true);
    cbClose = new QCheckBox(QStringLiteral("Close this form after export"), this);
    cbClose->setObjectName(QStringLiteral("cbClose"));
    cbClose->setChecked(true);

    btrnOk = new QPushButton(QStringLiteral("Proceed"), this);
    btrnOk->setObjectName(QStringLiteral("btrnOk"));
    btrnOk->setDefault(true);
    connect(btrnOk, &QPushButton::clicked, this, [this] { btrnOkClick(); });
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btrnOk);
    buttons->addWidget(btnCancel);

    dlgSave = new QFileDialog(this, QStringLiteral("Export File"));
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(listFormat);
    layout->addWidget(fileLabel);
    layout->addLayout(fileRow);
    layout->addWidget(cbFormatting);
    layout->addWidget(cbOpen);
    layout->addWidget(cbClose);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DefaultFolder = ResolveFolderName(exportsFolderSetting(defaults));
    // initialFolder starts here and moves to the folder of each file picked in the save dialog;
    // DefaultFolder is the fallback when it is empty.
    initialFolder = DefaultFolder;
}

int TfrmExportData::formatIndex() const { return formatButtons->checkedId(); }

void TfrmExportData::setFormatIndex(int index)
{
    // An index that has no button is ignored, and the earlier choice stands.
    if (QAbstractButton *item = formatButtons->button(index))
        item->setChecked(true);
}

void TfrmExportData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // ShowExportDataDialog empties the name before each showing, so this puts in a new proposal.
    listFormatClick();
}

void TfrmExportData::listFormatClick()
{
    if (initialFolder.isEmpty())
        initialFolder = DefaultFolder;
    // With the folder C:/Exports an empty name becomes C:/Exports/DataExport, and the extension is
    // dealt with below. A name already there is kept but for its extension.
    if (editFileName->text().trimmed().isEmpty())
        editFileName->setText(initialFolder + QStringLiteral("/DataExport"));
    editFileName->setText(withExtension(editFileName->text(), QString::fromUtf8(kFormats[formatIndex()].extension)));
}

void TfrmExportData::editFileNamePropertiesButtonClick()
{
    const ExportFormat &format = kFormats[formatIndex()];
    dlgSave->setNameFilter(QString());
    dlgSave->setNameFilters(QString::fromUtf8(format.filters).split(QStringLiteral(";;")));
    dlgSave->setDefaultSuffix(QString::fromUtf8(format.extension));
    dlgSave->selectFile(QString::fromUtf8(format.proposedName));
    if (initialFolder.isEmpty())
        initialFolder = DefaultFolder;
    dlgSave->setDirectory(initialFolder);
    // The name is filled in before the save dialog opens, so it stays even if the user cancels.
    if (editFileName->text().trimmed().isEmpty())
        editFileName->setText(initialFolder + QStringLiteral("/DataExport"));
    if (dlgSave->exec() != QDialog::Accepted || dlgSave->selectedFiles().isEmpty())
        return;
    const QString chosen = dlgSave->selectedFiles().constFirst();
    editFileName->setText(chosen);
    // This dialog object lives on between exports, so the next proposal begins in the folder
    // chosen here.
    initialFolder = QFileInfo(chosen).absolutePath();
}

bool TfrmExportData::confirmReplace(const QString &fileName) const
{
    return omui::showMessage(windowTitle(),
                             QStringLiteral("The file \"%1\" already exists.\r\nDo you want to replace it?")
                                 .arg(QDir::toNativeSeparators(fileName)),
                             omui::Icon::Question, {omui::Button::Yes, omui::Button::No}, omui::Button::No)
           == omui::Button::Yes;
}

QString TfrmExportData::exportTo(const QString &fileName, QString *notice) const
{
    if (!TheGrid)
        return QStringLiteral("There is no grid to export.");
    const ExportTable table = TableFromGrid(*TheGrid);
    const bool formatted = cbFormatting->isChecked();
    // An empty result means the file was written. The xls format has no case of its own because
    // btrnOkClick turns it away before calling, and only the xlsx writer is given the notice to
    // fill.
    switch (formatIndex()) {
    case 0: return WriteXlsxFile(fileName, table, formatted, notice);
    case 2: return WriteDelimitedFile(fileName, table, QLatin1Char(','), formatted);
    case 3: return WriteDelimitedFile(fileName, table, QLatin1Char('\t'), formatted);
    case 4: return WriteHtmlFile(fileName, table, formatted);
    default: return {};
    }
}

void TfrmExportData::btrnOkClick()
{
    const QString fileName = editFileName->text().trimmed();
    if (fileName.isEmpty()) {
        omui::showMessage(windowTitle(), QStringLiteral("Please select an output file name to continue."),
                          omui::Icon::Warning);
        return;
    }
    // This test comes before the replace question, so the user is not asked about a file that
    // would not be written anyway.
    if (formatIndex() == kXls) {
        omui::showMessage(windowTitle(),
                          QStringLiteral("The older Microsoft Excel format (xls) cannot be written on this computer.\r\n"
                                         "Please choose Microsoft Excel (xlsx) instead."),
                          omui::Icon::Warning);
        return;
    }
    if (QFileInfo::exists(fileName) && !confirmReplace(fileName))
        return;
    QString error, notice;
    {
        // The inner block ends the wait cursor before one of the messages below is shown.
        omui::CursorScope wait(Qt::WaitCursor);
        error = exportTo(fileName, &notice);
    }
    // A failed export leaves the dialog open, so another name or format can be tried.
    if (!error.isEmpty()) {
        omui::showMessage(windowTitle(), QStringLiteral("The data could not be exported.\r\n") + error,
                          omui::Icon::Error);
        return;
    }
    // A notice comes with a file that was written, so opening and closing still follow it.
    if (!notice.isEmpty())
        omui::showMessage(windowTitle(), notice, omui::Icon::Warning);
    if (cbOpen->isChecked())
        openExportedFile(fileName);
    if (cbClose->isChecked())
        accept();
}

void TfrmExportData::openExportedFile(const QString &fileName) const
{
    // The file was just written by this dialog, so it opens without a question.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // fromLocalFile takes the text as a path, so a # in a file name is not read as the start of a
    // URL fragment.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    omui::showMessage(windowTitle(),
                      QStringLiteral("Windows returned the following error.\r\n")
                          + QStringLiteral("No program could be started to open \"%1\".").arg(QDir::toNativeSeparators(path)),
                      omui::Icon::Warning);
}

bool ShowExportDataDialog(omgrid::GridTableView *grid, omdata::Query *defaults)
{
    // The dialog belongs to the window active when it was made, if there was one, and is destroyed
    // with it; the QPointer then turns null and the next call makes a new dialog. Until then the
    // format, the check boxes and the last folder carry over from one export to the next, and
    // defaults is used only when a dialog is made.
    static QPointer<TfrmExportData> dialog;
    try {
        if (!dialog)
            dialog = new TfrmExportData(defaults, qApp->activeWindow());
        dialog->fileNameEdit()->clear();
        dialog->setGrid(grid);
        dialog->exec();
        // True means that the dialog ran, even if the user cancelled it; a caught exception gives
        // false.
        return true;
    } catch (const std::exception &) {
        omui::restoreCursor();
        return false;
    }
}
