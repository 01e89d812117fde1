// OrvaneRequest: the splash while the main window starts the program, then
// the message loop.
#include "request/base/AppInfo.h"
#include "request/mainwindow/RequestApplication.h"
#include "request/mail/RequestMail.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/SplashWindow.h"
#include "common/omProgramVariant.h"

#include <QTimer>

int main(int argc, char **argv)
{
    // With TZ unset the C library reads /etc/localtime again for every local
    // time conversion, and the request lists convert a date for each value.
    // Naming the zone file once keeps the same zone and reads it once.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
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
