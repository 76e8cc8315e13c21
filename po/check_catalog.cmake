# A catalog of language LANG (ru or en) is complete when it translates every text the sources
# mark that is not in LANG already (a text in Russian letters is Russian, any other English),
# and the sources mark every text of theirs written in Russian (the texts a player reads; a
# text left unmarked would show untranslated). Run by ctest: cmake -DXGETTEXT= -DMSGCMP=
# -DMSGGREP= -DOPTIONS= -DPO= -DLANG= -DWORK= -DSOURCES= -P check_catalog.cmake
file(MAKE_DIRECTORY ${WORK})
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\n${out}${err}")
  endif()
endfunction()

# xgettext names no charset when every text is ASCII; the texts are UTF-8.
function(extract pot)
  run(${XGETTEXT} ${OPTIONS} ${ARGN} --force-po -o ${pot} ${SOURCES})
  file(READ ${pot} text)
  string(REPLACE "charset=CHARSET" "charset=UTF-8" text "${text}")
  file(WRITE ${pot} "${text}")
endfunction()

set(russian_letters "[А-яЁё]")
extract(${WORK}/marked.pot)
if(LANG STREQUAL "ru")
  set(other_language --invert-match)
elseif(NOT LANG STREQUAL "en")
  message(FATAL_ERROR "LANG must be ru or en, not '${LANG}'")
endif()
run(${MSGGREP} ${other_language} --msgid --extended-regexp -e ${russian_letters} --force-po -o ${WORK}/to_translate.pot
    ${WORK}/marked.pot)
# Every marked text of the other language has a translation that is not fuzzy.
run(${MSGCMP} ${PO} ${WORK}/to_translate.pot)

extract(${WORK}/all.pot --extract-all)
run(${MSGGREP} --msgid --extended-regexp -e ${russian_letters} --force-po -o ${WORK}/russian.pot ${WORK}/all.pot)
# Every Russian text is marked.
run(${MSGCMP} --use-untranslated ${WORK}/marked.pot ${WORK}/russian.pot)
