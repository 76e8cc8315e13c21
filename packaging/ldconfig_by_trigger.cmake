# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS, CPACK_PACKAGE_FILES).
#
# CPack's DEB generator gives every package with a shared library below /usr/lib a postinst and
# a postrm that call ldconfig. Debian refreshes the library cache through dpkg's ldconfig
# trigger instead, which our library packages declare; so such a package is built again
# without the two scripts. A script holding anything but CPack's ldconfig call is kept, and
# stops the packaging: it would be something of ours, not to be dropped unseen.
find_program(DPKG_DEB dpkg-deb REQUIRED)

# The scripts exactly as CPack writes them, blanks aside.
set(generated_postinst "#!/bin/sh set -e if [ \"$1\" = \"configure\" ]; then ldconfig fi")
set(generated_postrm "#!/bin/sh set -e if [ \"$1\" = \"remove\" ]; then ldconfig fi")

function(squeeze_blanks text out)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(check_dpkg_deb status what)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not ${what}")
  endif()
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${tree} RESULT_VARIABLE status)
  check_dpkg_deb("${status}" "unpack ${deb}")
  set(dropped "")
  foreach(script postinst postrm)
    if(NOT EXISTS ${tree}/DEBIAN/${script})
      continue()
    endif()
    file(READ ${tree}/DEBIAN/${script} text)
    squeeze_blanks("${text}" text)
    if(NOT "${text}" STREQUAL "${generated_${script}}")
      message(FATAL_ERROR "${deb}: its ${script} is not CPack's ldconfig call; it is kept, and the packaging stops")
    endif()
    list(APPEND dropped ${script})
  endforeach()
  if(dropped)
    set(triggers "")
    if(EXISTS ${tree}/DEBIAN/triggers)
      file(READ ${tree}/DEBIAN/triggers triggers)
    endif()
    if(NOT "\n${triggers}" MATCHES "\nactivate-noawait ldconfig\n")
      message(FATAL_ERROR "${deb} holds a library but does not activate the ldconfig trigger")
    endif()
    file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${deb}
      OUTPUT_QUIET RESULT_VARIABLE status)
    check_dpkg_deb("${status}" "build ${deb} again")
    message(STATUS "${deb}: ${dropped} dropped, the ldconfig trigger refreshes the library cache")
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
