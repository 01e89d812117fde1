#pragma once
// A report manager over the request data module's fixture database, with
// its file dialogs answered from fields and its window hooks recorded.
#include "reports/manager/RBuilderWindow.h"
#include "tests/support/omRecordingFileDialogs.h"
#include "tests/support/request/omRequestFixture.h"

#include <QTemporaryDir>
#include <memory>

namespace omtest {

class TestRBuilder : public TfrmRBuilder {
public:
    using TfrmRBuilder::TfrmRBuilder;
    int dataViewShown = 0;
    int nameFocused = 0;
    bool groupRow = false;

protected:
    void showDataView() override { ++dataViewShown; }
    void focusReportNameEditor() override { ++nameFocused; }
    bool focusedRowIsGroup() const override { return groupRow; }
};

class ReportsTest : public RequestMainTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Creates the report manager and runs its second construction step (the list opens).
    void createBuilder();
    void addReport(const QString &name, const QString &group, const QString &def, int recordNumber = 0);
    QVariant reportValue(const QString &name, const char *column);
    QString tempFile(const QString &name) const { return dir.filePath(name); }
    static QByteArray readBytes(const QString &file);
    static void writeBytes(const QString &file, const QByteArray &bytes);

    QTemporaryDir dir;
    RecordingFileDialogs dialogs;
    std::unique_ptr<TestRBuilder> rb;
};

}  // namespace omtest
