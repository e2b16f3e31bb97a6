# kaq_add_library(<folder-name> [DEPENDS targets...])
# Builds every .cpp of the calling folder into the static library kaq_<folder-name>.
function(kaq_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(kaq_${name} STATIC ${sources} ${headers})
    target_include_directories(kaq_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kaq_${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(kaq_${name} INTERFACE)
    target_include_directories(kaq_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(kaq_${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# kaq_add_tests(<suite-name> [SOURCES files...] [DEPENDS targets...])
# One test program per folder of tests, from every .cpp of the calling folder unless SOURCES
# names them; run by CTest. Every datagram the program means for the whole network stays on the
# machine in a test.
function(kaq_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE kaq_testsupport ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name}_tests)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;KAQ_BROADCAST_ADDRESS=127.0.0.1;KAQ_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures;KAQ_BIN=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    TIMEOUT 300)
endfunction()

# kaq_add_program_tests(<suite-name> [TIMEOUT seconds] [SOURCES files...] [DEPENDS targets...])
# Tests that start the real program: built after it, and never run beside another test that
# starts it, since the program binds its fixed network ports.
function(kaq_add_program_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "" ${ARGN})
  kaq_add_tests(${name} ${ARG_UNPARSED_ARGUMENTS})
  if(NOT TARGET ${name}_tests)
    return()
  endif()
  add_dependencies(${name}_tests kaq)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK kaq_program TIMEOUT ${ARG_TIMEOUT})
endfunction()
