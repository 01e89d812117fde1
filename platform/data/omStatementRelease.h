#pragma once
// Freeing a statement whose rows have all been read costs the driver as much
// as freeing its own copy of the result, value by value. A statement handed
// here is freed on a thread of its own while the program goes on (shows the
// rows); its connection waits for it before it runs its next statement or
// closes, so the driver serves one thread at a time.
#include <thread>

class QSqlQuery;

namespace omdata {

class StatementRelease {
public:
    StatementRelease() = default;
    ~StatementRelease();  // waits for the statement being freed
    StatementRelease(const StatementRelease &) = delete;
    StatementRelease &operator=(const StatementRelease &) = delete;

    void start(QSqlQuery &&statement);  // once the one handed before is freed
    void wait();                        // the statements handed so far are freed

private:
    std::thread m_thread;
};

}  // namespace omdata
