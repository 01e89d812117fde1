// OrvaneRequest: the splash while the main window starts the program, then
// the message loop.
#include "request/AppInfo.h"
#include "request/RequestApplication.h"
#include "request/RequestEmailDM.h"
#include "request/frmOpen.h"
#include "request/frmSplash.h"
#include "common/omProgramVariant.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QTimer>

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    RequestApplication app(argc, argv);
    SetProgramVariant(omProgramVariant::RequestClient);
    InstallRequestMailNotifier();
    return omui::runProgram([&app] {
        frmSplash = new TfrmSplash;
        try {
            frmSplash->show();
            frmSplash->repaint();
            app.setApplicationName(ApplicationTitle);
            auto *window = new TfrmOpen;
            window->setAttribute(Qt::WA_DeleteOnClose);
            try {
                window->FormCreate();
            } catch (const omui::ProgramEnd &) {
                throw;
            } catch (const std::exception &e) {
                window->AppException(e);
            }
        } catch (...) {
            delete frmSplash;
            throw;
        }
        QTimer::singleShot(0, frmOpen, [] { frmOpen->show(); });
        // The main window frees the splash when it shows.
        return app.exec();
    });
}
