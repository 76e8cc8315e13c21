# vsk_add_catalogs(PROGRAM LANGUAGES lang... SOURCES file...)
#
# The program's gettext catalogs po/PROGRAM/LANG.po, compiled by msgfmt into
# ${VSK_DATA_ROOT}/PROGRAM/locale/LANG/LC_MESSAGES/vessik-PROGRAM.mo with the program's data
# (and installed under share/locale, where the project's prefix keeps the domain apart from
# other packages'). The target po-PROGRAM (part of `po`) extracts the marked
# texts of SOURCES with xgettext into po/PROGRAM/PROGRAM.pot in the build tree and merges them
# into the catalogs with msgmerge; PROGRAM_catalog_LANG_test fails when a catalog lacks a
# translation of a marked text or a Russian text of the sources is not marked.
find_program(VSK_MSGFMT msgfmt REQUIRED)
find_program(VSK_XGETTEXT xgettext REQUIRED)
find_program(VSK_MSGMERGE msgmerge REQUIRED)
find_program(VSK_MSGCMP msgcmp REQUIRED)
find_program(VSK_MSGGREP msggrep REQUIRED)
include(GNUInstallDirs)
if(NOT TARGET po)
  add_custom_target(po)
endif()

# The options every extraction uses: the texts in the code are UTF-8, marked by _() and N_().
set(VSK_XGETTEXT_OPTIONS --from-code=UTF-8 --keyword=_ --keyword=N_ --add-comments=TRANSLATORS: --sort-by-file
    --no-wrap --package-name=Vessik)

function(vsk_add_catalogs program)
  cmake_parse_arguments(C "" "" "LANGUAGES;SOURCES" ${ARGN})
  set(po_dir ${CMAKE_SOURCE_DIR}/po/${program})
  set(work ${CMAKE_BINARY_DIR}/po/${program})
  set(outputs)
  foreach(lang ${C_LANGUAGES})
    set(mo ${VSK_DATA_ROOT}/${program}/locale/${lang}/LC_MESSAGES/vessik-${program}.mo)
    if(VSK_GENERATE_ASSETS)
      add_custom_command(OUTPUT ${mo}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VSK_DATA_ROOT}/${program}/locale/${lang}/LC_MESSAGES
        COMMAND ${VSK_MSGFMT} --check -o ${mo} ${po_dir}/${lang}.po
        DEPENDS ${po_dir}/${lang}.po
        COMMENT "Compiling the ${lang} catalog of ${program}"
        VERBATIM)
      list(APPEND outputs ${mo})
    endif()
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES OPTIONAL)
  endforeach()
  add_custom_target(catalogs-${program} ALL DEPENDS ${outputs})
  foreach(target ${program} assets-${program})
    if(TARGET ${target})
      add_dependencies(${target} catalogs-${program})
    endif()
  endforeach()

  set(merges)
  foreach(lang ${C_LANGUAGES})
    list(APPEND merges COMMAND ${VSK_MSGMERGE} --quiet --update --backup=none --no-wrap --no-fuzzy-matching
         ${po_dir}/${lang}.po ${work}/${program}.pot)
  endforeach()
  add_custom_target(po-${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
    COMMAND ${VSK_XGETTEXT} ${VSK_XGETTEXT_OPTIONS} --default-domain=${program} -o ${work}/${program}.pot ${C_SOURCES}
    ${merges}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Extracting the texts of ${program} and merging them into its catalogs"
    VERBATIM)
  add_dependencies(po po-${program})

  if(VSK_BUILD_TESTS)
    foreach(lang ${C_LANGUAGES})
      add_test(NAME ${program}_catalog_${lang}_test
        COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${VSK_XGETTEXT} -DMSGCMP=${VSK_MSGCMP} -DMSGGREP=${VSK_MSGGREP}
          "-DOPTIONS=${VSK_XGETTEXT_OPTIONS}" -DPO=${po_dir}/${lang}.po -DLANG=${lang} -DWORK=${work}/check-${lang}
          "-DSOURCES=${C_SOURCES}" -P ${CMAKE_SOURCE_DIR}/po/check_catalog.cmake
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
      set_tests_properties(${program}_catalog_${lang}_test PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" LABELS catalogs)
    endforeach()
  endif()
endfunction()
