#pragma once
// The designer window of a report: a notebook of pages in the order data,
// calculations, design and preview. The preview page is built in; the
// other pages are added by whoever builds them. The access letter decides
// which pages show and whether the template may be saved.
#include "platform/report/devices/omReport.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QTabWidget;

namespace omreport {

class ReportPreview;

enum class DesignerPage { Data, Calculations, Design, Preview };

class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DesignerWindow(Report &report, QWidget *parent = nullptr);

    Report &report() const { return m_report; }
    QTabWidget *notebook() const { return m_notebook; }
    ReportPreview *preview() const { return m_preview; }

    // Adds a page in its place among the four (replacing one of that kind).
    void addPage(DesignerPage kind, QWidget *page, const QString &title);
    QWidget *page(DesignerPage kind) const;
    void showPage(DesignerPage kind);
    DesignerPage currentPage() const;

    // "F": every page and saving; "R": the preview (and design page) without
    // page tabs, no saving; "N": the preview only, no saving. Any other
    // letter counts as "F".
    void setAccess(const QString &access);
    QString access() const { return m_access; }
    bool pageTabsShown() const;

    // Runs the report again and shows it on the preview page; false when the
    // run failed (its message has been shown, and the preview page holds it).
    bool refreshPreview();

    // Saves the template through the save handler; refused with a warning
    // under access "R" and "N".
    bool save();
    bool maySave() const;  // the access letter allows saving
    void setSaveHandler(std::function<bool(const ReportTemplate &)> handler) { m_saveHandler = std::move(handler); }

signals:
    void closed();

protected:
    // A template changed since it was shown or saved is not closed silently
    // where it may be saved: Yes saves (and stays open when the save fails),
    // No discards, Cancel keeps the designer open. Whoever closes the
    // designer itself and wants no question marks the report not modified.
    void closeEvent(QCloseEvent *event) override;

private:
    int indexOf(DesignerPage kind) const;
    void showLastRun();  // the report's last run on the preview page (running it when there is none)
    void applyAccess();
    bool mayClose();  // asks about unsaved changes; false: stay open

    Report &m_report;
    QTabWidget *m_notebook;
    ReportPreview *m_preview;
    QAction *m_save;
    QString m_access = QStringLiteral("F");
    std::function<bool(const ReportTemplate &)> m_saveHandler;
};

}  // namespace omreport
