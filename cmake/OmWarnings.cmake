# Compiler warnings of every target, and how texts are built in the programs'
# code.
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

# om_no_cast_from_ascii(<folder>...): every library and program defined under
# these folders builds with QT_NO_CAST_FROM_ASCII, so no byte string becomes
# a QString without saying how it is read (QStringLiteral, QLatin1String,
# QString::fromUtf8). Tests and benchmarks keep Qt's implicit conversion.
function(om_no_cast_from_ascii)
  foreach(folder IN LISTS ARGN)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    om_no_cast_from_ascii(${subfolders})
  endforeach()
endfunction()
