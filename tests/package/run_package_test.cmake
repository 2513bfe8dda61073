# Installs a build of the library into a fresh prefix, builds the consumer program against
# that copy alone (CMake package or pkg-config, as MODE says), runs it and compares its
# output. MODE shared first builds the sources anew as shared libraries and uses the CMake
# package. Takes BUILD_DIR, SOURCE_ROOT, SOURCE_DIR, WORK_DIR, MODE (cmake, pkg-config or
# shared), GENERATOR, CXX, and EXPECTED, the consumer's output, or CHECK, a script that
# runs and checks the programs built in ${WORK_DIR}/build instead.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
if(MODE STREQUAL "shared")
  # Without debug information, so that any mention of the build tree in what is installed
  # is one that a user's machine would see.
  set(BUILD_DIR ${WORK_DIR}/library)
  run(${CMAKE_COMMAND} -S ${SOURCE_ROOT} -B ${BUILD_DIR} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
      -DORATO_BUILD_TESTS=OFF -DORATO_INSTALL=ON)
  run(${CMAKE_COMMAND} --build ${BUILD_DIR} --parallel 4)
endif()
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

# Nothing installed names the build or source tree: the package files always, and in the
# shared build, without debug information, the libraries and programs too (a run path
# into the build tree would show here).
file(GLOB_RECURSE package_files ${prefix}/lib/cmake/* ${prefix}/lib/pkgconfig/*)
if(MODE STREQUAL "shared")
  file(GLOB_RECURSE binaries ${prefix}/lib/*.so* ${prefix}/bin/*)
  list(APPEND package_files ${binaries})
endif()
foreach(f ${package_files})
  foreach(tree ${BUILD_DIR} ${SOURCE_ROOT})
    file(STRINGS ${f} hits REGEX "${tree}")
    if(hits)
      message(FATAL_ERROR "${f} names ${tree}: ${hits}")
    endif()
  endforeach()
endforeach()

if(MODE STREQUAL "pkg-config")
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  # The libraries are static: their own dependencies (utf8proc) come with --static.
  execute_process(COMMAND pkg-config --static --cflags --libs orato RESULT_VARIABLE rc
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know orato")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(program ${WORK_DIR}/consumer)
  run(${CXX} -std=c++20 ${SOURCE_DIR}/main.cpp ${flags} -o ${program})
else()
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
  set(program ${WORK_DIR}/build/consumer)
endif()

if(CHECK)
  include(${CHECK})
  return()
endif()
execute_process(COMMAND ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE output)
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the consumer exited with ${rc} and wrote\n${output}\ninstead of\n${expected}")
endif()

if(MODE STREQUAL "shared")
  # The libraries carry their ABI version; the consumer and the installed orato-fmt find
  # them from where they stand, with no library path set.
  if(NOT EXISTS ${prefix}/lib/liborato_formatter.so.1)
    message(FATAL_ERROR "no liborato_formatter.so.1 in ${prefix}/lib")
  endif()
  file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${program} RESOLVED_DEPENDENCIES_VAR deps
       UNRESOLVED_DEPENDENCIES_VAR missing)
  list(FILTER deps INCLUDE REGEX "liborato_")
  if(missing OR NOT deps)
    message(FATAL_ERROR "the consumer does not load the shared libraries (found ${deps}, "
                        "missing ${missing})")
  endif()
  execute_process(COMMAND ${prefix}/bin/orato-fmt -w 20 INPUT_FILE ${EXPECTED}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE fmt_out ERROR_VARIABLE fmt_err)
  if(NOT rc EQUAL 0 OR fmt_out STREQUAL "")
    message(FATAL_ERROR "the installed orato-fmt exited with ${rc}: ${fmt_err}")
  endif()
endif()
