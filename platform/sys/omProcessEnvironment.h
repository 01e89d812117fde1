#pragma once
// The settings of the process environment that every program, test and
// benchmark makes once at start, before the application object, any other
// thread or any database connection exists.
namespace omsys {

// With TZ unset the C library reads /etc/localtime again for every local
// time conversion, and the data layer converts a date for each value it
// reads. Naming the zone file once keeps the same zone and reads it once; a
// TZ the user set is kept.
//
// The SQLite library (the embedded database's ODBC driver runs on it in this
// process) keeps no memory statistics: the driver copies every value of a
// result through SQLite's allocator, and counting each allocation under a
// lock cost about a tenth of reading a list. Nothing here reads those
// statistics. Once SQLite has started the setting can no longer change; that
// is logged and the process goes on as it was.
void prepareProcessEnvironment();

}  // namespace omsys
