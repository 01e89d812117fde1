/*
 * Gives the benchmark programs a raw SQLite reading time to compare with, a database filled with
 * generated requests, and figures drawn from repeated runs. A program typically fills a database
 * with addDemoRequests, times its two ways of reading, hands each pair of times to PairedRuns and
 * then asks for the best and median values. SQLite failures go through check, which ends the
 * process, so the functions here return no error to their callers.
 */
#include "bench/omBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace ombench {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// SQLITE_DONE and SQLITE_ROW pass as well as SQLITE_OK, so the result of sqlite3_step can be
// checked here like that of any other call. Without a connection the message is the general text
// for rc.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        std::exit(1);
    }
}

double readWithCApi(sqlite3 *db, const QString &sql, const QVariantList &values, int &rows)
{
    std::vector<QByteArray> texts;  // alive until the statement ends
    // There is at most one text per value, so push_back never has to reallocate.
    texts.reserve(size_t(values.size()));
    // The clock starts before the prepare and is read after the finalize, so the time covers
    // compiling, binding and stepping.
    const auto start = Clock::now();
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), db, "prepare");
    // SQLite numbers parameters from 1 and the list counts from 0: values.at(0) goes to parameter
    // 1.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        // Tested before the types, because a null QVariant of type Int would otherwise be bound as
        // 0.
        if (v.isNull()) {
            sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool) {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else {
            texts.push_back(v.toString().toUtf8());
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes, so the
            // array is stored in texts first. Types not handled above, a double for instance, are
            // bound as their text too.
            sqlite3_bind_text(st, i + 1, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
        }
    }
    rows = 0;
    size_t bytes = 0;
    const int columns = sqlite3_column_count(st);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // Each value is fetched and leaves a trace in the sum: the text 'abc' adds 3 + 1 = 4,
            // the integer 7 adds its lowest bit, 1, and a NULL adds 0.
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                bytes += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) ? 1 : 0);
            else
                bytes += size_t(sqlite3_column_int64(st, c) & 1);
        }
        ++rows;
    }
    // The loop ends on SQLITE_DONE as well as on an error; only the error stops the benchmark
    // here.
    check(rc, db, "step");
    sqlite3_finalize(st);
    const double ms = msSince(start);
    if (rows > 0 && bytes == 0)
        std::fprintf(stderr, "the C API read nothing\n");
    return ms;
}

double readWithCApi(const QString &path, const QString &sql, const QVariantList &values, int &rows)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new empty database.
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    const double ms = readWithCApi(db, sql, values, rows);
    sqlite3_close(db);
    return ms;
}

void addDemoRequests(const QString &path, int count)
{
    // Every column is computed from the row number i, so equal counts give the same rows apart
    // from the dates, which count back from now. For i = 1, d is 7919 % 1000 = 919 days and s is
    // 104729 % 86400 = 18329 seconds; the status is 'Submitted', the requester 'Morgan Lee' and
    // the site 'Warehouse'. As i also picks the status, the even rows of 'Jordan Doe' are only
    // ever 'Drafts', 'Reviewed', 'Completed' or 'Rejected'.
    static const char *kInsert = R"(
with recursive n(i) as (select 1 union all select i + 1 from n where i < ?1),
r(i, d, s, st) as (
  select i, (i * 7919) % 1000, (i * 104729) % 86400,
    case i % 8 when 0 then 'Drafts' when 1 then 'Submitted' when 2 then 'Reviewed' when 3 then 'Assigned'
      when 4 then 'Completed' when 5 then 'Un-Resolved' when 6 then 'Rejected' else 'Canceled' end
  from n)
insert into Requests (Requester, DateRequested, UnitNumber, UnitName, Priority, DateDesired, Site, Location, Service,
  ServiceNotes, NotesText, Status, WorkOrder, AssignedDate, AssignedBy, CompletedDate, AssignTo, SubStatus,
  RequesterChanged, ReviewerChanged, CostCenter, CreatedTime, SubRequester, WinLogin, Reference, Checked, MgmtOfChange,
  InsertUserID, UpdateUserID, InsertUTCTimeStamp, UpdateUTCTimeStamp)
select
  case when i % 2 = 0 then 'Jordan Doe' when i % 6 = 1 then 'Morgan Lee' else 'Requester ' || (i % 37) end,
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-' || d || ' days', '-' || s || ' seconds'),
  i % 120 + 1, 'Unit ' || (i % 120),
  case i % 4 when 0 then 'Normal' when 1 then 'High' when 2 then 'Low' else 'Emergency' end,
  strftime('%Y-%m-%d 00:00:00.000', 'now', 'localtime', (7 - d) || ' days'),
  case when i % 2 = 1 then 'Warehouse' when i % 4 = 0 then 'North Plant' else 'South Plant' end,
  case i % 5 when 0 then 'Building A' when 1 then 'Boiler House' when 2 then 'Roof' when 3 then 'Yard' else 'Office' end,
  case i % 4 when 0 then 'Mechanical Repair' when 1 then 'Electrical Repair' when 2 then 'HVAC Service' else 'Plumbing' end,
  '<p>Request ' || i || ': the unit makes a noise when it starts.</p>',
  'Request ' || i || ': the unit makes a noise when it starts.',
  st,
  case when st in ('Assigned', 'Completed') then 5000 + i else 0 end,
  case when st in ('Assigned', 'Completed') then strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', (1 - d) || ' days') end,
  case when st in ('Assigned', 'Completed') then 'Planner' end,
  case when st = 'Completed' then strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', (3 - d) || ' days') end,
  case when st in ('Assigned', 'Completed') then 'Riley Stone' end,
  '', i % 3 = 0, i % 5 = 0,
  case i % 3 when 0 then '100-MNT' when 1 then '200-PRD' else '300-FAC' end,
  strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-' || d || ' days', '-' || s || ' seconds'),
  '', 'jdoe', case i % 3 when 0 then 'Normal' when 1 then 'Safety' else 'Quality' end, 'N', 'N',
  2, 2,
  strftime('%Y-%m-%d %H:%M:%f', 'now', '-' || d || ' days', '-' || s || ' seconds'),
  strftime('%Y-%m-%d %H:%M:%f', 'now', '-' || d || ' days', '-' || s || ' seconds')
from r)";
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr), db, "prepare the requests");
    sqlite3_bind_int(st, 1, count);
    // An insert returns no rows, so this one step adds all the requests, in a single transaction
    // of its own.
    check(sqlite3_step(st), db, "add the requests");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Takes a copy, because nth_element reorders the values.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2)
        return upper;
    // nth_element left the smaller half in front of middle, so its largest is the other middle
    // value: for 4, 1, 3, 2 upper is 3, that largest is 2 and the result 2.5.
    return (upper + *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(middle))) / 2;
}

void PairedRuns::add(double baselineMs, double measuredMs)
{
    m_pairs.push_back({baselineMs, measuredMs});
}

std::vector<double> PairedRuns::values(double Pair::*member) const
{
    std::vector<double> values;
    for (const Pair &p : m_pairs)
        values.push_back(p.*member);
    return values;
}

double PairedRuns::bestBaseline() const
{
    // Needs at least one pair: the minimum of an empty range is undefined, whereas median gives 0.
    return std::ranges::min(values(&Pair::baseline));
}
double PairedRuns::bestMeasured() const
{
    return std::ranges::min(values(&Pair::measured));
}
double PairedRuns::medianBaseline() const
{
    return median(values(&Pair::baseline));
}
double PairedRuns::medianMeasured() const
{
    return median(values(&Pair::measured));
}

// Takes each pair's ratio first and the median afterwards. For the pairs (10, 20), (20, 30) and
// (10, 40) the ratios are 2, 1.5 and 4, so the result is 2, while dividing the two medians would
// give 30 / 10 = 3.
double PairedRuns::medianRatio() const
{
    std::vector<double> ratios;
    for (const Pair &p : m_pairs)
        ratios.push_back(p.measured / p.baseline);
    return median(ratios);
}

double peakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the one division. It is the peak since the
    // process started and does not fall when memory is freed.
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace ombench
