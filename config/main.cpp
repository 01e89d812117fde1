// OrvaneConfig: builds the application, its main window and the data module.
#include "config/ConfigWindow.h"
#include "config/omConfigDM.h"
#include "common/omProgramVariant.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvaneConfig"));
    SetProgramVariant(omProgramVariant::ConfigUtility);

    TfrmMain frmMain;
    frmMain.FormCreate();
    frmMain.show();
    dmOmBase = CreateDataModule<TdmOmBase>(&app);
    return QApplication::exec();
}
