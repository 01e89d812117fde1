#include "request/prefs/RequestThemes.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

struct Theme {
    const char *name;
    QColor window, text, base, alternate, button, highlight, highlightedText;
};

const Theme kThemes[] = {
    {"TheAsphaltWorld", QColor(0x4a, 0x4e, 0x54), QColor(0xf0, 0xf0, 0xf0), QColor(0x3a, 0x3d, 0x42),
     QColor(0x44, 0x48, 0x4e), QColor(0x55, 0x5a, 0x61), QColor(0x6f, 0x9f, 0xd8), Qt::white},
    {"KRN_Yellow_On_Black", Qt::black, QColor(0xff, 0xeb, 0x3b), QColor(0x10, 0x10, 0x10), QColor(0x22, 0x22, 0x22),
     QColor(0x1c, 0x1c, 0x1c), QColor(0xff, 0xeb, 0x3b), Qt::black},
    {"Blue", QColor(0xdb, 0xe7, 0xf6), Qt::black, Qt::white, QColor(0xee, 0xf4, 0xfc), QColor(0xc7, 0xd9, 0xf1),
     QColor(0x2b, 0x5f, 0xad), Qt::white},
    {"Black", QColor(0x2b, 0x2b, 0x2b), QColor(0xe6, 0xe6, 0xe6), QColor(0x1e, 0x1e, 0x1e), QColor(0x28, 0x28, 0x28),
     QColor(0x3a, 0x3a, 0x3a), QColor(0x58, 0x8c, 0xc8), Qt::white},
};

QColor halfWay(const QColor &a, const QColor &b)
{
    return QColor::fromRgbF((a.redF() + b.redF()) / 2, (a.greenF() + b.greenF()) / 2, (a.blueF() + b.blueF()) / 2);
}

// Fusion outlines a check box in a shade of the window colour, which all but
// vanishes against the base colour of a dark theme. Every check box, alone or
// in an item view, gets an outline half way between the text and the base
// colour, so an unticked box stays visible in any theme.
class CheckBoxOutlineStyle : public QProxyStyle {
public:
    explicit CheckBoxOutlineStyle(QStyle *base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox)
            return;
        const QColor outline = halfWay(option->palette.color(QPalette::Text), option->palette.color(QPalette::Base));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

const QString &systemStyleName()
{
    static const QString name = QApplication::style()->name();
    return name;
}

// Puts a style under the application, keeping the wrapper it may carry.
void setBaseStyle(const QString &styleName)
{
    systemStyleName();
    QStyle *created = QStyleFactory::create(styleName);
    if (!created)
        return;
    QStyle *style = new CheckBoxOutlineStyle(created);
    auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    if (!proxy) {
        QApplication::setStyle(style);
        return;
    }
    proxy->setBaseStyle(style);
    for (QWidget *w : QApplication::allWidgets()) {
        proxy->unpolish(w);
        proxy->polish(w);
        w->update();
    }
}

QPalette paletteOf(const Theme &t)
{
    QPalette p;
    p.setColor(QPalette::Window, t.window);
    p.setColor(QPalette::WindowText, t.text);
    p.setColor(QPalette::Base, t.base);
    p.setColor(QPalette::AlternateBase, t.alternate);
    p.setColor(QPalette::Text, t.text);
    p.setColor(QPalette::Button, t.button);
    p.setColor(QPalette::ButtonText, t.text);
    p.setColor(QPalette::ToolTipBase, t.base);
    p.setColor(QPalette::ToolTipText, t.text);
    p.setColor(QPalette::Highlight, t.highlight);
    p.setColor(QPalette::HighlightedText, t.highlightedText);
    p.setColor(QPalette::Light, t.button.lighter(130));
    p.setColor(QPalette::Dark, t.button.darker(150));
    // Disabled text lies half way between the text and what it is drawn on,
    // so it looks disabled whether the theme is dark or light.
    p.setColor(QPalette::Disabled, QPalette::Text, halfWay(t.text, t.base));
    p.setColor(QPalette::Disabled, QPalette::WindowText, halfWay(t.text, t.window));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, halfWay(t.text, t.button));
    return p;
}

}  // namespace

QStringList AvailableThemes()
{
    QStringList names;
    for (const Theme &t : kThemes)
        names << QLatin1String(t.name);
    return names;
}

void ApplyStandardLook()
{
    setBaseStyle(systemStyleName());
    QApplication::setPalette(QApplication::style()->standardPalette());
}

bool ApplyTheme(const QString &name)
{
    for (const Theme &t : kThemes) {
        if (name == QLatin1String(t.name)) {
            setBaseStyle(QStringLiteral("Fusion"));
            QApplication::setPalette(paletteOf(t));
            return true;
        }
    }
    ApplyStandardLook();
    return false;
}
