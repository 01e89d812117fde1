#pragma once
// Test double for the desktop's address handling: records every web, file
// and mail address handed to the desktop instead of opening it. Installs
// itself for its lifetime.
#include <QList>
#include <QObject>
#include <QUrl>

namespace omtest {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

}  // namespace omtest
