#pragma once
// "Requests List" open on three requests (numbers, dates and texts that
// need escaping), its row stored with two recipients, the Defaults row
// pointing the exports at a folder of the test, and mail settings for an
// SMTP server on 127.0.0.1. The files the dialogs open are recorded instead
// of opened.
#include "tests/reports/ReportDataFixture.h"
#include "tests/support/omUrlRecorder.h"

#include "platform/report/devices/omReport.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace omtest {

class ReportOutputTest : public ReportDataTest {
public:
    void SetUp() override;
    void TearDown() override;

    // The report the test prints, on the request connection: one of its
    // own unless a derived fixture gives another.
    virtual omreport::Report *openReport();

    // Sets Defaults columns and reads the row again.
    void setDefaults(const QString &assignments, const QVariantList &values = {});
    QString exportsFolder() const { return dir.filePath(QStringLiteral("exports")); }

    // Runs the command; while its modal window is up, check() gets it. True
    // when a modal window came up.
    template <class Window>
    bool whileModal(const std::function<void()> &command, const std::function<void(Window &)> &check)
    {
        bool shown = false;
        QTimer probe;  // goes with this call, so it never fires into a later one
        probe.setSingleShot(true);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (auto *w = qobject_cast<Window *>(QApplication::activeModalWidget())) {
                shown = true;
                check(*w);
            }
        });
        probe.start(0);
        command();
        return shown;
    }

    UrlRecorder opened;
    omreport::Report *report = nullptr;

private:
    std::unique_ptr<omreport::Report> ownReport;
};

}  // namespace omtest
