#pragma once
// The uninstaller's main window and its start: the command-line switches,
// the first stage (check, confirm, copy to the temporary folder, start the
// copy) and the second stage (rights check, then the sequence once the
// window is up).
#include <QProgressBar>
#include <QStringList>
#include <QWidget>

#include <optional>

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    // Reads the switches and runs the first stage or the start of the second.
    // Returns the exit code when the program is to end now; no value when
    // the second stage goes on to the sequence.
    std::optional<int> FormCreate(const QStringList &Arguments, const QString &ProgramPath);
    // Runs the sequence; returns the program's exit code.
    int FormActivate();

    QProgressBar *PB1;

protected:
    // The user cannot close the window halfway through the sequence.
    void closeEvent(QCloseEvent *event) override;

private:
    bool running_ = false;
};

// The position (1 and up) of the first argument after the program that
// equals Switch ignoring the case of A to Z; 0 when there is none.
int FindSwitch(const QStringList &Arguments, const QString &Switch);
