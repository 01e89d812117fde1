#pragma once
// A sandbox for one uninstaller test: a temporary home (with the work
// folder), temporary folder, product folder, registry file, helper-program
// folder and event log, all inside one temporary directory. Installing it points the uninstaller's
// system and state at the sandbox.
#include "tests/support/omQtPrinters.h"

#include "uninstall/UninstallSystem.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class UninstallSandbox {
public:
    UninstallSandbox();

    QString path(const QString &relative) const;  // inside the sandbox
    QString home() const { return path(QStringLiteral("home")); }
    QString temp() const { return path(QStringLiteral("tmp")); }
    QString install() const { return path(QStringLiteral("install")); }
    QString tools() const { return path(QStringLiteral("tools")); }
    // The uninstaller's private work folder: its copy and clean-up scripts.
    QString work() const { return path(QStringLiteral("home/.local/state/OrvaneMaintenance/Uninstall")); }
    QString registryFile() const { return path(QStringLiteral("registry.json")); }
    QString eventLog() const { return path(QStringLiteral("events.log")); }

    // A file with the given text (folders are created).
    QString writeFile(const QString &relative, const QByteArray &data) const;
    // A helper program in the tools folder that appends "<name> <args>" to the
    // event log and ends with exitCode.
    QString makeTool(const QString &name, int exitCode = 0) const;
    // A program anywhere in the sandbox that logs like a tool.
    QString makeProgram(const QString &relative, int exitCode = 0) const;
    QStringList events() const;

    // The uninstaller's system for this sandbox (waits only let events run).
    TUninstallSystem system() const;
    // Installs system() and a fresh state with the given settings text open.
    void activate(const QByteArray &settings = {}) const;
    // The environment for a real run of the program inside the sandbox.
    QProcessEnvironment environment(const QString &adminRights) const;

private:
    QTemporaryDir dir_;
};
