# om_add_test(<name> SOURCES ... LIBS ...): one GoogleTest executable per
# library, run headless. Rows of parameterised tests are named by their own
# names, never by a print of their values. The sanitizers' settings of a
# sanitizer build come from the shared test main (tests/support); their
# whole-stack leak tracing makes such a build's tests several times slower.
function(om_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set(timeout 120)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(timeout 900)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} om_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT ${timeout})
endfunction()
