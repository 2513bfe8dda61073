# Installs the build tree into a fresh prefix, builds the consumer program against that
# copy alone (CMake package or pkg-config, as MODE says), runs it and compares its output.
# Takes BUILD_DIR, SOURCE_DIR, WORK_DIR, MODE (cmake or pkg-config), GENERATOR, CXX,
# EXPECTED.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The library and its headers, under the orato/ prefix only; the demonstration stays out.
file(GLOB top_includes RELATIVE ${prefix}/include ${prefix}/include/*)
if(NOT top_includes STREQUAL "orato")
  message(FATAL_ERROR "include/ holds ${top_includes}, not just orato/")
endif()
file(GLOB_RECURSE demo_files ${prefix}/*demo*)
if(demo_files)
  message(FATAL_ERROR "the demonstration was installed: ${demo_files}")
endif()
# The installed headers are the tree's own files, and only the public ones.
file(GLOB_RECURSE installed RELATIVE ${prefix}/include/orato ${prefix}/include/orato/*)
foreach(header ${installed})
  file(SHA256 ${prefix}/include/orato/${header} got)
  file(SHA256 ${SOURCE_ROOT}/${header} want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "installed ${header} differs from the tree's")
  endif()
endforeach()
foreach(internal formatter/byte_scan.h platform/terminal/terminal_host.h)
  if(EXISTS ${prefix}/include/orato/${internal})
    message(FATAL_ERROR "an internal header was installed: ${internal}")
  endif()
endforeach()

if(MODE STREQUAL "cmake")
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
  set(program ${WORK_DIR}/build/consumer)
else()
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  execute_process(COMMAND pkg-config --cflags --libs orato RESULT_VARIABLE rc
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know orato")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(program ${WORK_DIR}/consumer)
  run(${CXX} -std=c++20 ${SOURCE_DIR}/main.cpp ${flags} -o ${program})
endif()

execute_process(COMMAND ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE output)
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the consumer exited with ${rc} and wrote\n${output}\ninstead of\n${expected}")
endif()
