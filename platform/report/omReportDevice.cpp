/*
 * Maps device names to the factories that build them, ignoring case. The screen, printer and PDF
 * devices are present from the first use of the registry; registerDevice() adds others or replaces
 * them.
 */
#include "platform/report/omReportDevice.h"

#include "platform/report/omPdfDevice.h"
#include "platform/report/omPrinterDevice.h"
#include "platform/report/omScreenDevice.h"

#include <QHash>

namespace omreport {

namespace {

struct Registry {
    QStringList names;                        // as registered, in order
    QHash<QString, DeviceFactory> factories;  // by lower-case name
};

void add(Registry &r, const QString &name, DeviceFactory factory)
{
    // A second registration replaces the factory but keeps the name's first place and spelling.
    if (!r.factories.contains(name.toLower()))
        r.names << name;
    r.factories.insert(name.toLower(), std::move(factory));
}

Registry &registry()
{
    // The lambda fills a local Registry, because calling registry() here would re-enter its own
    // initialisation.
    static Registry r = [] {
        Registry built;
        add(built, kScreenDevice, [] { return std::make_unique<ScreenDevice>(); });
        add(built, kPrinterDevice, [] { return std::make_unique<PrinterDevice>(); });
        add(built, kPdfDevice, [] { return std::make_unique<PdfDevice>(); });
        return built;
    }();
    return r;
}

}  // namespace

void registerDevice(const QString &name, DeviceFactory factory)
{
    add(registry(), name, std::move(factory));
}

std::unique_ptr<ReportDevice> createDevice(const QString &name)
{
    // An unknown name gives an empty factory, hence a null device.
    const DeviceFactory f = registry().factories.value(name.toLower());
    return f ? f() : nullptr;
}

QStringList deviceNames()
{
    return registry().names;
}

}  // namespace omreport
