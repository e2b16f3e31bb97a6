# The Qt headers most files include, and GoogleTest's for the tests, compiled once for all the
# libraries and once for all the test programs: each precompiled header costs the compiler 10–20 s.
# Not with a compiler launcher: ccache caches no file built on a precompiled header unless told to
# be sloppy about it, and cache hits are worth more.
set(KAQ_PCH_QT <QString> <QByteArray> <QStringList> <QObject> <QFile> <QDir> <QTimer> <QPointer>
  <QCoreApplication> <QApplication> <QWidget> <QLabel> <QPushButton> <QLineEdit> <QCheckBox> <QKeyEvent>)
set(KAQ_PCH_TESTS ${KAQ_PCH_QT} <gtest/gtest.h> <gmock/gmock.h>)
set(KAQ_PCH_QT_LIBRARIES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::SerialPort Qt6::DBus)
if(KAQ_PRECOMPILE_HEADERS AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(KAQ_PCH ON)
else()
  set(KAQ_PCH OFF)
endif()

# The target that owns one shared precompiled header; the targets that use it reuse its file, so
# their compile flags must match the owner's (extra definitions are taken, other flags are not).
function(_kaq_precompiled_owner owner headers)
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
    target_link_libraries(${owner} PRIVATE ${ARGN})
    target_precompile_headers(${owner} PRIVATE ${${headers}})
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
  endif()
endfunction()

# kaq_precompile(<target> QT|TESTS [own])
# Gives the target the shared precompiled header of the libraries or of the tests; a true `own`
# builds one of its own, for a target whose flags set it apart (SDL's thread flags).
function(kaq_precompile target set)
  if(NOT KAQ_PCH)
    return()
  endif()
  if(set STREQUAL "TESTS")
    set(headers KAQ_PCH_TESTS)
    set(owner kaq_precompiled_tests)
    _kaq_precompiled_owner(${owner} ${headers} ${KAQ_PCH_QT_LIBRARIES} GTest::gtest GTest::gmock)
  else()
    set(headers KAQ_PCH_QT)
    set(owner kaq_precompiled_qt)
    _kaq_precompiled_owner(${owner} ${headers} ${KAQ_PCH_QT_LIBRARIES})
  endif()
  if(ARGN)
    target_precompile_headers(${target} PRIVATE ${${headers}})
  else()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

# kaq_add_library(<folder-name> [OWN_PRECOMPILED_HEADER] [DEPENDS targets...])
# Builds every .cpp of the calling folder into the static library kaq_<folder-name>.
function(kaq_add_library name)
  cmake_parse_arguments(ARG "OWN_PRECOMPILED_HEADER" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(kaq_${name} STATIC ${sources} ${headers})
    target_include_directories(kaq_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kaq_${name} PUBLIC ${ARG_DEPENDS})
    kaq_precompile(kaq_${name} QT ${ARG_OWN_PRECOMPILED_HEADER})
  else()
    add_library(kaq_${name} INTERFACE)
    target_include_directories(kaq_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kaq_${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Whether each test can run in a network namespace of its own (as root, or where unprivileged
# user namespaces are allowed): then fixed ports need no lock between tests nor checkouts.
# -DKAQ_TEST_PRIVATE_NETWORK=OFF keeps every port-binding suite behind the lock instead. The system is asked up to five
# times, a second apart: one namespace refused on a loaded machine would put every such suite behind the lock.
if(NOT DEFINED KAQ_TEST_PRIVATE_NETWORK)
  set(KAQ_TEST_PRIVATE_NETWORK OFF)
  foreach(try RANGE 1 5)
    execute_process(
      COMMAND ${PROJECT_SOURCE_DIR}/tests/support/private_network true
      RESULT_VARIABLE private_network_result OUTPUT_QUIET ERROR_VARIABLE private_network_error)
    if(private_network_result EQUAL 0)
      set(KAQ_TEST_PRIVATE_NETWORK ON)
      set(private_network_try ${try})
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
  endforeach()
  if(KAQ_TEST_PRIVATE_NETWORK)
    message(STATUS "Tests in a private network namespace: ON (given on try ${private_network_try})")
  else()
    string(STRIP "${private_network_error}" private_network_error)
    message(STATUS "Tests in a private network namespace: OFF (refused 5 times: ${private_network_error})")
  endif()
endif()

# The command that runs a test program: inside its own network namespace where there is one.
function(kaq_test_launcher out)
  if(KAQ_TEST_PRIVATE_NETWORK)
    set(${out} ${PROJECT_SOURCE_DIR}/tests/support/private_network PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# kaq_test_binds_fixed_ports(<test>...)
# Tests that bind the program's fixed ports: without private namespaces they never run at once.
function(kaq_test_binds_fixed_ports)
  if(NOT KAQ_TEST_PRIVATE_NETWORK)
    set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK kaq_program)
  endif()
endfunction()

# _kaq_test_program(<suite-name> [OWN_PRECOMPILED_HEADER] [SOURCES files...] [DEPENDS targets...])
# The test program <suite-name>_tests, from every .cpp of the calling folder unless SOURCES names
# them; sets <suite-name>_built in the caller when there was anything to build.
function(_kaq_test_program name)
  cmake_parse_arguments(ARG "OWN_PRECOMPILED_HEADER" "" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(${name}_built OFF PARENT_SCOPE)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE kaq_testsupport ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  kaq_precompile(${name}_tests TESTS ${ARG_OWN_PRECOMPILED_HEADER})
  set(${name}_built ON PARENT_SCOPE)
endfunction()

# The bound of one CTest entry stops a test that hangs, nothing more: a suite under the sanitizers
# on a busy machine takes minutes, and every wait inside it has a bound of minutes of its own.
set(KAQ_SUITE_TIMEOUT 1200)

# kaq_add_tests(<suite-name> [OWN_PRECOMPILED_HEADER] [SOURCES files...] [DEPENDS targets...])
# One test program per folder of tests, run by CTest as one entry. Every datagram the program
# means for the whole network stays on the machine in a test.
function(kaq_add_tests name)
  _kaq_test_program(${name} ${ARGN})
  if(NOT ${name}_built)
    return()
  endif()
  kaq_test_launcher(launcher)
  add_test(NAME ${name} COMMAND ${launcher} $<TARGET_FILE:${name}_tests>)
  # The protocol timers at their own length: the suites move the clock by the protocol's times.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;KAQ_BROADCAST_ADDRESS=127.0.0.1;KAQ_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures;KAQ_BIN=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    ENVIRONMENT_MODIFICATION "KAQ_PROTOCOL_TIME_PERCENT=unset:"
    TIMEOUT ${KAQ_SUITE_TIMEOUT})
endfunction()

# kaq_add_under_x_tests(<suite-name> <gtest-filter> [RESOURCE_LOCK lock])
# The tests of <suite-name>_tests that need input the window system queues or routes itself (a
# click read while a window is put up, a click beside an open pop-up): only a real (virtual) X
# display delivers it so, hence an entry of their own, <suite-name>_under_x, on an Xvfb of its own
# (kaq-on-display, which never takes a display number another test's server holds).
function(kaq_add_under_x_tests name filter)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "" ${ARGN})
  find_program(XVFB Xvfb)
  if(NOT XVFB)
    return()
  endif()
  add_test(NAME ${name}_under_x
           COMMAND $<TARGET_FILE:kaq_on_display> $<TARGET_FILE:${name}_tests> --gtest_filter=${filter})
  set_tests_properties(${name}_under_x PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;SDL_AUDIODRIVER=dummy;KAQ_BROADCAST_ADDRESS=127.0.0.1"
    TIMEOUT ${KAQ_SUITE_TIMEOUT})
  if(ARG_RESOURCE_LOCK)
    set_tests_properties(${name}_under_x PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
endfunction()

# kaq_add_program_tests(<suite-name> [TIMEOUT seconds] [FIRST <gtest-filter> <cost>...]
#                       [SOURCES files...] [DEPENDS targets...])
# Tests that start the real program, built after it. Each test is a CTest entry of its own
# (<suite-name>/<group>.<test>), with its own HOME and network namespace, so that the slow starts
# of the program run side by side; TIMEOUT bounds each. The test program's main supplies the
# environment (tests/support/test_main.cpp). FIRST names the long tests (a filter, "*" for all)
# with their COST, about their seconds: ctest starts the dearest first, so that a tree's run does
# not end waiting for a long test begun late (a fresh tree has no times of its own to go by).
function(kaq_add_program_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "FIRST;SOURCES;DEPENDS" ${ARGN})
  _kaq_test_program(${name} ${ARG_UNPARSED_ARGUMENTS} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
  if(NOT ${name}_built)
    return()
  endif()
  add_dependencies(${name}_tests kaq)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${KAQ_SUITE_TIMEOUT})
  endif()
  kaq_test_launcher(launcher)
  set_target_properties(${name}_tests PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  set(lock "")
  if(NOT KAQ_TEST_PRIVATE_NETWORK)
    set(lock RESOURCE_LOCK kaq_program)
  endif()
  # Each such test keeps about two cores busy (the program, its X server and the test's own
  # peers): counted so, ctest -j N runs no more of them at once than the machine can serve, and
  # the waits inside them stay well within their bounds.
  set(properties TIMEOUT ${ARG_TIMEOUT} PROCESSORS 2 ${lock})
  set(long "")
  while(ARG_FIRST)
    list(POP_FRONT ARG_FIRST filter cost)
    gtest_discover_tests(${name}_tests
      TEST_PREFIX ${name}/
      TEST_FILTER ${filter}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 300
      PROPERTIES ${properties} COST ${cost})
    list(APPEND long ${filter})
  endwhile()
  if(NOT "*" IN_LIST long)
    set(rest "")
    if(long)
      list(JOIN long ":" rest)
      set(rest TEST_FILTER "-${rest}")
    endif()
    gtest_discover_tests(${name}_tests
      TEST_PREFIX ${name}/
      ${rest}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 300
      PROPERTIES ${properties})
  endif()
endfunction()
