// OrvaneRequest: the splash while the main window starts the program, then
// the message loop.
#include "request/RequestApplication.h"
#include "request/RequestEmailDM.h"
#include "request/frmOpen.h"
#include "common/omProgramVariant.h"
#include "platform/sys/omProcessEnvironment.h"

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    RequestApplication app(argc, argv);
    SetProgramVariant(omProgramVariant::RequestClient);
    InstallRequestMailNotifier();
    return omui::runProgram([&app] {
        StartMainWindow();
        return app.exec();
    });
}
