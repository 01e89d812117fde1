#pragma once
// Test double for the desktop: records the addresses handed to it to open
// (web, mail, file and ftp addresses) instead of opening them. Installs
// itself for its lifetime.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace omtest {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    // The recorded addresses as texts.
    QStringList texts() const;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

}  // namespace omtest
