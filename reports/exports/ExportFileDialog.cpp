/*
 * Runs an export from choosing a format and destination to writing and opening the file, leaving
 * the content to derived classes. Showing the dialog or clicking a format brings the file name in
 * line with the selected extension, and the save dialog can replace that name. Proceed then checks
 * the name, the refusal, the folder and an existing file, in that order, before writeFile is
 * called. The default folder stays fixed after construction, while the initial folder follows the
 * user's last choice.
 */
#include "reports/exports/ExportFileDialog.h"

#include "common/forms/FolderNames.h"

#include "platform/data/omField.h"
#include "platform/data/omQuery.h"
#include "platform/ui/omCursor.h"
#include "platform/ui/omFileDialogs.h"
#include "platform/ui/omMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// A missing, closed or empty query and a missing column all give an empty text, which the
// constructor hands to ResolveFolderName like any other setting.
QString ExportsFolderSetting(omdata::Query *defaults)
{
    if (!defaults || !defaults->active() || defaults->isEmpty())
        return {};
    omdata::Field *field = defaults->findField(QStringLiteral("ExportsFolder"));
    return field ? field->asString() : QString();
}

QString WithExportExtension(const QString &fileName, const QString &extension)
{
    // Only the part after the last slash gets the new extension, so dots in folder names are left
    // alone. Without a slash the index is -1, which makes the folder part empty and the name part
    // the whole text.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return fileName.left(slash + 1) + ChangeExtAtFirstDot(fileName.mid(slash + 1), extension);
}

// Invisible format characters, such as direction marks, are dropped, and control characters become
// underscores: "a", tab, "b" is shown as "a_b".
QString ReportNameShown(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Format)
            shown += c.category() == QChar::Other_Control ? QLatin1Char('_') : c;
    }
    return shown;
}

// Takes the first name that is still usable as a file name. Slashes of both kinds become
// underscores, so "A/B" gives "A_B" and cannot point into another folder; "Report" is the answer
// when no name is left.
QString ReportFileBase(const QStringList &names)
{
    for (const QString &name : names) {
        QString base = ReportNameShown(name);
        base.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
        if (!TextBeforeFirstDot(base).trimmed().isEmpty())
            return base;
    }
    return QStringLiteral("Report");
}

bool ConfirmReplaceFile(const QString &caption, const QString &fileName)
{
    // Only Yes allows the replacement; any other answer keeps the existing file.
    return omui::showMessage(caption,
                             QStringLiteral("The file \"%1\" already exists.\r\nDo you want to replace it?")
                                 .arg(QDir::toNativeSeparators(fileName)),
                             omui::Icon::Question, {omui::Button::Yes, omui::Button::No},
                             omui::Button::No) == omui::Button::Yes;
}

void OpenWrittenFile(const QString &caption, const QString &fileName)
{
    // The file was just written here, so it opens without a question.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    omui::showMessage(
        caption,
        QStringLiteral("Windows returned the following error.\r\n") +
            QStringLiteral("No program could be started to open \"%1\".").arg(QDir::toNativeSeparators(path)),
        omui::Icon::Warning);
}

ExportFileDialog::ExportFileDialog(const Texts &texts, std::vector<ExportFileFormat> formats, omdata::Query *defaults,
                                   QWidget *parent)
    : QDialog(parent), m_texts(texts), m_formats(std::move(formats))
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *text = new QLabel(texts.text, this);
    text->setObjectName(QStringLiteral("lblText"));

    listFormat = new QGroupBox(texts.formatTitle, this);
    listFormat->setObjectName(QStringLiteral("listFormat"));
    formatButtons = new QButtonGroup(listFormat);
    auto *formatLayout = new QGridLayout(listFormat);
    // Rounds up, so that a partly filled column still has its row: five formats in two columns
    // give (5 + 2 - 1) / 2 = 3 rows. The items run down each column, with 0 to 2 in the first and
    // 3 and 4 in the second. formatColumns must not be zero.
    const int rows = (int(m_formats.size()) + texts.formatColumns - 1) / texts.formatColumns;
    for (int i = 0; i < int(m_formats.size()); ++i) {
        auto *item = new QRadioButton(m_formats[size_t(i)].item, listFormat);
        item->setObjectName(QStringLiteral("listFormatItem%1").arg(i));
        formatButtons->addButton(item, i);
        formatLayout->addWidget(item, i % rows, i / rows);
    }
    // The list needs at least one format: button 0 is used unchecked here, and formatIndex() later
    // serves as an index into m_formats.
    formatButtons->button(0)->setChecked(true);
    // idClicked comes from clicks only, so checking a button in code does not adjust the file
    // name.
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

    cbOpen = new QCheckBox(texts.openCaption, this);
    cbOpen->setObjectName(QStringLiteral("cbOpen"));
    cbClose = new QCheckBox(texts.closeCaption, this);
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

    dlgSave = new omui::FileDialog(this, QStringLiteral("dlgSave"),
                                   {omui::FileDialogKind::Save, texts.saveTitle, QString(), {}, QString()});

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(text);
    // Both row numbers are insertion points for options that derived classes add later, and they
    // must follow the order in which the layout is filled. Here the first is 1 and the second
    // becomes 4.
    m_aboveRow = m_layout->count();
    m_layout->addWidget(listFormat);
    m_layout->addWidget(fileLabel);
    m_layout->addLayout(fileRow);
    m_optionRow = m_layout->count();
    m_layout->addWidget(cbOpen);
    m_layout->addWidget(cbClose);
    m_layout->addLayout(buttons);
    // Keeps the window at the size its content needs, also after options are added.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);

    DefaultFolder = ResolveFolderName(ExportsFolderSetting(defaults));
    initialFolder = DefaultFolder;
}

void ExportFileDialog::addOption(QWidget *option)
{
    // Moving the insertion point on keeps the options in the order they were added, all above
    // cbOpen.
    m_layout->insertWidget(m_optionRow++, option);
}

void ExportFileDialog::addOptionAbove(QWidget *option)
{
    m_layout->insertWidget(m_aboveRow++, option);
    // The new row pushes the lower options down too: after one call the insertion points 1 and 4
    // have become 2 and 5.
    ++m_optionRow;
}

int ExportFileDialog::formatIndex() const
{
    return formatButtons->checkedId();
}

void ExportFileDialog::setFormatIndex(int index)
{
    // An index without a button leaves the selection unchanged.
    if (QAbstractButton *item = formatButtons->button(index))
        item->setChecked(true);
}

// Prepares the file name on each showing. The constructor could not do it, because a derived
// class's defaultFileName() is not reachable while the base is being built.
void ExportFileDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    listFormatClick();
}

void ExportFileDialog::listFormatClick()
{
    if (initialFolder.isEmpty())
        initialFolder = DefaultFolder;
    // Only a blank box gets the default name; a typed name keeps everything but its extension.
    if (editFileName->text().trimmed().isEmpty())
        editFileName->setText(defaultFileName());
    editFileName->setText(WithExportExtension(editFileName->text(), m_formats[size_t(formatIndex())].extension));
}

void ExportFileDialog::editFileNamePropertiesButtonClick()
{
    const ExportFileFormat &format = m_formats[size_t(formatIndex())];
    dlgSave->settings.filters = format.filters.split(QStringLiteral(";;"));
    dlgSave->settings.defaultSuffix = format.extension;
    if (initialFolder.isEmpty())
        initialFolder = DefaultFolder;
    // The filled-in name stays in the box even if the save dialog is then cancelled.
    if (fillBlankNameBeforeChoosing && editFileName->text().trimmed().isEmpty())
        editFileName->setText(defaultFileName());
    // A format with a name of its own proposes it; otherwise the destination
    // in the box is where the save dialog starts (its folder and name).
    const QString typed = editFileName->text().trimmed();
    QString start = initialFolder;
    if (!format.proposedName.isEmpty())
        start = initialFolder + u'/' + format.proposedName;
    else if (!typed.isEmpty())
        start = QFileInfo(typed).absoluteFilePath();
    const QString chosen = dlgSave->execute(start);
    if (chosen.isEmpty())
        return;
    editFileName->setText(chosen);
    // The next save dialog starts from this folder, also when the file is never written.
    initialFolder = QFileInfo(chosen).absolutePath();
}

// Creates only the default export folder. For any other folder the first comparison is already
// true and nothing is created, so a missing one is left for the writer to report. Both paths are
// made absolute and cleaned first, so a trailing slash does not make them differ.
bool ExportFileDialog::makeExportFolderFor(const QString &fileName) const
{
    const QString folder = QDir::cleanPath(QFileInfo(fileName).absolutePath());
    return folder != QDir::cleanPath(QFileInfo(DefaultFolder).absoluteFilePath()) || QDir().mkpath(folder);
}

void ExportFileDialog::btrnOkClick()
{
    const QString fileName = editFileName->text().trimmed();
    if (fileName.isEmpty()) {
        omui::showMessage(windowTitle(), QStringLiteral("Please select an output file name to continue."),
                          omui::Icon::Warning);
        return;
    }
    // Asked before the folder is created or a replacement is confirmed, so a refused format has no
    // effect on the disk.
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        omui::showMessage(windowTitle(), refused, omui::Icon::Warning);
        return;
    }
    if (!makeExportFolderFor(fileName)) {
        omui::showMessage(windowTitle(),
                          QStringLiteral("The export folder \"%1\" could not be created.\r\n"
                                         "Specify the export folder in Administration / Configuration / Data Settings.")
                              .arg(QDir::toNativeSeparators(DefaultFolder)),
                          omui::Icon::Error);
        return;
    }
    // The existence check and the later opening use this file, while writeFile gets the name as
    // entered.
    const QString first = firstFile(fileName);
    if (QFileInfo::exists(first) && !ConfirmReplaceFile(windowTitle(), first))
        return;
    QString error, notice;
    {
        // The inner block restores the cursor before any message box below appears.
        omui::CursorScope wait(Qt::WaitCursor);
        error = writeFile(fileName, &notice);
    }
    if (!error.isEmpty()) {
        omui::showMessage(windowTitle(), m_texts.failure + QStringLiteral("\r\n") + error, omui::Icon::Error);
        // The dialog stays open after a failure, so the user can change the name or format and try
        // again.
        return;
    }
    // A notice goes with a successful export, so the steps below still follow.
    if (!notice.isEmpty())
        omui::showMessage(windowTitle(), notice, omui::Icon::Warning);
    const bool open = cbOpen->isChecked();
    const bool close = cbClose->isChecked();
    // Accepting either before or after the file is opened decides whether this dialog is still up
    // when the other program starts or a warning is shown.
    if (close && m_texts.closeBeforeOpening)
        accept();
    if (open)
        OpenWrittenFile(windowTitle(), first);
    if (close && !m_texts.closeBeforeOpening)
        accept();
}
