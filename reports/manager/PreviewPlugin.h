#pragma once
// The preview plug-in: every report preview gets three buttons before its
// own — export the report's data, export the report as a document, mail the
// report — each handing over to its dialog. Registered once for the whole
// run of the program.
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QToolBar;
class TfrmRBuilder;

namespace omreport {
class ReportPreview;
}

class TmyPreview : public QObject {
    Q_OBJECT
public:
    // Belongs to the preview (and goes with it).
    TmyPreview(omreport::ReportPreview &preview, TfrmRBuilder *manager);

    // Puts the three buttons on the tool bar, in order, with their images
    // and hints; the preview adds its own after them.
    void AddToolbarButtons(QToolBar &toolBar);

    void ExportDataButton_Click();
    void ExportReportButton_Click();
    void EmailReportButton_Click();

    QAction *FExportDataButton = nullptr;
    QAction *FExportReportButton = nullptr;
    QAction *FEmailReportButton = nullptr;

    // Makes every preview the engine opens a TmyPreview, working for the
    // report manager (its open report, Defaults row and report mail). The
    // first call registers, later ones only count; Unregister undoes the
    // first call's work once the counts match.
    static void Register(TfrmRBuilder &manager);
    static void Unregister();

private:
    // Runs a button's work; a failure ends it, reaches the user through the
    // application's error hook and leaves the preview open.
    void guarded(const char *button, const std::function<void()> &work);

    omreport::ReportPreview &FPreview;
    QPointer<TfrmRBuilder> FManager;
};
