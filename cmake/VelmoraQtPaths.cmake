# VELMORA_QT_PLUGIN_DIR: Qt's plugin folder relative to Qt's own prefix (for Debian's Qt 6
# "lib/x86_64-linux-gnu/qt6/plugins"), so that plugins install into the same place under any
# prefix. Newer Qt sets QT6_INSTALL_PLUGINS; Qt 6.4 does not, so qtpaths is asked.
if(DEFINED QT6_INSTALL_PLUGINS AND NOT QT6_INSTALL_PLUGINS STREQUAL "")
  set(VELMORA_QT_PLUGIN_DIR "${QT6_INSTALL_PLUGINS}")
  return()
endif()
find_package(Qt6 QUIET COMPONENTS CoreTools)
set(_velmora_qtpaths "")
if(TARGET Qt6::qtpaths)
  get_target_property(_velmora_qtpaths Qt6::qtpaths LOCATION)
endif()
if(NOT _velmora_qtpaths)
  find_program(_velmora_qtpaths NAMES qtpaths6 qtpaths HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}"
               /usr/lib/qt6/bin)
endif()
if(NOT _velmora_qtpaths)
  message(FATAL_ERROR "Cannot find qtpaths to learn Qt's plugin folder (Debian package qt6-base-dev-tools); "
                      "pass -DVELMORA_QT_PLUGIN_DIR=lib/<arch>/qt6/plugins")
endif()
execute_process(COMMAND "${_velmora_qtpaths}" --query QT_INSTALL_PLUGINS
                OUTPUT_VARIABLE _velmora_plugins OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _velmora_rc1)
execute_process(COMMAND "${_velmora_qtpaths}" --query QT_INSTALL_PREFIX
                OUTPUT_VARIABLE _velmora_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _velmora_rc2)
if(NOT _velmora_rc1 EQUAL 0 OR NOT _velmora_rc2 EQUAL 0 OR _velmora_plugins STREQUAL "")
  message(FATAL_ERROR "${_velmora_qtpaths} did not tell Qt's plugin folder; "
                      "pass -DVELMORA_QT_PLUGIN_DIR=lib/<arch>/qt6/plugins")
endif()
file(RELATIVE_PATH VELMORA_QT_PLUGIN_DIR "${_velmora_prefix}" "${_velmora_plugins}")
