#pragma once
// The keys of the template text and the model members they stand for; the
// reader and the writer share these tables, so every key reads back what
// was written.
#include "platform/report/model/omReportModel.h"

#include <functional>
#include <vector>

namespace omreport {

template <typename T>
struct Binding {
    QString key;
    unsigned kinds = ~0u;  // object kinds the key applies to (bit per ObjectKind)
    std::function<TemplateValue(const T &)> get;
    std::function<QString(T &, const TemplateValue &)> set;  // the fault, empty when the value was taken
};

template <typename T>
using Bindings = std::vector<Binding<T>>;

const Bindings<ReportTemplate> &templateBindings();
const Bindings<Band> &bandBindings();
const Bindings<Group> &groupBindings();
const Bindings<ReportObject> &objectBindings();
const Bindings<DataView> &dataViewBindings();
const Bindings<Criterion> &criterionBindings();

constexpr unsigned kindBit(ObjectKind k)
{
    return 1u << unsigned(k);
}

// Block words of the text.
inline const QString kParameterBlock = QStringLiteral("parameter");
inline const QString kDataViewBlock = QStringLiteral("dataview");
inline const QString kCriterionBlock = QStringLiteral("criterion");
inline const QString kGroupBlock = QStringLiteral("group");
inline const QString kParameterValueKey = QStringLiteral("Value");

}  // namespace omreport
