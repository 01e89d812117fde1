/*
 * Saves the designer window's rectangle as four registry values and applies it again at the next
 * opening. store writes what keptGeometry later reads, so both must use the same root, view, key
 * and names. restore falls back to a centred default when keptGeometry returns nothing.
 */
#include "reports/manager/DesignerPlacement.h"

#include "reports/manager/ReportsLog.h"

#include "platform/folders/omFolders.h"
#include "platform/registry/omRegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace designerplacement {

namespace {

// The request client is a 32-bit program: its keys live in that view.
constexpr omreg::Root kRoot = omreg::Root::CurrentUser;
constexpr omreg::View kView = omreg::View::Bits32;
const QString kKey = QStringLiteral("Software\\OrvaneMaintenance\\RBuilder");
const char *const kNames[] = {"Left", "Top", "Width", "Height"};

std::optional<QRect> keptGeometry()
{
    const omreg::Store registry(registryFile());
    int values[4];
    for (int i = 0; i < 4; ++i) {
        // One missing or non-numeric value discards all four, so a half-written set is never mixed
        // with defaults.
        const std::optional<omreg::Value> v = registry.readValue(kRoot, kView, kKey, QLatin1String(kNames[i]));
        bool ok = false;
        values[i] = v ? v->data.toInt(&ok) : 0;
        if (!ok)
            return std::nullopt;
    }
    const QRect kept(values[0], values[1], values[2], values[3]);
    // The centre must lie on a present screen, so a window kept on a monitor since unplugged
    // doesn't open out of sight.
    if (kept.width() <= 0 || kept.height() <= 0 || !QGuiApplication::screenAt(kept.center()))
        return std::nullopt;
    return kept;
}

}  // namespace

QString registryFile()
{
    return omfolders::Folders::fromEnvironment().dataHome + QStringLiteral("/OrvaneMaintenance/registry.json");
}

void restore(QWidget &designer, const QWidget *opener)
{
    if (const std::optional<QRect> kept = keptGeometry()) {
        designer.setGeometry(*kept);
        return;
    }
    // Never smaller than its pages need.
    designer.setGeometry(QRect(QPoint(100, 50), QSize(600, 400).expandedTo(designer.minimumSizeHint())));
    const QScreen *screen = designer.screen();
    const QRect around = opener ? opener->frameGeometry() : screen ? screen->availableGeometry() : QRect();
    // An opener frame of 1000 x 800 at 0, 0 has its centre at 499, 399; a 600 x 400 designer then
    // moves to 200, 200.
    if (around.isValid())
        designer.move(around.center() - designer.rect().center());
}

void store(const QWidget &designer)
{
    const QRect shown = designer.isMaximized() ? designer.normalGeometry() : designer.geometry();
    const int values[] = {shown.x(), shown.y(), shown.width(), shown.height()};
    const QString file = registryFile();
    // The folder may not exist before the first save.
    QDir().mkpath(QFileInfo(file).absolutePath());
    omreg::Store registry(file);
    for (int i = 0; i < 4; ++i) {
        // Written as decimal text, which toInt in keptGeometry turns back into a number.
        const omreg::Value value{omreg::ValueType::String, QString::number(values[i])};
        if (!registry.writeValue(kRoot, kView, kKey, QLatin1String(kNames[i]), value)) {
            qCWarning(lcReports) << "the report designer's size and position are not kept:" << registry.errorString();
            return;
        }
    }
}

}  // namespace designerplacement
