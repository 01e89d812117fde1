/*
 * Lets the user choose paper, margins, orientation and printer in millimetres, while the template
 * keeps µm. The constructor loads the controls from a template, and from then on the paper list
 * and the two size boxes follow each other. Nothing is written back by the dialog itself: the
 * caller runs applyTo() after it is accepted. OK uses the same applyTo() on a scratch template to
 * check that the page leaves room to print.
 */
#include "platform/reportdesigner/omPageSetupDialog.h"

#include "platform/reportdesigner/omDesignDocument.h"
#include "platform/ui/omMessages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

namespace omreport {

namespace {

// A paper the list offers by name. The sizes stay upright even for landscape, which is stored as
// the orientation alone.
struct Paper {
    const char *name;
    int width, height;  // µm, portrait
};

constexpr Paper kPapers[] = {{"Letter", 215900, 279401},
                             {"Legal", 215900, 355600},
                             {"A4", 210000, 297000},
                             {"A5", 148000, 210000},
                             {"Executive", 184150, 266700}};
// Added after the named papers, so its index lies just past the end of kPapers and paperChosen()
// can tell it apart.
const QString kCustom = QStringLiteral("Custom");

// Three decimals of a millimetre are exactly 1 µm, so each stored length can be shown and read
// back unchanged.
QDoubleSpinBox *millimetres(const char *name, double maximum, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(3);
    box->setRange(0, maximum);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// Rounds instead of cutting off: a value such as 279.401 has no exact double, and its product
// could land just under 279401 and lose 1 µm.
int microns(const QDoubleSpinBox *box)
{
    return int(std::lround(box->value() * 1000));
}

}  // namespace

PageSetupDialog::PageSetupDialog(const ReportTemplate &report, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    auto *form = new QFormLayout(this);
    cbPaper = new QComboBox(this);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    for (const Paper &p : kPapers)
        cbPaper->addItem(QLatin1String(p.name));
    cbPaper->addItem(kCustom);
    spinPaperWidth = millimetres("spinPaperWidth", 2000, this);
    spinPaperHeight = millimetres("spinPaperHeight", 2000, this);
    rbPortrait = new QRadioButton(QStringLiteral("Portrait"), this);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(QStringLiteral("Landscape"), this);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(rbPortrait);
    orientation->addWidget(rbLandscape);
    spinMarginLeft = millimetres("spinMarginLeft", 500, this);
    spinMarginTop = millimetres("spinMarginTop", 500, this);
    spinMarginRight = millimetres("spinMarginRight", 500, this);
    spinMarginBottom = millimetres("spinMarginBottom", 500, this);
    cbPrinter = new QComboBox(this);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter->addItem(QStringLiteral("Default"));
    cbPrinter->addItems(QPrinterInfo::availablePrinterNames());

    form->addRow(QStringLiteral("Paper"), cbPaper);
    form->addRow(QStringLiteral("Width"), spinPaperWidth);
    form->addRow(QStringLiteral("Height"), spinPaperHeight);
    form->addRow(QStringLiteral("Orientation"), orientation);
    form->addRow(QStringLiteral("Left margin"), spinMarginLeft);
    form->addRow(QStringLiteral("Top margin"), spinMarginTop);
    form->addRow(QStringLiteral("Right margin"), spinMarginRight);
    form->addRow(QStringLiteral("Bottom margin"), spinMarginBottom);
    form->addRow(QStringLiteral("Printer"), cbPrinter);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Tries the settings on a scratch template, so the check sees exactly the numbers applyTo()
    // would store and the real template stays as it was.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        ReportTemplate chosen;
        applyTo(chosen);
        // Ten grid steps, 10 mm, must remain each way; otherwise the dialog stays open with the
        // entries kept.
        if (chosen.page.printableWidth() < DesignDocument::kGrid * 10 ||
            chosen.page.printableHeight() < DesignDocument::kGrid * 10)
            omui::showMessage(windowTitle(), QStringLiteral("The margins leave no room to print on this paper."),
                              omui::Icon::Warning);
        else
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);

    const PageSetup &page = report.page;
    const int known = cbPaper->findText(page.paperName);
    // A paper name that isn't in the list is shown as Custom and remembered, so that applyTo() can
    // write it back.
    if (known < 0 || page.paperName == kCustom)
        m_customName = page.paperName;
    cbPaper->setCurrentIndex(known >= 0 ? known : cbPaper->findText(kCustom));
    spinPaperWidth->setValue(page.paperWidth / 1000.0);
    spinPaperHeight->setValue(page.paperHeight / 1000.0);
    (page.orientation == Orientation::Landscape ? rbLandscape : rbPortrait)->setChecked(true);
    spinMarginLeft->setValue(page.marginLeft / 1000.0);
    spinMarginTop->setValue(page.marginTop / 1000.0);
    spinMarginRight->setValue(page.marginRight / 1000.0);
    spinMarginBottom->setValue(page.marginBottom / 1000.0);
    if (cbPrinter->findText(report.printer.printerName) < 0)
        cbPrinter->addItem(report.printer.printerName);  // a printer this computer lacks stays the template's choice
    // This list can't be typed into, so setCurrentText() only picks an entry that exists; hence
    // the one added above.
    cbPrinter->setCurrentText(report.printer.printerName);

    // Connected only after the values are loaded, so loading can't rename the paper. activated
    // comes only from the user's choice, not from setCurrentIndex(), so sizeEdited() doesn't set
    // off paperChosen().
    connect(cbPaper, &QComboBox::activated, this, &PageSetupDialog::paperChosen);
    connect(spinPaperWidth, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::sizeEdited);
    connect(spinPaperHeight, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::sizeEdited);
}

void PageSetupDialog::paperChosen(int index)
{
    // Choosing Custom keeps the present size as a starting point.
    if (index < 0 || index >= int(std::size(kPapers)))
        return;
    // Without the blockers, going from A4 to Letter would run sizeEdited() between the two calls,
    // with 215.9 by 297 mm, and the list would jump to Custom.
    const QSignalBlocker w(spinPaperWidth), h(spinPaperHeight);
    spinPaperWidth->setValue(kPapers[index].width / 1000.0);
    spinPaperHeight->setValue(kPapers[index].height / 1000.0);
}

// Names the paper from its size. The match is exact to 1 µm: 210 by 297 mm is A4, 210.001 by 297
// mm is Custom. A size typed in with width and height swapped is Custom too.
void PageSetupDialog::sizeEdited()
{
    const int width = microns(spinPaperWidth), height = microns(spinPaperHeight);
    for (int i = 0; i < int(std::size(kPapers)); ++i)
        if (kPapers[i].width == width && kPapers[i].height == height) {
            cbPaper->setCurrentIndex(i);
            return;
        }
    cbPaper->setCurrentText(kCustom);
}

// Writes the page settings and printer name only, so the bands and data views of the template
// passed in are left alone.
void PageSetupDialog::applyTo(ReportTemplate &report) const
{
    PageSetup &page = report.page;
    // A paper that came in as "Label roll" shows as Custom and goes back as "Label roll", even
    // when its size was edited. Choosing a listed paper replaces the name.
    page.paperName =
        cbPaper->currentText() == kCustom && !m_customName.isEmpty() ? m_customName : cbPaper->currentText();
    page.paperWidth = microns(spinPaperWidth);
    page.paperHeight = microns(spinPaperHeight);
    page.orientation = rbLandscape->isChecked() ? Orientation::Landscape : Orientation::Portrait;
    page.marginLeft = microns(spinMarginLeft);
    page.marginTop = microns(spinMarginTop);
    page.marginRight = microns(spinMarginRight);
    page.marginBottom = microns(spinMarginBottom);
    // The shown text is stored as it is, so the first entry is saved as the word "Default".
    report.printer.printerName = cbPrinter->currentText();
}

}  // namespace omreport
