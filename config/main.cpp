// OrvaneConfig: builds the application, its main window and the data module.
#include "config/ConfigWindow.h"
#include "config/omConfigDM.h"

#include "common/omProgramVariant.h"

#include "platform/sys/omProcessEnvironment.h"
#include "platform/ui/omApplication.h"
#include "platform/ui/omMessageBoxes.h"

// Prepares the process environment before the application object exists, then shows the main
// window and creates the data module just ahead of the event loop. FormCreate runs while dmOmBase
// is still empty, so it must not build a TRESTQuery.
int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    omui::Application app(argc, argv);
    omui::installMessageBoxes();
    QApplication::setApplicationName(QStringLiteral("OrvaneConfig"));
    SetProgramVariant(omProgramVariant::ConfigUtility);

    TfrmMain frmMain;
    frmMain.FormCreate();
    frmMain.show();
    dmOmBase = CreateDataModule<TdmOmBase>(&app);
    return QApplication::exec();
}
