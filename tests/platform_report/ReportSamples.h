#pragma once
// Templates for the report tests: one that holds every kind of object, band,
// group, parameter, data view and criterion, with a given text in every
// text it has.
#include "platform/report/omReportModel.h"

namespace omtest {

// Every object kind once, each text member set to `text`.
omreport::ReportTemplate everyKindTemplate(const QString &text);

// Binary data holding every byte value.
QByteArray everyByte();

// A small valid PNG image of the given colour.
QByteArray pngImage(const QColor &color, int width = 8, int height = 8);

}  // namespace omtest
