#pragma once
// The designer's data, calculations and design pages, added to a designer
// window and sharing one edited template.
#include "platform/reportdesigner/omDesignDocument.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace omreport {

class DataDictionary;
class DesignerWindow;

struct DesignerServices {
    DataDictionary *dictionary = nullptr;                 // not owned; may be nullptr
    QList<QPair<QString, QStringList>> programPipelines;  // pipelines the program supplies, with their fields
};

// Adds the pages; the document they share belongs to the window.
DesignDocument *addDesignerPages(DesignerWindow &window, const DesignerServices &services);

}  // namespace omreport
