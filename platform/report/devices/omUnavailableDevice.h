#pragma once
// A device of a format the engine does not write (Windows metafiles, the
// earlier report designer's archives): printing to it fails with a message
// that says so and names the nearest format it writes.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class UnavailableDevice : public ReportDevice {
public:
    explicit UnavailableDevice(const QString &message) : m_message(message) {}
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;

private:
    QString m_message;
};

}  // namespace omreport
