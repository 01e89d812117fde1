// Unticked check boxes stay visible in every theme: in item views (field
// lists, check-box columns of the grids) and as plain check boxes. Disabled
// buttons look disabled in every theme.
#include "tests/support/omNamedRows.h"

#include "request/prefs/RequestThemes.h"

#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// How far the darkest or lightest pixel inside the button's frame is from
// what the button is drawn on: the strength of its caption.
int captionContrast(QAbstractButton &button, QPalette::ColorRole ground)
{
    const QImage image = button.grab().toImage();
    const QImage inside = image.copy(image.rect().adjusted(4, 4, -4, -4));
    return contrastWith(inside,
                        button.palette().color(button.isEnabled() ? QPalette::Active : QPalette::Disabled, ground));
}

// Each theme in turn, and the plain look, each row named after its theme.
struct ThemeRow {
    std::string name;
    QString theme;
};

std::vector<ThemeRow> themeRows()
{
    QStringList themes = AvailableThemes();
    themes << QStringLiteral("Windows");
    std::vector<ThemeRow> rows;
    for (const QString &theme : std::as_const(themes))
        rows.push_back({theme.toStdString(), theme});
    return rows;
}

class ThemeLook : public ::testing::TestWithParam<ThemeRow> {
protected:
    void SetUp() override { ApplyTheme(GetParam().theme); }
    void TearDown() override { ApplyStandardLook(); }
};

}  // namespace

TEST_P(ThemeLook, AnUntickedBoxStandsOutFromItsBackground)
{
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

TEST_P(ThemeLook, ADisabledButtonLooksDisabled)
{
    // A push button, and a tool-bar button as the notes editor has them.
    QPushButton push(QStringLiteral("Save Changes"));
    QToolButton tool;
    tool.setText(QStringLiteral("Save Changes"));
    tool.setAutoRaise(true);
    for (const auto &[button, ground] :
         {std::pair<QAbstractButton *, QPalette::ColorRole>{&push, QPalette::Button}, {&tool, QPalette::Window}}) {
        SCOPED_TRACE(button->metaObject()->className());
        button->resize(160, 40);
        button->show();
        const int on = captionContrast(*button, ground);
        button->setEnabled(false);
        const int off = captionContrast(*button, ground);
        EXPECT_GE(on, kVisible);
        EXPECT_LE(off, on * 3 / 4) << "the disabled caption is as strong as the enabled one";
        EXPECT_GE(off, 25) << "the disabled caption can still be read";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeLook, ::testing::ValuesIn(themeRows()), omtest::RowName());
