# The options every target of the project is built with, and the two shapes of target
# that recur: a library of the project and a test program.
include_guard(GLOBAL)

# Warnings for our own code only (not for a consumer that adds us as a subdirectory), and
# C++20 as a usage requirement, so that a program linking us needs to set no standard.
function(orato_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_compile_features(${target} PRIVATE cxx_std_20)
  else()
    target_compile_features(${target} PUBLIC cxx_std_20)
  endif()
endfunction()

# orato_add_library(name SOURCES... [HEADERS public headers...])
# The headers are installed as they are in the tree, under include/orato/<folder>/.
function(orato_add_library name)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  add_library(${name} ${ARG_UNPARSED_ARGUMENTS})
  orato_target_options(${name})
  if(ARG_HEADERS)
    target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
      FILES ${ARG_HEADERS})
  endif()
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()

# orato_add_executable(name sources...)
function(orato_add_executable name)
  add_executable(${name} ${ARGN})
  orato_target_options(${name})
endfunction()

# orato_add_test(name SOURCES... LIBS... [DEFINITIONS...] [DEPENDS targets...])
# A GoogleTest program whose tests CTest discovers; tests include "tests/..." helpers. Its
# main (tests/support/test_main.cpp) keeps the in-memory PC off standard output.
function(orato_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINITIONS;DEPENDS" ${ARGN})
  orato_add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orato_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
