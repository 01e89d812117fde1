/*
 * Builds the configuration window in a temporary program folder for a test and takes it down again
 * afterwards.
 */
#include "tests/config/omConfigTestWindow.h"

#include "common/omProgramVariant.h"

#include "platform/sys/omProgramFile.h"

#include <QFile>

namespace omtest {

ConfigTestWindow::ConfigTestWindow(const QStringList &commandLine, bool runFormCreate)
{
    // Variant and program path must be set before the window is created and FormCreate looks for
    // its settings.
    SetProgramVariant(omProgramVariant::ConfigUtility);
    omsys::setProgramFilePathOverride(dir.path() + QStringLiteral("/OrvaneConfig"));
    window = std::make_unique<TfrmMain>();
    window->commandLine = commandLine;
    window->serverBrowser.setCollectMilliseconds(300);
    if (runFormCreate)
        window->FormCreate();
    if (!dmOmBase)
        dmOmBase = CreateDataModule<TdmOmBase>();
}

ConfigTestWindow::~ConfigTestWindow()
{
    // The window goes before the data module, so it is not left pointing at a deleted module.
    window.reset();
    delete dmOmBase.data();
    omsys::setProgramFilePathOverride(std::nullopt);
}

void ConfigTestWindow::writeFile(const QString &name, const QByteArray &content) const
{
    QFile f(dir.path() + u'/' + name);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write test file");
    f.write(content);
}

}  // namespace omtest
