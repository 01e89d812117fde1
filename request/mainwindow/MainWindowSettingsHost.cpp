/*
 * Passes settings changes on to the main window: the theme through the free SetSkin, the grid font
 * to View1, spelling through the stored routine. The window is held by a QPointer, which turns
 * null when the window is destroyed, so later theme and font calls do nothing.
 */
#include "request/mainwindow/MainWindowSettingsHost.h"

#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/RequestDefaults.h"

#include "common/forms/AppInfo.h"

namespace {

class MainWindowHost final : public AppSettingsHost {
public:
    MainWindowHost(TfrmOpen &window, std::function<void()> setupSpellChecking)
        : m_window(&window), m_setupSpellChecking(std::move(setupSpellChecking))
    {}
    QWidget *mainWindow() const override { return m_window; }
    void SetSkin(const QString &name) override
    {
        // The leading :: is needed, since this member hides the free function of the same name.
        if (m_window)
            ::SetSkin(*m_window, name);
    }
    QString SkinName() const override { return AppInfo.AppStyle; }
    void SetupSpellChecking() override
    {
        if (m_setupSpellChecking)
            m_setupSpellChecking();
    }
    void SetGridFont(const QFont &font) override
    {
        if (m_window)
            m_window->View1->setFont(font);
    }

private:
    QPointer<TfrmOpen> m_window;
    std::function<void()> m_setupSpellChecking;
};

}  // namespace

std::unique_ptr<AppSettingsHost> MainWindowSettingsHost(TfrmOpen &window, std::function<void()> setupSpellChecking)
{
    return std::make_unique<MainWindowHost>(window, std::move(setupSpellChecking));
}
