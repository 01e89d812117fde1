# Compiler warnings of every target.
#
# Every target (programs, libraries, tests, benchmarks) builds with the
# warnings below, and the code is kept free of them with GCC and clang.
# OM_WARNINGS_AS_ERRORS makes each warning an error. scripts/test, and so the
# CI run, turns it on: there the compilers are Debian 12's, and a warning
# stops the run. A plain configure leaves it off, so that a newer compiler,
# whose -Wall or -Wextra warn of more, still builds a developer's tree: its
# new warnings show, and get mended, without blocking the work.
option(OM_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (the test build turns this on)" OFF)

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2 -Wundef)
if(OM_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

