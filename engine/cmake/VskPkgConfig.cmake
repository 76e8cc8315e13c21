# vsk_pkg_config_file(LIBDIR): vsk.pc of an install whose library is in LIBDIR, in
# ${VSK_LIBDIR_FILES}/LIBDIR/pkgconfig. Its prefix is pkg-config's ${pcfiledir} walked up from
# there, so an install under any --prefix (or a copy of one) gives its own paths.
function(vsk_pkg_config_file libdir)
  if(IS_ABSOLUTE "${libdir}")
    set(VSK_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  else()
    set(VSK_PC_PREFIX "\${pcfiledir}")
    string(REPLACE "/" ";" parts "${libdir}/pkgconfig")
    foreach(part ${parts})
      string(APPEND VSK_PC_PREFIX "/..")
    endforeach()
  endif()
  set(CMAKE_INSTALL_LIBDIR ${libdir})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/vsk.pc.in ${VSK_LIBDIR_FILES}/${libdir}/pkgconfig/vsk.pc @ONLY)
endfunction()
