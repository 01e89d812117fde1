#pragma once
// The main window started on the fixture database, as the program starts it
// once the settings are read. The database holds the shipped reports, as an
// installed one does.
#include "tests/support/request/omRequestFixture.h"

#include "request/mainwindow/MainWindow.h"

#include <QTemporaryDir>

namespace omtest {

class WindowTest : public DatabaseTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window and runs its start-up.
    void start();
    // Ends this run's window and data module and starts again on the same
    // database, as the next run of the program would.
    void restart();
    QStringList statusPanels() const;
    // Stores the reports of the shipped bundle in the Reports table.
    void storeShippedReports();
    // A control of the main window by its component name.
    template <class T>
    T *named(const char *name) const
    {
        T *control = window->findChild<T *>(QLatin1String(name));
        if (!control)
            ADD_FAILURE() << "the main window has no " << name;
        return control;
    }

    QTemporaryDir flagDir;
    QString flagFile;
    TfrmOpen *window = nullptr;
};

}  // namespace omtest
