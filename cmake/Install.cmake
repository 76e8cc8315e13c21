# Where an install puts things (GNUInstallDirs under CMAKE_INSTALL_PREFIX):
#   bin/<command>                          the games under their product names, vsk-demo
#   share/vessik/<command>/                each program's generated data (0644 files, 0755 folders)
#   lib/<triplet>/vessik/                  private libraries: the kit and the OMEGA engine
#   lib/ (lib/<triplet>/ in /usr)          libvsk, vsk.pc and the CMake package files
#   share/applications, icons, metainfo, man, doc: what a desktop and a packager look for
# Every path is relative to the prefix, and programs find their data from their own place,
# so an install can be moved as a whole.
include(GNUInstallDirs)

set(VSK_PRODUCT vessik)

# The public library's folder (libvsk, vsk.pc, the CMake package files) is chosen when the
# install runs, because only then is the prefix known (`cmake --install --prefix`, CPack): an
# install to /usr, as the Debian packages are, goes to the multiarch folder lib/<triplet> that
# Debian wants; any other prefix to lib, where `PKG_CONFIG_PATH=P/lib/pkgconfig` finds it. This
# is GNUInstallDirs' own rule, which it applies to the prefix given when configuring only. A
# libdir of one's own (-DCMAKE_INSTALL_LIBDIR=lib64) is kept for every prefix.
#   VSK_PUBLIC_LIBDIRS   the folders an install may choose (files that name it are made for each)
#   VSK_INSTALL_LIBDIR   for install() destinations: the script expands it to the one chosen
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR MATCHES "^lib(/${CMAKE_LIBRARY_ARCHITECTURE})?$")
  set(VSK_PUBLIC_LIBDIRS lib lib/${CMAKE_LIBRARY_ARCHITECTURE})
  install(CODE "
    if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/?$\")
      set(VSK_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
    else()
      set(VSK_LIBDIR lib)
    endif()" ALL_COMPONENTS)
  set(VSK_INSTALL_LIBDIR "\${VSK_LIBDIR}")
else()
  set(VSK_PUBLIC_LIBDIRS ${CMAKE_INSTALL_LIBDIR})
  set(VSK_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
endif()
# Where a program installed in bin/ finds libvsk, whichever folder the install chose: its run
# path, relative to bin/ (so an unpacked or moved install works too).
set(VSK_PUBLIC_LIB_RPATH "")
foreach(libdir ${VSK_PUBLIC_LIBDIRS})
  get_filename_component(libdir ${libdir} ABSOLUTE BASE_DIR ${CMAKE_INSTALL_PREFIX})
  file(RELATIVE_PATH libdir ${CMAKE_INSTALL_FULL_BINDIR} ${libdir})
  list(APPEND VSK_PUBLIC_LIB_RPATH "$ORIGIN/${libdir}")
endforeach()
set(VSK_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/${VSK_PRODUCT})
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_INSTALL_LIBDIR MATCHES "${CMAKE_LIBRARY_ARCHITECTURE}$")
  set(VSK_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/${VSK_PRODUCT})
else()
  set(VSK_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${VSK_PRODUCT})
endif()
# The private libraries sit at the same place below the build tree, so a program links with
# the run path it is installed with and runs from either tree.
set(VSK_PRIVATE_LIB_OUTPUT ${CMAKE_BINARY_DIR}/${VSK_PRIVATE_LIBDIR})
file(RELATIVE_PATH VSK_DATA_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${VSK_DATA_INSTALL_DIR})
file(RELATIVE_PATH VSK_PRIVATE_LIB_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${VSK_PRIVATE_LIBDIR})

# vsk_install_program(TARGET COMMAND [DATA FOLDER])
#
# Installs the program TARGET as bin/COMMAND (the build tree keeps the target's own name) in the
# component "games", with ${VSK_DATA_ROOT}/FOLDER as share/vessik/COMMAND. The program links with
# the run path of its private libraries in either tree.
function(vsk_install_program target command)
  cmake_parse_arguments(P "" "DATA" "" ${ARGN})
  if(NOT TARGET ${target})
    return()
  endif()
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/${VSK_PRIVATE_LIB_FROM_BINDIR}")
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${command} COMPONENT games)
  # A file installed under a new name is not a target's: strip it as `install --strip` would.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${command}\")
  endif()" COMPONENT games)
  set_property(GLOBAL APPEND PROPERTY VSK_INSTALLED_PROGRAMS ${target}:${command})
  if(P_DATA)
    install(DIRECTORY ${VSK_DATA_ROOT}/${P_DATA}/ DESTINATION ${VSK_DATA_INSTALL_DIR}/${command} COMPONENT games
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
      DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
      PATTERN "*.so" EXCLUDE
      # What a run in the build tree wrote there for its user.
      PATTERN "log.txt" EXCLUDE PATTERN "window.ini" EXCLUDE PATTERN "Players" EXCLUDE)
  endif()
endfunction()

# vsk_install_engine_link(COMMAND RELATIVE_PATH LIBRARY_FILE_NAME)
#
# An engine library is installed once, in the private library folder, as LIBRARY_FILE_NAME; a
# game's data folder holds a relative symbolic link at RELATIVE_PATH to it, the path the game
# loads it by.
function(vsk_install_engine_link command relative library)
  get_filename_component(link_dir ${VSK_DATA_INSTALL_DIR}/${command}/${relative} DIRECTORY)
  file(RELATIVE_PATH to_lib /${link_dir} /${VSK_PRIVATE_LIBDIR})
  set(link ${CMAKE_BINARY_DIR}/install-links/${command}/${relative})
  get_filename_component(link_parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${to_lib}/${library} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${link_dir} COMPONENT games)
endfunction()
