#pragma once
// The "JPEG" device: one JPEG picture a page at 150 dpi.
#include "platform/report/devices/omPageImages.h"

namespace omreport {

class JpegDevice : public PageImageDevice {
protected:
    bool encode(const QImage &image, QByteArray *out, QString *error) const override;
};

}  // namespace omreport
