#pragma once
// Every output device of this desktop under its name: the preview
// ("Screen"), the printer ("Printer") and the file devices (PDF first).
// Each program that prints calls it once at start.

namespace omreport {

void registerReportDevices();

}  // namespace omreport
