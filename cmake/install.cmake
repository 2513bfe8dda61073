# Installs the library (not the demonstration) and orato-fmt, with a CMake package that
# exports orato::orato and a pkg-config file.
#
# Users write #include <orato/formatter/say_ob.h>. The headers include one another from
# the source root ("platform/text.h"), so the installed copies have those includes moved
# under orato/ as well; the one include directory, <prefix>/include, then serves both, and
# no name but orato/ enters the user's include path.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# In link order: each needs only those after it.
set(ORATO_LIBRARIES orato_stream orato_formatter orato_textbuf orato_console orato_platform)

add_library(orato INTERFACE)
add_library(orato::orato ALIAS orato)
target_link_libraries(orato INTERFACE ${ORATO_LIBRARIES})
foreach(lib ${ORATO_LIBRARIES})
  string(REPLACE "orato_" "" short ${lib})
  set_target_properties(${lib} PROPERTIES EXPORT_NAME ${short})
endforeach()
target_include_directories(orato_platform PUBLIC
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
if(ORATO_SANITIZE)
  # Code built with the sanitizers links only with their run-time.
  target_link_options(orato_platform INTERFACE -fsanitize=address,undefined)
  set(ORATO_PC_FLAGS " -fsanitize=address,undefined")
endif()

# The public headers, with their includes prefixed, under <build>/include/orato.
file(GLOB ORATO_HEADERS CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/platform/*.h
  ${PROJECT_SOURCE_DIR}/console/*.h
  ${PROJECT_SOURCE_DIR}/textbuf/*.h
  ${PROJECT_SOURCE_DIR}/formatter/*.h)
set(prefixed_headers)
foreach(header ${ORATO_HEADERS})
  set(out ${PROJECT_BINARY_DIR}/include/orato/${header})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${header} -DOUT=${out}
            -P ${CMAKE_CURRENT_LIST_DIR}/prefix_includes.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${header} ${CMAKE_CURRENT_LIST_DIR}/prefix_includes.cmake
    COMMENT "Prefixing the includes of ${header}")
  list(APPEND prefixed_headers ${out})
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orato/${dir})
endforeach()
add_custom_target(orato_prefixed_headers ALL DEPENDS ${prefixed_headers})

install(TARGETS orato ${ORATO_LIBRARIES} EXPORT orato-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS orato-fmt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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
