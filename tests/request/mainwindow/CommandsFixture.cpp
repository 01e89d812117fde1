#include "tests/request/mainwindow/CommandsFixture.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QTimer>

namespace omtest {

void CommandsTest::addRequest()
{
    exec(QStringLiteral("insert into Requests (Requester, DateRequested, UnitName, UnitNumber, Status, Site, Priority, "
                        "Service, ServiceNotes, NotesText, ReviewerChanged) values ('Ann Smith', '%1', 'Boiler 1', "
                        "(select RecordNumber from Units where Name='Boiler 1'), 'Submitted', 'North', 'High', "
                        "'Repair', '<p>Leaks</p>', 'Leaks', 0)")
             .arg(clock.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))));
}

bool CommandsTest::whileModal(const std::function<void()> &command, const std::function<void(QWidget &)> &check)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        shown = true;
        if (check)
            check(*modal);
        modal->close();
    });
    command();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
}

}  // namespace omtest
