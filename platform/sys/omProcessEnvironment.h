#pragma once
// The settings of the process environment that every program, test and
// benchmark makes once at start, before the application object or any other
// thread exists.
namespace omsys {

// With TZ unset the C library reads /etc/localtime again for every local
// time conversion, and the data layer converts a date for each value it
// reads. Naming the zone file once keeps the same zone and reads it once; a
// TZ the user set is kept.
void prepareProcessEnvironment();

}  // namespace omsys
