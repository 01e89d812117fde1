#pragma once
// The "DOC" device: the report as a Word document. Word and LibreOffice open
// a Rich Text document under the .doc name as they open their own, so the
// file holds the RTF device's document. Word's .docx form (a zip package of
// its own XML) is not written: such a file name is refused with a message
// that points to the .doc name.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class DocDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
};

}  // namespace omreport
