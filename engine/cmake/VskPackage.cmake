# CMake package files installed with the library: find_package(vsk 1.0 CONFIG REQUIRED) gives
# the imported target vsk::vsk, from any prefix the install was made to or moved to. A host of
# major version 1 takes any 1.x library (SameMajorVersion).
include(CMakePackageConfigHelpers)

# Inside this tree the same name links the library target itself, so an example's
# CMakeLists.txt reads the same in the tree and against an install.
add_library(vsk::vsk ALIAS vsk)

# vsk_package_files(LIBDIR): the package files of an install whose library is in LIBDIR, in
# ${VSK_LIBDIR_FILES}/LIBDIR/cmake/vsk (they find the prefix from their depth below it).
function(vsk_package_files libdir)
  set(CMAKE_INSTALL_LIBDIR ${libdir})
  set(out ${VSK_LIBDIR_FILES}/${libdir}/cmake/vsk)
  set(staged ${CMAKE_CURRENT_BINARY_DIR}/package/${libdir})
  configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/vskConfig.cmake.in ${staged}/vskConfig.cmake.genex
    INSTALL_DESTINATION ${libdir}/cmake/vsk
    PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR)
  # The library's file names come from the target, so a change of version or name follows.
  file(GENERATE OUTPUT ${out}/vskConfig.cmake INPUT ${staged}/vskConfig.cmake.genex)
  write_basic_package_version_file(${out}/vskConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
endfunction()
