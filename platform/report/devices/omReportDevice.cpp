/*
 * Keeps one process-wide table of device factories and makes a device on request, looking names up
 * in lower case.
 */
#include "platform/report/devices/omReportDevice.h"

#include <QHash>

namespace omreport {

namespace {

struct Registry {
    QStringList names;                        // as registered, in order
    QHash<QString, DeviceFactory> factories;  // by lower-case name
};

void add(Registry &r, const QString &name, DeviceFactory factory)
{
    // Registering "pdf" after "PDF" replaces the factory but keeps the listed spelling and place.
    if (!r.factories.contains(name.toLower()))
        r.names << name;
    r.factories.insert(name.toLower(), std::move(factory));
}

Registry &registry()
{
    // Built on first use, so a registration during static initialisation finds it ready.
    static Registry r;
    return r;
}

}  // namespace

void registerDevice(const QString &name, DeviceFactory factory)
{
    add(registry(), name, std::move(factory));
}

std::unique_ptr<ReportDevice> createDevice(const QString &name)
{
    const DeviceFactory f = registry().factories.value(name.toLower());
    return f ? f() : nullptr;
}

QStringList deviceNames()
{
    return registry().names;
}

}  // namespace omreport
