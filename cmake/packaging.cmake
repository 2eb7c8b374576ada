# Debian packages made by CPack from the install components (scripts/package.sh builds them):
#   velmora      component Runtime: the shared libraries, velmora-print, velmora-demo, the Qt
#                Designer plugin and the sample database
#   velmora-dev  component Development: the headers, the libraries' unversioned names, the CMake
#                package and the pkg-config files
# dpkg-shlibdeps finds the shared libraries the programs, libraries and plugin need; velmora-dev
# asks for the velmora of its own version and for Qt's development files a host builds with.
set(VELMORA_PACKAGE_MAINTAINER "Velmora maintainers <maintainers@velmora.invalid>"
    CACHE STRING "Maintainer field of the Debian packages")

# Debian's place for the licence; installed only into the packages, never by a plain install.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora
  RENAME copyright COMPONENT Runtime EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora-dev
  RENAME copyright COMPONENT Development EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file in velmora (the only package with libraries), so that packages built against
# them depend on velmora of at least this version.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# Fonts are not linked, so shlibdeps cannot see them: 宋体, the family the table body falls back
# to, is AR PL UMing; the other mapped families, Qt's Chinese translations and its window
# system plugins make the rest of the interface work.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-arphic-uming")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "fonts-arphic-ukai, fonts-wqy-zenhei, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "libqt6sql6-sqlite, libsqliteodbc, odbc-postgresql, cups")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Table-printing control for database front-ends (Qt 6)
Velmora prints database result sets (SQLite, ODBC, Qt SQL) as ruled text tables on
continuous fanfold paper or on sheets, with a preview window in Simplified Chinese.
This package holds the libraries, velmora-print (printing from the command line),
velmora-demo, the Qt Designer plugin and a sample database.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME velmora-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "velmora (= ${PROJECT_VERSION}), qt6-base-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS "cmake, pkg-config")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Table-printing control for database front-ends (development files)
The headers (<Velmora/Velmora>), the CMake package (find_package(Velmora)) and the
pkg-config files (velmora, velmora-<layer>) for building programs that embed the
Velmora control.")

include(CPack)
