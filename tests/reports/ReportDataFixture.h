#pragma once
// The request data module's fixture database with rows of the report table
// at hand, a folder for the files a test writes and file dialogs answered
// from fields.
#include "tests/support/omRecordingFileDialogs.h"
#include "tests/support/request/omRequestFixture.h"

#include <QTemporaryDir>

namespace omtest {

class ReportDataTest : public RequestMainTest {
public:
    void SetUp() override;

    void addReport(const QString &name, const QString &group, const QString &def, int recordNumber = 0);
    QVariant reportValue(const QString &name, const char *column);
    QString tempFile(const QString &name) const { return dir.filePath(name); }
    static QByteArray readBytes(const QString &file);
    static void writeBytes(const QString &file, const QByteArray &bytes);

    QTemporaryDir dir;
    RecordingFileDialogs dialogs;
};

}  // namespace omtest
