# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CTest before the tests of a QUENDREL_SANITIZE build run (tests/CMakeLists.txt). The
# options reach every test and every program a test starts; options already set in the
# environment come last, so they win.
#
# AddressSanitizer stops at its first report, UndefinedBehaviorSanitizer too (the build makes
# every check fatal), and LeakSanitizer reports at the end of each program (in the offscreen runs
# only: see quendrel_add_test in tests/CMakeLists.txt). The reports the tests leave out are
# those the suppressions files here list, and Qt WebEngine 6.4's mismatched delete, which a
# suppressions file cannot reach (EngineDeleteSizeFilter.cpp).
set(dir "${CMAKE_CURRENT_LIST_DIR}")
set(ENV{ASAN_OPTIONS} "detect_leaks=1:$ENV{ASAN_OPTIONS}")
set(ENV{LSAN_OPTIONS} "suppressions=${dir}/lsan.supp:$ENV{LSAN_OPTIONS}")
set(ENV{UBSAN_OPTIONS}
    "suppressions=${dir}/ubsan.supp:print_stacktrace=1:halt_on_error=1:$ENV{UBSAN_OPTIONS}")

# Without a session bus, libdbus "autolaunches" one: it forks the program to run dbus-launch.
# A fork of a sanitized program with many threads can hang in the sanitizer's runtime before
# it runs anything, and the program then waits for that child's answer for ever, before its
# first window shows. Where no session bus is given, none is looked for.
if(NOT DEFINED ENV{DBUS_SESSION_BUS_ADDRESS})
    set(ENV{DBUS_SESSION_BUS_ADDRESS} "disabled:")
endif()
