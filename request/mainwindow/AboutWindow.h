#pragma once
// "About OrvaneRequest": the program's file version and copyright and a link
// to the product's web site. Modal, frameless, centred on the main window.
#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;

// The product's web address that the About window shows and opens.
inline const QString ProductSiteAddress = QStringLiteral("https://www.orvane.com");

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *owner = nullptr);

    void AdvGlowButton1Click();
    // Opens the site address through the desktop (web and mail addresses at
    // once, anything else only after the user confirms). False when not opened.
    bool urlSiteClick(const QString &address);

    QGroupBox *GroupBox1;
    QLabel *erImage;
    QLabel *urlSite;
    QLabel *lbVersion;  // file version
    QLabel *lbCopyright;
    QPushButton *AdvGlowButton1;
};

extern QPointer<TfrmAbout> frmAbout;

// Creates the window when there is none and shows it modally.
void ShowAbout(QWidget *owner);
