// Unticked check boxes stay visible in every theme: in item views (field
// lists, check-box columns of the grids) and as plain check boxes.
#include "request/prefs/RequestThemes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QListWidget>

namespace {

// The largest difference in brightness between any pixel and the background.
int contrastWith(const QImage &image, const QColor &background)
{
    const int ground = qGray(background.rgb());
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = qMax(most, qAbs(qGray(image.pixel(x, y)) - ground));
    return most;
}

constexpr int kVisible = 60;

}  // namespace

TEST(ThemeCheckBoxes, AnUntickedBoxStandsOutFromItsBackgroundInEveryTheme)
{
    const QStringList themes = AvailableThemes() << QStringLiteral("Windows");
    for (const QString &theme : themes) {
        SCOPED_TRACE(theme.toStdString());
        ApplyTheme(theme);

        QListWidget list;
        list.resize(160, 60);
        auto *item = new QListWidgetItem(QString(), &list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        list.show();
        EXPECT_GE(contrastWith(list.viewport()->grab().toImage(), list.palette().color(QPalette::Base)), kVisible)
            << "item view";

        QCheckBox box;
        box.resize(box.sizeHint());
        box.show();
        EXPECT_GE(contrastWith(box.grab().toImage(), box.palette().color(QPalette::Window)), kVisible) << "check box";
    }
    ApplyStandardLook();
}
