// Uninstall: removes an installed product as its settings file lists.
// Switches: /S silent, /I <settings file>, /R, /RUNAS, /T (second stage).
// The tests' build (OM_UNINSTALL_SANDBOX) keeps its runs in a sandbox and
// answers its boxes from a file; see UninstallSystem.h. The program that
// ships reads none of those variables.
#include "uninstall/AnsweringMessages.h"
#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"
#include "uninstall/UninstallWindow.h"

#include "platform/sys/omProcessEnvironment.h"
#include "platform/ui/omApplication.h"
#include "platform/ui/omMessageBoxes.h"
#include "platform/ui/omMessages.h"

#include <QScopeGuard>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

#ifdef OM_UNINSTALL_SANDBOX
constexpr bool kSandboxVariables = true;
#else
constexpr bool kSandboxVariables = false;
#endif

}  // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    if (kSandboxVariables)
        UninstallSystem() = TUninstallSystem::fromEnvironment(true);
    // The first stage may be gone with the pipes it was started with.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const bool silent = FindSwitch(rawArguments, QStringLiteral("/S")) > 0;
    const bool answered = kSandboxVariables && !qEnvironmentVariableIsEmpty("OM_UNINSTALL_ANSWERS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (!silent && !answered) {
            std::fputs("Uninstall: no display to ask on; run it with /S for a silent uninstall.\n", stderr);
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    omui::Application app(argc, argv);
    omui::installMessageBoxes();
    QApplication::setApplicationDisplayName(QStringLiteral("Pimsel Uninstaller"));
    std::unique_ptr<TAnsweringMessages> answers;
    omui::MessageService *boxes = nullptr;
    if (answered) {
        answers = std::make_unique<TAnsweringMessages>(qEnvironmentVariable("OM_UNINSTALL_ANSWERS"),
                                                       qEnvironmentVariable("OM_UNINSTALL_EVENT_LOG"));
        boxes = omui::setMessageService(answers.get());
    }

    TForm1 form;
    if (const auto end = form.FormCreate(QApplication::arguments(), QApplication::applicationFilePath()))
        return *end;
    if (!UninstallState().Silent)
        form.show();
    int exitCode = 1;  // unless the run comes to its end
    QTimer::singleShot(0, &form, [&] {
        const auto quit = qScopeGuard([] { QApplication::quit(); });
        exitCode = form.FormActivate();
    });
    QApplication::exec();
    if (answers)
        omui::setMessageService(boxes);
    return exitCode;
}
