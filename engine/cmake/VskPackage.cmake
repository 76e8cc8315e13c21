# CMake package files installed with the library: find_package(vsk 1.0 CONFIG REQUIRED) gives
# the imported target vsk::vsk, from any prefix the install was made to or moved to. A host of
# major version 1 takes any 1.x library (SameMajorVersion).
include(CMakePackageConfigHelpers)

# Inside this tree the same name links the library target itself, so an example's
# CMakeLists.txt reads the same in the tree and against an install.
add_library(vsk::vsk ALIAS vsk)

set(VSK_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vsk)
set(package_out ${CMAKE_CURRENT_BINARY_DIR}/package)
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/vskConfig.cmake.in ${package_out}/vskConfig.cmake.genex
  INSTALL_DESTINATION ${VSK_PACKAGE_DIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_INCLUDEDIR)
# The library's file names come from the target, so a change of version or name follows.
file(GENERATE OUTPUT ${package_out}/vskConfig.cmake INPUT ${package_out}/vskConfig.cmake.genex)
write_basic_package_version_file(${package_out}/vskConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${package_out}/vskConfig.cmake ${package_out}/vskConfigVersion.cmake
  DESTINATION ${VSK_PACKAGE_DIR} COMPONENT vsk-dev)
