#pragma once
// A program's file and its arguments as the array a program is started with
// (posix_spawn): each argument passed as it is, none read by a shell.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace omproc {

class ProgramArguments {
public:
    ProgramArguments(const QString &program, const QStringList &args)
    {
        m_storage.push_back(program.toLocal8Bit());
        for (const QString &a : args)
            m_storage.push_back(a.toLocal8Bit());
        for (QByteArray &s : m_storage)
            m_argv.push_back(s.data());
        m_argv.push_back(nullptr);
    }
    ProgramArguments(const ProgramArguments &) = delete;
    ProgramArguments &operator=(const ProgramArguments &) = delete;

    const char *program() const { return m_storage.front().constData(); }
    char *const *argv() const { return m_argv.data(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char *> m_argv;
};

}  // namespace omproc
