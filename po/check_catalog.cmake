# A catalog is complete when it translates every text the sources mark, and the sources mark
# every text of theirs written in Russian (the texts a player reads; a text left unmarked
# would show untranslated). Run by ctest: cmake -DXGETTEXT= -DMSGCMP= -DMSGGREP= -DOPTIONS=
# -DPO= -DWORK= -DSOURCES= -P check_catalog.cmake
file(MAKE_DIRECTORY ${WORK})
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\n${out}${err}")
  endif()
endfunction()

run(${XGETTEXT} ${OPTIONS} -o ${WORK}/marked.pot ${SOURCES})
# Every marked text has a translation that is not fuzzy.
run(${MSGCMP} ${PO} ${WORK}/marked.pot)

run(${XGETTEXT} ${OPTIONS} --extract-all --force-po -o ${WORK}/all.pot ${SOURCES})
run(${MSGGREP} --msgid --extended-regexp -e "[А-яЁё]" --force-po -o ${WORK}/russian.pot ${WORK}/all.pot)
# Every Russian text is marked.
run(${MSGCMP} --use-untranslated ${WORK}/marked.pot ${WORK}/russian.pot)
