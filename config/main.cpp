// OrvaneConfig: builds the application, its main window and the data module.
#include "frmMain.h"
#include "omConfigDM.h"
#include "omProgramVariant.h"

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
