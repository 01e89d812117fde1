# Fails when a command-line program loads a Qt library of windows or
# pictures: cmake -DPROGRAM=<file> -P NoWindowLibraries.cmake
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}" RESOLVED_DEPENDENCIES_VAR loaded
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(window_libraries "")
foreach(library IN LISTS loaded unresolved)
  get_filename_component(name "${library}" NAME)
  if(name MATCHES "^libQt6(Gui|Widgets|PrintSupport|OpenGL)\\.")
    list(APPEND window_libraries "${name}")
  endif()
endforeach()
if(window_libraries)
  message(FATAL_ERROR "${PROGRAM} loads ${window_libraries}")
endif()
