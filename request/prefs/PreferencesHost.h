#pragma once
// What the preferences window changes in the main window: its theme, its
// spelling set-up, its font and the font of its request grid.
#include <QFont>
#include <QString>

class QWidget;

class AppSettingsHost {
public:
    virtual ~AppSettingsHost() = default;
    virtual QWidget *mainWindow() const = 0;
    // Applies a theme at once.
    virtual void SetSkin(const QString &name) = 0;
    // The theme the main window shows now.
    virtual QString SkinName() const = 0;
    virtual void SetupSpellChecking() = 0;
    virtual void SetGridFont(const QFont &font) = 0;
};
