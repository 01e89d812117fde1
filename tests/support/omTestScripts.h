#pragma once
// The Python scripts of the test support folder (tests/support/scripts): the
// independent readers that check the files the programs write, and the
// makers of sample files. Tests run them by path with /usr/bin/python3.
#include <QString>

namespace omtest {

// The path of the script of that name.
QString testScript(const char *name);

}  // namespace omtest
