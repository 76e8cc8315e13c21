# vsk_add_assets(PROGRAM TOOL [ARGS...])
#
# Runs the generator TOOL (an executable target) at build time; it writes the program's
# data into ${VSK_DATA_ROOT}/<PROGRAM>. The target assets-<PROGRAM> is what a program
# target depends on. Generated files are never part of the source tree.
function(vsk_add_assets program tool)
  if(NOT VSK_GENERATE_ASSETS)
    add_custom_target(assets-${program})
    return()
  endif()
  set(out ${VSK_DATA_ROOT}/${program})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/assets-${program}.stamp)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  # Pictures with words are drawn in the languages of the program's catalogs.
  file(GLOB catalogs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/${program}/*.po)
  list(APPEND sources ${catalogs})
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND $<TARGET_FILE:${tool}> ${out} ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${tool} ${sources}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Generating data for ${program}"
    VERBATIM)
  add_custom_target(assets-${program} ALL DEPENDS ${stamp})
endfunction()
