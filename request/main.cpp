// OrvaneRequest: the splash while the main window starts the program, then
// the message loop.
#include "request/mail/RequestMail.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/RequestApplication.h"

#include "common/omProgramVariant.h"

#include "platform/report/view/omReportDevices.h"
#include "platform/sys/omProcessEnvironment.h"
#include "platform/ui/omMessageBoxes.h"
#include "platform/ui/omProgramEnd.h"

// The process environment is prepared before the application object is constructed, so that Qt
// starts with it in place. The main window is started inside the function given to runProgram,
// just ahead of the event loop, whose exit code that function returns.
int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    RequestApplication app(argc, argv);
    omui::installMessageBoxes();
    omreport::registerReportDevices();
    SetProgramVariant(omProgramVariant::RequestClient);
    InstallRequestMailNotifier();
    return omui::runProgram([&app] {
        StartMainWindow();
        return app.exec();
    });
}
