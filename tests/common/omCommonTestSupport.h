#pragma once
// Shared set-up of the common library's tests: a known computer and user,
// a fresh GlobalRecord, the request client's variant, recorded message boxes.
#include "tests/support/omFakeHost.h"
#include "tests/support/omRecordingMessages.h"

#include "common/omGlobals.h"
#include "common/omProgramVariant.h"

#include "platform/sys/omProgramFile.h"
#include "platform/ui/omProgramEnd.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace omtest {

inline void resetCommonState()
{
    GlobalRecord = omGlobalRecord{};
    SetProgramVariant(omProgramVariant::RequestClient);
    omsys::setProgramFileVersionOverride(std::nullopt);
    omsys::setProgramFilePathOverride(std::nullopt);
}

class CommonTest : public ::testing::Test {
protected:
    CommonTest() { resetCommonState(); }
    ~CommonTest() override { resetCommonState(); }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    FakeHost host{QStringLiteral("WS01"), QStringLiteral(" jdoe\t")};
};

// Runs f, which must end the program with the given exit code.
template <class F>
void expectProgramEnd(F &&f, int exitCode)
{
    try {
        f();
        ADD_FAILURE() << "the program did not end";
    } catch (const omui::ProgramEnd &end) {
        EXPECT_EQ(end.exitCode(), exitCode);
    }
}

// Key and IV texts used by the tests' encrypted values.
inline const QString kTestKey = QStringLiteral("0123456789abcdef0123456789abcdef");
inline const QString kTestIV = QStringLiteral("k3y9iv0example0x");

}  // namespace omtest
