# The sanitizer build's options, compiled into every program it links through the sanitizers'
# default-option hooks: a bare ctest, a build that runs our asset tools, and a tool run by hand
# then ignore the same system-library leaks (tools/lsan.supp) and stop on every UB report, with
# no environment to set. Options given in the environment still win.
set(tacklo_lsan_supp ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tacklo_lsan_supp})
file(STRINGS ${tacklo_lsan_supp} tacklo_lsan_lines REGEX "^[^#]")
foreach(line ${tacklo_lsan_lines})
  if(line MATCHES "[\"\\\\]")
    message(FATAL_ERROR "tools/lsan.supp: a quote or backslash cannot go into the built-in suppressions: ${line}")
  endif()
endforeach()
string(JOIN "\\n" tacklo_lsan_text ${tacklo_lsan_lines})
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp CONTENT [[
// Made by tools/SanitizerDefaults.cmake from tools/lsan.supp: the options every program of the
// sanitizer build carries.
extern "C" const char* __lsan_default_suppressions() { return "@tacklo_lsan_text@\n"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
]] @ONLY)
add_library(tacklo_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
# Into programs only: a library's archive would hold a copy that no program ever pulls out.
link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:tacklo_sanitizer_defaults>")
