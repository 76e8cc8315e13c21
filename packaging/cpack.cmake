# The Debian packages: cpack -G DEB in the build tree makes
#   vessik      the games with their data, desktop entries, icons and man pages
#   libvsk1     the run-time library
#   libvsk-dev  its headers, vsk.pc and the CMake package files
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vessik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vessik developers")
set(CPACK_PACKAGE_CONTACT "The Vessik developers <developers@vessik.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Five small games and the Vessik game library")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# The games need the library (vsk-demo), the -dev package its run-time part.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENTS_ALL games vsk vsk-dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The private kit and engine, and libvsk itself, are found in the build tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VSK_PRIVATE_LIB_OUTPUT} ${CMAKE_BINARY_DIR}/lib)

set(CPACK_COMPONENT_GAMES_DISPLAY_NAME "Vessik games")
set(CPACK_COMPONENT_GAMES_DESCRIPTION
  "Ironveld, Orvanel, Algae Defense, Zorbit and Tarkelm\n The five games of the Vessik set with their data (generated from its\n own tools), desktop entries, icons and manual pages, and the demo host of\n the Vessik library.")
set(CPACK_COMPONENT_GAMES_DEPENDS vsk)
set(CPACK_DEBIAN_GAMES_PACKAGE_NAME vessik)
# (Debian's section "games" is for programs in /usr/games; these are commands in /usr/bin.)
set(CPACK_DEBIAN_GAMES_PACKAGE_SECTION misc)

set(CPACK_COMPONENT_VSK_DESCRIPTION
  "Vessik game library - run-time library\n A shared library for host games: software drawing into pixel buffers,\n sprites, bitmap fonts, one game window with input, sound, TCP networking\n and skinned controls, behind a flat C API.")
set(CPACK_DEBIAN_VSK_PACKAGE_NAME libvsk1)
set(CPACK_DEBIAN_VSK_PACKAGE_SECTION libs)
# The library cache is refreshed through dpkg's trigger, as Debian's libraries do.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/libvsk1/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_VSK_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/libvsk1/triggers)
# ...and not by the ldconfig calls CPack writes into maintainer scripts of its own.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/ldconfig_by_trigger.cmake)

set(CPACK_COMPONENT_VSK-DEV_DESCRIPTION
  "Vessik game library - development files\n The headers, the pkg-config file and the CMake package files for\n building hosts of the Vessik library.")
set(CPACK_COMPONENT_VSK-DEV_DEPENDS vsk)
set(CPACK_DEBIAN_VSK-DEV_PACKAGE_NAME libvsk-dev)
set(CPACK_DEBIAN_VSK-DEV_PACKAGE_SECTION libdevel)
include(CPack)
