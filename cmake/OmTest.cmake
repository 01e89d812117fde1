# om_add_test(<name> SOURCES ... LIBS ...): one GoogleTest executable per
# library, run headless. Rows of parameterised tests are named by their own
# names, never by a print of their values. In a build with the
# undefined-behaviour sanitizer a finding fails its test instead of scrolling
# past in the log.
function(om_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} om_test_support GTest::gtest GTest::gmock)
  set(environment "QT_QPA_PLATFORM=offscreen;OM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*undefined")
    list(APPEND environment "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "${environment}"
               TIMEOUT 120)
endfunction()
