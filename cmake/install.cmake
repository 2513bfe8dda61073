# Installs the library (not the demonstration) and orato-fmt, with a CMake package that
# exports orato::orato and a pkg-config file.
#
# Users write #include <orato/formatter/say_ob.h>. Each library lists its public headers;
# they are installed as they stand in the tree, under include/orato/<folder>/, where they
# include one another exactly as they do in the tree.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# In link order: each needs only those after it.
set(ORATO_LIBRARIES
  orato_flow orato_stream orato_formatter orato_console orato_textbuf orato_platform)

add_library(orato INTERFACE)
add_library(orato::orato ALIAS orato)
target_link_libraries(orato INTERFACE ${ORATO_LIBRARIES})
foreach(lib ${ORATO_LIBRARIES})
  string(REPLACE "orato_" "" short ${lib})
  set_target_properties(${lib} PROPERTIES EXPORT_NAME ${short})
endforeach()
if(ORATO_SANITIZE)
  # Code built with the sanitizers links only with their run-time.
  target_link_options(orato_platform INTERFACE -fsanitize=address,undefined)
  set(ORATO_PC_FLAGS " -fsanitize=address,undefined")
endif()

install(TARGETS orato ${ORATO_LIBRARIES} EXPORT orato-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orato)
install(TARGETS orato-fmt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# In a shared build, orato-fmt and each library find the libraries they load from their
# own place (a run path only serves the file that carries it), so the prefix can move.
if(BUILD_SHARED_LIBS)
  file(RELATIVE_PATH bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(orato-fmt PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  set_target_properties(${ORATO_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

set(ORATO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orato)
install(EXPORT orato-targets NAMESPACE orato:: DESTINATION ${ORATO_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/orato-config.cmake.in
  ${PROJECT_BINARY_DIR}/orato-config.cmake INSTALL_DESTINATION ${ORATO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/orato-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/orato-config.cmake
              ${PROJECT_BINARY_DIR}/orato-config-version.cmake
        DESTINATION ${ORATO_CMAKE_DIR})

# pkg-config: the prefix is found from the file's own place, so the tree can be moved.
file(RELATIVE_PATH ORATO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ORATO_PC_TO_PREFIX "${ORATO_PC_TO_PREFIX}")
set(ORATO_PC_LIBS)
foreach(lib ${ORATO_LIBRARIES})
  string(APPEND ORATO_PC_LIBS " -l${lib}")
endforeach()
string(STRIP "${ORATO_PC_LIBS}" ORATO_PC_LIBS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orato.pc.in ${PROJECT_BINARY_DIR}/orato.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orato.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
