# cmake -DFROM=DIR -DPATTERN=GLOB -DTO=DIR -P copy_seeds.cmake: copies the files of FROM that
# match GLOB (generated data) into TO as fuzz seeds; fails when there are none.
file(GLOB files ${FROM}/${PATTERN})
if(NOT files)
  message(FATAL_ERROR "no ${PATTERN} in ${FROM}")
endif()
file(MAKE_DIRECTORY ${TO})
file(COPY ${files} DESTINATION ${TO})
