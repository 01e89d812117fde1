#pragma once
// What the benchmarks share: timing, the SQLite C API baseline they measure
// against in the same run, request rows of the demo's shape, peak memory.
#include <QString>
#include <QVariantList>

#include <chrono>
#include <sqlite3.h>
#include <vector>

namespace ombench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start);

// Ends the benchmark with the database's message when rc is a failure.
void check(int rc, sqlite3 *db, const char *what);

// Prepares sql on the open connection db, binds its values (texts, whole
// numbers, nulls) and takes every column of every row, as a reader of the C
// API would. Returns the milliseconds; rows gets the rows read.
double readWithCApi(sqlite3 *db, const QString &sql, const QVariantList &values, int &rows);

// The same on a new read-only connection to the database file, opened and
// closed outside the time measured (the statement meets a cold connection).
double readWithCApi(const QString &path, const QString &sql, const QVariantList &values, int &rows);

// Adds count requests shaped like the demo's to a database made from the
// schema: half of them Jordan Doe's (the demo requester, at the demo's two
// sites), the rest of other requesters; requested over the last 1000 days,
// in every status, with notes of a few dozen characters.
void addDemoRequests(const QString &path, int count);

double peakMemoryMB();

// The middle value (the mean of the two middle ones of an even count); 0 for none.
double median(std::vector<double> values);

// Times of the code measured and of its baseline, taken in pairs one right
// after the other. The machine's speed changes from moment to moment; the
// two runs of a pair share their moment, so the median of the pairs' ratios
// is the steadier figure. The best times are kept as well.
class PairedRuns {
public:
    void add(double baselineMs, double measuredMs);
    int count() const { return int(m_pairs.size()); }
    double bestBaseline() const;
    double bestMeasured() const;
    double medianBaseline() const;
    double medianMeasured() const;
    double medianRatio() const;  // of measured / baseline over the pairs

private:
    struct Pair {
        double baseline;
        double measured;
    };
    std::vector<double> values(double Pair::*member) const;
    std::vector<Pair> m_pairs;  // at least one before any figure is asked for
};

}  // namespace ombench
