#include "common/forms/HintTiming.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace {

int g_showDelayMs = 0;
int g_hidePauseMs = 0;

// Supplies the show delay through the style hint that the application asks
// before it wakes a hint up.
class HintTimingStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return g_showDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows a widget's own hint for the configured time, unless the widget sets
// a duration of its own.
class HintDurationFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->toolTip().isEmpty() || widget->toolTipDuration() > 0)
            return false;
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), g_hidePauseMs);
        return true;
    }
};

QPointer<HintDurationFilter> g_filter;

}  // namespace

void SetHintTiming(int showDelayMs, int hidePauseMs)
{
    g_showDelayMs = showDelayMs;
    g_hidePauseMs = hidePauseMs;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (!dynamic_cast<HintTimingStyle *>(QApplication::style()))
        QApplication::setStyle(new HintTimingStyle(QApplication::style()->name()));
    if (!g_filter) {
        g_filter = new HintDurationFilter(app);
        app->installEventFilter(g_filter);
    }
}
