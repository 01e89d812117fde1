/*
 * Asks for a picture by file name or URL, together with its alignment, size and embedding, and
 * turns the answers into text. The dialog inserts nothing itself; its widgets keep the entries for
 * the caller to read after it closes. Every way of closing through QDialog's accept or reject
 * arrives at done, where FormCloseQuery can refuse. ImageAddress and ImageAlignText then derive
 * the address and the alignment word.
 */
#include "request/notes/AddImageDialog.h"

#include "platform/ui/omFileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
}  // namespace

TAddImageForm::TAddImageForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddImageForm"));
    setWindowTitle(QStringLiteral("Add Image"));
    resize(548, 317);
    FileNameEdit = named(new QLineEdit(this), "FileNameEdit");
    FileNameEdit->setPlaceholderText(QStringLiteral("File Name"));
    SelectFileBtn = named(new QToolButton(this), "SelectFileBtn");
    SelectFileBtn->setText(QStringLiteral("..."));
    URLEdit = named(new QLineEdit(this), "URLEdit");
    URLEdit->setPlaceholderText(QStringLiteral("http://"));

    auto *alignGroup = named(new QGroupBox(QStringLiteral("Align"), this), "AlignGroup");
    AlignInline = named(new QRadioButton(QStringLiteral("Inline"), alignGroup), "AlignInline");
    AlignLeft = named(new QRadioButton(QStringLiteral("Left"), alignGroup), "AlignLeft");
    AlignRight = named(new QRadioButton(QStringLiteral("Right"), alignGroup), "AlignRight");
    AlignBackground = named(new QRadioButton(QStringLiteral("Set as background"), alignGroup), "AlignBackground");
    // Set before the toggled signals are connected below, so the slot does not run here; that is
    // why ElementCombo is hidden explicitly. Sharing alignGroup as parent makes the four buttons
    // exclude each other.
    AlignInline->setChecked(true);
    ElementCombo = named(new QComboBox(alignGroup), "ElementCombo");
    ElementCombo->hide();
    auto *alignLayout = new QVBoxLayout(alignGroup);
    // The casts give the braced list a single element type; without them the mixed pointer types
    // would not compile.
    for (QWidget *w :
         {static_cast<QWidget *>(AlignInline), static_cast<QWidget *>(AlignLeft), static_cast<QWidget *>(AlignRight),
          static_cast<QWidget *>(AlignBackground), static_cast<QWidget *>(ElementCombo)})
        alignLayout->addWidget(w);

    WidthEdit = named(new QSpinBox(this), "WidthEdit");
    HeightEdit = named(new QSpinBox(this), "HeightEdit");
    // A spin box stops at 99 by default, too little for pixel sizes.
    for (QSpinBox *s : {WidthEdit, HeightEdit})
        s->setRange(0, 100000);  // 0: the image's own size
    EmbedBox = named(new QCheckBox(QStringLiteral("Embed image into document"), this), "EmbedBox");

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "OKBtn");
    named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "CancelBtn");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("File"), this), 0, 0);
    grid->addWidget(FileNameEdit, 0, 1);
    grid->addWidget(SelectFileBtn, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("or URL"), this), 1, 0);
    grid->addWidget(URLEdit, 1, 1, 1, 2);
    // Spans rows 2 to 4 in the two left columns, which leaves columns 2 and 3 beside it for the
    // size fields.
    grid->addWidget(alignGroup, 2, 0, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Width"), this), 2, 2);
    grid->addWidget(WidthEdit, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Height"), this), 3, 2);
    grid->addWidget(HeightEdit, 3, 3);
    grid->addWidget(EmbedBox, 5, 0, 1, 4);
    grid->addWidget(buttons, 6, 0, 1, 4);

    // One change of choice toggles two buttons, the one left and the one taken, so the slot runs
    // twice. It reads the state of AlignBackground instead of relying on which button sent the
    // signal.
    for (QRadioButton *r : {AlignInline, AlignLeft, AlignRight, AlignBackground})
        connect(r, &QRadioButton::toggled, this, &TAddImageForm::AlignBackgroundClick);
    connect(SelectFileBtn, &QToolButton::clicked, this, &TAddImageForm::SelectFileBtnClick);
    FileOpenDialog1 = new omui::FileDialog(
        this, QStringLiteral("FileOpenDialog1"),
        {omui::FileDialogKind::Open,
         QStringLiteral("Select Image File"),
         QString(),
         {QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.gif)"), QStringLiteral("All Files (*)")},
         QString()});
}

void TAddImageForm::AlignBackgroundClick()
{
    ElementCombo->setVisible(AlignBackground->isChecked());
}

void TAddImageForm::SelectFileBtnClick()
{
    const QString chosen = FileOpenDialog1->execute(FileNameEdit->text());
    // An empty result keeps the name that was already entered.
    if (!chosen.isEmpty())
        FileNameEdit->setText(chosen);
}

// Only OK is checked: Cancel passes with both fields blank, while OK needs one of them to hold
// more than spaces. Trimming serves the test alone; the fields keep their text as typed.
bool TAddImageForm::FormCloseQuery(int result) const
{
    return result != QDialog::Accepted || !FileNameEdit->text().trimmed().isEmpty() ||
           !URLEdit->text().trimmed().isEmpty();
}

// A refused OK gives no message: the base class is not called, so the dialog simply stays open
// with its entries.
void TAddImageForm::done(int result)
{
    if (FormCloseQuery(result))
        QDialog::done(result);
}

QString ImageAddress(const QString &fileName, const QString &url)
{
    if (!fileName.isEmpty()) {
        QString address = fileName;
        address.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return address.toLower().startsWith(QLatin1String("file://")) ? address : QStringLiteral("file://") + address;
    }
    const QString lower = url.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return url;
    return QStringLiteral("http://") + url;
}

// Inline and background both give an empty string, so a caller that must tell them apart has to
// look at AlignBackground itself.
QString ImageAlignText(const TAddImageForm &form)
{
    if (form.AlignLeft->isChecked())
        return QStringLiteral("left");
    if (form.AlignRight->isChecked())
        return QStringLiteral("right");
    return QString();
}
