#pragma once
// The "BMP" device: one bitmap picture a page at 150 dpi.
#include "platform/report/devices/omPageImages.h"

namespace omreport {

class BmpDevice : public PageImageDevice {
protected:
    bool encode(const QImage &image, QByteArray *out, QString *error) const override;
};

}  // namespace omreport
