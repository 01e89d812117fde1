#include "frmSplash.h"

#include "omProgramFile.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

// The QPointer becomes null when the dialog is deleted, so test it before use.
QPointer<TfrmSplash> frmSplash;

TfrmSplash::TfrmSplash(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    resize(347, 165);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto *layout = new QVBoxLayout(this);
    auto *logo = new QLabel(QStringLiteral("OrvaneMaintenance"), this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedHeight(95);
    QFont logoFont(QStringLiteral("Arial"), 22, QFont::Bold);
    logo->setFont(logoFont);
    logo->setStyleSheet(QStringLiteral("color: navy;"));
    layout->addWidget(logo);

    const auto centred = [this, layout](const char *name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        return label;
    };
    lAppVersion = centred("lAppVersion", omsys::fileVersionText());
    lAppCopyright = centred("lAppCopyright", omsys::copyrightText());
    ConnectionStatus = centred("ConnectionStatus", QStringLiteral("     Connecting to SQL Server Database....."));
    QFont status(QStringLiteral("Arial"));
    status.setBold(true);
    status.setPixelSize(13);
    ConnectionStatus->setFont(status);
    ConnectionStatus->setStyleSheet(QStringLiteral("color: navy;"));
}

// Ignoring the event keeps the window visible while the animation runs; accepting it would hide
// the window at once. The hide hangs on the finished signal, so it needs a running event loop.
void TfrmSplash::closeEvent(QCloseEvent *event)
{
    // Collapses towards its centre, then hides.
    event->ignore();
    auto *collapse = new QPropertyAnimation(this, "geometry", this);
    collapse->setDuration(150);
    collapse->setStartValue(geometry());
    // For a 347 by 165 window at (100, 100) the centre is (273, 182), and the end value is a 1 by
    // 1 rectangle there.
    collapse->setEndValue(QRect(geometry().center(), QSize(1, 1)));
    connect(collapse, &QPropertyAnimation::finished, this, &QWidget::hide);
    // The animation frees itself once it stops, so repeated closing does not pile up child
    // objects.
    collapse->start(QAbstractAnimation::DeleteWhenStopped);
}
