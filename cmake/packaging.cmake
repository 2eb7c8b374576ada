# Debian packages made by CPack from the install components (scripts/package.sh builds them):
#   libvelmora-widgets0  component Runtime: the five shared libraries (named, as Debian names a
#                        library package, after a SONAME it holds: that of the top layer)
#   velmora              component Programs: velmora-print, velmora-demo, their manual pages and
#                        the sample database
#   velmora-designer     component Designer: the Qt Designer plugin, so that a runtime install
#                        does not pull Qt Designer in
#   velmora-dev          component Development: the headers, the libraries' unversioned names,
#                        the CMake package and the pkg-config files
# dpkg-shlibdeps finds the shared libraries the programs, libraries and plugin need; the packages
# ask for the libraries of their own version. The libraries' run-time linker cache is refreshed
# by a trigger (scripts/package.sh puts it in place of CPack's maintainer scripts).
set(VELMORA_PACKAGE_MAINTAINER "Velmora maintainers <maintainers@velmora.invalid>"
    CACHE STRING "Maintainer field of the Debian packages")
set(VELMORA_LIBRARY_PACKAGE libvelmora-widgets0)

# Debian's files of every package: the licence as copyright, and the changelog (gzip -9n, as
# Debian policy asks); installed only into the packages, never by a plain install.
configure_file(${PROJECT_SOURCE_DIR}/docs/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/debian/changelog > ${PROJECT_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  VERBATIM)
# The manual pages of the two programs, compressed the same way.
set(_velmora_man_pages)
foreach(page velmora-print.1 velmora-demo.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/docs/man/${page} > ${PROJECT_BINARY_DIR}/man/${page}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}
    VERBATIM)
  list(APPEND _velmora_man_pages ${PROJECT_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(debian_files ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz ${_velmora_man_pages})
if(VELMORA_BUILD_APPS)
  install(FILES ${_velmora_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Programs)
endif()
foreach(component_package IN ITEMS Runtime:${VELMORA_LIBRARY_PACKAGE} Programs:velmora Designer:velmora-designer
                                   Development:velmora-dev)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
    RENAME copyright COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Programs Development)
if(TARGET velmora_designer)
  list(APPEND CPACK_COMPONENTS_ALL Designer)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs and the plugin need the libraries of the same build, which no installed package
# holds yet: dpkg-shlibdeps finds them in the build tree, and the dependency on their package is
# stated below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${PROJECT_BINARY_DIR}/src/platform ${PROJECT_BINARY_DIR}/src/core ${PROJECT_BINARY_DIR}/src/output
  ${PROJECT_BINARY_DIR}/src/session ${PROJECT_BINARY_DIR}/src/widgets)
# A shlibs file in the library package, so that packages built against the libraries depend on it
# at this version or later.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VELMORA_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# Fonts are not linked, so shlibdeps cannot see them: 宋体, the family the table body falls back
# to, is AR PL UMing; the other mapped families, Qt's Chinese translations and its window
# system plugins make the rest of the interface work.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-arphic-uming")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "fonts-arphic-ukai, fonts-wqy-zenhei, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "libqt6sql6-sqlite, libsqliteodbc, odbc-postgresql, cups")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "table-printing control for database front-ends (Qt 6)
Velmora prints database result sets (SQLite, ODBC, Qt SQL) as ruled text
tables on continuous fanfold paper or on sheets, with a preview window in
Simplified Chinese. This package holds the shared libraries, the control
Velmora among them.")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "${VELMORA_LIBRARY_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SUGGESTS "cups-client")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "table-printing control for database front-ends (programs)
velmora-print prints a database query as a ruled text table from the command
line, to a CUPS queue, a PDF file or a dot-matrix printer in its text mode.
velmora-demo is a small front-end that shows the control. A sample database
comes with them.")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME velmora-designer)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${VELMORA_LIBRARY_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SUGGESTS "qt6-designer")
set(CPACK_DEBIAN_DESIGNER_DESCRIPTION "table-printing control for database front-ends (Qt Designer plugin)
The plugin lists the Velmora control in Qt Designer, edits its properties
and opens its property page, so that forms holding it can be designed.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME velmora-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${VELMORA_LIBRARY_PACKAGE} (= ${PROJECT_VERSION}), qt6-base-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS "cmake, pkg-config, velmora-designer")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "table-printing control for database front-ends (development files)
The headers (<Velmora/Velmora>), the CMake package (find_package(Velmora))
and the pkg-config files (velmora, velmora-<layer>) for building programs
that embed the Velmora control.")

include(CPack)
