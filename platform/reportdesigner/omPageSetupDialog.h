#pragma once
// Page setup of a template: paper (a named size or a size of its own),
// orientation, margins in mm and the printer the report goes to ("Default":
// the system's default printer).
#include "platform/report/model/omReportModel.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace omreport {

class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(const ReportTemplate &report, QWidget *parent = nullptr);

    // The dialog's choices written into the template.
    void applyTo(ReportTemplate &report) const;

    QComboBox *cbPaper;
    QDoubleSpinBox *spinPaperWidth;
    QDoubleSpinBox *spinPaperHeight;
    QRadioButton *rbPortrait;
    QRadioButton *rbLandscape;
    QDoubleSpinBox *spinMarginLeft;
    QDoubleSpinBox *spinMarginTop;
    QDoubleSpinBox *spinMarginRight;
    QDoubleSpinBox *spinMarginBottom;
    QComboBox *cbPrinter;

private:
    void paperChosen(int index);
    void sizeEdited();
    QString m_customName;  // a paper name the list does not hold, kept while its size is
};

}  // namespace omreport
