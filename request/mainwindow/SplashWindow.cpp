#include "request/mainwindow/SplashWindow.h"

#include "platform/sys/omProgramFile.h"
#include "platform/ui/omMessages.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QVBoxLayout>

QPointer<TfrmSplash> frmSplash;

namespace {

constexpr int kClientWidth = 347;
constexpr int kLogoHeight = 95;

// The picture shrunk or grown to fit the box, keeping its proportions, drawn
// at the screen's pixel density.
QPixmap scaledToFit(const QPixmap &picture, QSize box, qreal ratio)
{
    QPixmap fitted = picture.scaled(box * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(ratio);
    return fitted;
}

// Put in front of the message service in use: a box would open behind the
// splash, and the start-up would wait for an answer no one can see.
class StepAsideForMessages final : public omui::MessageService {
public:
    explicit StepAsideForMessages(QWidget &splash)
        : m_splash(&splash), m_next(&omui::messages()), m_previous(omui::setMessageService(this))
    {}
    ~StepAsideForMessages() override
    {
        if (&omui::messages() == this)  // unless another took the place since
            omui::setMessageService(m_previous);
    }

    omui::Button show(const omui::MessageRequest &request) override
    {
        const QPointer<QWidget> splash = m_splash;  // the box's answer may end the splash, and this with it
        const bool shown = splash && splash->isVisible();
        if (shown)
            splash->hide();
        const omui::Button answer = m_next->show(request);
        if (shown && splash) {
            splash->show();
            splash->raise();
            splash->repaint();  // no event loop runs while the start-up goes on
        }
        return answer;
    }

private:
    QPointer<QWidget> m_splash;
    omui::MessageService *m_next;
    omui::MessageService *m_previous;
};

}  // namespace

QPixmap TfrmSplash::LogoPicture()
{
    // A navy badge with a gear-toothed ring and the product's name.
    QPixmap picture(660, 200);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(0x12, 0x2a, 0x5c);
    const QColor orange(0xe8, 0x89, 0x1c);

    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRoundedRect(QRectF(20, 20, 160, 160), 32, 32);
    const QPointF centre(100, 100);
    p.setBrush(orange);
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.save();
        p.translate(centre);
        p.rotate(tooth * 45.0);
        p.drawRoundedRect(QRectF(-11, -62, 22, 22), 4, 4);
        p.restore();
    }
    p.drawEllipse(centre, 48, 48);
    p.setBrush(navy);
    p.drawEllipse(centre, 26, 26);

    p.setPen(navy);
    QFont name(QStringLiteral("Arial"));
    name.setBold(true);
    name.setPixelSize(92);
    p.setFont(name);
    p.drawText(QRectF(215, 18, 445, 110), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvane"));
    QFont line(QStringLiteral("Arial"));
    line.setPixelSize(44);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(line);
    p.setPen(QColor(0x55, 0x5d, 0x6b));
    p.drawText(QRectF(219, 122, 441, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MAINTENANCE"));
    p.end();
    return picture;
}

TfrmSplash::TfrmSplash(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    resize(kClientWidth, 165);
    setAutoFillBackground(true);
    // Its own colours: the theme, set while the splash shows, may give light
    // text for a dark window.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    setPalette(p);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetNoConstraint);  // the closing animation shrinks the window
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedHeight(kLogoHeight);
    logo->setPixmap(scaledToFit(LogoPicture(), QSize(kClientWidth, kLogoHeight), devicePixelRatioF()));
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
    FMessages = std::make_unique<StepAsideForMessages>(*this);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::closeEvent(QCloseEvent *event)
{
    // Collapses towards its centre, then hides.
    event->ignore();
    auto *collapse = new QPropertyAnimation(this, "geometry", this);
    collapse->setDuration(150);
    collapse->setStartValue(geometry());
    collapse->setEndValue(QRect(geometry().center(), QSize(1, 1)));
    connect(collapse, &QPropertyAnimation::finished, this, &QWidget::hide);
    collapse->start(QAbstractAnimation::DeleteWhenStopped);
}
